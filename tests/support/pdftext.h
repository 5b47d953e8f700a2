// Reading back what a print wrote into a PDF file, page by page.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of each page, laid out as on the paper (pdftotext -layout); empty for no file.
inline QStringList PdfPageTexts(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
