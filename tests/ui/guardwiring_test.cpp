// The guard wired to signals and to painting: each kind of error a handler raises ends as the
// standard message or, for the silent abort, as nothing; none leaves the signal or the paint.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "base/exceptions.h"
#include "ui/guard.h"

namespace {

// Runs failing functions through signal connections and paint handlers and compares the messages
// that reach a replaced error sink. A guarded connection shows its error before the signal
// returns. PaintErrors takes three steps instead: run() catches the error, finish() leaves it to
// the event loop, and the next processEvents() shows it. One table of error kinds drives the
// connection test and two paint tests; the others cover repeated failures, a deleted owner and
// signal arguments.
struct ErrorCase
{
    const char *name;
    std::function<void()> raise;
    QStringList shown; // the messages that reach the user
};
void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

class GuardedErrors : public ::testing::TestWithParam<ErrorCase>
{
protected:
    void SetUp() override { SetErrorSinkForTesting([this](const QString &t) { shown << t; }); }
    // The sink captures this, so it must not outlive the fixture.
    void TearDown() override { SetErrorSinkForTesting({}); }
    QStringList shown;
};

TEST_P(GuardedErrors, aHandlerConnectedThroughTheGuardShowsItsErrorAndTheSignalReturns)
{
    QObject context;
    QAction action;
    int calls = 0;
    // The signal carries a bool, which a handler without parameters may ignore.
    ConnectGuarded(&action, &QAction::triggered, &context, [&] {
        ++calls;
        GetParam().raise();
    });
    EXPECT_NO_THROW(action.trigger());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shown, GetParam().shown);
}

TEST_P(GuardedErrors, anErrorWhilePaintingIsShownAfterThePaintNotDuringIt)
{
    QObject context;
    PaintErrors errors(&context);
    bool after = false;
    EXPECT_NO_THROW(errors.run([&] {
        GetParam().raise();
        after = true;
    }));
    EXPECT_FALSE(after) << "the error ends the part of the paint that raised it";
    errors.finish();
    EXPECT_TRUE(shown.isEmpty()) << "no message box inside the paint";
    QApplication::processEvents();
    EXPECT_EQ(shown, GetParam().shown);
}

TEST_P(GuardedErrors, aWidgetWhosePaintRaisesPaintsOnAndShowsTheErrorOnce)
{
    class Failing : public QWidget
    {
    public:
        std::function<void()> raise;
        PaintErrors errors{this};

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            // The error is caught inside run(), so the paint event goes on to finish() and ends
            // normally.
            errors.run([&] { raise(); });
            errors.finish();
        }
    };
    Failing widget;
    // Set before show(), because the first paint already calls it.
    widget.raise = GetParam().raise;
    widget.resize(40, 20);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QApplication::processEvents();
    // These paints fail just as the first did, yet the list keeps its one message, or none for the
    // abort.
    EXPECT_NO_THROW(widget.repaint());
    EXPECT_NO_THROW(widget.repaint());
    QApplication::processEvents();
    EXPECT_EQ(shown, GetParam().shown);
}

// The expected texts carry the full stop that the thrown ones lack.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GuardedErrors,
    ::testing::Values(ErrorCase{"abort", [] { throw EAbort(); }, {}},
                      ErrorCase{"convertError", [] { throw EConvertError(QStringLiteral("'x' ist kein gültiger Integerwert")); },
                                {QStringLiteral("'x' ist kein gültiger Integerwert.")}},
                      ErrorCase{"runtimeError", [] { throw std::runtime_error("Speicher voll"); },
                                {QStringLiteral("Speicher voll.")}}),
    [](const auto &info) { return std::string(info.param.name); });

class PaintErrorRepeat : public ::testing::Test
{
protected:
    void SetUp() override { SetErrorSinkForTesting([this](const QString &t) { shown << t; }); }
    void TearDown() override { SetErrorSinkForTesting({}); }
    // One whole paint cycle; the message appears only in processEvents(), after finish().
    void paint(bool fails)
    {
        errors.run([fails] {
            if (fails)
                throw EConvertError(QStringLiteral("Falsch"));
        });
        errors.finish();
        QApplication::processEvents();
    }
    QObject context;
    PaintErrors errors{&context};
    QStringList shown;
};

// The clean paint makes the next failure count as new, so the list grows from one message to two.
TEST_F(PaintErrorRepeat, theSameFailureInEveryPaintIsShownOnceAndAgainAfterACleanPaint)
{
    paint(true);
    paint(true);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Falsch.")});
    paint(false);
    paint(true);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Falsch."), QStringLiteral("Falsch.")}));
}

TEST_F(PaintErrorRepeat, noMessageIsShownOnceItsWidgetIsGone)
{
    auto *owner = new QObject;
    PaintErrors orphaned(owner);
    orphaned.run([] { throw EConvertError(QStringLiteral("Falsch")); });
    orphaned.finish();
    // The message is still waiting for the event loop here and is dropped with its owner.
    delete owner;
    QApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
}

// Plain members without Q_OBJECT suffice, since the connections use member pointers.
struct ArgumentHandler : QObject
{
    QList<int> picked;
    int plain = 0;
    void pick(int index) { picked << index; }
    void click() { ++plain; }
};

TEST(ConnectGuarded, handsTheSignalsArgumentsToAMemberThatTakesThemAndNoneToOneThatDoesNot)
{
    QComboBox box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    ArgumentHandler handler;
    ConnectGuarded(&box, &QComboBox::activated, &handler, &ArgumentHandler::pick);
    ConnectGuarded(&box, &QComboBox::activated, &handler, &ArgumentHandler::click);
    // Emitted directly, without a choice in the list. Both connections run: pick receives the 1,
    // click runs without it.
    emit box.activated(1);
    EXPECT_EQ(handler.picked, QList<int>{1});
    EXPECT_EQ(handler.plain, 1);
}

} // namespace
