/*
 * Fills and lays out the statement of income and expenditure for a period, one line per account
 * with totals and profit below. On each show the bookings are filtered by payment date and summed
 * by account into m_accounts, the state that the rest draws on. The account table takes its two
 * calculated columns from there as its rows are read, and sums that belong to no listed account
 * become extra lines. The order therefore matters: filter, totals, account table, extra lines,
 * captions.
 */
#include "reports/qd1u7.h"

#include "base/datetime.h"
#include "base/formatsettings.h"
#include "base/money.h"
#include "data/field.h"
#include "printing/band.h"
#include "printing/fonts.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "session/sharedstate.h"


TPreviewForm2 *PreviewForm2 = nullptr;

TPreviewForm2::TPreviewForm2(QWidget *parent) : ReportWindow(QStringLiteral("Quorvadin- EA-Rechnung"), parent)
{
    setupData();
    setupReport();
}

void TPreviewForm2::setupData()
{
    KTArt1.setTableName(QStringLiteral("Art"));
    KTArt1.setIndexName(QStringLiteral("ID"));
    KTArt1ID = KTArt1.addField(QStringLiteral("ID"), FieldType::AutoInc);
    KTArt1Art = KTArt1.addField(QStringLiteral("Art"), FieldType::String, 50);
    // Not stored in the table: KTArt1CalcFields fills both sum columns for each account row.
    KTArt1CAL_SumIn = KTArt1.addCalculatedField(QStringLiteral("CAL_SumIn"), FieldType::Currency);
    KTArt1CAL_SumOut = KTArt1.addCalculatedField(QStringLiteral("CAL_SumOut"), FieldType::Currency);
    KTArt1.onCalcFields = [this](Table &dataSet) { KTArt1CalcFields(dataSet); };
    KTRechnungen1.setTableName(QStringLiteral("Rechnungen"));
    KTRechnungen1.setReadOnly(true);
}

void TPreviewForm2::bindTables(Database *database)
{
    KTArt1.setDatabase(database);
    KTRechnungen1.setDatabase(database);
}

void TPreviewForm2::setupReport()
{
    // The chain of account rows and extra lines, not KTArt1 itself. The detail band reads it by
    // column name, so Art, CAL_SumIn and CAL_SumOut must be named alike in both parts.
    QuickRep1->DataSet = &m_lines;
    QuickRep1->PrintIfEmpty = false;
    QuickRep1->ShowProgress = false;
    AddPageHeader(*QuickRep1);

    const QFont bold = ArialFont(10, true);
    const QFont large = ArialFont(12, true);

    Band *title = QuickRep1->addBand(BandKind::Title, 17.99, QStringLiteral("TitleBand1"));
    QRLabel1 = Named(title->addLabel(QString(), QRectF(0, 0, 0, 6.35)), "QRLabel1");
    // The box has width 0 and the caption is still empty; the label takes its width from the title
    // set by the show steps.
    QRLabel1->autoSize = true;
    QRLabel1->font = large;

    Band *columns = QuickRep1->addBand(BandKind::ColumnHeader, 10.58, QStringLiteral("ColumnHeaderBand1"));
    Named(columns->addLabel(QStringLiteral("Konto"), QRectF(0, 0, 63.50, 4.76)), "QRLabel4")->font = bold;
    Named(columns->addLabel(QStringLiteral("Einnahmen netto"), QRectF(66.15, 0, 33.07, 4.50), Qt::AlignRight),
          "QRLabel5")
        ->font = bold;
    Named(columns->addLabel(QStringLiteral("Ausgaben netto"), QRectF(105.83, 0, 33.07, 4.50), Qt::AlignRight),
          "QRLabel6")
        ->font = bold;

    // The lines print in the report font.
    Band *detail = QuickRep1->addBand(BandKind::Detail, 6.09, QStringLiteral("DetailBand1"));
    // One line each: a long name or a large amount prints smaller rather than wrapping out of it.
    Named(detail->addDataText(&m_lines, QStringLiteral("Art"), QRectF(0, 0, 63.50, 4.50)), "QRDBText1")->wordWrap =
        false;
    Named(detail->addDataText(&m_lines, QStringLiteral("CAL_SumIn"), QRectF(66.15, 0, 33.07, 4.50), Qt::AlignRight),
          "QRDBText2")
        ->wordWrap = false;
    Named(detail->addDataText(&m_lines, QStringLiteral("CAL_SumOut"), QRectF(105.83, 0, 33.07, 4.50), Qt::AlignRight),
          "QRDBText3")
        ->wordWrap = false;

    Band *summary = QuickRep1->addBand(BandKind::Summary, 14.82, QStringLiteral("SummaryBand1"));
    Named(summary->addLabel(QStringLiteral("Summen Einnahmen/Ausgaben:"), QRectF(0, 1.06, 63.50, 4.76)), "QRLabel9")
        ->font = bold;
    // Same left edge and width as the income column above it, so that the total stands under its
    // figures.
    QRLabel7 = Named(summary->addLabel(QString(), QRectF(66.15, 1.06, 33.07, 4.76), Qt::AlignRight), "QRLabel7");
    QRLabel7->font = bold;
    QRLabel7->wordWrap = false;
    QRLabel8 = Named(summary->addLabel(QString(), QRectF(105.83, 1.06, 33.07, 4.76), Qt::AlignRight), "QRLabel8");
    QRLabel8->font = bold;
    QRLabel8->wordWrap = false;
    Named(summary->addLabel(QStringLiteral("Gewinn aus Gewerbebetrieb:"), QRectF(0, 7.41, 79.38, 6.61)), "QRLabel11")
        ->font = large;
    // Ends at 79.38 + 59.53 = 138.91, level with the right edge of the expenditure column at
    // 105.83 + 33.07 = 138.90.
    QRLabel12 = Named(summary->addLabel(QString(), QRectF(79.38, 7.41, 59.53, 6.61), Qt::AlignRight), "QRLabel12");
    QRLabel12->font = large;
    QRLabel12->wordWrap = false;

    AddStandardPageFooter(*QuickRep1);
}

void TPreviewForm2::reportShowSteps()
{
    // Every account, whatever the account selector shows; the period by payment date. The
    // bookings table holds the selection, and the store sums its rows by account: only the sums
    // come into memory, never the period's bookings themselves.
    const QString filter = QStringLiteral("[Zahlungseingang]>=") + DayNumberText(PeriodFrom)
        + QStringLiteral(" and [Zahlungseingang]<=") + DayNumberText(PeriodTo);
    // Both limits belong to the period: equal dates select the payments of that one day. The sums
    // in ComputeTotals are formed over this selection, so the filter has to be in place first.
    KTRechnungen1.applyFilter(filter);
    QRLabel1->caption = TitleText;
    // Has to come before the account table is read or refreshed; otherwise its lines would show
    // the sums of the previous statement.
    ComputeTotals();
    // The account lines take their sums as they are read.
    if (KTArt1.active())
        KTArt1.refresh();
    else
        KTArt1.open();
    // Needs the account table open, because the accounts listed in it decide which sums get a line
    // of their own.
    addUnlistedLines();
    QRLabel7->caption = m_accounts.income().text();
    QRLabel8->caption = m_accounts.expenditure().text();
    QRLabel12->caption = Money::fromCount(Profit).text();
}

void TPreviewForm2::ComputeTotals()
{
    // Everything is emptied before the query, so if that fails, no figures of an earlier period
    // remain in these members.
    SumIn = SumOut = Profit = 0;
    // A new pass for each statement, so a changed EinnahmenKontoID decides what counts as income
    // from the next showing on.
    m_accounts = AccountPass(EinnahmenKontoID);
    m_unlistedLines.clear();
    // One grouped query; each booking counts at the cents its grid cell shows, so the account
    // lines, the totals and the profit add up as printed.
    for (const Table::CentSum &group :
         KTRechnungen1.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Rechnungsbetrag Netto")))
        m_accounts.add(AccountOf(group.group), group.sum);
    SumIn = m_accounts.income().count();
    SumOut = m_accounts.expenditure().count();
    // Negative when expenditure exceeds income. Income of 1500.00 and expenditure of 400.50 are
    // the counts 15000000 and 4005000; the profit is 10995000, which stands for 1099.50.
    Profit = (m_accounts.income() - m_accounts.expenditure()).count();
}

void TPreviewForm2::addUnlistedLines()
{
    // Cleared here as well, so that a repeated call does not list the same accounts twice.
    m_unlistedLines.clear();
    // These rows hold text, so the empty side gets a formatted zero, matching the 0 that
    // KTArt1CalcFields sets in the account lines.
    const QString zero = Money().fieldText();
    // With accounts 1 and 3 in the table and sums for 1, 3 and 7, only 7 gets a row here.
    for (const UnlistedAccount &group : m_accounts.unlisted(ListedAccounts(KTArt1))) {
        if (group.income)
            m_unlistedLines.addRow({group.name, group.sum.fieldText(), zero});
        else
            m_unlistedLines.addRow({group.name, zero, group.sum.fieldText()});
    }
}

// Runs for one account row at a time and only looks up the sum already formed; it queries no
// bookings.
void TPreviewForm2::KTArt1CalcFields(Table &DataSet)
{
    const qint32 id = DataSet.fieldByName(QStringLiteral("ID"))->asInteger();
    const qint64 s = m_accounts.sumOf(id).count();
    Field *sumIn = DataSet.fieldByName(QStringLiteral("CAL_SumIn"));
    Field *sumOut = DataSet.fieldByName(QStringLiteral("CAL_SumOut"));
    // The account decides the column, not the sign of the sum. Both columns are set in either
    // case, so that neither is left without a value.
    if (m_accounts.isIncome(id)) {
        sumIn->setAsCurrency(s);
        sumOut->setAsCurrency(0);
    } else {
        sumOut->setAsCurrency(s);
        sumIn->setAsCurrency(0);
    }
}

// The sums and captions are kept; the next show steps form them anew.
void TPreviewForm2::closeTables()
{
    KTArt1.close();
    KTRechnungen1.close();
}
