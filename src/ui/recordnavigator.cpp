/*
 * Turns clicks on six small buttons into moves, inserts and deletes on the linked table. A click
 * passes through click(), which checks the enabled state and sets the error guard, to run(), which
 * calls the table. run() does not refresh the buttons itself: the DataLink callbacks do, through
 * updateButtons(), which derives the enabled states anew from the table. The value of a
 * NavigatorButton is also the index into the button array and the hint texts, so their orders must
 * agree.
 */
#include "ui/recordnavigator.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "data/table.h"
#include "ui/confirmation.h"
#include "ui/guard.h"

namespace {

// The button pictures, drawn in the button text colour so that a disabled button greys them.
QPixmap buttonPicture(NavigatorButton which)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Both arguments are x positions; the height is fixed, with the tip at y 8. A tip left of the
    // base points left, as in First (6, 11.5), and a tip right of it points right.
    auto triangle = [&](double tipX, double baseX) {
        QPainterPath path;
        path.moveTo(baseX, 3.5);
        path.lineTo(tipX, 8);
        path.lineTo(baseX, 12.5);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (which) {
    case NavigatorButton::First:
        p.drawRect(QRectF(3.5, 3.5, 2, 9));
        triangle(6, 11.5);
        break;
    case NavigatorButton::Prior:
        triangle(5, 10.5);
        break;
    case NavigatorButton::Next:
        triangle(11, 5.5);
        break;
    case NavigatorButton::Last:
        triangle(10, 4.5);
        p.drawRect(QRectF(10.5, 3.5, 2, 9));
        break;
    case NavigatorButton::Insert:
        p.drawRect(QRectF(3, 7, 10, 2));
        p.drawRect(QRectF(7, 3, 2, 10));
        break;
    case NavigatorButton::Delete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    }
    return pm;
}

QIcon buttonIcon(NavigatorButton which, const QPalette &palette)
{
    // The shape as a mask, filled once in the normal and once in the disabled text colour.
    const QPixmap shape = buttonPicture(which);
    QIcon icon;
    for (auto mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pm(shape.size());
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.drawPixmap(0, 0, shape);
        // SourceIn keeps the alpha already painted and replaces the colour, so the fill lands on
        // the shape only and its smoothed edges stay smooth.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const QColor colour = mode == QIcon::Normal ? palette.color(QPalette::Active, QPalette::ButtonText)
                                                    : palette.color(QPalette::Disabled, QPalette::ButtonText);
        p.fillRect(pm.rect(), colour);
        // Painting has to end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm, mode);
    }
    return icon;
}

// Indexed by the NavigatorButton value.
const char *const kHints[] = {"Erster Datensatz",   "Vorheriger Datensatz", "Nächster Datensatz",
                              "Letzter Datensatz",  "Datensatz einfügen",   "Datensatz löschen"};

} // namespace

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent)
{
    for (int i = 0; i < 6; ++i) {
        auto *b = new QToolButton(this);
        const auto which = NavigatorButton(i);
        b->setAutoRaise(true);
        // The buttons never take the focus, so a click leaves the grid focused.
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(buttonIcon(which, palette()));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(QString::fromUtf8(kHints[i]));
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        m_buttons[size_t(i)] = b;
    }
    resize(228, 25);
    updateButtons();
}

RecordNavigator::~RecordNavigator()
{
    // Unlinks while the object is still a whole RecordNavigator: a callback raised by this still
    // finds the buttons, which the QWidget destructor deletes later.
    setDataSource(nullptr);
}

void RecordNavigator::click(NavigatorButton which)
{
    // Code can call click() directly, so the enabled state is checked here as well and not left to
    // the mouse handling.
    if (!isEnabled() || !m_buttons[size_t(which)]->isEnabled())
        return;
    RunGuarded([&] { run(which); });
}

void RecordNavigator::run(NavigatorButton which)
{
    Table *t = dataSet();
    if (!t || !t->active())
        return;
    switch (which) {
    case NavigatorButton::First: t->first(); break;
    case NavigatorButton::Prior: t->prior(); break;
    case NavigatorButton::Next: t->next(); break;
    case NavigatorButton::Last: t->last(); break;
    case NavigatorButton::Insert: t->insert(); break;
    case NavigatorButton::Delete:
        // With the confirmation switched off the question is skipped; a refusal leaves the record
        // alone.
        if (!m_confirmDelete || AskConfirmation(this, DeleteRecordQuestion()))
            t->deleteRecord();
        break;
    }
}

void RecordNavigator::updateButtons()
{
    Table *t = dataSet();
    const bool active = t && t->active();
    const bool up = active && !t->bof();
    const bool down = active && !t->eof();
    const bool canModify = active && !t->readOnly();
    m_buttons[size_t(NavigatorButton::First)]->setEnabled(up);
    m_buttons[size_t(NavigatorButton::Prior)]->setEnabled(up);
    m_buttons[size_t(NavigatorButton::Next)]->setEnabled(down);
    m_buttons[size_t(NavigatorButton::Last)]->setEnabled(down);
    m_buttons[size_t(NavigatorButton::Insert)]->setEnabled(canModify);
    // canModify is true only when there is a table, so t is not null where isEmpty() is called.
    m_buttons[size_t(NavigatorButton::Delete)]->setEnabled(canModify && !t->isEmpty());
}

void RecordNavigator::resizeEvent(QResizeEvent *)
{
    // Equal shares of the width, the rest spread from the left like the pixels of a ruler.
    const int n = int(m_buttons.size());
    // Multiplying before dividing lets neighbours share an edge and leaves no gap: a width of 100
    // gives the edges 0, 16, 33, 50, 66, 83 and 100.
    for (int i = 0; i < n; ++i) {
        const int left = width() * i / n;
        const int right = width() * (i + 1) / n;
        m_buttons[size_t(i)]->setGeometry(left, 0, right - left, height());
    }
}

void RecordNavigator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The icons have their colours painted in and would keep the old ones after a palette change.
    if (event->type() == QEvent::PaletteChange) {
        for (int i = 0; i < 6; ++i)
            m_buttons[size_t(i)]->setIcon(buttonIcon(NavigatorButton(i), palette()));
    }
}
