/*
 * Fills a report band with controls and finds them again by name. The public add methods go
 * through the add template, which sets the box and alignment, and then set what is particular to
 * their kind. The band owns the controls; callers get plain pointers for further settings.
 */
#include "printing/band.h"

template<typename T> T *Band::add(QRectF boxMm, Qt::Alignment alignment)
{
    auto control = std::make_unique<T>();
    control->boxMm = boxMm;
    // Taken before the move, which empties the unique_ptr; the object stays where it is, so the
    // pointer remains valid as the vector grows.
    control->alignment = alignment;
    T *raw = control.get();
    controls.push_back(std::move(control));
    return raw;
}

ReportLabel *Band::addLabel(const QString &caption, QRectF boxMm, Qt::Alignment alignment)
{
    auto *label = add<ReportLabel>(boxMm, alignment);
    label->caption = caption;
    return label;
}

ReportDataText *Band::addDataText(ReportDataSet *dataSet, const QString &fieldName, QRectF boxMm,
                                  Qt::Alignment alignment)
{
    auto *text = add<ReportDataText>(boxMm, alignment);
    text->dataSet = dataSet;
    text->fieldName = fieldName;
    return text;
}

ReportSysData *Band::addSysData(ReportSysData::Kind kind, QRectF boxMm, Qt::Alignment alignment)
{
    auto *data = add<ReportSysData>(boxMm, alignment);
    data->kind = kind;
    return data;
}

ReportExpression *Band::addExpression(std::function<QString()> expression, QRectF boxMm,
                                      Qt::Alignment alignment)
{
    auto *control = add<ReportExpression>(boxMm, alignment);
    control->expression = std::move(expression);
    return control;
}

// Returns the first match in the order added, or null. The add methods set no name, so the caller
// must do so first.
ReportControl *Band::control(const QString &controlName) const
{
    for (const auto &c : controls)
        if (c->name == controlName)
            return c.get();
    return nullptr;
}
