/*
 * Holds the session's values as globals, with helpers that compute period bounds and build the
 * journal filter from their arguments alone, not from the globals.
 */
#include "session/sharedstate.h"

QString ProgDir;
QString DbPathName;
qint32 KontoLookupLen = 0;
qint32 UstSatz = 0;
float UstRate = 0.0f;
qint32 EinnahmenKontoID = 0;
TDateTime SessionDate = 0;
TDateTime PeriodFrom = 0;
TDateTime PeriodTo = 0;
TFirmendaten Firmendaten;
std::vector<TKontoEintrag> KontenListe;
qint32 KontenCount = 0;
qint32 KontoIndex = 0;

void SetUstSatz(qint32 percent)
{
    // Both values change together here; assigning UstSatz alone would leave UstRate at the old
    // fraction.
    UstSatz = percent;
    UstRate = float(percent) / 100.0f;
}

void ResetSharedState()
{
    ProgDir.clear();
    DbPathName.clear();
    KontoLookupLen = 0;
    UstSatz = 0;
    UstRate = 0.0f;
    EinnahmenKontoID = 0;
    SessionDate = 0;
    PeriodFrom = 0;
    PeriodTo = 0;
    Firmendaten = TFirmendaten();
    KontenListe.clear();
    KontenCount = 0;
    KontoIndex = 0;
}

TDateTime LastDayOfMonth(quint16 year, quint16 month0)
{
    // Takes the day before the first of the following month, so leap years need no special case:
    // month0 = 11 gives n = 12, hence 1 January of year + 1, less one day.
    const int n = month0 + 1;
    return EncodeDate(year + n / 12, n % 12 + 1, 1) - 1;
}

void QuarterRange(TDateTime &first, TDateTime &last, quint16 year, qint32 quarter0)
{
    first = EncodeDate(year, 3 * quarter0 + 1, 1);
    const int c = 3 * quarter0 + 4;
    // c is 4, 7, 10 or 13: the month after the quarter, January of the next year for the last.
    last = EncodeDate(year + c / 12, c % 12, 1) - 1;
}

qint32 QuarterOfDate(TDateTime date)
{
    return (MonthOf(date) - 1) / 3;
}

QString JournalFilterText(qint32 kontoIndex, const std::vector<TKontoEintrag> &konten,
                          TDateTime from, TDateTime to)
{
    QString text;
    // Position 0 adds no account clause; position 3 takes the ID of entry 2, and at() throws when
    // the list is shorter.
    if (kontoIndex > 0)
        text = QStringLiteral("[ArtRechnung]=") + QString::number(konten.at(size_t(kontoIndex - 1)).ID)
            + QStringLiteral(" and ");
    text += QStringLiteral("[Zahlungseingang]>=") + DayNumberText(from)
        + QStringLiteral(" and [Zahlungseingang]<=") + DayNumberText(to);
    return text;
}
