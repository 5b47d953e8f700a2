// The guard every handler bound to a user event runs through, and the standard error message.
#pragma once

#include <QString>
#include <functional>

// The message text with "." appended when its last character sorts after ".".
QString StandardErrorText(const QString &message);

// A modal box captioned with the application title, an error icon and an OK button.
void ShowStandardError(const QString &message);

// Runs fn; drops the silent abort, shows any other error as the standard error message.
// Returns true when fn ran through without an error (an abort counts as an error).
bool RunGuarded(const std::function<void()> &fn);

// Tests see the messages here instead of a modal box; an empty function restores the box.
void SetErrorSinkForTesting(std::function<void(const QString &)> sink);
