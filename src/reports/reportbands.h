// The bands all four reports share: the empty page header and the page footers.
#pragma once

class Band;
class Report;

Band *AddPageHeader(Report &report);
// "gedruckt:" with the date and time of the page, "Seite:" with its number.
Band *AddStandardPageFooter(Report &report);
Band *AddEmptyPageFooter(Report &report);
