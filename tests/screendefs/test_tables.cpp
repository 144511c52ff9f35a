/*
 * Checks the built-in tables of menu captions, screen titles and function-key labels: which rows
 * exist at construction and which after loadAll(), how keys are matched, and how the package
 * setting changes G10100. Definitions take the package from the application's settings, so
 * useSettings() comes before the object is constructed. Most tests compare chosen rows with
 * literal texts, while the last one reads the tab-separated source tables and compares them row by
 * row. Warnings collected by the fixture tell a screen that is unknown from one whose labels are
 * merely empty.
 */
#include "ScreenFixture.h"

#include "ScreensDefinition.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The text getMenu() points to when a key is unknown; a caller recognizes a miss by comparing with
// it, not by a null pointer.
const QString kNotFound = QStringLiteral("~~~NOTFOUND~~~");
// U+3000 looks blank on a key but is not an empty string, so labels made of it need their own
// comparison.
const QString kIdeographicSpace = QString(QChar(0x3000));

class TablesTest : public ScreenFixture {};

TEST_F(TablesTest, StartGroupBeforeLoadAllAndEverythingAfter)
{
    CScreensDefinition defs;
    EXPECT_EQ(defs.menus().count(), 116);
    EXPECT_EQ(defs.titles().count(), 6);
    EXPECT_EQ(defs.fbuttons().count(), 6);   // one G10100 set for the package in use

    EXPECT_EQ(*defs.getMenu("G10100", "MN101"), "品番翻訳(F2)");
    // The two lookups report a miss differently: getMenu() still returns a pointer that can be
    // dereferenced, getTitle() returns null and must be checked first.
    EXPECT_EQ(*defs.getMenu("G20100", "MN101"), kNotFound);
    EXPECT_TRUE(warned("CScreensDefinition::getMenu: unknown menuID: MN101"));
    ASSERT_NE(defs.getTitle("G10100"), nullptr);
    EXPECT_EQ(*defs.getTitle("G10100"), "業務メニュー");
    EXPECT_EQ(defs.getTitle("G20100"), nullptr);
    EXPECT_TRUE(warned("CScreensDefinition::getTitle: unknown screenName: G20100"));

    defs.loadAll();
    // The totals include the start group: 116 menu rows grow to 930, 6 titles to 80 and 6 button
    // sets to 77.
    EXPECT_EQ(defs.menus().count(), 930);
    EXPECT_EQ(defs.titles().count(), 80);
    EXPECT_EQ(defs.fbuttons().count(), 77);
    EXPECT_EQ(*defs.getMenu("G20100", "MN101"), "クリア(F1)");
    ASSERT_NE(defs.getTitle("G20100"), nullptr);
    EXPECT_EQ(*defs.getTitle("G20100"), "品番適用型式一覧");
    EXPECT_EQ(*defs.getTitle("CFButtons"), "共通（ファンクションキー）");
    EXPECT_EQ(defs.getButtonBarNbButtons("G91500"), 8);
}

TEST_F(TablesTest, MenuKeys)
{
    CScreensDefinition defs;
    defs.loadAll();
    struct Case {
        const char* screen;
        const char* id;
        const char* caption;   // null: no caption
    } cases[] = {
        {"G10100", "MN101", "品番翻訳(F2)"},
        {"G10100", "MN116", "エリア・言語設定"},         // full-width middle dot
        {"G90100", "MN102", "エリア･言語(F5)"},          // half-width middle dot
        {"G91210", "MN101", "ＣＤリカバリ(F8)"},
        {"G30100:J", "MN101", nullptr},                 // keys never carry a set suffix
        {"g10100", "MN101", nullptr},                   // keys are case-sensitive
        {"G30110", "MN101", nullptr},                   // its menu 1 begins at MN102
        {"G30110", "MN102", "特徴記号一覧(F3)"},
        {"G30110", "MN100", "機能"},
        {"G80300", "MN100", nullptr},                   // no menus 1, 2, 3
        {"G80300", "MN200", nullptr},
        {"G80300", "MN400", "ソフトキーボード"},
        {"G80300", "MN401", "ソフトキーボード"},
        {"G50100", "MN1032", "特徴記号一覧(F3)"},
        {"G50100", "MN1054", "代替調達検索(F5)"},
        {"G60400", "F051", "WEX(F5)"},
        {"G70500", "F052", "RUX(F5)"},
        {"G30401", "MN113", "確認(F10)"},
        {"G60320", "MN103", "戻る(F10)"},                // the rows of G60210
        {"G60510", "MN101", "戻る(F10)"},                // the rows of G60310
        {"G90600", "MN103", "実行(F8)"},                 // the rows of G90500
        {"G91100", "MN502", "メール"},
        {"G30600", "MN500", "ヘルプ"},
        {"G30600", "MN501", nullptr},
        {"G10100", "MN999", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + "*" + c.id);
        const QString* caption = defs.getMenu(c.screen, c.id);
        // Holds for the rows without a caption too, since a miss yields the not-found text.
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(*caption, c.caption ? QString::fromUtf8(c.caption) : kNotFound);
        // find() on the table itself does return null on a miss, so it tells a missing row from a
        // caption without comparing texts.
        EXPECT_EQ(defs.menus().find(c.screen, c.id) == nullptr, c.caption == nullptr);
        EXPECT_EQ(defs.menuText(c.screen, c.id), *caption);
    }
}

TEST_F(TablesTest, PackageDecidesG10100)
{
    struct Case {
        const char* ini;
        const char* mn108;
        const char* f9;
        const char* f10;
        const char* f11;
    } cases[] = {
        {"[ENVSET]\r\nPkgKBN=0\r\n", "代替調達検索(F9)", "F9代替調達検索", "", ""},
        {"[ENVSET]\r\n", "代替調達検索(F9)", "F9代替調達検索", "", ""},
        {"[ENVSET]\r\nPkgKBN=1\r\n", "代替調達検索(F11)", "F9Area/Lang", "F10SetupMenu", "F11代替調達検索"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // Must precede the definitions below, whose G10100 rows follow the package set at that
        // time. A missing PkgKBN gives the same rows as 0.
        useSettings(c.ini);
        CScreensDefinition defs;
        EXPECT_EQ(*defs.getMenu("G10100", "MN108"), QString::fromUtf8(c.mn108));
        // Labels are indexed from 0, so F1 is at 0, F9 at 8 and F12 at 11.
        const QStringList labels = defs.getButtonBar("G10100");
        ASSERT_EQ(labels.size(), 12);
        EXPECT_EQ(labels[0], "");
        EXPECT_EQ(labels[1], "F2品番翻訳");
        EXPECT_EQ(labels[8], QString::fromUtf8(c.f9));
        EXPECT_EQ(labels[9], QString::fromUtf8(c.f10));
        EXPECT_EQ(labels[10], QString::fromUtf8(c.f11));
        EXPECT_EQ(labels[11], "F12終了");
        EXPECT_EQ(defs.getButtonBarNbButtons("G10100"), 12);
    }
}

TEST_F(TablesTest, ButtonBars)
{
    CScreensDefinition defs;
    defs.loadAll();

    // The button count is separate from the list length: this screen has 4 buttons, yet its list
    // is filled up with empty labels to 12.
    EXPECT_EQ(defs.getButtonBarNbButtons("G91030"), 4);
    EXPECT_EQ(defs.getButtonBar("G91030"),
              QStringList({"F1戻る", "F2売上", "F3見積", "F4在庫", "", "", "", "", "", "", "", ""}));

    // Nor is the count the number of labels in use: here it is 8 with only F2 and F8 labelled.
    EXPECT_EQ(defs.getButtonBarNbButtons("G20110"), 8);
    EXPECT_EQ(defs.getButtonBar("G20110"),
              QStringList({"", "F2戻る", "", "", "", "", "", "F8設定完了", "", "", "", ""}));

    // One ideographic space on F5 of G20400 and on F9 of G90100.
    EXPECT_EQ(defs.getButtonBar("G20400")[4], kIdeographicSpace);
    const QStringList g90100 = defs.getButtonBar("G90100");
    EXPECT_EQ(g90100[4], "F5エリア･言語");
    EXPECT_EQ(g90100[8], kIdeographicSpace);
    EXPECT_EQ(g90100[9], "F10Price");

    // G30401 is G30400 with "F10確認".
    QStringList g30400 = defs.getButtonBar("G30400");
    EXPECT_EQ(g30400[9], "F10設定完了");
    // Changing this one label in the copy makes the next comparison cover the other eleven as
    // well.
    g30400[9] = "F10確認";
    EXPECT_EQ(defs.getButtonBar("G30401"), g30400);

    // A known screen may have 12 empty labels, the same result an unknown screen gets; the check
    // for no warnings below separates the two.
    EXPECT_EQ(defs.getButtonBarNbButtons("G91200"), 12);
    EXPECT_EQ(defs.getButtonBar("G91200"), QStringList(12, QString()));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join("\n").toStdString();
}

TEST_F(TablesTest, UnknownScreenGetsAnEmptyBarWithoutEndingTheProgram)
{
    CScreensDefinition defs;
    const QStringList labels = defs.getButtonBar("G20100");   // not loaded yet
    EXPECT_EQ(labels.size(), 12);
    for (const QString& l : labels)
        EXPECT_TRUE(l.isEmpty());
    // An unknown screen counts as 12 buttons, in line with the 12 empty labels of its bar.
    EXPECT_EQ(defs.getButtonBarNbButtons("G99999"), 12);
    // G20100 was passed only to getButtonBar(), yet the warning carries the name of
    // getButtonBarNbButtons().
    EXPECT_TRUE(warned("CScreensDefinition::getButtonBarNbButtons: unknown screenName: G20100"));
    EXPECT_TRUE(warned("CScreensDefinition::getButtonBarNbButtons: unknown screenName: G99999"));
}

TEST_F(TablesTest, SingletonIsMadeOnceAndReplaced)
{
    // Relies on no earlier test in the same process having left an instance behind.
    ASSERT_FALSE(CScreensDefinition::exists());
    CScreensDefinition* first = CScreensDefinition::instance();
    EXPECT_TRUE(CScreensDefinition::exists());
    EXPECT_EQ(CScreensDefinition::instance(), first);
    EXPECT_EQ(first->menus().count(), 116);
    // From here on the pointer in first is dangling; the next instance() builds a new object that
    // again needs loadAll().
    CScreensDefinition::deleteInstance();
    EXPECT_FALSE(CScreensDefinition::exists());
    CScreensDefinition::instance()->loadAll();
    EXPECT_EQ(CScreensDefinition::instance()->menus().count(), 930);
    // Leaves no instance for a later test, which could otherwise see fully loaded tables where it
    // expects the start group.
    CScreensDefinition::deleteInstance();
}

// Every row of the data files under version control is in the built tables,
// with its text unchanged, both without an application object and with one
// that has no translation loaded.
QList<QStringList> readTable(const QString& name)
{
    // A file that cannot be opened gives an empty list, which the caller's checks of the row
    // counts turn into a failure.
    QList<QStringList> rows;
    QFile f(QStringLiteral(KALDOR_SOURCE_DIR "/shell/core/tables/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    // Skips # lines and the empty piece after a final line feed. Empty fields between tabs are
    // kept by split(), so column numbers stay fixed.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            rows << QString::fromUtf8(line).split(QLatin1Char('\t'));
    return rows;
}

TEST_F(TablesTest, TablesHoldEveryRowOfTheDataFiles)
{
    const QList<QStringList> sets = readTable("fbuttons.tsv");
    const QList<QStringList> titles = readTable("titles.tsv");
    const QList<QStringList> menus = readTable("menus.tsv");
    // One more than the 77 sets an object holds, because G10100 has a set for each package and an
    // object keeps the one in use.
    ASSERT_EQ(sets.size(), 78);
    ASSERT_EQ(titles.size(), 80);
    ASSERT_EQ(menus.size(), 930);
    // A 0 in the first column marks the start group, the 116 rows present before loadAll().
    EXPECT_EQ(std::count_if(menus.begin(), menus.end(), [](const QStringList& r) { return r[0] == "0"; }), 116);

    for (bool withApplication : {false, true}) {
        SCOPED_TRACE(withApplication ? "with an application object" : "without an application object");
        // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these
        // are declared before app and destroyed after it.
        int argc = 1;
        char name[] = "screendefs_tests";
        char* argv[] = {name, nullptr};
        std::unique_ptr<QCoreApplication> app;
        if (withApplication)
            app.reset(new QCoreApplication(argc, argv));

        // Each object is built and fully loaded under its own package before the settings change.
        // Both are then compared side by side, although the settings in force are by then the
        // domestic ones.
        useSettings("[ENVSET]\r\nPkgKBN=1\r\n");
        CScreensDefinition overseas;
        overseas.loadAll();
        useSettings("[ENVSET]\r\n");
        CScreensDefinition domestic;
        domestic.loadAll();

        for (const QStringList& r : sets) {
            ASSERT_EQ(r.size(), 18);
            // Rows marked "overseas" are looked up in that object, and all others in the domestic
            // one.
            const CScreensDefinition& defs = r[2] == "overseas" ? overseas : domestic;
            // Fields 5 to 16 are the labels of F1 to F12, and field 3 is the button count.
            EXPECT_EQ(defs.getButtonBar(r[0]), r.mid(5, 12)) << r[0].toStdString();
            EXPECT_EQ(defs.getButtonBarNbButtons(r[0]), r[3].toInt()) << r[0].toStdString();
        }
        for (const QStringList& r : titles) {
            ASSERT_EQ(r.size(), 4);
            const QString* title = domestic.getTitle(r[1]);
            ASSERT_NE(title, nullptr) << r[1].toStdString();
            EXPECT_EQ(*title, r[2]);
        }
        for (const QStringList& r : menus) {
            ASSERT_EQ(r.size(), 6);
            EXPECT_EQ(*domestic.getMenu(r[1], r[2]), r[3]) << r[1].toStdString() << "*" << r[2].toStdString();
            // Field 5 is the overseas caption and is empty where both packages share field 3. For
            // MN108 of G10100 the domestic caption ends in (F9) and the overseas one in (F11).
            EXPECT_EQ(*overseas.getMenu(r[1], r[2]), r[5].isEmpty() ? r[3] : r[5]);
        }
    }
    // Covers both passes: a row missing from the tables would have left a warning from its lookup.
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join("\n").toStdString();
}

} // namespace
