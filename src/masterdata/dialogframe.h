// What the three master-data dialogs share: their frame, fonts, bottom panel and placing.
#pragma once

#include <QFont>
#include <QString>

#include "ui/fonts.h"
#include "ui/screenplacement.h"

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

// Fixed single-line frame, a title bar with only the close button, button-face background and
// the form font; the client area gets exactly the given size.
void SetUpDialogFrame(QDialog *dialog, const QString &caption, int clientWidth, int clientHeight);

// The bottom panel: across the bottom edge, 41 pixels high, lowered bevel.
QFrame *MakeBottomPanel(QDialog *dialog);

// A label and an edit box in Arial 13 pixels; edit boxes are 24 pixels high and take one line
// of any length.
QLabel *MakeDialogLabel(QWidget *parent, const QString &caption, int left, int top);
QLineEdit *MakeDialogEdit(QWidget *parent, int left, int top, int width);
