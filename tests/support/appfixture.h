// A fixture that starts the program's windows on a fresh store in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "support/teststore.h"

class QWidget;

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the ten windows, points the program folder at the store's folder and shows the
    // main window, which runs its start-up.
    void start(const QDate &today = QDate(2003, 5, 22));
    // Writes qd1.ini in the program folder.
    void writeIni(const QByteArray &content);
    QByteArray readIni() const;
    QString iniPath() const { return store.folder() + QStringLiteral("qd1.ini"); }

    TestStore store;
    QStringList messages; // standard error messages shown, in order
    QStringList notices;  // information messages shown, in order
};

// Runs answer on the next modal window that opens (polled by a timer), so that a test can
// drive code that shows a modal window. The answer must close it.
void AnswerNextModal(std::function<void(QWidget *)> answer);

// While alive, answers every modal window that opens with answer (which must close it).
class ModalAnswerer
{
public:
    explicit ModalAnswerer(std::function<void(QWidget *)> answer);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer &) = delete;
    ModalAnswerer &operator=(const ModalAnswerer &) = delete;

private:
    class QTimer *m_timer;
};

// Lets queued events run.
void ProcessEvents();
