// qem_src2: part names through the cache and straight from the file, the
// code list with figure numbers, and both part-name-code searches, over
// small part-name and part-name-code files written with the catalogue writer.
#include "CatalogueFixture.h"

#include "CHinmeiCache.h"
#include "QemException.h"
#include "qem_src2.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

const QString kCat = QStringLiteral("ABCDEFG");

class Src2 : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        QEM_GetHinmeiClear();
    }

    static QByteArray nameRec(const QString& code, const QString& name)
    {
        return rec(66, {{0, code}, {6, name}});
    }
    static QByteArray codeRec(const QString& figure, const QString& code)
    {
        return rec(10, {{0, figure}, {4, code}});
    }

    void names(const QList<QByteArray>& records, const QString& file = QStringLiteral("HINMEI02.DAT"))
    {
        table(dataFile(file), records, 66, 0, 6);
    }
    void codes(const QList<QByteArray>& records) { table(catalogueFile(kCat, "HCD"), records, 10, 4, 6); }

    // A part-name file of a few names, and figures for most of them.
    void standardFiles()
    {
        names({nameRec("A00010", "ボルト　フランジ"), nameRec("A00020", "ナット"),
               nameRec("A00030", "フランジ　ボルト　Ｍ８"), nameRec("B00010", "ｶﾞｽｹｯﾄ"),
               nameRec("B00020", "GASKET"), nameRec("C00010", "ホース")});
        codes({codeRec("1101", "A00010"), codeRec("1205", "A00010"), codeRec("0301", "A00020"),
               codeRec("2001", "A00030"), codeRec("3001", "B00010"), codeRec("3002", "B00020")});
    }

    static QStringList figures(const QEM_HinmeiCodeRec& r)
    {
        QStringList out;
        for (const QByteArray& f : r.figNos)
            out << QString::fromLatin1(f);
        return out;
    }
};

TEST_F(Src2, NameComesFromTheCacheUntilCleared)
{
    standardFiles();
    QString name = "old";
    ASSERT_TRUE(QEM_GetHinmei("A00020", name));
    EXPECT_EQ(name, QString("ナット").leftJustified(57));   // 60 bytes: 3 double-byte, 54 blanks
    EXPECT_EQ(kaldor::byteWidth(name), 60);
    EXPECT_TRUE(CHinmeiCache::instance().contains("A00020"));

    // The file gone: the name still comes from the cache.
    QEM_AllCloseHandle();
    removeData(dataFile("HINMEI02.DAT"));
    name.clear();
    ASSERT_TRUE(QEM_GetHinmei("A00020", name));
    EXPECT_TRUE(name.startsWith(QString("ナット")));

    // Emptied: read again, and the missing file gives an empty name.
    QEM_GetHinmeiClear();
    EXPECT_EQ(CHinmeiCache::instance().size(), 0);
    name = "x";
    ASSERT_TRUE(QEM_GetHinmei("A00020", name));
    EXPECT_TRUE(name.isEmpty());
}

// A delivery replaces the part-name file under a running program: the
// cached names (also the empty name of a code the old file lacked) go with
// the old file, while a file that is only missing keeps them.
TEST_F(Src2, CacheGoesWithAReplacedFileAndStaysWhileItIsMissing)
{
    const QString plain = dataFile("HINMEI02.DAT");
    const QString folder = QFileInfo(kaldor::resolvePath(plain)).absolutePath();
    // Every file of the name (data and index levels) renamed over HINMEI02.
    auto renameOver = [&](const QString& from) {
        for (const QString& f : QDir(folder).entryList({from + ".*"}, QDir::Files)) {
            const QString to = folder + "/HINMEI02" + f.mid(from.size());
            QFile::remove(to);
            ASSERT_TRUE(QFile::rename(folder + '/' + f, to)) << f.toStdString();
        }
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        QString a00010, a00030;   // the names after it
    };
    const Change changes[] = {
        {"renamed over the old file",
         [&] {
             names({nameRec("A00010", "ボルトＢ"), nameRec("A00030", "ホース")}, "HINMEI99.DAT");
             renameOver("HINMEI99");
         },
         "ボルトＢ", "ホース"},
        {"removed", [&] {
             for (const QString& f : QDir(folder).entryList({"HINMEI02.*"}, QDir::Files))
                 QFile::remove(folder + '/' + f);
         },
         "ボルトＢ", "ホース"},
        {"back in its enciphered form only", [&] { names({nameRec("A00010", "ナットＣ")}, "HINMEI02.acd"); },
         "ナットＣ", ""},
        {"rewritten in place, same size and modification time",
         [&] {
             const QByteArray real = QFile::encodeName(QDir(folder).absoluteFilePath("HINMEI02.acd"));
             struct stat before;
             ASSERT_EQ(::stat(real.constData(), &before), 0);
             names({nameRec("A00010", "ナットＤ")}, "HINMEI02.acd");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, real.constData(), times, 0), 0);
         },
         "ナットＤ", ""},
    };

    names({nameRec("A00010", "ボルト"), nameRec("A00020", "ナット")});
    QString name;
    ASSERT_TRUE(QEM_GetHinmei("A00010", name));
    EXPECT_EQ(name.trimmed(), QString("ボルト"));
    ASSERT_TRUE(QEM_GetHinmei("A00030", name));
    EXPECT_TRUE(name.isEmpty());
    for (const Change& c : changes) {
        c.apply();
        name = "x";
        ASSERT_TRUE(QEM_GetHinmei("A00010", name)) << c.what;
        EXPECT_EQ(name.trimmed(), c.a00010) << c.what;
        ASSERT_TRUE(QEM_GetHinmei("A00030", name)) << c.what;
        EXPECT_EQ(name.trimmed(), c.a00030) << c.what;
    }
}

// A delivery renames the new data file over the old one a moment before
// its index: a look-up in between reads the new data through the old index
// and misses the code. Once the new index is in, the name is read afresh.
TEST_F(Src2, CacheGoesWithAReplacedIndex)
{
    const QString folder = QFileInfo(kaldor::resolvePath(dataFile("HINMEI02.DAT"))).absolutePath();
    // The old file holds A00010 behind many lower codes, the new one in
    // front of many higher ones: the old index leads the search for it into
    // a block of the new file that lies behind it.
    QList<QByteArray> oldRecords, newRecords;
    newRecords << nameRec("A00010", "ナットＮ");
    for (int i = 1; i <= 400; ++i) {
        oldRecords << nameRec(QStringLiteral("0%1").arg(i, 5, 10, QLatin1Char('0')), "ホース");
        newRecords << nameRec(QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')), "ホース");
    }
    oldRecords << nameRec("A00010", "ボルト");
    names(oldRecords);
    names(newRecords, "HINMEI99.DAT");

    QString name;
    ASSERT_TRUE(QEM_GetHinmei("A00010", name));
    EXPECT_EQ(name.trimmed(), QString("ボルト"));
    auto renameOver = [&](const QString& from, const QString& to) {
        QFile::remove(folder + '/' + to);
        ASSERT_TRUE(QFile::rename(folder + '/' + from, folder + '/' + to)) << from.toStdString();
    };
    renameOver("HINMEI99.DAT", "HINMEI02.DAT");
    ASSERT_TRUE(QEM_GetHinmei("A00010", name));
    const QString inBetween = name.trimmed();
    for (const QString& level : QDir(folder).entryList({"HINMEI99.IA*"}, QDir::Files))
        renameOver(level, "HINMEI02" + level.mid(8));
    ASSERT_TRUE(QEM_GetHinmei("A00010", name));
    EXPECT_EQ(name.trimmed(), QString("ナットＮ")) << "in between: " << inBetween.toStdString();
}

TEST_F(Src2, CodeKeyedExactlyAndAbsentCodeCachedEmpty)
{
    standardFiles();
    QString name = "x";
    ASSERT_TRUE(QEM_GetHinmei("Z99999", name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(CHinmeiCache::instance().contains("Z99999"));

    // "A00020 " and "A00020" are two entries of one name.
    ASSERT_TRUE(QEM_GetHinmei("A00020 ", name));
    EXPECT_TRUE(name.startsWith(QString("ナット")));
    EXPECT_TRUE(CHinmeiCache::instance().contains("A00020 "));
    EXPECT_FALSE(CHinmeiCache::instance().contains("A00020"));
    EXPECT_EQ(errorCode(), 0);
}

TEST_F(Src2, NotSetUpGives1000AndLeavesTheName)
{
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\nDataLANG=02\n"));
    QString name = "kept";
    EXPECT_FALSE(QEM_GetHinmei("A00010", name));
    EXPECT_EQ(name, QString("kept"));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_FALSE(QEM_GetHinmei2("A00010", name, "01"));
    EXPECT_EQ(errorCode(), 1000);
    QString master, index;
    EXPECT_FALSE(QEM_GetHinmei3("A00010", name, master, index));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_EQ(name, QString("kept"));
}

TEST_F(Src2, CacheFollowsTheDataLanguage)
{
    standardFiles();
    names({nameRec("A00020", "NUT")}, QStringLiteral("HINMEI01.DAT"));
    QString name;
    ASSERT_TRUE(QEM_GetHinmei("A00020", name));
    EXPECT_TRUE(name.startsWith(QString("ナット")));

    // Another data language after a settings reload: the old names go.
    writeIni(QStringLiteral("01"));
    QEM_ReloadEnvSettings();
    ASSERT_TRUE(QEM_GetHinmei("A00020", name));
    EXPECT_EQ(name.trimmed(), QString("NUT"));
    EXPECT_EQ(CHinmeiCache::instance().size(), 1);

    // Without the cache, by language.
    ASSERT_TRUE(QEM_GetHinmei2("A00020", name, "02"));
    EXPECT_TRUE(name.startsWith(QString("ナット")));
}

TEST_F(Src2, ReadFailureGivesAnEmptyUncachedNameThroughTheCache)
{
    standardFiles();
    // A damaged index: an empty level-1 file makes the engine answer 5014.
    fx.file(dataFile("HINMEI02.IA1"), QByteArray());
    QString name = "x";
    EXPECT_TRUE(QEM_GetHinmei("A00010", name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(CHinmeiCache::instance().contains("A00010"));

    QString master, index;
    try {
        QEM_GetHinmei3("A00010", name, master, index);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5014);
        EXPECT_EQ(e.file, QString(".\\srch202"));
        EXPECT_TRUE(e.message.isEmpty());
    }
    EXPECT_TRUE(master.endsWith("HINMEI02.DAT"));
    EXPECT_TRUE(index.endsWith("HINMEI02.IA"));
}

TEST_F(Src2, DirectLookUpKeepsTheNameOfAnAbsentCodeAndStopsAtNul)
{
    QByteArray withNul = nameRec("A00040", "");
    withNul.replace(6, 6, QByteArray("BOLT\0X", 6));
    names({nameRec("A00010", "ボルト"), withNul});
    QString name = "kept", master, index;
    ASSERT_TRUE(QEM_GetHinmei3("Z00000", name, master, index));
    EXPECT_EQ(name, QString("kept"));
    ASSERT_TRUE(QEM_GetHinmei3("A00040", name, master, index));
    EXPECT_EQ(name, QString("BOLT"));

    // Files given by the caller are used as they are.
    QString other = dataFile("NONE.DAT"), otherIndex = dataFile("NONE.IA");
    name = "x";
    ASSERT_TRUE(QEM_GetHinmei3("A00010", name, other, otherIndex));
    EXPECT_TRUE(name.isEmpty());   // 5001: no data file
}

TEST_F(Src2, CodeListGroupsFiguresByCode)
{
    codes({codeRec("1101", "A00010"), codeRec("1205", "A00010"), codeRec("0301", "A00020"),
           codeRec("0001", "ABC123"), codeRec("0002", "ABC999"), codeRec("0003", "ABD000")});
    QEM_HinmeiCodeList out;
    ASSERT_TRUE(QEM_GetHinmeiCodeList(kCat, "A000*", out, "", "N", "T"));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].hinmeiCode, QString("A00010"));
    EXPECT_EQ(figures(out[0]), QStringList({"1101", "1205"}));
    EXPECT_EQ(out[1].hinmeiCode, QString("A00020"));
    EXPECT_EQ(figures(out[1]), QStringList({"0301"}));
    EXPECT_EQ(out[1].hinmei, QString("N"));
    EXPECT_EQ(out[1].tag, QString("T"));

    // ABC* from "ABC   " to "ABCzzz": not ABD000.
    out.clear();
    ASSERT_TRUE(QEM_GetHinmeiCodeList(kCat, "ABC*", out, "", "", ""));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1].hinmeiCode, QString("ABC999"));

    // A prefix of two characters: false, nothing appended, no error.
    EXPECT_FALSE(QEM_GetHinmeiCodeList(kCat, "AB*", out, "", "", ""));
    EXPECT_EQ(out.size(), 2);
    EXPECT_EQ(errorCode(), 0);

    // One exact code, appended behind what the list holds.
    ASSERT_TRUE(QEM_GetHinmeiCodeList(kCat, "ABC123", out, "", "", ""));
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[2].hinmeiCode, QString("ABC123"));
    // A code longer than the key: only its first six characters count.
    ASSERT_TRUE(QEM_GetHinmeiCodeList(kCat, "ABC123XYZ", out, "", "", ""));
    EXPECT_EQ(out.size(), 4);

    // A catalogue whose file is named but absent: the engine's 5001 is thrown.
    try {
        QEM_GetHinmeiCodeList("NOCAT", "A00010", out, "", "", "");
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5001);
        EXPECT_EQ(e.file, QString(".\\srch201"));
    }
}

TEST_F(Src2, CodeListBeyondTheFirstBuffer)
{
    QList<QByteArray> records;
    for (int i = 0; i < 250; ++i)
        records << codeRec(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("K%1").arg(i / 2, 5, 10, QLatin1Char('0')));
    codes(records);
    QEM_HinmeiCodeList out;
    ASSERT_TRUE(QEM_GetHinmeiCodeList(kCat, "K00*", out, "", "", ""));
    ASSERT_EQ(out.size(), 125);
    for (int i = 0; i < 125; ++i) {
        ASSERT_EQ(out[i].hinmeiCode, QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_EQ(figures(out[i]), QStringList({QStringLiteral("%1").arg(2 * i, 4, 10, QLatin1Char('0')),
                                                QStringLiteral("%1").arg(2 * i + 1, 4, 10, QLatin1Char('0'))}));
    }
}

TEST_F(Src2, SearchByCodeNamesEveryElement)
{
    standardFiles();
    QEM_HinmeiCodeList out;
    QEM_HinmeiCodeRec mine;
    mine.hinmeiCode = "C00010";
    out << mine;
    ASSERT_TRUE(QEM_HinmeiCDKensaku(kCat, "", "A000*", "", "TAG", out, ""));
    ASSERT_EQ(out.size(), 4);
    EXPECT_TRUE(out[0].hinmei.startsWith(QString("ホース")));   // the caller's element too
    EXPECT_EQ(out[0].tag, QString("TAG"));
    EXPECT_EQ(out[1].hinmeiCode, QString("A00010"));
    EXPECT_TRUE(out[1].hinmei.startsWith(QString("ボルト　フランジ")));
    EXPECT_EQ(figures(out[1]), QStringList({"1101", "1205"}));
    EXPECT_EQ(out[3].hinmeiCode, QString("A00030"));
    EXPECT_EQ(out[3].tag, QString("TAG"));
}

TEST_F(Src2, SearchWantsExactlyOneText)
{
    standardFiles();
    QEM_HinmeiCodeList out;
    out << QEM_HinmeiCodeRec();
    QEM_SetErrorStatus(77, 1, "mine");
    EXPECT_FALSE(QEM_HinmeiCDKensaku(kCat, "", "A00010", "ボルト", "", out, "[ 　]"));
    EXPECT_FALSE(QEM_HinmeiCDKensaku(kCat, "", "", "", "", out, "[ 　]"));
    QStringList codes, names;
    EXPECT_FALSE(QEM_HinmeiCDKensaku2("A00010", "ボルト", codes, names));
    EXPECT_FALSE(QEM_HinmeiCDKensaku2("  ", "", codes, names));
    EXPECT_EQ(out.size(), 1);
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(errorCode(), 77);
}

TEST_F(Src2, SearchByWordsInAnyOrder)
{
    standardFiles();
    QEM_HinmeiCodeList out;
    ASSERT_TRUE(QEM_HinmeiCDKensaku(kCat, "", "", "フランジ　ボルト", "W", out, "[ 　]"));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].hinmeiCode, QString("A00010"));
    EXPECT_EQ(figures(out[0]), QStringList({"1101", "1205"}));
    EXPECT_EQ(out[1].hinmeiCode, QString("A00030"));
    EXPECT_EQ(figures(out[1]), QStringList({"2001"}));
    EXPECT_EQ(out[1].tag, QString("W"));
    EXPECT_EQ(kaldor::byteWidth(out[1].hinmei), 60);

    // Separators only: no words, no result.
    out.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku(kCat, "", "", "　 　", "", out, "[ 　]"));
    EXPECT_TRUE(out.isEmpty());

    // A code without figures is never found; a half-width name is.
    ASSERT_TRUE(QEM_HinmeiCDKensaku(kCat, "", "", "ホース", "", out, "[ 　]"));
    EXPECT_TRUE(out.isEmpty());
    ASSERT_TRUE(QEM_HinmeiCDKensaku(kCat, "", "", "ｶﾞｽ", "", out, "[ 　]"));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].hinmeiCode, QString("B00010"));
}

TEST_F(Src2, WordsMatchWholeCharactersOnly)
{
    // "ボルト" is 83 7B 83 8B 83 67: its bytes hold "{" and "g", its text does not.
    names({nameRec("A00010", "ボルト"), nameRec("A00020", "gear")});
    codes({codeRec("0001", "A00010"), codeRec("0002", "A00020")});
    QEM_HinmeiCodeList out;
    ASSERT_TRUE(QEM_HinmeiCDKensaku(kCat, "", "", "g", "", out, "[ 　]"));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].hinmeiCode, QString("A00020"));

    QStringList codes, names;
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "g", codes, names));
    EXPECT_EQ(codes, QStringList({"A00020"}));
    codes.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "{", codes, names));
    EXPECT_TRUE(codes.isEmpty());
}

TEST_F(Src2, ScanByCodePrefix)
{
    standardFiles();
    QStringList codes = {"mine"}, names = {"mine"};
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("  A000*  ", "", codes, names));
    EXPECT_EQ(codes, QStringList({"mine", "A00010", "A00020", "A00030"}));
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[2], QString("ナット").leftJustified(57));

    codes.clear();
    names.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("*", "", codes, names));
    EXPECT_EQ(codes.size(), 6);
    codes.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("B00020", "", codes, names));
    EXPECT_EQ(codes, QStringList({"B00020"}));

    // No part-name file: no records, true.
    QEM_AllCloseHandle();
    removeData(dataFile("HINMEI02.DAT"));
    codes.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("A*", "", codes, names));
    EXPECT_TRUE(codes.isEmpty());
}

TEST_F(Src2, ScanByName)
{
    standardFiles();
    QStringList codes, names;
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "ボルト", codes, names));   // one word of six bytes
    EXPECT_EQ(codes, QStringList({"A00010", "A00030"}));
    EXPECT_EQ(names.size(), 2);

    codes.clear();
    names.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "A", codes, names));   // one letter
    EXPECT_EQ(codes, QStringList({"B00020"}));

    // One half-width katakana is its own character, not "every record".
    codes.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "ｶ", codes, names));
    EXPECT_EQ(codes, QStringList({"B00010"}));

    // Two words, the second after an ideographic space.
    codes.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "Ｍ８　フランジ", codes, names));
    EXPECT_EQ(codes, QStringList({"A00030"}));
}

// The scan keeps the names it decoded for the next one; each of these
// changes must make it read the file afresh.
TEST_F(Src2, ScanReadsAChangedNameFileAfresh)
{
    const QString plain = dataFile("HINMEI02.DAT");
    const QByteArray codecBefore = kaldor::fileCodecName();
    struct Change {
        const char* what;
        std::function<void()> apply;
        QString text;
        QStringList expected;
    };
    const Change changes[] = {
        {"same size, modification time kept (a copy that keeps times)",
         [&] {
             struct stat before;
             ASSERT_EQ(::stat(QFile::encodeName(kaldor::resolvePath(plain)).constData(), &before), 0);
             names({nameRec("A00010", "ナット"), nameRec("A00020", "ボルト")});
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(kaldor::resolvePath(plain)).constData(), times, 0), 0);
         },
         "ボルト", {"A00020"}},
        {"more records", [&] { names({nameRec("A00010", "ナット"), nameRec("A00020", "ナット"), nameRec("A00030", "ボルト")}); },
         "ボルト", {"A00030"}},
        {"plain file gone, enciphered form there",
         [&] {
             removeData(plain);
             names({nameRec("B00010", "ボルト")}, QStringLiteral("HINMEI02.acd"));
         },
         "ボルト", {"B00010"}},
        // "ボルト" is 83 7B 83 8B 83 67: as Latin-1 its name holds "{".
        {"another file codec", [&] { ASSERT_TRUE(kaldor::setFileCodec("ISO-8859-1")); }, "{", {"B00010"}},
    };

    names({nameRec("A00010", "ボルト"), nameRec("A00020", "gear")});
    QStringList codes, found;
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "ボルト", codes, found));
    ASSERT_EQ(codes, QStringList({"A00010"}));
    codes.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "{", codes, found));
    ASSERT_TRUE(codes.isEmpty());
    for (const Change& c : changes) {
        c.apply();
        codes.clear();
        found.clear();
        EXPECT_TRUE(QEM_HinmeiCDKensaku2("", c.text, codes, found)) << c.what;
        EXPECT_EQ(codes, c.expected) << c.what;
        EXPECT_EQ(found.size(), c.expected.size()) << c.what;
    }
    kaldor::setFileCodec(codecBefore);
}

TEST_F(Src2, ScanReadsTheEncipheredFormWhenThePlainFileIsMissing)
{
    const QList<QByteArray> records = {nameRec("A00010", "ボルト　フランジ"), nameRec("A00020", "ナット"),
                                       nameRec("A00030", "フランジ　ボルト　Ｍ８")};
    names(records, QStringLiteral("HINMEI02.acd"));
    ASSERT_FALSE(QFileInfo::exists(kaldor::resolvePath(dataFile("HINMEI02.DAT"))));
    QStringList codes, names;
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "フランジ", codes, names));
    EXPECT_EQ(codes, QStringList({"A00010", "A00030"}));
    EXPECT_TRUE(names[1].startsWith(QString("フランジ　ボルト　Ｍ８")));

    // The word search reads the plain file only.
    table(catalogueFile(kCat, "HCD"), {codeRec("0001", "A00010")}, 10, 4, 6);
    QEM_HinmeiCodeList out;
    try {
        QEM_HinmeiCDKensaku(kCat, "", "", "フランジ", "", out, "[ 　]");
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5001);
        EXPECT_EQ(e.file, QString(".\\srch201"));
        EXPECT_TRUE(e.message.endsWith("HINMEI02.DAT"));
    }
}

TEST_F(Src2, NotSetUpSearchesAnswerFalseAndTouchNothing)
{
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\nDataLANG=02\n"));
    QStringList codes = {"c"}, names = {"n"};
    EXPECT_FALSE(QEM_HinmeiCDKensaku2("", "ナット", codes, names));
    EXPECT_EQ(codes, QStringList({"c"}));
    EXPECT_EQ(names, QStringList({"n"}));
    EXPECT_EQ(errorCode(), 0);   // the search read the record itself
    EXPECT_FALSE(QEM_HinmeiCDKensaku2("A*", "", codes, names));
    QEM_HinmeiCodeList out;
    EXPECT_FALSE(QEM_HinmeiCDKensaku(kCat, "", "A00010", "", "", out, ""));
    EXPECT_FALSE(QEM_HinmeiCDKensaku(kCat, "", "", "ナット", "", out, "[ 　]"));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_FALSE(QEM_GetHinmeiCodeList(kCat, "A00010", out, "", "", ""));
    EXPECT_EQ(errorCode(), 1000);
}

} // namespace
