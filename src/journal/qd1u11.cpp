/*
 * Shows one message from a fixed table in a modal, resizable window. A caller sets ErrorIndex and
 * then runs exec(); the show event reads the index through FormShow, so setting it later has no
 * effect until the next show. The index is kept between shows.
 */
#include "journal/qd1u11.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

#include "ui/bitbtn.h"
#include "ui/fonts.h"
#include "ui/screenplacement.h"

TErrorForm1 *ErrorForm1 = nullptr;

// The position is the message number: the booking rules use 3 for an account that may not be
// deleted and 4 for an insert without a chosen account, so new texts must not shift these. Entries
// without a text are empty strings.
const std::array<QString, 16> ErrorTexts = {
    QStringLiteral("Ein unbestimmter Fehler ist aufgetreten."),
    QString(),
    QString(),
    QStringLiteral("Dieses Konto kann nicht gelöscht werden."),
    QStringLiteral("Bitte vor dem Einfügen oder Löschen von Buchungen das jeweilige Konto auswählen."),
};

TErrorForm1::TErrorForm1(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrorForm1"));
    setWindowTitle(QStringLiteral("Quorvadin- Fehler"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QFont formFont = QApplication::font();
    formFont.setPixelSize(11);
    setFont(formFont);
    // Outer 326 x 159 with a resizable frame.
    resize(318, 132);

    StaticText1 = new QLabel(this);
    StaticText1->setGeometry(8, 8, 305, 73);
    StaticText1->setFrameStyle(QFrame::Box | QFrame::Plain);
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText1->setFont(ArialPixels(13));

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The panel keeps a height of 41 at the bottom edge: 132 - 41 puts its top at 91, below the
    // text, which ends at 81.
    Panel1->setGeometry(0, height() - 41, width(), 41);
    BitBtn1 = new BitBtn(BitBtnKind::OK, Panel1);
    BitBtn1->setGeometry(88, 8, 75, 25);
}

void TErrorForm1::setVisible(bool visible)
{
    if (visible && !isVisible())
        CentreOnScreen(this);
    QDialog::setVisible(visible);
}

void TErrorForm1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Panel1->setGeometry(0, height() - 41, width(), 41);
    FormShow();
}

void TErrorForm1::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Panel1->setGeometry(0, height() - 41, width(), 41);
}

void TErrorForm1::FormShow()
{
    // Callers keep the index within the table; anything else shows the general message.
    const bool valid = ErrorIndex >= 0 && ErrorIndex < qint32(ErrorTexts.size());
    // Index 15 is the last one accepted; -1 or 16 falls back to entry 0.
    StaticText1->setText(ErrorTexts[size_t(valid ? ErrorIndex : 0)]);
}
