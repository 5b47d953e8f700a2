/*
 * Answers with the executable's folder unless a non-empty override is set; both functions share
 * one static string, read afresh on every call.
 */
#include "base/programfolder.h"

#include <QCoreApplication>

namespace {

QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void SetProgramFolderForTesting(const QString &folder)
{
    programFolderOverride() = folder;
}
