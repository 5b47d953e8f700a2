// The printable controls of a band: label, data text, system data and expression.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class ReportDataSet;

// What a control may ask of the generation while its band is being placed.
struct PrintContext
{
    int pageNumber = 1;
    QString generatedAt; // date and time of the page, short date and long time
};

class ReportControl
{
public:
    virtual ~ReportControl() = default;

    QString name;
    QRectF boxMm;                           // from the band's top-left corner
    Qt::Alignment alignment = Qt::AlignLeft;
    std::optional<QFont> font;              // the report font when unset
    bool wordWrap = true;
    bool autoSize = false;                  // the box's width follows the text (one line)
    bool clip = true;                       // off: a text wider than its box runs on beyond it

    virtual QString text(const PrintContext &context) const = 0;
};

class ReportLabel : public ReportControl
{
public:
    QString caption;
    QString text(const PrintContext &) const override { return caption; }
};

class ReportDataText : public ReportControl
{
public:
    ReportDataSet *dataSet = nullptr;
    QString fieldName;
    QString text(const PrintContext &) const override;
};

class ReportSysData : public ReportControl
{
public:
    enum class Kind { DateTime, PageNumber };
    Kind kind = Kind::DateTime;
    QString text(const PrintContext &context) const override;
};

// A text computed from the current row by the report window.
class ReportExpression : public ReportControl
{
public:
    std::function<QString()> expression;
    QString text(const PrintContext &) const override { return expression ? expression() : QString(); }
};
