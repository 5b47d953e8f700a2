// Filter texts: the conditions the program builds, parsed and compiled to SQL with bound values.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct FilterTerm
{
    enum class Op { Equal, GreaterOrEqual, LessOrEqual };
    QString field;   // as written between the brackets
    Op op = Op::Equal;
    QVariant value;  // qint64 for a number, bool for true/false
};

struct FilterCondition
{
    std::vector<FilterTerm> terms; // joined by AND
};

// Parses "[Field]op value and [Field]op value ..." with "=", ">=", "<=", "and"/"AND" in either
// case, whole numbers (also running straight into "AND"), "true"/"false". Anything else fails
// with EDatabaseError naming the text. An empty text is the empty condition (all rows).
FilterCondition ParseFilter(const QString &text);
