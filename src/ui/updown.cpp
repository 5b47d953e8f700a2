#include "ui/updown.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

#include "ui/guard.h"

namespace {

// One half of the pair. The halves cover the whole control, so they draw its focus mark.
class UpDownHalf : public QToolButton
{
public:
    explicit UpDownHalf(QWidget *parent) : QToolButton(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QToolButton::paintEvent(event);
        if (!parentWidget()->hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The control takes the focus only from the keyboard, so the mark always shows (some
        // styles draw it only after a keyboard focus change of the window).
        option.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
        option.rect = rect().adjusted(2, 2, -2, -2);
        option.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
};

} // namespace

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(new UpDownHalf(this))
    , m_down(new UpDownHalf(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setIconSize(QSize(7, 7));
    }
    setFocusPolicy(Qt::TabFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { click(UpDownButton::Up); });
    connect(m_down, &QToolButton::clicked, this, [this] { click(UpDownButton::Down); });
    resize(16, 24);
}

void UpDown::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    m_position = std::clamp(m_position, m_min, m_max);
}

void UpDown::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
}

void UpDown::click(UpDownButton button)
{
    const int next = button == UpDownButton::Up ? m_position + 1 : m_position - 1;
    if (next < m_min || next > m_max)
        return;
    m_position = next;
    if (onClick)
        RunGuarded([&] { onClick(button); });
}

void UpDown::resizeEvent(QResizeEvent *)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

void UpDown::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    click(event->key() == Qt::Key_Up ? UpDownButton::Up : UpDownButton::Down);
    // A click hands the focus on (to the list beside it, say); keys stay here, so that the next
    // press steps again instead of going to that list.
    if (isVisible() && isEnabled() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void UpDown::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_up->update();
    m_down->update();
}

void UpDown::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_up->update();
    m_down->update();
}
