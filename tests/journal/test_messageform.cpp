// The message form and the about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "journal/qd1u10.h"
#include "journal/qd1u11.h"
#include "support/appfixture.h"
#include "ui/bitbtn.h"

namespace {

// Shows the form modally, records what it showed, then answers it with answer.
QString showAndAnswer(TErrorForm1 &form, std::function<void(QWidget *)> answer)
{
    QString shown;
    // Registered ahead of exec(), as that call blocks until the form closes. The cast relies on
    // the next modal window being the form passed in.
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
    // Set once for the two shows that follow; the second must give the same text, as closing the
    // form leaves the slot alone.
    form.ErrorIndex = 4;
    const auto clickOk = [](QWidget *m) { QTest::mouseClick(static_cast<TErrorForm1 *>(m)->BitBtn1, Qt::LeftButton); };
    EXPECT_EQ(showAndAnswer(form, clickOk),
              QStringLiteral("Bitte vor dem Einfügen oder Löschen von Buchungen das jeweilige Konto auswählen."));
    EXPECT_EQ(showAndAnswer(form, clickOk),
              QStringLiteral("Bitte vor dem Einfügen oder Löschen von Buchungen das jeweilige Konto auswählen."));
    form.ErrorIndex = 3;
    EXPECT_EQ(showAndAnswer(form, clickOk), QStringLiteral("Dieses Konto kann nicht gelöscht werden."));
    // A slot without a text gives an empty label and not the text of slot 3 shown before.
    form.ErrorIndex = 7;
    EXPECT_EQ(showAndAnswer(form, clickOk), QString());
    EXPECT_FALSE(form.isVisible());
}

TEST(MessageForm, theGeneralMessageIsSlotZeroAndTheDefault)
{
    TErrorForm1 form;
    // Checked before the form is shown, so the 0 comes from the constructor and not from showing
    // it.
    EXPECT_EQ(form.ErrorIndex, 0);
    const auto clickOk = [](QWidget *m) { QTest::mouseClick(static_cast<TErrorForm1 *>(m)->BitBtn1, Qt::LeftButton); };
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
        // Lays the text out at the label's inner width and divides the height by the line spacing,
        // dropping the remainder. A height of 2.9 spacings, for example, counts as 2 lines.
        lines = fm.boundingRect(QRect(0, 0, f->StaticText1->contentsRect().width(), 1000),
                                Qt::TextWordWrap, f->StaticText1->text()).height() / fm.lineSpacing();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    EXPECT_EQ(form.exec(), BitBtn::mrOk);
    // The wrap setting and the measured lines are both needed: the count comes from wrapping with
    // Qt::TextWordWrap and would reach 2 even if the label itself did not wrap.
    EXPECT_TRUE(form.StaticText1->wordWrap());
    EXPECT_GE(lines, 2);
}

TEST(MessageForm, closingByTheTitleBarEndsTheModalShowToo)
{
    TErrorForm1 form;
    // The form is closed without any button, so only the return of exec() and the hidden form are
    // checked, not the result value.
    AnswerNextModal([](QWidget *modal) { modal->close(); });
    form.exec();
    EXPECT_FALSE(form.isVisible());
}

TEST(AboutBox, showsItsTextsAndIgnoresEscape)
{
    TInfoForm1 box;
    bool stillOpenAfterEscape = false;
    QString title;
    AnswerNextModal([&](QWidget *modal) {
        auto *b = static_cast<TInfoForm1 *>(modal);
        title = b->Label2->text();
        QTest::keyClick(modal, Qt::Key_Escape);
        // Gives a queued close the chance to happen before visibility is read; without it the box
        // could look open although Escape had closed it.
        QApplication::processEvents();
        stillOpenAfterEscape = modal->isVisible();
        // The box has ignored Escape, so it takes this click to end exec() and to yield mrIgnore.
        QTest::mouseClick(b->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(box.exec(), BitBtn::mrIgnore);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_EQ(title, QStringLiteral("Quorvadin Version 1.0alpha"));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("p.e.l.k.-quor"));
    EXPECT_EQ(box.Label4->text(), QStringLiteral("This is a Preview Version"));
    // The & marks the letter after it as the button's shortcut and is part of what text() returns.
    EXPECT_EQ(box.BitBtn1->text(), QStringLiteral("&Ignorieren"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Quorvadin - Info"));
}

TEST(AboutBox, theEmblemIs128PixelsSquareAndNotBlank)
{
    const QImage emblem = AbacusEmblem();
    EXPECT_EQ(emblem.size(), QSize(128, 128));
    // Looks at a single pixel, so moving the drawing within the picture can make this fail
    // although the emblem is not blank.
    EXPECT_NE(emblem.pixelColor(64, 35), QColor(Qt::white));
}

} // namespace
