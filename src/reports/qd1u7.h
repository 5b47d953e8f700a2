// The income/expenditure statement window: the preview frame with one line per account.
#pragma once

#include "reports/reportwindow.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <unordered_map>

#include "data/datasource.h"
#include "data/table.h"
#include "printing/tabledataset.h"

class Database;
class Field;
class ReportLabel;

class TPreviewForm2 : public ReportWindow
{
public:
    // Touches no database: the window is created before anything is connected.
    explicit TPreviewForm2(QWidget *parent = nullptr);

    Table KTArt1;             // the report's data set: one line per account
    Field *KTArt1ID = nullptr;
    Field *KTArt1Art = nullptr;
    Field *KTArt1CAL_SumIn = nullptr;
    Field *KTArt1CAL_SumOut = nullptr;
    Table KTRechnungen1;      // the period's bookings, for the sums only

    // The labels the show steps fill: the title, the two totals and the profit.
    ReportLabel *QRLabel1 = nullptr;
    ReportLabel *QRLabel7 = nullptr;
    ReportLabel *QRLabel8 = nullptr;
    ReportLabel *QRLabel12 = nullptr;

    float Profit = 0;         // SumIn - SumOut
    float SumIn = 0;          // the period's bookings on the income account
    float SumOut = 0;         // all other bookings of the period
    QString TitleText;        // written by the menu command

    void ComputeTotals();
    void KTArt1CalcFields(Table &DataSet);

protected:
    // The report's own show steps; the frame's closing steps follow them.
    void ReportShowSteps() override;
    void CloseTables() override;
    void BindTables(Database *database) override;

private:
    void setupData();
    void setupReport();
    // The single-precision sum of every account's bookings, from one pass over the bookings.
    const std::unordered_map<qint32, float> &accountSums();

    TableDataSet m_artData{&KTArt1};
    // Tells the window when the bookings' rows change, so that the account sums are formed again.
    DataSource m_bookingsSource{&KTRechnungen1};
    std::unique_ptr<DataLink> m_bookingsLink;
    std::unordered_map<qint32, float> m_accountSums;
    bool m_accountSumsValid = false;
};

extern TPreviewForm2 *PreviewForm2;
