// The income/expenditure statement window: the preview frame with one line per account.
#pragma once

#include <QString>
#include <QWidget>

#include "data/datasource.h"
#include "data/table.h"
#include "printing/tabledataset.h"

class Database;
class PreviewControl;
class PreviewFrame;
class QLabel;
class Report;

class TPreviewForm2 : public QWidget
{
public:
    // Touches no database: the window is created before anything is connected.
    explicit TPreviewForm2(QWidget *parent = nullptr);
    ~TPreviewForm2() override;

    // The database of the window's tables. Unset, the main window's qdDb1 is used.
    void setDatabase(Database *database);

    PreviewFrame *Frame;
    Report *QuickRep1;        // the frame's report
    PreviewControl *QRPreview1;
    QLabel *Label1;

    Table KTArt1;             // the report's data set: one line per account
    Table KTRechnungen1;      // the period's bookings, for the sums only

    QString TitleText;        // written by the menu command

    void RunPreview();
    void UpdatePageInfo();
    qint32 PageCount() const;

    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupData();
    void setupReport();
    void useDatabase();
    // The report's own show steps; the frame's closing steps follow them.
    void ReportShowSteps();

    Database *m_database = nullptr;
    TableDataSet m_artData{&KTArt1};
};

extern TPreviewForm2 *PreviewForm2;
