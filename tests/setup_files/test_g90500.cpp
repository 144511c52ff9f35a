// The local parts set-up G90500: the three masters byte for byte from the
// four source kinds, sorted, indexed by the index maker and found again
// by the data-file engine; adding, replacing, and the failures that must
// leave the old master and its index alone.
#include "FilesFixture.h"

#include "MasterSetupCtrl.h"
#include "SetupDriver.h"
#include "SmallDisk.h"

#include "MiscUtil.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <csignal>

namespace {

class G90500Test : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        writeIni();
    }
    void open()
    {
        start({QStringLiteral("G90500")});
        ASSERT_EQ(frontName(), QStringLiteral("G90500"));
    }
    QString source(const char* name) const { return path(QStringLiteral("../src/") + QLatin1String(name)); }
    QString label() const { return widget<QLabel>("LB004")->text(); }
    bool f8Enabled() const { return front()->getButtonBar()->getButton(8)->isEnabled(); }
};

// A 44-byte record of the fixed-length part-number file.
QByteArray fixed44(const QByteArray& part, const QByteArray& second, const QByteArray& name)
{
    auto pad0 = [](QByteArray b, int n) { return b.leftJustified(n, '\0', true); };
    return pad0(part, 12) + pad0(second, 12) + pad0(name, 20);
}

} // namespace

TEST_F(G90500Test, FixedPartNumberFileBecomesASortedIndexedMaster)
{
    installIndexMaker();
    // A zero byte inside a field ends its text; the rest of the field is
    // blank in the master, and a short rest of the file is left out.
    QByteArray src = fixed44("KB0002", "KB0002X", sjis(QStringLiteral("ブレーキ")))
                     + fixed44("KA0001AAAAAA", QByteArray("AB\0CD", 5), "NAME-ASCII-20-BYTES!") + "TRAILING-12B";
    writeFile(source("LOCALP"), src);
    open();
    EXPECT_FALSE(f8Enabled());
    choose("OP001", source("LOCALP"));
    EXPECT_EQ(filters.last(), QStringLiteral("カルドル品番(LOCALP)"));
    EXPECT_TRUE(f8Enabled());
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG905001")));

    answers[QStringLiteral("MB905002")] = {Answer::No};
    pressKey(8);
    const QByteArray expected = QByteArray("KA0001AAAAAA") + "AB          " + "        " + "NAME-ASCII-20-BYTES!"
                                + QByteArray(10, ' ') + "KB0002      " + "KB0002X     " + "        "
                                + sjis(QStringLiteral("ブレーキ")) + QByteArray(22, ' ');
    ASSERT_EQ(expected.size(), 124);
    EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.D"))), expected);
    EXPECT_EQ(boxes, QStringList({QStringLiteral("MB905002"), QStringLiteral("MB905003")}));
    EXPECT_EQ(engineRecords(local(QStringLiteral("LOCALP1.D")), local(QStringLiteral("LOCALP1.IA")), 62, 12,
                            "KA0001AAAAAA", "KB0002ZZZZZZ"),
              expected.left(62) + '\n' + expected.mid(62) + '\n');
    // The run ends on the first kind with nothing chosen.
    EXPECT_TRUE(widget<QRadioButton>("OP001")->isChecked());
    EXPECT_TRUE(label().isEmpty());
    EXPECT_FALSE(f8Enabled());
}

TEST_F(G90500Test, CsvFieldsArePaddedAndCutOnCharacterBoundaries)
{
    installIndexMaker();
    // A part number of 16 characters, a name whose double-byte character
    // would cross the 30th byte; a row of three columns.
    writeFile(source("LOCALP1.csv"), sjis(QStringLiteral("P123456789012345,Q1,2401,2412,Aショックアブソーバ・フロント左右\r\n"
                                                         "P10,Q2,2401\r\n")));
    open();
    choose("OP002", source("LOCALP1.csv"));
    EXPECT_EQ(filters.last(), QStringLiteral("カルドル品番(CSV)(LOCALP1 LOCALP1.csv)"));
    answers[QStringLiteral("MB905002")] = {Answer::No};
    pressKey(8);
    const QByteArray expected = QByteArray("P10         ") + "Q2          " + "2401" + "    " + QByteArray(30, ' ')
                                + "P12345678901" + "Q1          " + "2401" + "2412" + "A"
                                + sjis(QStringLiteral("ショックアブソーバ・フロント")) + " ";
    ASSERT_EQ(expected.size(), 124);
    EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.D"))), expected);

    // The part-name code file: two 6-character key parts.
    writeFile(source("LOCALP2.csv"), sjis(QStringLiteral("ABC123,XY,KB0001-0001,2301,2312,ワイパーブレード\n")));
    choose("OP003", source("LOCALP2.csv"));
    answers[QStringLiteral("MB905002")] = {Answer::No};
    pressKey(8);
    EXPECT_EQ(readFile(local(QStringLiteral("LOCALP2.D"))),
              QByteArray("ABC123") + "XY    " + "KB0001-0001 " + "2301" + "2312" + sjis(QStringLiteral("ワイパーブレード"))
                  + QByteArray(14, ' '));
    EXPECT_EQ(engineRecords(local(QStringLiteral("LOCALP2.D")), local(QStringLiteral("LOCALP2.IA")), 62, 12, "ABC123",
                            "ABC123ZZZZZZ")
                  .size(),
              63);
}

TEST_F(G90500Test, AddingJoinsTheOldMasterAndReplacingDropsIt)
{
    installIndexMaker();
    writeFile(source("a.csv"), "M2,X\nM4,X\n");
    writeFile(source("b.csv"), "M3,Y\nM1,Y\n");
    writeFile(source("c.csv"), "M9,Z\n");
    open();
    choose("OP002", source("a.csv"));
    answers[QStringLiteral("MB905002")] = {Answer::No};
    pressKey(8);
    auto keys = [this] {
        QByteArray out;
        const QByteArray m = readFile(local(QStringLiteral("LOCALP1.D")));
        for (int at = 0; at < m.size(); at += 62)
            out += m.mid(at, 2);
        return out;
    };
    EXPECT_EQ(keys(), "M2M4");

    // Yes at the existing master: added, and the whole file sorted; a
    // further file of the same run lands there too.
    choose("OP002", source("b.csv"));
    boxes.clear();
    answers[QStringLiteral("MB905001")] = {Answer::Yes};
    answers[QStringLiteral("MB905002")] = {Answer::Yes, Answer::No};
    files << source("c.csv");
    pressKey(8);
    EXPECT_EQ(keys(), "M1M2M3M4M9");
    EXPECT_EQ(label(), QString());
    EXPECT_EQ(boxes, QStringList({QStringLiteral("MB905001"), QStringLiteral("MB905002"), QStringLiteral("MB905002"),
                                  QStringLiteral("MB905003")}));
    EXPECT_EQ(engineRecords(local(QStringLiteral("LOCALP1.D")), local(QStringLiteral("LOCALP1.IA")), 62, 12, "M3", "M9")
                  .count('\n'),
              3);

    // No replaces it; Cancel leaves it as it is.
    choose("OP002", source("c.csv"));
    answers[QStringLiteral("MB905001")] = {Answer::Cancel};
    pressKey(8);
    EXPECT_EQ(keys(), "M1M2M3M4M9");
    choose("OP002", source("c.csv"));
    answers[QStringLiteral("MB905001")] = {Answer::No};
    answers[QStringLiteral("MB905002")] = {Answer::No};
    pressKey(8);
    EXPECT_EQ(keys(), "M9");
}

TEST_F(G90500Test, UnreadableSourceKeepsTheOldMasterAndItsIndex)
{
    installIndexMaker();
    writeFile(local(QStringLiteral("LOCALP1.D")), QByteArray(62, 'o'));
    writeFile(local(QStringLiteral("LOCALP1.IA1")), "old level");
    // A folder in the place of the source file (the tests run as root,
    // for whom no file is unreadable).
    QDir().mkpath(source("LOCALP"));
    QDir().mkpath(source("LOCALP1.csv"));
    open();
    for (const char* kind : {"OP001", "OP002"}) {
        choose(kind, source(kind == QByteArray("OP001") ? "LOCALP" : "LOCALP1.csv"));
        answers[QStringLiteral("MB905001")] = {Answer::No};
        pressKey(8);
        EXPECT_EQ(message(), messageOf(QStringLiteral("ME904004"))) << kind;
        EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.D"))), QByteArray(62, 'o')) << kind;
        EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.IA1"))), "old level") << kind;
        // The run can be repeated: the kind buttons and F8 are back.
        EXPECT_TRUE(widget<QWidget>("BT001")->isEnabled());
        EXPECT_TRUE(f8Enabled());
    }
}

TEST_F(G90500Test, IndexLevelThatCannotGoKeepsTheOldMaster)
{
    installIndexMaker();
    writeFile(local(QStringLiteral("LOCALP1.D")), QByteArray(62, 'o'));
    // A folder with a file in it, in the place of an index level, cannot
    // be removed.
    writeFile(local(QStringLiteral("LOCALP1.IA1/keep")), "x");
    writeFile(source("a.csv"), "M2,X\n");
    open();
    choose("OP002", source("a.csv"));
    answers[QStringLiteral("MB905001")] = {Answer::No};
    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME904006")));
    EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.D"))), QByteArray(62, 'o'));
    EXPECT_FALSE(boxes.contains(QStringLiteral("MB905002")));
    // The run can be repeated: the kind buttons and F8 are back.
    EXPECT_TRUE(widget<QWidget>("BT001")->isEnabled());
    EXPECT_TRUE(f8Enabled());
}

TEST_F(G90500Test, MissingIndexMakerStopsBeforeAnythingChanges)
{
    writeFile(local(QStringLiteral("LOCALP1.D")), QByteArray(62, 'o'));
    writeFile(local(QStringLiteral("LOCALP1.IA1")), "old level");
    writeFile(source("LOCALP1.csv"), "N1,N2\n");
    open();
    choose("OP002", source("LOCALP1.csv"));
    EXPECT_EQ(programErrorOf([this] { pressKey(8); }), 9000);
    EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.D"))), QByteArray(62, 'o'));
    EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.IA1"))), "old level");
    EXPECT_FALSE(boxes.contains(QStringLiteral("MB905001")));
}

TEST_F(G90500Test, FolderNotSetLocksTheScreen)
{
    installIndexMaker();
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("LocalFileDrv=C:/kaldor/LOCAL", "LocalFileDrv="));
    writeFile(source("LOCALP1.csv"), "N1,N2\n");
    open();
    choose("OP002", source("LOCALP1.csv"));
    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG905003")));
    EXPECT_FALSE(f8Enabled());
    EXPECT_FALSE(front()->getButtonBar()->getButton(1)->isEnabled());
    EXPECT_FALSE(widget<QWidget>("BT001")->isEnabled());
    EXPECT_FALSE(widget<QWidget>("OP001")->isEnabled());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(G90500Test, KindChangeAndCancelledDialogKeepTheRightChoice)
{
    writeFile(source("LOCALP1.csv"), "N1,N2\n");
    open();
    choose("OP002", source("LOCALP1.csv"));
    EXPECT_EQ(label(), source("LOCALP1.csv").size() < 58 ? source("LOCALP1.csv") : label());
    // A cancelled dialog keeps the file shown; another kind drops it.
    click("BT001");
    EXPECT_FALSE(label().isEmpty());
    EXPECT_TRUE(f8Enabled());
    click("OP003");
    EXPECT_TRUE(label().isEmpty());
    EXPECT_FALSE(f8Enabled());
    // F1 goes back to the first kind.
    choose("OP004", source("LOCALP1.csv"));
    pressKey(1);
    EXPECT_TRUE(widget<QRadioButton>("OP001")->isChecked());
    EXPECT_TRUE(label().isEmpty());
    EXPECT_FALSE(f8Enabled());
}

TEST_F(G90500Test, AFailedReplacementKeepsTheOldMasterAndItsWholeIndex)
{
    // An indexed master of two records, then a replacement that fails.
    installIndexMaker();
    writeFile(source("a.csv"), "M2,X\nM4,X\n");
    writeFile(source("b.csv"), "M1,Y\nM3,Y\n");
    open();
    choose("OP002", source("a.csv"));
    answers[QStringLiteral("MB905002")] = {Answer::No};
    pressKey(8);
    const QMap<QString, QByteArray> before = filesOf(local(QString()));
    ASSERT_TRUE(before.contains(QStringLiteral("LOCALP1.IA1")));
    const QByteArray found = engineRecords(local(QStringLiteral("LOCALP1.D")), local(QStringLiteral("LOCALP1.IA")), 62,
                                           12, "M1", "M9");
    ASSERT_EQ(found.count('\n'), 2);

    const struct {
        const char* name;
        QByteArray maker;   // the index maker's stand-in ("" the real one)
        bool diskFull;
        const char* message;
    } cases[] = {{"disk full while the master is written", "", true, "ME904004"},
                 {"the index maker fails", "echo cannot >&2; exit 1", false, "ME904008"},
                 {"the index maker writes no index", "exit 0", false, "ME904008"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(QStringLiteral("qem_mkidx")));
        if (c.maker.isEmpty())
            installIndexMaker();
        else
            installIndexMakerStandIn(c.maker);
        MiscUtil::setFolderCopyHook(c.diskFull ? MiscUtil::FolderCopyHook([](const QString&) { return false; }) : nullptr);
        boxes.clear();
        choose("OP002", source("b.csv"));
        answers[QStringLiteral("MB905001")] = {Answer::No};
        pressKey(8);
        MiscUtil::setFolderCopyHook(nullptr);
        EXPECT_EQ(message(), messageOf(QLatin1String(c.message)));
        EXPECT_EQ(boxes, QStringList{QStringLiteral("MB905001")});
        EXPECT_TRUE(filesOf(local(QString())) == before);
        EXPECT_EQ(engineRecords(local(QStringLiteral("LOCALP1.D")), local(QStringLiteral("LOCALP1.IA")), 62, 12, "M1",
                                "M9"),
                  found);
        // The run can be repeated.
        EXPECT_TRUE(f8Enabled());
    }
}

// An index maker that never ends: Escape or the stop button of the wait
// box end it at once, as does the time limit; the old master and index
// stay, and the screen is usable again.
TEST_F(G90500Test, AHungIndexMakerIsEndedByEscapeTheStopButtonOrTheTimeLimit)
{
    installIndexMaker();
    writeFile(source("a.csv"), "M2,X\nM4,X\n");
    writeFile(source("b.csv"), "M1,Y\nM3,Y\n");
    open();
    choose("OP002", source("a.csv"));
    answers[QStringLiteral("MB905002")] = {Answer::No};
    pressKey(8);
    const QMap<QString, QByteArray> before = filesOf(local(QString()));
    ASSERT_TRUE(before.contains(QStringLiteral("LOCALP1.IA1")));
    installIndexMakerStandIn("echo $$ > " + path(QStringLiteral("maker.pid")).toUtf8() + "; exec sleep 600");

    enum class End { Escape, StopButton, TimeLimit };
    const int limit = MasterSetupCtrl::indexMakerTimeLimit();
    for (const End end : {End::Escape, End::StopButton, End::TimeLimit}) {
        SCOPED_TRACE(int(end));
        QFile::remove(path(QStringLiteral("maker.pid")));
        MasterSetupCtrl::setIndexMakerTimeLimit(end == End::TimeLimit ? 300 : limit);
        // Acts on the wait box once it is shown and the maker runs.
        QString waitText;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* wait = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!wait || wait->objectName() != QLatin1String("IndexMakerWait") || !wait->isVisible()
                || !QFileInfo::exists(path(QStringLiteral("maker.pid"))))
                return;
            poll.stop();
            waitText = wait->findChild<QLabel*>()->text();
            if (end == End::Escape)
                QTest::keyClick(wait, Qt::Key_Escape);
            else if (end == End::StopButton)
                wait->findChild<QPushButton*>(QStringLiteral("BT_STOP"))->click();
        });
        poll.start();
        boxes.clear();
        choose("OP002", source("b.csv"));
        answers[QStringLiteral("MB905001")] = {Answer::No};
        pressKey(8);
        poll.stop();
        MasterSetupCtrl::setIndexMakerTimeLimit(limit);
        EXPECT_EQ(waitText, messageOf(QStringLiteral("MG905002")));
        EXPECT_EQ(message(), messageOf(QStringLiteral("ME904008")));
        EXPECT_EQ(boxes, QStringList{QStringLiteral("MB905001")});
        EXPECT_TRUE(filesOf(local(QString())) == before);
        // The maker is gone, the screen takes keys again.
        const QByteArray pid = readFile(path(QStringLiteral("maker.pid"))).trimmed();
        ASSERT_FALSE(pid.isEmpty());
        EXPECT_NE(::kill(pid.toInt(), 0), 0) << "the index maker still runs";
        EXPECT_TRUE(front()->getWindow()->isEnabled());
        EXPECT_TRUE(f8Enabled());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    const QString log = QString::fromUtf8(readFile(root + QStringLiteral("/kaldor/log/qemsetup.log")));
    EXPECT_EQ(log.count(QStringLiteral("を中止しました。")), 2) << qPrintable(log);
    EXPECT_EQ(log.count(QStringLiteral("秒で終わらないため終了しました。")), 1) << qPrintable(log);
}

TEST_F(G90500Test, AReadOnlyFolderKeepsTheOldMaster)
{
    installIndexMaker();
    writeFile(local(QStringLiteral("LOCALP1.D")), QByteArray(62, 'o'));
    writeFile(local(QStringLiteral("LOCALP1.IA1")), "old level");
    writeFile(source("a.csv"), "M2,X\n");
    SmallDisk disk;
    const QString why = disk.makeReadOnly(local(QString()));
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    open();
    choose("OP002", source("a.csv"));
    answers[QStringLiteral("MB905001")] = {Answer::No};
    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME904004")));
    EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.D"))), QByteArray(62, 'o'));
    EXPECT_EQ(readFile(local(QStringLiteral("LOCALP1.IA1"))), "old level");
}

TEST_F(G90500Test, KilledAtAnyStepTheNextStartLeavesTheOldOrTheNewMasterWithItsIndex)
{
    // Killed while a replacement is registered, then (where given) killed
    // again while the next start recovers, then started once more: the
    // local folder holds the old master with its whole index or the new
    // one with its whole index, byte for byte, and nothing set aside.
    installIndexMaker();
    writeFile(source("a.csv"), "M2,X\nM4,X\n");
    writeFile(source("b.csv"), "M1,Y\nM3,Y\nM5,Y\n");
    auto reset = [this] { kaldor::removeTree(path(QStringLiteral("../log"))); };
    SetupDriver driver(prog);
    ASSERT_TRUE(driver.go({QStringLiteral("master"), QStringLiteral("OP002"), source("a.csv")}))
        << driver.errors().toStdString();
    const QMap<QString, QByteArray> before = filesOf(local(QString()));
    ASSERT_TRUE(before.contains(QStringLiteral("LOCALP1.IA1")));
    ASSERT_TRUE(driver.go({QStringLiteral("master"), QStringLiteral("OP002"), source("b.csv")}))
        << driver.errors().toStdString();
    const QMap<QString, QByteArray> after = filesOf(local(QString()));
    ASSERT_NE(after.value(QStringLiteral("LOCALP1.D")), before.value(QStringLiteral("LOCALP1.D")));

    const struct {
        const char* seam;
        const char* recoverySeam;
        bool replaced;
    } cases[] = {{"master-written", "", false},     {"master-indexed", "undo#2", false},
                 {"master-held", "undid#3", false}, {"master-swapped", "", false},
                 {"master-swapped", "undid#2", false}, {"setup-committed", "finish#1", true},
                 {"finish#2", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seam) + " / " + c.recoverySeam);
        reset();
        kaldor::removeTree(local(QString()));
        for (auto it = before.begin(); it != before.end(); ++it)
            writeFile(local(it.key()), it.value());
        ASSERT_TRUE(driver.cutRecoverAndStart({QStringLiteral("master"), QStringLiteral("OP002"), source("b.csv")}, QLatin1String(c.seam),
                                              QLatin1String(c.recoverySeam)))
            << driver.errors().toStdString();
        const QMap<QString, QByteArray> now = filesOf(local(QString()));
        EXPECT_TRUE(now == (c.replaced ? after : before)) << now.keys().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(QDir(local(QString())).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(QDir(path(QStringLiteral("../log"))).entryList({QStringLiteral("*.jnl")}, QDir::Files),
                  QStringList());
        EXPECT_TRUE(read(QStringLiteral("../log/qemsetup.log"))
                        .contains(c.replaced ? "the new data was completed" : "the previous data was put back"));
    }
}

TEST_F(G90500Test, ADriveThatIsAwayGetsNoMasterAndIsNamed)
{
    // The local files' folder on E:, which is away: its folder gone, or
    // the empty mount point of a volume not mounted. Nothing is made
    // there, the box names the drive, and the screen takes a new choice.
    installIndexMaker();
    writeFile(source("a.csv"), "M2,X\n");
    for (const bool volume : {false, true}) {
        SCOPED_TRACE(volume ? "empty mount point" : "folder gone");
        const QString e = root + QStringLiteral("/e");
        kaldor::removeTree(e);
        if (volume)
            QDir().mkpath(e);
        qputenv("KALDOR_DRIVES", ("C=" + root + ";E=" + e + (volume ? ";EVolume=yes" : "")).toUtf8());
        kaldor::DriveTable::instance().reload();
        writeIni();
        write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("C:/kaldor/LOCAL", "E:/LOCAL"));
        open();
        choose("OP002", source("a.csv"));
        boxes.clear();
        pressKey(8);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("ME904011")});
        EXPECT_TRUE(boxTexts.value(0).contains(QStringLiteral("E:"))) << qPrintable(boxTexts.value(0));
        EXPECT_EQ(QFileInfo::exists(e), volume);
        if (volume) {
            EXPECT_TRUE(QDir(e).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
        EXPECT_EQ(QDir(path(QStringLiteral("../log"))).entryList({QStringLiteral("*.jnl")}, QDir::Files),
                  QStringList());
        EXPECT_TRUE(widget<QRadioButton>("OP001")->isEnabled());
    }
}
