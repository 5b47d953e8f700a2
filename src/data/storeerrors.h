// What the store's failures are called in the user's language.
#pragma once

#include <QString>

// The failure a result code of the store stands for, in German, with the store's own words in
// brackets: "der Datenträger ist voll (database or disk is full)". For a code without words of
// its own, the store's text as it is. Starts in lower case; it follows "…: ".
QString StoreErrorText(int code, const QString &storeText);

// Whether the code says the file is damaged (a page found malformed, or no store at all).
bool IsDamagedStoreCode(int code);

// Said of a store found damaged while open: nothing is written into it until it is opened again.
QString DamagedStoreNothingWrittenText();
