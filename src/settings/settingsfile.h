// The program's settings file beside the program: its name, its one section and its keys, with
// what a missing key reads as. Every reader and writer of the file names them from here.
#pragma once

#include <QLatin1String>

namespace SettingsFile {

inline constexpr QLatin1String kFileName("qd1.ini");
inline constexpr QLatin1String kSection("sys");

inline constexpr QLatin1String kDbPathName("dbpathname");
inline constexpr QLatin1String kKontoLookupLen("kontolookuplen");
inline constexpr QLatin1String kUstSatz("ustsatz");

inline constexpr QLatin1String kDefaultDbPathName("qd1.mdb");
inline constexpr int kDefaultKontoLookupLen = 15;
inline constexpr int kDefaultUstSatz = 20;

} // namespace SettingsFile
