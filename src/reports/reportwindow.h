// What the four report windows have in common: the preview frame, and the show and close
// events that run the report's own steps around the frame's.
#pragma once

#include <QString>
#include <QWidget>

class Database;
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

    // The database of the window's tables. Unset, the main window's qdDb1 is used.
    void setDatabase(Database *database);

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
    // Puts the report's tables on a database.
    virtual void BindTables(Database *) {}
    // Binds the tables to the main window's database unless a database was given.
    void useDatabase();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Database *m_database = nullptr;
};

// Adds an amount to a single-precision running total: the sum is formed in extended precision
// and rounded to single at once, so large totals keep the single's steps (1/64 from 131 072 on)
// exactly as the printed figure shows them.
inline float AddSingle(float total, double amount)
{
    return static_cast<float>(static_cast<long double>(total) + static_cast<long double>(amount));
}
