#include "ProgramFolder.h"

#include "../common/SysFault.h"

#include "LanguageFileConverter.h"
#include "LanguageSwitch.h"
#include "SoftKeyDlg.h"

#include "Codec.h"
#include "ScreensDefinition.h"
#include "ShellEnv.h"

#include "EnvSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class LanguageSwitchTest : public ProgramFolder {
protected:
    void TearDown() override
    {
        delete sw;
        sw = nullptr;
        CScreensDefinition::deleteInstance();
        kaldor::setFileCodec("Shift-JIS");
        ProgramFolder::TearDown();
    }
    CLanguageSwitch* make()
    {
        sw = new CLanguageSwitch(qobject_cast<QApplication*>(QCoreApplication::instance()), "pelkora");
        return sw;
    }
    QString title(const char* screen) { return *CScreensDefinition::instance()->getTitle(screen); }

    CLanguageSwitch* sw = nullptr;
};

} // namespace

TEST_F(LanguageSwitchTest, NamesAndCodecs)
{
    make();
    EXPECT_EQ(CLanguageSwitch::instance(), sw);
    EXPECT_EQ(sw->fileName("02"), "pelkora_02");
    EXPECT_EQ(CLanguageSwitch::codecName("02"), "Shift-JIS");
    for (const char* code : {"01", "03", "04", "05", "99", ""})
        EXPECT_TRUE(CLanguageSwitch::codecName(code).isEmpty()) << code;
    EXPECT_TRUE(sw->missingTranslation().isEmpty());
    delete sw;
    sw = nullptr;
    EXPECT_EQ(CLanguageSwitch::instance(), nullptr);
}

// Catalogue data, ini and link files keep their Shift-JIS bytes in every
// language; the clerk's own text takes the package's set whatever the
// language: the Western codec on the overseas package, Japanese screens
// included.
TEST_F(LanguageSwitchTest, TheClerksTextFollowsThePackageAloneTheDataFilesKeepTheirBytes)
{
    struct Case {
        const char* package;   // [ENVSET] PkgKBN
        const char* code;
        bool western;
    };
    const Case cases[] = {
        {"0", "02", false}, {"0", "01", false}, {"0", "03", false},
        {"1", "01", true},  {"1", "04", true},  {"1", "02", true},
    };
    make();
    const QString memo = QStringLiteral("Müller Straße");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + c.code);
        QFile ini(program + "/DOZIRO.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[ENVSET]\r\nPkgKBN=") + c.package + "\r\n");
        ini.close();
        ShellEnv::setSettings(ShellEnv::open(program + "/DOZIRO.INI", nullptr));
        sw->set(c.code);
        EXPECT_EQ(kaldor::encode8(QStringLiteral("ア")), QByteArray("\x83\x41"));
        EXPECT_EQ(kaldor::decode8(QByteArray("\x83\x41")), QStringLiteral("ア"));
        if (c.western) {
            EXPECT_EQ(kaldor::encodeClerkText(memo), QByteArray("M\xfc" "ller Stra\xdf" "e"));
            EXPECT_EQ(kaldor::clerkTextRefused(memo), -1);
            EXPECT_EQ(kaldor::clerkTextRefused(QStringLiteral("aア")), 1);
        } else {
            EXPECT_EQ(kaldor::encodeClerkText(QStringLiteral("ア")), QByteArray("\x83\x41"));
            EXPECT_EQ(kaldor::clerkTextRefused(memo), 1);
        }
    }
    ShellEnv::setSettings(nullptr);
    kaldor::setClerkTextCodec("Shift-JIS");
}

TEST_F(LanguageSwitchTest, TranslatedCaptionsTitlesAndMessages)
{
    CScreensDefinition::instance()->loadAll();
    make();
    sw->set("01");
    EXPECT_EQ(sw->language(), "01");
    EXPECT_EQ(title("G10100"), "Business Menu");
    EXPECT_EQ(title("G30400"), "Exploded Diagram");
    EXPECT_EQ(CScreensDefinition::instance()->getButtonBar("G30100").value(0), "F1Clear");
    EXPECT_EQ(sw->translate("MB0000020"), "Europe");
    EXPECT_EQ(CMessages().getdef("MB0000020"), "Europe");   // the message table asks the switch
    {
        SoftKeyDlg keyboard;
        EXPECT_EQ(keyboard.key(86)->text(), "Clear");
        EXPECT_EQ(keyboard.key(91)->text(), "Close");
        EXPECT_EQ(keyboard.key(1)->text(), "ア");
    }

    sw->set("02");
    EXPECT_EQ(kaldor::encode8(QStringLiteral("ア")), QByteArray("\x83\x41"));
    EXPECT_EQ(title("G10100"), "業務メニュー");
    EXPECT_EQ(CScreensDefinition::instance()->getButtonBar("G30100").value(0), "F1クリア");
    EXPECT_EQ(sw->translate("MB0000020"), "欧州向け");
    SoftKeyDlg keyboard;
    EXPECT_EQ(keyboard.key(86)->text(), "クリア");

    // Every language the switch checks for is shipped and translated.
    for (const char* code : {"03", "04", "05"}) {
        sw->set(code);
        EXPECT_EQ(title("G10100"), "Business Menu") << code;
    }
}

// A screen language without loadable files (ScreenLANG=99 left by an
// earlier version) falls back to the package's own language, never to bare
// message ids, and the log says so.
TEST_F(LanguageSwitchTest, AnUnloadableLanguageFallsBackToThePackagesOwn)
{
    const struct {
        const char* pkg;
        const char* code;   // what the switch chooses
        const char* title;
        const char* message;
    } cases[] = {{"1", "01", "Business Menu", "Europe"}, {"0", "02", "業務メニュー", "欧州向け"}};
    CScreensDefinition::instance()->loadAll();
    make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pkg);
        writeFile(program + "/DOZIRO.INI", QByteArray("[ENVSET]\r\nPkgKBN=") + c.pkg + "\r\nScreenLANG=99\r\n");
        ShellEnv::setSettings(new CEnvSettings(program + "/DOZIRO.INI"));
        QFile::remove(root.filePath("kaldor/log/language.log"));
        // A stray, unreadable compiled translation of 99 changes nothing.
        writeFile(inTranslations("pelkora_99.qm"), "not a translation");
        sw->set("99");
        EXPECT_EQ(sw->language(), c.code);
        EXPECT_EQ(title("G10100"), QString::fromUtf8(c.title));
        EXPECT_EQ(sw->translate("MB0000020"), QString::fromUtf8(c.message));
        EXPECT_EQ(CMessages().getdef("MB0000020"), QString::fromUtf8(c.message));
        QFile log(root.filePath("kaldor/log/language.log"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains("ScreenLANG=99: pelkora_99 cannot be loaded; the screens are shown in "
                                           + QByteArray(c.code)));
    }
    ShellEnv::setSettings(nullptr);
    // A language that loads is taken as it is.
    sw->set("03");
    EXPECT_EQ(sw->language(), "03");
}

TEST_F(LanguageSwitchTest, NewerIniFilesAreConvertedFirst)
{
    make();
    const QString qm = inTranslations("pelkora_01.qm");
    const QDateTime base = QDateTime::currentDateTime().addSecs(-3000);
    const QString trans = inTranslations("trans01.ini");
    QFile f(trans);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    ASSERT_TRUE(text.contains("=Business Menu\n"));
    text.replace("=Business Menu\n", "=Main Menu\n");
    writeFile(trans, text.toUtf8());

    // Not newer than the .qm file (equal times included): no conversion.
    QFile::remove(inTranslations("pelkora_01.ts"));
    setTime(qm, base);
    setTime(trans, base);
    setTime(inTranslations("src01-sjis.ini"), base.addSecs(-10));
    EXPECT_FALSE(sw->iniLanguageFileChanged("01"));
    CScreensDefinition::instance();
    sw->set("01");
    EXPECT_FALSE(QFileInfo::exists(inTranslations("pelkora_01.ts")));
    EXPECT_EQ(title("G10100"), "Business Menu");

    // Touching the translation file is enough.
    setTime(trans, base.addSecs(5));
    EXPECT_TRUE(sw->iniLanguageFileChanged("01"));
    sw->set("01");
    EXPECT_TRUE(QFileInfo::exists(inTranslations("pelkora_01.ts")));
    EXPECT_GT(QFileInfo(qm).lastModified(), base.addSecs(5));
    EXPECT_EQ(title("G10100"), "Main Menu");
    EXPECT_FALSE(sw->iniLanguageFileChanged("01"));

    // So is touching the source file; without the .qm file nothing is
    // converted.
    setTime(qm, base);
    setTime(trans, base);
    setTime(inTranslations("src01-sjis.ini"), base.addSecs(1));
    EXPECT_TRUE(sw->iniLanguageFileChanged("01"));
    QFile::remove(qm);
    EXPECT_FALSE(sw->iniLanguageFileChanged("01"));
    EXPECT_EQ(sw->missingTranslation(), "C:/KALDOR/DOVO/TRANSLATIONS/pelkora_01");
}

// A newer trans01.ini at the start, lrelease's writes of the compiled
// translation failing beneath it (the drive full; each write at its first,
// last and two places between, sysFaultPlaces of a clean compile's counts
// with a limit of 4): pelkora_01.qm and pelkora_01.ts stay as they were
// byte for byte, no working file is left, the screens keep the previous
// texts and the language log says so. With room again the next start
// takes the new text.
TEST_F(LanguageSwitchTest, ATranslationThatCannotBeCompiledWholeKeepsThePreviousOne)
{
    if (Ini2TsConverter::lreleaseProgram().isEmpty())
        GTEST_SKIP() << "Qt's lrelease is not installed (Debian package qt6-l10n-tools)";
    struct Restore {
        QByteArray preload = qgetenv("LD_PRELOAD");
        ~Restore()
        {
            for (const char* v : {"KALDOR_SYSFAULT", "KALDOR_SYSFAULT_PROGRAM", "KALDOR_SYSFAULT_COUNT"})
                qunsetenv(v);
            if (preload.isEmpty())
                qunsetenv("LD_PRELOAD");
            else
                qputenv("LD_PRELOAD", preload);
        }
    } restore;
    qputenv("LD_PRELOAD", QFile::encodeName(kaldor::test::sysFaultLibrary()));
    qputenv("KALDOR_SYSFAULT_PROGRAM", "lrelease");
    CScreensDefinition::instance();
    make();
    const QString folder = program + "/translations";
    const QString qm = inTranslations("pelkora_01.qm"), ts = inTranslations("pelkora_01.ts");
    const QString trans = inTranslations("trans01.ini");
    QByteArray text = readAll(trans);
    ASSERT_TRUE(text.contains("=Business Menu\n"));
    text.replace("=Business Menu\n", "=Main Menu\n");
    writeFile(trans, text);
    const QByteArray oldQm = readAll(qm), oldTs = readAll(ts);
    const auto newer = [&] {
        writeFile(qm, oldQm);
        writeFile(ts, oldTs);
        const QDateTime base = QDateTime::currentDateTime().addSecs(-3000);
        setTime(qm, base);
        setTime(trans, base.addSecs(5));
    };
    const auto strays = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        return names.filter(QRegularExpression("^\\."));
    };

    const QString countFile = root.filePath("lrelease.counts");
    qputenv("KALDOR_SYSFAULT", ("@" + folder).toUtf8());
    qputenv("KALDOR_SYSFAULT_COUNT", countFile.toUtf8());
    newer();
    sw->set("01");
    ASSERT_EQ(title("G10100"), "Main Menu");
    const long writes = kaldor::test::sysFaultCounts(countFile, "lrelease").value("write");
    qunsetenv("KALDOR_SYSFAULT_COUNT");
    ASSERT_GE(writes, 2);
    for (const int n : kaldor::test::sysFaultPlaces(writes, 4)) {
        SCOPED_TRACE(n);
        newer();
        QFile::remove(root.filePath("kaldor/log/language.log"));
        qputenv("KALDOR_SYSFAULT", kaldor::test::sysFault("write", n, "ENOSPC", folder).toUtf8());
        sw->set("01");
        EXPECT_TRUE(readAll(qm) == oldQm) << readAll(qm).size() << " bytes";
        EXPECT_TRUE(readAll(ts) == oldTs);
        EXPECT_EQ(strays(), QStringList());
        EXPECT_EQ(title("G10100"), "Business Menu");
        EXPECT_TRUE(readAll(root.filePath("kaldor/log/language.log"))
                        .contains("pelkora_01.qm could not be compiled anew from trans01.ini"));
    }
    qunsetenv("KALDOR_SYSFAULT");
    sw->set("01");
    EXPECT_EQ(title("G10100"), "Main Menu");
    EXPECT_FALSE(sw->iniLanguageFileChanged("01"));
}

TEST_F(LanguageSwitchTest, TranslationFoundInTheSecondPlace)
{
    // Working folder elsewhere: "translations" there lacks pelkora_03.qm,
    // the standard program folder has it.
    const QString elsewhere = root.filePath("work");
    ASSERT_TRUE(QDir().mkpath(elsewhere + "/translations"));
    for (const char* code : {"01", "02", "04", "05"})
        ASSERT_TRUE(QFile::copy(inTranslations(QString("pelkora_%1.qm").arg(code)),
                                elsewhere + QString("/translations/pelkora_%1.qm").arg(code)));
    QDir::setCurrent(elsewhere);
    make();
    EXPECT_TRUE(sw->missingTranslation().isEmpty());
    QFile::remove(inTranslations("pelkora_03.qm"));
    EXPECT_EQ(sw->missingTranslation(), "C:/KALDOR/DOVO/TRANSLATIONS/pelkora_03");
    delete sw;
    ASSERT_TRUE(QFile::copy(elsewhere + "/translations/pelkora_02.qm", inTranslations("pelkora_03.qm")));
    // The reception and restore programs look in "translations" only.
    sw = new CLanguageSwitch(nullptr, "pelkora", CLanguageSwitch::TwoPlaces);
    EXPECT_TRUE(sw->missingTranslation().isEmpty());
    EXPECT_EXIT(CLanguageSwitch(nullptr, "pelkora", CLanguageSwitch::TranslationsFolderOnly),
                ::testing::ExitedWithCode(1), "File translations/pelkora_03.qm not found. Aborting.");
}

TEST_F(LanguageSwitchTest, MissingTranslationEndsTheProgram)
{
    QFile::remove(inTranslations("pelkora_04.qm"));
    EXPECT_EXIT(make(), ::testing::ExitedWithCode(1), "File C:/KALDOR/DOVO/TRANSLATIONS/pelkora_04 not found");
}
