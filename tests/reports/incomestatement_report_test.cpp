// The income/expenditure statement through the program's "Drucken" menu: one line per account,
// the exact totals, the profit and the layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "data/database.h"
#include "data/field.h"
#include "journal/qd1u1.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "reports/qd1u7.h"
#include "session/sharedstate.h"
#include "support/pageitems.h"
#include "support/appfixture.h"

namespace {

// Day numbers count from 30 December 1899, so 40299 + 30 = 40329 spans the 31 days of May. The
// tests reach other days by adding to these, for example May1 + 2 for 3 May.
constexpr double May1 = 40299;  // 1 May 2010, the first day of the period at start-up
constexpr double May31 = 40329; // its last day

// Page 1: margin 10 + page header 10.58, title 17.99, column header 10.58; lines 6.09 high.
constexpr double TitleTop = 20.58;
// 20.58 + 17.99 = 38.57, and a further 10.58 gives the 49.15 of FirstLineTop. A changed band
// height moves the constants below it too, so they have to be adjusted together.
constexpr double ColumnHeaderTop = 38.57;
constexpr double FirstLineTop = 49.15;
constexpr double LineHeight = 6.09;

// The tests rely on account 1, "Einnahmen", being in the store already. With the two accounts
// added here an ordinary statement has three lines: 0 Einnahmen, 1 Miete, 2 Telefon. A test fills
// the store, calls start(), then runCommand(), and reads the outcome from PreviewForm2 and its
// page store.
class IncomeStatementReport : public AppFixture
{
protected:
    // The accounts go in after the base set-up but ahead of start(), so they exist before the
    // program is started. Their keys are kept because a booking refers to its account by key, not
    // by name.
    void SetUp() override
    {
        AppFixture::SetUp();
        miete = store.addAccount(QStringLiteral("Miete"));
        telefon = store.addAccount(QStringLiteral("Telefon"));
    }
    // Triggers the menu action instead of calling the window, so that the period chosen in the
    // main window takes part. Events are processed before returning, so that a test reads the
    // pages after queued work is done.
    void runCommand()
    {
        MainForm->EARechnung1->trigger();
        ProcessEvents();
    }
    // Dereferences store() without a check, so a statement must have been laid out first. Where
    // that is uncertain the caller tests the pointer itself, as the test without a connection
    // does.
    const PageStore &pages() const { return *PreviewForm2->QRPreview1->store(); }
    const Page &page1() const { return pages().page(1); }
    // The texts of account line n (0-based) of page 1: name, income, expenditure.
    QStringList line(int n) const { return TextsOnLine(page1(), FirstLineTop + n * LineHeight); }
    // With three account lines the summary starts at 49.15 + 18.27 = 67.42; the totals stand 1.06
    // below that at 68.48 and the profit 7.41 below it at 74.83. Pass the real number of lines,
    // including those for deleted accounts.
    double summaryTop(int lines) const { return FirstLineTop + lines * LineHeight; }
    QString sumInText() const { return PreviewForm2->QRLabel7->caption; }
    QString sumOutText() const { return PreviewForm2->QRLabel8->caption; }
    QString profitText() const { return PreviewForm2->QRLabel12->caption; }

    qint64 miete = 0, telefon = 0;
};

} // namespace

// No period is chosen here: the start date of 22 May 2010 yields the whole month. Title and filter
// must name the same two days, once as dates and once as day numbers.
TEST_F(IncomeStatementReport, theTitleNamesThePeriodAndTheFilterSelectsItByPaymentDate)
{
    start(QDate(2010, 5, 22));
    runCommand();
    const QString title = QStringLiteral("Quorvadin E/A-Rechnung, Zahlungsdatum 01.05.2010 - 31.05.2010");
    EXPECT_EQ(PreviewForm2->TitleText, title);
    EXPECT_EQ(PreviewForm2->KTRechnungen1.filter(), QStringLiteral("[Zahlungseingang]>=40299 and [Zahlungseingang]<=40329"));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page1(), title), {10.0, TitleTop, -1, 6.35, 12, true, Qt::AlignLeft}));
}

// Amounts are ten-thousandths of a euro, so 15000000 is 1.500,00 €. The two bookings of account 1
// merge into one line of 20000000; less the 7500000 of Miete this leaves a profit of 12500000, or
// 1.250,00 €.
TEST_F(IncomeStatementReport, eachAccountHasItsLineWithItsSumInItsColumnAndTheProfitFollows)
{
    store.addBooking(QStringLiteral("Honorar A"), 1, May1, May1 + 2, 15000000);
    store.addBooking(QStringLiteral("Honorar B"), 1, May1, May1 + 9, 5000000);
    store.addBooking(QStringLiteral("Miete Mai"), int(miete), May1, May1 + 3, 7500000);
    start(QDate(2010, 5, 22));
    runCommand();
    EXPECT_EQ(line(0), (QStringList{QStringLiteral("Einnahmen"), QStringLiteral("2.000,00 €"), QStringLiteral("0,00 €")}));
    EXPECT_EQ(line(1), (QStringList{QStringLiteral("Miete"), QStringLiteral("0,00 €"), QStringLiteral("750,00 €")}));
    // An account without a booking in the period: zero amounts, never blanks.
    EXPECT_EQ(line(2), (QStringList{QStringLiteral("Telefon"), QStringLiteral("0,00 €"), QStringLiteral("0,00 €")}));
    EXPECT_EQ(sumInText(), QStringLiteral("2.000,00 €"));
    EXPECT_EQ(sumOutText(), QStringLiteral("750,00 €"));
    EXPECT_EQ(profitText(), QStringLiteral("1.250,00 €"));
    EXPECT_EQ(PreviewForm2->Profit, qint64(12500000));
    // The captions checked above belong to the labels; here the same figures are read from the
    // printed page, at the height where three account lines put the summary.
    EXPECT_EQ(TextsOnLine(page1(), summaryTop(3) + 1.06),
              (QStringList{QStringLiteral("Summen Einnahmen/Ausgaben:"), QStringLiteral("2.000,00 €"),
                           QStringLiteral("750,00 €")}));
    EXPECT_EQ(TextsOnLine(page1(), summaryTop(3) + 7.41),
              (QStringList{QStringLiteral("Gewinn aus Gewerbebetrieb:"), QStringLiteral("1.250,00 €")}));
}

// The amounts are picked so that each text can be told apart on the page: 1.234,50 € and 45,67 €
// appear twice, on the account line and in the total, and their difference 1.188,83 € appears as
// the profit.
TEST_F(IncomeStatementReport, theColumnsLinesAndSummaryStandAtTheirPlacesInTheirFonts)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 2, 12345000);
    store.addBooking(QStringLiteral("Telefon Mai"), int(telefon), May1, May1 + 2, 456700);
    start(QDate(2010, 5, 22));
    runCommand();
    const Page &page = page1();
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Konto")),
                           {10.0, ColumnHeaderTop, 63.50, 4.76, 10, true, Qt::AlignLeft}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Einnahmen netto")),
                           {76.15, ColumnHeaderTop, 33.07, 4.50, 10, true, Qt::AlignRight}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Ausgaben netto")),
                           {115.83, ColumnHeaderTop, 33.07, 4.50, 10, true, Qt::AlignRight}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Einnahmen")),
                           {10.0, FirstLineTop, 63.50, 4.50, 10, false, Qt::AlignLeft}));
    const auto income = ItemsWithText(page, QStringLiteral("1.234,50 €")); // the line and the total
    // The count must hold before indexing. Element 0 is taken as the account line and element 1 as
    // the total, which depends on the items coming in the order in which they were printed.
    ASSERT_EQ(income.size(), 2u);
    EXPECT_TRUE(IsPlacedAt(income[0], {76.15, FirstLineTop, 33.07, 4.50, 10, false, Qt::AlignRight}));
    const auto telephone = ItemsWithText(page, QStringLiteral("45,67 €"));
    ASSERT_EQ(telephone.size(), 2u);
    // Telefon is the third account, hence two line heights down: 49.15 + 12.18 = 61.33.
    EXPECT_TRUE(IsPlacedAt(telephone[0], {115.83, FirstLineTop + 2 * LineHeight, 33.07, 4.50, 10, false, Qt::AlignRight}));

    const double top = summaryTop(3);
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Summen Einnahmen/Ausgaben:")),
                           {10.0, top + 1.06, 63.50, 4.76, 10, true, Qt::AlignLeft}));
    EXPECT_TRUE(IsPlacedAt(income[1], {76.15, top + 1.06, 33.07, 4.76, 10, true, Qt::AlignRight}));
    EXPECT_TRUE(IsPlacedAt(telephone[1], {115.83, top + 1.06, 33.07, 4.76, 10, true, Qt::AlignRight}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Gewinn aus Gewerbebetrieb:")),
                           {10.0, top + 7.41, 79.38, 6.61, 12, true, Qt::AlignLeft}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("1.188,83 €")),
                           {89.38, top + 7.41, 59.53, 6.61, 12, true, Qt::AlignRight}));
    // Measured up from the lower edge of an A4 sheet: 297 less the margin and the footer band
    // gives 276.42.
    const double footerTop = 297.0 - 10.0 - 10.58;
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("gedruckt:")),
                           {10.0, footerTop, 15.35, 4.50, 8, false, Qt::AlignLeft}));
    EXPECT_TRUE(IsPlacedAt(ItemWithText(page, QStringLiteral("Seite:")),
                           {69.27, footerTop, 15.35, 4.50, 8, false, Qt::AlignLeft}));
}

// The booking paid on 30 April keeps the table from being empty, so the zeros come from the period
// filter and not from a lack of data.
TEST_F(IncomeStatementReport, aPeriodWithoutBookingsStillListsEveryAccountWithZeroAmounts)
{
    store.addBooking(QStringLiteral("April"), 1, May1, May1 - 1, 10000);
    start(QDate(2010, 5, 22));
    runCommand();
    ASSERT_EQ(pages().pageCount(), 1);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(line(n).mid(1), (QStringList{QStringLiteral("0,00 €"), QStringLiteral("0,00 €")})) << n;
    EXPECT_EQ(sumInText(), QStringLiteral("0,00 €"));
    EXPECT_EQ(sumOutText(), QStringLiteral("0,00 €"));
    EXPECT_EQ(profitText(), QStringLiteral("0,00 €"));
    EXPECT_EQ(PreviewForm2->Label1->text(), QStringLiteral("Seite 1 von 1"));
}

// The amounts double from booking to booking (1, 2, 4, 8 and 16 €), so any total reveals which
// bookings went into it: 3,00 € can arise from the first and the last day alone. The row inserted
// by SQL is paid within the period but has no amount, and must add nothing.
TEST_F(IncomeStatementReport, onlyBookingsPaidWithinThePeriodBothEndsIncludedCount)
{
    store.addBooking(QStringLiteral("erster Tag"), 1, May1, May1, 10000);
    store.addBooking(QStringLiteral("letzter Tag"), 1, May1, May31, 20000);
    store.addBooking(QStringLiteral("Tag davor"), 1, May1, May1 - 1, 40000);
    store.addBooking(QStringLiteral("Tag danach"), 1, May1, May31 + 1, 80000);
    store.addBooking(QStringLiteral("ohne Zahlung"), 1, May1, 0, 160000);
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Zahlungseingang) VALUES ('ohne Betrag', 1, 40300)"));
    start(QDate(2010, 5, 22));
    runCommand();
    EXPECT_EQ(line(0).value(1), QStringLiteral("3,00 €"));
    EXPECT_EQ(sumInText(), QStringLiteral("3,00 €"));
}

// Accounts 17 and 9 are not in the account table, and the raw INSERT leaves the account empty.
// Account 17 is booked before 9, so the printed order shows sorting by numeric key: insertion
// order or sorting as text would put 17 first.
TEST_F(IncomeStatementReport, bookingsOfADeletedAccountOrWithoutAccountHaveLinesOfTheirOwnThatAddUp)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 1, 10000000);
    store.addBooking(QStringLiteral("Telefon"), int(telefon), May1, May1 + 1, 500000);
    store.addBooking(QStringLiteral("gelöschtes Konto"), 17, May1, May1 + 1, 2000000);
    store.addBooking(QStringLiteral("noch eins"), 17, May1, May1 + 2, 5);
    store.addBooking(QStringLiteral("anderes gelöschtes"), 9, May1, May1 + 2, 10000);
    store.exec(QStringLiteral("INSERT INTO Rechnungen (Fima, Zahlungseingang, \"Rechnungsbetrag Netto\") "
                              "VALUES ('ohne Konto', 40301, 3000000)"));
    start(QDate(2010, 5, 22));
    runCommand();
    EXPECT_EQ(line(1), (QStringList{QStringLiteral("Miete"), QStringLiteral("0,00 €"), QStringLiteral("0,00 €")}));
    EXPECT_EQ(line(2), (QStringList{QStringLiteral("Telefon"), QStringLiteral("0,00 €"), QStringLiteral("50,00 €")}));
    // After the accounts, in key order, then the bookings without an account.
    EXPECT_EQ(line(3), (QStringList{QStringLiteral("Konto 9 (gelöscht)"), QStringLiteral("0,00 €"), QStringLiteral("1,00 €")}));
    EXPECT_EQ(line(4),
              (QStringList{QStringLiteral("Konto 17 (gelöscht)"), QStringLiteral("0,00 €"), QStringLiteral("200,00 €")}));
    EXPECT_EQ(line(5), (QStringList{QStringLiteral("ohne Konto"), QStringLiteral("0,00 €"), QStringLiteral("300,00 €")}));
    // Six lines push the summary down to 49.15 + 36.54 = 85.69. The expenditure is 50 + 1 + 200 +
    // 300 = 551 €, so the lines for missing accounts are part of the total.
    EXPECT_EQ(TextsOnLine(page1(), summaryTop(6) + 1.06).mid(1),
              (QStringList{QStringLiteral("1.000,00 €"), QStringLiteral("551,00 €")}));
    // The 0,0005 of account 17 prints as no cent and counts as none.
    EXPECT_EQ(PreviewForm2->SumOut, qint64(500000 + 2000000 + 10000 + 3000000));
    EXPECT_EQ(profitText(), QStringLiteral("449,00 €"));
}

TEST_F(IncomeStatementReport, aDeletedIncomeAccountKeepsItsBookingsInTheIncomeColumn)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 1, 10000000);
    store.addBooking(QStringLiteral("Miete"), int(miete), May1, May1 + 1, 2500000);
    store.exec(QStringLiteral("DELETE FROM Art WHERE ID = 1"));
    start(QDate(2010, 5, 22));
    runCommand();
    EXPECT_EQ(line(2), (QStringList{QStringLiteral("Konto 1 (gelöscht)"), QStringLiteral("1.000,00 €"), QStringLiteral("0,00 €")}));
    EXPECT_EQ(sumInText(), QStringLiteral("1.000,00 €"));
    EXPECT_EQ(profitText(), QStringLiteral("750,00 €"));
}

// Near 2^60 neighbouring doubles are 256 apart, so the income would fall back to
// 1152921504606846976 and print ,70 instead of ,71. The profit must also match the printed
// figures: ,71 less ,10 gives ,61.
TEST_F(IncomeStatementReport, sumsBeyondWhatADoubleHoldsPrintToTheLastCent)
{
    store.addBooking(QStringLiteral("Grosskunde"), 1, May1, May1 + 1, 1152921504606847100);
    store.addBooking(QStringLiteral("Miete Mai"), int(miete), May1, May1 + 3, 9007199254740993); // 2^53 + 1
    start(QDate(2010, 5, 22));
    runCommand();
    // The income is wider than its column: it takes a second line there.
    QStringList texts = pages().pageTexts(1);
    // Line breaks from wrapping are removed so that the amounts can be compared whole. Each must
    // then occur twice, on its account line and in the total.
    texts.replaceInStrings(QStringLiteral("\n"), QString());
    EXPECT_EQ(texts.count(QStringLiteral("115.292.150.460.684,71 €")), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("900.719.925.474,10 €")), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sumInText(), QStringLiteral("115.292.150.460.684,71 €"));
    EXPECT_EQ(sumOutText(), QStringLiteral("900.719.925.474,10 €"));
    EXPECT_EQ(profitText(), QStringLiteral("114.391.430.535.210,61 €"));
}

// 100,00 € less 750,50 € gives -650,50 €; the sign has to appear both in the caption and on the
// page.
TEST_F(IncomeStatementReport, expenditureAboveIncomeGivesANegativeProfit)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 1, 1000000);
    store.addBooking(QStringLiteral("Miete Mai"), int(miete), May1, May1 + 1, 7505000);
    start(QDate(2010, 5, 22));
    runCommand();
    EXPECT_EQ(profitText(), QStringLiteral("-650,50 €"));
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("-650,50 €")));
}

TEST_F(IncomeStatementReport, theAccountSelectorPlaysNoPart)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 1, 1000000);
    store.addBooking(QStringLiteral("Miete Mai"), int(miete), May1, May1 + 1, 400000);
    start(QDate(2010, 5, 22));
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // emitted by hand. Checking KontoIndex proves that the selection arrived; otherwise unchanged
    // totals would show nothing.
    MainForm->ComboBox1->setCurrentIndex(2);
    emit MainForm->ComboBox1->activated(2);
    ASSERT_EQ(KontoIndex, 2);
    runCommand();
    EXPECT_EQ(PreviewForm2->TitleText, QStringLiteral("Quorvadin E/A-Rechnung, Zahlungsdatum 01.05.2010 - 31.05.2010"));
    EXPECT_EQ(sumInText(), QStringLiteral("100,00 €"));
    EXPECT_EQ(sumOutText(), QStringLiteral("40,00 €"));
}

// One list of bookings on account 1 with the text expected for it. As nothing is booked as
// expenditure, the same text serves for the profit.
struct SumCase
{
    const char *name;
    std::vector<qint64> income; // ten-thousandths, in table order
    const char *line;           // the income account's line and SumIn alike
};
// googletest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the raw bytes.
void PrintTo(const SumCase &c, std::ostream *os) { *os << c.name; }

// The fixture already brings the ::testing::Test base, so WithParamInterface adds the parameter
// alone; TestWithParam would add a second such base.
class IncomeStatementSums : public IncomeStatementReport, public ::testing::WithParamInterface<SumCase>
{
};

TEST_P(IncomeStatementSums, theIncomeLineHoldsExactlyTheSumOfItsBookings)
{
    // The remainder keeps the payment dates between 1 and 28 May however long the list is, so no
    // booking drops out of the period.
    for (size_t i = 0; i < GetParam().income.size(); ++i)
        store.addBooking(QStringLiteral("Einnahme %1").arg(i + 1), 1, May1, May1 + double(i % 28), GetParam().income[i]);
    start(QDate(2010, 5, 22));
    runCommand();
    const QString expected = QString::fromUtf8(GetParam().line);
    EXPECT_EQ(line(0).value(1), expected);
    EXPECT_EQ(sumInText(), expected);
    EXPECT_EQ(profitText(), expected);
}

// From 2^17 = 131072 on, single-precision numbers are 1/64 apart: 131072.01 would become
// 131072.015625 and print ,02. Likewise ten additions of 0.01 to 100000 would end at
// 100000.078125. The case names become part of the test names, so they must be unique and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Sums, IncomeStatementSums,
    ::testing::Values(SumCase{"largestExactCents", {1310719900}, "131.071,99 €"},
                      SumCase{"oneCentAboveTwoToTheSeventeenth", {1310720100}, "131.072,01 €"},
                      // 100 000 + ten times 0.01: every cent counts.
                      SumCase{"smallAdditionsToALargeTotalKeepTheirCents",
                              {1000000000, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
                              "100.000,10 €"},
                      SumCase{"largestAmountsOfTheColumn", {9999999999900, 9999999999900}, "1.999.999.999,98 €"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each booking is paid outside the other's month: 40300 in May, 40330 on 1 June. Closing
// deactivates both data sets, so the second command has to open them again and cannot reuse the
// 400,00 € of May.
TEST_F(IncomeStatementReport, theLinesFollowTheBookingsOfEachShowing)
{
    store.addBooking(QStringLiteral("Miete Mai"), int(miete), May1, May1 + 1, 4000000);
    store.addBooking(QStringLiteral("Miete Juni"), int(miete), May1, May31 + 1, 4100000);
    start(QDate(2010, 5, 22));
    runCommand();
    EXPECT_EQ(line(1).value(2), QStringLiteral("400,00 €"));
    PreviewForm2->close();
    EXPECT_FALSE(PreviewForm2->KTArt1.active());
    EXPECT_FALSE(PreviewForm2->KTRechnungen1.active());
    MainForm->ComboBox3->setCurrentIndex(5); // June
    emit MainForm->ComboBox3->activated(5);
    runCommand();
    EXPECT_EQ(PreviewForm2->KTRechnungen1.filter(), QStringLiteral("[Zahlungseingang]>=40330 and [Zahlungseingang]<=40359"));
    EXPECT_EQ(line(1).value(2), QStringLiteral("410,00 €"));
    EXPECT_EQ(sumOutText(), QStringLiteral("410,00 €"));
    // The calculated fields of the data set agree with the printed line.
    PreviewForm2->KTArt1.moveTo(1);
    // Row 1 is Miete, as rows count from 0 like the printed lines. These fields give euros as a
    // floating-point number, whereas Profit and SumOut hold integer ten-thousandths.
    EXPECT_DOUBLE_EQ(PreviewForm2->KTArt1CAL_SumOut->asFloat(), 410.0);
    EXPECT_DOUBLE_EQ(PreviewForm2->KTArt1CAL_SumIn->asFloat(), 0.0);
}

TEST_F(IncomeStatementReport, printingToPdfWritesTheLinesTotalsAndProfit)
{
    store.addBooking(QStringLiteral("Honorar"), 1, May1, May1 + 1, 25000000);
    store.addBooking(QStringLiteral("Miete Mai"), int(miete), May1, May1 + 2, 7500000);
    start(QDate(2010, 5, 22));
    runCommand();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ea.pdf"));
    // The file name has to be set before the click, since it directs the print into the PDF.
    PreviewForm2->QuickRep1->PrinterSettings.OutputFileName = pdf;
    PreviewForm2->Frame->SpeedButton10->click();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess process;
    // Requires the pdftotext program on the search path; waitForFinished returns false if it
    // cannot be started. The final "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvadin E/A-Rechnung, Zahlungsdatum 01.05.2010 - 31.05.2010")));
    EXPECT_TRUE(text.contains(QStringLiteral("Telefon")));
    EXPECT_TRUE(text.contains(QStringLiteral("750,00 €")));
    EXPECT_TRUE(text.contains(QStringLiteral("1.750,00 €"))) << text.toStdString();
}

// The window stays open between the two commands, so the second must replace title, filter and
// lines in place. Choosing a year widens the period to all of 2011, and the booking of 2010 has to
// vanish from the sum.
TEST_F(IncomeStatementReport, aCommandWhileTheWindowIsShownTakesTheYearOfThatMoment)
{
    store.addBooking(QStringLiteral("Honorar 2010"), 1, May1, May1 + 1, 1000000);
    store.addBooking(QStringLiteral("Honorar 2011"), 1, May1 + 365, May1 + 366, 2500000);
    start(QDate(2010, 5, 22));
    runCommand();
    ASSERT_TRUE(PreviewForm2->isVisible());
    MainForm->ComboBox2->setCurrentIndex(10); // the year 2011
    emit MainForm->ComboBox2->activated(10);
    runCommand();
    const QString title = QStringLiteral("Quorvadin E/A-Rechnung, Zahlungsdatum 01.01.2011 - 31.12.2011");
    EXPECT_NE(ItemWithText(page1(), title), nullptr) << pages().pageTexts(1).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(line(0).value(1), QStringLiteral("250,00 €"));
    EXPECT_EQ(sumInText(), QStringLiteral("250,00 €"));
    EXPECT_TRUE(pages().pageTexts(1).contains(QStringLiteral("Gewinn aus Gewerbebetrieb:")));
    EXPECT_EQ(TextsOnLine(page1(), summaryTop(3) + 7.41).value(1), QStringLiteral("250,00 €"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(IncomeStatementReport, withoutAConnectionTheErrorShowsOnceAndNoReport)
{
    start(QDate(2010, 5, 22));
    Database unconnected;
    PreviewForm2->setDatabase(&unconnected);
    runCommand();
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(PreviewForm2->isVisible());
    // The order matters: the store may not exist, and pages() would dereference the null pointer.
    EXPECT_TRUE(!PreviewForm2->QRPreview1->store() || pages().pageCount() == 0);
    PreviewForm2->close();
    // The window holds a pointer to a local object that is destroyed when this test body ends, so
    // it is closed and given the program's own database back before that.
    PreviewForm2->setDatabase(&MainForm->qdDb1);
}
