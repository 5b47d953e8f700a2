// The input-tax statement: its period and selection, the exact totals and the taxes rounded to cents, the
// account groups, the layout in the page store, the menu commands and a print to PDF.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "base/datetime.h"
#include "data/database.h"
#include "journal/qd1u1.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "reports/qd1u8.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "support/pageitems.h"
#include "support/teststore.h"
#include "ui/guard.h"

namespace {

// Same day count as the program's dates: 37742 + 30 = 37772. Other days in this file follow from
// it, such as 37712 for 1 April and 37802 for 30 June.
constexpr double May1 = 37742;  // 1 May 2003
constexpr double May31 = 37772; // 31 May 2003

// Checks the item's box; a missing item is a fatal failure, so that a caller about to look at the
// item's font calls this through ASSERT_NO_FATAL_FAILURE.
void ExpectBox(const PageItem *item, QRectF expected)
{
    // A failed ASSERT leaves this function alone, which protects the accesses below; the calling
    // test runs on unless it checks for the failure.
    ASSERT_NE(item, nullptr);
    // Positions are sums of decimal fractions such as 20.58 + 10.58, which binary doubles do not
    // hold exactly, hence a tolerance instead of equality.
    EXPECT_NEAR(item->boxMm.left(), expected.left(), 1e-6);
    EXPECT_NEAR(item->boxMm.top(), expected.top(), 1e-6);
    EXPECT_NEAR(item->boxMm.width(), expected.width(), 1e-6);
    EXPECT_NEAR(item->boxMm.height(), expected.height(), 1e-6);
}

// ---- period, selection and title -------------------------------------------------------------

struct PeriodCase
{
    const char *name;
    QDate periodTo;
    // 0 selects the month, 1 the quarter and 2 the year around periodTo.
    quint8 kind;
    QDate first, last;
    const char *title;
};
void PrintTo(const PeriodCase &c, std::ostream *os) { *os << c.name; }

// These cases exercise plain functions, so they need neither a store nor a window and can use the
// simple parameter base.
class InputTaxPeriodTest : public ::testing::TestWithParam<PeriodCase>
{
};

// Nothing but the last day and the kind goes in, so the first day has to be derived from them. For
// 31 May and kind 1 the result is 1 April to 30 June.
TEST_P(InputTaxPeriodTest, thePeriodAndTitleFollowFromThePeriodsLastDayAlone)
{
    const PeriodCase &c = GetParam();
    const TDateTime reference = DateFromQDate(c.periodTo);
    const InputTaxPeriod period = InputTaxPeriodFor(reference, c.kind);
    EXPECT_EQ(QDateFromDate(period.first), c.first);
    EXPECT_EQ(QDateFromDate(period.last), c.last);
    EXPECT_EQ(InputTaxTitle(QStringLiteral("Vorsteuer"), reference, c.kind), QString::fromUtf8(c.title));
}

// The derived range can differ from the chosen period at both ends: kind 1 with 31 January ends on
// 31 March, later than the day passed in, and kind 0 with 31 December yields December even if a
// whole year was chosen. February 2004 covers the 29th.
INSTANTIATE_TEST_SUITE_P(
    Periods, InputTaxPeriodTest,
    ::testing::Values(
        PeriodCase{"mayMonth", {2003, 5, 31}, 0, {2003, 5, 1}, {2003, 5, 31}, "Vorsteuer, Mai 2003"},
        PeriodCase{"decemberMonthStaysInTheYear", {2003, 12, 31}, 0, {2003, 12, 1}, {2003, 12, 31},
                   "Vorsteuer, Dezember 2003"},
        PeriodCase{"januaryMonthEndsInJanuary", {2003, 1, 31}, 0, {2003, 1, 1}, {2003, 1, 31},
                   "Vorsteuer, Januar 2003"},
        PeriodCase{"leapFebruary", {2004, 2, 29}, 0, {2004, 2, 1}, {2004, 2, 29}, "Vorsteuer, Februar 2004"},
        PeriodCase{"firstQuarterPeriodGivesMarchAsMonth", {2003, 3, 31}, 0, {2003, 3, 1}, {2003, 3, 31},
                   "Vorsteuer, März 2003"},
        PeriodCase{"secondQuarter", {2003, 5, 31}, 1, {2003, 4, 1}, {2003, 6, 30}, "Vorsteuer, Quartal 2, 2003"},
        PeriodCase{"lastQuarterOfAYearPeriod", {2003, 12, 31}, 1, {2003, 10, 1}, {2003, 12, 31},
                   "Vorsteuer, Quartal 4, 2003"},
        PeriodCase{"firstQuarter", {2003, 1, 31}, 1, {2003, 1, 1}, {2003, 3, 31}, "Vorsteuer, Quartal 1, 2003"},
        PeriodCase{"year", {2003, 12, 31}, 2, {2003, 1, 1}, {2003, 12, 31}, "Vorsteuer, Jahr 2003"},
        PeriodCase{"yearFromAMonthPeriod", {2003, 5, 31}, 2, {2003, 1, 1}, {2003, 12, 31}, "Vorsteuer, Jahr 2003"}),
    [](const auto &info) { return std::string(info.param.name); });

// The text is compared character by character, including the missing blank in "37742AND", so a
// tidier spelling would fail here. 37986 is 31 December 2003: kind 2 reaches back to 37622, 1
// January, and kind 0 to 37956, 1 December.
TEST(InputTaxSelection, theDayNumbersRunStraightIntoTheAnd)
{
    EXPECT_EQ(InputTaxFilterText(InputTaxPeriodFor(May31, 0)),
              QStringLiteral("[Zahlungseingang] >= 37742AND [Zahlungseingang] <= 37772AND [netto] = false"));
    EXPECT_EQ(InputTaxFilterText(InputTaxPeriodFor(37986, 2)),
              QStringLiteral("[Zahlungseingang] >= 37622AND [Zahlungseingang] <= 37986AND [netto] = false"));
    EXPECT_EQ(InputTaxFilterText(InputTaxPeriodFor(37986, 0)),
              QStringLiteral("[Zahlungseingang] >= 37956AND [Zahlungseingang] <= 37986AND [netto] = false"));
}

// ---- the window over a store ------------------------------------------------------------------

struct InputTaxFixture : ::testing::Test
{
    // Builds the window without the main program. The period and tax rate are shared variables
    // that the window reads, so they are set here for each test, to May 2003 and 20 percent.
    void SetUp() override
    {
        // Messages are gathered in a list that the tests can count. The sink captures this
        // fixture, so it must be removed before the fixture is destroyed.
        SetErrorSinkForTesting([this](const QString &text) { errors << text; });
        db.setDatabaseName(store.path());
        db.open();
        window.setDatabase(&db);
        PeriodFrom = May1;
        PeriodTo = May31;
        UstSatz = 20;
        // The rate is held twice, as whole percent and as a fraction. A test that changes one has
        // to change the other with it, as the tax figures do.
        UstRate = 20 / 100.0f;
    }
    // Closes the window while its database still exists, then takes back the sink and zeroes the
    // shared variables, so that no later test inherits this period or rate.
    void TearDown() override
    {
        window.close();
        SetErrorSinkForTesting({});
        PeriodFrom = PeriodTo = 0;
        UstSatz = 0;
        UstRate = 0;
    }
    // Prefix and kind are set ahead of show() and RunPreview(), because title and selection depend
    // on them. Calling it again after a close, or with another kind, gives a new statement.
    void open(quint8 kind = 0)
    {
        window.TitlePrefix = QStringLiteral("Vorsteuer");
        window.PeriodKind = kind;
        window.show();
        window.RunPreview();
    }
    // Needs an earlier open(), as the store pointer is not checked.
    const PageStore &pages() const { return *window.QRPreview1->store(); }
    // Joins the texts page by page, with pages numbered from 1. Tests use positions in this list
    // to tell which heading a booking stands under, so the order must stay that of the pages.
    QStringList allTexts() const
    {
        QStringList texts;
        for (int p = 1; p <= pages().pageCount(); ++p)
            texts << pages().pageTexts(p);
        return texts;
    }
    // The five value texts, in the order of the summary.
    QStringList values() const
    {
        // Income, expenditure, output tax, input tax and amount payable, as formatted for print;
        // the exact numbers are in SumIn, SumOut and the tax members.
        return {window.QRLabel11->caption, window.QRLabel12->caption, window.QRLabel13->caption,
                window.QRLabel14->caption, window.QRLabel15->caption};
    }

    // Members are destroyed in reverse order: the window goes before the database it points to,
    // and the database before the store whose file it has open. Keep this order when adding
    // members.
    TestStore store;
    Database db;
    TPreviewForm3 window;
    QTemporaryDir dir;
    QStringList errors;
};

// Only the bookings on 37742 and 37772 may count, one on each side, so both limits are inclusive.
// The last booking is paid within the period but marked netto, and must be missing from the sums
// and from the printed list alike.
TEST_F(InputTaxFixture, theFirstAndLastDayCountAndTheDaysAroundThemAndNettoBookingsDoNot)
{
    const qint64 rent = store.addAccount(QStringLiteral("Miete"));
    store.addBooking(QStringLiteral("Erster Tag"), 1, May1, May1, 1000000);
    store.addBooking(QStringLiteral("Letzter Tag"), int(rent), May1, May31, 20000);
    store.addBooking(QStringLiteral("Vortag"), 1, May1, May1 - 1, 70000);
    store.addBooking(QStringLiteral("Folgetag"), int(rent), May1, May31 + 1, 80000);
    store.addBooking(QStringLiteral("Ohne Vorsteuer"), int(rent), May1, May1 + 5, 90000, true);
    open();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window.SumIn, qint64(1000000));
    EXPECT_EQ(window.SumOut, qint64(20000));
    const QStringList texts = allTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Erster Tag")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Letzter Tag")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Vortag")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Folgetag")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Ohne Vorsteuer")));
    EXPECT_EQ(window.KTRechnungen1.filter(),
              QStringLiteral("[Zahlungseingang] >= 37742AND [Zahlungseingang] <= 37772AND [netto] = false"));
    EXPECT_FALSE(window.KTrechnungen2.active()); // open for the totals pass only
}

// The amounts 1, 2, 4 and 8 € make each sum identify its bookings: the quarter takes April and
// June for 3 €, the year takes all four for 15 €. April counts although PeriodFrom is 1 May.
TEST_F(InputTaxFixture, theQuarterAndTheYearWidenTheSelectionAroundPeriodTo)
{
    store.addBooking(QStringLiteral("April"), 1, 37712, 37712, 10000);    // 1 Apr 2003
    store.addBooking(QStringLiteral("Juni"), 1, 37802, 37802, 20000);     // 30 Jun 2003
    store.addBooking(QStringLiteral("Januar"), 1, 37622, 37622, 40000);   // 1 Jan 2003
    store.addBooking(QStringLiteral("Dezember"), 1, 37986, 37986, 80000); // 31 Dec 2003
    open(1);
    EXPECT_EQ(window.SumIn, qint64(30000));
    EXPECT_EQ(window.QRLabel5->caption, QStringLiteral("Vorsteuer, Quartal 2, 2003"));
    window.close();
    open(2);
    EXPECT_EQ(window.SumIn, qint64(150000));
    EXPECT_EQ(window.QRLabel5->caption, QStringLiteral("Vorsteuer, Jahr 2003"));
    // PeriodFrom plays no part, and nothing is written back.
    EXPECT_EQ(PeriodFrom, May1);
    EXPECT_EQ(PeriodTo, May31);
}

struct TaxCase
{
    // Becomes part of the test name, so it must be unique and made of letters and digits.
    const char *name;
    std::vector<qint64> income, expenditure; // ten-thousandths, in booking order
    qint32 percent;
    std::array<const char *, 5> texts;        // SumIn, SumOut, OutputTax, InputTax, TaxPayable
};
// Makes a failing case show its name instead of a dump of its bytes.
void PrintTo(const TaxCase &c, std::ostream *os) { *os << c.name; }

// Combines the window fixture with a parameter; the ::testing::Test base comes from the fixture,
// so the parameter interface is added without one.
class InputTaxFigures : public InputTaxFixture, public ::testing::WithParamInterface<TaxCase>
{
};

// Checks three rules at once: the captions match, the amount payable is exactly output tax less
// input tax, and both taxes are whole cents. Amounts are ten-thousandths of a euro, so a cent is
// 100 and the remainder must be 0.
TEST_P(InputTaxFigures, theTaxesAreRoundedOnceAndTheAmountPayableIsTheirPrintedDifference)
{
    const TaxCase &c = GetParam();
    const qint64 office = store.addAccount(QStringLiteral("Büro"));
    for (qint64 amount : c.income)
        store.addBooking(QStringLiteral("Erlös"), 1, May1, May1 + 1, amount);
    for (qint64 amount : c.expenditure)
        store.addBooking(QStringLiteral("Ausgabe"), int(office), May1, May1 + 2, amount);
    // Percent and fraction are changed together and before open(), as the statement computes its
    // taxes when it is opened.
    UstSatz = c.percent;
    UstRate = float(c.percent) / 100.0f;
    open();
    QStringList expected;
    for (const char *text : c.texts)
        expected << QString::fromUtf8(text);
    EXPECT_EQ(values(), expected);
    EXPECT_EQ(window.TaxPayable, window.OutputTax - window.InputTax);
    EXPECT_EQ(window.OutputTax % 100, 0); // whole cents
    EXPECT_EQ(window.InputTax % 100, 0);
}

// Worked example for the first case: 600 + 400 = 1000 € of income gives 200 € of tax, 250 € of
// expenditure gives 50 €, leaving 150 € payable. With 16 percent, 1234.56 € yields 197.5296,
// printed as 197,53 €. In the half-cent cases 250 stands for 0.025 €, which shows as 0,03 €, and
// -250 as -0,03 €: rounding moves away from zero on either side.
INSTANTIATE_TEST_SUITE_P(
    Figures, InputTaxFigures,
    ::testing::Values(
        TaxCase{"twentyPercent", {6000000, 4000000}, {2500000}, 20,
                {"1.000,00 €", "250,00 €", "200,00 €", "50,00 €", "150,00 €"}},
        TaxCase{"inputTaxAboveOutputTaxIsNegative", {1000000}, {2500000, 500000}, 20,
                {"100,00 €", "300,00 €", "20,00 €", "60,00 €", "-40,00 €"}},
        TaxCase{"rateZero", {1000000}, {2500000}, 0, {"100,00 €", "250,00 €", "0,00 €", "0,00 €", "0,00 €"}},
        // 131 072.01 keeps its cent; its tax 26 214.402 rounds to 26 214.40.
        TaxCase{"oneCentAboveTwoToTheSeventeenth", {1310720100}, {}, 20,
                {"131.072,01 €", "0,00 €", "26.214,40 €", "0,00 €", "26.214,40 €"}},
        // Small additions onto a large total keep every cent.
        TaxCase{"everyAdditionCounts", {2621440000, 100, 100, 100}, {}, 0,
                {"262.144,03 €", "0,00 €", "0,00 €", "0,00 €", "0,00 €"}},
        TaxCase{"sixteenPercent", {12345600}, {}, 16,
                {"1.234,56 €", "0,00 €", "197,53 €", "0,00 €", "197,53 €"}},
        // Each tax rounds half away from zero: 529,242 and 253,934 give 529,24 and 253,93;
        // the amount payable is their difference as printed (275,31), not the rounded
        // difference of the unrounded taxes.
        TaxCase{"payableIsTheDifferenceOfThePrintedTaxes", {26462100}, {12696700}, 20,
                {"2.646,21 €", "1.269,67 €", "529,24 €", "253,93 €", "275,31 €"}},
        TaxCase{"halfACentOfTaxRoundsAwayFromZero", {250}, {750}, 20,
                {"0,03 €", "0,08 €", "0,01 €", "0,02 €", "-0,01 €"}},
        TaxCase{"negativeHalfCentRoundsAwayFromZero", {-250}, {}, 20,
                {"-0,03 €", "0,00 €", "-0,01 €", "0,00 €", "-0,01 €"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Key 1 makes an account the income account, not its name. Account 1 is renamed and a second
// account takes over the name "Einnahmen"; that one must still be summed as expenditure and carry
// the prefix.
TEST_F(InputTaxFixture, accountOneIsTheIncomeWhateverItsNameAndHeadsWithItsOwnName)
{
    store.exec(QStringLiteral("UPDATE Art SET Art = 'Erlöse' WHERE ID = 1"));
    const qint64 income = store.addAccount(QStringLiteral("Einnahmen"));
    store.addBooking(QStringLiteral("Kunde A"), 1, May1, May1, 500000);
    store.addBooking(QStringLiteral("Kunde B"), int(income), May1, May1, 300000);
    open();
    EXPECT_EQ(window.SumIn, qint64(500000));
    EXPECT_EQ(window.SumOut, qint64(300000)); // the settings' income account plays no part here
    const QStringList texts = pages().pageTexts(1);
    const int renamed = int(texts.indexOf(QStringLiteral("Erlöse")));
    // indexOf returns -1 for a missing text. Requiring at least 1 covers that and also makes the
    // look at the preceding entry valid, where the prefix "Ausgaben - " stands for an expenditure
    // group.
    ASSERT_GE(renamed, 1);
    EXPECT_NE(texts[renamed - 1], QStringLiteral("Ausgaben - "));
    // Another account of that name is an expenditure like any other.
    const int named = int(texts.indexOf(QStringLiteral("Einnahmen")));
    ASSERT_GE(named, 1);
    EXPECT_EQ(texts[named - 1], QStringLiteral("Ausgaben - "));
    EXPECT_LT(renamed, int(texts.indexOf(QStringLiteral("Kunde A"))));
    EXPECT_LT(named, int(texts.indexOf(QStringLiteral("Kunde B"))));
}

TEST_F(InputTaxFixture, amountsBeyondWhatADoubleHoldsPrintAndAreTaxedToTheLastCent)
{
    store.addBooking(QStringLiteral("Grosskunde"), 1, May1, May1, 1152921504606847100);
    store.addBooking(QStringLiteral("Lieferant"), int(store.addAccount(QStringLiteral("Wareneingang"))), May1, May1,
                     9007199254740993); // 2^53 + 1
    open();
    EXPECT_EQ(window.SumIn, qint64(1152921504606847100));
    // The booking of 9007199254740993 is rounded to the next cent, 9007199254741000, before it
    // enters the sum, so that the total agrees with the printed lines.
    EXPECT_EQ(window.SumOut, qint64(9007199254741000)); // at the cents its line shows
    const QStringList texts = pages().pageTexts(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("115.292.150.460.684,71 €")));
    EXPECT_TRUE(texts.contains(QStringLiteral("900.719.925.474,10 €")));
    EXPECT_EQ(window.QRLabel11->caption, QStringLiteral("115.292.150.460.684,71 €"));
    EXPECT_EQ(window.QRLabel12->caption, QStringLiteral("900.719.925.474,10 €"));
    EXPECT_EQ(window.QRLabel13->caption, QStringLiteral("23.058.430.092.136,94 €")); // 20 % of the income
    EXPECT_EQ(window.QRLabel14->caption, QStringLiteral("180.143.985.094,82 €"));
    EXPECT_EQ(window.QRLabel15->caption, QStringLiteral("22.878.286.107.042,12 €"));
}

// No account 99 exists, and the row inserted by SQL names no account at all. Both kinds count as
// expenditure: 120000 + 30000 = 150000, with the 5 rounded away and the netto booking left out.
TEST_F(InputTaxFixture, bookingsOfAVanishedAccountOrWithoutAccountStandInGroupsOfTheirOwn)
{
    store.addBooking(QStringLiteral("Kunde"), 1, May1, May1, 1000000);
    store.addBooking(QStringLiteral("Waise"), 99, May1, May1 + 1, 120000);
    store.addBooking(QStringLiteral("Waise 2"), 99, May1, May1 + 2, 5);
    store.addBooking(QStringLiteral("Netto-Waise"), 99, May1, May1 + 2, 70000, true);
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, Rechnungsdatum, Zahlungseingang, "
                              "\"Rechnungsbetrag Netto\", netto) VALUES ('Ohne', 37742, 37745, 30000, 0)"));
    open();
    // 0,0005 prints as 0,00 € on its line and counts so.
    EXPECT_EQ(window.SumOut, qint64(150000));
    EXPECT_EQ(window.QRLabel12->caption, QStringLiteral("15,00 €"));
    const QStringList texts = allTexts();
    const int deleted = int(texts.indexOf(QStringLiteral("Konto 99 (gelöscht)")));
    const int without = int(texts.indexOf(QStringLiteral("ohne Konto")));
    // Position 0 would leave no entry before the heading for the prefix check below. The second
    // assertion fixes the order of the groups: vanished accounts first, bookings without an
    // account after them.
    ASSERT_GE(deleted, 1);
    ASSERT_GT(without, deleted);
    EXPECT_EQ(texts[deleted - 1], QStringLiteral("Ausgaben - "));
    EXPECT_EQ(texts[without - 1], QStringLiteral("Ausgaben - "));
    // Each group lists its bookings with the fields' display texts, in the table's order.
    const int waise = int(texts.indexOf(QStringLiteral("Waise")));
    EXPECT_GT(waise, deleted);
    // Four consecutive texts make up a printed booking: company, invoice date, payment date and
    // amount. The search compares whole texts, so "Waise" does not hit "Waise 2".
    EXPECT_EQ(texts.mid(waise, 4), (QStringList{QStringLiteral("Waise"), QStringLiteral("01.05.2003"),
                                                QStringLiteral("02.05.2003"), QStringLiteral("12,00 €")}));
    EXPECT_GT(int(texts.indexOf(QStringLiteral("Waise 2"))), waise);
    EXPECT_LT(int(texts.indexOf(QStringLiteral("Waise 2"))), without);
    EXPECT_FALSE(texts.contains(QStringLiteral("Netto-Waise")));
    EXPECT_GT(int(texts.indexOf(QStringLiteral("Ohne"))), without);
    EXPECT_TRUE(texts.contains(QStringLiteral("3,00 €")));
}

// Complements the previous test: with every booking naming an account, the group "ohne Konto" must
// not appear, while the vanished account 42 still has to list its booking and count it.
TEST_F(InputTaxFixture, aVanishedAccountAmongListedOnesListsItsBookingsWithoutAnyBookingLackingAnAccount)
{
    store.addBooking(QStringLiteral("Kunde"), 1, May1, May1, 1000000);
    store.addBooking(QStringLiteral("Waise"), 42, May1, May1 + 1, 120000);
    open();
    const QStringList texts = allTexts();
    const int deleted = int(texts.indexOf(QStringLiteral("Konto 42 (gelöscht)")));
    ASSERT_GE(deleted, 1);
    EXPECT_EQ(texts.mid(int(texts.indexOf(QStringLiteral("Waise"))), 4),
              (QStringList{QStringLiteral("Waise"), QStringLiteral("01.05.2003"), QStringLiteral("02.05.2003"),
                           QStringLiteral("12,00 €")}));
    EXPECT_GT(int(texts.indexOf(QStringLiteral("Waise"))), deleted);
    EXPECT_FALSE(texts.contains(QStringLiteral("ohne Konto")));
    EXPECT_EQ(window.SumOut, qint64(120000));
}

// Booking 3 refers to Telefon: account 1 is there from the start, and Miete and Telefon take the
// next keys. Three groups therefore print, two of them with the expenditure prefix.
TEST_F(InputTaxFixture, everyAccountPrintsItsHeadingAndTitlesAndABlankRowWhenItHasNoBooking)
{
    store.addAccount(QStringLiteral("Miete"));
    store.addAccount(QStringLiteral("Telefon"));
    store.addBooking(QStringLiteral("Telekom"), 3, May1, May1 + 3, 45000);
    open();
    ASSERT_EQ(pages().pageCount(), 1);
    const Page &page = pages().page(1);
    EXPECT_EQ(CountItemsWithText(page, QStringLiteral("Firma")), 3);
    EXPECT_EQ(CountItemsWithText(page, QStringLiteral("Nettobetrag")), 3);
    EXPECT_EQ(CountItemsWithText(page, QStringLiteral("Ausgaben - ")), 2);
    EXPECT_NE(FirstItemWithText(page, QStringLiteral("Miete")), nullptr);
    // Group header 12.96 mm, then one 5.03 mm row each: a blank row leaves its space empty.
    const PageItem *einnahmen = FirstItemWithText(page, QStringLiteral("Einnahmen"));
    const PageItem *miete = FirstItemWithText(page, QStringLiteral("Miete"));
    const PageItem *telefon = FirstItemWithText(page, QStringLiteral("Telefon"));
    ASSERT_TRUE(einnahmen && miete && telefon);
    // One group without a second booking is 12.96 + 5.03 = 17.99 mm high. Einnahmen has no booking
    // either, so equal distances show that an empty group takes the same space as one with a
    // single row.
    EXPECT_NEAR(miete->boxMm.top() - einnahmen->boxMm.top(), 12.96 + 5.03, 1e-6);
    EXPECT_NEAR(telefon->boxMm.top() - miete->boxMm.top(), 12.96 + 5.03, 1e-6);
    const PageItem *telekom = FirstItemWithText(page, QStringLiteral("Telekom"));
    ASSERT_NE(telekom, nullptr);
    // The account name stands 3.17 mm below the top of its group header. Subtracting that gives
    // the top of the group, and adding the header's 12.96 mm gives the first row.
    EXPECT_NEAR(telekom->boxMm.top(), telefon->boxMm.top() - 3.17 + 12.96, 1e-6);
    // 4,50 € of expenditure at 20 percent is 0,90 € of input tax, and without income the amount
    // payable turns negative.
    EXPECT_EQ(window.QRLabel15->caption, QStringLiteral("-0,90 €"));
}

// Two accounts give two sets of column titles even though nothing was booked, and all five values
// have to read 0,00 € instead of staying blank or keeping a design text.
TEST_F(InputTaxFixture, aPeriodWithoutBookingsShowsEveryAccountAndZeroValues)
{
    store.addAccount(QStringLiteral("Miete"));
    open();
    const QStringList texts = allTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Einnahmen")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Miete")));
    EXPECT_EQ(texts.count(QStringLiteral("Rechnungsdatum")), 2);
    EXPECT_EQ(values(), QStringList(5, QStringLiteral("0,00 €")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Zahllast:")));
}

// Boxes are checked in millimetres from the paper's corner. The bands stack up from the title at
// 20.58: group header at 31.16, booking row at 44.12 and summary at 49.15. The single account with
// its single booking is what makes these sums valid.
TEST_F(InputTaxFixture, theLayoutStandsAtItsPlacesInItsFonts)
{
    store.addBooking(QStringLiteral("Kunde"), 1, 37745, 37750, 1234500); // 4 May, paid 9 May
    open();
    const Page &page = pages().page(1);
    // Bands start 10 mm from the paper's edges, below the 10.58 mm page header.
    const double left = 10.0, title = 20.58, group = title + 10.58, row = group + 12.96, summary = row + 5.03;

    const PageItem *heading = FirstItemWithText(page, QStringLiteral("Vorsteuer, Mai 2003"));
    // The box check comes through the fatal-failure macro because the font is read right after it;
    // a missing heading would otherwise be dereferenced as null.
    ASSERT_NO_FATAL_FAILURE(ExpectBox(heading, QRectF(left + 0.79, title, 187.85, 6.61)));
    EXPECT_EQ(heading->font.pointSizeF(), 16);
    EXPECT_TRUE(heading->font.bold());
    EXPECT_TRUE(heading->flags & Qt::AlignHCenter);

    const PageItem *account = FirstItemWithText(page, QStringLiteral("Einnahmen"));
    ASSERT_NO_FATAL_FAILURE(ExpectBox(account, QRectF(left + 31.75, group + 3.17, 105.83, 5.29)));
    EXPECT_EQ(account->font.pointSizeF(), 12);
    EXPECT_TRUE(account->font.bold());
    const PageItem *firma = FirstItemWithText(page, QStringLiteral("Firma"));
    ASSERT_NO_FATAL_FAILURE(ExpectBox(firma, QRectF(left, group + 8.47, 74.08, 4.50)));
    EXPECT_TRUE(firma->font.italic());
    EXPECT_FALSE(firma->font.bold());
    // Font and alignment of these titles are not examined, so a plain call is enough: the helper
    // reports a missing item by itself.
    ExpectBox(FirstItemWithText(page, QStringLiteral("Rechnungsdatum")), QRectF(left + 71.44, group + 8.47, 29.10, 4.50));
    ExpectBox(FirstItemWithText(page, QStringLiteral("Ein/Ausgang")), QRectF(left + 105.83, group + 8.47, 21.17, 4.50));
    ExpectBox(FirstItemWithText(page, QStringLiteral("Nettobetrag")), QRectF(left + 132.29, group + 8.47, 21.17, 4.50));

    // The booking's fields print their display texts, left-aligned in the report font.
    const PageItem *fima = FirstItemWithText(page, QStringLiteral("Kunde"));
    ASSERT_NO_FATAL_FAILURE(ExpectBox(fima, QRectF(left, row, 74.08, 4.50)));
    EXPECT_EQ(fima->font.pointSizeF(), 10);
    EXPECT_FALSE(fima->font.bold() || fima->font.italic());
    ExpectBox(FirstItemWithText(page, QStringLiteral("04.05.2003")), QRectF(left + 79.38, row, 21.17, 4.50));
    ExpectBox(FirstItemWithText(page, QStringLiteral("09.05.2003")), QRectF(left + 105.83, row, 21.17, 4.50));
    const PageItem *amount = FirstItemWithText(page, QStringLiteral("123,45 €"));
    ASSERT_NO_FATAL_FAILURE(ExpectBox(amount, QRectF(left + 132.29, row, 21.17, 4.50)));
    EXPECT_TRUE(amount->flags & Qt::AlignLeft);

    // Each entry holds the caption, the value and the distance from the top of the summary. The
    // taxes follow from the one booking: 20 percent of 123,45 € is 24,69 €, and without
    // expenditure the whole of it is payable.
    const std::vector<std::tuple<const char *, QString, double>> rows = {
        {"Summe Einnahmen: ", QStringLiteral("123,45 €"), 5.29},
        {"Summe Ausgaben:", QStringLiteral("0,00 €"), 10.58},
        {"Umsatzsteuer:", QStringLiteral("24,69 €"), 21.17},
        {"Vorsteuer:", QStringLiteral("0,00 €"), 26.46},
        {"Zahllast:", QStringLiteral("24,69 €"), 37.04},
    };
    for (const auto &[caption, value, top] : rows) {
        const PageItem *c = FirstItemWithText(page, QString::fromUtf8(caption));
        ASSERT_NO_FATAL_FAILURE(ExpectBox(c, QRectF(left, summary + top, 47.62, 5.29)));
        EXPECT_TRUE(c->font.bold() && c->font.italic());
        EXPECT_EQ(c->font.pointSizeF(), 12);
        const PageItem *v = nullptr;
        // The text alone is ambiguous: 123,45 € also stands on the booking row, and 0,00 € and
        // 24,69 € occur twice in the summary. The height settles which one is meant, and v stays
        // null if nothing matches.
        for (const PageItem &item : page.items)
            if (item.text == value && std::abs(item.boxMm.top() - (summary + top)) < 1e-6)
                v = &item;
        // The value box begins where the 47.62 mm wide caption box ends.
        ASSERT_NO_FATAL_FAILURE(ExpectBox(v, QRectF(left + 47.62, summary + top, 47.62, 5.03)));
        EXPECT_TRUE(v->flags & Qt::AlignRight);
        EXPECT_TRUE(v->font.bold() && v->font.italic());
    }
    // Neither page number nor print date.
    EXPECT_EQ(FirstItemWithText(page, QStringLiteral("Seite:")), nullptr);
    EXPECT_EQ(FirstItemWithText(page, QStringLiteral("gedruckt:")), nullptr);
}

// Sixty rows of 5.03 mm need about 302 mm, more than the height of the sheet, so a second page
// must follow. The last booking and the summary have to stand there, and the total still covers
// both pages.
TEST_F(InputTaxFixture, aLongListContinuesOnTheNextPageBelowThePageHeader)
{
    // One transaction around the inserts spares a commit for each row.
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 1; i <= 60; ++i)
        sql += QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                              "\"Rechnungsbetrag Netto\", bar, netto) VALUES ('Posten %1', 1, 37742, 37745, 10000, 0, 0);")
                   .arg(i);
    store.exec(sql + QStringLiteral("COMMIT;"));
    open();
    ASSERT_EQ(pages().pageCount(), 2);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 2"));
    const Page &second = pages().page(2);
    // Starts below the end of the sheet, so that the first item replaces it. The smallest top must
    // be 10 + 10.58 = 20.58, leaving the space of the page header free.
    double top = 1000;
    for (const PageItem &item : second.items)
        top = std::min(top, item.boxMm.top());
    EXPECT_NEAR(top, 20.58, 1e-6);
    EXPECT_NE(FirstItemWithText(second, QStringLiteral("Posten 60")), nullptr);
    EXPECT_NE(FirstItemWithText(second, QStringLiteral("Zahllast:")), nullptr);
    EXPECT_EQ(window.QRLabel11->caption, QStringLiteral("60,00 €"));
}

// Closing releases the tables but leaves the old captions standing. The booking added in between
// makes the next showing differ, 20,00 € instead of 10,00 €, which proves that the sums start from
// zero and are not added to the former ones.
TEST_F(InputTaxFixture, closingClosesTheTablesAndTheNextShowingComputesAfresh)
{
    store.addBooking(QStringLiteral("Kunde"), 1, May1, May1, 100000);
    open();
    EXPECT_TRUE(window.KTart1.active());
    EXPECT_TRUE(window.KTRechnungen1.active());
    window.close();
    EXPECT_FALSE(window.KTart1.active());
    EXPECT_FALSE(window.KTRechnungen1.active());
    EXPECT_EQ(window.QRLabel11->caption, QStringLiteral("10,00 €")); // kept while hidden
    store.addBooking(QStringLiteral("Kunde 2"), 1, May1, May1, 100000);
    open();
    EXPECT_EQ(window.QRLabel11->caption, QStringLiteral("20,00 €"));
}

// The connection is cut before the window opens. One failure must give one message, and an empty
// page store is expected, so that the placeholder texts of the labels do not reach a page.
TEST_F(InputTaxFixture, withoutAConnectionTheErrorShowsOnceAndNoPagePrintsTheDesignTexts)
{
    db.close();
    open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(pages().pageCount(), 0);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Seite 1 von 1"));
}

// Carries the statement through to a real file: 1.000 € of income and 250 € of expenditure leave
// 150,00 € payable, and that figure is looked for in the text extracted from the PDF.
TEST_F(InputTaxFixture, printingWritesTheStatementIntoAPdf)
{
    const qint64 rent = store.addAccount(QStringLiteral("Miete"));
    store.addAccount(QStringLiteral("Telefon"));
    store.addBooking(QStringLiteral("Kunde Müller GmbH"), 1, 37745, 37750, 6000000);
    store.addBooking(QStringLiteral("Kunde Schulz"), 1, 37748, 37760, 4000000);
    store.addBooking(QStringLiteral("Hausverwaltung"), int(rent), 37742, 37743, 2500000);
    open();
    const QString pdf = dir.filePath(QStringLiteral("vorsteuer.pdf"));
    // Both settings must be in place before the click that starts the print.
    window.QuickRep1->ShowProgress = false; // no progress window in the offscreen run
    window.QuickRep1->PrinterSettings.OutputFileName = pdf;
    window.Frame->SpeedButton10->click();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Vorsteuer, Mai 2003")));
    // Prefix and account name are separate items, so the extracted text may have any number of
    // blanks between them.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Ausgaben -\\s+Miete"))));
    EXPECT_TRUE(out.contains(QStringLiteral("150,00 €")));
    // If this variable names a directory, a copy of the PDF is left there for viewing, since the
    // temporary directory is removed with the fixture. QFile::copy does not overwrite, so an
    // existing copy stays as it is.
    const QByteArray keep = qgetenv("QD_KEEP_PDF");
    if (!keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/vorsteuer.pdf"));
}

// ---- the menu commands of the whole program ---------------------------------------------------

class InputTaxCommands : public AppFixture
{
};

// Amounts of 10, 20 and 40 € separate the three ranges: May gives 10 €, the second quarter 30 €
// and the year 70 €. The window is closed after each step so that every command opens it anew.
TEST_F(InputTaxCommands, theThreeCommandsOpenTheStatementForMonthQuarterAndYear)
{
    store.addBooking(QStringLiteral("Mai"), 1, May1, May1 + 1, 100000);
    store.addBooking(QStringLiteral("April"), 1, 37712, 37712, 200000);
    store.addBooking(QStringLiteral("Januar"), 1, 37622, 37622, 400000);
    start(QDate(2003, 5, 22));
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    struct Step
    {
        // Points to the menu action itself, so the path from the menu to the window is tested and
        // PeriodKind is not set by the test.
        QAction *command;
        const char *title;
        const char *sumIn;
        const char *outputTax; // at the default rate of 20 percent
    };
    const Step steps[] = {{MainForm->Monat1, "Vorsteuer, Mai 2003", "10,00 €", "2,00 €"},
                          {MainForm->Quartal1, "Vorsteuer, Quartal 2, 2003", "30,00 €", "6,00 €"},
                          {MainForm->Jahr1, "Vorsteuer, Jahr 2003", "70,00 €", "14,00 €"}};
    for (const Step &step : steps) {
        step.command->trigger();
        ProcessEvents();
        EXPECT_TRUE(PreviewForm3->isVisible());
        EXPECT_EQ(PreviewForm3->TitlePrefix, QStringLiteral("Vorsteuer"));
        EXPECT_EQ(PreviewForm3->QRLabel5->caption, QString::fromUtf8(step.title));
        EXPECT_EQ(PreviewForm3->QRLabel11->caption, QString::fromUtf8(step.sumIn));
        EXPECT_TRUE(PreviewForm3->QRPreview1->store()->pageTexts(1).contains(QString::fromUtf8(step.title)));
        EXPECT_EQ(PreviewForm3->QRLabel13->caption, QString::fromUtf8(step.outputTax));
        PreviewForm3->close();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// Unlike the previous test, the window is not closed between commands. The kind must change from
// month to year in place, turning 10 € into 10 + 40 = 50 €.
TEST_F(InputTaxCommands, aCommandWhileTheWindowIsOpenRunsTheShowStepsAgain)
{
    store.addBooking(QStringLiteral("Mai"), 1, May1, May1 + 1, 100000);
    store.addBooking(QStringLiteral("Januar"), 1, 37622, 37622, 400000);
    start(QDate(2003, 5, 22));
    MainForm->Monat1->trigger();
    ProcessEvents();
    ASSERT_TRUE(PreviewForm3->isVisible());
    MainForm->Jahr1->trigger();
    ProcessEvents();
    EXPECT_EQ(PreviewForm3->PeriodKind, 2);
    EXPECT_EQ(PreviewForm3->QRLabel5->caption, QStringLiteral("Vorsteuer, Jahr 2003"));
    EXPECT_EQ(PreviewForm3->QRLabel11->caption, QStringLiteral("50,00 €"));
    // A booking changed while the statement is shown: line and totals agree after the command.
    ExecSql(store.path(), QStringLiteral("UPDATE Rechnungen SET \"Rechnungsbetrag Netto\" = 300000 WHERE Fima = 'Mai'"));
    MainForm->Jahr1->trigger();
    ProcessEvents();
    const QStringList texts = PreviewForm3->QRPreview1->store()->pageTexts(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("30,00 €")));
    EXPECT_EQ(PreviewForm3->QRLabel11->caption, QStringLiteral("70,00 €"));
    EXPECT_TRUE(texts.contains(QStringLiteral("70,00 €")));
    EXPECT_EQ(PreviewForm3->QRPreview1->PageNumber(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// The connection is closed after a normal start, so the failure arises in the command itself. One
// message is expected, the window must stay hidden, and the null check on the page store has to
// precede the page count.
TEST_F(InputTaxCommands, withoutAConnectionTheCommandShowsTheErrorOnceAndNoStatement)
{
    start(QDate(2003, 5, 22));
    MainForm->qdDb1.close();
    MainForm->Monat1->trigger();
    ProcessEvents();
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(PreviewForm3->isVisible());
    EXPECT_TRUE(!PreviewForm3->QRPreview1->store() || PreviewForm3->QRPreview1->store()->pageCount() == 0);
}

// Cancels a running print from within. The click on the print button does not return until
// printing ends, so the cancelling is done by a timer that fires while the print handles events.
TEST_F(InputTaxCommands, cancellingAPrintToAFileLeavesNoFileBehind)
{
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 1; i <= 600; ++i)
        sql += QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                              "\"Rechnungsbetrag Netto\", bar, netto) VALUES ('Posten %1', 1, 37742, 37745, 10000, 0, 0);")
                   .arg(i);
    store.exec(sql + QStringLiteral("COMMIT;"));
    start(QDate(2003, 5, 22));
    MainForm->Monat1->trigger();
    ProcessEvents();
    // With 600 rows there are enough sheets left to write when the cancel arrives; a short report
    // could finish first.
    ASSERT_GT(PreviewForm3->QRPreview1->store()->pageCount(), 5);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("abgebrochen.pdf"));
    PreviewForm3->QuickRep1->PrinterSettings.OutputFileName = pdf;
    // "Abbrechen" in the progress window once the sheets are being written.
    int sheetsWhenCancelled = 0;
    // Declared after the path and the counter that its handler captures by reference, so it is
    // destroyed before them.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits until the file exists. Cancelling earlier would make its absence at the end
        // meaningless.
        if (!QFile::exists(pdf))
            return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()
                && progress->maximum() > 0) {
                // Records the progress before pressing the button. A value above 0 but below the
                // page count later shows that the print was stopped midway.
                sheetsWhenCancelled = progress->value();
                for (auto *button : progress->findChildren<QAbstractButton *>())
                    button->click();
                // Stops the polling after one cancel, so that the recorded value is not
                // overwritten.
                poll.stop();
            }
    });
    // An interval of 0 fires whenever the event loop has nothing else to do, which keeps the gap
    // between the file's appearance and the cancel short.
    poll.start(0);
    PreviewForm3->Frame->SpeedButton10->click();
    // Also fails if the progress window was not found at all, in which case the checks after it
    // would say nothing about cancelling.
    ASSERT_GT(sheetsWhenCancelled, 0);
    EXPECT_LT(sheetsWhenCancelled, PreviewForm3->QRPreview1->store()->pageCount());
    EXPECT_FALSE(QFile::exists(pdf));
    // A cancel by the user is not an error and must not raise a message.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

} // namespace
