// The income/expenditure statement window: the preview frame with one line per account.
#pragma once

#include "reports/reportwindow.h"

#include <QString>
#include <QWidget>

#include "data/table.h"
#include "printing/chaineddataset.h"
#include "printing/memorydataset.h"
#include "printing/tabledataset.h"
#include "reports/accountpass.h"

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
    Table KTRechnungen1;      // the selection of the period's bookings, summed in the store

    // The labels the show steps fill: the title, the two totals and the profit.
    ReportLabel *QRLabel1 = nullptr;
    ReportLabel *QRLabel7 = nullptr;
    ReportLabel *QRLabel8 = nullptr;
    ReportLabel *QRLabel12 = nullptr;

    // Exact counts of ten-thousandths.
    qint64 Profit = 0;        // SumIn - SumOut
    qint64 SumIn = 0;         // the period's bookings on the income account
    qint64 SumOut = 0;        // all other bookings of the period
    QString TitleText;        // written by the menu command

    // The per-account sums and the totals of the selection, from the store.
    void ComputeTotals();
    void KTArt1CalcFields(Table &DataSet);

protected:
    // The report's own show steps; the frame's closing steps follow them.
    void reportShowSteps() override;
    void closeTables() override;
    void bindTables(Database *database) override;

private:
    void setupData();
    void setupReport();
    // The lines of the deleted accounts that still have bookings, and of the bookings without
    // an account, after the accounts' lines.
    void addUnlistedLines();

    TableDataSet m_artData{&KTArt1};
    // After the accounts: a line for each deleted account that still has bookings, and one for
    // the bookings without an account, so that the lines add up to the totals.
    MemoryDataSet m_unlistedLines{{QStringLiteral("Art"), QStringLiteral("CAL_SumIn"), QStringLiteral("CAL_SumOut")}};
    ChainedDataSet m_lines{&m_artData, &m_unlistedLines};
    AccountPass m_accounts; // the selection's sums by account, whole cents
};

extern TPreviewForm2 *PreviewForm2;
