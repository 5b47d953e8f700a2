// The information message: for news that is no failure, such as a report with nothing to print.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// A modal box captioned with the application title, an information icon and an OK button.
void ShowInformation(QWidget *parent, const QString &text);

// Tests see the texts here instead of a modal box; an empty function restores the box.
void SetInformationSinkForTesting(std::function<void(const QString &)> sink);
