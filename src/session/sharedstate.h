// State of one session of the program, shared by the main window, the dialogs and the reports,
// and the period date functions.
#pragma once

#include <QString>
#include <vector>
#include "base/datetime.h"

struct TKontoEintrag
{
    qint32 ID = 0;
    QString Art; // at most 50 characters
};

struct TFirmendaten
{
    QString Firmenname, Branche, Strasse, Hausnummer, PLZ, Ort, Finanzamt, Steuernummer,
        Rechtsform, Betriebsgegenstand, Gewinnermittlung;
};

// The key of the income account, the one the store is laid with (db/schema.sql): the start-up
// gives it to EinnahmenKontoID, and the input-tax statement counts its bookings as the income.
constexpr qint32 IncomeAccountKey = 1;

// Set by the main window; the reports only read them.
extern QString ProgDir;           // the program's folder, with trailing "/"
extern QString DbPathName;
extern qint32 KontoLookupLen;
extern qint32 UstSatz;
extern float UstRate;
extern qint32 EinnahmenKontoID;
extern TDateTime SessionDate;
extern TDateTime PeriodFrom;
extern TDateTime PeriodTo;
extern TFirmendaten Firmendaten;
// The accounts in table order; selector position n >= 1 is entry n - 1. No fixed upper limit.
extern std::vector<TKontoEintrag> KontenListe;
extern qint32 KontenCount;
extern qint32 KontoIndex;        // 0: all accounts ("*")

// Sets the VAT rate in whole percent and with it UstRate, its fraction in single precision.
void SetUstSatz(qint32 percent);

// Puts every value above back to its state at program start, so that a second session in the
// same process (a test) starts from nothing the first one left.
void ResetSharedState();

// Zero-based month and quarter.
TDateTime LastDayOfMonth(quint16 year, quint16 month0);
void QuarterRange(TDateTime &first, TDateTime &last, quint16 year, qint32 quarter0);
qint32 QuarterOfDate(TDateTime date);

// The journal filter text for an account position and a period (the booking list builds the same).
QString JournalFilterText(qint32 kontoIndex, const std::vector<TKontoEintrag> &konten,
                          TDateTime from, TDateTime to);
