// What the four report windows have in common: the preview frame, and the show and close
// events that run the report's own steps around the frame's.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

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

    // The database of the window's tables; whoever creates the window sets it (the program's
    // window factory: the main window's qdDb1).
    void setDatabase(Database *database);

    // A report command of the main menu: the show steps of this moment (run again when the
    // window is already shown), then the preview from page 1. When the show steps fail, their
    // error is shown once and no report: the window closes.
    void runCommand();

    void RunPreview();
    void UpdatePageInfo();
    qint32 PageCount() const;

    // The report's own show steps, then the frame's closing steps (all pages, page 1). False
    // when they failed; the error has then been shown.
    bool FormShow();
    bool showStepsFailed() const { return m_showStepsFailed; }

    // Whether the pages shown were made from the store connected now: not after a reconnect or a
    // switch to another store, which closed the tables they were made from, nor after show steps
    // that failed.
    bool pagesCurrent() const;
    // What the print buttons run first: pages that are not current are made afresh, the show
    // steps and the preview run again (with no connection: no page, the show steps' message).
    // False when the show steps failed; nothing is to be printed then.
    bool makePagesCurrent();
    // Stops a generation still running, then closes the report's tables.
    void FormClose();

protected:
    ReportWindow(const QString &caption, QWidget *parent);

    // The report's data selection, sums and labels.
    virtual void reportShowSteps() = 0;
    // Closes the report's tables, in the report's order.
    virtual void closeTables() {}
    // Puts the report's tables on a database.
    virtual void bindTables(Database *) {}
    // Fails with the data layer's error when a database is known but not connected.
    void requireConnection() const;
    // The show steps again over tables read afresh, a generation still running stopped first.
    bool runShowStepsAfresh();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Database *m_database = nullptr;
    bool m_showStepsFailed = false;
    bool m_showStepsDone = false; // the command ran them just before showing the window
    quint64 m_shownConnection = 0; // the connection the show steps last read from
    struct Selection;
    std::unique_ptr<Selection> m_shownSelection; // the period and account they read
};

