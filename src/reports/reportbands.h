// The bands all four reports share, the empty page header and the page footers, and the naming
// of their controls.
#pragma once

#include <QString>

class Band;
class Report;

// A report control given the name the design knows it by.
template<typename Control>
Control *Named(Control *control, const char *name)
{
    control->name = QString::fromLatin1(name);
    return control;
}

Band *AddPageHeader(Report &report);
// "gedruckt:" with the date and time of the page, "Seite:" with its number.
Band *AddStandardPageFooter(Report &report);
Band *AddEmptyPageFooter(Report &report);
