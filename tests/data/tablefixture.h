// A connected fresh store and the journal table declared as the main window declares it.
#pragma once

#include <gtest/gtest.h>

#include "data/database.h"
#include "data/journalfields.h"
#include "data/table.h"
#include "support/teststore.h"

#include <QStringList>
#include <memory>

class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.setDatabaseName(store.path());
        db.open();
    }

    // The journal with its persistent fields and the account lookup over `accounts`.
    std::unique_ptr<Table> makeJournal()
    {
        auto journal = std::make_unique<Table>(&db, QStringLiteral("Rechnungen"));
        AddJournalFields(*journal);
        journal->addLookupField(QStringLiteral("LU_ArtRechnung"), &accounts, QStringLiteral("ArtRechnung"),
                                QStringLiteral("ID"), QStringLiteral("Art"), 50);
        return journal;
    }

    // Account 1 and the new accounts "Miete" and "leer" (without bookings); bookings E1 (May)
    // and E-Juni (June) on account 1, M1, M-netto (net) and M2 in May on "Miete". Returns the
    // key of "Miete".
    qint64 addAccountsWithBookings()
    {
        const qint64 rent = store.addAccount(QStringLiteral("Miete"));
        store.addAccount(QStringLiteral("leer"));
        store.addBooking(QStringLiteral("E1"), 1, 37750, 37750, 10000);
        store.addBooking(QStringLiteral("M1"), int(rent), 37750, 37750, 10000);
        store.addBooking(QStringLiteral("M-netto"), int(rent), 37750, 37750, 10000, true);
        store.addBooking(QStringLiteral("E-Juni"), 1, 37780, 37780, 10000);
        store.addBooking(QStringLiteral("M2"), int(rent), 37760, 37760, 10000);
        return rent;
    }

    // The texts of a field over the rows of the view, walked from the first row.
    static QStringList walk(Table &table, const QString &field)
    {
        QStringList texts;
        table.first();
        while (!table.eof()) {
            texts << table.fieldByName(field)->asString();
            table.next();
        }
        return texts;
    }

    TestStore store;
    Database db;
    Table accounts{&db, QStringLiteral("Art")};
};
