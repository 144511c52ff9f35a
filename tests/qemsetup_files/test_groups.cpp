// The group code registration G90800 and the group code list G90810 over
// the group files of qem_src5, and the busy mark of the group set-up.
#include "FilesFixture.h"
#include "../common/SysFault.h"
#include "../qemsetup/SmallDisk.h"

#include "G90800Ctrl.h"
#include "SetupGroupLock.h"

#include "AppSettings.h"
#include "CommonData.h"
#include "QemLookup.h"

#include "qem_src5.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSysInfo>

#include <unistd.h>

namespace {

class GroupTest : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        ensureHelpDisplay();
        // The demonstration catalogue's data (part names) beside the program folder.
        ASSERT_TRUE(kaldor::copyTree(demo(QStringLiteral("kaldor/qemdata")), root + QStringLiteral("/kaldor/qemdata")));
        QDir().mkpath(path(QStringLiteral("../groupfil")));
        useDemoIni();
        setAppSettings(nullptr);
        qem::resetLibraryState();
    }
    void TearDown() override
    {
        GroupSetupLock::release();
        FilesFixture::TearDown();
    }
    void useDemoGroups()
    {
        for (const char* f : {"GCODE.D", "GHINMEI.D"})
            QFile::copy(demo(QStringLiteral("kaldor/groupfil/") + QLatin1String(f)),
                        path(QStringLiteral("../groupfil/") + QLatin1String(f)));
    }
    void setSystemEnv(int env)
    {
        QByteArray ini = read(QStringLiteral("DOZIRO.INI"));
        ini.replace("SystemENV=1", "SystemENV=" + QByteArray::number(env));
        // The data sets of a server installation.
        if (env == 2)
            ini.replace("DatasetSA", "DatasetSV");
        write(QStringLiteral("DOZIRO.INI"), ini);
    }
    void openScreen()
    {
        start();
        ctrl()->gotoscreen(QStringLiteral("G90800"), 1, 0);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90800"));
    }
    QLineEdit* in(const char* name) const { return widget<QLineEdit>(name); }
    QListWidget* list(const char* name) const { return widget<QListWidget>(name); }
    void type(const char* name, const QString& text)
    {
        QLineEdit* e = in(name);
        e->setFocus();
        QTest::keyClicks(e, text);
        settle();
    }
    void click(const char* name)
    {
        QTest::mouseClick(widget<QPushButton>(name), Qt::LeftButton);
        settle();
    }
    void enterIn(const char* name)
    {
        in(name)->setFocus();
        QTest::keyClick(in(name), Qt::Key_Return);
        settle();
    }
    QStringList texts(const char* name) const
    {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i)
            out << list(name)->item(i)->text();
        return out;
    }
    QString lockFile() const { return path(QStringLiteral("../groupfil/groupsetup.loc")); }
    // A new group T77 with one part-name code and one catalogue key typed
    // in (and F10 pressed).
    void enterNewGroup()
    {
        type("IN001", QStringLiteral("T77"));
        type("IN002", QStringLiteral("SEVEN"));
        enterIn("IN002");
        type("IN003", QStringLiteral("11041"));
        click("BT003");
        type("IN004", QStringLiteral("KA1"));
        click("BT005");
    }
    void registerNewGroup()
    {
        enterNewGroup();
        ctrl()->fkeyEvent(10);
        settle();
    }
    // The two group files as they stand, and what else the folder holds.
    QByteArray groupFiles() const
    {
        return read(QStringLiteral("../groupfil/GCODE.D")) + '|' + read(QStringLiteral("../groupfil/GHINMEI.D"));
    }
    QStringList othersInGroupFolder() const
    {
        QStringList names = QDir(path(QStringLiteral("../groupfil"))).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("GCODE.D"));
        names.removeAll(QStringLiteral("GHINMEI.D"));
        names.removeAll(QStringLiteral("groupsetup.loc"));
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }
};

} // namespace

TEST_F(GroupTest, NewGroupIsWrittenAsFixedRecords)
{
    openScreen();
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG908000")));
    type("IN001", QStringLiteral("t01"));
    EXPECT_EQ(in("IN001")->text(), QStringLiteral("T01"));
    EXPECT_TRUE(in("IN002")->isEnabled());
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG908001")));
    type("IN002", QStringLiteral("TEST GROUP"));
    enterIn("IN002");
    EXPECT_FALSE(in("IN001")->isEnabled());
    EXPECT_TRUE(in("IN003")->isEnabled());

    // One part name matches: the code list answers at once.
    type("IN003", QStringLiteral("11041"));
    click("BT003");
    ASSERT_EQ(frontName(), QStringLiteral("G90800"));
    EXPECT_EQ(texts("LS001"), QStringList{QStringLiteral("11041   ガスケット,シリンダヘッド")});
    EXPECT_TRUE(in("IN003")->text().isEmpty());
    // The same code again, and a code too short to look up.
    type("IN003", QStringLiteral("11041"));
    click("BT003");
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME908003")));
    in("IN003")->clear();
    type("IN003", QStringLiteral("110"));
    click("BT003");
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME908001")));

    for (const char* code : {"KB1", "ka1"}) {
        in("IN004")->clear();
        type("IN004", QLatin1String(code));
        click("BT005");
    }
    EXPECT_EQ(texts("LS002"), (QStringList{QStringLiteral("KA1"), QStringLiteral("KB1")}));
    type("IN004", QStringLiteral("KA1"));
    click("BT005");
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME908004")));

    ctrl()->fkeyEvent(10);
    expectGolden("GCODE.D", read(QStringLiteral("../groupfil/GCODE.D")));
    expectGolden("GHINMEI.D", read(QStringLiteral("../groupfil/GHINMEI.D")));
    // Back in code entry.
    EXPECT_TRUE(in("IN001")->isEnabled());
    EXPECT_TRUE(in("IN001")->text().isEmpty());
    EXPECT_EQ(list("LS001")->count(), 0);
}

TEST_F(GroupTest, F10WithoutPartNameCodesWritesNothing)
{
    openScreen();
    type("IN001", QStringLiteral("T02"));
    type("IN002", QStringLiteral("EMPTY"));
    enterIn("IN002");
    type("IN004", QStringLiteral("KA1"));
    click("BT005");
    ctrl()->fkeyEvent(10);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME908002")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("../groupfil/GCODE.D"))));
}

TEST_F(GroupTest, GroupChosenOnTheListIsLoadedAndCanBeDeleted)
{
    useDemoGroups();
    QStringList before;
    QEM_GetGroupCodeLines(&before);
    ASSERT_GE(before.size(), 2);
    openScreen();
    click("BT001");
    ASSERT_EQ(frontName(), QStringLiteral("G90810"));
    QListWidget* groups = list("LS001");
    ASSERT_EQ(groups->count(), before.size());
    EXPECT_EQ(groups->item(0)->text(), before.first().left(3) + QStringLiteral("   ") + before.first().mid(3, 60));
    // F8 without a selection stays; with one it hands the code back.
    ctrl()->fkeyEvent(8);
    EXPECT_EQ(frontName(), QStringLiteral("G90810"));
    groups->setCurrentRow(1);
    ctrl()->fkeyEvent(8);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90800"));
    const QString code = before.at(1).left(3);
    EXPECT_EQ(in("IN001")->text(), code);
    EXPECT_EQ(in("IN002")->text(), before.at(1).mid(3, 60).trimmed());
    EXPECT_FALSE(in("IN001")->isEnabled());
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG908001")));

    click("BT002");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("MB908001:")));
    QStringList after, members;
    QEM_GetGroupCodeLines(&after);
    QEM_GetGroupMemberLines(&members);
    EXPECT_EQ(after.size(), before.size() - 1);
    for (const QString& line : after + members)
        EXPECT_NE(line.left(3), code);
    EXPECT_TRUE(in("IN001")->text().isEmpty());
}

TEST_F(GroupTest, FailedWriteIsReportedAndChangesNothing)
{
    useDemoGroups();
    const QByteArray members = read(QStringLiteral("../groupfil/GHINMEI.D"));
    // A folder in the place of the group file: it cannot be replaced.
    QFile::remove(path(QStringLiteral("../groupfil/GCODE.D")));
    QDir().mkpath(path(QStringLiteral("../groupfil/GCODE.D")));
    openScreen();
    type("IN001", QStringLiteral("T03"));
    type("IN002", QStringLiteral("NEW"));
    enterIn("IN002");
    type("IN003", QStringLiteral("11041"));
    click("BT003");
    ctrl()->fkeyEvent(10);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME908009")));
    EXPECT_EQ(read(QStringLiteral("../groupfil/GHINMEI.D")), members);
    // The group stays on the screen to be written again.
    EXPECT_EQ(in("IN001")->text(), QStringLiteral("T03"));
    EXPECT_EQ(list("LS001")->count(), 1);
}

TEST_F(GroupTest, LineLayoutsHoldFullGroups)
{
    QStringList keys, units;
    for (int i = 0; i < 50; ++i)
        keys << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < 100; ++i)
        units << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    const QString line = G90800Ctrl::groupLine(QStringLiteral("ABC"), QString(60, QLatin1Char('N')), keys);
    EXPECT_EQ(line.size(), 213);
    EXPECT_EQ(line.mid(63, 3), QStringLiteral("000"));
    EXPECT_EQ(line.right(3), QStringLiteral("049"));
    EXPECT_EQ(G90800Ctrl::memberLine(QStringLiteral("ABC"), units).size(), 603);
    EXPECT_EQ(G90800Ctrl::groupLine(QStringLiteral("ABC"), QStringLiteral("X"), {}).size(), 213);
}

TEST_F(GroupTest, ServerInstallationHoldsTheBusyMarkWhileOpen)
{
    setSystemEnv(2);
    openScreen();
    EXPECT_EQ(read(QStringLiteral("../groupfil/groupsetup.loc")),
              QSysInfo::machineHostName().toUtf8() + ' ' + QByteArray::number(qint64(::getpid())) + '\n');
    QTest::keyClick(in("IN001"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90100"));
    EXPECT_FALSE(QFile::exists(lockFile()));
}

TEST_F(GroupTest, StaleMarkOfThisHostIsTakenOverAnotherHostsIsNot)
{
    setSystemEnv(2);
    // A process of this host that has ended (pid far above the usual limit).
    write(QStringLiteral("../groupfil/groupsetup.loc"), QSysInfo::machineHostName().toUtf8() + " 2147483000\n");
    start();
    ctrl()->fkeyEvent(5);   // the group-code key of the domestic set-up menu
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90800"));
    EXPECT_TRUE(read(QStringLiteral("../groupfil/groupsetup.loc")).endsWith(' ' + QByteArray::number(qint64(::getpid())) + '\n'));
    ctrl()->fkeyEvent(2);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90100"));

    write(QStringLiteral("../groupfil/groupsetup.loc"), "another-pc 1\n");
    ctrl()->fkeyEvent(5);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90100"));
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME901000")));
    EXPECT_EQ(read(QStringLiteral("../groupfil/groupsetup.loc")), QByteArray("another-pc 1\n"));
}

TEST_F(GroupTest, MarkIsHeldUntilReleased)
{
    // The mark of a running process (this one) is not stale.
    const QString mark = lockFile();
    ASSERT_TRUE(GroupSetupLock::acquire(mark));
    EXPECT_EQ(GroupSetupLock::heldPath(), mark);
    EXPECT_FALSE(GroupSetupLock::isStale(mark));
    GroupSetupLock::release();
    EXPECT_FALSE(QFile::exists(mark));
}

// A new group whose files fail at each call below the group folder in turn
// beneath the program (each write, flush, rename, folder flush and file
// creation at its first, last and two places between, sysFaultPlaces of a
// clean run's counts with a limit of 4; the writes also from that place
// on, a drive that fails from then on): both files new and the
// group written, or both as before with ME908009 ("not changed") and the
// group still on the screen; nothing else left there.
TEST_F(GroupTest, AGroupLandsInBothFilesOrInNeither)
{
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    useDemoGroups();
    const QByteArray old = groupFiles();
    const QString folder = path(QStringLiteral("../groupfil"));
    // The old files each time; the same screen, which after a failure
    // still holds the group for F10 again, after a success takes it anew.
    const auto run = [&](const QString& spec) {
        for (const char* f : {"GCODE.D", "GHINMEI.D"}) {
            QFile::remove(path(QStringLiteral("../groupfil/") + QLatin1String(f)));
            QFile::copy(demo(QStringLiteral("kaldor/groupfil/") + QLatin1String(f)),
                        path(QStringLiteral("../groupfil/") + QLatin1String(f)));
        }
        if (!app)
            openScreen();
        if (in("IN001")->text().isEmpty())
            enterNewGroup();
        EXPECT_TRUE(fault.set(spec));
        ctrl()->fkeyEvent(10);
        settle();
        EXPECT_TRUE(spec.startsWith(QLatin1Char('@')) || fault.hit());
    };
    run(QStringLiteral("@") + folder);
    const QMap<QString, long> counts = fault.counts(kaldor::test::sysFaultMainCalls());
    fault.clear();
    const QByteArray fresh = groupFiles();
    ASSERT_NE(fresh, old);
    EXPECT_GE(counts.value(QStringLiteral("rename")), 2);
    for (const QString& spec : kaldor::test::sysFaultSpecs(counts, QStringLiteral("EIO"), folder, 4, {QStringLiteral("write")})) {
        SCOPED_TRACE(spec.toStdString());
        run(spec);
        fault.clear();
        const QByteArray now = groupFiles();
        EXPECT_TRUE(now == old || now == fresh);
        EXPECT_EQ(othersInGroupFolder(), QStringList());
        if (now == old) {
            EXPECT_EQ(message(), messageOf(QStringLiteral("ME908009")));
            EXPECT_EQ(in("IN001")->text(), QStringLiteral("T77"));
            EXPECT_EQ(list("LS001")->count(), 1);
        } else {
            EXPECT_NE(message(), messageOf(QStringLiteral("ME908009")));
            EXPECT_TRUE(in("IN001")->text().isEmpty());
        }
    }
}

// The group folder a small drive with room for the group file but not for
// the member file too: ME908009, and both files as they were.
TEST_F(GroupTest, AFullGroupDriveKeepsBothFiles)
{
    SmallDisk disk;
    const QString folder = path(QStringLiteral("../groupfil"));
    const QString why = disk.mountTmpfs(folder, 1024 * 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    useDemoGroups();
    const QByteArray old = groupFiles();
    const qint64 gcode = QFileInfo(path(QStringLiteral("../groupfil/GCODE.D"))).size();
    // Room for a new group file of one more record, not for the member file.
    ASSERT_TRUE(SmallDisk::fillUpTo(folder, gcode + 213 + 1024));
    openScreen();
    registerNewGroup();
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME908009")));
    EXPECT_EQ(groupFiles(), old);
    EXPECT_EQ(othersInGroupFolder(), QStringList());
    EXPECT_EQ(in("IN001")->text(), QStringLiteral("T77"));
    // With room again the same F10 writes the group.
    QFile::remove(folder + QStringLiteral("/.filler"));
    ctrl()->fkeyEvent(10);
    settle();
    EXPECT_NE(groupFiles(), old);
    QStringList groups;
    QEM_GetGroupCodeLines(&groups);
    EXPECT_TRUE(std::any_of(groups.cbegin(), groups.cend(), [](const QString& g) { return g.startsWith("T77"); }));
}
