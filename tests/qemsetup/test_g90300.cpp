// The area and language screen G90300, started directly and from the
// set-up menu, on the demonstration catalogue's settings.
#include "G90300Ctrl.h"

#include "SetupFixture.h"

#include "../common/LiveWindow.h"
#include "../common/SysFault.h"

#include <QListWidget>

namespace {

class G90300Test : public SetupFixture {
protected:
    QStringList entries(const char* list) const
    {
        QStringList out;
        auto* l = widget<QListWidget>(list);
        for (int i = 0; l && i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    QString current(const char* list) const
    {
        auto* l = widget<QListWidget>(list);
        return l && l->currentItem() ? l->currentItem()->text() : QString();
    }
    void choose(const char* list, const QString& text)
    {
        auto* l = widget<QListWidget>(list);
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << qPrintable(text);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(found.first()).center());
        ASSERT_EQ(current(list), text);
    }
    // Complete through the function-key bar.
    void pressComplete() { QTest::mouseClick(front()->getButtonBar()->getButton(8), Qt::LeftButton); }
    int statusOfF8() { return statusOfKey(Qt::Key_F8); }
};

// Every area offered, with its own data set.
const QByteArray kAllAreas = "[DatasetSA01]\nA1=,C,HD,20240101\n[DatasetSA02]\nB3=,C,HD,20240101\n"
                             "[DatasetSA03]\nQZ=,C,HD,20240101\n[DatasetSA04]\nA2=,C,HD,20240101\n";

} // namespace

TEST_F(G90300Test, DomesticListsOfTheDemonstrationCatalogue)
{
    useDemoIni();
    start({QStringLiteral("g90300")});
    ASSERT_EQ(frontName(), QStringLiteral("G90300"));
    EXPECT_EQ(entries("LS001"), QStringList{QStringLiteral("日本")});
    EXPECT_EQ(current("LS001"), QStringLiteral("日本"));
    // Every language of the language file, Japanese too; the screen in
    // Japanese only.
    EXPECT_EQ(entries("LS002"), QStringList({QStringLiteral("English"), QStringLiteral("日本語"), QStringLiteral("Deutsch")}));
    EXPECT_EQ(current("LS002"), QStringLiteral("日本語"));
    EXPECT_EQ(entries("LS003"), QStringList{QStringLiteral("日本語")});
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG903000")));
    EXPECT_EQ(front()->getMenuBar()->captions(),
              QStringList({QStringLiteral("機能"), QStringLiteral("戻る"), QStringLiteral("印刷"), QStringLiteral("ヘルプ")}));
    EXPECT_EQ(items(7), QStringList({QStringLiteral("メニュー(F2)"), QStringLiteral("設定完了(F8)")}));

    // Complete writes the choice; started directly, the program then ends.
    choose("LS002", QStringLiteral("Deutsch"));
    EXPECT_EQ(loopStatusAfter([this] { pressComplete(); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("CDAreaVer")), QStringLiteral("04"));
    EXPECT_EQ(envValue(QStringLiteral("DestKBN")), QStringLiteral("0"));
    EXPECT_EQ(envValue(QStringLiteral("DataLANG")), QStringLiteral("03"));
    EXPECT_EQ(envValue(QStringLiteral("ScreenLANG")), QStringLiteral("02"));
    EXPECT_EQ(language->language(), QStringLiteral("02"));
}

TEST_F(G90300Test, OverseasListsLeaveJapaneseOut)
{
    useDemoIni("_EU");
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("ScreenLANG=01", "ScreenLANG=02"));
    start({QStringLiteral("G90300")});
    EXPECT_EQ(entries("LS001"), QStringList{QStringLiteral("欧州")});
    EXPECT_EQ(current("LS001"), QStringLiteral("欧州"));
    EXPECT_EQ(entries("LS002"), QStringList({QStringLiteral("English"), QStringLiteral("Deutsch")}));
    // The demonstration catalogue has no local translation: it is not offered.
    EXPECT_EQ(entries("LS003"), QStringList({QStringLiteral("English"), QStringLiteral("Deutsch")}));
    EXPECT_EQ(current("LS003"), QStringLiteral("English"));
    EXPECT_EQ(loopStatusAfter([this] { pressComplete(); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("ScreenLANG")), QStringLiteral("01"));
    EXPECT_EQ(envValue(QStringLiteral("CDAreaVer")), QStringLiteral("01"));
    EXPECT_EQ(envValue(QStringLiteral("DestKBN")), QStringLiteral("1"));
}

TEST_F(G90300Test, TheLocalLanguageIsOfferedAndWrittenOnlyWhenItLoads)
{
    // A compiled translation (one message), the message file and the
    // language list's names for the display language 99.
    const QByteArray qm = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddda700000002656e42000000080403202b"
                                              "000000006900000035030000000a004c006f00630061006c0800000000060000"
                                              "000ce383ade383bce382abe383ab070000000a4739303330304374726c018800"
                                              "0000020101");
    const QByteArray names = QByteArray("9901English(local)").leftJustified(64, ' ')
                             + QByteArray("9903Deutsch(lokal)").leftJustified(64, ' ');
    const QByteArray list = read(QStringLiteral("../setfil/LNGKBN.DAT"));
    auto install = [&](bool withQm, bool withMessages, bool withNames) {
        QFile::remove(path(QStringLiteral("translations/pelkora_99.qm")));
        QFile::remove(path(QStringLiteral("translations/pelkora_99.ini")));
        if (withQm)
            write(QStringLiteral("translations/pelkora_99.qm"), qm);
        if (withMessages)
            write(QStringLiteral("translations/pelkora_99.ini"), read(QStringLiteral("translations/pelkora_01.ini")));
        write(QStringLiteral("../setfil/LNGKBN.DAT"), withNames ? list + names : list);
    };
    auto restart = [&](const char* screenLanguage) {
        useDemoIni("_EU");
        write(QStringLiteral("DOZIRO.INI"),
              read(QStringLiteral("DOZIRO.INI")).replace("ScreenLANG=01", QByteArray("ScreenLANG=") + screenLanguage));
        start({QStringLiteral("G90300")});
    };
    const struct {
        const char* name;
        bool qm, messages, names;
        bool offered;
    } cases[] = {{"complete", true, true, true, true},
                 {"no compiled translation", false, true, true, false},
                 {"no message file", true, false, true, false},
                 {"no names in the language list", true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install(c.qm, c.messages, c.names);
        restart("02");
        EXPECT_EQ(entries("LS003").contains(QStringLiteral("ローカル")), c.offered);
    }

    // Chosen and completed, the local language is set and loaded.
    install(true, true, true);
    restart("02");
    choose("LS003", QStringLiteral("ローカル"));
    EXPECT_EQ(loopStatusAfter([this] { pressComplete(); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("ScreenLANG")), QStringLiteral("99"));
    EXPECT_EQ(language->language(), QStringLiteral("99"));

    // Its translation gone while the screen was open: refused, nothing written.
    restart("02");
    choose("LS003", QStringLiteral("ローカル"));
    QFile::remove(path(QStringLiteral("translations/pelkora_99.qm")));
    boxes.clear();
    pressComplete();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("ME903001:"))) << qPrintable(boxes.value(0));
    EXPECT_EQ(frontName(), QStringLiteral("G90300"));
    EXPECT_EQ(envValue(QStringLiteral("ScreenLANG")), QStringLiteral("02"));

    // A local language set while it cannot be loaded leaves a way back:
    // the languages are named in English and another one can be chosen.
    restart("99");
    EXPECT_EQ(entries("LS002"), QStringList{QStringLiteral("English")});
    EXPECT_EQ(entries("LS003"), QStringList{QStringLiteral("English")});
    EXPECT_EQ(loopStatusAfter([this] { pressComplete(); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("ScreenLANG")), QStringLiteral("01"));
}

TEST_F(G90300Test, EachAreaWritesItsCodeAndDestination)
{
    const struct {
        const char* area;
        const char* code;
        const char* destination;
    } cases[] = {{"欧州", "01", "1"}, {"一般地", "02", "1"}, {"北米", "03", "1"}, {"日本", "04", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=0\nSystemENV=1\nCDAreaVer=05\nScreenLANG=02\nDataLANG=02\n"
                                            "DestKBN=\n" + kAllAreas);
        start({QStringLiteral("G90300")});
        EXPECT_EQ(entries("LS001"), QStringList({QStringLiteral("欧州"), QStringLiteral("一般地"), QStringLiteral("北米"),
                                                 QStringLiteral("日本")}));
        // CDAreaVer "05" counts as area 1.
        EXPECT_EQ(current("LS001"), QStringLiteral("欧州"));
        choose("LS001", QString::fromUtf8(c.area));
        EXPECT_EQ(loopStatusAfter([this] { ctrl()->menuEvent(SetupScreenCtrl::itemId(102)); }), 0);
        EXPECT_EQ(envValue(QStringLiteral("CDAreaVer")), QLatin1String(c.code));
        EXPECT_EQ(envValue(QStringLiteral("DestKBN")), QLatin1String(c.destination));
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
    }
}

TEST_F(G90300Test, NoAreaOfferedWritesOnlyTheLanguages)
{
    write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=0\nSystemENV=1\nCDAreaVer=3\nDestKBN=1\nScreenLANG=02\nDataLANG=01\n"
                                        "[DatasetSA03]\nA1=*,C,HD,\nA2=E,SV,HD,20240101\n");
    start({QStringLiteral("G90300")});
    EXPECT_TRUE(entries("LS001").isEmpty());
    EXPECT_EQ(loopStatusAfter([this] { ctrl()->fkeyEvent(8); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("CDAreaVer")), QStringLiteral("3"));
    EXPECT_EQ(envValue(QStringLiteral("DestKBN")), QStringLiteral("1"));
    EXPECT_EQ(envValue(QStringLiteral("DataLANG")), QStringLiteral("01"));
    EXPECT_EQ(envValue(QStringLiteral("ScreenLANG")), QStringLiteral("02"));
}

TEST_F(G90300Test, ClientLooksForTheCompanyNameFileOnTheServer)
{
    using Area = G90300Ctrl::Area;
    const Area& us = G90300Ctrl::areas[2];
    // The path of the company-name file by package and server value.
    EXPECT_EQ(G90300Ctrl::clientCompanyFile(us, QStringLiteral("L,SV,HD,1"), QStringLiteral(",C,HD,1"), false),
              QStringLiteral("L:/VEDAZUV3/qemdata/US/shamei.dat"));
    EXPECT_EQ(G90300Ctrl::clientCompanyFile(us, QStringLiteral("L,SV,HD,1"), QString(), true),
              QStringLiteral("L:/qemdata/US/shamei.dat"));
    EXPECT_EQ(G90300Ctrl::clientCompanyFile(us, QStringLiteral("L,SV,HD,1"), QStringLiteral("Q,CD,HD,1"), true),
              QStringLiteral("L:/shamei.dat"));
    // "CD" at the very first character is no disc reference.
    EXPECT_EQ(G90300Ctrl::clientCompanyFile(us, QStringLiteral("L,SV"), QStringLiteral("CD,1"), true),
              QStringLiteral("L:/qemdata/US/shamei.dat"));

    // The server drive L: with the enciphered company-name file of area 3.
    const QString server = root + QStringLiteral("/server");
    QDir().mkpath(server + QStringLiteral("/qemdata/US"));
    QDir().mkpath(server + QStringLiteral("/dovo"));
    QFile f(server + QStringLiteral("/qemdata/US/shamei.acd"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("KALDOR_DRIVES", ("C=" + root + ";L=" + server).toUtf8());
    kaldor::DriveTable::instance().reload();
    write(QStringLiteral("client.ini"), "[ENVSET]\nPkgKBN=0\nSystemENV=3\nServerDrive=L\n[DatasetCL03]\nA1=L,SV,HD,1\n"
                                       "[DatasetCL04]\nA1=SV,C,HD,1\n[DatasetCL01]\nA1=L,SV,HD,1\n");
    const CEnvSettings client(QStringLiteral("client.ini"));
    const CEnvSettings serverIni(QStringLiteral("L:/dovo/doziro.ini"));
    EXPECT_TRUE(G90300Ctrl::isAreaOffered(us, client, &serverIni, true));
    // No file for area 1; "SV" at the first character is no server reference.
    EXPECT_FALSE(G90300Ctrl::isAreaOffered(G90300Ctrl::areas[0], client, &serverIni, true));
    EXPECT_FALSE(G90300Ctrl::isAreaOffered(G90300Ctrl::areas[3], client, &serverIni, true));
    // Outside a client, a server reference does not count.
    EXPECT_FALSE(G90300Ctrl::isAreaOffered(us, client, nullptr, true));
}

TEST_F(G90300Test, BackEndsTheProgramOrReturnsToTheMenu)
{
    useDemoIni();
    start({QStringLiteral("G90300")});
    EXPECT_EQ(loopStatusAfter([this] { QTest::keyClick(widget("LS001"), Qt::Key_Escape); }), 0);
    EXPECT_EQ(loopStatusAfter([this] { QTest::mouseClick(front()->getButtonBar()->getButton(2), Qt::LeftButton); }), 0);
    delete app;
    app = nullptr;
    delete language;
    language = nullptr;

    // Opened from the set-up menu it returns there; a later return to the
    // start screen reaches G90100 too.
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("[ENVSET]\r\n", "[ENVSET]\r\nAreaLang=1\r\n"));
    start();
    ctrl()->fkeyEvent(9);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90300"));
    ctrl()->fkeyEvent(2);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90100"));
    EXPECT_EQ(app->pool()->historySize(), 1);
}

// ScreenLANG=99 on the overseas package without the local language's
// files (left by an earlier version): the package's English, never bare
// message ids on the message line.
TEST_F(G90300Test, AScreenLanguageThatCannotBeLoadedShowsEnglishTexts)
{
    QFile::remove(path(QStringLiteral("translations/pelkora_99.qm")));
    QFile::remove(path(QStringLiteral("translations/pelkora_99.ini")));
    useDemoIni("_EU");
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("ScreenLANG=01", "ScreenLANG=99"));
    start({QStringLiteral("G90300")});
    ASSERT_EQ(frontName(), QStringLiteral("G90300"));
    EXPECT_EQ(language->language(), QStringLiteral("01"));
    EXPECT_NE(message(), QStringLiteral("MG903000"));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG903000")));
    EXPECT_FALSE(message().isEmpty());
}

// The program folder read-only (bind-mounted), English chosen as the data
// language with the keys, F8: the box says that DOZIRO.INI was not
// written, the screen stays with the choice, file and memory as they were.
TEST_F(G90300Test, CompleteOnAReadOnlyProgramFolderSaysSoAndStays)
{
    useDemoIni();
    const QByteArray before = read(QStringLiteral("DOZIRO.INI"));
    start({QStringLiteral("G90300")});
    SmallDisk disk;
    const QString why = programFolderReadOnly(disk);
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    ASSERT_TRUE(livewindow::showActive(front()->getWindow()));
    widget("LS002")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return widget("LS002")->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(livewindow::focusName(), QStringLiteral("LS002"));
    ASSERT_EQ(current("LS002"), QStringLiteral("English"));

    EXPECT_EQ(statusOfF8(), kStayed);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("ME902106:"))) << qPrintable(boxes.first());
    EXPECT_EQ(frontName(), QStringLiteral("G90300"));
    EXPECT_EQ(current("LS002"), QStringLiteral("English"));
    EXPECT_EQ(livewindow::focusName(), QStringLiteral("LS002"));
    EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), before);
    EXPECT_EQ(ctrl()->getValue(QStringLiteral("DataLANG"), QStringLiteral("ENVSET")), QStringLiteral("02"));

    // Writable again, the same F8 stores the choice and ends the program.
    programFolderWritable(disk);
    boxes.clear();
    EXPECT_EQ(statusOfF8(), 0);
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('\n')));
    EXPECT_EQ(envValue(QStringLiteral("DataLANG")), QStringLiteral("01"));
}

// Each call that Complete makes below the program folder failed in turn
// beneath it (every write, flush, rename, folder flush and file creation
// at each place, sysFaultPlaces of a clean run's counts): the four keys
// and the copy DOZIRO.BAK all old with the box and the screen kept, or all
// new with the program ended; nothing else left in the folder.
TEST_F(G90300Test, CompleteWithAnyWriteFailingKeepsAllTheKeysOrNone)
{
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    const QByteArray old = "[ENVSET]\r\nPkgKBN=0\r\nSystemENV=1\r\nCDAreaVer=04\r\nScreenLANG=02\r\nDataLANG=02\r\n"
                           "DestKBN=0\r\n" + QByteArray(kAllAreas).replace("\n", "\r\n");
    const auto run = [&](const QString& spec) {
        write(QStringLiteral("DOZIRO.INI"), old);
        write(QStringLiteral("DOZIRO.BAK"), old);
        start({QStringLiteral("G90300")});
        EXPECT_TRUE(livewindow::showActive(front()->getWindow()));
        choose("LS001", QStringLiteral("北米"));
        choose("LS002", QStringLiteral("English"));
        boxes.clear();
        EXPECT_TRUE(fault.set(spec));
        const int status = statusOfF8();
        EXPECT_TRUE(spec.startsWith(QLatin1Char('@')) || fault.hit());
        return status;
    };
    EXPECT_EQ(run(QStringLiteral("@") + prog), 0);
    const QMap<QString, long> counts = fault.counts(kaldor::test::sysFaultMainCalls());
    fault.clear();
    const QByteArray fresh = read(QStringLiteral("DOZIRO.INI"));
    ASSERT_TRUE(fresh.contains("CDAreaVer=03\r\n") && fresh.contains("DestKBN=1\r\n") && fresh.contains("DataLANG=01\r\n"));
    EXPECT_GE(counts.value(QStringLiteral("fsync")), 3) << "the two files and their folder";
    for (const QString& spec : kaldor::test::sysFaultSpecs(counts, QStringLiteral("ENOSPC"), prog)) {
        SCOPED_TRACE(spec.toStdString());
        const int status = run(spec);
        fault.clear();
        const QByteArray ini = settingsOldOrNew(old, fresh);
        EXPECT_EQ(status, ini == old ? kStayed : 0);
        EXPECT_EQ(boxes.size(), ini == old ? 1 : 0) << qPrintable(boxes.join(QLatin1Char('\n')));
        if (ini == old) {
            EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("ME902106:")));
            EXPECT_EQ(current("LS001"), QStringLiteral("北米"));
            EXPECT_EQ(ctrl()->getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")), QStringLiteral("04"));
        }
        QStringList others = QDir(prog).entryList(QDir::Files | QDir::Hidden);
        others.removeAll(QStringLiteral("DOZIRO.INI"));
        others.removeAll(QStringLiteral("DOZIRO.BAK"));
        others.removeAll(QStringLiteral("VERSION.INI"));
        EXPECT_EQ(others, QStringList());
    }
}
