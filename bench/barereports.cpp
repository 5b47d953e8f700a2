/*
 * Builds three reports from the tables Rechnungen and Art as placed pages, and paints such pages
 * into a PDF. Each builder sets up its fonts, places title and heading bands, reads the period's
 * bookings with both bounds inclusive, and ends with a band of totals and finish. Amounts are
 * stored in ten-thousandths; each booking is rounded to cents before it is added, so the totals
 * agree with the printed lines. In the two statements account 1 is income and everything else is
 * expenditure, and bookings whose account is gone or was never set still get their own lines and
 * count in the totals.
 */
#include "barereports.h"

#include "bareformat.h"

#include <QPainter>
#include <QPrinter>
#include <map>
#include <set>
#include <sqlite3.h>

namespace bare {

namespace {

// A prepared statement, finalized when it goes.
class Query
{
public:
    Query(sqlite3 *db, const char *sql)
    {
        // SQL that does not compile ends the program, so the other methods can rely on a statement
        // being there.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            qFatal("sqlite: %s", sqlite3_errmsg(db));
    }
    ~Query() { sqlite3_finalize(m_stmt); }
    // A copy would finalize the same statement twice.
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // Parameters count from 1, while the columns in the readers below count from 0. Returning the
    // query allows chained binds.
    Query &bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    // The column readers are meaningful only after this has returned true, and their values belong
    // to that row until the next call.
    bool next() { return sqlite3_step(m_stmt) == SQLITE_ROW; }
    void rewind() { sqlite3_reset(m_stmt); }

    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
    // A missing date stays empty, and the page then leaves the text out; read as 0 it would print
    // as 30.12.1899.
    QString date(int column) const { return isNull(column) ? QString() : DateText(sqlite3_column_double(m_stmt, column)); }
    QString money(int column) const { return isNull(column) ? QString() : MoneyText(integer(column)); }
    // A missing amount adds nothing to a sum, though money() prints it as empty and not as zero.
    qint64 cents(int column) const { return isNull(column) ? 0 : Cents(integer(column)); }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

constexpr int Single = Qt::TextSingleLine;

QString PeriodText(qint64 from, qint64 to)
{
    return QStringLiteral(", Zahlungsdatum ") + DateText(double(from)) + QStringLiteral(" - ") + DateText(double(to));
}

} // namespace

Pages BookingList(sqlite3 *db, qint64 from, qint64 to, bool measuring)
{
    // These are indexes into the font list on the next line, so both must keep the same order.
    enum { Normal, Bold, Large };
    Pages pages({Arial(10), Arial(10, true), Arial(12, true)}, Pages::Footer::Standard, measuring);
    const std::vector<Cell> headings = {{QRectF(0, 0, 18.00, 5.29), Bold},
                                        {QRectF(80.96, 0, 30.16, 5.29), Bold},
                                        {QRectF(113.24, 0, 20.11, 5.29), Bold},
                                        {QRectF(138.11, 0, 20.11, 5.29), Bold},
                                        {QRectF(158.75, 0, 20.11, 5.29), Bold}};
    const QStringList headingTexts = {QStringLiteral("Firma"), QStringLiteral("Konto"), QStringLiteral("Rechnung"),
                                      QStringLiteral("Zahlung"), QStringLiteral("Nettobetrag")};
    // Takes effect from page 2 on; the same headings are placed on page 1 as a normal band below
    // the title.
    pages.setColumnHeader(7.41, headings, headingTexts);

    const Cell title = {QRectF(0, 0, 190, 6.35), Large, Qt::AlignLeft | Single};
    const QString titleText = QStringLiteral("Quorvadin Buchungsliste") + PeriodText(from, to);
    pages.band(17.99, &title, &titleText, 1);
    pages.band(7.41, headings.data(), headingTexts.data(), int(headings.size()));

    const Cell line[] = {{QRectF(0, 0, 80.00, 5.29), Normal, Qt::AlignLeft | Single},
                         {QRectF(81.00, 0, 30.00, 5.29), Normal, Qt::AlignLeft | Single},
                         {QRectF(113.00, 0, 20.00, 5.29), Normal, Qt::AlignRight | Qt::TextWordWrap},
                         {QRectF(138.00, 0, 20.00, 5.29), Normal, Qt::AlignRight | Qt::TextWordWrap},
                         {QRectF(159.00, 0, 20.00, 5.29), Normal, Qt::AlignRight | Single}};
    // The LEFT JOIN keeps bookings whose account is missing, with an empty Konto. The inner SELECT
    // picks the IDs by payment date, and the outer one reads the rows in ID order.
    Query rows(db, "SELECT r.Fima, a.Art, r.Rechnungsdatum, r.Zahlungseingang, r.\"Rechnungsbetrag Netto\" "
                   "FROM Rechnungen r LEFT JOIN Art a ON a.ID = r.ArtRechnung "
                   "WHERE r.ID IN (SELECT ID FROM Rechnungen WHERE Zahlungseingang >= ? AND Zahlungseingang <= ?) "
                   "ORDER BY r.ID");
    rows.bind(1, from).bind(2, to);
    qint64 cents = 0;
    QString texts[5];
    while (rows.next()) {
        texts[0] = rows.text(0);
        texts[1] = rows.text(1);
        texts[2] = rows.date(2);
        texts[3] = rows.date(3);
        texts[4] = rows.money(4);
        // Adds the rounded cents, not the raw amounts. Two bookings of 10050 print as 1,01 € each
        // and sum to 2,02 €; adding first would give 20100 and print 2,01 €.
        cents += rows.cents(4);
        // The page copies the texts, so the same array serves each row.
        pages.band(5.29, line, texts, 5);
    }

    const Cell sum = {QRectF(116.42, 0, 60.85, 5.29), Bold, Qt::AlignRight | Single};
    // Cents times 100 are ten-thousandths again, the unit MoneyText expects.
    const QString sumText = QStringLiteral("Summe: ") + MoneyText(cents * 100);
    pages.band(10.58, &sum, &sumText, 1);
    pages.finish();
    return pages;
}

Pages Statement(sqlite3 *db, qint64 from, qint64 to, bool measuring)
{
    enum { Normal, Bold, Large };
    Pages pages({Arial(10), Arial(10, true), Arial(12, true)}, Pages::Footer::Standard, measuring);
    const std::vector<Cell> headings = {{QRectF(0, 0, 63.50, 4.76), Bold},
                                        {QRectF(66.15, 0, 33.07, 4.50), Bold, Qt::AlignRight},
                                        {QRectF(105.83, 0, 33.07, 4.50), Bold, Qt::AlignRight}};
    const QStringList headingTexts = {QStringLiteral("Konto"), QStringLiteral("Einnahmen netto"),
                                      QStringLiteral("Ausgaben netto")};
    pages.setColumnHeader(10.58, headings, headingTexts);

    // The sums in cents by account, the bookings without one under their own entry.
    std::map<qint64, qint64> sums;
    qint64 withoutAccount = 0;
    bool anyWithoutAccount = false;
    // The CASE repeats the rounding of Cents inside the store, relying on integer division that
    // cuts toward zero: -10050 becomes -10100 / 100 = -101. It must change together with Cents, or
    // this statement and the booking list would disagree. A missing amount yields NULL, which SUM
    // skips.
    Query grouped(db, "SELECT ArtRechnung, SUM(CASE WHEN \"Rechnungsbetrag Netto\" >= 0 "
                      "THEN (\"Rechnungsbetrag Netto\" + 50) / 100 ELSE (\"Rechnungsbetrag Netto\" - 50) / 100 END) "
                      "FROM Rechnungen WHERE ID IN (SELECT ID FROM Rechnungen WHERE Zahlungseingang >= ? "
                      "AND Zahlungseingang <= ?) GROUP BY ArtRechnung");
    grouped.bind(1, from).bind(2, to);
    while (grouped.next()) {
        // GROUP BY puts all bookings without an account into one group, so this branch runs at
        // most once.
        if (grouped.isNull(0)) {
            withoutAccount = grouped.integer(1);
            // A flag of its own, because such bookings can add up to zero and must still get their
            // line.
            anyWithoutAccount = true;
        } else {
            sums[grouped.integer(0)] = grouped.integer(1);
        }
    }
    // The totals are taken before the lines are printed, because printing removes entries from
    // sums. Bookings without an account start off the expenditure side.
    qint64 in = 0, out = withoutAccount;
    for (const auto &[account, cents] : sums)
        (account == 1 ? in : out) += cents;

    const Cell title = {QRectF(0, 0, 190, 6.35), Large, Qt::AlignLeft | Single};
    const QString titleText = QStringLiteral("Quorvadin E/A-Rechnung") + PeriodText(from, to);
    pages.band(17.99, &title, &titleText, 1);
    pages.band(10.58, headings.data(), headingTexts.data(), int(headings.size()));

    const Cell line[] = {{QRectF(0, 0, 63.50, 4.50), Normal, Qt::AlignLeft | Single},
                         {QRectF(66.15, 0, 33.07, 4.50), Normal, Qt::AlignRight | Single},
                         {QRectF(105.83, 0, 33.07, 4.50), Normal, Qt::AlignRight | Single}};
    const QString zero = MoneyText(0);
    QString texts[3];
    // Prints one account with its sum on one side and 0,00 € on the other. The key alone decides
    // the side, so the call for bookings without an account passes 0 to land under expenditure.
    auto printLine = [&](const QString &name, qint64 account, qint64 cents) {
        texts[0] = name;
        texts[1] = account == 1 ? MoneyText(cents * 100) : zero;
        texts[2] = account == 1 ? zero : MoneyText(cents * 100);
        pages.band(6.09, line, texts, 3);
    };
    Query accounts(db, "SELECT ID, Art FROM Art ORDER BY ID");
    while (accounts.next()) {
        const auto found = sums.find(accounts.integer(0));
        // An account without bookings in the period still gets its line, with zero on both sides.
        printLine(accounts.text(1), accounts.integer(0), found != sums.end() ? found->second : 0);
        // Removing the printed sum leaves only keys that Art no longer has for the loop below.
        if (found != sums.end())
            sums.erase(found);
    }
    // What is left are the sums of accounts that are gone.
    for (const auto &[account, cents] : sums)
        printLine(QStringLiteral("Konto %1 (gelöscht)").arg(account), account, cents);
    if (anyWithoutAccount)
        printLine(QStringLiteral("ohne Konto"), 0, withoutAccount);

    // Both summary lines share one band of 14.82 mm, so a page break cannot separate them; the
    // lower one ends at 7.41 + 6.61 = 14.02.
    const Cell summary[] = {{QRectF(0, 1.06, 63.50, 4.76), Bold},
                            {QRectF(66.15, 1.06, 33.07, 4.76), Bold, Qt::AlignRight | Single},
                            {QRectF(105.83, 1.06, 33.07, 4.76), Bold, Qt::AlignRight | Single},
                            {QRectF(0, 7.41, 79.38, 6.61), Large},
                            {QRectF(79.38, 7.41, 59.53, 6.61), Large, Qt::AlignRight | Single}};
    // Expenditure is held as a positive amount, so the profit is a plain difference and carries a
    // minus sign when out exceeds in.
    const QString summaryTexts[] = {QStringLiteral("Summen Einnahmen/Ausgaben:"), MoneyText(in * 100),
                                    MoneyText(out * 100), QStringLiteral("Gewinn aus Gewerbebetrieb:"),
                                    MoneyText((in - out) * 100)};
    pages.band(14.82, summary, summaryTexts, 5);
    pages.finish();
    return pages;
}

Pages InputTax(sqlite3 *db, qint64 from, qint64 to, int percent, bool measuring)
{
    // The order of the font list below, as in the other reports, but with five entries.
    enum { Normal, Title, Heading, Italic, Total };
    Pages pages({Arial(10), Arial(16, true), Arial(12, true), Arial(10, false, true), Arial(12, true, true)},
                Pages::Footer::Empty, measuring);
    // The title names the year in which the period ends, even if it began in an earlier one.
    int year = DateOf(double(to)).year();
    const Cell title = {QRectF(0.79, 0, 187.85, 6.61), Title, Qt::AlignHCenter};
    const QString titleText = QStringLiteral("Vorsteuer, Jahr ") + QString::number(year);
    pages.band(10.58, &title, &titleText, 1);

    const Cell heading[] = {{QRectF(0, 3.17, 31.75, 5.29), Heading},
                            {QRectF(31.75, 3.17, 105.83, 5.29), Heading, Qt::AlignLeft | Single},
                            {QRectF(0, 8.47, 74.08, 4.50), Italic},
                            {QRectF(71.44, 8.47, 29.10, 4.50), Italic},
                            {QRectF(105.83, 8.47, 21.17, 4.50), Italic},
                            {QRectF(132.29, 8.47, 21.17, 4.50), Italic}};
    // The first two texts change with each group and are filled in by printGroup; the other four
    // stay.
    QString headingTexts[] = {QString(), QString(), QStringLiteral("Firma"), QStringLiteral("Rechnungsdatum"),
                              QStringLiteral("Ein/Ausgang"), QStringLiteral("Nettobetrag")};
    const Cell line[] = {{QRectF(0, 0, 74.08, 4.50), Normal, Qt::AlignLeft | Single},
                         {QRectF(79.38, 0, 21.17, 4.50), Normal, Qt::AlignLeft | Single},
                         {QRectF(105.83, 0, 21.17, 4.50), Normal, Qt::AlignLeft | Single},
                         {QRectF(132.29, 0, 21.17, 4.50), Normal, Qt::AlignLeft | Single}};
    // The period's gross bookings in one read, their texts formatted on the way, kept by account.
    struct Line
    {
        QString texts[4];
        // Kept beside the formatted amount so that the totals need neither parsing nor a second
        // read.
        qint64 cents;
    };
    // The map orders the groups by key, and within a group the bookings keep the ID order of the
    // SELECT.
    std::map<qint64, std::vector<Line>> byAccount;
    std::vector<Line> withoutAccount;
    // COALESCE makes a booking with no netto value count as gross; a plain comparison with 0 would
    // drop it.
    Query rows(db, "SELECT ArtRechnung, Fima, Rechnungsdatum, Zahlungseingang, \"Rechnungsbetrag Netto\" "
                   "FROM Rechnungen WHERE ID IN (SELECT ID FROM Rechnungen WHERE Zahlungseingang >= ? "
                   "AND Zahlungseingang <= ?) AND COALESCE(netto, 0) = 0 ORDER BY ID");
    rows.bind(1, from).bind(2, to);
    while (rows.next()) {
        Line read{{rows.text(1), rows.date(2), rows.date(3), rows.money(4)}, rows.cents(4)};
        if (rows.isNull(0))
            withoutAccount.push_back(std::move(read));
        else
            byAccount[rows.integer(0)].push_back(std::move(read));
    }

    // Filled only as printGroup prints bookings, so the taxes can be worked out only after the
    // last group.
    qint64 in = 0, out = 0;
    // One group: its heading, then its bookings, or one blank line when it has none.
    auto printGroup = [&](bool income, const QString &name, const std::vector<Line> *lines) {
        // For income the first text is empty and is left out, while the name keeps its place 31.75
        // mm from the left.
        headingTexts[0] = income ? QString() : QStringLiteral("Ausgaben - ");
        headingTexts[1] = name;
        pages.band(12.96, heading, headingTexts, 6);
        if (!lines || lines->empty()) {
            // Takes the height of one booking line without placing any text.
            pages.band(5.03);
            return;
        }
        for (const Line &booking : *lines) {
            (income ? in : out) += booking.cents;
            pages.band(5.03, line, booking.texts, 4);
        }
    };

    Query accounts(db, "SELECT ID, Art FROM Art ORDER BY ID");
    // Groups stay in byAccount after printing, so this set records which keys have had their turn.
    // Statement gets the same effect by erasing.
    std::set<qint64> listed;
    while (accounts.next()) {
        const qint64 key = accounts.integer(0);
        listed.insert(key);
        const auto found = byAccount.find(key);
        // A null pointer stands for an account without bookings; its heading is still printed.
        printGroup(key == 1, accounts.text(1), found == byAccount.end() ? nullptr : &found->second);
    }
    // Bookings of accounts that are gone, each under its key, then those without an account.
    for (const auto &[key, lines] : byAccount)
        if (!listed.count(key))
            printGroup(key == 1, QStringLiteral("Konto %1 (gelöscht)").arg(key), &lines);
    // Unlike the accounts in Art, this group appears only when it has bookings.
    if (!withoutAccount.empty())
        printGroup(false, QStringLiteral("ohne Konto"), &withoutAccount);

    // The tax is worked out once on the whole sum, not per booking. At 19 percent, 1003 cents give
    // 100300 * 19 = 1905700, plus 5000 and divided by 10000 is 191 cents, so 19100 comes back and
    // prints as 1,91 €.
    const qint64 outputTax = TaxOf(in * 100, percent);
    const qint64 inputTax = TaxOf(out * 100, percent);
    const double tops[] = {5.29, 10.58, 21.17, 26.46, 37.04};
    const QString captions[] = {QStringLiteral("Summe Einnahmen: "), QStringLiteral("Summe Ausgaben:"),
                                QStringLiteral("Umsatzsteuer:"), QStringLiteral("Vorsteuer:"),
                                QStringLiteral("Zahllast:")};
    // The last value is the difference of the two rounded taxes, so it matches the lines printed
    // above it. It turns negative when the input tax is the larger.
    const qint64 values[] = {in * 100, out * 100, outputTax, inputTax, outputTax - inputTax};
    Cell summary[10];
    QString summaryTexts[10];
    for (int i = 0; i < 5; ++i) {
        // Captions take the even places and values the odd ones, so the last pair fills 8 and 9 of
        // the ten.
        summary[2 * i] = {QRectF(0, tops[i], 47.62, 5.29), Total};
        summary[2 * i + 1] = {QRectF(47.62, tops[i], 47.62, 5.03), Total, Qt::AlignRight | Single};
        summaryTexts[2 * i] = captions[i];
        summaryTexts[2 * i + 1] = MoneyText(values[i]);
    }
    // One band for all five lines keeps the totals together on a page; the lowest ends at 37.04 +
    // 5.29 = 42.33 mm.
    pages.band(48.42, summary, summaryTexts, 10);
    pages.finish();
    return pages;
}

void PrintToPdf(const Pages &pages, const QString &fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The boxes already include the margins, so the origin has to be the corner of the paper. With
    // the printer's own margins on top, the texts would be shifted.
    printer.setFullPage(true);
    // Starts the print job, so format, file name and page size are set before it. Being declared
    // after the printer, the painter is destroyed first and ends the job while the printer still
    // exists.
    QPainter painter(&printer);
    // Device dots per millimetre, used for both directions. Only the boxes need it, since font
    // sizes in points follow the printer's resolution by themselves.
    const double unit = printer.logicalDpiY() / 25.4;
    const std::vector<QFont> &fonts = pages.fonts();
    bool first = true;
    for (const Page &page : pages.pages()) {
        // The painter begins on a page of its own, so a new one is needed only between pages;
        // asking for one up front would leave the first sheet blank.
        if (!first)
            printer.newPage();
        first = false;
        for (const Text &text : page) {
            painter.setFont(fonts[size_t(text.font)]);
            const QRectF &b = text.boxMm;
            painter.drawText(QRectF(b.x() * unit, b.y() * unit, b.width() * unit, b.height() * unit), text.flags,
                             text.text);
        }
    }
}

} // namespace bare
