// Draws a check box into a grid cell, for columns that show a Yes/No field as one.
#pragma once

class QPainter;
class QRect;
class QWidget;

// Draws the style's check-box indicator as the largest square centred in rect, ticked when checked. widget supplies the
// style and palette (the grid the cell belongs to); nullptr takes the application's.
void DrawCheckBoxCell(QPainter &painter, const QRect &rect, bool checked, const QWidget *widget = nullptr);
