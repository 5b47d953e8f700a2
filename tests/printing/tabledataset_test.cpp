// A table seen as a report's data set: its fields' display texts by name, row by row.
#include <gtest/gtest.h>

#include "data/database.h"
#include "data/table.h"
#include "printing/tabledataset.h"
#include "support/teststore.h"

namespace {

TEST(TableDataSet, aFieldAskedForByNameIsFoundAgainAfterTheTableWasBuiltAnew)
{
    TestStore store;
    store.exec(QStringLiteral("CREATE TABLE Liste (Name TEXT(50), Ort TEXT(50)); "
                              "INSERT INTO Liste VALUES ('Anna', 'Bonn'), ('Bert', 'Köln');"));
    Database db;
    db.setDatabaseName(store.path());
    db.open();
    Table table(&db, QStringLiteral("Liste")); // no declared fields: they come from the table
    TableDataSet data(&table);
    table.open();
    EXPECT_EQ(data.displayText(QStringLiteral("Ort")), QStringLiteral("Bonn"));
    EXPECT_EQ(data.displayText(QStringLiteral("name")), QStringLiteral("Anna")); // names without regard to case
    data.next();
    EXPECT_EQ(data.displayText(QStringLiteral("Ort")), QStringLiteral("Köln"));
    table.close();
    // Another program lays the table out anew: the columns change their places.
    store.exec(QStringLiteral("DROP TABLE Liste; CREATE TABLE Liste (Ort TEXT(50), Plz TEXT(5), Name TEXT(50)); "
                              "INSERT INTO Liste VALUES ('Hamm', '59065', 'Carla');"));
    table.open();
    EXPECT_EQ(data.displayText(QStringLiteral("Ort")), QStringLiteral("Hamm"));
    EXPECT_EQ(data.displayText(QStringLiteral("name")), QStringLiteral("Carla"));
    EXPECT_EQ(data.displayText(QStringLiteral("Plz")), QStringLiteral("59065"));
}

} // namespace
