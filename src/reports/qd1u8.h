// The input-tax statement window: the preview frame with the bookings subject to VAT by account.
#pragma once

#include "reports/reportwindow.h"

#include <QString>
#include <QWidget>

#include "base/datetime.h"
#include "data/datasource.h"
#include "data/table.h"
#include "printing/chaineddataset.h"
#include "printing/memorydataset.h"
#include "printing/tabledataset.h"
#include "reports/accountpass.h"

#include <memory>
#include <vector>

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

    // Exact counts of ten-thousandths; the taxes are whole cents.
    qint64 SumIn = 0;         // net total of account 1
    qint64 SumOut = 0;        // net total of every other account
    qint64 OutputTax = 0;     // SumIn × UstSatz / 100, rounded to cents
    qint64 InputTax = 0;      // SumOut × UstSatz / 100, rounded to cents
    qint64 TaxPayable = 0;    // OutputTax - InputTax, as printed
    QString TitlePrefix;      // written by the menu commands
    quint8 PeriodKind = 0;    // 0 month, 1 quarter, 2 year

protected:
    // The report's own show steps; the frame's closing steps follow them.
    void reportShowSteps() override;
    void closeTables() override;
    void bindTables(Database *database) override;

private:
    void setupData();
    void setupReport();
    void ComputeTotals(const QString &selection);
    // The group heading's two parts, from the current account row.
    QString headingPrefix() const;
    QString headingName() const;

    // After the accounts, a group for each deleted account that still has bookings and one for
    // the bookings without an account: their rows are taken from the totals pass.
    struct UnlistedGroup
    {
        MemoryDataSet bookings{{QStringLiteral("Fima"), QStringLiteral("Rechnungsdatum"),
                                QStringLiteral("Zahlungseingang"), QStringLiteral("Rechnungsbetrag Netto")}};
    };
    // The sub-detail's rows: the current account's bookings, or those of an unlisted group.
    class GroupBookings : public ReportDataSet
    {
    public:
        explicit GroupBookings(TPreviewForm3 &form) : m_form(form) {}
        bool isOpen() const override { return current()->isOpen(); }
        void first() override { current()->first(); }
        void next() override { current()->next(); }
        bool eof() const override { return current()->eof(); }
        QString displayText(const QString &fieldName) const override { return current()->displayText(fieldName); }
        int position() const override { return current()->position(); }
        void setPosition(int row) override { current()->setPosition(row); }

    private:
        ReportDataSet *current() const;
        TPreviewForm3 &m_form;
    };

    TableDataSet m_artData{&KTart1};
    MemoryDataSet m_unlistedAccounts{{QStringLiteral("ID"), QStringLiteral("Art")}};
    std::vector<std::unique_ptr<UnlistedGroup>> m_unlistedGroups;
    ChainedDataSet m_groups{&m_artData, &m_unlistedAccounts};
    TableDataSet m_rechnungenData{&KTRechnungen1};
    GroupBookings m_groupBookings{*this}; // the sub-detail band's data set
    AccountPass m_accounts; // the period's sums, whole cents
};

extern TPreviewForm3 *PreviewForm3;
