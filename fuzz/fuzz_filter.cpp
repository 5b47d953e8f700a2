// The filter reader: a text either parses or fails with EDatabaseError; a parsed filter written
// out again parses to the same terms; and the journal table takes it or refuses it with
// EDatabaseError, never with undefined behaviour in the compile to SQL.
#include "base/exceptions.h"
#include "data/database.h"
#include "data/filterexpression.h"
#include "data/table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace {

// Gives each term one fixed spelling, so a Bool term on netto comes out as [netto]=true and
// several terms are joined by " and ". A condition without terms gives an empty string, which
// ParseFilter must then read as no terms again.
QString writeOut(const FilterCondition &condition)
{
    QStringList terms;
    for (const FilterTerm &term : condition.terms) {
        const char *op = term.op == FilterTerm::Op::Equal ? "=" : term.op == FilterTerm::Op::GreaterOrEqual ? ">=" : "<=";
        // A Bool is written as a word because toLongLong would turn true into 1, and sameTerms
        // also compares the value's type.
        const QString value = term.value.typeId() == QMetaType::Bool ? (term.value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                                                      : QString::number(term.value.toLongLong());
        terms << QLatin1Char('[') + term.field + QLatin1Char(']') + QLatin1String(op) + value;
    }
    return terms.join(QStringLiteral(" and "));
}

// Order counts: the same terms in another sequence are unequal. The type ids are compared as well
// because QVariant's own comparison converts between numeric types and would take true and 1 as
// equal.
bool sameTerms(const FilterCondition &a, const FilterCondition &b)
{
    if (a.terms.size() != b.terms.size())
        return false;
    for (size_t i = 0; i < a.terms.size(); ++i) {
        const FilterTerm &x = a.terms[i], &y = b.terms[i];
        if (x.field != y.field || x.op != y.op || x.value.typeId() != y.value.typeId() || x.value != y.value)
            return false;
    }
    return true;
}

// Members are destroyed in reverse order: the table before the database it was given, and both
// before the temporary folder is removed.
struct Journal
{
    QTemporaryDir dir;
    Database db;
    std::unique_ptr<Table> table;

    Journal()
    {
        const QString path = dir.filePath(QStringLiteral("qd1.mdb"));
        QFile schema(QStringLiteral(QD_SCHEMA_FILE));
        if (!schema.open(QIODevice::ReadOnly))
            std::abort();
        sqlite3 *raw = nullptr;
        if (sqlite3_open(path.toUtf8().constData(), &raw) != SQLITE_OK
            || sqlite3_exec(raw, schema.readAll().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_exec(raw, "INSERT INTO Rechnungen (Fima, ArtRechnung, Zahlungseingang, \"Rechnungsbetrag Netto\", netto) "
                          "VALUES ('a', 1, 37742, 10000, 0)", nullptr, nullptr, nullptr);
        // The plain SQLite connection only lays the file and is closed before db opens the same
        // path.
        sqlite3_close(raw);
        db.setDatabaseName(path);
        db.open();
        table = std::make_unique<Table>(&db, QStringLiteral("Rechnungen"));
        table->open();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built at the first input that gets here and kept for the whole process, so schema and
    // booking are laid once and the table's state carries over between inputs.
    static Journal journal;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    FilterCondition parsed;
    try {
        parsed = ParseFilter(text);
    } catch (const EDatabaseError &) {
        // A refusal ends this input normally; an exception of another type is not caught and ends
        // the run.
        return 0;
    }
    const QString again = writeOut(parsed);
    try {
        if (!sameTerms(ParseFilter(again), parsed))
            std::abort();
    } catch (const EDatabaseError &) {
        std::abort(); // what was read must read again
    }

    try {
        journal.table->applyFilter(text);
        // The constructor inserts a single booking, so a filter leaves 1 record or 0.
        if (journal.table->recordCount() > 1)
            std::abort();
    } catch (const EDatabaseError &) {
    }
    return 0;
}
