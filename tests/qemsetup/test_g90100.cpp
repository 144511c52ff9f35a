// The set-up menu G90100 in the settings program's own screen pool.
#include "G90100Ctrl.h"

#include "SetupFixture.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The default parts data belongs to area 04, matching the CDAreaVer=4 that startMenu writes. Tests
// for area 1 with overseas keys pass a [DatasetSA01] section instead.
const QByteArray kParts = "[DatasetSA04]\nA1=,C,HD,20240315\n";

class G90100Test : public SetupFixture {
protected:
    // Writes DOZIRO.INI before start(), which reads it. The text in env follows the defaults
    // within [ENVSET] and may repeat a key to override it: with CDAreaVer=1 the file holds 4 and
    // then 1, and 1 counts. The text in more begins a section of its own and so has to come last.
    void startMenu(const QByteArray& env, const QByteArray& more = kParts)
    {
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nSystemENV=1\nCDAreaVer=4\nScreenLANG=02\nDataLANG=02\n" + env + more);
        start();
        ASSERT_EQ(frontName(), QStringLiteral("G90100"));
    }
    // Gives the name of the page the stack shows, or an empty string when there is no such stack
    // or page, so that a wrong name fails the comparison instead of crashing.
    QString currentPage(const char* stack) const
    {
        auto* s = widget<QStackedWidget>(stack);
        return s && s->currentWidget() ? s->currentWidget()->objectName() : QString();
    }
    ButtonBar* bar() const { return front()->getButtonBar(); }
    QString key(int k) const { return bar()->getButton(k)->text(); }
    bool keyEnabled(int k) const { return bar()->getButton(k)->isEnabled(); }
    // Types the hidden sequence on the focused button (another key between
    // the two when asked).
    void typeHidden(QWidget* on, bool interrupted = false)
    {
        // The sequence is the number sign twice in a row. With interrupted set, the A in between
        // must make the menu forget the first one.
        QTest::keyClick(on, Qt::Key_NumberSign, Qt::NoModifier);
        if (interrupted)
            QTest::keyClick(on, Qt::Key_A);
        QTest::keyClick(on, Qt::Key_NumberSign, Qt::NoModifier);
    }
};

} // namespace

TEST_F(G90100Test, DomesticMenuWithoutAreaLanguageAndTheHiddenSequence)
{
    startMenu("PkgKBN=0\nAreaLang=0\n");
    EXPECT_EQ(currentPage("widgetStack4_2"), QStringLiteral("page_japanese"));
    EXPECT_EQ(currentPage("widgetStack1"), QStringLiteral("page_japanese_2"));
    // isVisibleTo() tells whether the button would show with its form, whatever the state of the
    // window itself.
    EXPECT_FALSE(widget("BT001")->isVisibleTo(front()->form()));
    EXPECT_FALSE(widget("BT005")->isEnabled());
    EXPECT_EQ(front()->getMenuBar()->captions(),
              QStringList({QStringLiteral("機能"), QStringLiteral("戻る"), QStringLiteral("印刷"), QStringLiteral("ヘルプ")}));
    // The menu items name the domestic keys.
    EXPECT_EQ(items(7), QStringList({QStringLiteral("業務メニュー(F2)"), QStringLiteral("環境設定(F3)"),
                                     QStringLiteral("セットアップ(F4)"), QStringLiteral("Gコード(F5)"),
                                     QStringLiteral("スクリーン(F6)"), QStringLiteral("Fコピー(F7)"),
                                     QStringLiteral("プリンタ区分(F8)")}));
    EXPECT_EQ(items(8), QStringList{QStringLiteral("業務メニューへ戻る(ESC)")});
    EXPECT_EQ(items(10), QStringList({QStringLiteral("ヘルプ"), QStringLiteral("ログ表示")}));
    EXPECT_FALSE(front()->getMenuBar()->itemAction(7, 19)->isEnabled());
    EXPECT_EQ(key(5), QStringLiteral("F5\nGコード"));
    EXPECT_EQ(key(6), QStringLiteral("F6\nスクリーン"));
    EXPECT_EQ(key(8), QStringLiteral("F8\nプリンタ区分"));
    EXPECT_TRUE(key(9).isEmpty());
    for (int k : {6, 9, 10, 11, 12})
        EXPECT_FALSE(keyEnabled(k)) << k;
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG901000")));

    // The hidden sequence on the focused button offers the area and language.
    auto* first = widget<QPushButton>("BT002");
    // Keyboard focus is only given within the active window. Without this wait, setFocus() and the
    // hasFocus() checks below would depend on timing.
    front()->getWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(front()->getWindow()));
    first->setFocus();
    typeHidden(first, true);
    EXPECT_EQ(envValue(QStringLiteral("AreaLang")), QStringLiteral("0"));
    // Together with the last key of the interrupted try, this makes three number signs in a row.
    // The flag must still end at 1: counting overlapping pairs would switch it on and straight off
    // again.
    typeHidden(first);
    EXPECT_EQ(envValue(QStringLiteral("AreaLang")), QStringLiteral("1"));
    EXPECT_TRUE(widget("BT001")->isVisibleTo(front()->form()));
    EXPECT_TRUE(items(7).contains(QStringLiteral("エリア･言語(F9)")));
    EXPECT_EQ(key(9), QStringLiteral("F9\nエリア･言語"));
    EXPECT_TRUE(keyEnabled(9));
    // The focus cycle includes BT001 now.
    first->setFocus();
    // Up on the first button wraps round to the last one, which is BT001 only while the area and
    // language are offered; Down leads back.
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_TRUE(widget("BT001")->hasFocus());
    QTest::keyClick(widget("BT001"), Qt::Key_Down);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(G90100Test, SwitchingAreaLanguageOffResetsToJapan)
{
    // Starts with an overseas area and destination, so that each value reset below really has
    // something to change from.
    startMenu("PkgKBN=0\nAreaLang=1\nDestKBN=1\nCDAreaVer=1\n");
    EXPECT_TRUE(widget("BT001")->isVisibleTo(front()->form()));
    auto* last = widget<QPushButton>("BT001");
    auto* first = widget<QPushButton>("BT002");
    front()->getWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(front()->getWindow()));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Left);
    EXPECT_TRUE(last->hasFocus());
    // Typed on the very button that the switch then hides, so the focus cannot simply stay where
    // it is.
    typeHidden(last);
    EXPECT_EQ(envValue(QStringLiteral("AreaLang")), QStringLiteral("0"));
    // The two-digit "04" also shows that the switch wrote the value, since startMenu itself writes
    // "4".
    EXPECT_EQ(envValue(QStringLiteral("CDAreaVer")), QStringLiteral("04"));
    EXPECT_EQ(envValue(QStringLiteral("DataLANG")), QStringLiteral("02"));
    EXPECT_EQ(envValue(QStringLiteral("ScreenLANG")), QStringLiteral("02"));
    EXPECT_EQ(envValue(QStringLiteral("DestKBN")), QStringLiteral("0"));
    EXPECT_FALSE(widget("BT001")->isVisibleTo(front()->form()));
    EXPECT_FALSE(items(7).contains(QStringLiteral("エリア･言語(F9)")));
    // Now BT007 closes the cycle.
    QTest::keyClick(widget("BT007"), Qt::Key_Right);
    // With BT001 hidden, Right on BT007 wraps to BT002; a cycle that still counted the hidden
    // button would lead to it instead.
    EXPECT_TRUE(widget("BT002")->hasFocus());
}

// The hidden sequence on a read-only program folder: the box says that
// DOZIRO.INI was not written; the flag, the area and the languages stay
// as they were, in the file and on the menu.
TEST_F(G90100Test, AnAreaLanguageSwitchThatCannotBeWrittenChangesNothing)
{
    startMenu("PkgKBN=0\nAreaLang=1\nDestKBN=1\nCDAreaVer=1\n");
    // Taken as raw bytes, so that even a rewrite with the same values in another layout would be
    // noticed.
    const QByteArray before = read(QStringLiteral("DOZIRO.INI"));
    SmallDisk disk;
    // Comes after the menu has started, because the fixture and startMenu still have to write into
    // the folder. Where it cannot be made read-only the test is skipped, as the save would then
    // succeed and prove nothing.
    const QString why = programFolderReadOnly(disk);
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    front()->getWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(front()->getWindow()));
    auto* last = widget<QPushButton>("BT001");
    last->setFocus();
    typeHidden(last);
    // The fixture's handler records each box as its id, a colon and the text, and answers OK.
    // Exactly one entry means the failure was reported once.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("ME902106:")));
    EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), before);
    // Asks the running program and not the file: the values in memory must not run ahead of what
    // could be saved.
    EXPECT_EQ(ctrl()->getValue(QStringLiteral("AreaLang"), QStringLiteral("ENVSET")), QStringLiteral("1"));
    EXPECT_EQ(ctrl()->getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")), QStringLiteral("1"));
    EXPECT_TRUE(widget("BT001")->isVisibleTo(front()->form()));
    EXPECT_TRUE(last->hasFocus());
    // Writable again, the same sequence switches it off.
    programFolderWritable(disk);
    // The failed try must leave nothing behind: a flag already flipped in memory would make this
    // second try switch on instead of off.
    typeHidden(last);
    EXPECT_EQ(envValue(QStringLiteral("AreaLang")), QStringLiteral("0"));
    EXPECT_EQ(envValue(QStringLiteral("DestKBN")), QStringLiteral("0"));
    EXPECT_FALSE(widget("BT001")->isVisibleTo(front()->form()));
}

TEST_F(G90100Test, OverseasMenuKeysAndScreensNotBuiltYet)
{
    // Overseas, area and language sit on F5, so the group codes and the keys after them lie one
    // further on than in the domestic menu: the group codes move from F5 to F6, for example.
    startMenu("PkgKBN=1\nCDAreaVer=1\n", "[DatasetSA01]\nA1=,C,HD,20240315\n");
    EXPECT_EQ(currentPage("widgetStack4_2"), QStringLiteral("page_english"));
    EXPECT_EQ(currentPage("widgetStack1"), QStringLiteral("page_english_2"));
    EXPECT_EQ(items(7), QStringList({QStringLiteral("業務メニュー(F2)"), QStringLiteral("環境設定(F3)"),
                                     QStringLiteral("セットアップ(F4)"), QStringLiteral("エリア･言語(F5)"),
                                     QStringLiteral("Gコード(F6)"), QStringLiteral("スクリーン(F7)"),
                                     QStringLiteral("Fコピー(F8)"), QStringLiteral("LOCAL(F9)"), QStringLiteral("Price(F10)"),
                                     QStringLiteral("Intf(F11)")}));
    EXPECT_EQ(key(9), QStringLiteral("F9\nLOCAL"));
    EXPECT_EQ(key(10), QStringLiteral("F10\nPrice"));
    // The hidden sequence does nothing here.
    typeHidden(widget("BT002_2"));
    // The key was never in the file, so an empty value shows that the sequence wrote nothing, not
    // even 0.
    EXPECT_EQ(envValue(QStringLiteral("AreaLang")), QString());

    // Keys, buttons and items of screens not built yet say so and stay.
    const struct {
        int key;
        const char* screen;
    } keys[] = {{3, "G90210"}, {4, "G90200"}, {6, "G90800"}, {7, "G90900"}, {8, "G90400"},
                {9, "G90500"}, {10, "G90600"}, {11, "G91000"}};
    auto* c = ctrl();
    // Screens that are registered are passed over, since their key would open them and the
    // following keys would no longer reach the menu. The others must name their own id in the
    // message and leave the menu in front.
    for (const auto& k : keys) {
        SCOPED_TRACE(k.screen);
        if (WindowFactoryQemsetup::isAvailable(QLatin1String(k.screen)))
            continue;
        c->fkeyEvent(k.key);
        EXPECT_EQ(message(), messageOf(QStringLiteral("MG101001"), QLatin1String(k.screen)));
        EXPECT_EQ(frontName(), QStringLiteral("G90100"));
    }
    c->menuEvent(SetupScreenCtrl::itemId(402));
    if (!WindowFactoryQemsetup::isAvailable(QStringLiteral("G91100"))) {
        EXPECT_EQ(message(), messageOf(QStringLiteral("MG101001"), QStringLiteral("G91100")));
    } else {
        // The log display opens over the menu; F8 closes it.
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G91100"));
        // The log display must be closed before the test goes on, as the button clicked next
        // belongs to the menu.
        ctrl()->fkeyEvent(8);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90100"));
    }
    QTest::mouseClick(widget("BT009"), Qt::LeftButton);
    if (!WindowFactoryQemsetup::isAvailable(QStringLiteral("G90600"))) {
        EXPECT_EQ(message(), messageOf(QStringLiteral("MG101001"), QStringLiteral("G90600")));
    } else {
        settle();
        EXPECT_EQ(frontName(), QStringLiteral("G90600"));
        // Goes back through the controller of the screen now in front; c still refers to the
        // menu's.
        ctrl()->escapePressed();
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90100"));
    }

    // F5, BT001_2 and MN102 open the area and language screen over the menu.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        if (way == 0)
            c->fkeyEvent(5);
        else if (way == 1)
            QTest::mouseClick(widget("BT001_2"), Qt::LeftButton);
        else
            c->menuEvent(SetupScreenCtrl::itemId(102));
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90300"));
        // F2 acts on G90300 here and only returns to the menu, whereas on the menu itself F2 ends
        // the program.
        ctrl()->fkeyEvent(2);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90100"));
        // Fetched again after every return, so that the next round does not rely on the menu's
        // controller having survived the trip.
        c = ctrl();
    }
}

TEST_F(G90100Test, DomesticKeysFollowTheButtonOrder)
{
    startMenu("PkgKBN=0\nAreaLang=1\n");
    auto* c = ctrl();
    // F8 and BT007 and MN108: printer kind; F9 and BT001: area and language.
    const struct {
        // One number stands for three kinds of input: up to 100 it is a function key, a negative
        // one is a button, and above 100 it is a menu item. So 9 is F9, -7 is BT007 and 108 is
        // MN108.
        int way;
        const char* screen;
    } ways[] = {{8, "G91500"}, {-7, "G91500"}, {108, "G91500"}, {9, "G90300"}, {-1, "G90300"}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // The test for more than 100 has to come first, otherwise 108 would fall through to the
        // function keys.
        if (w.way > 100)
            c->menuEvent(SetupScreenCtrl::itemId(w.way));
        else if (w.way < 0)
            QTest::mouseClick(widget(w.way == -7 ? "BT007" : "BT001"), Qt::LeftButton);
        else
            c->fkeyEvent(w.way);
        settle();
        ASSERT_EQ(frontName(), QLatin1String(w.screen));
        ctrl()->escapePressed();
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90100"));
        c = ctrl();
    }
    // F5 is the group-code set-up (not built yet), F7 the set-up file copy.
    c->fkeyEvent(5);
    if (!WindowFactoryQemsetup::isAvailable(QStringLiteral("G90800"))) {
        EXPECT_EQ(message(), messageOf(QStringLiteral("MG101001"), QStringLiteral("G90800")));
    } else {
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90800"));
        ctrl()->escapePressed();
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90100"));
        c = ctrl();
    }
    c->fkeyEvent(7);
    if (!WindowFactoryQemsetup::isAvailable(QStringLiteral("G90400"))) {
        EXPECT_EQ(message(), messageOf(QStringLiteral("MG101001"), QStringLiteral("G90400")));
    }
}

TEST_F(G90100Test, GroupCodesNeedThePartsDataAndAFreeGroupFolder)
{
    // An empty second argument leaves the file without any data set section, which is what the
    // first refusal is about.
    startMenu("PkgKBN=1\n", QByteArray());
    ctrl()->fkeyEvent(6);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME101002")));
    delete app;
    // Cleared because start() deletes app again before it makes a new one; the old pointer would
    // be freed twice. Ending the first program here also means that it is gone before its settings
    // file is rewritten.
    app = nullptr;

    // A server whose group folder is locked by a set-up in progress.
    QDir().mkpath(path(QStringLiteral("../groupfil")));
    // The path leads out of the program folder to kaldor/groupfil beside it. The file is empty:
    // its mere presence is the lock.
    write(QStringLiteral("../groupfil/groupsetup.loc"), QByteArray());
    // As a server, SystemENV=2, the data set is looked for under [DatasetSV04] instead of
    // [DatasetSA04].
    write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=1\nSystemENV=2\nCDAreaVer=4\n[DatasetSV04]\nA1=,C,HD,20240315\n");
    start();
    ctrl()->fkeyEvent(6);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME901000")));
    QFile::remove(path(QStringLiteral("../groupfil/groupsetup.loc")));
    // The same running menu is asked again without a restart, so the lock has to be looked up at
    // each key press and not once at the start.
    ctrl()->fkeyEvent(6);
    if (!WindowFactoryQemsetup::isAvailable(QStringLiteral("G90800"))) {
        EXPECT_EQ(message(), messageOf(QStringLiteral("MG101001"), QStringLiteral("G90800")));
    }
}

TEST_F(G90100Test, EscHomeF2AndTheBackItemEndTheProgram)
{
    startMenu("PkgKBN=0\nAreaLang=0\n");
    auto* button = widget<QPushButton>("BT002");
    // Each way runs inside an event loop of its own. Leaving the loop does not destroy the menu,
    // so all four can be tried on the same one. A way that does not end the program gives -1 after
    // the guard time, not 0.
    const std::function<void()> ways[] = {
        [button] { QTest::keyClick(button, Qt::Key_Escape); },
        [button] { QTest::keyClick(button, Qt::Key_Home); },
        [this] { QTest::mouseClick(bar()->getButton(2), Qt::LeftButton); },
        [this] { ctrl()->menuEvent(SetupScreenCtrl::itemId(201)); },
    };
    for (const auto& way : ways)
        EXPECT_EQ(loopStatusAfter(way), 0);
}

TEST_F(G90100Test, ComingBackInAnotherLanguageRebuildsTheMenu)
{
    startMenu("PkgKBN=1\nCDAreaVer=1\nScreenLANG=02\n", "[DatasetSA01]\nA1=,C,HD,20240315\n");
    ctrl()->fkeyEvent(5);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90300"));
    // The screen language changes while G90300 is open.
    ShellEnv::setValue(QStringLiteral("ScreenLANG"), QStringLiteral("01"), QStringLiteral("ENVSET"), 0);
    ctrl()->escapePressed();
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90100"));
    // The translation follows the setting only on the way back to the menu, which is where the two
    // are compared.
    EXPECT_EQ(language->language(), QStringLiteral("01"));
    // Ten is the full overseas list. A rebuild that added its items to the old ones would give
    // more.
    EXPECT_EQ(items(7).size(), 10);

    // Coming back with the language unchanged does not switch it (a
    // language that loads: one that does not is replaced by the package's).
    QFile::remove(path(QStringLiteral("translations/pelkora_03.qm")));
    // The fixture laid out an empty pelkora_03.qm, and QFile::copy() refuses to replace an
    // existing file, hence the removal first.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/pelkora_03.qm"),
                            path(QStringLiteral("translations/pelkora_03.qm"))));
    // Sets the language object apart from the settings, where ScreenLANG was last set to 01. If
    // the return applied the setting regardless of any change, the language would fall back to 01;
    // staying at 03 shows that it was left alone.
    language->set(QStringLiteral("03"));
    ctrl()->fkeyEvent(5);
    settle();
    ctrl()->escapePressed();
    settle();
    EXPECT_EQ(language->language(), QStringLiteral("03"));
}
