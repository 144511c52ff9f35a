// The business menu G10100 in the program's own screen pool, in a
// temporary program folder.
#include "G10100Ctrl.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "ExceptionMessages.h"
#include "FatalError.h"
#include "Fonts.h"
#include "InputGrab.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "Splash.h"
#include "WindowBase.h"

#include "CHinmeiCache.h"
#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "QemException.h"

#include "Codec.h"
#include "Dialogs.h"
#include "Paths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The text ends inside [ENVSET], so the lines that start() appends still belong to that section
// until one of them opens another.
const char kBaseIni[] = "[ENVSET]\nScreenLANG=02\nSystemENV=1\nCDAreaVer=1\nHanbaiCode=85000\ndebug=0\n";

// Runs the screen pool inside the test process, on a temporary program folder, and drives the menu
// through its controller. window and ctrl are valid only after start(), and only until app is
// deleted. A test that starts twice deletes app itself in between, because start() simply
// overwrites the pointer.
class G10100Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        prog = root + QStringLiteral("/kaldor/dovo");
        for (const char* d : {"kaldor/dovo/translations", "kaldor/TEMP", "kaldor/WORK", "kaldor/log"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
        const QString from = QStringLiteral(KALDOR_PROGRAM_DIR) + QStringLiteral("/translations/");
        for (const char* n : {"pelkora_01.ini", "pelkora_02.ini"})
            QFile::copy(from + QLatin1String(n), prog + QStringLiteral("/translations/") + QLatin1String(n));
        write(QStringLiteral("VERSION.INI"), "5 20 01\n");
        // Kept before the change, so that TearDown can leave the temporary folder before the dir
        // member deletes it.
        oldCwd = QDir::currentPath();
        QDir::setCurrent(prog);
        qputenv("KALDOR_DRIVES", ("C=" + root).toUtf8());
        kaldor::setProgramDir(prog);
        // Answers each request at once, a question with Yes and the rest with Ok, so that no test
        // waits for a person. What was asked is kept in boxes as "id:text".
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id + QLatin1Char(':') + r.text;
            kaldor::Dialogs::Reply reply;
            reply.answer = r.kind == kaldor::Dialogs::Kind::Question ? kaldor::Dialogs::Answer::Yes
                                                                     : kaldor::Dialogs::Answer::Ok;
            return reply;
        });
    }

    void TearDown() override
    {
        // The controller goes first, while the settings, the dialog handler and the program folder
        // are still in place. All of these outlive a single test, so each is put back for the next
        // one.
        delete app;
        app = nullptr;
        ShellEnv::setSettings(nullptr);
        MiscUtil::setStartMode(0);
        FatalErrorHandler::setAnswer({});
        kaldor::Dialogs::clearHandler();
        QDir::setCurrent(oldCwd);
        kaldor::setProgramDir(QString());
        qunsetenv("KALDOR_DRIVES");
    }

    void write(const QString& rel, const QByteArray& content)
    {
        QFile f(QDir::cleanPath(prog + QLatin1Char('/') + rel));
        // In a helper, ASSERT_TRUE leaves only the helper: the test is marked as failed but goes
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QString path(const QString& rel) const { return QDir::cleanPath(prog + QLatin1Char('/') + rel); }

    // A program of the program folder that records its arguments in
    // ../log/<name>.args.
    void fakeProgram(const QString& name)
    {
        // The script finds the log folder from its own path, so the current folder does not
        // matter. The brackets make a start without arguments visible as "[]", and appending gives
        // one line per start, in order.
        write(name, "#!/bin/sh\necho \"[$*]\" >> \"$(dirname \"$0\")/../log/" + name.toUtf8() + ".args\"\n");
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList argsOf(const QString& name)
    {
        QFile f(path(QStringLiteral("../log/") + name + QStringLiteral(".args")));
        // No file means that the program has not run, which callers see as an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void installStandin(const QString& name)
    {
        QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR) + QLatin1Char('/') + name, path(name));
        // The copy has to be executable by its owner whatever rights the source carries.
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Writes the settings, then creates the controller and shows the menu. In
    // "SystemKBN=3\n[DatasetSA01]\n..." the first line still lands in [ENVSET] and the rest forms
    // its own section. The asserts here return only from start(), so after a failure the caller
    // goes on with window or ctrl unset.
    void start(const QByteArray& more = QByteArray(), const QByteArray& pkg = "PkgKBN=0\n")
    {
        write(QStringLiteral("DOZIRO.INI"), kBaseIni + pkg + more);
        app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
        window = app->showStartScreen();
        ASSERT_NE(window, nullptr);
        ctrl = qobject_cast<G10100Ctrl*>(window->getController());
        ASSERT_NE(ctrl, nullptr);
        QTest::qWait(250);   // the input grab of the screen change ends
    }

    QStringList items(int menu) const
    {
        QStringList out;
        // A missing menu gives an empty list, so the comparison in the test fails instead of the
        // test crashing.
        if (QMenu* m = ctrl->getMenuBar()->popup(menu))
            for (QAction* a : m->actions())
                out << a->text();
        return out;
    }
    template <class T = QWidget>
    T* widget(const char* name) const
    {
        // Gives null when no child has both this name and type T.
        return ctrl->form()->findChild<T*>(QLatin1String(name));
    }
    QString currentPage(const char* stack) const
    {
        auto* s = widget<QStackedWidget>(stack);
        // A missing stack and a stack without pages both give an empty string, which matches none
        // of the expected page names.
        return s && s->currentWidget() ? s->currentWidget()->objectName() : QString();
    }
    QString message() const { return window->messageText(); }
    QString messageOf(const QString& id) const { return ScreenTexts::current().message(id); }

    QTemporaryDir dir;
    QString root, prog, oldCwd;
    QStringList boxes;
    AppController<WindowFactoryKmain>* app = nullptr;
    WindowBase* window = nullptr;
    G10100Ctrl* ctrl = nullptr;
};

} // namespace

TEST_F(G10100Test, DomesticMenusAndPagesFollowTheInstalledLinks)
{
    // One data set but no link program: the base case for the two later starts in this test.
    start("[DatasetSA01]\nA1=C,C,HD,20240315\n");
    EXPECT_EQ(ctrl->getMenuBar()->captions(),
              QStringList({QStringLiteral("機能"), QStringLiteral("戻る"), QStringLiteral("印刷"), QStringLiteral("ヘルプ")}));
    // Popup numbers are not caption positions: the four menus read here are 7, 8, 9 and 11.
    EXPECT_EQ(items(7), QStringList({QStringLiteral("品番翻訳(F2)"), QStringLiteral("品適一覧(F3)"),
                                     QStringLiteral("新品番一覧(F4)"), QStringLiteral("品番一覧(F5)"),
                                     QStringLiteral("参考価格検索(F6)"), QStringLiteral("保存呼出(F7)"),
                                     QStringLiteral("セットアップ(F8)"), QStringLiteral("代替調達検索(F9)"),
                                     QStringLiteral("終了(ESC)"), QStringLiteral("プリンタ区分設定")}));
    EXPECT_EQ(items(8), QStringList{QStringLiteral("終了(ESC)")});
    EXPECT_EQ(items(9), QStringList{QStringLiteral("画面ハードコピー")});
    EXPECT_EQ(items(11), QStringList{QStringLiteral("ヘルプ")});
    EXPECT_EQ(currentPage("MainMenuStack"), QStringLiteral("page_jp"));
    EXPECT_EQ(currentPage("wexStack"), QStringLiteral("page_blank"));
    EXPECT_EQ(currentPage("braxiStack"), QStringLiteral("page_blank_3"));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG101000")));
    ButtonBar* bar = window->getButtonBar();
    EXPECT_EQ(bar->getButton(2)->text(), QStringLiteral("F2\n品番翻訳"));
    EXPECT_EQ(bar->getButton(12)->text(), QStringLiteral("F12\n終了"));
    EXPECT_TRUE(bar->getButton(10)->text().isEmpty());
    delete app;
    app = nullptr;

    // With the WEX and BRAX programs installed, the link menus and pages
    // come in; [ENVSET] AreaLang other than "0" adds the area/language item.
    installStandin(QStringLiteral("wexmain"));
    installStandin(QStringLiteral("braxmain"));
    start("SystemKBN=3\nAreaLang=1\n[DatasetSA01]\nA1=C,C,HD,20240315\n");
    const QStringList menu = items(7);
    // The start without links had 10 items. Six come in between the exit item and the printer
    // item: one for WEX, four searches and the area/language setting, which makes 16. The size is
    // asserted before the list is cut at item 8.
    ASSERT_EQ(menu.size(), 16);
    EXPECT_EQ(menu.mid(8), QStringList({QStringLiteral("終了(ESC)"), QStringLiteral("WEX業務メニュー"),
                                        QStringLiteral("車両情報からの検索"), QStringLiteral("純正品番からの検索"),
                                        QStringLiteral("品番適用型式一覧"), QStringLiteral("品番対応情報検索"),
                                        QStringLiteral("エリア・言語設定"), QStringLiteral("プリンタ区分設定")}));
    EXPECT_EQ(currentPage("wexStack"), QStringLiteral("page"));
    EXPECT_EQ(currentPage("braxiStack"), QStringLiteral("page_5"));
    EXPECT_EQ(currentPage("braxiStack1"), QStringLiteral("page_6"));
    EXPECT_EQ(widget<QLabel>("LB002")->text(), QStringLiteral("WEX"));
    EXPECT_EQ(widget<QLabel>("LB003")->text(), QStringLiteral("BRAXI"));

    // Called by the kp58 dealer system the BRAX page stays blank.
    delete app;
    app = nullptr;
    // Set before start(), so that the menu is built in this mode. TearDown puts the mode back to
    // 0.
    MiscUtil::setStartMode(MiscUtil::StartFromKp58);
    start("SystemKBN=3\n[DatasetSA01]\nA1=C,C,HD,20240315\n");
    // Both programs are still in the folder and SystemKBN is 3 as before, so the blank page comes
    // from the start mode and not from a missing program.
    EXPECT_EQ(currentPage("braxiStack"), QStringLiteral("page_blank_3"));
    EXPECT_FALSE(items(7).contains(QStringLiteral("車両情報からの検索")));
}

TEST_F(G10100Test, OverseasPackageShowsItsOwnPageKeysAndMenu)
{
    // The second argument replaces the default PkgKBN=0 line, so the file holds just one PkgKBN
    // entry.
    start("[DatasetSA01]\nA1=C,C,HD,20240315\n", "PkgKBN=1\n");
    EXPECT_EQ(currentPage("MainMenuStack"), QStringLiteral("page_us"));
    // isVisibleTo() asks whether the stack would show along with the form, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(widget("wexStack")->isVisibleTo(ctrl->form()));
    // Only the tail is compared; the first seven items are left out of this check.
    EXPECT_EQ(items(7).mid(7), QStringList({QStringLiteral("エリア・言語設定"), QStringLiteral("Setup Menu(F10)"),
                                            QStringLiteral("代替調達検索(F11)"), QStringLiteral("終了(ESC)")}));
    ButtonBar* bar = window->getButtonBar();
    EXPECT_EQ(bar->getButton(9)->text(), QStringLiteral("F9\nArea/Lang"));
    EXPECT_EQ(bar->getButton(10)->text(), QStringLiteral("F10\nSetupMenu"));
    EXPECT_EQ(bar->getButton(11)->text(), QStringLiteral("F11\n代替調達検索"));
    // Without a price file F6 has nothing to open.
    ctrl->fkeyEvent(6);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME101001")));
}

TEST_F(G10100Test, LookUpKeysNeedPartsDataAndAnAvailableScreen)
{
    start();
    // F8 is left out because it runs the settings program, which
    // HiddenShortcutOpensTheSettingsMenu covers.
    for (int key : {2, 3, 4, 5, 6, 7, 9, 11}) {
        SCOPED_TRACE(key);
        // Puts another message up first, so that ME101002 must come from this key and not from the
        // round before.
        window->showMessage(QStringLiteral("MG101000"));
        ctrl->fkeyEvent(key);
        EXPECT_EQ(message(), messageOf(QStringLiteral("ME101002")));
    }
    delete app;
    app = nullptr;

    start("[DatasetSA01]\nA1=C,C,HD,20240315\n");
    const struct {
        int key;
        const char* screen;
    } keys[] = {{2, "G30100"}, {3, "G20100"}, {4, "G20200"}, {5, "G20300"}, {6, "G20400"}, {7, "G20500"}, {9, "G80500"}};
    // Stays 1 through the whole loop, because each screen that opens is left again before the next
    // key.
    int opened = 1;   // the screens in the history: the menu and those that exist
    for (const auto& k : keys) {
        SCOPED_TRACE(k.screen);
        ctrl->fkeyEvent(k.key);
        // The pool itself decides which half is checked: a screen with a creator must open, and
        // one without must be named in the message while the history stays as it was.
        if (WindowFactoryKmain::hasCreator(QLatin1String(k.screen))) {
            // The screen opened: back to the business menu for the next key.
            // The saved-data recall closes itself at once when nothing is saved.
            if (QLatin1String(k.screen) != QLatin1String("G20500")) {
                EXPECT_NE(app->getScreen(QLatin1String(k.screen)), nullptr);
            }
            // Brings the history back to the menu alone, which the historySize() check relies on
            // when a later key finds no creator.
            ctrl->gotoStartScreen();
            continue;
        }
        EXPECT_EQ(message(), WindowBase::fillMessage(messageOf(QStringLiteral("MG101001")), QLatin1String(k.screen),
                                                     QString(), QString(), QString()));
        EXPECT_EQ(app->pool()->historySize(), opened);
    }
    // The menu items lead to the same functions.
    window->showMessage(QStringLiteral("MG101000"));
    // Item 14 is the counterpart of F2, the key that leads to G30100 in the table above.
    ctrl->menuEvent(14);
    if (WindowFactoryKmain::hasCreator(QStringLiteral("G30100")))
        EXPECT_NE(app->getScreen(QStringLiteral("G30100")), nullptr);
    else
        EXPECT_TRUE(message().contains(QStringLiteral("G30100")));
}

TEST_F(G10100Test, VersionsCompareAsTextsPartByPart)
{
    // The results are 1 when the local version is equal or higher, 0 when it is lower and -1 when
    // either text does not split into three parts. Parts compare as text: "9" sorts after "10", so
    // "9 0 0" against "10 0 0" gives 1. Only a single space separates: "1 2  3" has an empty
    // fourth part and "5.20.01" is one part, so both give -1.
    const struct {
        const char* local;
        const char* server;
        int result;
    } cases[] = {
        {"1 2 3", "1 2 4", 0},  {"1 3 0", "1 2 9", 1},  {"9 0 0", "10 0 0", 1},  {"1 2 3", "1 2 3", 1},
        {"1 2 3", "2 0 0", 0},  {"1 2 3", "1 2  3", -1}, {"1 2", "1 2 3", -1},   {"5.20.01", "5.20.02", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(G10100Ctrl::compareVersions(QLatin1String(c.local), QLatin1String(c.server)), c.result)
            << c.local << " / " << c.server;

    start();
    // A lower local version, result 0 above, gives true without a box. The double space in the
    // second call makes the server text malformed, which gives false and one box.
    EXPECT_TRUE(ctrl->checkVersion(QStringLiteral("1 2 3"), QStringLiteral("1 2 4")));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(ctrl->checkVersion(QStringLiteral("1 2 3"), QStringLiteral("1  2 4")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral(":version.iniファイル破壊")));
}

TEST_F(G10100Test, CloseDownEmptiesTheWorkFolderAndEndsTheLoop)
{
    start();
    write(QStringLiteral("../TEMP/G50100.PRN"), "x");
    write(QStringLiteral("../TEMP/.hidden"), "x");
    QDir().mkpath(path(QStringLiteral("../TEMP/cache")));
    write(QStringLiteral("../TEMP/cache/keep"), "x");
    // Queued, because a request to quit has no effect before exec() is running.
    QTimer::singleShot(0, ctrl, [this] { ctrl->closeDown(); });
    // A guard against hanging: if the loop has not ended after 5 seconds it ends with 7, and the
    // comparison with 0 fails.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // QDir::Hidden is needed here, or a leftover .hidden file would go unseen. Only files directly
    // in TEMP are removed; the subfolder and its content stay.
    EXPECT_EQ(QDir(path(QStringLiteral("../TEMP"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("../TEMP/cache/keep"))));
}

TEST_F(G10100Test, ReturningResetsTheLookUp)
{
    start("[DatasetSA01]\nA1=C,C,HD,20240315\n");
    CommonData* data = CommonData::instance();
    // CommonData is shared by the whole process. Each value set here differs from its reset value
    // (3 against 999 for the model index, 3 against 1 for the saved-data state), so the checks
    // below see a real change.
    data->catalogueCodeList << QStringLiteral("ABC123");
    data->selectedModelIndex = 3;
    data->vehicleInputText = QStringLiteral("K-123");
    data->savedDataState = 3;
    write(QStringLiteral("../TEMP/Hinban.wk"), "x");
    QDir().mkpath(path(QStringLiteral("../TEMP/sub")));

    // Coming back from G20500 with the saved-data state at 3 ends in message ME101003. The later
    // return from G30100, with the state already reset to 1, shows the usual MG101000.
    ctrl->screenRestored(QStringLiteral("G20500"));
    EXPECT_TRUE(data->catalogueCodeList.isEmpty());
    EXPECT_EQ(data->selectedModelIndex, 999);
    EXPECT_TRUE(data->vehicleInputText.isEmpty());
    EXPECT_EQ(data->savedDataState, 1);
    // Unlike closing down, returning removes subfolders too: Hinban.wk and sub are both gone, and
    // HARDCOPY.PRN is the one entry there afterwards.
    EXPECT_EQ(QDir(path(QStringLiteral("../TEMP"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("HARDCOPY.PRN")});
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME101003")));

    ctrl->screenRestored(QStringLiteral("G30100"));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG101000")));
}

TEST_F(G10100Test, ArrowKeysJumpBetweenTheFirstButtonAndTheEnd)
{
    start("[DatasetSA01]\nA1=C,C,HD,20240315\n");
    // A widget reports hasFocus() only in the active window, so the test has to wait for
    // activation before it sends keys.
    window->getWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->getWindow()));
    auto* first = widget<QPushButton>("BT001");
    auto* end = widget<QPushButton>("BT008");
    first->setFocus();
    // The two buttons close a ring: Up and Left on the first go to the end button, Right and Down
    // on the end button go to the first.
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_TRUE(end->hasFocus());
    QTest::keyClick(end, Qt::Key_Right);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Left);
    EXPECT_TRUE(end->hasFocus());
    QTest::keyClick(end, Qt::Key_Down);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(G10100Test, HiddenShortcutOpensTheSettingsMenu)
{
    // Stands in for the settings program and records each start, so that the test can tell whether
    // the shortcut fired and with which arguments.
    fakeProgram(QStringLiteral("qemsetup"));
    start("[DatasetSA01]\nA1=C,C,HD,20240315\n");
    auto* button = widget<QPushButton>("BT003");
    // Sends only the release, with its text, straight to the button. sendEvent() returns after the
    // event has been handled, so the result can be checked on the next line.
    auto release = [button](Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(button, &e);
    };
    // Two "#" with another key between them do not start the program. The one sent further down,
    // directly after the second, does.
    release(Qt::Key_NumberSign, QStringLiteral("#"));
    release(Qt::Key_A, QStringLiteral("a"));
    release(Qt::Key_NumberSign, QStringLiteral("#"));
    EXPECT_TRUE(argsOf(QStringLiteral("qemsetup")).isEmpty());
    // A part name cached (read from the demonstration catalogue's part-name
    // file): the settings program may set up or receive data, so the names
    // go after each run.
    const QString names = path(QStringLiteral("../names"));
    QDir().mkpath(names);
    const QDir demo(QStringLiteral(KALDOR_DEMO_DIR "/root/kaldor/qemdata/JP"));
    for (const QString& f : demo.entryList({QStringLiteral("HINMEI02.*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(demo.filePath(f), names + QLatin1Char('/') + f)) << f.toStdString();
    // Looks one part name up and returns the cache size. A result of 1 shows that the name was
    // found and stored, so a later 0 can only mean that the cache was emptied.
    auto cacheAName = [&names] {
        QString name;
        CHinmeiCache::instance().lookup(QStringLiteral("08901"), name, names + QStringLiteral("/HINMEI02.DAT"),
                                        names + QStringLiteral("/HINMEI02.IA"));
        return CHinmeiCache::instance().size();
    };
    ASSERT_EQ(cacheAName(), 1);
    // The shifted digit key counts as the character.
    release(Qt::Key_3, QStringLiteral("3"), Qt::ShiftModifier);
    // Read without any wait, so the menu must come back only after the program has ended. "[]" is
    // a start without arguments.
    EXPECT_EQ(argsOf(QStringLiteral("qemsetup")), QStringList{QStringLiteral("[]")});
    EXPECT_TRUE(window->getWindow()->isEnabled());
    EXPECT_EQ(CHinmeiCache::instance().size(), 0);
    // F8 runs it at the data set-up (where data is received too).
    ASSERT_EQ(cacheAName(), 1);
    ctrl->fkeyEvent(8);
    // The record is appended to, so index 1 is the second start, the one from F8. value() gives an
    // empty string if that line is missing, and the comparison then fails.
    EXPECT_EQ(argsOf(QStringLiteral("qemsetup")).value(1), QStringLiteral("[G90200]"));
    EXPECT_EQ(CHinmeiCache::instance().size(), 0);
}

TEST_F(G10100Test, DealerProgramsStartWithTheirArguments)
{
    installStandin(QStringLiteral("braxmain"));
    installStandin(QStringLiteral("wexmain"));
    start("[DatasetSA01]\nA1=C,C,HD,20240315\n");
    // These four buttons start braxmain, with the arguments 1 to 4; BT009 below starts wexmain
    // with -r.
    for (const char* name : {"BT010", "BT011", "BT012", "BT013"})
        ctrl->buttonClicked(*widget<QPushButton>(name));
    ctrl->buttonClicked(*widget<QPushButton>("BT009"));
    auto lines = [this](const char* program) {
        QFile f(path(QStringLiteral("../log/") + QLatin1String(program) + QStringLiteral(".log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                           : QStringList();
    };
    // The programs run alongside the test. Their logs are polled up to 100 times at 50 ms, about 5
    // seconds, until four braxmain lines and one wexmain line are there.
    for (int i = 0; i < 100 && (lines("braxmain").size() < 4 || lines("wexmain").isEmpty()); ++i)
        QTest::qWait(50);
    QStringList brax = lines("braxmain");
    ASSERT_EQ(brax.size(), 4);
    QStringList arguments;
    for (const QString& l : brax)
        arguments << l.section(QLatin1Char(' '), -1);
    // Four programs started one right after another may log in any order, so the arguments are
    // sorted before they are compared.
    arguments.sort();
    EXPECT_EQ(arguments, QStringList({QStringLiteral("[1]"), QStringLiteral("[2]"), QStringLiteral("[3]"),
                                      QStringLiteral("[4]")}));
    ASSERT_EQ(lines("wexmain").size(), 1);
    EXPECT_TRUE(lines("wexmain").first().endsWith(QStringLiteral(" [-r]")));
}

TEST_F(G10100Test, FatalErrorPrintsAsOftenAsAskedThenLogs)
{
    fakeProgram(QStringLiteral("qem_prn"));
    start("[DatasetSA01]\nA1=C,C,HD,20240315\n");
    int asked = 0;
    QString shownText;
    // The handler takes the place of the error box, and its return value says whether to print. It
    // gives true for calls 1 to 3 and false for call 4, hence four questions and three runs of
    // qem_prn.
    FatalErrorHandler::setAnswer([&](const QString& caption, const QString& text) {
        // The "5 20 01" in the caption is the content of the VERSION.INI written in SetUp.
        EXPECT_EQ(caption, QStringLiteral("カルドル電子カタログシステム5 20 01 : Error"));
        shownText = text;
        return ++asked <= 3;
    });
    const QEM_Exception e(555, 1626, QStringLiteral("screens/G20400/G20400Ctrl.cpp"), QStringLiteral("no file"));
    int argc = 1;
    char name[] = "kmain";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(FatalErrorHandler::handle(e, argc, argv), 1);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(argsOf(QStringLiteral("qem_prn")), QStringList({QStringLiteral("[3]"), QStringLiteral("[3]"), QStringLiteral("[3]")}));
    EXPECT_EQ(shownText, QStringLiteral("<B>code</B>=555<br><br>画面を印刷し、問合せ窓口へお問い合せください。"));
    // The code is padded to five digits, 555 becoming "00555", and the hard copy ends with the
    // same form. The box and the log show it unpadded.
    EXPECT_EQ(CommonData::instance()->errorCode, QStringLiteral("00555"));
    QFile hardCopy(path(QStringLiteral("../TEMP/HARDCOPY.PRN")));
    ASSERT_TRUE(hardCopy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(hardCopy.readAll().endsWith("ErrorCode=00555\n"));
    QFile log(path(QStringLiteral("../log/syslog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = kaldor::decode8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nError  ID    : 555\nSource information:\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n-File        : screens/G20400/G20400Ctrl.cpp\n-Line#       : 1626\n")));
    EXPECT_TRUE(ExceptionMessages::instance()->detailText(e).endsWith(QStringLiteral("<br>*UNKNOWN ERRID*")));
}

TEST(Splash, OpensCentredAndClosesOnClick)
{
    // Closes a splash that may still be open, so that the window examined below is the one shown
    // here.
    closeSplash();
    showSplash();
    QWidget* splash = splashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(300, 200));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Only the horizontal centre is compared; the vertical position is left open.
    EXPECT_EQ(splash->geometry().center().x() - screen.center().x(), 0);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    const QImage picture = splash->grab().toImage();
    // The picture is 200 pixels high, so rows 0 and 199 pin the colours at both ends of the
    // background.
    EXPECT_EQ(picture.pixelColor(5, 0), QColor(10, 100, 255));
    EXPECT_EQ(picture.pixelColor(5, 199), QColor(10, 1, 206));
    QTest::mouseClick(splash, Qt::LeftButton);
    // The click is handled before mouseClick() returns, and splashWindow() must give null from
    // then on, not a pointer to a closed window.
    EXPECT_EQ(splashWindow(), nullptr);
    closeSplash();   // nothing open: nothing happens
    EXPECT_EQ(splashWindow(), nullptr);
}

// Every button on show lies whole inside each of its frames, at least as
// high as its minimum: without the links, and (where the screen is not a
// small one, whose window cannot hold the three menus) with WEX and BRAXI.
TEST_F(G10100Test, EveryButtonOnShowLiesWholeInItsFrames)
{
    struct Config {
        const char* name;
        bool links;
    };
    QList<Config> configs = {{"no links", false}};
    if (!Fonts::isSmallScreen())
        configs.append({"WEX and BRAXI", true});
    for (const Config& c : configs) {
        SCOPED_TRACE(c.name);
        // Only the second round has a controller to remove; in the first, app is still null from
        // the fixture.
        if (c.links) {
            delete app;
            app = nullptr;
            installStandin(QStringLiteral("wexmain"));
            installStandin(QStringLiteral("braxmain"));
        }
        // The QByteArray comes first because two plain literals cannot be joined with +. SystemKBN
        // stands before the section header and so still belongs to [ENVSET].
        start(QByteArray(c.links ? "SystemKBN=3\n" : "") + "[DatasetSA01]\nA1=C,C,HD,20240315\n");
        window->getWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->getWindow()));
        QWidget* form = ctrl->form();
        int shown = 0;
        for (QPushButton* b : form->findChildren<QPushButton*>()) {
            // Leaves out buttons on stack pages that are not the current one; their geometry says
            // nothing about what is on show.
            if (!b->isVisibleTo(form))
                continue;
            ++shown;
            EXPECT_GE(b->height(), b->minimumHeight()) << b->objectName().toStdString();
            // Climbs from the direct parent up to and including the form. Checking each level
            // matters, because a button can fit its own frame while that frame is cut off by an
            // outer one.
            for (QWidget* frame = b->parentWidget(); frame && frame != form->parentWidget();
                 frame = frame->parentWidget()) {
                // The position is mapped into the coordinates of the frame being checked. A button
                // 40 high at y 190 in a frame 200 high would reach 230 and fail.
                const QRect inFrame(b->mapTo(frame, QPoint(0, 0)), b->size());
                EXPECT_TRUE(frame->rect().contains(inFrame))
                    << b->objectName().toStdString() << " in " << frame->objectName().toStdString();
            }
        }
        // Nine buttons without links; BT010 to BT013 for BRAX and BT009 for WEX bring it to 14.
        // The count also keeps the test from passing when no button was visible and the loop
        // checked nothing.
        EXPECT_EQ(shown, c.links ? 8 + 1 + 4 + 1 : 8 + 1);
    }
}

// The menu's first button has the keyboard as soon as the window is in
// front, on either package, so that a key pressed on the window acts at once.
TEST_F(G10100Test, FirstButtonHasTheKeyboardAsSoonAsTheMenuShows)
{
    struct Case {
        const char* package;
        const char* first;
    } cases[] = {{"PkgKBN=0\n", "BT001"}, {"PkgKBN=1\n", "BT002_1"}};
    // Each round makes a new controller for its package and deletes it at the end, since start()
    // does not remove the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        start("[DatasetSA01]\nA1=C,C,HD,20240315\n", c.package);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->getWindow()));
        QWidget* focus = QApplication::focusWidget();
        // Without a focus widget the name check below would read through null, so the test stops
        // here.
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QLatin1String(c.first));
        // Up on the first button goes to the end button.
        QTest::keyClick(window->getWindow()->windowHandle(), Qt::Key_Up);
        // The key went to the window and not to a chosen widget, so it reached whatever held the
        // focus. The end button is BT008 in both packages, although the first button differs.
        focus = QApplication::focusWidget();
        EXPECT_EQ(focus ? focus->objectName() : QString(), QStringLiteral("BT008"));
        delete app;
        app = nullptr;
    }
}
