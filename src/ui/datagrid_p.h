// What the data grid's source files share: its fixed measures and how a field's values are
// aligned and fitted. Not part of the grid's interface.
#pragma once

#include "data/field.h"

namespace DataGridPrivate {

constexpr int kIndicatorWidth = 11;
constexpr int kResizeMargin = 3;

// Pixels between a cell's edges and its text.
constexpr int kCellPadding = 2;

// Numbers stand right in their cells.
inline bool isNumeric(const Field *field)
{
    switch (field->dataType()) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

// A number or a date: shown whole or not at all.
inline bool isFigure(const Field *field)
{
    return isNumeric(field) || field->dataType() == FieldType::Date;
}

} // namespace DataGridPrivate
