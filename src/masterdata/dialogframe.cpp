/*
 * Builds the common parts of fixed-size dialogs that place their controls by pixel coordinates
 * instead of layouts. SetUpDialogFrame has to run first, because MakeBottomPanel takes its
 * position and width from the dialog's size at that moment. The panel, labels and edit boxes are
 * created with a Qt parent, which deletes them.
 */
#include "masterdata/dialogframe.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <climits>

#include "ui/onelinevalidator.h"

void SetUpDialogFrame(QDialog *dialog, const QString &caption, int clientWidth, int clientHeight)
{
    dialog->setWindowTitle(caption);
    // The system menu and the close button only: no minimise, maximise or context help.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    dialog->setSizeGripEnabled(false);
    dialog->setFixedSize(clientWidth, clientHeight);

    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);

    // Sized in pixels, not points, so the text keeps its proportion to the pixel coordinates
    // whatever the screen's resolution setting.
    QFont formFont = QApplication::font();
    formFont.setPixelSize(11);
    dialog->setFont(formFont);
}

QFrame *MakeBottomPanel(QDialog *dialog)
{
    auto *panel = new QFrame(dialog);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    // In a dialog 320 high the panel starts at 279 and ends at the bottom edge.
    panel->setGeometry(0, dialog->height() - 41, dialog->width(), 41);
    return panel;
}

QLabel *MakeDialogLabel(QWidget *parent, const QString &caption, int left, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(ArialPixels(13));
    label->move(left, top);
    // No layout sizes the label, so it takes the size of its text in the font set above.
    label->adjustSize();
    return label;
}

QLineEdit *MakeDialogEdit(QWidget *parent, int left, int top, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setFont(ArialPixels(13));
    // Lifts QLineEdit's default limit of 32767 characters.
    edit->setMaxLength(INT_MAX);
    // Every box of the dialogs holds one line: a pasted line break or tab becomes a blank.
    KeepOnOneLine(edit);
    edit->setGeometry(left, top, width, 24);
    return edit;
}
