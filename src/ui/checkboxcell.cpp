/*
 * Paints a check box indicator into a cell with the widget's style, or the application's when
 * there is no widget.
 */
#include "ui/checkboxcell.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

void DrawCheckBoxCell(QPainter &painter, const QRect &rect, bool checked, const QWidget *widget)
{
    QStyleOptionButton option;
    if (widget)
        option.initFrom(widget);
    else
        option.palette = QApplication::palette();
    // A square box: styles draw a stretched box in a wide cell.
    const int side = std::min(rect.width(), rect.height());
    // A cell of 100 by 20 gets a 20 by 20 box, which the next line moves to its middle.
    option.rect = QRect(0, 0, side, side);
    option.rect.moveCenter(rect.center());
    // Replaces the state flags initFrom took from the widget, its enabled and focus flags
    // included.
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QStyle *style = widget ? widget->style() : QApplication::style();
    painter.save();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    painter.restore();
}
