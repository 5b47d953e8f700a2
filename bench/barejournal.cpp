/*
 * Shows the bookings of one payment period in a table, read from SQLite in a single pass. The
 * window's constructor opens the store, gives the model its account names, prepares the one SELECT
 * and fills the table through showPeriod, which can be called again with other bounds. showPeriod
 * copies the result into a vector and hands it to the model in one reset, so painting works from
 * memory alone. Dates and amounts stay numbers in the rows and become text only when the view asks
 * for a cell.
 */
#include "barejournal.h"

#include "bareformat.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <sqlite3.h>

namespace bare {

namespace {

// Columns counts the entries before it. The titles in headerData and the widths in the constructor
// follow this order, so a new column needs a place in each.
enum Column { Fima, Account, InvoiceDate, PaymentDate, Amount, Netto, Columns };

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
}

QString TextAt(sqlite3_stmt *stmt, int column)
{
    // A NULL column gives a null pointer and zero bytes, which become a null QString.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

} // namespace

void JournalModel::setRows(std::vector<Booking> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int JournalModel::rowCount(const QModelIndex &parent) const
{
    // Rows of a table have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    const Booking &row = m_rows[size_t(index.row())];
    // The flag shows as a check box alone: asked for its text, this column falls through to the
    // default case and gives nothing.
    if (role == Qt::CheckStateRole && index.column() == Netto)
        return row.netto ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case Fima:
        return row.fima;
    case Account:
        // A key without a name in m_accounts also shows as empty text, since value() falls back to
        // an empty string.
        return row.hasAccount ? m_accounts.value(row.account) : QString();
    case InvoiceDate:
        return row.hasInvoiceDate ? DateText(row.invoiceDate) : QString();
    case PaymentDate:
        return row.hasPaymentDate ? DateText(row.paymentDate) : QString();
    case Amount:
        return row.hasAmount ? MoneyText(row.amount) : QString();
    default:
        return QVariant();
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const titles[] = {"Fima", "Konto", "Rechnungsdatum", "Zahlungsdatum", "Betrag netto", "netto"};
    return QString::fromLatin1(titles[section]);
}

JournalWindow::JournalWindow(const QString &path, qint64 from, qint64 to)
{
    // Without the CREATE flag a missing file is an error, not a new empty database.
    check(sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr), m_db);
    QHash<qint64, QString> names;
    sqlite3_stmt *accounts = nullptr;
    check(sqlite3_prepare_v2(m_db, "SELECT ID, Art FROM Art ORDER BY ID", -1, &accounts, nullptr), m_db);
    while (sqlite3_step(accounts) == SQLITE_ROW) {
        // The first account of a key is the one shown.
        const qint64 id = sqlite3_column_int64(accounts, 0);
        if (!names.contains(id))
            names.insert(id, TextAt(accounts, 1));
    }
    sqlite3_finalize(accounts);
    m_model.setAccounts(std::move(names));
    // Both bounds are inclusive. A booking without a payment date meets neither comparison and is
    // left out.
    check(sqlite3_prepare_v2(m_db, "SELECT Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                   "\"Rechnungsbetrag Netto\", netto FROM Rechnungen "
                                   "WHERE ID IN (SELECT ID FROM Rechnungen WHERE Zahlungseingang >= ? "
                                   "AND Zahlungseingang <= ?) ORDER BY ID",
                             -1, &m_select, nullptr), m_db);

    // The program's main window and its grid columns.
    m_window = std::make_unique<QWidget>();
    m_window->resize(772, 533);
    auto *layout = new QVBoxLayout(m_window.get());
    m_view = new QTableView(m_window.get());
    m_view->verticalHeader()->setDefaultSectionSize(16);
    m_view->setModel(&m_model);
    m_view->setWordWrap(false);
    const int widths[] = {348, 121, 90, 90, 72, 27};
    for (int column = 0; column < Columns; ++column)
        m_view->setColumnWidth(column, widths[column]);
    layout->addWidget(m_view);
    // Needs the prepared statement, the model and the view, so it comes after all three are set
    // up.
    showPeriod(from, to);
    m_window->show();
}

JournalWindow::~JournalWindow()
{
    // The view goes while its model still exists, and the statement goes before the connection,
    // because sqlite3_close refuses while a statement is open.
    m_window.reset();
    sqlite3_finalize(m_select);
    sqlite3_close(m_db);
}

void JournalWindow::showPeriod(qint64 from, qint64 to)
{
    // A statement that has been stepped takes new bindings only after a reset.
    sqlite3_reset(m_select);
    sqlite3_bind_int64(m_select, 1, from);
    sqlite3_bind_int64(m_select, 2, to);
    std::vector<Booking> rows;
    while (sqlite3_step(m_select) == SQLITE_ROW) {
        Booking row;
        row.fima = TextAt(m_select, 0);
        // SQLite reads NULL as 0, so without these flags a missing date would show as 30.12.1899
        // and a missing amount as 0,00 €.
        row.hasAccount = sqlite3_column_type(m_select, 1) != SQLITE_NULL;
        row.account = sqlite3_column_int64(m_select, 1);
        row.hasInvoiceDate = sqlite3_column_type(m_select, 2) != SQLITE_NULL;
        row.invoiceDate = sqlite3_column_double(m_select, 2);
        row.hasPaymentDate = sqlite3_column_type(m_select, 3) != SQLITE_NULL;
        row.paymentDate = sqlite3_column_double(m_select, 3);
        row.hasAmount = sqlite3_column_type(m_select, 4) != SQLITE_NULL;
        row.amount = sqlite3_column_int64(m_select, 4);
        row.netto = sqlite3_column_int(m_select, 5) != 0;
        rows.push_back(std::move(row));
    }
    m_model.setRows(std::move(rows));
    m_view->scrollToTop();
}

} // namespace bare
