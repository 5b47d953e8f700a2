#include "reports/qd1u4.h"

#include "base/formatsettings.h"
#include "base/money.h"
#include "data/field.h"
#include "printing/band.h"
#include "printing/fonts.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "session/sharedstate.h"

TPreviewForm1 *PreviewForm1 = nullptr;

TPreviewForm1::TPreviewForm1(QWidget *parent) : ReportWindow(QStringLiteral("Quorvadin- Buchungsliste"), parent)
{
    setupData();
    setupReport();
}

void TPreviewForm1::setupData()
{
    KTRechnungen1.setTableName(QStringLiteral("Rechnungen"));
    DSRechnungen1.setDataSet(&KTRechnungen1);
    KTArt1.setTableName(QStringLiteral("Art"));
    KTArt1.setMasterSource(&DSRechnungen1);
    KTArt1.setMasterFields(QStringLiteral("ID -> ArtRechnung"));
    // The list only reads the accounts: they are read once per list, not once per booking.
    KTArt1.setReadOnly(true);
    KTArt1.setHoldMasterRows(true);
}

void TPreviewForm1::bindTables(Database *database)
{
    KTRechnungen1.setDatabase(database);
    KTArt1.setDatabase(database);
}

void TPreviewForm1::setupReport()
{
    QuickRep1->DataSet = &m_rechnungenData;
    QuickRep1->PrintIfEmpty = false;
    QuickRep1->ShowProgress = false;
    AddPageHeader(*QuickRep1);

    const QFont bold = ArialFont(10, true);

    Band *title = QuickRep1->addBand(BandKind::Title, 17.99, QStringLiteral("TitleBand1"));
    QRLabel1 = title->addLabel(QString(), QRectF(0, 0, 0, 6.35));
    Named(QRLabel1, "QRLabel1");
    QRLabel1->autoSize = true;
    QRLabel1->font = ArialFont(12, true);

    Band *columns = QuickRep1->addBand(BandKind::ColumnHeader, 7.41, QStringLiteral("ColumnHeaderBand1"));
    struct Heading
    {
        const char *name;
        const char *caption;
        QRectF box;
    };
    const Heading headings[] = {
        {"QRLabel4", "Firma", QRectF(0, 0, 18.00, 5.29)},
        {"QRLabel8", "Konto", QRectF(80.96, 0, 30.16, 5.29)},
        {"QRLabel5", "Rechnung", QRectF(113.24, 0, 20.11, 5.29)},
        {"QRLabel6", "Zahlung", QRectF(138.11, 0, 20.11, 5.29)},
        {"QRLabel7", "Nettobetrag", QRectF(158.75, 0, 20.11, 5.29)},
    };
    for (const Heading &h : headings)
        Named(columns->addLabel(QString::fromUtf8(h.caption), h.box), h.name)->font = bold;

    // The fields print in the report font.
    Band *detail = QuickRep1->addBand(BandKind::Detail, 5.29, QStringLiteral("DetailBand1"));
    // Each text keeps its one line; one too wide for its box prints smaller instead of running into
    // the next column or being cut.
    Named(detail->addDataText(&m_rechnungenData, QStringLiteral("Fima"), QRectF(0, 0, 80.00, 5.29)), "QRDBText1")
        ->wordWrap = false;
    Named(detail->addDataText(&m_artData, QStringLiteral("Art"), QRectF(81.00, 0, 30.00, 5.29)), "QRDBText5")
        ->wordWrap = false;
    Named(detail->addDataText(&m_rechnungenData, QStringLiteral("Rechnungsdatum"), QRectF(113.00, 0, 20.00, 5.29),
                              Qt::AlignRight),
          "QRDBText2");
    Named(detail->addDataText(&m_rechnungenData, QStringLiteral("Zahlungseingang"), QRectF(138.00, 0, 20.00, 5.29),
                              Qt::AlignRight),
          "QRDBText3");
    ReportControl *amount = Named(detail->addDataText(&m_rechnungenData, QStringLiteral("Rechnungsbetrag Netto"),
                                                      QRectF(159.00, 0, 20.00, 5.29), Qt::AlignRight),
                                  "QRDBText4");
    // From 100 000 on an amount is wider than its 20 mm: it keeps its line in a smaller font.
    amount->wordWrap = false;

    Band *summary = QuickRep1->addBand(BandKind::Summary, 10.58, QStringLiteral("SummaryBand1"));
    QRLabel9 = summary->addLabel(QString(), QRectF(116.42, 0, 60.85, 5.29), Qt::AlignRight);
    Named(QRLabel9, "QRLabel9");
    QRLabel9->font = bold;
    QRLabel9->wordWrap = false;

    AddStandardPageFooter(*QuickRep1);
}

void TPreviewForm1::reportShowSteps()
{
    // The same text as the journal's, so that the list holds the bookings the grid shows. Set on
    // the closed table, it makes the open read the selection's rows only, not the whole table
    // first; the rows are the same as after opening and filtering.
    const QString filter = JournalFilterText(KontoIndex, KontenListe, PeriodFrom, PeriodTo);
    KTArt1.open();
    if (KTRechnungen1.active()) {
        KTRechnungen1.applyFilter(filter);
    } else {
        KTRechnungen1.setFilter(filter);
        KTRechnungen1.setFiltered(true);
        KTRechnungen1.open();
    }
    QRLabel1->caption = TitleText;
    // Each booking counts at the cents its line shows, so that the lines add up to the total.
    Money total;
    // Read the rows in place: moving the table would make the linked account table re-read its
    // row for every booking just to be summed.
    const int amountField = KTRechnungen1.fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->index();
    const int rows = KTRechnungen1.recordCount();
    for (int row = 0; row < rows; ++row)
        total += KTRechnungen1.currencyAt(row, amountField).roundedToCents();
    KTRechnungen1.first();
    QRLabel9->caption = QStringLiteral("Summe: ") + total.text();
}

void TPreviewForm1::closeTables()
{
    KTRechnungen1.close();
    KTArt1.close();
}
