#include "reports/qd1u9.h"

#include "base/datetime.h"
#include "base/formatsettings.h"
#include "printing/band.h"
#include "printing/fonts.h"
#include "printing/pagerenderer.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "session/sharedstate.h"

TPreviewForm4 *PreviewForm4 = nullptr;

TPreviewForm4::TPreviewForm4(QWidget *parent) : ReportWindow(QStringLiteral("Quorvadin- Deckblatt Jahresabschluss"), parent)
{
    setupReport();
}

void TPreviewForm4::setupReport()
{
    // No data set: with PrintIfEmpty on, the title band and the detail band print once each,
    // and the detail band's height sends it to page 2.
    QuickRep1->DataSet = nullptr;
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->ShowProgress = true;
    AddPageHeader(*QuickRep1);

    // Every label is Arial bold in a fixed box; those the show steps fill start with their name.
    auto label = [this](Band *band, const char *name, const QString &caption, QRectF box, Qt::Alignment alignment,
                        qreal size) {
        ReportLabel *l = band->addLabel(caption.isNull() ? QString::fromLatin1(name) : caption, box, alignment);
        l->name = QString::fromLatin1(name);
        l->font = ArialFont(size, true);
        m_designFonts[l] = *l->font;
        return l;
    };
    const QString filled; // null: filled by the show steps
    const Qt::Alignment centred = Qt::AlignHCenter;

    Band *title = QuickRep1->addBand(BandKind::Title, 210.34, QStringLiteral("TitleBand1"));
    QRLabel5 = label(title, "QRLabel5", QStringLiteral("Jahresabschluss"), QRectF(0, 42.33, 188.65, 11.11), centred, 26);
    QRLabel1 = label(title, "QRLabel1", QStringLiteral("zum "), QRectF(0, 57.15, 187.85, 6.61), centred, 16);
    QRLabel2 = label(title, "QRLabel2", filled, QRectF(0, 65.62, 187.85, 6.61), centred, 16);
    QRLabel3 = label(title, "QRLabel3", filled, QRectF(0, 95.25, 188.65, 9.26), centred, 20);
    QRLabel4 = label(title, "QRLabel4", filled, QRectF(0, 105.83, 187.85, 6.61), centred, 16);
    QRLabel6 = label(title, "QRLabel6", filled, QRectF(0, 124.88, 187.85, 6.61), centred, 16);
    QRLabel7 = label(title, "QRLabel7", filled, QRectF(0.53, 133.35, 187.85, 6.61), centred, 16);
    QRLabel8 = label(title, "QRLabel8", filled, QRectF(0, 152.40, 187.85, 6.61), centred, 16);
    QRLabel9 = label(title, "QRLabel9", filled, QRectF(0, 162.98, 187.85, 6.61), centred, 16);

    Band *detail = QuickRep1->addBand(BandKind::Detail, 160.87, QStringLiteral("QRBand1"));
    QRLabel11 = label(detail, "QRLabel11", QStringLiteral("Angaben zum Jahresabschluss"),
                      QRectF(0, 23.28, 188.65, 9.26), centred, 20);
    const Qt::Alignment left = Qt::AlignLeft;
    QRLabel10 = label(detail, "QRLabel10", filled, QRectF(13.23, 42.33, 158.75, 6.61), left, 16);
    QRLabel12 = label(detail, "QRLabel12", filled, QRectF(13.23, 52.92, 158.75, 6.61), left, 16);
    // The postcode-and-town line stands 12.70 mm further right, under the street.
    QRLabel14 = label(detail, "QRLabel14", filled, QRectF(25.93, 61.38, 145.52, 6.61), left, 16);
    QRLabel15 = label(detail, "QRLabel15", filled, QRectF(13.23, 80.43, 158.75, 6.61), left, 16);
    QRLabel16 = label(detail, "QRLabel16", filled, QRectF(13.23, 91.02, 158.75, 6.61), left, 16);
    QRLabel17 = label(detail, "QRLabel17", filled, QRectF(13.23, 101.60, 158.75, 6.61), left, 16);
    QRLabel18 = label(detail, "QRLabel18", filled, QRectF(13.23, 112.18, 158.75, 6.61), left, 16);
    QRLabel19 = label(detail, "QRLabel19", filled, QRectF(13.23, 129.12, 158.75, 6.61), left, 16);
    QRLabel20 = label(detail, "QRLabel20", filled, QRectF(13.23, 139.70, 158.75, 6.61), left, 16);

    AddEmptyPageFooter(*QuickRep1);
}

void TPreviewForm4::fill(ReportLabel *label, const QString &text)
{
    // A company field holds up to 50 characters, and at 16 or 20 pt a long one with its prefix
    // is wider than the box. The box has room for one line only, so a second line would be cut
    // off: such a text keeps one line in a font just small enough for it.
    label->caption = text;
    label->font = FontToFitWidth(m_designFonts.at(label), text, label->boxMm.width());
}

void TPreviewForm4::reportShowSteps()
{
    // The period and the company data come from the store: without it they would print as
    // empty texts and a closing date of 1899.
    requireConnection();
    int firstYear, lastYear, month, day;
    DecodeDate(PeriodFrom, firstYear, month, day);
    DecodeDate(PeriodTo, lastYear, month, day);
    const TDateTime closingDate = EncodeDate(lastYear + 1, 1, 1) - 1;
    const TFirmendaten &f = Firmendaten;
    const QString blank = QStringLiteral(" ");

    fill(QRLabel2, DateToStr(closingDate));
    fill(QRLabel3, f.Firmenname);
    fill(QRLabel4, f.Branche);
    fill(QRLabel6, f.Strasse + blank + f.Hausnummer);
    fill(QRLabel7, f.PLZ + blank + f.Ort);
    fill(QRLabel8, QStringLiteral("Finanzamt: ") + f.Finanzamt);
    fill(QRLabel9, QStringLiteral("Steuernummer: ") + f.Steuernummer);

    fill(QRLabel10, QStringLiteral("Firma: ") + f.Firmenname);
    fill(QRLabel12, QStringLiteral("Sitz: ") + f.Strasse + blank + f.Hausnummer);
    fill(QRLabel14, f.PLZ + blank + f.Ort);
    fill(QRLabel15, QStringLiteral("Rechtsform: ") + f.Rechtsform);
    fill(QRLabel16, QStringLiteral("Geschäftsjahr: ") + DateToStr(EncodeDate(firstYear, 1, 1)) + QLatin1Char('-')
                        + DateToStr(closingDate));
    fill(QRLabel17, QStringLiteral("Betriebsgegenstand: ") + f.Betriebsgegenstand);
    fill(QRLabel18, QStringLiteral("Gewinnermittlung: ") + f.Gewinnermittlung);
    fill(QRLabel19, QStringLiteral("Finanzamt: ") + f.Finanzamt);
    fill(QRLabel20, QStringLiteral("Steuernummer: ") + f.Steuernummer);
}
