// Every printed column adds up: amounts stored to the ten-thousandth (2,675, 0,005, 8,4034 and
// their negatives) print rounded to the cent, and each report's totals, account lines, profit
// and taxes are formed from exactly those printed figures, on the pages and on paper.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "base/money.h"
#include "journal/qd1u1.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "support/appfixture.h"
#include "support/pageitems.h"

namespace {

constexpr double Jan1 = 37622; // 1 January 2003; the program starts on 22 May 2003
constexpr double Left = 10.0;  // the left margin

enum class Kind { BookingList, Statement, InputTax };

struct PrintedSumsCase
{
    const char *name;
    Kind kind;
    QAction *TMainForm::*command;
    bool wholeYear;  // the year chosen in the main window (the input-tax commands choose their own)
    double from, to; // the payment days the report covers
};
void PrintTo(const PrintedSumsCase &c, std::ostream *os) { *os << c.name; }

class PrintedSums : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const qint64 rent = store.addAccount(QStringLiteral("Miete"));
        const qint64 phone = store.addAccount(QStringLiteral("Telefon"));
        // One booking a day through the year, on every kind of account in turn: the income
        // account, two others, a deleted one and none; every seventh carries no input tax. Most
        // amounts lie off the cent, more of them rounding up than down.
        const qint64 amounts[] = {26750, 50, 84034, -26750, -50, -84034, 150, 12345, 2500000, 150, 50, 26750, 35};
        const QString accounts[] = {QStringLiteral("1"), QString::number(rent), QString::number(phone),
                                    QStringLiteral("17"), QStringLiteral("NULL")};
        QString sql = QStringLiteral("BEGIN;");
        for (int i = 0; i < 365; ++i) {
            sql += QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                  "\"Rechnungsbetrag Netto\", bar, netto) VALUES ('Buchung %1', %2, %3, %3, %4, 0, %5);")
                       .arg(i + 1)
                       .arg(accounts[i % 5])
                       .arg(Jan1 + i)
                       .arg(amounts[i % 13])
                       .arg(i % 7 == 6 ? 1 : 0);
        }
        store.exec(sql + QStringLiteral("COMMIT;"));
        start(QDate(2003, 5, 22));
    }

    void run(const PrintedSumsCase &c)
    {
        if (c.wholeYear) {
            MainForm->ComboBox2->setCurrentIndex(9); // 2003
            emit MainForm->ComboBox2->activated(9);
        }
        (MainForm->*c.command)->trigger();
        ProcessEvents();
        ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    }

    // What the store itself says of the bookings paid in the period that match the condition:
    // "SUM(...)" exact to the ten-thousandth, or "count(*)".
    qint64 stored(const PrintedSumsCase &c, const char *what, const QString &condition) const
    {
        return store
            .query(QStringLiteral("SELECT coalesce(%1, 0) FROM Rechnungen WHERE Zahlungseingang >= %2 AND "
                                  "Zahlungseingang <= %3 AND ")
                       .arg(QLatin1String(what))
                       .arg(c.from)
                       .arg(c.to)
                   + condition)
            .at(0)
            .at(0)
            .toLongLong();
    }
    qint64 storedSum(const PrintedSumsCase &c, const QString &condition) const
    {
        return stored(c, "SUM(\"Rechnungsbetrag Netto\")", condition);
    }
    int storedCount(const PrintedSumsCase &c, const QString &condition) const
    {
        return int(stored(c, "count(*)", condition));
    }

    static qint64 sumOf(const std::vector<qint64> &amounts)
    {
        Money sum;
        for (qint64 amount : amounts)
            sum += Money::fromCount(amount);
        return sum.count();
    }

    // The money text that follows a caption on the last page ("Summe: 5,36 €").
    static qint64 printedAfter(const PageStore &pages, const QString &prefix)
    {
        for (const QString &text : pages.pageTexts(pages.pageCount()))
            if (text.startsWith(prefix))
                if (const auto amount = PrintedMoney(text.mid(prefix.size())))
                    return *amount;
        ADD_FAILURE() << "no '" << prefix.toStdString() << "' with an amount on the last page";
        return 0;
    }

    void checkBookingList(const PrintedSumsCase &c)
    {
        const PageStore &pages = *PreviewForm1->QRPreview1->store();
        const std::vector<qint64> lines = PrintedMoneyInColumn(pages, Left + 159.0);
        ASSERT_EQ(int(lines.size()), storedCount(c, QStringLiteral("1")));
        const qint64 total = printedAfter(pages, QStringLiteral("Summe: "));
        EXPECT_EQ(sumOf(lines), total);
        // The amounts stored differ from what the lines show: the rule has something to do.
        EXPECT_NE(storedSum(c, QStringLiteral("1")), total);
    }

    void checkStatement(const PrintedSumsCase &c)
    {
        const PageStore &pages = *PreviewForm2->QRPreview1->store();
        ASSERT_EQ(pages.pageCount(), 1);
        // Each column holds the account lines, then the total in the summary line.
        std::vector<qint64> income = PrintedMoneyInColumn(pages, Left + 66.15);
        std::vector<qint64> expenditure = PrintedMoneyInColumn(pages, Left + 105.83);
        // Einnahmen, Miete, Telefon, Konto 17 (gelöscht), ohne Konto, and the totals.
        ASSERT_EQ(income.size(), size_t(6));
        ASSERT_EQ(expenditure.size(), size_t(6));
        const qint64 sumIn = income.back(), sumOut = expenditure.back();
        income.pop_back();
        expenditure.pop_back();
        EXPECT_EQ(sumOf(income), sumIn);
        EXPECT_EQ(sumOf(expenditure), sumOut);
        const std::vector<qint64> profit = PrintedMoneyInColumn(pages, Left + 79.38);
        ASSERT_EQ(profit.size(), size_t(1));
        EXPECT_EQ(profit.front(), sumIn - sumOut);
        // The amounts stored differ from what the lines show: the rule has something to do.
        EXPECT_NE(storedSum(c, QStringLiteral("ArtRechnung = 1")), sumIn);
        EXPECT_NE(storedSum(c, QStringLiteral("(ArtRechnung IS NULL OR ArtRechnung <> 1)")), sumOut);
        EXPECT_EQ(PreviewForm2->SumIn, sumIn);
        EXPECT_EQ(PreviewForm2->SumOut, sumOut);
    }

    void checkInputTax(const PrintedSumsCase &c)
    {
        const PageStore &pages = *PreviewForm3->QRPreview1->store();
        // Walk the items as they were placed: a group heading names its account, "Ausgaben - "
        // before the name marks an expenditure group; the booking amounts follow it.
        std::vector<qint64> income, expenditure;
        bool inIncome = false, afterPrefix = false;
        int lines = 0;
        for (int p = 1; p <= pages.pageCount(); ++p) {
            for (const PageItem &item : pages.page(p).items) {
                const double x = item.boxMm.left();
                if (qAbs(x - (Left + 31.75)) < 0.01) { // the heading's account name
                    inIncome = !afterPrefix;
                } else if (qAbs(x - (Left + 132.29)) < 0.01) {
                    if (const auto amount = PrintedMoney(item.text)) {
                        (inIncome ? income : expenditure).push_back(*amount);
                        ++lines;
                    }
                }
                afterPrefix = item.text == QStringLiteral("Ausgaben - ");
            }
        }
        ASSERT_EQ(lines, storedCount(c, QStringLiteral("netto = 0")));
        // Summe Einnahmen, Summe Ausgaben, Umsatzsteuer, Vorsteuer, Zahllast.
        const std::vector<qint64> values = PrintedMoneyInColumn(pages, Left + 47.62);
        ASSERT_EQ(values.size(), size_t(5));
        EXPECT_EQ(sumOf(income), values[0]);
        EXPECT_EQ(sumOf(expenditure), values[1]);
        EXPECT_EQ(values[2], Money::fromCount(values[0]).taxAt(20).count());
        EXPECT_EQ(values[3], Money::fromCount(values[1]).taxAt(20).count());
        EXPECT_EQ(values[4], values[2] - values[3]);
        EXPECT_NE(storedSum(c, QStringLiteral("netto = 0 AND ArtRechnung = 1")), values[0]);
        EXPECT_NE(storedSum(c, QStringLiteral("netto = 0 AND (ArtRechnung IS NULL OR ArtRechnung <> 1)")), values[1]);
    }
};

class PrintedSumsOfEveryReport : public PrintedSums, public ::testing::WithParamInterface<PrintedSumsCase>
{
};

TEST_P(PrintedSumsOfEveryReport, thePrintedLinesAddUpToThePrintedTotals)
{
    const PrintedSumsCase &c = GetParam();
    run(c);
    switch (c.kind) {
    case Kind::BookingList:
        checkBookingList(c);
        break;
    case Kind::Statement:
        checkStatement(c);
        break;
    case Kind::InputTax:
        checkInputTax(c);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PrintedSumsOfEveryReport,
    ::testing::Values(
        PrintedSumsCase{"bookingListOfAMonth", Kind::BookingList, &TMainForm::Rechnugen1, false, 37742, 37772},
        PrintedSumsCase{"bookingListOfAYear", Kind::BookingList, &TMainForm::Rechnugen1, true, 37622, 37986},
        PrintedSumsCase{"statementOfAMonth", Kind::Statement, &TMainForm::EARechnung1, false, 37742, 37772},
        PrintedSumsCase{"statementOfAYear", Kind::Statement, &TMainForm::EARechnung1, true, 37622, 37986},
        PrintedSumsCase{"inputTaxOfAMonth", Kind::InputTax, &TMainForm::Monat1, false, 37742, 37772},
        PrintedSumsCase{"inputTaxOfAQuarter", Kind::InputTax, &TMainForm::Quartal1, false, 37712, 37802},
        PrintedSumsCase{"inputTaxOfAYear", Kind::InputTax, &TMainForm::Jahr1, false, 37622, 37986}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- on paper --------------------------------------------------------------------------------

QString PrintToPdfText(ReportWindow *window, const QString &path)
{
    window->QuickRep1->PrinterSettings.OutputFileName = path;
    window->Frame->SpeedButton10->click();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

qint64 MoneyOfPdf(const QString &text)
{
    const auto amount = PrintedMoney(text);
    EXPECT_TRUE(amount.has_value()) << text.toStdString();
    return amount.value_or(0);
}

const QString MoneyPattern = QStringLiteral("(-?[\\d.]+,\\d\\d €)");

TEST_F(PrintedSums, onPaperTheYearsLinesAddUpToTheirTotalsInEveryReport)
{
    MainForm->ComboBox2->setCurrentIndex(9);
    emit MainForm->ComboBox2->activated(9);
    QTemporaryDir dir;

    // The booking list: every line ends in its amount after its two dates.
    MainForm->Rechnugen1->trigger();
    ProcessEvents();
    const QString list = PrintToPdfText(PreviewForm1, dir.filePath(QStringLiteral("liste.pdf")));
    const QRegularExpression bookingLine(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}\\s+\\d\\d\\.\\d\\d\\.\\d{4}\\s+") + MoneyPattern);
    Money lines;
    int count = 0;
    for (auto it = bookingLine.globalMatch(list); it.hasNext(); ++count)
        lines += Money::fromCount(MoneyOfPdf(it.next().captured(1)));
    EXPECT_EQ(count, 365);
    const QRegularExpressionMatch total = QRegularExpression(QStringLiteral("Summe: ") + MoneyPattern).match(list);
    ASSERT_TRUE(total.hasMatch()) << list.toStdString();
    EXPECT_EQ(lines.count(), MoneyOfPdf(total.captured(1)));

    // The statement: each account line has its two columns; the profit is their difference.
    MainForm->EARechnung1->trigger();
    ProcessEvents();
    const QString statement = PrintToPdfText(PreviewForm2, dir.filePath(QStringLiteral("ea.pdf")));
    Money in, out;
    const QRegularExpression accountLine(QStringLiteral("^\\s*(Einnahmen|Miete|Telefon|Konto 17 \\(gelöscht\\)|ohne Konto)\\s+")
                                             + MoneyPattern + QStringLiteral("\\s+") + MoneyPattern,
                                         QRegularExpression::MultilineOption);
    count = 0;
    for (auto it = accountLine.globalMatch(statement); it.hasNext(); ++count) {
        const QRegularExpressionMatch m = it.next();
        in += Money::fromCount(MoneyOfPdf(m.captured(2)));
        out += Money::fromCount(MoneyOfPdf(m.captured(3)));
    }
    EXPECT_EQ(count, 5) << statement.toStdString();
    const QRegularExpressionMatch sums =
        QRegularExpression(QStringLiteral("Summen Einnahmen/Ausgaben:\\s+") + MoneyPattern + QStringLiteral("\\s+") + MoneyPattern)
            .match(statement);
    ASSERT_TRUE(sums.hasMatch()) << statement.toStdString();
    EXPECT_EQ(in.count(), MoneyOfPdf(sums.captured(1)));
    EXPECT_EQ(out.count(), MoneyOfPdf(sums.captured(2)));
    const QRegularExpressionMatch profit =
        QRegularExpression(QStringLiteral("Gewinn aus Gewerbebetrieb:\\s+") + MoneyPattern).match(statement);
    ASSERT_TRUE(profit.hasMatch());
    EXPECT_EQ(MoneyOfPdf(profit.captured(1)), (in - out).count());

    // The input-tax statement: the lines under "Einnahmen" are the income, those under an
    // "Ausgaben - " heading the expenditure; the taxes come from the printed totals.
    MainForm->Jahr1->trigger();
    ProcessEvents();
    const QString tax = PrintToPdfText(PreviewForm3, dir.filePath(QStringLiteral("vorsteuer.pdf")));
    Money taxedIn, taxedOut;
    bool inIncome = false;
    const QRegularExpression taxLine(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}\\s+\\d\\d\\.\\d\\d\\.\\d{4}\\s+") + MoneyPattern);
    for (const QString &line : tax.split(QLatin1Char('\n'))) {
        if (line.trimmed() == QStringLiteral("Einnahmen"))
            inIncome = true;
        else if (line.trimmed().startsWith(QStringLiteral("Ausgaben - ")))
            inIncome = false;
        else if (const QRegularExpressionMatch m = taxLine.match(line); m.hasMatch())
            (inIncome ? taxedIn : taxedOut) += Money::fromCount(MoneyOfPdf(m.captured(1)));
    }
    auto valueAfter = [&](const QString &caption) {
        const QRegularExpressionMatch m = QRegularExpression(caption + QStringLiteral("\\s*") + MoneyPattern).match(tax);
        EXPECT_TRUE(m.hasMatch()) << caption.toStdString();
        return m.hasMatch() ? MoneyOfPdf(m.captured(1)) : 0;
    };
    const qint64 sumIn = valueAfter(QStringLiteral("Summe Einnahmen:"));
    const qint64 sumOut = valueAfter(QStringLiteral("Summe Ausgaben:"));
    EXPECT_EQ(taxedIn.count(), sumIn);
    EXPECT_EQ(taxedOut.count(), sumOut);
    const Money outputTax = Money::fromCount(sumIn).taxAt(20), inputTax = Money::fromCount(sumOut).taxAt(20);
    EXPECT_EQ(valueAfter(QStringLiteral("Umsatzsteuer:")), outputTax.count());
    EXPECT_EQ(valueAfter(QStringLiteral("Vorsteuer:")), inputTax.count());
    EXPECT_EQ(valueAfter(QStringLiteral("Zahllast:")), (outputTax - inputTax).count());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

} // namespace
