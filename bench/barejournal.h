// The bare journal: a plain window with a table view over a lean model of one period's
// bookings, read with one SELECT into a vector of rows and formatted only when shown.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QTableView;
class QWidget;

namespace bare {

struct Booking
{
    QString fima;
    qint64 account = 0;
    double invoiceDate = 0, paymentDate = 0;
    qint64 amount = 0;
    bool hasAccount = false, hasInvoiceDate = false, hasPaymentDate = false, hasAmount = false;
    bool netto = false;
};

// The columns the journal shows: Fima, Konto (the account's name), Rechnungsdatum,
// Zahlungsdatum, Betrag netto and netto as a check box.
class JournalModel : public QAbstractTableModel
{
public:
    void setAccounts(QHash<qint64, QString> names) { m_accounts = std::move(names); }
    void setRows(std::vector<Booking> rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QHash<qint64, QString> m_accounts;
    std::vector<Booking> m_rows;
};

class JournalWindow
{
public:
    // Opens the store, reads the accounts and shows the bookings paid between from and to.
    JournalWindow(const QString &path, qint64 from, qint64 to);
    ~JournalWindow();

    void showPeriod(qint64 from, qint64 to);
    int rows() const { return m_model.rowCount(); }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_select = nullptr;
    JournalModel m_model;
    std::unique_ptr<QWidget> m_window;
    QTableView *m_view = nullptr;
};

} // namespace bare
