#include "reports/qd1u8.h"

#include "base/formatsettings.h"
#include "base/money.h"
#include "data/field.h"
#include "data/journalfields.h"
#include "printing/band.h"
#include "printing/fonts.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "session/sharedstate.h"

#include <map>
#include <set>

TPreviewForm3 *PreviewForm3 = nullptr;

InputTaxPeriod InputTaxPeriodFor(TDateTime reference, quint8 periodKind)
{
    int year, month, day;
    DecodeDate(reference, year, month, day);
    InputTaxPeriod period;
    switch (periodKind) {
    case 0:
        period.first = EncodeDate(year, month, 1);
        period.last = LastDayOfMonth(quint16(year), quint16(month - 1));
        break;
    case 1:
        QuarterRange(period.first, period.last, quint16(year), QuarterOfDate(reference));
        break;
    default:
        period.first = EncodeDate(year, 1, 1);
        period.last = EncodeDate(year, 12, 31);
        break;
    }
    return period;
}

QString InputTaxFilterText(const InputTaxPeriod &period)
{
    // The day numbers run straight into the "AND" that follows them.
    return QStringLiteral("[Zahlungseingang] >= ") + DayNumberText(period.first)
        + QStringLiteral("AND [Zahlungseingang] <= ") + DayNumberText(period.last)
        + QStringLiteral("AND [netto] = false");
}

QString InputTaxTitle(const QString &prefix, TDateTime reference, quint8 periodKind)
{
    int year, month, day;
    DecodeDate(reference, year, month, day);
    switch (periodKind) {
    case 0:
        return prefix + QStringLiteral(", ") + LongMonthName(month) + QLatin1Char(' ') + QString::number(year);
    case 1:
        return prefix + QStringLiteral(", Quartal ") + QString::number(QuarterOfDate(reference) + 1)
            + QStringLiteral(", ") + QString::number(year);
    default:
        return prefix + QStringLiteral(", Jahr ") + QString::number(year);
    }
}

TPreviewForm3::TPreviewForm3(QWidget *parent) : ReportWindow(QStringLiteral("Quorvadin- Vorsteuer"), parent)
{
    setupData();
    setupReport();
}

void TPreviewForm3::setupData()
{
    KTart1.setTableName(QStringLiteral("Art"));
    KTart1.setReadOnly(true);
    KTart1ID = KTart1.addField(QStringLiteral("ID"), FieldType::AutoInc);
    KTart1ID->setReadOnly(true);
    KTart1Art = KTart1.addField(QStringLiteral("Art"), FieldType::String, 50);
    DSart1.setDataSet(&KTart1);

    KTRechnungen1.setTableName(QStringLiteral("Rechnungen"));
    KTRechnungen1.setReadOnly(true);
    KTRechnungen1.setMasterSource(&DSart1);
    KTRechnungen1.setMasterFields(QStringLiteral("ArtRechnung -> ID"));
    // The period's bookings are read once and handed out account by account.
    KTRechnungen1.setHoldMasterRows(true);
    AddJournalFields(KTRechnungen1);

    // No declared fields: the columns come from the table.
    KTrechnungen2.setTableName(QStringLiteral("Rechnungen"));
}

void TPreviewForm3::bindTables(Database *database)
{
    KTart1.setDatabase(database);
    KTRechnungen1.setDatabase(database);
    KTrechnungen2.setDatabase(database);
}

ReportDataSet *TPreviewForm3::GroupBookings::current() const
{
    if (m_form.m_groups.inTail()) {
        const int group = m_form.m_groups.tailPosition();
        if (group >= 0 && group < int(m_form.m_unlistedGroups.size()))
            return &m_form.m_unlistedGroups[size_t(group)]->bookings;
    }
    return &m_form.m_rechnungenData;
}

QString TPreviewForm3::headingPrefix() const
{
    // The income account is the one with key 1, whatever its name: the totals count it so.
    bool isKey = false;
    const qint32 id = m_groups.displayText(QStringLiteral("ID")).toInt(&isKey);
    return m_accounts.isIncome(isKey ? AccountKey(id) : std::nullopt) ? QString() : QStringLiteral("Ausgaben - ");
}

QString TPreviewForm3::headingName() const
{
    return m_groups.displayText(QStringLiteral("Art"));
}

void TPreviewForm3::setupReport()
{
    QuickRep1->DataSet = &m_groups;
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->ShowProgress = true;
    AddPageHeader(*QuickRep1);

    // Before the first statement, and after a failed show step, the labels keep their design texts.
    auto designLabel = [&](Band *band, const char *name, QRectF box, Qt::Alignment alignment, const QFont &font) {
        ReportLabel *label = Named(band->addLabel(QString::fromLatin1(name), box, alignment), name);
        label->font = font;
        return label;
    };

    Band *title = QuickRep1->addBand(BandKind::Title, 10.58, QStringLiteral("TitleBand1"));
    QRLabel5 = designLabel(title, "QRLabel5", QRectF(0.79, 0, 187.85, 6.61), Qt::AlignHCenter, ArialFont(16, true));

    // The group header of the sub-detail: printed once per account, before its bookings.
    Band *group = QuickRep1->addBand(BandKind::GroupHeader, 12.96, QStringLiteral("ColumnHeaderBand1"));
    const QFont heading = ArialFont(12, true);
    Named(group->addExpression([this] { return headingPrefix(); }, QRectF(0, 3.17, 31.75, 5.29)), "QRExpr2")->font =
        heading;
    ReportControl *name =
        Named(group->addExpression([this] { return headingName(); }, QRectF(31.75, 3.17, 105.83, 5.29)), "QRExpr1");
    name->font = heading;
    name->wordWrap = false;
    const QFont italic = ArialFont(10, false, true);
    Named(group->addLabel(QStringLiteral("Firma"), QRectF(0, 8.47, 74.08, 4.50)), "QRLabel1")->font = italic;
    Named(group->addLabel(QStringLiteral("Rechnungsdatum"), QRectF(71.44, 8.47, 29.10, 4.50)), "QRLabel2")->font =
        italic;
    Named(group->addLabel(QStringLiteral("Ein/Ausgang"), QRectF(105.83, 8.47, 21.17, 4.50)), "QRLabel3")->font = italic;
    Named(group->addLabel(QStringLiteral("Nettobetrag"), QRectF(132.29, 8.47, 21.17, 4.50)), "QRLabel4")->font = italic;

    // One line per selected booking of the account, in the report font; one blank line for an
    // account without any.
    Band *sub = QuickRep1->addBand(BandKind::SubDetail, 5.03, QStringLiteral("QRSubDetail1"));
    sub->dataSet = &m_groupBookings;
    sub->headerBand = group;
    sub->PrintIfEmpty = true;
    // One line each: a long text or a large amount prints smaller rather than wrapping out of it.
    Named(sub->addDataText(&m_groupBookings, QStringLiteral("Fima"), QRectF(0, 0, 74.08, 4.50)), "QRDBText2")
        ->wordWrap = false;
    Named(sub->addDataText(&m_groupBookings, QStringLiteral("Rechnungsdatum"), QRectF(79.38, 0, 21.17, 4.50)),
          "QRDBText3")
        ->wordWrap = false;
    Named(sub->addDataText(&m_groupBookings, QStringLiteral("Zahlungseingang"), QRectF(105.83, 0, 21.17, 4.50)),
          "QRDBText4")
        ->wordWrap = false;
    Named(sub->addDataText(&m_groupBookings, QStringLiteral("Rechnungsbetrag Netto"), QRectF(132.29, 0, 21.17, 4.50)),
          "QRDBText5")
        ->wordWrap = false;

    Band *summary = QuickRep1->addBand(BandKind::Summary, 48.42, QStringLiteral("SummaryBand1"));
    const QFont total = ArialFont(12, true, true);
    struct Row
    {
        const char *captionName;
        const char *caption;
        const char *valueName;
        ReportLabel **value;
        double top;
    };
    const Row rows[] = {
        {"QRLabel6", "Summe Einnahmen: ", "QRLabel11", &QRLabel11, 5.29},
        {"QRLabel7", "Summe Ausgaben:", "QRLabel12", &QRLabel12, 10.58},
        {"QRLabel8", "Umsatzsteuer:", "QRLabel13", &QRLabel13, 21.17},
        {"QRLabel9", "Vorsteuer:", "QRLabel14", &QRLabel14, 26.46},
        {"QRLabel10", "Zahllast:", "QRLabel15", &QRLabel15, 37.04},
    };
    for (const Row &row : rows) {
        Named(summary->addLabel(QString::fromLatin1(row.caption), QRectF(0, row.top, 47.62, 5.29)), row.captionName)
            ->font = total;
        *row.value = designLabel(summary, row.valueName, QRectF(47.62, row.top, 47.62, 5.03), Qt::AlignRight, total);
        (*row.value)->wordWrap = false;
    }

    AddEmptyPageFooter(*QuickRep1);
}

void TPreviewForm3::reportShowSteps()
{
    const InputTaxPeriod period = InputTaxPeriodFor(PeriodTo, PeriodKind);
    const QString selection = InputTaxFilterText(period);

    // The listing's bookings first: they are read once, and the totals are formed from the rows
    // read for the listing.
    KTRechnungen1.open();
    KTRechnungen1.applyFilter(selection);
    KTart1.open();

    ComputeTotals(selection);
    // Each tax is rounded once; the amount payable is the difference of the rounded taxes, so
    // that it is always the difference of the two printed figures.
    const Money outputTax = m_accounts.income().taxAt(UstSatz);
    const Money inputTax = m_accounts.expenditure().taxAt(UstSatz);
    const Money payable = outputTax - inputTax;
    OutputTax = outputTax.count();
    InputTax = inputTax.count();
    TaxPayable = payable.count();

    QRLabel11->caption = m_accounts.income().text();
    QRLabel12->caption = m_accounts.expenditure().text();
    QRLabel13->caption = outputTax.text();
    QRLabel14->caption = inputTax.text();
    QRLabel15->caption = payable.text();

    QRLabel5->caption = InputTaxTitle(TitlePrefix, PeriodTo, PeriodKind);
}

void TPreviewForm3::ComputeTotals(const QString &selection)
{
    SumIn = 0;
    SumOut = 0;
    // The filter is set before the table opens, so that an open reads the period's rows only:
    // the same rows as filter off, text, filter on after the open, without the whole table.
    KTrechnungen2.setFiltered(false);
    KTrechnungen2.setFilter(selection);
    KTrechnungen2.setFiltered(true);
    struct CloseAfterPass
    {
        Table &table;
        ~CloseAfterPass() { table.close(); }
    } closeAfterPass{KTrechnungen2};

    // The accounts that the group walk will show; a booking of any other key gets a group of
    // the deleted account, a booking without a key the group "ohne Konto".
    std::set<qint32> listed;
    {
        Table accounts;
        accounts.setDatabase(KTart1.database());
        accounts.setTableName(QStringLiteral("Art"));
        accounts.setReadOnly(true);
        accounts.open();
        listed = ListedAccounts(accounts);
    }
    m_unlistedAccounts.clear();
    m_unlistedGroups.clear();

    // The sums of all accounts together, over the same bookings as the listing's (the rows it
    // holds, or one grouped query); account 1 is the income, whatever its name and whatever the
    // settings name as the income account. Each booking counts at the cents its line shows, so
    // that the printed lines add up to the printed totals.
    m_accounts = AccountPass(IncomeAccountKey);
    bool anyUnlisted = false;
    for (const Table::CentSum &group :
         KTRechnungen1.centSumsBy(QStringLiteral("ArtRechnung"), QStringLiteral("Rechnungsbetrag netto"))) {
        const AccountKey account = AccountOf(group.group);
        m_accounts.add(account, group.sum);
        anyUnlisted = anyUnlisted || !account || !listed.count(*account);
    }
    SumIn = m_accounts.income().count();
    SumOut = m_accounts.expenditure().count();
    if (!anyUnlisted)
        return;

    // Bookings the account list does not show are listed in groups of their own: only then are
    // the period's rows read here.
    std::map<AccountKey, std::unique_ptr<UnlistedGroup>> unlistedBookings;
    KTrechnungen2.open();
    const int fima = KTrechnungen2.fieldByName(QStringLiteral("Fima"))->index();
    const int invoiceDate = KTrechnungen2.fieldByName(QStringLiteral("Rechnungsdatum"))->index();
    const int paymentDate = KTrechnungen2.fieldByName(QStringLiteral("Zahlungseingang"))->index();
    const int amountField = KTrechnungen2.fieldByName(QStringLiteral("Rechnungsbetrag netto"))->index();
    const int accountField = KTrechnungen2.fieldByName(QStringLiteral("ArtRechnung"))->index();
    const int rows = KTrechnungen2.recordCount();
    for (int row = 0; row < rows; ++row) {
        const AccountKey account = AccountOf(KTrechnungen2.valueAt(row, accountField));
        if (account && listed.count(*account))
            continue;
        std::unique_ptr<UnlistedGroup> &group = unlistedBookings[account];
        if (!group)
            group = std::make_unique<UnlistedGroup>();
        group->bookings.addRow({KTrechnungen2.displayTextAt(row, fima), KTrechnungen2.displayTextAt(row, invoiceDate),
                                KTrechnungen2.displayTextAt(row, paymentDate),
                                KTrechnungen2.displayTextAt(row, amountField)});
    }
    for (const UnlistedAccount &unlisted : m_accounts.unlisted(listed)) {
        m_unlistedAccounts.addRow({unlisted.key ? QString::number(*unlisted.key) : QString(), unlisted.name});
        m_unlistedGroups.push_back(std::move(unlistedBookings[unlisted.key]));
    }
}

void TPreviewForm3::closeTables()
{
    KTart1.close();
    KTRechnungen1.close();
}
