/*
 * Builds the about box and paints its emblem in code instead of loading a picture. The constructor
 * lays out fixed-size parts but leaves the labels blank; each show event runs FormShow, which
 * fills them. Showing passes through setVisible, which places the box before the base class
 * displays it.
 */
#include "journal/qd1u10.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "ui/bitbtn.h"
#include "ui/fonts.h"
#include "ui/screenplacement.h"

// Info1Click calls exec() on this pointer without a null test, so the form must exist before the
// menu command runs.
TInfoForm1 *InfoForm1 = nullptr;

QImage AbacusEmblem()
{
    QImage image(128, 128, QImage::Format_RGB888);
    // A new QImage holds uninitialised pixels, so the ground is filled before the shapes are drawn
    // on it.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Frame of dark wood.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 62, 24));
    p.drawRoundedRect(QRectF(10, 14, 108, 10), 3, 3);
    p.drawRoundedRect(QRectF(10, 104, 108, 10), 3, 3);
    p.drawRect(QRectF(10, 14, 8, 100));
    p.drawRect(QRectF(110, 14, 8, 100));
    // Five rods, each with beads pushed to either side.
    const int beadsLeft[5] = {3, 1, 4, 2, 5};
    const QColor colors[5] = {QColor(200, 30, 30), QColor(240, 170, 20), QColor(30, 120, 200),
                              QColor(40, 160, 70), QColor(150, 60, 170)};
    for (int rod = 0; rod < 5; ++rod) {
        const qreal y = 35 + rod * 16;
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.drawLine(QPointF(18, y), QPointF(110, y));
        p.setPen(QPen(colors[rod].darker(140), 1));
        p.setBrush(colors[rod]);
        for (int bead = 0; bead < 7; ++bead) {
            // Seven beads a rod, 10 pixels apart. Rod 0 has three from the left at x 21, 31 and
            // 41; the other four count back from the right end at 67, 77, 87 and 97, which leaves
            // bare rod between 50 and 67.
            const qreal x = bead < beadsLeft[rod] ? 21 + bead * 10 : 107 - (7 - bead) * 10;
            p.drawEllipse(QRectF(x, y - 5, 9, 10));
        }
    }
    return image;
}

TInfoForm1::TInfoForm1(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoForm1"));
    setWindowTitle(QStringLiteral("Quorvadin - Info"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(427, 266);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont formFont = QApplication::font();
    formFont.setPixelSize(11);
    setFont(formFont);

    Image1 = new QLabel(this);
    Image1->setGeometry(296, 0, 129, 129);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap::fromImage(AbacusEmblem()));

    const QColor navy(0, 0, 128);
    auto makeLabel = [&](int x, int y, int pixels, bool italic) {
        auto *label = new QLabel(this);
        label->setFont(ArialPixels(pixels, true, italic));
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, navy);
        label->setPalette(lp);
        // Only the position is set here; the size has to wait for the text, so FormShow calls
        // adjustSize().
        label->move(x, y);
        return label;
    };
    Label1 = makeLabel(24, 16, 29, true);
    Label2 = makeLabel(16, 64, 13, false);
    Label4 = makeLabel(16, 88, 13, false);
    Label5 = makeLabel(16, 136, 13, false);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    // Child widgets inherit the dialog's white window colour, so the panel takes the application's
    // button colour explicitly.
    panelPalette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    Panel1->setPalette(panelPalette);
    Panel1->setGeometry(0, 266 - 41, 427, 41);
    BitBtn1 = new BitBtn(BitBtnKind::Ignore, Panel1);
    BitBtn1->setGeometry(152, 8, 91, 25);
    BitBtn1->setDefault(false);
}

void TInfoForm1::setVisible(bool visible)
{
    // Only a change from hidden to shown centres the box; showing it while it is already open
    // leaves it where the user moved it.
    if (visible && !isVisible())
        CentreOnScreen(this);
    QDialog::setVisible(visible);
}

void TInfoForm1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TInfoForm1::FormShow()
{
    Label1->setText(QStringLiteral("p.e.l.k.-quor"));
    Label2->setText(QStringLiteral("Quorvadin Version 1.0alpha"));
    Label4->setText(QStringLiteral("This is a Preview Version"));
    Label5->setText(QStringLiteral("Einnahmen-Überschuss-Rechnung für kleine Betriebe"));
    for (QLabel *label : {Label1, Label2, Label4, Label5})
        label->adjustSize();
}

void TInfoForm1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Escape, so the key is accepted here and
        // not passed on.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
