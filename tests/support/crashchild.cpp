// A program the crash tests start and kill: it posts bookings or writes the settings in a loop
// and reports on stdout each one that has returned.
//   crashchild post <store>     one booking per round, "Buchung <n>" with amount n * 100
//   crashchild settings <ini>   the three settings keys per round, values from n
#include "data/database.h"
#include "data/field.h"
#include "data/table.h"
#include "settings/inifile.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "base/exceptions.h"

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    try {
        if (std::strcmp(argv[1], "post") == 0) {
            Database db;
            db.setProgramFolder(QStringLiteral("/nonexistent/"));
            db.setDatabaseName(path);
            db.open();
            Table journal(&db, QStringLiteral("Rechnungen"));
            journal.open();
            for (long n = 1;; ++n) {
                journal.append();
                journal.fieldByName(QStringLiteral("Fima"))->setAsString(QStringLiteral("Buchung %1").arg(n));
                journal.fieldByName(QStringLiteral("ArtRechnung"))->setAsInteger(1);
                journal.fieldByName(QStringLiteral("Rechnungsbetrag Netto"))->setAsCurrency(n * 100);
                journal.post();
                std::printf("%ld\n", n);
                std::fflush(stdout);
            }
        }
        if (std::strcmp(argv[1], "settings") == 0) {
            for (long n = 1;; ++n) {
                IniFile(path).writeValues(QStringLiteral("sys"),
                                          {{QStringLiteral("dbpathname"), QStringLiteral("buch-%1.mdb").arg(n)},
                                           {QStringLiteral("kontolookuplen"), QString::number(n)},
                                           {QStringLiteral("ustsatz"), QString::number(n % 100)}});
                std::printf("%ld\n", n);
                std::fflush(stdout);
            }
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 2;
}
