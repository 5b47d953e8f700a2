// The program's windows on a real display (xcb on a virtual X server), the main window active.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include "journal/qd1u1.h"
#include "support/appfixture.h"

class DisplayTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // These tests are about the real platform; on another one they would prove nothing.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void startActive(const QDate &today = QDate(2003, 5, 22))
    {
        start(today);
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
        ProcessEvents();
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        ProcessEvents();
    }
};
