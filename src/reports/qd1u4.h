// The booking list window: the preview frame with the report on the period's bookings.
#pragma once

#include "reports/reportwindow.h"

#include <QString>
#include <QWidget>

#include "data/datasource.h"
#include "data/table.h"
#include "printing/tabledataset.h"

class Database;
class ReportLabel;

class TPreviewForm1 : public ReportWindow
{
public:
    // Touches no database: the window is created before anything is connected.
    explicit TPreviewForm1(QWidget *parent = nullptr);

    Table KTRechnungen1;
    DataSource DSRechnungen1;
    Table KTArt1;             // follows the booking of KTRechnungen1 (ID -> ArtRechnung)

    // The labels the show steps fill: the title and the total.
    ReportLabel *QRLabel1 = nullptr;
    ReportLabel *QRLabel9 = nullptr;

    QString TitleText;        // written by the menu command

protected:
    // The report's own show steps; the frame's closing steps follow them.
    void reportShowSteps() override;
    void closeTables() override;
    void bindTables(Database *database) override;

private:
    void setupData();
    void setupReport();

    TableDataSet m_rechnungenData{&KTRechnungen1};
    TableDataSet m_artData{&KTArt1};
};

extern TPreviewForm1 *PreviewForm1;
