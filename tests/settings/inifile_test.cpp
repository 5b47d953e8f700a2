// The settings file: reading with the profile rules, writing key by key, and write failures.
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("qd1.ini")); }

    void writeFile(const QByteArray &content) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray fileContent() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

TEST_F(IniFileTest, missingFileSectionOrKeyGivesTheDefault)
{
    IniFile missing(path());
    EXPECT_EQ(missing.readString("sys", "dbpathname", "qd1.mdb"), QStringLiteral("qd1.mdb"));
    EXPECT_EQ(missing.readInteger("sys", "ustsatz", 20), 20);

    writeFile("[other]\ndbpathname=x.mdb\n[sys]\nustsatz=16\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("sys", "dbpathname", "qd1.mdb"), QStringLiteral("qd1.mdb"));
    EXPECT_EQ(ini.readString("nosection", "ustsatz", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.readInteger("sys", "ustsatz", 20), 16);
}

TEST_F(IniFileTest, sectionAndKeyNamesMatchWithoutRegardToCase)
{
    writeFile("[SYS]\nDbPathName=daten.mdb\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("sys", "dbpathname", "qd1.mdb"), QStringLiteral("daten.mdb"));
    EXPECT_EQ(ini.readString("Sys", "DBPATHNAME", "qd1.mdb"), QStringLiteral("daten.mdb"));
}

TEST_F(IniFileTest, presentEmptyValueIsAnEmptyTextNotTheDefault)
{
    writeFile("[sys]\ndbpathname=\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("sys", "dbpathname", "qd1.mdb"), QString());
}

struct ValueCase
{
    const char *name;
    const char *line;
    const char *value;
};

class StoredValues : public IniFileTest, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(StoredValues, areReadWithBlanksTrimmedAndOnePairOfQuotesDropped)
{
    writeFile(QByteArray("[sys]\n") + GetParam().line + "\n");
    EXPECT_EQ(IniFile(path()).readString("sys", "k", "default"), QString::fromUtf8(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredValues,
    ::testing::Values(ValueCase{"Plain", "k=abc", "abc"},
                      ValueCase{"BlanksAroundKeyAndValue", "  k  =   a b c  ", "a b c"},
                      ValueCase{"DoubleQuotes", "k=\" padded \"", " padded "},
                      ValueCase{"SingleQuotes", "k='x'", "x"},
                      ValueCase{"OnlyOnePairDropped", "k=\"\"x\"\"", "\"x\""},
                      ValueCase{"MismatchedQuotesKept", "k=\"x'", "\"x'"},
                      ValueCase{"LoneQuoteKept", "k=\"", "\""},
                      ValueCase{"EqualsSignInValue", "k=a=b", "a=b"},
                      ValueCase{"Umlauts", "k=Größe", "Größe"},
                      ValueCase{"CrLfLineEnding", "k=abc\r", "abc"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, firstMatchingKeyOfTheFirstMatchingSectionIsRead)
{
    writeFile("; comment\n[sys]\n;k=commented\nk=first\nk=second\n[sys]\nk=later\n");
    EXPECT_EQ(IniFile(path()).readString("sys", "k", "d"), QStringLiteral("first"));
}

TEST_F(IniFileTest, valueIsReadUpTo2047Characters)
{
    const QByteArray exact(2047, 'a');
    const QByteArray longer = QByteArray(2046, 'b') + "cde";
    writeFile("[sys]\nexact=" + exact + "\nlonger=" + longer + "\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("sys", "exact", "d"), QString::fromLatin1(exact));
    EXPECT_EQ(ini.readString("sys", "longer", "d"), QString::fromLatin1(longer.left(2047)));
}

struct IntegerCase
{
    const char *name;
    const char *value;
    qint32 expected; // with default 20
};

class StoredIntegers : public IniFileTest, public ::testing::WithParamInterface<IntegerCase>
{
};

TEST_P(StoredIntegers, areDecimalOrHexadecimalAndAnythingElseGivesTheDefault)
{
    writeFile(QByteArray("[sys]\nustsatz=") + GetParam().value + "\n");
    EXPECT_EQ(IniFile(path()).readInteger("sys", "ustsatz", 20), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredIntegers,
    ::testing::Values(IntegerCase{"Decimal", "16", 16}, IntegerCase{"Negative", "-7", -7},
                      IntegerCase{"Positive", "+7", 7}, IntegerCase{"ZeroX", "0x10", 16},
                      IntegerCase{"UpperZeroX", "0X10", 16}, IntegerCase{"Dollar", "$10", 16},
                      IntegerCase{"Quoted", "\"12\"", 12}, IntegerCase{"Blanks", "  12  ", 12},
                      IntegerCase{"Garbage", "zwanzig", 20}, IntegerCase{"NumberAndText", "16%", 20},
                      IntegerCase{"Empty", "", 20}, IntegerCase{"Fraction", "16.5", 20},
                      IntegerCase{"Overflow", "99999999999", 20}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, writingAnExistingKeyReplacesOnlyItsLine)
{
    const QByteArray before = "; Einstellungen\r\n[Sys]\r\n  DbPathName = alt.mdb\r\nustsatz=20\r\n\r\n"
                              "[other]\r\ndbpathname=bleibt\r\n";
    writeFile(before);
    IniFile ini(path());
    ini.writeString("sys", "dbpathname", "neu.mdb");
    EXPECT_EQ(fileContent(), QByteArray("; Einstellungen\r\n[Sys]\r\n  DbPathName =neu.mdb\r\nustsatz=20\r\n\r\n"
                                        "[other]\r\ndbpathname=bleibt\r\n"));
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("neu.mdb"));
    EXPECT_EQ(ini.readString("other", "dbpathname", "d"), QStringLiteral("bleibt"));
}

TEST_F(IniFileTest, newKeyGoesAfterTheLastKeyOfItsSectionBeforeTheBlankLines)
{
    writeFile("[sys]\ndbpathname=a.mdb\n; note\n\n[other]\nx=1\n");
    IniFile(path()).writeInteger("sys", "ustsatz", 16);
    EXPECT_EQ(fileContent(), QByteArray("[sys]\ndbpathname=a.mdb\nustsatz=16\n; note\n\n[other]\nx=1\n"));
}

TEST_F(IniFileTest, newKeyInAnEmptySectionFollowsItsHeader)
{
    writeFile("[sys]\n\n[other]\nx=1");
    IniFile(path()).writeString("sys", "k", "v");
    EXPECT_EQ(fileContent(), QByteArray("[sys]\nk=v\n\n[other]\nx=1"));
}

TEST_F(IniFileTest, missingSectionIsAppendedAtTheEndKeepingTheFileLineEndings)
{
    writeFile("[other]\r\nx=1"); // no line break after the last line
    IniFile(path()).writeString("sys", "dbpathname", "qd1.mdb");
    EXPECT_EQ(fileContent(), QByteArray("[other]\r\nx=1\r\n[sys]\r\ndbpathname=qd1.mdb\r\n"));
}

TEST_F(IniFileTest, emptyFileGetsTheSectionWithItsKeysInTheOrderWritten)
{
    writeFile("");
    IniFile ini(path());
    ini.writeString("sys", "dbpathname", "qd1.mdb");
    ini.writeInteger("sys", "kontolookuplen", 15);
    ini.writeInteger("sys", "ustsatz", 20);
    EXPECT_EQ(fileContent(), QByteArray("[sys]\ndbpathname=qd1.mdb\nkontolookuplen=15\nustsatz=20\n"));
    // Writing the same values again changes nothing.
    ini.writeString("sys", "dbpathname", "qd1.mdb");
    ini.writeInteger("sys", "ustsatz", 20);
    EXPECT_EQ(fileContent(), QByteArray("[sys]\ndbpathname=qd1.mdb\nkontolookuplen=15\nustsatz=20\n"));
}

TEST_F(IniFileTest, writtenValueKeepsUmlautsAsUtf8AndBlanksUnchanged)
{
    writeFile("[sys]\n");
    IniFile ini(path());
    ini.writeString("sys", "dbpathname", "Bücher/daten.mdb");
    EXPECT_EQ(fileContent(), QByteArray("[sys]\ndbpathname=B\xC3\xBC" "cher/daten.mdb\n"));
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("Bücher/daten.mdb"));
}

TEST_F(IniFileTest, writingIntoAMissingFileCreatesNothing)
{
    IniFile ini(path());
    EXPECT_NO_THROW(ini.writeString("sys", "dbpathname", "qd1.mdb"));
    EXPECT_NO_THROW(ini.writeInteger("sys", "ustsatz", 20));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, folderInPlaceOfTheFileFailsWithThePathInTheMessage)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("qd1.ini")));
    IniFile ini(path());
    try {
        ini.writeString("sys", "dbpathname", "qd1.mdb");
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path()));
    }
}

TEST_F(IniFileTest, readOnlyFileFailsAndKeepsItsContent)
{
    writeFile("[sys]\nustsatz=20\n");
    QFile::setPermissions(path(), QFileDevice::ReadOwner);
    IniFile ini(path());
    try {
        ini.writeInteger("sys", "ustsatz", 16);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path()));
    }
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(fileContent(), QByteArray("[sys]\nustsatz=20\n"));
}

TEST_F(IniFileTest, garbageLinesAreKeptAndDoNotDisturbReading)
{
    const QByteArray before = "\xEF\xBB\xBF[sys]\nno equals sign here\n\x01\x02 binary\nustsatz=zwanzig\n";
    writeFile(before);
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger("sys", "ustsatz", 20), 20);
    ini.writeInteger("sys", "ustsatz", 20);
    EXPECT_EQ(fileContent(), QByteArray("\xEF\xBB\xBF[sys]\nno equals sign here\n\x01\x02 binary\nustsatz=20\n"));
}

} // namespace
