// The settings file: reading with the profile rules, writing key by key, and write failures.
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "settings/inifile.h"
#include "support/filefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <ostream>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace {

// Gives each test a temporary folder for one settings file. The tests lay its raw bytes with
// writeFile, work on it through IniFile at the same path and compare the raw bytes from
// fileContent, so line endings, encoding and untouched lines are checked as well as the values.
class IniFileTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("qd1.ini")); }

    void writeFile(const QByteArray &content) const
    {
        // Opening for writing alone empties an existing file, so the content replaces what was
        // there. The file closes on return, before an IniFile reads it.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A missing file gives the same empty array as an empty one, so a test that must tell them
    // apart asks QFile::exists.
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

    // dbpathname stands under another section only, so asking for it under "sys" must still give
    // the default.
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
    // Qt treats a null and an empty QString as equal, so this tells the empty value from the
    // default, not the one kind of empty text from the other.
    EXPECT_EQ(ini.readString("sys", "dbpathname", "qd1.mdb"), QString());
}

struct ValueCase
{
    const char *name;
    // The whole line as it stands in the file, without its line break.
    const char *line;
    const char *value;
};
void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.name; }

class StoredValues : public IniFileTest, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(StoredValues, areReadWithBlanksTrimmedAndOnePairOfQuotesDropped)
{
    // The line break is added here, so the case that ends in a carriage return gives a full CR LF
    // ending.
    writeFile(QByteArray("[sys]\n") + GetParam().line + "\n");
    EXPECT_EQ(IniFile(path()).readString("sys", "k", "default"), QString::fromUtf8(GetParam().value));
}

// Blanks are trimmed before the quotes are dropped, so blanks inside the quotes survive. One pair
// goes at most: two quotes on each side of x leave one on each side. A lone quote cannot be both
// ends of a pair and stays. The key ends at the first equals sign, so "k=a=b" gives "a=b".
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

// Which line of a file a key is read from: only the first section of the name counts, and in it
// the first line of the key.
struct SectionCase
{
    const char *name;
    const char *content;
    const char *value; // of key "k" in section "sys", default "d"
};
void PrintTo(const SectionCase &c, std::ostream *os) { *os << c.name; }

class KeysInSections : public IniFileTest, public ::testing::WithParamInterface<SectionCase>
{
};

TEST_P(KeysInSections, areReadFromTheFirstSectionOfTheNameOnly)
{
    writeFile(GetParam().content);
    EXPECT_EQ(IniFile(path()).readString("sys", "k", "d").toStdString(), std::string(GetParam().value));
}

// Once the first section of the name has been passed, the search is over: a key that stands only
// in a later one gives the default. Section names match without regard to case, so [SYS] after
// [sys] is such a later section too.
INSTANTIATE_TEST_SUITE_P(
    Files, KeysInSections,
    ::testing::Values(
        SectionCase{"firstMatchingKeyOfTheFirstMatchingSection",
                    "; comment\n[sys]\n;k=commented\nk=first\nk=second\n[sys]\nk=later\n", "first"},
        SectionCase{"keyOnlyUnderASecondSectionOfTheNameGivesTheDefault",
                    "[sys]\nustsatz=16\n[other]\nx=1\n[sys]\nk=later\n", "d"},
        SectionCase{"secondSectionInAnotherCaseCountsNeither", "[sys]\n[SYS]\nk=later\n", "d"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, valueIsReadUpTo2047Characters)
{
    // One value lies exactly on the limit and must come back whole. The other has 2046 + 3 = 2049
    // characters and is cut after the "c", without an error.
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
    // None of the readable values equals the default 20, so a case that falls back cannot pass for
    // one that was read.
    qint32 expected; // with default 20
};
void PrintTo(const IntegerCase &c, std::ostream *os) { *os << c.name; }

class StoredIntegers : public IniFileTest, public ::testing::WithParamInterface<IntegerCase>
{
};

TEST_P(StoredIntegers, areDecimalOrHexadecimalAndAnythingElseGivesTheDefault)
{
    writeFile(QByteArray("[sys]\nustsatz=") + GetParam().value + "\n");
    EXPECT_EQ(IniFile(path()).readInteger("sys", "ustsatz", 20), GetParam().expected);
}

// The text must be a number as a whole: "16%" and "16.5" give the default and not 16. The prefixes
// 0x and $ mark hexadecimal, so "$10" is 16. 99999999999 does not fit into 32 bits and gives the
// default instead of a clipped number.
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
    // The line is kept up to and including its equals sign, with its indent and the key's own
    // spelling, and what follows is replaced. The blank after the sign therefore goes, while the
    // one before it stays. The key of the same name under [other] is not touched.
    EXPECT_EQ(fileContent(), QByteArray("; Einstellungen\r\n[Sys]\r\n  DbPathName =neu.mdb\r\nustsatz=20\r\n\r\n"
                                        "[other]\r\ndbpathname=bleibt\r\n"));
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("neu.mdb"));
    EXPECT_EQ(ini.readString("other", "dbpathname", "d"), QStringLiteral("bleibt"));
}

// Where a key not yet in the file goes: after the last key of the first section of its name, on
// a line of its own, in the file's line ending; the section at the end of the file if missing.
struct NewKeyCase
{
    const char *name;
    const char *before;
    // Written by separate calls, so the second write meets a file that the first has already
    // changed.
    std::vector<std::pair<const char *, const char *>> writes; // in section "sys", one by one
    const char *after;
};
void PrintTo(const NewKeyCase &c, std::ostream *os) { *os << c.name; }

class NewKeys : public IniFileTest, public ::testing::WithParamInterface<NewKeyCase>
{
};

TEST_P(NewKeys, goOnALineOfTheirOwnInTheirSectionAndReadBack)
{
    const NewKeyCase &c = GetParam();
    writeFile(c.before);
    IniFile ini(path());
    for (const auto &[key, value] : c.writes)
        ini.writeString("sys", key, value);
    EXPECT_EQ(fileContent().toStdString(), std::string(c.after));
    // Read back through the same object that wrote, so it must not answer from what it read before
    // the writes.
    for (const auto &[key, value] : c.writes)
        EXPECT_EQ(ini.readString("sys", key, "d").toStdString(), std::string(value)) << key;
}

// A new key goes right after the last key line, ahead of comments and blank lines that follow it.
// A last line without a line break gets one first, so that the new key does not run into it. The
// ending is the one the file uses, and a plain line feed where the file has none to copy. Other
// lines stay as they are: the final "x=1" in the second case still has no line break.
INSTANTIATE_TEST_SUITE_P(
    Files, NewKeys,
    ::testing::Values(
        NewKeyCase{"newKeyGoesAfterTheLastKeyOfItsSectionBeforeTheBlankLines",
                   "[sys]\ndbpathname=a.mdb\n; note\n\n[other]\nx=1\n", {{"ustsatz", "16"}},
                   "[sys]\ndbpathname=a.mdb\nustsatz=16\n; note\n\n[other]\nx=1\n"},
        NewKeyCase{"newKeyInAnEmptySectionFollowsItsHeader", "[sys]\n\n[other]\nx=1", {{"k", "v"}},
                   "[sys]\nk=v\n\n[other]\nx=1"},
        // No line break after the last line.
        NewKeyCase{"missingSectionIsAppendedAtTheEndKeepingTheFileLineEndings", "[other]\r\nx=1",
                   {{"dbpathname", "qd1.mdb"}}, "[other]\r\nx=1\r\n[sys]\r\ndbpathname=qd1.mdb\r\n"},
        NewKeyCase{"newKeyAfterALastKeyLineWithoutLineEnd", "[sys]\nustsatz=16",
                   {{"kontolookuplen", "15"}}, "[sys]\nustsatz=16\nkontolookuplen=15\n"},
        NewKeyCase{"newKeyAfterALastKeyLineWithoutLineEndTakesTheFileLineEnding", "[sys]\r\nustsatz=16",
                   {{"kontolookuplen", "15"}, {"dbpathname", "qd1.mdb"}},
                   "[sys]\r\nustsatz=16\r\nkontolookuplen=15\r\ndbpathname=qd1.mdb\r\n"},
        NewKeyCase{"newKeyAfterASectionHeaderWithoutLineEnd", "[sys]", {{"k", "v"}}, "[sys]\nk=v\n"},
        NewKeyCase{"newKeyGoesIntoTheFirstSectionOfItsName", "[sys]\nustsatz=16\n[other]\nx=1\n[sys]\nk=alt\n",
                   {{"k", "neu"}}, "[sys]\nustsatz=16\nk=neu\n[other]\nx=1\n[sys]\nk=alt\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, emptyFileGetsTheSectionWithItsKeysInTheOrderWritten)
{
    // The file exists but is empty. That is enough for writing, whereas a missing file is not
    // created.
    writeFile("");
    IniFile ini(path());
    ini.writeString("sys", "dbpathname", "qd1.mdb");
    ini.writeInteger("sys", "kontolookuplen", 15);
    ini.writeInteger("sys", "ustsatz", 20);
    // The section header is written with the first key and found again by the later ones, so it
    // stands there once.
    EXPECT_EQ(fileContent(), QByteArray("[sys]\ndbpathname=qd1.mdb\nkontolookuplen=15\nustsatz=20\n"));
    // Writing the same values again changes nothing.
    ini.writeString("sys", "dbpathname", "qd1.mdb");
    // A present key is found and replaced, not added a second time.
    ini.writeInteger("sys", "ustsatz", 20);
    EXPECT_EQ(fileContent(), QByteArray("[sys]\ndbpathname=qd1.mdb\nkontolookuplen=15\nustsatz=20\n"));
}

TEST_F(IniFileTest, writtenValueKeepsUmlautsAsUtf8AndBlanksUnchanged)
{
    writeFile("[sys]\n");
    IniFile ini(path());
    ini.writeString("sys", "dbpathname", "Bücher/daten.mdb");
    // C3 BC is the UTF-8 form of the umlaut. The literal is split after it because the "c" of
    // "cher" is a hexadecimal digit and would be taken into the escape.
    EXPECT_EQ(fileContent(), QByteArray("[sys]\ndbpathname=B\xC3\xBC" "cher/daten.mdb\n"));
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("Bücher/daten.mdb"));
}

TEST_F(IniFileTest, writingIntoAMissingFileCreatesNothing)
{
    IniFile ini(path());
    // Without a file there is nothing to write into, and that is no error. A caller who wants the
    // settings kept must create the file first, and an empty one will do.
    EXPECT_NO_THROW(ini.writeString("sys", "dbpathname", "qd1.mdb"));
    EXPECT_NO_THROW(ini.writeInteger("sys", "ustsatz", 20));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, folderInPlaceOfTheFileIsNoSettingsFileAndNothingIsWritten)
{
    // A folder with the file's name exists but cannot be opened as a file, so a check for mere
    // existence would not be enough here.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("qd1.ini")));
    IniFile ini(path());
    EXPECT_NO_THROW(ini.writeString("sys", "dbpathname", "qd1.mdb"));
    EXPECT_NO_THROW(ini.writeValues("sys", {{"kontolookuplen", "15"}, {"ustsatz", "20"}}));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_TRUE(QDir(path()).isEmpty()) << "nothing is created in the folder";
    // Reading treats the folder like a missing file and gives the default.
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("d"));
}

TEST_F(IniFileTest, readOnlyFileFailsAndKeepsItsContent)
{
    writeFile("[sys]\nustsatz=20\n");
    QFile::setPermissions(path(), QFileDevice::ReadOwner);
    IniFile ini(path());
    try {
        ini.writeInteger("sys", "ustsatz", 16);
        // Reached when the write raised nothing, which would leave the caller believing that the
        // value was saved.
        FAIL() << "no error";
    } catch (const Exception &e) {
        // The message names the full path, so it can be shown to the user as it stands.
        EXPECT_EQ(e.message(), QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path()));
    }
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(fileContent(), QByteArray("[sys]\nustsatz=20\n"));
}

TEST_F(IniFileTest, garbageLinesAreKeptAndDoNotDisturbReading)
{
    // The file begins with the UTF-8 byte-order mark. It must not count as part of the first line,
    // or the section header would not be recognised.
    const QByteArray before = "\xEF\xBB\xBF[sys]\nno equals sign here\n\x01\x02 binary\nustsatz=zwanzig\n";
    writeFile(before);
    IniFile ini(path());
    // The default comes back whether the value is unreadable or the line is not found. The write
    // below tells the two apart: it must replace the line, not add another section or key.
    EXPECT_EQ(ini.readInteger("sys", "ustsatz", 20), 20);
    ini.writeInteger("sys", "ustsatz", 20);
    EXPECT_EQ(fileContent(), QByteArray("\xEF\xBB\xBF[sys]\nno equals sign here\n\x01\x02 binary\nustsatz=20\n"));
}

TEST_F(IniFileTest, severalKeysAreWrittenInOneGoInTheOrderGivenAndLeaveNoTemporaryFile)
{
    writeFile("; Quorvadin\r\n[sys]\r\nustsatz=16\r\n[other]\r\nx=1\r\n");
    IniFile(path()).writeValues("sys", {{"dbpathname", "qd1.mdb"}, {"kontolookuplen", "15"}, {"ustsatz", "20"}});
    // ustsatz is already there and keeps its place although it is given last. The two new keys
    // follow it in the order given, inside their section and ahead of [other].
    EXPECT_EQ(fileContent(),
              QByteArray("; Quorvadin\r\n[sys]\r\nustsatz=20\r\ndbpathname=qd1.mdb\r\nkontolookuplen=15\r\n[other]\r\nx=1\r\n"));
    // Hidden files are listed too, so a temporary file left behind would show under any name.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"qd1.ini"});
}

// A write that fails on the way (here: on a file-size limit, as on a full disk) leaves the old
// file as it was, wherever the new text was being written.
struct FailedWriteCase
{
    const char *name;
    bool folderTakesNewFiles; // false: the file is written in place
};

void PrintTo(const FailedWriteCase &c, std::ostream *os) { *os << c.name; }

class FailedWrite : public IniFileTest, public ::testing::WithParamInterface<FailedWriteCase>
{
};

TEST_P(FailedWrite, leavesTheOldFileByteForByteAndSaysSo)
{
    // The last line has no line break, so even a write that stops after completing that line would
    // change the bytes.
    const QByteArray before = "[sys]\r\nustsatz=16";
    writeFile(before);
    // Held in an optional because one of the two cases needs it, and because it has to be released
    // before the test ends.
    std::optional<Unchangeable> folder;
    if (!GetParam().folderTakesNewFiles) {
        folder.emplace(m_dir.path());
        // The folder cannot be locked like this on every system. Without the lock the write could
        // go through a temporary file, and the in-place case would test the wrong way of writing.
        if (!folder->active())
            GTEST_SKIP() << "no folder here can be kept from taking new files";
    }
    QString error;
    {
        // The old text has 17 bytes, so the limit is 25: the old content fits, but the new text
        // with its long path does not, and the write breaks off part of the way. The block ends
        // the limit's life before the checks run.
        const FileSizeLimit limit(before.size() + 8);
        try {
            IniFile(path()).writeValues("sys", {{"dbpathname", "C:\\Buchhaltung\\daten\\qd1.mdb"},
                                                {"kontolookuplen", "15"}, {"ustsatz", "20"}});
        } catch (const Exception &e) {
            error = e.message();
        }
    }
    folder.reset();
    // An empty error means that no exception came, so this also fails when the write claims
    // success.
    EXPECT_EQ(error, QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path()));
    EXPECT_EQ(fileContent(), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"qd1.ini"});
}

const FailedWriteCase FailedWriteCases[] = {
    {"ThroughATemporaryFile", true},
    {"InPlace", false},
};

// With an empty prefix the test names begin with the fixture's name.
INSTANTIATE_TEST_SUITE_P(, FailedWrite, ::testing::ValuesIn(FailedWriteCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, fileInAFolderThatTakesNoNewFilesIsWrittenInPlaceGrowingAndShrinking)
{
    writeFile("[sys]\nustsatz=16\n");
    // The file is laid first, because the folder takes no new files from here on. The guard is
    // destroyed at the end of the test body, before the fixture removes the folder.
    const Unchangeable folder(m_dir.path());
    if (!folder.active())
        GTEST_SKIP() << "no folder here can be kept from taking new files";
    IniFile(path()).writeValues("sys", {{"dbpathname", "daten.mdb"}, {"ustsatz", "7"}});
    EXPECT_EQ(fileContent(), QByteArray("[sys]\nustsatz=7\ndbpathname=daten.mdb\n"));
    // The new value is four characters shorter than "daten.mdb". Written in place, the file must
    // be cut to its new length, or the tail of the old text would remain at its end.
    IniFile(path()).writeValues("sys", {{"dbpathname", "d.mdb"}});
    EXPECT_EQ(fileContent(), QByteArray("[sys]\nustsatz=7\ndbpathname=d.mdb\n"));
}

TEST_F(IniFileTest, aWriteRemovesTheTemporaryFilesAnEarlierKilledWriteLeftAndNothingElse)
{
    writeFile("[sys]\nustsatz=16\n");
    // The names to be removed are the file's own name, a dot and six letters in mixed case.
    const QStringList leftovers = {"qd1.ini.vJGMsG", "qd1.ini.QwErTy"};
    // Each of these misses that pattern in one point: letters of one case only, digits among them,
    // seven, five or three letters, or another file name in front. They may be the user's own
    // files and must stay.
    const QStringList others = {"qd1.ini.backup", "qd1.ini.BACKUP", "qd1.ini.Ab12Cd", "qd1.ini.AbCdEfG",
                                "qd1.ini.AbCdE", "qd1.ini.bak", "qd1.inx.vJGMsG", "xqd1.ini.vJGMsG"};
    for (const QString &name : leftovers + others) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[sys]\nustsatz=1");
    }
    IniFile(path()).writeInteger("sys", "ustsatz", 20);
    QStringList expected = others;
    expected << "qd1.ini";
    // The folder is listed by name with regard to case, and sort() compares in the same way, so
    // the joined texts can be compared.
    expected.sort();
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(" ").toStdString(),
              expected.join(" ").toStdString());
    EXPECT_EQ(fileContent(), QByteArray("[sys]\nustsatz=20\n"));
}

// A settings file as a Windows editor saves it: UTF-16 with its byte-order mark.
struct Utf16Case
{
    const char *name;
    bool bigEndian;
};

void PrintTo(const Utf16Case &c, std::ostream *os) { *os << c.name; }

QByteArray utf16(const QString &text, bool bigEndian)
{
    // The byte-order mark comes first, FF FE for little-endian and FE FF for big-endian. It is
    // what tells a reader the order of the bytes that follow.
    QByteArray bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Each 16-bit unit gives two bytes: the umlaut U+00FC becomes FC 00 in little-endian and
        // 00 FC in big-endian order. A character beyond 16 bits is already two units in a QString
        // and needs no extra step.
        bytes += char(bigEndian ? u >> 8 : u & 0xFF);
        bytes += char(bigEndian ? u & 0xFF : u >> 8);
    }
    return bytes;
}

class Utf16File : public IniFileTest, public ::testing::WithParamInterface<Utf16Case>
{
};

TEST_P(Utf16File, isReadAndWrittenBackInUtf16)
{
    const bool be = GetParam().bigEndian;
    writeFile(utf16(QStringLiteral("; Ä-Notiz\r\n[sys]\r\ndbpathname=Bücher\\daten.mdb\r\nustsatz=16\r\n"), be));
    IniFile ini(path());
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("Bücher\\daten.mdb"));
    EXPECT_EQ(ini.readInteger("sys", "ustsatz", 20), 16);

    ini.writeValues("sys", {{"dbpathname", "Bücher\\neu.mdb"}, {"kontolookuplen", "15"}, {"ustsatz", "19"}});
    // The whole file is compared, so the mark must stand there once, and the comment, the line
    // endings and the byte order must be kept. The new key follows the last present one.
    EXPECT_EQ(fileContent(),
              utf16(QStringLiteral("; Ä-Notiz\r\n[sys]\r\ndbpathname=Bücher\\neu.mdb\r\nustsatz=19\r\nkontolookuplen=15\r\n"), be));
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("Bücher\\neu.mdb"));
}

INSTANTIATE_TEST_SUITE_P(, Utf16File,
                         ::testing::Values(Utf16Case{"LittleEndian", false}, Utf16Case{"BigEndian", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, emptyUtf16FileGetsItsKeysInUtf16)
{
    // The file holds nothing but the mark, which alone decides the encoding of what is written.
    // With no line ending to copy, a plain line feed is used.
    writeFile(QByteArray("\xFF\xFE", 2));
    IniFile(path()).writeValues("sys", {{"dbpathname", "qd1.mdb"}});
    EXPECT_EQ(fileContent(), utf16(QStringLiteral("[sys]\ndbpathname=qd1.mdb\n"), false));
}

TEST_F(IniFileTest, valueInTheWindowsCodePageIsReadAsSuchAndWrittenBackInTheSameBytes)
{
    // A lone FC is not valid UTF-8, which marks the text as Windows code page. There FC is the
    // umlaut and 80 is the euro sign.
    const QByteArray before = "[sys]\r\ndbpathname=B\xFC" "cher \x80.mdb\r\nustsatz=16\r\n";
    writeFile(before);
    IniFile ini(path());
    const QString read = ini.readString("sys", "dbpathname", "d");
    EXPECT_EQ(read, QStringLiteral("Bücher €.mdb"));
    // U+FFFD is what a failed decoding leaves in place of a byte. Written back, it would destroy
    // the path for good.
    EXPECT_FALSE(read.contains(QChar(0xFFFD)));

    // What the program writes back at every start: the same value, the same bytes.
    ini.writeValues("sys", {{"dbpathname", read}, {"ustsatz", "16"}});
    EXPECT_EQ(fileContent(), before);
    ini.writeValues("sys", {{"dbpathname", QStringLiteral("Übung.mdb")}});
    // New text in such a file takes the code page too: DC is the capital umlaut, one byte where
    // UTF-8 would need two.
    EXPECT_EQ(fileContent(), QByteArray("[sys]\r\ndbpathname=\xDC" "bung.mdb\r\nustsatz=16\r\n"));
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("Übung.mdb"));
}

TEST_F(IniFileTest, textWithoutAWindowsCodePageByteGoesInUtf8AndReadsBack)
{
    // FC and DF make this a code page file as well, but the rupee sign U+20B9 written next has no
    // byte in that code page.
    writeFile("[sys]\nnotiz=Gr\xFC\xDF" "e\n");
    IniFile ini(path());
    ini.writeValues("sys", {{"dbpathname", QStringLiteral("Buch \u20B9.mdb")}});
    EXPECT_EQ(ini.readString("sys", "dbpathname", "d"), QStringLiteral("Buch \u20B9.mdb"));
    // The older line must still read correctly after the UTF-8 text has gone into the same file.
    EXPECT_EQ(ini.readString("sys", "notiz", "d"), QStringLiteral("Grüße"));
}

} // namespace
