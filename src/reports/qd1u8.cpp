#include "reports/qd1u8.h"

#include "base/formatsettings.h"
#include "data/field.h"
#include "journal/qd1u1.h"
#include "journal/sharedstate.h"
#include "printing/band.h"
#include "printing/report.h"
#include "reports/previewframe.h"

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
    KTRechnungen1.addField(QStringLiteral("ID"), FieldType::AutoInc)->setReadOnly(true);
    KTRechnungen1.addField(QStringLiteral("Fima"), FieldType::String, 50);
    KTRechnungen1.addField(QStringLiteral("ArtRechnung"), FieldType::Integer);
    KTRechnungen1.addField(QStringLiteral("Rechnungsdatum"), FieldType::Date);
    KTRechnungen1.addField(QStringLiteral("Zahlungseingang"), FieldType::Date);
    KTRechnungen1.addField(QStringLiteral("Rechnungsbetrag Netto"), FieldType::Currency);
    KTRechnungen1.addField(QStringLiteral("bar"), FieldType::Boolean);
    KTRechnungen1.addField(QStringLiteral("netto"), FieldType::Boolean);

    // No declared fields: the columns come from the table.
    KTrechnungen2.setTableName(QStringLiteral("Rechnungen"));
}

void TPreviewForm3::BindTables(Database *database)
{
    KTart1.setDatabase(database);
    KTRechnungen1.setDatabase(database);
    KTrechnungen2.setDatabase(database);
}

QString TPreviewForm3::headingPrefix() const
{
    // IF(KTart1.Art = 'Einnahmen', '', 'Ausgaben - '): an exact comparison.
    const QString art = m_artData.displayText(QStringLiteral("Art"));
    return art == QStringLiteral("Einnahmen") ? QString() : QStringLiteral("Ausgaben - ");
}

QString TPreviewForm3::headingName() const
{
    // IF(KTart1.Art = 'Einnahmen', 'Einnahmen', KTart1.Art)
    const QString art = m_artData.displayText(QStringLiteral("Art"));
    return art == QStringLiteral("Einnahmen") ? QStringLiteral("Einnahmen") : art;
}

void TPreviewForm3::setupReport()
{
    QuickRep1->DataSet = &m_artData;
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->ShowProgress = true;
    AddPageHeader(*QuickRep1);

    auto named = [](auto *control, const char *name) {
        control->name = QString::fromLatin1(name);
        return control;
    };
    // Before the first statement, and after a failed show step, the labels keep their design texts.
    auto designLabel = [&](Band *band, const char *name, QRectF box, Qt::Alignment alignment, const QFont &font) {
        ReportLabel *label = named(band->addLabel(QString::fromLatin1(name), box, alignment), name);
        label->font = font;
        return label;
    };

    Band *title = QuickRep1->addBand(BandKind::Title, 10.58, QStringLiteral("TitleBand1"));
    QRLabel5 = designLabel(title, "QRLabel5", QRectF(0.79, 0, 187.85, 6.61), Qt::AlignHCenter, ArialFont(16, true));

    // The group header of the sub-detail: printed once per account, before its bookings.
    Band *group = QuickRep1->addBand(BandKind::GroupHeader, 12.96, QStringLiteral("ColumnHeaderBand1"));
    const QFont heading = ArialFont(12, true);
    named(group->addExpression([this] { return headingPrefix(); }, QRectF(0, 3.17, 31.75, 5.29)), "QRExpr2")->font =
        heading;
    named(group->addExpression([this] { return headingName(); }, QRectF(31.75, 3.17, 105.83, 5.29)), "QRExpr1")->font =
        heading;
    const QFont italic = ArialFont(10, false, true);
    named(group->addLabel(QStringLiteral("Firma"), QRectF(0, 8.47, 74.08, 4.50)), "QRLabel1")->font = italic;
    named(group->addLabel(QStringLiteral("Rechnungsdatum"), QRectF(71.44, 8.47, 29.10, 4.50)), "QRLabel2")->font =
        italic;
    named(group->addLabel(QStringLiteral("Ein/Ausgang"), QRectF(105.83, 8.47, 21.17, 4.50)), "QRLabel3")->font = italic;
    named(group->addLabel(QStringLiteral("Nettobetrag"), QRectF(132.29, 8.47, 21.17, 4.50)), "QRLabel4")->font = italic;

    // One line per selected booking of the account, in the report font; one blank line for an
    // account without any.
    Band *sub = QuickRep1->addBand(BandKind::SubDetail, 5.03, QStringLiteral("QRSubDetail1"));
    sub->dataSet = &m_rechnungenData;
    sub->headerBand = group;
    sub->PrintIfEmpty = true;
    named(sub->addDataText(&m_rechnungenData, QStringLiteral("Fima"), QRectF(0, 0, 74.08, 4.50)), "QRDBText2");
    named(sub->addDataText(&m_rechnungenData, QStringLiteral("Rechnungsdatum"), QRectF(79.38, 0, 21.17, 4.50)),
          "QRDBText3");
    named(sub->addDataText(&m_rechnungenData, QStringLiteral("Zahlungseingang"), QRectF(105.83, 0, 21.17, 4.50)),
          "QRDBText4");
    named(sub->addDataText(&m_rechnungenData, QStringLiteral("Rechnungsbetrag Netto"), QRectF(132.29, 0, 21.17, 4.50)),
          "QRDBText5");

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
        named(summary->addLabel(QString::fromLatin1(row.caption), QRectF(0, row.top, 47.62, 5.29)), row.captionName)
            ->font = total;
        *row.value = designLabel(summary, row.valueName, QRectF(47.62, row.top, 47.62, 5.03), Qt::AlignRight, total);
    }

    AddEmptyPageFooter(*QuickRep1);
}

void TPreviewForm3::ReportShowSteps()
{
    useDatabase();
    const InputTaxPeriod period = InputTaxPeriodFor(PeriodTo, PeriodKind);
    const QString selection = InputTaxFilterText(period);

    ComputeTotals(selection);
    OutputTax = static_cast<float>(static_cast<double>(SumIn) * static_cast<double>(UstRate));
    InputTax = static_cast<float>(static_cast<double>(SumOut) * static_cast<double>(UstRate));
    TaxPayable = static_cast<float>(static_cast<double>(OutputTax) - static_cast<double>(InputTax));

    QRLabel11->caption = MoneyText(SumIn);
    QRLabel12->caption = MoneyText(SumOut);
    QRLabel13->caption = MoneyText(OutputTax);
    QRLabel14->caption = MoneyText(InputTax);
    QRLabel15->caption = MoneyText(TaxPayable);

    KTRechnungen1.open();
    KTRechnungen1.applyFilter(selection);
    KTart1.open();

    QRLabel5->caption = InputTaxTitle(TitlePrefix, PeriodTo, PeriodKind);
}

void TPreviewForm3::ComputeTotals(const QString &selection)
{
    SumIn = 0;
    SumOut = 0;
    // The filter is set before the table opens, so that the open reads the period's rows only:
    // the same rows as filter off, text, filter on after the open, without the whole table.
    KTrechnungen2.setFiltered(false);
    KTrechnungen2.setFilter(selection);
    KTrechnungen2.setFiltered(true);
    KTrechnungen2.open();
    struct CloseAfterPass
    {
        Table &table;
        ~CloseAfterPass() { table.close(); }
    } closeAfterPass{KTrechnungen2};

    // One pass over the bookings of all accounts together; account 1 is the income, whatever
    // its name and whatever the settings name as the income account.
    const int accountField = KTrechnungen2.fieldByName(QStringLiteral("ArtRechnung"))->index();
    const int amountField = KTrechnungen2.fieldByName(QStringLiteral("Rechnungsbetrag netto"))->index();
    const int rows = KTrechnungen2.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant account = KTrechnungen2.valueAt(row, accountField);
        const QVariant amount = KTrechnungen2.valueAt(row, amountField);
        const double value = amount.isValid() ? amount.toDouble() : 0.0;
        if (account.isValid() && account.toInt() == 1)
            SumIn = AddSingle(SumIn, value);
        else
            SumOut = AddSingle(SumOut, value);
    }
}

void TPreviewForm3::CloseTables()
{
    KTart1.close();
    KTRechnungen1.close();
}
