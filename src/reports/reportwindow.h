// What the four report windows have in common: the preview frame, and the show and close
// events that run the report's own steps around the frame's.
#pragma once

#include <QString>
#include <QWidget>

class PreviewControl;
class PreviewFrame;
class QLabel;
class Report;

class ReportWindow : public QWidget
{
public:
    ~ReportWindow() override;

    PreviewFrame *Frame;
    Report *QuickRep1;          // the frame's report
    PreviewControl *QRPreview1;
    QLabel *Label1;             // "Seite p von n"

    void RunPreview();
    void UpdatePageInfo();
    qint32 PageCount() const;

    // The report's own show steps, then the frame's closing steps (all pages, page 1).
    void FormShow();
    // Stops a generation still running, then closes the report's tables.
    void FormClose();

protected:
    ReportWindow(const QString &caption, QWidget *parent);

    // The report's data selection, sums and labels.
    virtual void ReportShowSteps() = 0;
    // Closes the report's tables, in the report's order.
    virtual void CloseTables() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
