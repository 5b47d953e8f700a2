// The input-tax statement window: the preview frame with the bookings subject to VAT by account.
#pragma once

#include "reports/reportwindow.h"

#include <QString>
#include <QWidget>

#include "base/datetime.h"
#include "data/datasource.h"
#include "data/table.h"
#include "printing/tabledataset.h"

class Database;
class Field;
class ReportLabel;

// The statement's period: the month (kind 0), quarter (1) or year (2) holding reference.
struct InputTaxPeriod
{
    TDateTime first = 0;
    TDateTime last = 0;
};
InputTaxPeriod InputTaxPeriodFor(TDateTime reference, quint8 periodKind);
// The selection of the statement: the period's payment dates, bookings with input tax only.
QString InputTaxFilterText(const InputTaxPeriod &period);
// "Vorsteuer, Mai 2003", "Vorsteuer, Quartal 2, 2003", "Vorsteuer, Jahr 2003".
QString InputTaxTitle(const QString &prefix, TDateTime reference, quint8 periodKind);

class TPreviewForm3 : public ReportWindow
{
public:
    // Touches no database: the window is created before anything is connected.
    explicit TPreviewForm3(QWidget *parent = nullptr);

    Table KTart1;             // the report's data set: one group per account
    Field *KTart1ID = nullptr;
    Field *KTart1Art = nullptr;
    DataSource DSart1;
    Table KTRechnungen1;      // the current account's bookings (ArtRechnung -> ID)
    Table KTrechnungen2;      // the totals pass only

    // The labels the show step fills: the title and the five values.
    ReportLabel *QRLabel5 = nullptr;
    ReportLabel *QRLabel11 = nullptr;
    ReportLabel *QRLabel12 = nullptr;
    ReportLabel *QRLabel13 = nullptr;
    ReportLabel *QRLabel14 = nullptr;
    ReportLabel *QRLabel15 = nullptr;

    float SumIn = 0;          // net total of account 1
    float SumOut = 0;         // net total of every other account
    float OutputTax = 0;
    float InputTax = 0;
    float TaxPayable = 0;
    QString TitlePrefix;      // written by the menu commands
    quint8 PeriodKind = 0;    // 0 month, 1 quarter, 2 year

protected:
    // The report's own show steps; the frame's closing steps follow them.
    void ReportShowSteps() override;
    void CloseTables() override;
    void BindTables(Database *database) override;

private:
    void setupData();
    void setupReport();
    void ComputeTotals(const QString &selection);
    // The group heading's two parts, from the current account row.
    QString headingPrefix() const;
    QString headingName() const;

    TableDataSet m_artData{&KTart1};
    TableDataSet m_rechnungenData{&KTRechnungen1}; // the sub-detail band's data set
};

extern TPreviewForm3 *PreviewForm3;
