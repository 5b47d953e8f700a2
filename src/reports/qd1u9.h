// The annual-closing cover sheet window: the preview frame with the two-page cover sheet.
#pragma once

#include <QWidget>

class PreviewControl;
class PreviewFrame;
class QLabel;
class Report;

class TPreviewForm4 : public QWidget
{
public:
    explicit TPreviewForm4(QWidget *parent = nullptr);
    ~TPreviewForm4() override;

    PreviewFrame *Frame;
    Report *QuickRep1;
    PreviewControl *QRPreview1;
    QLabel *Label1;

    void RunPreview();
    void UpdatePageInfo();
    qint32 PageCount() const;

    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupReport();
    // The cover sheet's own show steps; the frame's closing steps follow them.
    void ReportShowSteps();
};

extern TPreviewForm4 *PreviewForm4;
