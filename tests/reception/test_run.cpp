// The delivery run in-process on a temporary installation: generations
// applied, nothing newer, the box's retries, and every fault leaving the
// data folder as it was.
#include "MboxInstall.h"
#include "RunSetup.h"

#include "DataFolderLock.h"
#include "ReceptionRun.h"
#include "ShareConnector.h"

#include "Codec.h"
#include "FileIo.h"
#include "Dialogs.h"
#include "Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kaldor::delivery;
using runsetup::applied;

namespace {

class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst.enter();
        old = runsetup::writeOldState(inst);
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.text;
            return kaldor::Dialogs::Reply();
        });
    }
    void TearDown() override
    {
        // The dialog handler captures this and is set through a static call, as is the connector.
        // Both would outlast the fixture if they were not withdrawn here, and the next dialog
        // would write into a destroyed list.
        kaldor::Dialogs::clearHandler();
        ShareConnector::install(nullptr);
        inst.leave();
    }
    // A failing ASSERT_TRUE returns from this helper only; the test goes on and is still reported
    // as failed. The path depends on g.folder alone, so delivering the same folder again replaces
    // the earlier file.
    void deliver(const Generation& g) { ASSERT_TRUE(writeGeneration(inst.generationFile(g.folder), g)); }
    // Runs the reception with recording hooks.
    void run()
    {
        // The wait hook notes the milliseconds and returns at once, so retries with minutes
        // between them take no time here.
        ReceptionRun::Hooks h;
        h.showMessage = [this](const QString& id) { messages << id; };
        h.wait = [this](qint64 ms) { waits << ms; };
        h.setKeysEnabled = [this](bool on) { keys << on; };
        // Each call builds a new ReceptionRun, as a new start of the program would; what carries
        // over from one run to the next is what lies on the disk.
        ReceptionRun r(h);
        r.receiveData();
    }
    QStringList logLines() const
    {
        // A log that ends in a line break yields an empty last piece, which is removed so that the
        // number of lines is right.
        QStringList l = inst.receptionLog().split("\r\n");
        l.removeAll(QString());
        return l;
    }
    // Returns bare names in name order, without the folder, so callers put the log path in front
    // before reading.
    QStringList logFiles(const QString& pattern) const
    {
        return QDir(inst.root() + "/kaldor/log").entryList({pattern}, QDir::Files, QDir::Name);
    }
    // The messages of the log lines without their stamps.
    QStringList logMessages() const
    {
        QStringList out;
        // Cuts at the first comma only, because the message has commas of its own: "2026/02/01
        // 00:00:00,001,正常終了" becomes "001,正常終了".
        for (const QString& l : logLines())
            out << l.section(',', 1);
        return out;
    }

    MboxInstall inst;
    // Expected content of the data folder by path relative to it, such as "FL/A.DAT". A test that
    // resets the folder has to assign this again.
    QMap<QString, QByteArray> old;
    QStringList messages, boxes;
    QList<qint64> waits;
    QList<bool> keys;
};

} // namespace

TEST_F(RunTest, AppliesTwoGenerations)
{
    // A backup numbered like neither delivery, to show that older backups go too and not just the
    // one of generation 001.
    inst.write(inst.data() + "/backup/003/FL/A.DAT", "backup of generation 3");
    deliver(runsetup::generation1());
    deliver(runsetup::generation2());
    run();

    // The order of nesting matters: generation 2 is laid over the result of generation 1, just as
    // the run has to apply them.
    EXPECT_EQ(inst.snapshot(), applied(applied(old, runsetup::generation1()), runsetup::generation2()));
    EXPECT_EQ(logMessages(), (QStringList{"001,正常終了", "002,正常終了"}));
    const QRegularExpression stamp("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d,");
    for (const QString& l : logLines())
        EXPECT_TRUE(stamp.match(l).hasMatch()) << qPrintable(l);

    // Only the last generation's backup stays: the file it replaced and the info file before it.
    const QString d = inst.data();
    EXPECT_EQ(QDir(d + "/backup").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"002"});
    // The backup holds what generation 2 found, which is generation 1's file and not the one from
    // before the run.
    EXPECT_EQ(inst.read(d + "/backup/002/FL/A.DAT"), "A generation 1");
    EXPECT_EQ(inst.read(d + "/backup/002/info.ini"), infoFile(runsetup::generation1()));
    EXPECT_FALSE(QFile::exists(d + "/qemsys.loc"));
    EXPECT_TRUE(QDir(d + "/work").isEmpty());
    EXPECT_EQ(inst.qzValue(), "\\\\qzbox\\share,D,X,20260301");

    // One copy log, of the last generation.
    const QStringList logs = logFiles("b*.log");
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logFiles("*.jnl").isEmpty());
    const QStringList copy = kaldor::fromSjis(inst.read(inst.root() + "/kaldor/log/" + logs.first())).split("\r\n");
    // Five lines, each with its line break, split into six pieces, the last being what follows the
    // final break. The assertion also guards the indexes used below.
    ASSERT_EQ(copy.size(), 6);
    EXPECT_TRUE(QRegularExpression("^Start:         \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(copy[0]).hasMatch());
    EXPECT_EQ(copy[1], "002,20260101");   // the Date read at the start of the pass
    // Upd and Add lines have the same fields: the target, its place in the backup and the packed
    // file it came from.
    EXPECT_EQ(copy[2], "Upd," + d + "/FL/A.DAT," + d + "/backup/002/FL/A.DAT,002.dat");
    EXPECT_EQ(copy[3], "Add," + d + "/FL/B.DAT," + d + "/backup/002/FL/B.DAT,002.dat");
    EXPECT_TRUE(copy[4].startsWith("End:           "));
    // Named by the stamp; "_02" after it when generation 001 was applied in the same second.
    const QString digits = QString(copy[0].mid(15)).remove(QRegularExpression("[/ :]"));
    EXPECT_TRUE(QRegularExpression("^b" + digits + "(_02)?\\.log$").match(logs.first()).hasMatch()) << qPrintable(logs.first());

    // Only the first four messages are compared; whatever the run shows after them is left open.
    EXPECT_EQ(messages.mid(0, 4), (QStringList{"MG912006", "MG912001", "MG912002", "MG912003"}));
    // The box's settings file holds a password: only its owner may read it,
    // and no log shows it.
    EXPECT_EQ(QFile::permissions(inst.root() + "/kaldor/setfil/QZENV.INI")
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_FALSE(inst.receptionLog().contains("s3cret-pw"));
}

TEST_F(RunTest, NothingNewerAndUpdateCount)
{
    // Nothing has been delivered yet, so this is the case of a box without any generation.
    run();
    EXPECT_EQ(logMessages(), QStringList{"ZW001,データは最新です。"});
    EXPECT_EQ(inst.snapshot(), old);

    // A delivery of the date already held is not newer.
    QFile::remove(inst.root() + "/kaldor/log/QZ-AUTO.log");
    Generation same = runsetup::generation1();
    // The old state already carries this date, so the comparison has to be strictly newer: equal
    // dates must not apply the generation again.
    same.date = "20260101";
    deliver(same);
    run();
    EXPECT_EQ(logMessages(), QStringList{"ZW001,データは最新です。"});
    EXPECT_EQ(inst.snapshot(), old);

    // UpdateCount 1: one generation per run.
    QFile::remove(inst.root() + "/kaldor/log/QZ-AUTO.log");
    Generation g1 = runsetup::generation1();
    // Generation 2 lies ready as well, so stopping after 001 can only come from the count.
    g1.updateCount = "1";
    deliver(g1);
    deliver(runsetup::generation2());
    run();
    EXPECT_EQ(logMessages(), QStringList{"001,正常終了"});
    EXPECT_EQ(inst.snapshot(), applied(old, g1));

    // UpdateCount 0 applies nothing and logs nothing.
    QFile::remove(inst.root() + "/kaldor/log/QZ-AUTO.log");
    // Replaces the generation 2 left over from the previous step. It is still newer than the data,
    // so without the 0 it would be applied now.
    Generation g2 = runsetup::generation2();
    g2.updateCount = "0";
    deliver(g2);
    run();
    EXPECT_TRUE(logMessages().isEmpty());
    EXPECT_EQ(inst.snapshot(), applied(old, g1));
}

TEST_F(RunTest, BarredBoxIsRetriedWithoutEvents)
{
    // Two retries, one minute apart: three attempts in all, with a wait of 60000 ms after the
    // first and the second.
    inst.writeQzEnv(2, 1);
    inst.setBoxStatus(1);
    deliver(runsetup::generation1());
    run();
    // MG912006 comes once for each of the three attempts, MG912008 only for the two that are
    // followed by a wait. The last attempt ends in the log line instead.
    EXPECT_EQ(messages, (QStringList{"MG912006", "MG912008", "MG912006", "MG912008", "MG912006"}));
    EXPECT_EQ(waits, (QList<qint64>{60000, 60000}));
    // One false and true pair for each wait; keys left at false would stay locked after the run.
    EXPECT_EQ(keys, (QList<bool>{false, true, false, true}));
    EXPECT_EQ(logMessages(), QStringList{"---,QZ-BOX 接続できません、ステータスが接続禁止になっています。"});
    EXPECT_EQ(inst.snapshot(), old);
}

TEST_F(RunTest, ConnectionCodes)
{
    struct Scripted : ShareConnector {
        // Answers for the coming attempts, taken from the front. Once the list is empty every
        // further attempt succeeds with 0.
        QList<int> codes;
        int addConnection(const QString&, const QString& user, const QString& password) override
        {
            // Checked inside the override, so each attempt must pass the user and password from
            // the settings, not just the first.
            EXPECT_EQ(user, "qzuser");
            EXPECT_EQ(password, "s3cret-pw");
            return codes.isEmpty() ? 0 : codes.takeFirst();
        }
        int cancelConnection(const QString&) override { return 0; }
    };
    inst.writeQzEnv(2, 0);
    // The pointer is kept after install() because the second half of the test refills codes on the
    // same object.
    auto* s = new Scripted;
    // With two retries there are exactly three attempts, one for each code. The run can go on to
    // look for data only if 85, the last one, passes as a connection.
    s->codes = {67, 1234, 85};
    ShareConnector::install(s);
    run();
    // 67 shows its text, an unknown code none, 85 counts as connected.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("lpRemoteName で指定した値を"));
    EXPECT_EQ(logMessages(), QStringList{"ZW001,データは最新です。"});

    // Every attempt failing: the plain failure text.
    inst.writeQzEnv(0, 0);
    QFile::remove(inst.root() + "/kaldor/log/QZ-AUTO.log");
    // No retries this time. A second attempt would find the list empty and succeed, so the failure
    // line also proves that there was only one.
    s->codes = {5};
    run();
    EXPECT_EQ(logMessages(), QStringList{"---,QZ-BOX 接続が失敗しました。"});
    EXPECT_EQ(boxes.last(), "ネットワーク資源へのアクセスが拒否されました。");
}

TEST_F(RunTest, FaultsLeaveTheDataAsItWas)
{
    ZipEntry crc;
    crc.name = "FL/A.DAT";
    crc.data = "corrupt";
    crc.badCrc = true;
    ZipEntry escape;
    // Two steps up from D:/kaldor/qemdata lead to the root of the drive, which is where the loop
    // below looks for escape.dat.
    escape.name = "../../escape.dat";
    escape.data = "e";
    ZipEntry link;
    link.name = "FL/LINK";
    link.data = "/etc/passwd";
    link.symlink = true;
    // A sound file without a record in the send list, so the two counts differ by one.
    ZipEntry extra;
    extra.name = "EXTRA.DAT";
    extra.data = "not in the send list";

    // Each case spoils one thing in an otherwise good generation 1 and names the start of the log
    // line expected for it. The lambdas hold the entries above by reference.
    const struct {
        const char* name;
        std::function<void(Generation&)> spoil;
        const char* message;
    } cases[] = {
        {"crc", [&](Generation& g) { g.extraDataEntries << crc; }, "001,配信データの解凍に失敗しました。"},
        {"traversal", [&](Generation& g) { g.extraDataEntries << escape; }, "001,配信データの解凍に失敗しました。"},
        {"link", [&](Generation& g) { g.extraDataEntries << link; }, "001,配信データの解凍に失敗しました。"},
        {"count", [&](Generation& g) { g.extraDataEntries << extra; },
         "001,受信データに異常がありました。衛星配信送信リスト数不一致。"},
        {"outside", [&](Generation& g) { g.extraRecords << sendListRecord("/../../kaldor/dovo/DOZIRO.INI", 1); },
         "001,データバックアップ処理、受信データに異常がありました。"},
        {"no send list", [&](Generation& g) { g.withSendList = false; },
         "001,衛星配信送信リストの解凍に失敗しました。。"},
        {"no data.zip", [&](Generation& g) { g.withDataZip = false; }, "001,配信データの解凍に失敗しました。"},
        {"size beyond 64 bits",
         [&](Generation& g) {
             // A record built by hand: 63 columns, the name from column 0 and the size
             // right-aligned in the 19 columns from 30. Each replacement is as long as what it
             // replaces, so the width stays. 1e19 is more than a signed 64-bit number can hold,
             // about 9.22e18.
             QByteArray r(63, ' ');
             r.replace(0, 6, "/X.DAT");
             r.replace(30, 19, QByteArray("1e19").rightJustified(19, ' '));
             g.extraRecords << r + "\r\n";
         },
         "001,受信データ異常です。"},
    };
    // The previous backup must survive a failed reception under its own name, so each case checks
    // its content and that no 003_old is left.
    inst.write(inst.data() + "/backup/003/FL/A.DAT", "backup of generation 3");
    // The file that the record of the "outside" case points to; it is compared after every case.
    const QByteArray doziro = inst.read(inst.prog() + "/DOZIRO.INI");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(inst.root() + "/kaldor/log/QZ-AUTO.log");
        // A fresh generation for each case, so that one fault does not carry over. The
        // installation is shared: a case that changed the data would make the following ones fail
        // too.
        Generation g = runsetup::generation1();
        c.spoil(g);
        deliver(g);
        run();
        EXPECT_EQ(inst.snapshot(), old);
        QStringList msgs = logMessages();
        // A refused entry is named after the message.
        EXPECT_TRUE(std::any_of(msgs.cbegin(), msgs.cend(),
                                [&](const QString& m) { return m.startsWith(QString::fromUtf8(c.message)); }))
            << msgs.join(" | ").toStdString();
        EXPECT_FALSE(msgs.contains("001,正常終了"));
        EXPECT_EQ(inst.read(inst.data() + "/backup/003/FL/A.DAT"), "backup of generation 3");
        EXPECT_FALSE(QFileInfo::exists(inst.data() + "/backup/003_old"));
        EXPECT_FALSE(QFileInfo::exists(inst.data() + "/backup/001"));
        EXPECT_FALSE(QFile::exists(inst.data() + "/qemsys.loc"));
        EXPECT_FALSE(QFile::exists(inst.root() + "/ddrive/escape.dat"));
        EXPECT_TRUE(logFiles("*.jnl").isEmpty());
        EXPECT_TRUE(logFiles("b*.log").isEmpty());   // a rolled-back copy log is retired
        EXPECT_EQ(inst.read(inst.prog() + "/DOZIRO.INI"), doziro);
    }
}

// Entries as other zip tools pack them: only stored and deflated ones are
// data; any other method or an encrypted entry fails the generation before
// a byte of the data folder changes, and the log names the entry.
TEST_F(RunTest, OnlyStoredAndDeflatedEntriesAreTakenAsData)
{
    // 900 numbers of ten digits each: the last is 1000000000 + 899 * 7919 = 1007119181, so the
    // length stays at ten throughout.
    QByteArray plain;
    for (int i = 0; i < 900; ++i)
        plain += QByteArray::number(1000000000 + i * 7919);   // 9000 bytes
    ASSERT_EQ(plain.size(), 9000);
    const QByteArray bzip2Packed = "BZh61AY&SY" + QByteArray(56, '\x5a');   // bytes that are not the file
    // A method of -1 leaves the choice to the level: 0 stores, a higher level deflates. Any other
    // value is written as the method of the entry.
    const struct {
        const char* name;
        int level;
        int method;
        bool encrypted;
        const char* reason;   // null: applied
    } cases[] = {
        {"stored", 0, -1, false, nullptr},
        {"deflated", 9, -1, false, nullptr},
        {"bzip2", 0, 12, false, "圧縮方式 12 には対応していません"},
        {"unknown method", 0, 93, false, "圧縮方式 93 には対応していません"},
        {"encrypted", 0, -1, true, "暗号化されています"},
        {"encrypted deflate", 6, -1, true, "暗号化されています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(inst.root() + "/kaldor/log/QZ-AUTO.log");
        Generation g = runsetup::generation1();
        ZipEntry e;
        e.name = "FL/F1.DAT";
        e.data = c.method >= 0 ? bzip2Packed : plain;
        e.level = c.level;
        e.method = c.method;
        e.encrypted = c.encrypted;
        // The packed entry comes after files that would be written first.
        g.extraDataEntries << e;
        // The record keeps the send list as long as the list of entries; otherwise the run would
        // stop at the count and never show how it treats the method. The path starts with /frame/
        // here, while the entry and the unpacked file are under FL/.
        g.extraRecords << sendListRecord("/frame/F1.DAT", plain.size());
        deliver(g);
        run();
        const QStringList msgs = logMessages();
        if (!c.reason) {
            QMap<QString, QByteArray> expected = applied(old, g);
            expected.insert("FL/F1.DAT", plain);
            EXPECT_EQ(inst.snapshot(), expected);
            EXPECT_EQ(msgs, QStringList{"001,正常終了"});
            // Back to the old state for the next case.
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                QFile::remove(inst.data() + "/" + it.key());
            old = runsetup::writeOldState(inst);
            QDir(inst.data() + "/backup").removeRecursively();
            continue;
        }
        EXPECT_EQ(inst.snapshot(), old);
        EXPECT_FALSE(msgs.contains("001,正常終了"));
        // Exactly one line: the refused entry is reported once, with its name and the reason in
        // the same message.
        ASSERT_EQ(msgs.size(), 1) << msgs.join(" | ").toStdString();
        EXPECT_TRUE(msgs.first().startsWith("001,配信データの解凍に失敗しました。")) << qPrintable(msgs.first());
        EXPECT_TRUE(msgs.first().contains("FL/F1.DAT")) << qPrintable(msgs.first());
        EXPECT_TRUE(msgs.first().contains(QString::fromUtf8(c.reason))) << qPrintable(msgs.first());
        EXPECT_TRUE(logFiles("*.jnl").isEmpty());
    }
}

TEST_F(RunTest, AnotherHolderOfTheLockKeepsTheRunOut)
{
    deliver(runsetup::generation1());
    // The lock is taken under the drive path, not under inst.data(). A second holder in the same
    // process is enough to keep the run out.
    DataFolderLock other("D:/kaldor/qemdata/");
    ASSERT_TRUE(other.tryLock());
    run();
    EXPECT_EQ(inst.snapshot(), old);
    // The run that was kept out says so in a single line; its wording is not fixed here.
    EXPECT_EQ(logLines().size(), 1);
    other.unlock();
    // The same delivery goes through once the lock is free, so the refused run has used nothing
    // up.
    run();
    EXPECT_EQ(inst.snapshot(), applied(old, runsetup::generation1()));
}

TEST_F(RunTest, ADataDriveThatCannotBeWrittenIsNotTakenForABusyOne)
{
    deliver(runsetup::generation1());
    // Something that is no file stands where the lock goes: it cannot be
    // made, as on a drive mounted read-only.
    QDir().mkpath(inst.data() + ".lck");
    run();
    EXPECT_EQ(inst.snapshot(), old);
    EXPECT_EQ(logMessages(), QStringList{"---,データフォルダに書き込めないため、受信できませんでした。"});
    // With the obstacle gone the lock can be taken, which shows that nothing else stood in the
    // way. A second holder then gets Busy, the state that must not be mixed up with a folder that
    // cannot be written.
    QDir(inst.data() + ".lck").removeRecursively();
    DataFolderLock other("D:/kaldor/qemdata/");
    ASSERT_TRUE(other.tryLock());
    DataFolderLock second("D:/kaldor/qemdata/");
    EXPECT_FALSE(second.tryLock());
    EXPECT_EQ(second.state(), DataFolderLock::State::Busy);
}

TEST_F(RunTest, ACopyOfTheGenerationThatCannotBeOpenedDoesNotStayInWork)
{
    deliver(runsetup::generation1());
    // The box spoils the file while it is copied.
    ReceptionRun::Hooks h;
    // The message serves as a signal for the moment: at MG912001 the file on the box is
    // overwritten with 4096 bytes that are no archive.
    h.showMessage = [this](const QString& id) {
        if (id == "MG912001")
            inst.write(inst.generationFile("001"), QByteArray(4096, 'x'));
    };
    h.wait = [](qint64) {};
    ReceptionRun r(h);
    r.receiveData();
    EXPECT_EQ(inst.snapshot(), old);
    // contains() compares whole entries, so the doubled full stop counts. It tells this failure
    // from the one for data.zip, whose text has a single one.
    EXPECT_TRUE(logMessages().contains("001,配信データの解凍に失敗しました。。"));
    EXPECT_FALSE(QFileInfo::exists(inst.data() + "/work/qemdata.dat"));
}

TEST_F(RunTest, JournalsOfTheEarlierFormatAreFinishedOrUndone)
{
    // What a reception of the earlier version left when it was killed while
    // unpacking: the previous backup parked, A.DAT in the new backup and
    // unpacked anew, NEW.DAT unpacked; and a second one that had committed.
    const QString d = inst.data();
    const QString log = inst.root() + "/kaldor/log/";
    inst.write(d + "/backup/003/FL/A.DAT", "backup of generation 3");
    // Builds the files and the journal by hand, as the killed reception left them. The journal has
    // one step per line with tabs between the fields. The steps on disk must agree with it, since
    // recovery works from those lines.
    auto leaveCutReception = [&](bool committed) {
        QDir().rename(d + "/backup/003", d + "/backup/003_old");
        inst.write(d + "/backup/001/info.ini", inst.read(d + "/info.ini"));
        QDir().mkpath(d + "/backup/001/FL");
        // Moved, not copied: the only old A.DAT is now in the backup, and undoing has to bring it
        // back from there.
        ASSERT_TRUE(QDir().rename(d + "/FL/A.DAT", d + "/backup/001/FL/A.DAT"));
        inst.write(d + "/FL/A.DAT", "A generation 1");
        inst.write(d + "/NEW.DAT", "new in 1");
        inst.write(log + "b20260201000000.log", "Start:         2026/02/01 00:00:00\r\n001,20260101\r\n");
        QByteArray lines = ("open\t" + d + "/\t001\tinfo.ini\t" + log + "b20260201000000.log\t" + d + "/backup/003\t" + d
                            + "/backup/001\t" + d + "/work/001\n"
                            "newbackup\t0\ninfobackup\nmove\t" + d + "/FL/A.DAT\t" + d + "/backup/001/FL/A.DAT\n"
                            "extract\t" + d + "/FL/A.DAT\nextract\t" + d + "/NEW.DAT\n")
                               .toUtf8();
        // The commit line decides the direction. Without it the steps are undone; with it the new
        // files stay and only the clearing up is finished. The new info.ini is in place before
        // that line.
        if (committed) {
            inst.write(d + "/info.ini", infoFile(runsetup::generation1()));
            lines += "info\ncommit\n";
        }
        inst.write(log + "b20260201000000.jnl", lines);
    };
    // A barred box keeps the runs from receiving anything, so all changes to the data come from
    // the recovery.
    inst.setBoxStatus(1);
    leaveCutReception(false);
    run();
    EXPECT_EQ(inst.snapshot(), old);
    EXPECT_EQ(inst.read(d + "/backup/003/FL/A.DAT"), "backup of generation 3");
    EXPECT_FALSE(QFileInfo::exists(d + "/backup/001"));
    EXPECT_TRUE(logFiles("*.jnl").isEmpty());
    // The copy log of the undone reception is kept under another ending, so it no longer counts
    // among the b*.log files.
    EXPECT_EQ(logFiles("b*.undone"), QStringList{"b20260201000000.undone"});
    EXPECT_TRUE(logMessages().contains("001,中断された受信を元に戻しました。"));

    // Relies on the first half having brought 003 back under its own name, because it is parked
    // again here.
    leaveCutReception(true);
    run();
    QMap<QString, QByteArray> fresh = old;
    fresh.insert("FL/A.DAT", "A generation 1");
    fresh.insert("NEW.DAT", "new in 1");
    fresh.insert("info.ini", infoFile(runsetup::generation1()));
    EXPECT_EQ(inst.snapshot(), fresh);
    // After a commit the parked backup is of no more use and goes, whereas the undo above renamed
    // it back.
    EXPECT_FALSE(QFileInfo::exists(d + "/backup/003_old"));
    EXPECT_TRUE(logFiles("*.jnl").isEmpty());
    EXPECT_TRUE(logMessages().contains("001,中断された受信の後始末をしました。"));

    // A restore of the earlier version killed between its two renames, and
    // an empty data folder made since: the old tree comes back.
    const QMap<QString, QByteArray> before = inst.snapshot();
    // The state between the renames: the old tree is at .old, the copy still at .new, and an empty
    // folder occupies the real name. Recovery has to clear that folder away before .old can
    // return.
    QDir().rename(d, d + ".old");
    inst.write(d + ".new/info.ini", "the copy");
    QDir().mkpath(d);
    inst.write(log + "qem_back20260301000000.rst", ("swap\t" + d + "\n").toUtf8());
    run();
    EXPECT_EQ(inst.snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(d + ".old"));
    EXPECT_FALSE(QFileInfo::exists(d + ".new"));
    EXPECT_TRUE(logFiles("*.rst").isEmpty());
    EXPECT_TRUE(logMessages().contains("---,中断されたデータの入れ替えを取り消し、元のデータに戻しました。"));
}

// Tries every place where a reception can fail. For each error, n picks the call that fails in the
// first run and k the call that fails in the following start. Whatever happens, the data must end
// up wholly old or wholly new. It does without the fixture because each pass needs an installation
// of its own.
TEST(ReceptionFaults, EachCallFailingInAReceptionAndInTheNextStartEndsOldOrNew)
{
    using kaldor::io::Call;
    // The installations on a memory file system where there is one: each
    // reception flushes its files to the disk.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    if (QFileInfo(QStringLiteral("/dev/shm")).isDir())
        qputenv("TMPDIR", "/dev/shm");
    kaldor::Dialogs::setHandler([](const kaldor::Dialogs::Request&) { return kaldor::Dialogs::Reply(); });
    auto receive = [] {
        ReceptionRun::Hooks h;
        h.showMessage = [](const QString&) {};
        h.wait = [](qint64) {};
        h.setKeysEnabled = [](bool) {};
        ReceptionRun r(h);
        r.receiveData();
    };
    // What a data folder holds beside the data: journals, temporary files.
    auto leftovers = [](const MboxInstall& inst) {
        QStringList out;
        for (const QString& name : QDir(inst.root() + "/kaldor/log").entryList({"*.jnl"}, QDir::Files))
            out << name;
        QDirIterator it(inst.root() + "/ddrive", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // next() moves the iterator on and filePath() then gives the entry just reached, so next()
        // may be called only once per round.
        while (it.hasNext())
            if (QFileInfo(it.next()).fileName().startsWith('.'))
                out << it.filePath();
        return out;
    };
    const Generation g = runsetup::generation1();
    int runs = 0, recoveries = 0;
    for (const int error : {ENOSPC, EIO, EROFS, 0}) {
        // Has no upper bound of its own: it ends when the run finishes with fewer than n calls, so
        // that the fault is never hit.
        for (int n = 1;; ++n) {
            bool runHit = false;
            // Goes past k = 1 only for ENOSPC, and only while the second start has work pending
            // and reaches its k-th call. For the other errors one failing recovery per n is
            // enough.
            for (int k = 1;; ++k) {
                const kaldor::io::Fault inRun{Call::Any, n, error, QString()};
                const kaldor::io::Fault inRecovery{Call::Any, k, error, QString()};
                SCOPED_TRACE((kaldor::io::faultText(inRun) + " then " + kaldor::io::faultText(inRecovery)).toStdString());
                MboxInstall inst;
                inst.enter();
                const QMap<QString, QByteArray> old = runsetup::writeOldState(inst);
                const QString oldQz = inst.qzValue();
                ASSERT_TRUE(writeGeneration(inst.generationFile(g.folder), g));
                // Set only after the installation and the delivery are written, so that n counts
                // from the start of the reception.
                kaldor::io::setFault(inRun);
                receive();
                runHit = kaldor::io::faultHit();
                kaldor::io::clearFault();
                if (runHit) {
                    // A run that left its journal: the next start fails in
                    // turn at each of its calls (on a disk that filled up
                    // again); a third one has a sound disk.
                    const bool pending = !leftovers(inst).isEmpty();
                    kaldor::io::setFault(pending ? inRecovery : kaldor::io::Fault());
                    receive();
                    const bool recoveryHit = kaldor::io::faultHit();
                    kaldor::io::clearFault();
                    recoveries += recoveryHit;
                    // The third start meets no fault and has to clear up whatever the two before
                    // it left.
                    receive();
                    const QMap<QString, QByteArray> now = inst.snapshot();
                    EXPECT_TRUE(now == old || now == applied(old, g)) << QStringList(now.keys()).join(" ").toStdString();
                    // The box's entry and the data change together: one moved on without the other
                    // would make the next run skip a generation or apply it twice.
                    EXPECT_EQ(inst.qzValue() == oldQz, now == old);
                    EXPECT_EQ(leftovers(inst), QStringList());
                    // Ends the k loop, and after a failed check the n loop as well, since runHit
                    // then turns false. Otherwise the same n is tried again with the next k on a
                    // new installation.
                    if (!pending || !recoveryHit || error != ENOSPC || HasFailure())
                        runHit = runHit && !HasFailure();
                    else {
                        // continue skips the leave() after the branches, so it is called here.
                        inst.leave();
                        continue;
                    }
                } else {
                    // The fault was not reached, so this was an undisturbed reception and only the
                    // new state will do.
                    EXPECT_EQ(inst.snapshot(), applied(old, g));
                }
                inst.leave();
                break;
            }
            if (!runHit || HasFailure())
                break;
            // Set anew for each error and not added up: in the end it holds the highest n hit for
            // the last error that was hit at all.
            runs = n;
            // Stops the loop if the fault should be hit for every n, which would otherwise never
            // end.
            ASSERT_LT(n, 400);
        }
    }
    // Guards against an empty pass: if the faults were not hit, all the checks above would hold
    // without testing anything.
    EXPECT_GT(runs, 20);
    EXPECT_GT(recoveries, 0);
    kaldor::Dialogs::clearHandler();
    // A null value means that TMPDIR was not set before, so it is removed again and not left
    // behind as an empty variable.
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}
