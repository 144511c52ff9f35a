// The screen pool and its history, the application controller's
// navigation, and the screen table of the main program.
#include "FrameworkFixture.h"

#include "KmainScreens.h"
#include "WindowBase.h"

#include <QApplication>
#include <QStackedWidget>

// Walks through the screen history by opening screens and going back, and checks the history text,
// the windows and the order in which controllers are destroyed and restored. The history text
// lists the entries oldest first, with (0) for a permanent screen and (1) for a temporary one; a
// second argument of 0 to go opens a temporary one. SetUp leaves G10100 as the one entry and an
// empty log. The ScreenTable tests at the end use no fixture and look at the main program's static
// table and at the factory fed from it.
class PoolTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        startApp();
        ASSERT_NE(app->showStartScreen(), nullptr);
        TestCtrl::log.clear();
    }
};

TEST_F(PoolTest, ForwardAndBackAlongTheHistory)
{
    EXPECT_EQ(pool().historyText(), "G10100(0)");
    WindowBase* menu = pool().getScreen("G10100");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getKind(), WindowBase::MainWindow);

    WindowBase* page = go("G30100");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getKind(), WindowBase::Page);
    // The page is raised over G10100 inside the one main window.
    EXPECT_EQ(page->getWindow(), menu->getWindow());
    EXPECT_EQ(WindowBase::sharedStack()->count(), 2);
    // The stack holds the forms of both screens; changing between them means choosing the current
    // form, while the window stays the same.
    EXPECT_EQ(WindowBase::sharedStack()->currentWidget(), page->getForm());
    EXPECT_TRUE(menu->getWindow()->isVisible());
    EXPECT_EQ(ctrl("G30100")->openedFrom, "G10100");
    // Still G10100 with G30100 in front: this is not the last entry of the history.
    EXPECT_EQ(app->currentScreenName(), "G10100");

    go("G30200");
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G30200(0)");
    // Entries are counted from the end, so 1 is the newest and 3 the oldest of three.
    EXPECT_EQ(pool().getHistoryName(1), "G30200");
    EXPECT_EQ(pool().getHistoryName(3), "G10100");

    // The result is 1 while there is a screen to go back to and 0 once the history is empty.
    EXPECT_EQ(app->prevscreen(0), 1);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0)");
    EXPECT_TRUE(TestCtrl::log.contains("G30200:destroyed"));
    EXPECT_TRUE(TestCtrl::log.contains("G30100:restored:G30200"));
    EXPECT_EQ(WindowBase::sharedStack()->currentWidget(), pool().getScreen("G30100")->getForm());

    TestCtrl::log.clear();
    EXPECT_EQ(app->prevscreen(0), 1);
    // The exact list fixes the order: the screen left is destroyed first, then the one below is
    // restored and told the id of the screen that went.
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:destroyed", "G10100:restored:G30100"}));
    EXPECT_EQ(pool().historyText(), "G10100(0)");
    // Going back from the only entry destroys it.
    EXPECT_EQ(app->prevscreen(0), 0);
    EXPECT_EQ(pool().historyText(), "");
    // Going back with an empty history changes nothing and leaves a warning.
    EXPECT_EQ(app->prevscreen(0), 0);
    EXPECT_TRUE(warnings().contains("PooledWindowFactory : prevscreen history == empty !"));
}

TEST_F(PoolTest, EntriesCountedFromTheEnd)
{
    go("G30100");
    // Counting starts at 1, so 0 names no entry, just as 3 and 99 lie beyond the two that exist.
    struct Case {
        uint n;
        const char* name;
    } cases[] = {{0, ""}, {1, "G30100"}, {2, "G10100"}, {3, ""}, {99, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(pool().getHistoryName(c.n), QString::fromLatin1(c.name)) << c.n;
        // The first character of an empty expected name is 0, so a window is required exactly
        // where a name is.
        EXPECT_EQ(pool().entryWindow(c.n) != nullptr, *c.name != 0) << c.n;
    }
    EXPECT_EQ(ctrl("G30100")->getHistoryName(5), "");
    EXPECT_EQ(pool().findInHistory("g30100"), -1);   // ids are case-sensitive
}

TEST_F(PoolTest, TemporaryScreenStaysOverTheFrontUntilTheUserMovesOn)
{
    go("G30100");
    WindowBase* list = go("G20110", 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G20110(1)");
    // The page under it stays on display, disabled; the list is in front.
    WindowBase* page = pool().getScreen("G30100");
    // Visible and disabled together: the user sees the page but can work in the temporary screen
    // alone.
    EXPECT_TRUE(page->getWindow()->isVisible());
    EXPECT_FALSE(page->getWindow()->isEnabled());
    EXPECT_TRUE(list->getWindow()->isVisible());
    EXPECT_TRUE(list->getWindow()->isEnabled());
    EXPECT_TRUE(pool().isLastTemporary());

    // Any permanent step destroys the temporary screen before it builds.
    TestCtrl::log.clear();
    go("G30200");
    // value(0) gives an empty string for an empty log, so a missing entry fails the check instead
    // of reading past the list.
    EXPECT_EQ(TestCtrl::log.value(0), "G20110:destroyed");
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G30200(0)");
}

TEST_F(PoolTest, HelpKeepsTheTemporaryScreenUnderIt)
{
    go("G30100");
    go("G20110", 0);
    // Unlike the permanent step in the test before, opening this temporary screen leaves the
    // temporary one below it in place.
    WindowBase* help = go("G80400", 0);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G20110(1) -> G80400(1)");
    EXPECT_EQ(ctrl("G80400")->openedFrom, "G20110");
    EXPECT_TRUE(pool().getScreen("G20110")->getWindow()->isVisible());
    EXPECT_TRUE(help->getWindow()->windowFlags() & Qt::WindowStaysOnTopHint);

    TestCtrl::log.clear();
    // An argument of 0 goes back one entry, even when the entry below is temporary too.
    EXPECT_EQ(app->prevscreen(0), 1);
    EXPECT_TRUE(TestCtrl::log.contains("G80400:destroyed"));
    EXPECT_TRUE(TestCtrl::log.contains("G20110:restored:G80400"));
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G20110(1)");
}

TEST_F(PoolTest, DropTemporaryStopsAtThePermanentEntry)
{
    go("G20110", 0);
    go("G80400", 0);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G20110(1) -> G80400(1)");
    // An argument of 1 removes the temporary entries in one call, here two of them, down to the
    // first permanent one.
    EXPECT_EQ(app->prevscreen(1), 1);
    EXPECT_EQ(pool().historyText(), "G10100(0)");
    // The start screen must be given its input back once nothing temporary lies over it.
    EXPECT_EQ(pool().getScreen("G10100")->getWindow()->isEnabled(), true);
}

TEST_F(PoolTest, StepDownTheHistoryDestroysTheEntriesAboveUnlessFlag1)
{
    go("G30100");
    go("G30200");
    go("G30300");
    TestCtrl::log.clear();
    // With flag 1 the screen is brought to the front while the history stays as it is, so the last
    // entry is then not the screen on display.
    go("G30100", 1, 1);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G30200(0) -> G30300(0)");
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:restored:G30300"}));

    TestCtrl::log.clear();
    // The same step without the flag cuts the history after G30100 and destroys the two screens
    // above it.
    go("G30100");
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0)");
    EXPECT_TRUE(TestCtrl::log.contains("G30300:destroyed"));
    EXPECT_TRUE(TestCtrl::log.contains("G30200:destroyed"));
}

TEST_F(PoolTest, Flag4RebuildsTheScreenWithoutRestoring)
{
    go("G30100");
    // The serial is kept as a number because the controller is replaced below; a different one
    // shows that a new controller was built.
    const int first = ctrl("G30100")->serial;
    go("G30200");
    TestCtrl::log.clear();
    go("G30100", 1, 4);
    EXPECT_NE(ctrl("G30100")->serial, first);
    EXPECT_FALSE(TestCtrl::log.filter("restored").size());
    // The old entry is taken out of its place and the rebuilt screen goes to the end, so G30200
    // now comes before G30100.
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30200(0) -> G30100(0)");
}

TEST_F(PoolTest, ControllerGoingElsewhereFromItsConstructor)
{
    // The change to G30200 runs while G30300 is still being built. The inner change wins: the
    // outer call returns null, and G30300 is destroyed and leaves no entry.
    TestCtrl::onConstruct.insert("G30300", [](TestCtrl* c) { c->gotoscreen("G30200", 1, 0); });
    go("G30100");
    WindowBase* w = go("G30300");
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G30200(0)");
    EXPECT_TRUE(TestCtrl::log.contains("G30300:destroyed"));
    EXPECT_EQ(pool().getScreen("G30300"), nullptr);
    EXPECT_EQ(WindowBase::sharedStack()->currentWidget(), pool().getScreen("G30200")->getForm());
}

TEST_F(PoolTest, UnknownScreenLeavesAWindowlessEntry)
{
    go("G30100");
    // The call returns null, yet the id is entered in the history, and going back has to cope with
    // an entry that has no window.
    EXPECT_EQ(go("G91100"), nullptr);
    EXPECT_TRUE(warnings().contains("WindowFactory:create : screen name not found : G91100"));
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G91100(0)");
    TestCtrl::log.clear();
    EXPECT_EQ(app->prevscreen(0), 1);
    // The index counts from 0, so 2 is the third entry.
    EXPECT_TRUE(warnings().contains("CPooledWindowFactory.deleteScreen: stored window was NULL !! [idx = 2]"));
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0)");
    // The restored screen is told the id of the entry that was left, even though no such screen
    // was ever built.
    EXPECT_TRUE(TestCtrl::log.contains("G30100:restored:G91100"));
}

TEST_F(PoolTest, ClosedTemporaryScreenTakesItsEntryAlong)
{
    go("G30100");
    go("G20110", 0);
    // A temporary screen left with flag 2 for a screen other than help or
    // G80200 is closed for good: its entry goes with it.
    go("G30710", 0, 2);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G30710(1)");
    // The entry goes at once, but what was closed is kept aside until releaseRetired is called.
    EXPECT_EQ(pool().retiredCount(), 1);
    // Going back reaches G30100 without touching a dead window.
    EXPECT_EQ(app->prevscreen(0), 1);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0)");
    EXPECT_TRUE(TestCtrl::log.contains("G30100:restored:G30710"));
    pool().releaseRetired();
    EXPECT_EQ(pool().retiredCount(), 0);
}

// A temporary screen that goes on by a name its own controller holds: the
// change destroys that controller, and the name must outlive it (an address
// sanitizer build reports the use after the free).
TEST_F(PoolTest, TemporaryScreenGoesOnByANameItsControllerHolds)
{
    go("G30100");
    go("G20110", 0);
    TestCtrl* temporary = ctrl("G20110");
    ASSERT_NE(temporary, nullptr);
    temporary->openedFrom = QStringLiteral("G30200");
    TestCtrl::log.clear();
    // The argument refers to a string inside the controller that this call destroys. temporary
    // points to a dead object afterwards and is not used again.
    temporary->gotoscreen(temporary->openedFrom, 1, 0);
    EXPECT_TRUE(TestCtrl::log.contains("G20110:destroyed"));
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G30200(0)");
    EXPECT_EQ(WindowBase::sharedStack()->currentWidget(), pool().getScreen("G30200")->getForm());
}

TEST_F(PoolTest, G30400AndG30401StandSideBySide)
{
    go("G30400");
    go("G30401");
    WindowBase* a = pool().getScreen("G30400");
    WindowBase* b = pool().getScreen("G30401");
    ASSERT_TRUE(a && b);
    // Two ids give two controllers and two forms, so neither screen shares state through these
    // objects.
    EXPECT_NE(a->getController(), b->getController());
    EXPECT_NE(a->getForm(), b->getForm());
    EXPECT_EQ(b->getScreenName(), "G30401");
    EXPECT_TRUE(b->caption().contains("[TG30401]"));
}

TEST_F(PoolTest, DeleteScreenByNameAndOutOfRangeIndexes)
{
    go("G30100");
    go("G30200");
    EXPECT_TRUE(app->deleteScreen("G30100"));
    // The first call removed the entry from the middle of the history, so the name is no longer
    // found.
    EXPECT_FALSE(app->deleteScreen("G30100"));
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30200(0)");
    // Two entries are left, so 0 and 1 are the valid indexes. A higher one is refused with a
    // warning and nothing is deleted.
    pool().deleteScreen(7);
    EXPECT_TRUE(warnings().contains("CPooledWindowFactory.deleteScreen: index invalid : 7 > 2"));
    // Index 2 is one past the last entry: the call gives null and leaves the history alone.
    EXPECT_EQ(pool().gotoSavedScreen(2, 0), nullptr);
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30200(0)");
}

TEST(ScreenTable, MainProgramRegistersExactlyItsScreens)
{
    const QList<KmainScreenInfo>& table = kmainScreenTable();
    // Fatal, because first() below needs a table that is not empty.
    ASSERT_EQ(table.size(), 64);
    EXPECT_STREQ(table.first().id, "G10100");
    EXPECT_EQ(table.first().kind, 1);
    QSet<QString> ids;
    for (const KmainScreenInfo& row : table)
        ids.insert(QLatin1String(row.id));
    // As many different ids as rows means that no id occurs twice.
    EXPECT_EQ(ids.size(), 64);
    EXPECT_EQ(kmainScreenInfo("G91100"), nullptr);
    EXPECT_EQ(kmainScreenInfo("G90100"), nullptr);
    // Lookup is case-sensitive, as in the history.
    EXPECT_EQ(kmainScreenInfo("g30100"), nullptr);
    EXPECT_STREQ(kmainScreenInfo("G30401")->builtFrom, "G30400");
    EXPECT_TRUE(kmainScreenInfo("G80400")->overlay);
    // Kind and window mode are independent: G91040 has mode 0 like G30100 but a different kind, so
    // neither value can be worked out from the other.
    struct Mode {
        const char* id;
        int kind;
        int mode;
    } modes[] = {{"G20110", 1, 3}, {"G80200", 1, 6}, {"G80400", 1, 4}, {"G80500", 1, 1},
                 {"G91020", 1, 1}, {"G91040", 1, 0}, {"G30100", 0, 0}, {"G50120", 1, 3}};
    for (const Mode& m : modes) {
        EXPECT_EQ(kmainScreenInfo(m.id)->kind, m.kind) << m.id;
        EXPECT_EQ(kmainScreenInfo(m.id)->windowMode, m.mode) << m.id;
    }
    int overlays = 0;
    for (const KmainScreenInfo& row : table)
        overlays += row.overlay;
    // G80400 was found flagged above, so a sum of 1 leaves no other overlay in the table.
    EXPECT_EQ(overlays, 1);
}

TEST(ScreenTable, MainProgramFactoryTakesTheRegisteredCreatorsInTableOrder)
{
    EXPECT_TRUE(WindowFactoryKmain::hasCreator("G30300"));
    // An addition that is refused returns false, and the id does not turn up in the list of the
    // factory built next.
    EXPECT_FALSE(WindowFactoryKmain::addCreator("G91100", nullptr));
    WindowFactoryKmain factory;
    // G30401 is built from the creator of G30400, under its own id.
    EXPECT_EQ(factory.ids(), QStringList({"G30300", "G30400", "G30401"}));
    ASSERT_NE(factory.creator("G30401"), nullptr);
    // The creator for G30401 is an object of its own and not the one of G30400 entered twice.
    EXPECT_NE(factory.creator("G30401"), factory.creator("G30400"));
    EXPECT_EQ(factory.creator("G30401")->factType(), 0);
    // A row in the table is not enough: G10100 is its first row, but the factory does not hold it
    // because no creator is registered for it here.
    EXPECT_FALSE(factory.contains("G10100"));
}
