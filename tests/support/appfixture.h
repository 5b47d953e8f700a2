// A fixture that starts the program's windows on a fresh store in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <QDate>
#include <QString>
#include <QStringList>

#include "support/modalwatch.h"
#include "support/teststore.h"

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the ten windows, points the program folder at the store's folder and shows the
    // main window, which runs its start-up.
    void start(const QDate &today = QDate(2003, 5, 22));
    // start(), then the main window active and its journal grid focused, as a user finds them.
    void startFocused(const QDate &today = QDate(2003, 5, 22));
    // Writes qd1.ini in the program folder.
    void writeIni(const QByteArray &content);
    QByteArray readIni() const;
    QString iniPath() const { return store.folder() + QStringLiteral("qd1.ini"); }

    TestStore store;
    QStringList messages; // standard error messages shown, in order
    QStringList notices;  // information messages shown, in order
};

// Lets queued events run.
void ProcessEvents();
