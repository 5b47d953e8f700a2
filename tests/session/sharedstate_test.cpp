// Resetting the session's shared state: a second session in one process starts from nothing.
#include <gtest/gtest.h>

#include "session/sharedstate.h"

TEST(SharedState, resetPutsEveryValueBackToItsStartState)
{
    ProgDir = QStringLiteral("/opt/quorvadin/");
    DbPathName = QStringLiteral("buch.mdb");
    KontoLookupLen = 12;
    UstSatz = 16;
    UstRate = 0.16f;
    EinnahmenKontoID = 7;
    SessionDate = 37763;
    PeriodFrom = 37622;
    PeriodTo = 37986;
    Firmendaten.Firmenname = QStringLiteral("Muster GmbH");
    Firmendaten.Gewinnermittlung = QStringLiteral("EÜR");
    KontenListe = {{1, QStringLiteral("Einnahmen")}, {2, QStringLiteral("Miete")}};
    KontenCount = 2;
    KontoIndex = 2;

    ResetSharedState();

    EXPECT_TRUE(ProgDir.isEmpty());
    EXPECT_TRUE(DbPathName.isEmpty());
    EXPECT_EQ(KontoLookupLen, 0);
    EXPECT_EQ(UstSatz, 0);
    EXPECT_EQ(UstRate, 0.0f);
    EXPECT_EQ(EinnahmenKontoID, 0);
    EXPECT_EQ(SessionDate, 0);
    EXPECT_EQ(PeriodFrom, 0);
    EXPECT_EQ(PeriodTo, 0);
    EXPECT_TRUE(Firmendaten.Firmenname.isEmpty());
    EXPECT_TRUE(Firmendaten.Gewinnermittlung.isEmpty());
    EXPECT_TRUE(KontenListe.empty());
    EXPECT_EQ(KontenCount, 0);
    EXPECT_EQ(KontoIndex, 0);
}
