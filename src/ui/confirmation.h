// The yes/no question before a record is deleted, with a seam for tests.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// The text both the grid and the navigator ask before deleting a record.
QString DeleteRecordQuestion();

// A modal confirmation box (question icon, OK and "Abbrechen"); true when OK was chosen.
bool AskConfirmation(QWidget *parent, const QString &text);

// Tests answer the question here instead of a modal box; an empty function restores the box.
void SetConfirmationHookForTesting(std::function<bool(QWidget *, const QString &)> hook);
