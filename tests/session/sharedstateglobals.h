// Every global of the session's shared state by name: how to give it a value other than the one
// a program starts with, and how to write down exactly what it holds. The shared-state test and
// the program it starts for a freshly started state share this table.
#pragma once

#include <QString>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "session/sharedstate.h"

struct SharedGlobal
{
    const char *name;
    void (*spoil)();           // gives it a value it never starts with
    std::string (*describe)(); // what it holds, every bit of it
};

namespace SharedGlobalText {

inline std::string of(const QString &text)
{
    return text.isNull() ? std::string("null") : '"' + text.toStdString() + '"';
}

template<typename T>
std::string bitsOf(T value)
{
    static_assert(sizeof(T) <= sizeof(std::uint64_t));
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return std::to_string(bits);
}

inline std::string of(const TFirmendaten &f)
{
    std::string text;
    for (const QString *field : {&f.Firmenname, &f.Branche, &f.Strasse, &f.Hausnummer, &f.PLZ, &f.Ort, &f.Finanzamt,
                                 &f.Steuernummer, &f.Rechtsform, &f.Betriebsgegenstand, &f.Gewinnermittlung})
        text += of(*field) + ' ';
    return text;
}

inline std::string of(const std::vector<TKontoEintrag> &konten)
{
    std::string text = std::to_string(konten.size()) + ':';
    for (const TKontoEintrag &k : konten)
        text += ' ' + std::to_string(k.ID) + '=' + of(k.Art);
    return text;
}

} // namespace SharedGlobalText

inline const std::vector<SharedGlobal> &SharedGlobals()
{
    using namespace SharedGlobalText;
    static const std::vector<SharedGlobal> globals = {
        {"ProgDir", [] { ProgDir = QStringLiteral("/opt/quorvadin/"); }, [] { return of(ProgDir); }},
        {"DbPathName", [] { DbPathName = QStringLiteral("buch.mdb"); }, [] { return of(DbPathName); }},
        {"KontoLookupLen", [] { KontoLookupLen = 12; }, [] { return std::to_string(KontoLookupLen); }},
        {"UstSatz", [] { UstSatz = 16; }, [] { return std::to_string(UstSatz); }},
        {"UstRate", [] { UstRate = 0.16f; }, [] { return bitsOf(UstRate); }},
        {"EinnahmenKontoID", [] { EinnahmenKontoID = 7; }, [] { return std::to_string(EinnahmenKontoID); }},
        {"SessionDate", [] { SessionDate = 37763; }, [] { return bitsOf(SessionDate); }},
        {"PeriodFrom", [] { PeriodFrom = 37622; }, [] { return bitsOf(PeriodFrom); }},
        {"PeriodTo", [] { PeriodTo = 37986; }, [] { return bitsOf(PeriodTo); }},
        {"Firmendaten",
         [] {
             Firmendaten.Firmenname = QStringLiteral("Muster GmbH");
             Firmendaten.Gewinnermittlung = QStringLiteral("EÜR");
         },
         [] { return of(Firmendaten); }},
        {"KontenListe",
         [] { KontenListe = {{1, QStringLiteral("Einnahmen")}, {2, QStringLiteral("Miete")}}; },
         [] { return of(KontenListe); }},
        {"KontenCount", [] { KontenCount = 2; }, [] { return std::to_string(KontenCount); }},
        {"KontoIndex", [] { KontoIndex = 2; }, [] { return std::to_string(KontoIndex); }},
    };
    return globals;
}

// Every global, one "name=value" a line, in the table's order.
inline std::string DescribeSharedState()
{
    std::string text;
    for (const SharedGlobal &g : SharedGlobals())
        text += std::string(g.name) + '=' + g.describe() + '\n';
    return text;
}
