// The text conversions: any text either converts or fails with EConvertError, nothing else; the
// checking and the throwing reading of an integer agree.
#include "base/convert.h"
#include "base/exceptions.h"
#include "base/formatsettings.h"

#include <QLocale>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InitFormats(QLocale(QLocale::German, QLocale::Germany));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    qint32 checked = 0;
    const bool valid = TryStrToInt(text, checked);
    try {
        const qint32 thrown = StrToInt(text);
        if (!valid || thrown != checked)
            std::abort(); // the two readings of one text disagree
    } catch (const EConvertError &) {
        if (valid)
            std::abort();
    }

    try {
        StrToCurrency(text);
    } catch (const EConvertError &) {
    }
    try {
        StrToDate(text);
    } catch (const EConvertError &) {
    }
    return 0;
}
