// The annual-closing cover sheet window: the preview frame with the two-page cover sheet.
#pragma once

#include "reports/reportwindow.h"

#include <QFont>
#include <QWidget>
#include <map>

class ReportLabel;

class TPreviewForm4 : public ReportWindow
{
public:
    explicit TPreviewForm4(QWidget *parent = nullptr);

    // Page 1 (title band) and page 2 (detail band); QRLabel5, QRLabel1 and QRLabel11 are fixed.
    ReportLabel *QRLabel5 = nullptr, *QRLabel1 = nullptr, *QRLabel2 = nullptr, *QRLabel3 = nullptr,
                *QRLabel4 = nullptr, *QRLabel6 = nullptr, *QRLabel7 = nullptr, *QRLabel8 = nullptr,
                *QRLabel9 = nullptr;
    ReportLabel *QRLabel11 = nullptr, *QRLabel10 = nullptr, *QRLabel12 = nullptr, *QRLabel14 = nullptr,
                *QRLabel15 = nullptr, *QRLabel16 = nullptr, *QRLabel17 = nullptr, *QRLabel18 = nullptr,
                *QRLabel19 = nullptr, *QRLabel20 = nullptr;

protected:
    // The cover sheet's own show steps; the frame's closing steps follow them.
    void reportShowSteps() override;

private:
    void setupReport();
    // Sets a label's text; a text too wide for its box on one line gets a smaller font.
    void fill(ReportLabel *label, const QString &text);

    std::map<const ReportLabel *, QFont> m_designFonts;
};

extern TPreviewForm4 *PreviewForm4;
