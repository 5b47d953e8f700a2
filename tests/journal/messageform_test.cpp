// The message form and the about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "journal/qd1u1.h"
#include "journal/qd1u10.h"
#include "journal/qd1u11.h"
#include "support/appfixture.h"
#include "ui/bitbtn.h"

namespace {

// Shows the form modally, records what it showed, then answers it with answer.
QString showAndAnswer(TErrorForm1 &form, std::function<void(QWidget *)> answer)
{
    QString shown;
    // The answer has to be set up before exec(), which does not return until the form is closed.
    // The label is read first because answer() closes the form, and capturing by reference is
    // sound since shown outlives the exec() call.
    AnswerNextModal([&](QWidget *modal) {
        shown = static_cast<TErrorForm1 *>(modal)->StaticText1->text();
        answer(modal);
    });
    form.exec();
    return shown;
}

TEST(MessageForm, showsTheSlotSetLastUntilItIsSetAgain)
{
    TErrorForm1 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quorvadin- Fehler"));
    form.ErrorIndex = 4;
    const auto clickOk = [](QWidget *m) { QTest::mouseClick(static_cast<TErrorForm1 *>(m)->BitBtn1, Qt::LeftButton); };
    EXPECT_EQ(showAndAnswer(form, clickOk),
              QStringLiteral("Bitte vor dem Einfügen oder Löschen von Buchungen das jeweilige Konto auswählen."));
    // Shown a second time without touching ErrorIndex: showing the form must not reset the slot to
    // 0, or the general message would appear here.
    EXPECT_EQ(showAndAnswer(form, clickOk),
              QStringLiteral("Bitte vor dem Einfügen oder Löschen von Buchungen das jeweilige Konto auswählen."));
    form.ErrorIndex = 3;
    EXPECT_EQ(showAndAnswer(form, clickOk), QStringLiteral("Dieses Konto kann nicht gelöscht werden."));
    // Slot 7 holds no text, so the form still opens and closes normally but with an empty label.
    form.ErrorIndex = 7;
    EXPECT_EQ(showAndAnswer(form, clickOk), QString());
    EXPECT_FALSE(form.isVisible());
}

TEST(MessageForm, theGeneralMessageIsSlotZeroAndTheDefault)
{
    TErrorForm1 form;
    EXPECT_EQ(form.ErrorIndex, 0);
    const auto clickOk = [](QWidget *m) { QTest::mouseClick(static_cast<TErrorForm1 *>(m)->BitBtn1, Qt::LeftButton); };
    // ErrorIndex was only read, never set, so this text belongs to the value 0 the constructor
    // leaves.
    EXPECT_EQ(showAndAnswer(form, clickOk), QStringLiteral("Ein unbestimmter Fehler ist aufgetreten."));
}

TEST(MessageForm, enterClosesItAndTheLongMessageWraps)
{
    TErrorForm1 form;
    form.ErrorIndex = 4;
    int lines = 0;
    AnswerNextModal([&](QWidget *modal) {
        auto *f = static_cast<TErrorForm1 *>(modal);
        const QFontMetrics fm(f->StaticText1->font());
        // Counts the lines the label needs: the text is wrapped at the label's inner width and the
        // height divided by the line spacing. The 1000 is just ample height. It is measured while
        // the form is shown, so the width is the one the user sees.
        lines = fm.boundingRect(QRect(0, 0, f->StaticText1->contentsRect().width(), 1000),
                                Qt::TextWordWrap, f->StaticText1->text()).height() / fm.lineSpacing();
        // The key goes to the form and not to BitBtn1, so the mrOk expected from exec() shows that
        // Return at the form counts as OK.
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(form.exec(), BitBtn::mrOk);
    EXPECT_TRUE(form.StaticText1->wordWrap());
    EXPECT_GE(lines, 2);
}

TEST(MessageForm, closingByTheTitleBarEndsTheModalShowToo)
{
    TErrorForm1 form;
    // If close() only hid the form without ending its modal loop, exec() would not return and the
    // test would hang.
    AnswerNextModal([](QWidget *modal) { modal->close(); });
    form.exec();
    EXPECT_FALSE(form.isVisible());
}

TEST(AboutBox, showsItsTextsAndIgnoresEscape)
{
    TInfoForm1 box;
    // Starts as false so that the check fails if the answer never gets to run.
    bool stillOpenAfterEscape = false;
    QString title;
    AnswerNextModal([&](QWidget *modal) {
        auto *b = static_cast<TInfoForm1 *>(modal);
        title = b->Label2->text();
        // A plain QDialog rejects itself on Escape. The events are processed before looking, so
        // that a close that was merely queued would show as well; only then does the click end the
        // box with mrIgnore.
        QTest::keyClick(modal, Qt::Key_Escape);
        QApplication::processEvents();
        stillOpenAfterEscape = modal->isVisible();
        QTest::mouseClick(b->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(box.exec(), BitBtn::mrIgnore);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_EQ(title, QStringLiteral("Quorvadin Version 1.0alpha"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("p.e.l.k.-quor"));
    EXPECT_EQ(box.Label4->text(), QStringLiteral("This is a Preview Version"));
    EXPECT_EQ(box.BitBtn1->text(), QStringLiteral("&Ignorieren"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Quorvadin - Info"));
}

TEST(AboutBox, theEmblemIs128PixelsSquareAndNotBlank)
{
    const QImage emblem = AbacusEmblem();
    EXPECT_EQ(emblem.size(), QSize(128, 128));
    // The size alone would also fit an all-white picture, so one pixel in the upper middle has to
    // differ from white.
    EXPECT_NE(emblem.pixelColor(64, 35), QColor(Qt::white));
}

// --- placing and resizing ----------------------------------------------------------------

// The program's windows with the main window small and in a corner, far from the screen's
// centre, so that a window centred over it and one centred on the screen stand apart.
class PlacementTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        writeIni("");
        start();
        MainForm->setGeometry(0, 0, 300, 200);
        ProcessEvents();
        screenCentre = MainForm->screen()->geometry().center();
        // Guards the tests below: if both centres lay close together, they would pass for a form
        // centred over the main window too. On an 800x600 screen, leaving out window borders, the
        // centres are (149,99) and (399,299), which is 250 + 200 = 450 apart.
        ASSERT_GT((MainForm->frameGeometry().center() - screenCentre).manhattanLength(), 100);
    }

    // Where the window stands while it is shown modally.
    static QPoint centreWhileShown(QDialog *window)
    {
        QPoint centre;
        // The position is taken inside the answer, while the window is still open, and with its
        // frame, since the frame counts towards what looks centred.
        AnswerNextModal([&](QWidget *modal) {
            centre = modal->frameGeometry().center();
            modal->close();
        });
        window->exec();
        return centre;
    }

    QPoint screenCentre;
};

TEST_F(PlacementTest, theMessageFormOpensCentredOnTheScreenEveryTime)
{
    ErrorForm1->ErrorIndex = 4;
    // The tolerance of 2 allows one pixel of rounding in each direction, as centres of even and
    // odd sizes cannot match exactly.
    EXPECT_LE((centreWhileShown(ErrorForm1) - screenCentre).manhattanLength(), 2);
    // Moves the hidden form into the corner; a form that is centred only at its first show would
    // reopen there.
    ErrorForm1->move(0, 0);
    EXPECT_LE((centreWhileShown(ErrorForm1) - screenCentre).manhattanLength(), 2) << "also after it was moved";
}

TEST_F(PlacementTest, theAboutBoxOpensCentredOnTheScreen)
{
    EXPECT_LE((centreWhileShown(InfoForm1) - screenCentre).manhattanLength(), 2);
}

TEST(MessageForm, theBottomPanelFollowsTheBottomEdgeWhenResizedOrMaximised)
{
    TErrorForm1 form;
    form.ErrorIndex = 3;
    // Shown with show() and not exec(), because the test itself has to go on resizing the open
    // form.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, form.height() - 41, form.width(), 41));

    form.resize(500, 300);
    QApplication::processEvents();
    // The panel keeps its height of 41 and takes the full width: 300 - 41 = 259 for its top edge.
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 259, 500, 41));
    EXPECT_EQ(form.BitBtn1->geometry(), QRect(88, 8, 75, 25)) << "the button keeps its place in the panel";

    form.showMaximized();
    QApplication::processEvents();
    // The window system may apply the maximised size late. The assertion after the wait makes sure
    // the form really grew beyond 300, otherwise the last check would only repeat the 500x300
    // case.
    QTest::qWait(50);
    ASSERT_GT(form.height(), 300);
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, form.height() - 41, form.width(), 41));
    form.close();
}

} // namespace
