-- The store of Quorvadin: four tables, their indexes and the income account.
-- Declared types tell the data layer what a column holds:
--   TEXT(n)       text of at most n characters      INTEGER  32-bit whole number
--   REAL DATE     day count from 30 Dec 1899        INTEGER CURRENCY  ten-thousandths
--   BOOLEAN       Yes/No as 0/1                     INTEGER PRIMARY KEY AUTOINCREMENT  the key
-- NULL is the empty value everywhere.

CREATE TABLE Stammdaten (
    StamID             INTEGER,
    Firmenname         TEXT(50),
    Branche            TEXT(50),
    Strasse            TEXT(50),
    Hausnummer         TEXT(50),
    PLZ                TEXT(50),
    Ort                TEXT(50),
    Finanzamt          TEXT(50),
    Steuernummer       TEXT(50),
    Rechtsform         TEXT(50),
    Betriebsgegenstand TEXT(50),
    Gewinnermittlung   TEXT(50)
);

CREATE TABLE Art (
    ID  INTEGER PRIMARY KEY AUTOINCREMENT,
    Art TEXT(50)
);
CREATE INDEX "ID" ON Art (ID);
CREATE INDEX "ArtArt" ON Art (Art);

CREATE TABLE Rechnungen (
    ID                      INTEGER PRIMARY KEY AUTOINCREMENT,
    Fima                    TEXT(50),
    ArtRechnung             INTEGER,
    Rechnungsdatum          REAL DATE,
    Zahlungseingang         REAL DATE,
    "Rechnungsbetrag Netto" INTEGER CURRENCY,
    bar                     BOOLEAN,
    netto                   BOOLEAN
);
CREATE INDEX "Zahlungseingang" ON Rechnungen (Zahlungseingang);
CREATE INDEX "ArtRechnungZahlungseingang" ON Rechnungen (ArtRechnung, Zahlungseingang);

CREATE TABLE Mon (
    id    INTEGER PRIMARY KEY AUTOINCREMENT,
    Monat TEXT(50)
);

INSERT INTO Art (ID, Art) VALUES (1, 'Einnahmen');
