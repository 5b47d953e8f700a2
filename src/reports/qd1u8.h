// The input-tax statement window: the preview frame with the bookings subject to VAT by account.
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

class TPreviewForm3 : public QWidget
{
public:
    // Touches no database: the window is created before anything is connected.
    explicit TPreviewForm3(QWidget *parent = nullptr);
    ~TPreviewForm3() override;

    // The database of the window's tables. Unset, the main window's qdDb1 is used.
    void setDatabase(Database *database);

    PreviewFrame *Frame;
    Report *QuickRep1;        // the frame's report
    PreviewControl *QRPreview1;
    QLabel *Label1;

    Table KTart1;             // the report's data set: one group per account
    DataSource DSart1;
    Table KTRechnungen1;      // the current account's bookings (ArtRechnung -> ID)
    Table KTrechnungen2;      // the totals pass only

    QString TitlePrefix;      // written by the menu commands
    quint8 PeriodKind = 0;    // 0 month, 1 quarter, 2 year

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
    TableDataSet m_artData{&KTart1};
    TableDataSet m_rechnungenData{&KTRechnungen1}; // the sub-detail band's data set
};

extern TPreviewForm3 *PreviewForm3;
