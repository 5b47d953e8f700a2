/*
 * Turns SQLite result codes into German phrases for messages and tells which codes mean a damaged
 * file. The codes are compared by their low byte, so an extended code such as 266 counts as its
 * primary code 10, SQLITE_IOERR.
 */
#include "data/storeerrors.h"

#include <sqlite3.h>

bool IsDamagedStoreCode(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString DamagedStoreNothingWrittenText()
{
    // No full stop at the end: the phrase closes longer messages, which end without one.
    return QStringLiteral("Bis sie wieder geöffnet wird, schreibt das Programm nichts mehr in sie");
}

QString StoreErrorText(int code, const QString &storeText)
{
    QString text;
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("die Datenbank wird gerade von einem anderen Programm benutzt (%1). "
                              "Bitte später noch einmal versuchen")
            .arg(storeText);
    case SQLITE_READONLY:
        text = QStringLiteral("die Datenbank oder ihr Ordner ist schreibgeschützt");
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        text = QStringLiteral("für die Datenbank oder ihren Ordner fehlt die Berechtigung");
        break;
    case SQLITE_FULL:
        text = QStringLiteral("der Datenträger ist voll");
        break;
    case SQLITE_IOERR:
        text = QStringLiteral("der Datenträger kann nicht gelesen oder beschrieben werden");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("die Datenbank ist beschädigt (%1). %2").arg(storeText, DamagedStoreNothingWrittenText());
    default:
        return storeText;
    }
    // Both texts go into one arg() call, so a percent sign with a digit in SQLite's message is not
    // taken as a place marker.
    return QStringLiteral("%1 (%2)").arg(text, storeText);
}
