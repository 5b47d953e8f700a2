// The reports over books of a real size: a year of 10 000 bookings and a year of about
// 300 000 € of income. What the page store printed is read back and summed, and checked against
// the printed totals and against the store's own SUM.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "base/convert.h"
#include "base/datetime.h"
#include "base/formatsettings.h"
#include "base/money.h"
#include "journal/qd1u1.h"
#include "printing/pagerenderer.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "printing/textmeasure.h"
#include "reports/previewframe.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "reports/qd1u9.h"
#include "session/sharedstate.h"
#include "support/appfixture.h"
#include "support/pageitems.h"

namespace {

const QString LongAccount = QStringLiteral("Abschreibungen auf Sachanlagen und Betriebsausstat");

// A fixed sequence of pseudo-random numbers, so that every run books the same year.
struct Sequence
{
    quint64 state = 20261219;
    quint64 next(quint64 bound)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % bound;
    }
};

class RealSizeReports : public AppFixture
{
protected:
    // count bookings paid through 2026 on the income account, three others, a deleted account
    // and no account; amounts in ten-thousandths, some with fractions of a cent.
    void bookYear(int count, qint64 largestAmount, int incomeShare)
    {
        store.addAccount(QStringLiteral("Miete"));
        store.addAccount(LongAccount);
        store.addAccount(QStringLiteral("Telefon"));
        Sequence random;
        const double first = EncodeDate(2026, 1, 1);
        QString sql = QStringLiteral("BEGIN;");
        for (int i = 1; i <= count; ++i) {
            const quint64 pick = random.next(100);
            const QString account = pick < quint64(incomeShare) ? QStringLiteral("1")
                : pick < 90 ? QString::number(2 + random.next(3))
                : pick < 96 ? QStringLiteral("17") : QStringLiteral("NULL");
            qint64 amount = qint64(random.next(quint64(largestAmount)));
            if (i % 500 == 0)
                amount = largestAmount; // the column's widest figure
            if (random.next(4) != 0)
                amount -= amount % 100; // most amounts in whole cents
            const double paid = first + double(random.next(365));
            sql += QStringLiteral("INSERT INTO Rechnungen (Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                  "\"Rechnungsbetrag Netto\", bar, netto) VALUES ('Buchung %1', %2, %3, %3, %4, 0, %5);")
                       .arg(i).arg(account).arg(paid).arg(amount).arg(random.next(10) == 0 ? 1 : 0);
        }
        store.exec(sql + QStringLiteral("COMMIT;"));
    }
    void chooseYear2026()
    {
        start(QDate(2026, 6, 15));
        MainForm->ComboBox2->setCurrentIndex(9);
        emit MainForm->ComboBox2->activated(9);
        ASSERT_EQ(PeriodFrom, EncodeDate(2026, 1, 1));
        ASSERT_EQ(PeriodTo, EncodeDate(2026, 12, 31));
    }
    // The store's own sum of the amounts as their lines print them: each rounded to whole
    // cents, half away from zero.
    qint64 sum(const QString &where) const
    {
        return store.query(QStringLiteral("SELECT coalesce(SUM(CASE WHEN \"Rechnungsbetrag Netto\" >= 0 "
                                          "THEN (\"Rechnungsbetrag Netto\" + 50) / 100 "
                                          "ELSE (\"Rechnungsbetrag Netto\" - 50) / 100 END), 0) * 100 "
                                          "FROM Rechnungen WHERE ")
                           + where).at(0).at(0).toLongLong();
    }
    qint64 count(const QString &where) const
    {
        return store.query(QStringLiteral("SELECT count(*) FROM Rechnungen WHERE ") + where).at(0).at(0).toLongLong();
    }
    static void trigger(QAction *command)
    {
        command->trigger();
        ProcessEvents();
    }
    // Every report of the month, the booking list of one account and of all: each text readable
    // in its box (the list of all accounts stays in its window).
    void expectEveryReportReadable(int accountPosition);
};

// One printed figure: where it stands and what it reads as.
struct Figure
{
    int page;
    double topMm;
    qint64 amount; // ten-thousandths
};

// The money texts printed in one column of every page, read back: the items whose box starts
// at leftMm and is widthMm wide (a figure too wide for its box keeps the box's left and width
// and prints smaller) and whose text ends in the currency symbol, so that a heading of the
// column is passed over.
std::vector<Figure> PrintedColumn(const PageStore &pages, double leftMm, double widthMm)
{
    std::vector<Figure> figures;
    for (int p = 1; p <= pages.pageCount(); ++p)
        for (const PageItem &item : pages.page(p).items)
            if (qAbs(item.boxMm.left() - leftMm) < 0.01 && qAbs(item.boxMm.width() - widthMm) < 0.01
                && item.text.endsWith(QStringLiteral(" €")))
                figures.push_back({p, item.boxMm.top(), StrToCurrency(item.text)});
    return figures;
}

qint64 SumOf(const std::vector<Figure> &figures)
{
    Money sum;
    for (const Figure &f : figures)
        sum += Money::fromCount(f.amount);
    return sum.count();
}

// The figure of a printed money text such as "Summe: 1.234,56 €", after its caption.
qint64 PrintedFigure(const QString &text, const QString &caption = QString())
{
    return StrToCurrency(text.mid(caption.size()));
}

// Where a text really stands: its measured width placed in its box by the alignment.
struct Extent
{
    double left, right;
};
Extent InkOf(const PageItem &item)
{
    double width = 0;
    for (const QString &line : item.text.split(QLatin1Char('\n')))
        width = std::max(width, TextWidthMm(item.font, line));
    const QRectF &box = item.boxMm;
    if (item.flags & Qt::AlignRight)
        return {box.right() - width, box.right()};
    if (item.flags & Qt::AlignHCenter)
        return {box.center().x() - width / 2, box.center().x() + width / 2};
    return {box.left(), box.left() + width};
}

// Every text is readable where it stands: no font below the smallest readable size, no text
// out of its box (unless it is meant to run on), no more lines than its box holds, and none
// touching a neighbour on its line.
::testing::AssertionResult TextsStayReadableInTheirBoxes(const PageStore &pages)
{
    for (int p = 1; p <= pages.pageCount(); ++p) {
        const Page &page = pages.page(p);
        for (size_t i = 0; i < page.items.size(); ++i) {
            const PageItem &a = page.items[i];
            if (a.font.pointSizeF() < SmallestReadablePt)
                return ::testing::AssertionFailure() << "page " << p << ": '" << a.text.toStdString() << "' in "
                                                     << a.font.pointSizeF() << " pt";
            const qsizetype lines = a.text.count(QLatin1Char('\n')) + 1;
            if (lines > 1 && lines * TextMeasure::of(a.font).lineHeightMm() > a.boxMm.height() + 0.01)
                return ::testing::AssertionFailure() << "page " << p << ": '" << a.text.toStdString()
                                                     << "' has more lines than its box holds";
            const Extent ink = InkOf(a);
            if (!(a.flags & Qt::TextDontClip) && (ink.left < a.boxMm.left() - 0.01 || ink.right > a.boxMm.right() + 0.01))
                return ::testing::AssertionFailure() << "page " << p << ": '" << a.text.toStdString() << "' leaves its box";
            if (ink.right > 200.0 + 0.01)
                return ::testing::AssertionFailure() << "page " << p << ": '" << a.text.toStdString() << "' leaves the band";
            for (size_t j = i + 1; j < page.items.size(); ++j) {
                const PageItem &b = page.items[j];
                // Boxes that overlap by a hundredth of a millimetre (rounded band heights) share no line.
                const bool sameLine = a.boxMm.top() < b.boxMm.bottom() - 0.05 && b.boxMm.top() < a.boxMm.bottom() - 0.05;
                const Extent other = InkOf(b);
                if (sameLine && ink.left < other.right && other.left < ink.right)
                    return ::testing::AssertionFailure() << "page " << p << ": '" << a.text.toStdString() << "' touches '"
                                                         << b.text.toStdString() << "'";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

void RealSizeReports::expectEveryReportReadable(int accountPosition)
{
    MainForm->ComboBox1->setCurrentIndex(accountPosition);
    emit MainForm->ComboBox1->activated(accountPosition);
    trigger(MainForm->Rechnugen1);
    EXPECT_TRUE(TextsStayReadableInTheirBoxes(*PreviewForm1->QRPreview1->store())) << "the account's list";
    trigger(MainForm->EARechnung1);
    EXPECT_TRUE(TextsStayReadableInTheirBoxes(*PreviewForm2->QRPreview1->store())) << "the statement";
    trigger(MainForm->Monat1);
    EXPECT_TRUE(TextsStayReadableInTheirBoxes(*PreviewForm3->QRPreview1->store())) << "the input tax";
    trigger(MainForm->Deckblatt1);
    EXPECT_TRUE(TextsStayReadableInTheirBoxes(*PreviewForm4->QRPreview1->store())) << "the cover sheet";
    MainForm->ComboBox1->setCurrentIndex(0);
    emit MainForm->ComboBox1->activated(0);
    trigger(MainForm->Rechnugen1);
    EXPECT_TRUE(TextsStayReadableInTheirBoxes(*PreviewForm1->QRPreview1->store())) << "the list of all accounts";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

QString PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(RealSizeReports, aYearOfTenThousandBookingsListsTheExactSumOfItsLines)
{
    bookYear(10000, 9999999999900, 30);
    ASSERT_NO_FATAL_FAILURE(chooseYear2026());
    trigger(MainForm->Rechnugen1);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const PageStore &pages = *PreviewForm1->QRPreview1->store();
    const qint64 exact = sum(QStringLiteral("Zahlungseingang >= 46023 AND Zahlungseingang <= 46387"));
    ASSERT_EQ(PreviewForm1->KTRechnungen1.recordCount(), 10000);
    const QString total = QStringLiteral("Summe: ") + MoneyText(exact);
    EXPECT_EQ(PreviewForm1->QRLabel9->caption, total);
    EXPECT_TRUE(pages.pageTexts(pages.pageCount()).contains(total));
    EXPECT_TRUE(TextsStayReadableInTheirBoxes(pages));
    // Every booking has its line, and every line shows its booking's amount to the cent: what
    // the amount column printed adds up to the store's sum of those cents, and to the printed
    // total up to the rounding of the amounts with fractions of a cent.
    const std::vector<Figure> lines = PrintedColumn(pages, 10.0 + 159.0, 20.0);
    ASSERT_EQ(lines.size(), size_t(10000));
    const qint64 printed = SumOf(lines);
    EXPECT_EQ(printed, sum(QStringLiteral("Zahlungseingang >= 46023 AND Zahlungseingang <= 46387")));
    const Page &last = pages.page(pages.pageCount());
    const auto printedTotal = std::find_if(last.items.begin(), last.items.end(), [](const PageItem &item) {
        return item.text.startsWith(QStringLiteral("Summe: "));
    });
    ASSERT_NE(printedTotal, last.items.end());
    EXPECT_EQ(PrintedFigure(printedTotal->text, QStringLiteral("Summe: ")), PrintedFigure(MoneyText(exact)));
    EXPECT_EQ(printed, PrintedFigure(printedTotal->text, QStringLiteral("Summe: ")));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("jahr.pdf"));
    PreviewForm1->QuickRep1->PrinterSettings.OutputFileName = pdf;
    PreviewForm1->Frame->SpeedButton10->click();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(total)) << total.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("999.999.999,99 €")));
    const QByteArray keep = qgetenv("QD_KEEP_PDF");
    if (!keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/jahr-buchungsliste.pdf"));
}

TEST_F(RealSizeReports, aYearOfAboutThreeHundredThousandOfIncomeGivesTheExactSumsAndTheRoundedTaxes)
{
    // 1 200 bookings of up to 1 000 €, about half of them income: some 300 000 € of it.
    bookYear(1200, 10000000, 50);
    ASSERT_NO_FATAL_FAILURE(chooseYear2026());
    const QString year = QStringLiteral("Zahlungseingang >= 46023 AND Zahlungseingang <= 46387");
    const qint64 income = sum(year + QStringLiteral(" AND ArtRechnung = 1"));
    const qint64 expenditure = sum(year + QStringLiteral(" AND (ArtRechnung IS NULL OR ArtRechnung <> 1)"));
    ASSERT_GT(income, qint64(2500000000));
    ASSERT_LT(income, qint64(3500000000));

    trigger(MainForm->EARechnung1);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(PreviewForm2->SumIn, income);
    EXPECT_EQ(PreviewForm2->SumOut, expenditure);
    EXPECT_EQ(PreviewForm2->QRLabel7->caption, MoneyText(income));
    EXPECT_EQ(PreviewForm2->QRLabel8->caption, MoneyText(expenditure));
    EXPECT_EQ(PreviewForm2->QRLabel12->caption, MoneyText(income - expenditure));
    // One line per account, then the deleted account and the bookings without one: together
    // they hold every booking of the year.
    const QStringList texts = PreviewForm2->QRPreview1->store()->pageTexts(1);
    const auto lineOf = [&](const QString &name) { return texts.mid(texts.indexOf(name), 3); };
    EXPECT_EQ(lineOf(QStringLiteral("Einnahmen")).value(1), CurrencyFieldText(income));
    for (int key = 2; key <= 4; ++key) {
        const QString name = store.query(QStringLiteral("SELECT Art FROM Art WHERE ID = %1").arg(key)).at(0).at(0).toString();
        EXPECT_EQ(lineOf(name).value(2), CurrencyFieldText(sum(year + QStringLiteral(" AND ArtRechnung = %1").arg(key))))
            << name.toStdString();
    }
    EXPECT_EQ(lineOf(QStringLiteral("Konto 17 (gelöscht)")).value(2),
              CurrencyFieldText(sum(year + QStringLiteral(" AND ArtRechnung = 17"))));
    EXPECT_EQ(lineOf(QStringLiteral("ohne Konto")).value(2),
              CurrencyFieldText(sum(year + QStringLiteral(" AND ArtRechnung IS NULL"))));
    EXPECT_TRUE(TextsStayReadableInTheirBoxes(*PreviewForm2->QRPreview1->store()));
    // What the two columns printed: the account lines above the sums' line, and the sums on it.
    {
        const PageStore &statement = *PreviewForm2->QRPreview1->store();
        ASSERT_EQ(statement.pageCount(), 1);
        const PageItem *sumsCaption = FirstItemWithText(statement.page(1), QStringLiteral("Summen Einnahmen/Ausgaben:"));
        ASSERT_NE(sumsCaption, nullptr);
        const double sumsTop = sumsCaption->boxMm.top();
        for (const auto &[left, expected] : {std::pair{10.0 + 66.15, income}, std::pair{10.0 + 105.83, expenditure}}) {
            std::vector<Figure> lines, sums;
            for (const Figure &f : PrintedColumn(statement, left, 33.07))
                (f.topMm < sumsTop - 0.01 ? lines : sums).push_back(f);
            ASSERT_EQ(lines.size(), size_t(6)) << "four accounts, the deleted one and the bookings without one";
            ASSERT_EQ(sums.size(), size_t(1));
            EXPECT_EQ(sums[0].amount, PrintedFigure(MoneyText(expected)));
            EXPECT_EQ(SumOf(lines), sums[0].amount);
        }
    }

    trigger(MainForm->Jahr1);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const QString subject = year + QStringLiteral(" AND netto = 0");
    const qint64 taxedIncome = sum(subject + QStringLiteral(" AND ArtRechnung = 1"));
    const qint64 taxedExpenditure = sum(subject + QStringLiteral(" AND (ArtRechnung IS NULL OR ArtRechnung <> 1)"));
    EXPECT_EQ(PreviewForm3->SumIn, taxedIncome);
    EXPECT_EQ(PreviewForm3->SumOut, taxedExpenditure);
    // At 20 %, the tax is a fifth of the net: rounded once to cents, half away from zero.
    const auto tax = [](qint64 net) {
        const qint64 hundredths = net * 20; // in millionths of a euro, as 1/100 of ten-thousandths
        return (hundredths + (hundredths >= 0 ? 5000 : -5000)) / 10000 * 100;
    };
    EXPECT_EQ(PreviewForm3->OutputTax, tax(taxedIncome));
    EXPECT_EQ(PreviewForm3->InputTax, tax(taxedExpenditure));
    EXPECT_EQ(PreviewForm3->QRLabel13->caption, MoneyText(tax(taxedIncome)));
    EXPECT_EQ(PreviewForm3->QRLabel14->caption, MoneyText(tax(taxedExpenditure)));
    EXPECT_EQ(PreviewForm3->QRLabel15->caption, MoneyText(tax(taxedIncome) - tax(taxedExpenditure)));
    EXPECT_TRUE(TextsStayReadableInTheirBoxes(*PreviewForm3->QRPreview1->store()));
    // Every booking subject to the tax has its line in its account's group, showing its amount
    // to the cent: the income group's lines and the others' add up to the store's sums of those
    // cents, and to the printed sums up to the rounding of the amounts with fractions of a cent.
    {
        const PageStore &statement = *PreviewForm3->QRPreview1->store();
        std::vector<Figure> incomeLines, otherLines;
        bool inIncome = false;
        for (int p = 1; p <= statement.pageCount(); ++p) {
            for (const PageItem &item : statement.page(p).items) {
                // A group begins with its account's name in the heading.
                if (qAbs(item.boxMm.left() - (10.0 + 31.75)) < 0.01 && qAbs(item.boxMm.width() - 105.83) < 0.01)
                    inIncome = item.text == QStringLiteral("Einnahmen");
                if (qAbs(item.boxMm.left() - (10.0 + 132.29)) < 0.01 && qAbs(item.boxMm.width() - 21.17) < 0.01
                    && item.text.endsWith(QStringLiteral(" €")))
                    (inIncome ? incomeLines : otherLines).push_back({p, item.boxMm.top(), StrToCurrency(item.text)});
            }
        }
        const QString taxedIncome = subject + QStringLiteral(" AND ArtRechnung = 1");
        const QString taxedOther = subject + QStringLiteral(" AND (ArtRechnung IS NULL OR ArtRechnung <> 1)");
        ASSERT_EQ(qint64(incomeLines.size()), count(taxedIncome));
        ASSERT_EQ(qint64(otherLines.size()), count(taxedOther));
        EXPECT_EQ(SumOf(incomeLines), sum(taxedIncome));
        EXPECT_EQ(SumOf(otherLines), sum(taxedOther));
        const QStringList texts = statement.pageTexts(statement.pageCount());
        const auto printedAfter = [&](const QString &caption) {
            const qsizetype at = texts.indexOf(caption);
            return at >= 0 && at + 1 < texts.size() ? PrintedFigure(texts.at(at + 1)) : qint64(-1);
        };
        EXPECT_EQ(SumOf(incomeLines), printedAfter(QStringLiteral("Summe Einnahmen: ")));
        EXPECT_EQ(SumOf(otherLines), printedAfter(QStringLiteral("Summe Ausgaben:")));
    }
}

TEST_F(RealSizeReports, theLargestAmountsAndALongAccountNameStayInsideTheirColumnsInEveryReport)
{
    store.addAccount(LongAccount);
    const double day = EncodeDate(2026, 12, 1);
    store.addBooking(QStringLiteral("Eine Buchung mit einem Text von genau fünfzig Zeichen"), 1, day, day, 9999999999900);
    store.addBooking(QStringLiteral("Anlage"), 2, day, day, 9999999999900);
    store.addBooking(QStringLiteral("Erstattung"), 2, day, day, -9999999999900);
    store.addBooking(QStringLiteral("Anlage 2"), 2, day, day, 9999999999900);
    store.exec(QStringLiteral("UPDATE Stammdaten SET Firmenname = 'Eine Firma mit einem Namen von fünfzig Zeichen GmbH'"));
    start(QDate(2026, 12, 15));
    expectEveryReportReadable(2);

    // On paper the whole title, period included, stands on page 1.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("titel.pdf"));
    MainForm->ComboBox1->setCurrentIndex(2);
    emit MainForm->ComboBox1->activated(2);
    trigger(MainForm->Rechnugen1);
    const QString title = QStringLiteral("Quorvadin Buchungsliste ") + LongAccount
        + QStringLiteral(", Zahlungsdatum 01.12.2026 - 31.12.2026");
    ASSERT_NE(ItemWithText(PreviewForm1->QRPreview1->store()->page(1), title), nullptr);
    PreviewForm1->QuickRep1->PrinterSettings.OutputFileName = pdf;
    PreviewForm1->Frame->SpeedButton10->click();
    const QString text = PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(title)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("999.999.999,99 €")));
}

TEST_F(RealSizeReports, fiftyWideLettersInEveryTextFieldStayReadableAndInsideTheirBoxes)
{
    const QString wide = QString(50, QLatin1Char('W'));
    const QString words = QStringLiteral("Wäschewaschmaschinen Wartung Werkstatt Wohnwagen W");
    ASSERT_EQ(words.size(), 50);
    store.exec(QStringLiteral("UPDATE Art SET Art = '%1' WHERE ID = 1").arg(wide));
    store.addAccount(words);
    store.addAccount(wide);
    const double day = EncodeDate(2026, 12, 1);
    store.addBooking(wide, 1, day, day, 9999999999900);
    store.addBooking(wide, 2, day, day, -9999999999900);
    store.addBooking(words, 3, day, day, 12345);
    QStringList fields;
    for (const char *field : {"Firmenname", "Branche", "Strasse", "Hausnummer", "PLZ", "Ort", "Finanzamt",
                              "Steuernummer", "Rechtsform", "Betriebsgegenstand", "Gewinnermittlung"})
        fields << QStringLiteral("%1 = '%2'").arg(QLatin1String(field), wide);
    store.exec(QStringLiteral("UPDATE Stammdaten SET ") + fields.join(QStringLiteral(", ")));
    start(QDate(2026, 12, 15));
    expectEveryReportReadable(3); // the account of fifty W, in the list's title too
    const PageStore &list = *PreviewForm1->QRPreview1->store();

    // In the list's 30 mm account column the name takes two lines of 6 pt, the rest cut at the
    // column's edge; the 80 mm text column holds all fifty letters on two lines.
    std::vector<const PageItem *> accountCells, textCells;
    const PageItem *wordsCell = nullptr;
    for (const PageItem &item : list.page(1).items) {
        if (qAbs(item.boxMm.left() - 91.0) < 0.01 && item.text.startsWith(QStringLiteral("WW")))
            accountCells.push_back(&item);
        if (qAbs(item.boxMm.left() - 91.0) < 0.01 && item.text.startsWith(QStringLiteral("Wä")))
            wordsCell = &item;
        if (qAbs(item.boxMm.left() - 10.0) < 0.01 && item.text.startsWith(QStringLiteral("WW")))
            textCells.push_back(&item);
    }
    ASSERT_EQ(accountCells.size(), size_t(2)); // the income account and the other one of fifty W
    for (const PageItem *cell : accountCells) {
        const QStringList lines = cell->text.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << cell->text.toStdString();
        EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << cell->text.toStdString();
        EXPECT_TRUE(wide.startsWith(lines[0] + lines[1].chopped(1)));
        EXPECT_DOUBLE_EQ(cell->font.pointSizeF(), SmallestReadablePt);
    }
    // A name of words breaks between them.
    ASSERT_NE(wordsCell, nullptr);
    EXPECT_TRUE(wordsCell->text.startsWith(QStringLiteral("Wäschewaschmaschinen\n"))) << wordsCell->text.toStdString();
    EXPECT_EQ(wordsCell->text.count(QLatin1Char('\n')), 1);
    ASSERT_EQ(textCells.size(), size_t(2));
    for (const PageItem *cell : textCells)
        EXPECT_EQ(QString(cell->text).remove(QLatin1Char('\n')), wide);
}
