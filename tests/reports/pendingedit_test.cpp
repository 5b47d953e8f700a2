// A report command takes the row being typed in the journal: it is stored first, as leaving the
// row would store it, and the report holds it; a row that cannot be stored stops the command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <tuple>

#include "journal/qd1u1.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "reports/qd1u9.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "ui/datagrid.h"

namespace {

constexpr double May5 = 37746;

struct CommandCase
{
    const char *name;
    QAction *TMainForm::*command;
    ReportWindow *(*window)();
    const char *typedAmountShows; // a text of the report that only the typed amount gives; none: store only
};
void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.name; }

class RowBeingTyped : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        store.addAccount(QStringLiteral("Büro"));
        booking = store.addBooking(QStringLiteral("Papier"), 2, May5, May5, 1000000); // 100,00
    }

    // Types an amount over the booking's "Betrag netto", as the user does; Enter takes it into
    // the row, which stays in edit mode.
    void typeAmount(const QString &amount, bool enter)
    {
        start(QDate(2003, 5, 22));
        QApplication::setActiveWindow(MainForm);
        DataGrid *grid = MainForm->DBGrid1;
        grid->setFocus();
        grid->setSelectedIndex(JournalGrid::BetragNetto);
        QTest::keyClicks(grid, amount);
        ASSERT_TRUE(grid->editorShown());
        if (enter)
            QTest::keyClick(grid->editor(), Qt::Key_Return);
        ASSERT_TRUE(MainForm->KTRechnungen1.editing());
    }

    qint64 storedAmount() const
    {
        return store.query(QStringLiteral("SELECT \"Rechnungsbetrag Netto\" FROM Rechnungen WHERE ID=%1").arg(booking))
            .at(0).at(0).toLongLong();
    }

    static bool previewHolds(ReportWindow *window, const QString &text)
    {
        const PageStore *pages = window->QRPreview1->store();
        for (int page = 1; pages && page <= pages->pageCount(); ++page)
            if (pages->pageTexts(page).contains(text))
                return true;
        return false;
    }

    qint64 booking = 0;
};

class EveryReportCommand : public RowBeingTyped,
                           public ::testing::WithParamInterface<std::tuple<CommandCase, bool>>
{
};

TEST_P(EveryReportCommand, storesTheTypedAmountFirstAndReportsIt)
{
    const auto &[c, enter] = GetParam();
    typeAmount(QStringLiteral("250,00"), enter);
    (MainForm->*c.command)->trigger();
    ProcessEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(storedAmount(), 2500000);
    EXPECT_FALSE(MainForm->KTRechnungen1.editing());
    ReportWindow *window = c.window();
    EXPECT_TRUE(window->isVisible());
    if (c.typedAmountShows) {
        EXPECT_TRUE(previewHolds(window, QString::fromUtf8(c.typedAmountShows))) << c.typedAmountShows;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EveryReportCommand,
    ::testing::Combine(
        ::testing::Values(
            CommandCase{"bookingList", &TMainForm::Rechnugen1, [] { return static_cast<ReportWindow *>(PreviewForm1); },
                        "Summe: 250,00 €"},
            CommandCase{"incomeStatement", &TMainForm::EARechnung1,
                        [] { return static_cast<ReportWindow *>(PreviewForm2); }, "-250,00 €"},
            // At the default rate of 20 percent the input tax of 250,00 is 50,00.
            CommandCase{"inputTaxOfAMonth", &TMainForm::Monat1, [] { return static_cast<ReportWindow *>(PreviewForm3); },
                        "50,00 €"},
            CommandCase{"inputTaxOfAQuarter", &TMainForm::Quartal1,
                        [] { return static_cast<ReportWindow *>(PreviewForm3); }, "50,00 €"},
            CommandCase{"inputTaxOfAYear", &TMainForm::Jahr1, [] { return static_cast<ReportWindow *>(PreviewForm3); },
                        "50,00 €"},
            CommandCase{"coverSheet", &TMainForm::Deckblatt1, [] { return static_cast<ReportWindow *>(PreviewForm4); },
                        nullptr}),
        ::testing::Bool()),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_afterEnter" : "_editorOpen");
    });

TEST_F(RowBeingTyped, aRowThatCannotBeStoredShowsItsMessageAndNoReport)
{
    typeAmount(QStringLiteral("abc"), false);
    MainForm->Rechnugen1->trigger();
    ProcessEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("abc"))) << messages[0].toStdString();
    EXPECT_FALSE(PreviewForm1->isVisible());
    EXPECT_EQ(storedAmount(), 1000000);
    // The row stays as typed, to be corrected.
    EXPECT_TRUE(MainForm->KTRechnungen1.editing());
    auto *editor = qobject_cast<QLineEdit *>(MainForm->DBGrid1->editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
}

} // namespace
