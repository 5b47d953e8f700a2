// The test watchdog: a modal window that nothing answers fails its test at once, naming its
// title and text, and is closed; windows that a test answers, by an answer or a timer of its own,
// are left to it.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "support/modalwatch.h"

namespace {

// A dialog as the program's message form is one: a caption and a text.
class MessageDialog : public QDialog
{
public:
    MessageDialog(const QString &title, const QString &text)
    {
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(text, this));
        // Without the watchdog nothing would close an unanswered dialog: this ends the wait,
        // as a failure of its own, long before the test's time-out.
        QTimer::singleShot(10 * kUnansweredModalMs, this, [this] {
            if (isVisible()) {
                ADD_FAILURE() << "\"" << windowTitle().toStdString() << "\" was left open";
                reject();
            }
        });
    }
};

TEST(ModalWatchdog, anUnansweredDialogFailsTheTestNamingItsTitleAndTextAndIsClosed)
{
    MessageDialog dialog(QStringLiteral("Quorvadin- Fehler"), QStringLiteral("Bitte das Konto auswählen."));
    EXPECT_NONFATAL_FAILURE(dialog.exec(), "\"Quorvadin- Fehler\": Bitte das Konto auswählen.");
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalWatchdog, anUnansweredMessageBoxFailsTheTestNamingItsText)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvadin"), QStringLiteral("Die Datei fehlt."),
                    QMessageBox::Ok);
    QTimer::singleShot(10 * kUnansweredModalMs, &box, [&box] {
        ADD_FAILURE() << "the message box was left open";
        box.reject();
    });
    EXPECT_NONFATAL_FAILURE(box.exec(), "\"Quorvadin\": Die Datei fehlt.");
}

TEST(ModalWatchdog, aDialogLeftToAnAnswerStaysOpenAsLongAsTheAnswerWorksOnIt)
{
    MessageDialog dialog(QStringLiteral("Frage"), QStringLiteral("Weiter?"));
    bool openThroughout = false;
    AnswerNextModal([&](QWidget *modal) {
        QTest::qWait(kUnansweredModalMs + 300);
        openThroughout = modal->isVisible();
        static_cast<QDialog *>(modal)->accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(openThroughout);
}

TEST(ModalWatchdog, aDialogClosedByATimerOfTheTestsOwnIsLeftToIt)
{
    MessageDialog dialog(QStringLiteral("Frage"), QStringLiteral("Weiter?"));
    QTimer::singleShot(kUnansweredModalMs / 5, &dialog, [&dialog] { dialog.accept(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(ModalWatchdog, aWindowThatAnAnswerOpensIsWatchedAsAnyOther)
{
    MessageDialog outer(QStringLiteral("Außen"), QStringLiteral("Weiter?"));
    AnswerNextModal([](QWidget *modal) {
        MessageDialog inner(QStringLiteral("Innen"), QStringLiteral("Unerwartet"));
        inner.exec();
        static_cast<QDialog *>(modal)->accept();
    });
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(outer.exec(), QDialog::Accepted), "\"Innen\": Unerwartet");
}

TEST(ModalWatchdog, aWindowModalProgressWindowIsLeftOpenWhileWorkRuns)
{
    QWidget window;
    window.show();
    QProgressDialog progress(&window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kUnansweredModalMs + 300) {
        QApplication::processEvents();
        QTest::qSleep(10);
    }
    EXPECT_TRUE(progress.isVisible());
}

TEST(ModalWatchdog, anAnswerLeftWaitingAtTheEndOfItsTestAnswersNothingLater)
{
    bool answered = false;
    AnswerNextModal([&answered](QWidget *modal) {
        answered = true;
        static_cast<QDialog *>(modal)->accept();
    });
    DropWaitingModalAnswers(); // what the end of a test does
    MessageDialog later(QStringLiteral("Später"), QStringLiteral("Nächster Test"));
    EXPECT_NONFATAL_FAILURE(later.exec(), "\"Später\": Nächster Test");
    EXPECT_FALSE(answered);
}

} // namespace
