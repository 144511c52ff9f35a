/*
 * Checks how message texts are looked up by id, first through a translator that reads one
 * language's ini file, then in the installed files, then through the screen definitions'
 * getMessage(). Files, working folder and settings are put in place before the translator or
 * definitions that read them are made, and a changed setting is followed by a look at what an
 * existing object still answers. The language switch is set on the class, not on an object, so the
 * test that registers one also clears it.
 */
#include "ScreenFixture.h"

#include "Codec.h"
#include "MsgTranslator.h"
#include "ScreensDefinition.h"

#include <QRegularExpression>

namespace {

class MessagesTest : public ScreenFixture {};

TEST_F(MessagesTest, TranslatorReadsTheMessageFileOfItsLanguage)
{
    // Japanese in Shift-JIS, entries before the first section line only.
    write(prog + "/translations/pelkora_02.ini",
          kaldor::toSjis(QStringLiteral("# comment=not a message\r\n"
                                        "MB0000002=一行目\\n二行目\\n三行目\r\n"
                                        "  MG301000 =  入力してください  \r\n"
                                        "MG301000=入力してください\r\n"
                                        "ME000001=%1 と %2\r\n"
                                        "STOP=last\r\n"
                                        "ME000002=behind the stop key\r\n"
                                        "[Other]\r\n"
                                        "ME000003=in a section\r\n")));
    // Other languages in Latin-1.
    write(prog + "/translations/pelkora_01.ini", "MB0000002=Caf\xe9\\nready\n");

    // Without a second argument STOP is an ordinary entry, so ME000002 behind it is still read and
    // only the section line hides ME000003.
    const CMsgTranslator ja(QStringLiteral("02"));
    struct Case {
        const char* id;
        const char* text;
    } cases[] = {
        {"MB0000002", "一行目\n二行目\n三行目"},
        {"MG301000", "入力してください"},
        {"ME000001", "%1 と %2"},
        {"ME000002", "behind the stop key"},
        {"ME000003", ""},   // after a section line
        {"ME999999", ""},
        {"", ""},
    };
    // "\\n" in the literals above puts a backslash and an n into the file, while the expected
    // texts hold a real line feed, so this also checks that conversion.
    for (const Case& c : cases)
        EXPECT_EQ(ja.text(c.id), QString::fromUtf8(c.text)) << c.id;

    // With a stop key, the entries before it stay available and those behind it are left out.
    const CMsgTranslator stopped(QStringLiteral("02"), QStringLiteral("STOP"));
    EXPECT_EQ(stopped.text("ME000001"), "%1 と %2");
    EXPECT_EQ(stopped.text("ME000002"), "");

    // Byte E9 is é in Latin-1; this file also ends its lines with a bare line feed, unlike the
    // Japanese one.
    CMsgTranslator en(QStringLiteral("01"));
    EXPECT_EQ(en.text("MB0000002"), QString::fromUtf8("Café\nready"));

    // load() replaces the texts; a language without a file has none.
    en.load(QStringLiteral("02"));
    EXPECT_EQ(en.text("MG301000"), "入力してください");
    en.load(QStringLiteral("03"));
    // The file of language 02 has MB0000002, so an empty answer here shows that load() dropped the
    // earlier texts although it found no new file.
    EXPECT_EQ(en.text("MB0000002"), "");
    EXPECT_EQ(CMsgTranslator().text("MB0000002"), "");
}

TEST_F(MessagesTest, JapaneseFileHasASecondPlaceBelowTheProgramFolderOfDriveC)
{
    // The working folder is not the program folder here, so that
    // translations/ of the working folder and c:/kaldor/dovo/translations/
    // are different places.
    const QString work = root + "/elsewhere";
    QDir().mkpath(work);
    QDir::setCurrent(work);
    // Both languages get a file in the program folder and none in the working folder, so the two
    // checks below differ by language alone: 02 falls back to the program folder, 03 does not.
    write(prog + "/translations/pelkora_02.ini", kaldor::toSjis(QStringLiteral("MB0000004=ドライブ C:\r\n")));
    write(prog + "/translations/pelkora_03.ini", "MB0000004=drive C:\r\n");

    EXPECT_EQ(CMsgTranslator(QStringLiteral("02")).text("MB0000004"), "ドライブ C:");
    EXPECT_EQ(CMsgTranslator(QStringLiteral("03")).text("MB0000004"), "");

    // Once the working folder has its own file, that one wins over the one in the program folder.
    write(work + "/translations/pelkora_02.ini", kaldor::toSjis(QStringLiteral("MB0000004=作業フォルダ\r\n")));
    EXPECT_EQ(CMsgTranslator(QStringLiteral("02")).text("MB0000004"), "作業フォルダ");
}

// The ids that the screen definitions, the data-file table, the hard-copy
// job file and the framework show. Each must have a text in both languages,
// with the placeholders its callers fill.
TEST_F(MessagesTest, InstalledMessageFilesHoldEveryIdInBothLanguages)
{
    // The number is the highest placeholder of the text: 2 demands %1 and %2 and forbids %3 and
    // %4.
    struct Case {
        const char* id;
        int placeholders;
    } cases[] = {
        {"MB0000002", 0}, {"MB0000003", 2}, {"MB0000004", 2}, {"MB0000005", 2}, {"MB0000006", 0},
        {"MB0000007", 2}, {"MB0000008", 2}, {"MB0000010", 2}, {"MB0000011", 2},
        {"MB0000020", 0}, {"MB0000021", 0}, {"MB0000022", 0}, {"MB0000023", 0},
        {"MB0000024", 0}, {"MB0000025", 0},
        {"MB0000030", 0}, {"MB0000031", 0}, {"MB0000032", 0}, {"MB0000033", 0},
        {"MG301000", 0}, {"ME301004", 0}, {"ME501007", 1}, {"MB201008", 0},
    };
    QDir::setCurrent(QStringLiteral(KALDOR_PROGRAM_DIR));
    for (const char* code : {"01", "02"}) {
        const CMsgTranslator messages{QString::fromLatin1(code)};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + c.id);
            const QString text = messages.text(c.id);
            EXPECT_FALSE(text.trimmed().isEmpty());
            // A replacement character would mean that bytes of the file did not fit the encoding
            // they were decoded with.
            EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
            // arg() replaces the "%1" inside "%%1" and leaves the first percent sign, so n = 2
            // searches for "%2".
            for (int n = 1; n <= 4; ++n)
                EXPECT_EQ(text.contains(QStringLiteral("%%1").arg(n)), n <= c.placeholders) << "%" << n;
        }
    }
    EXPECT_EQ(CMsgTranslator(QStringLiteral("02")).text("MB0000023"), "国内向け");

    // Both source files carry the same ids, and no section line.
    auto ids = [](const char* name) {
        QStringList list;
        QFile f(QStringLiteral(KALDOR_SOURCE_DIR "/translations/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        // The key is what stands before the first equals sign; lines that begin with # or = give
        // no match and are skipped.
        const QRegularExpression key(QStringLiteral("^([^#=][^=]*)="));
        for (const QByteArray& line : f.readAll().split('\n')) {
            // The source files are decoded as UTF-8, unlike the Shift-JIS and Latin-1 files
            // written by the tests above. Trimming also drops a carriage return left by the split
            // at line feeds.
            const QString l = QString::fromUtf8(line).trimmed();
            EXPECT_FALSE(l.startsWith(QLatin1Char('['))) << name << ": " << l.toStdString();
            const QRegularExpressionMatch m = key.match(l);
            if (m.hasMatch())
                list << m.captured(1);
        }
        list.sort();
        return list;
    };
    // The lists are compared with duplicates still in them, so finding none in this one covers the
    // other file too.
    QStringList ja = ids("pelkora_02.ini");
    EXPECT_EQ(ids("pelkora_01.ini"), ja);
    EXPECT_EQ(ja.removeDuplicates(), 0);
}

TEST_F(MessagesTest, GetdefAsksTheLanguageSwitchOrOneTranslatorOfTheScreenLanguage)
{
    write(prog + "/translations/pelkora_01.ini", "MB0000020=Europe\\nand more\n");
    write(prog + "/translations/pelkora_02.ini", kaldor::toSjis(QStringLiteral("MB0000020=欧州向け\r\n")));
    useSettings("[ENVSET]\r\nScreenLANG=01\r\n");
    CScreensDefinition defs;

    // No language switch: the translator of ScreenLANG, made once.
    EXPECT_EQ(defs.getMessage("MB0000020"), "Europe\nand more");
    // The translator was made by the first getMessage() under language 01, so the new setting does
    // not reach this object and the Japanese text is not expected.
    useSettings("[ENVSET]\r\nScreenLANG=02\r\n");
    EXPECT_EQ(defs.getMessage("MB0000020"), "Europe\nand more");
    EXPECT_EQ(defs.getMessage("MB0000099"), "");
    EXPECT_TRUE(warned("CScreensDefinition::getMessage: unknown msgID: MB0000099"));

    // A registered language switch answers every message.
    CMessages::setLanguageSwitch([](const QString& id) { return QStringLiteral("switch:") + id; });
    EXPECT_EQ(defs.getMessage("MB0000020"), "switch:MB0000020");
    EXPECT_EQ(CMessages().getdef("ME301004"), "switch:ME301004");
    // The switch would otherwise outlive this test and answer in place of the translators. After
    // clearing it, the object goes back to the translator it already had.
    CMessages::setLanguageSwitch(nullptr);
    EXPECT_EQ(CMessages::languageSwitch(), nullptr);
    EXPECT_EQ(defs.getMessage("MB0000020"), "Europe\nand more");
}

} // namespace
