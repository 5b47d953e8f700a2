#include "ui/updown.h"

#include <QToolButton>

#include "ui/guard.h"

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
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
