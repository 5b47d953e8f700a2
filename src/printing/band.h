// A band of a report: a horizontal strip of fixed height holding controls.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "printing/reportcontrol.h"

class ReportDataSet;

enum class BandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, SubDetail, Summary, PageFooter };

class Band
{
public:
    Band(BandKind kind, double heightMm, QString name = QString())
        : kind(kind), heightMm(heightMm), name(std::move(name)) {}

    BandKind kind;
    double heightMm;
    QString name;
    bool enabled = true;

    // Sub-detail: its own data set walked once per master row (the report's data set), after the
    // master's detail bands, with an optional header band printed before its rows. With
    // PrintIfEmpty on, a master row whose set has no row still prints the band once, blank.
    ReportDataSet *dataSet = nullptr;
    Band *headerBand = nullptr;
    bool PrintIfEmpty = false;

    // Group header standing alone: printed before the first row and whenever this value changes.
    std::function<QString()> groupExpression;

    std::vector<std::unique_ptr<ReportControl>> controls;

    ReportLabel *addLabel(const QString &caption, QRectF boxMm, Qt::Alignment alignment = Qt::AlignLeft);
    ReportDataText *addDataText(ReportDataSet *dataSet, const QString &fieldName, QRectF boxMm,
                                Qt::Alignment alignment = Qt::AlignLeft);
    ReportSysData *addSysData(ReportSysData::Kind kind, QRectF boxMm, Qt::Alignment alignment = Qt::AlignLeft);
    ReportExpression *addExpression(std::function<QString()> expression, QRectF boxMm,
                                    Qt::Alignment alignment = Qt::AlignLeft);
    // The control of that name, nullptr when absent.
    ReportControl *control(const QString &controlName) const;

private:
    template<typename T> T *add(QRectF boxMm, Qt::Alignment alignment);
};
