// The program's folder: the folder of the executable, with a trailing "/". The settings file and
// a database named without a folder are found there.
#pragma once

#include <QString>

QString ProgramFolder();
// Points the program folder elsewhere; an empty folder goes back to the executable's.
void SetProgramFolderForTesting(const QString &folder);
