// Helpers for driving the modal master-data dialogs from a test.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "support/modalwatch.h"
#include "ui/bitbtn.h"

// Runs answer on the first modal window for which match holds, polled by a timer. Nested
// dialogs are safe: a window that only stands in front of the one awaited is passed over.
inline void AnswerModalWhen(std::function<bool(QWidget *)> match, std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, match, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool found = modal && modal->isVisible() && match(modal);
        if (!found && clock->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!found) {
            ADD_FAILURE() << "the awaited modal window did not open";
            // Leave no modal loop running, or the test would hang.
            if (modal)
                modal->close();
            return;
        }
        QPointer<QWidget> answered(modal);
        {
            const ModalBeingAnswered answering(modal);
            answer(modal);
        }
        // An answer that failed half-way must not leave the test waiting in a modal loop.
        if (answered && answered->isVisible()) {
            ADD_FAILURE() << "the answer left the modal window open";
            answered->close();
        }
    });
    timer->start();
}

// Answers the modal window w once it is the active one.
inline void AnswerModal(QWidget *w, std::function<void()> answer)
{
    QPointer<QWidget> target(w);
    AnswerModalWhen([target](QWidget *modal) { return modal == target; },
                    [answer](QWidget *) { answer(); });
}

// Types text key by key; QTest's own typing knows only ASCII, so other letters go in as key
// events that carry their text.
inline void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(widget, char(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces the text of an edit box as the user does: select all, type.
inline void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        TypeText(edit, text);
}

inline void Click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}
