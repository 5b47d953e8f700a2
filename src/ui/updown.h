// A vertical up-down button pair without a buddy: a position in a range, no wrapping. With the
// focus it shows a focus mark, and Up and Down step it as a click on the upper or lower half does.
#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

enum class UpDownButton { Up, Down };

class UpDown : public QWidget
{
public:
    explicit UpDown(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    // Setting the position from code raises no click.
    void setPosition(int position);
    int position() const { return m_position; }

    // Raised only when a click changed the position, with its direction.
    std::function<void(UpDownButton)> onClick;

    // What a click on one half does; the buttons call it too.
    void click(UpDownButton button);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};
