// A window with the journal grid on a fresh store: the grid's columns as the main window sets
// them, an edit box beside it to take the focus away, and the messages and questions caught.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "base/fontfamily.h"
#include "data/database.h"
#include "data/datasource.h"
#include "data/journalfields.h"
#include "data/table.h"
#include "support/teststore.h"
#include "ui/confirmation.h"
#include "ui/datagrid.h"
#include "ui/guard.h"

// The journal's column indexes, hidden columns counted.
enum JournalColumn { ColID, ColFima, ColKonto, ColArtRechnung, ColRechnungsdatum, ColZahlungseingang,
                     ColBetrag, ColBar, ColNetto };

// A test first adds its rows to store, then calls start(), drives the grid with type(), key() and
// click(), and reads the outcome from the file with stored() or from messages and questions.
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both hooks capture this fixture, so TearDown() has to take them out again before it is
        // destroyed.
        SetErrorSinkForTesting([this](const QString &m) { messages << m; });
        SetConfirmationHookForTesting([this](QWidget *, const QString &text) {
            questions << text;
            // Read when the question comes, so a test can change its reply between two questions.
            return answer;
        });
    }

    void TearDown() override
    {
        // The window goes first because its grid shows the journal. The hooks come last, so a
        // message raised while these two close is still caught.
        window.reset();
        journal.reset();
        SetErrorSinkForTesting({});
        SetConfirmationHookForTesting({});
    }

    // Opens the store's tables and shows the grid focused on the first row, column Fima.
    void start()
    {
        db.setDatabaseName(store.path());
        db.open();
        // Opened ahead of the journal, whose lookup field takes its names from this table.
        accounts.open();
        journal = std::make_unique<Table>(&db, QStringLiteral("Rechnungen"));
        AddJournalFields(*journal);
        journal->addLookupField(QStringLiteral("LU_ArtRechnung"), &accounts, QStringLiteral("ArtRechnung"),
                                QStringLiteral("ID"), QStringLiteral("Art"), 50);
        // giveNewRowsDefaults() called before start() could only set the flag, as there was no
        // journal yet.
        if (withDefaults)
            installDefaults();
        journal->open();
        source.setDataSet(journal.get());

        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // The window owns the grid and the edit box; both pointers are good until TearDown()
        // resets it.
        grid = new DataGrid(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(grid);
        layout->addWidget(other);
        QFont arial(kArialFamily);
        arial.setPointSize(8);
        grid->setFont(arial);
        grid->setTitleFont(arial);
        setOption(GridOption::ColumnResize, false);
        // The order of these calls must match JournalColumn. A column added as hidden still takes
        // an index, so leaving one out would shift those after it.
        grid->addColumn(QStringLiteral("ID"), QString(), -1, false);
        grid->addColumn(QStringLiteral("Fima"), QString(), 348);
        grid->addColumn(QStringLiteral("LU_ArtRechnung"), QStringLiteral("Konto"), 121);
        grid->addColumn(QStringLiteral("ArtRechnung"), QString(), -1, false);
        grid->addColumn(QStringLiteral("Rechnungsdatum"));
        grid->addColumn(QStringLiteral("Zahlungseingang"), QStringLiteral("Zahlungsdatum"));
        grid->addColumn(QStringLiteral("Rechnungsbetrag Netto"), QStringLiteral("Betrag netto"), 72);
        grid->addColumn(QStringLiteral("bar"), QString(), -1, false);
        grid->addColumn(QStringLiteral("netto"), QString(), 27);
        grid->setDataSource(&source);
        window->resize(800, 300);
        window->show();
        window->activateWindow();
        // QApplication::focusWidget() is null while no window is active, and the key helpers send
        // to it, so activation is awaited before the focus is set.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(grid->hasFocus());
    }

    // Types text into the grid's focused widget (the grid or its open editor).
    void type(const QString &text)
    {
        // The focus is asked for at each character: the first one may open the editor, which then
        // gets the rest. Latin-1 text only.
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    void setOption(GridOption option, bool on)
    {
        // Changes one flag and keeps the others as they are.
        GridOptions options = grid->options();
        options.setFlag(option, on);
        grid->setOptions(options);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }

    void click(int row, int column)
    {
        // The click goes to the viewport, in whose coordinates cellRect() is given.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(row, column).center());
    }

    qint64 storedCount() const
    {
        // Counts rows in the file, so a new row not yet posted is not included.
        return store.query(QStringLiteral("SELECT count(*) FROM Rechnungen")).at(0).at(0).toLongLong();
    }

    QVariant stored(qint64 id, const QString &column) const
    {
        // The column name is quoted because some contain a space. An ID without a row makes at()
        // throw, which gtest reports as a failure.
        return store.query(QStringLiteral("SELECT \"%1\" FROM Rechnungen WHERE ID = %2").arg(column).arg(id))
            .at(0).at(0);
    }

    // What a new booking gets, as the journal's after-insert rule gives it.
    void giveNewRowsDefaults()
    {
        // Works before and after start(): the flag serves a journal still to be made, the call
        // below one that exists.
        withDefaults = true;
        if (journal)
            installDefaults();
    }

    void installDefaults()
    {
        journal->afterInsert = [](Table &t) {
            t.fieldByName(QStringLiteral("ArtRechnung"))->setAsInteger(1);
            t.fieldByName(QStringLiteral("Zahlungseingang"))->setAsDateTime(37763);
            t.fieldByName(QStringLiteral("Rechnungsdatum"))->setAsDateTime(37763);
        };
    }

    // Members are destroyed in reverse order, so the temporary folder outlasts the database and
    // tables using it; accounts takes &db and has to follow it.
    TestStore store;
    Database db;
    Table accounts{&db, QStringLiteral("Art")};
    std::unique_ptr<Table> journal;
    DataSource source;
    std::unique_ptr<QWidget> window;
    DataGrid *grid = nullptr;
    QLineEdit *other = nullptr;
    QStringList messages;
    QStringList questions;
    bool answer = true;
    bool withDefaults = false;
};
