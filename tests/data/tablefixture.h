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
