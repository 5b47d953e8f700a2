// What a post writes into the store, column by column: text cut to fifty characters, dates as
// REAL day counts, the amount as an INTEGER of ten-thousandths, Yes/No as 0 or 1 and never
// empty, NULL as the empty value of every other column.
#include "tablefixture.h"

#include <ostream>

namespace {

struct StoreCase
{
    const char *name;
    bool update;                // false: a new booking; true: a change of a stored one
    const char *column;         // written through the journal's field of the same name
    void (*write)(Field &);     // nullptr: the field is left as it is
    const char *storedType;     // SQLite's typeof()
    QVariant stored;            // invalid for NULL
};

void PrintTo(const StoreCase &c, std::ostream *os) { *os << c.name; }

class StoreRules : public TableTest, public ::testing::WithParamInterface<StoreCase>
{
};

TEST_P(StoreRules, postWritesEachValueInItsStoredForm)
{
    const StoreCase &c = GetParam();
    if (c.update) {
        // As another program may leave them: both flags set, or empty.
        const qint64 id = store.addBooking(QStringLiteral("Alt"), 1, 37742, 37742, 10000, true);
        store.exec(QStringLiteral("UPDATE Rechnungen SET bar = 1 WHERE ID = %1").arg(id));
    }
    auto journal = makeJournal();
    journal->open();
    if (!c.update) {
        journal->insert();
        // The account the journal gives a new booking, so that the row counts as changed.
        journal->fieldByName(QStringLiteral("ArtRechnung"))->setAsInteger(1);
    }
    Field *field = journal->fieldByName(QString::fromUtf8(c.column));
    if (c.write)
        c.write(*field);
    if (!journal->modified())
        journal->fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("geändert"));
    journal->post();

    const auto rows = store.query(QStringLiteral("SELECT typeof(\"%1\"), \"%1\" FROM Rechnungen").arg(c.column));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString().toStdString(), std::string(c.storedType));
    EXPECT_EQ(rows[0][1].toString().toStdString(), c.stored.toString().toStdString());
}

const QString kFifty = QStringLiteral("Eine Buchung mit einem Text von genau fünfzig Zeic");

INSTANTIATE_TEST_SUITE_P(
    , StoreRules,
    ::testing::Values(
        StoreCase{"newBookingsUnsetCashFlagIsNo", false, "bar", nullptr, "integer", QVariant(qint64(0))},
        StoreCase{"newBookingsUnsetNettoFlagIsNo", false, "netto", nullptr, "integer", QVariant(qint64(0))},
        StoreCase{"newBookingsTickedNettoFlagIsOne", false, "netto", [](Field &f) { f.setAsBoolean(true); },
                  "integer", QVariant(qint64(1))},
        StoreCase{"newBookingsClearedNettoFlagIsNo", false, "netto", [](Field &f) { f.clear(); }, "integer",
                  QVariant(qint64(0))},
        StoreCase{"clearedFlagOfAStoredBookingIsNo", true, "bar", [](Field &f) { f.clear(); }, "integer",
                  QVariant(qint64(0))},
        StoreCase{"untickedFlagOfAStoredBookingIsNo", true, "netto", [](Field &f) { f.setAsBoolean(false); },
                  "integer", QVariant(qint64(0))},
        StoreCase{"newBookingsUnsetTextIsNull", false, "Fima", nullptr, "null", QVariant()},
        StoreCase{"textIsCutToFiftyCharacters", false, "Fima",
                  [](Field &f) { f.setAsString(kFifty + QStringLiteral("hen und mehr")); }, "text",
                  QVariant(kFifty)},
        StoreCase{"newBookingsUnsetDateIsNull", false, "Rechnungsdatum", nullptr, "null", QVariant()},
        StoreCase{"typedDateIsARealDayCount", false, "Zahlungseingang",
                  [](Field &f) { f.setText(QStringLiteral("1.5.2003")); }, "real", QVariant(37742.0)},
        StoreCase{"clearedDateOfAStoredBookingIsNull", true, "Zahlungseingang", [](Field &f) { f.setText({}); },
                  "null", QVariant()},
        StoreCase{"newBookingsUnsetAmountIsNull", false, "Rechnungsbetrag Netto", nullptr, "null", QVariant()},
        StoreCase{"typedAmountIsAnIntegerOfTenThousandths", false, "Rechnungsbetrag Netto",
                  [](Field &f) { f.setText(QStringLiteral("-1.234,5678")); }, "integer",
                  QVariant(qint64(-12345678))},
        StoreCase{"accountIsAnInteger", true, "ArtRechnung", [](Field &f) { f.setAsInteger(17); }, "integer",
                  QVariant(qint64(17))}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
