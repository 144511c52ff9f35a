// qem_mbox's automatic reception started as the scheduler starts it, with
// the suite's fault library beneath it and with its data drive taken away:
// whatever call fails in the run or in the recovery after a kill, and
// whether the data drive is there at the next start or not, the data folder
// ends as the old or the new catalogue, file for file, with the QZ date that
// belongs to it, and the reception log says which. Deliveries packed by
// Info-ZIP's zip (zip64 archives among them) are applied byte for byte, and
// each refusal names its reason and file.
#include "../common/SysFault.h"
#include "../qemsetup/SmallDisk.h"
#include "MboxInstall.h"
#include "MboxProcess.h"
#include "RunSetup.h"

#include "DeliveryWriter.h"
#include "Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using kaldor::delivery::Generation;
using kaldor::test::sysFault;
using kaldor::test::sysFaultCounts;
using kaldor::test::sysFaultPlaces;

namespace {

const QString kOldQz = QStringLiteral("\\\\qzbox\\share,D,X,20260101");
const QString kNewQz = QStringLiteral("\\\\qzbox\\share,D,X,20260201");

// The delivery: replaces FL/F1.DAT and sub/CAT.DAT, adds FL/NEW.DAT.
Generation catalogueDelivery()
{
    Generation g;
    g.folder = "001";
    g.number = 1;
    g.date = "20260201";
    QByteArray parts;
    for (int i = 0; i < 3000; ++i)
        parts += "PART" + QByteArray::number(i * 7919 % 100003) + ",";
    g.files = {{"/frame/F1.DAT", "F1 generation 1 " + parts},
               {"/frame/NEW.DAT", "NEW in generation 1"},
               {"/sub/CAT.DAT", "CAT generation 1"}};
    return g;
}

// A dealer's installation before the delivery: the catalogue of generation
// 3 with the backup that generation left, and generation 001 on the share.
struct Dealer {
    explicit Dealer(bool withGeneration = true)
    {
        inst.installProgram();
        runsetup::writeOldState(inst);
        inst.write(inst.data() + "/FL/F1.DAT", "F1 generation 0");
        inst.write(inst.data() + "/sub/CAT.DAT", "CAT generation 0");
        inst.write(inst.data() + "/backup/003/FL/A.DAT", "backup of generation 3");
        old = inst.snapshot();
        fresh = runsetup::applied(old, catalogueDelivery());
        if (withGeneration) {
            EXPECT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), catalogueDelivery()));
        }
    }
    QString drive() const { return inst.root() + "/ddrive"; }
    QString logFolder() const { return inst.root() + "/kaldor/log"; }
    QStringList journals() const { return QDir(logFolder()).entryList({"*.jnl"}, QDir::Files); }

    MboxInstall inst;
    QMap<QString, QByteArray> old, fresh;
};

enum class Ends { Old, New, Neither };

// The data folder as the old or the new catalogue as a whole, with its QZ
// date and its backups (nothing of the dealer's removed).
Ends endsAs(const Dealer& d)
{
    const QMap<QString, QByteArray> now = d.inst.snapshot();
    const QString qz = d.inst.qzValue();
    const QString backup = d.inst.data() + "/backup/";
    if (now == d.old && qz == kOldQz && d.inst.read(backup + "003/FL/A.DAT") == "backup of generation 3"
        && !QFileInfo::exists(backup + "001"))
        return Ends::Old;
    if (now == d.fresh && qz == kNewQz && d.inst.read(backup + "001/FL/F1.DAT") == "F1 generation 0"
        && d.inst.read(backup + "001/sub/CAT.DAT") == "CAT generation 0" && !QFileInfo::exists(backup + "003"))
        return Ends::New;
    return Ends::Neither;
}

std::string describe(const Dealer& d)
{
    QStringList out;
    const QMap<QString, QByteArray> now = d.inst.snapshot();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        out << it.key() + "=" + QString::fromLatin1(it.value().left(20));
    QDirIterator backups(d.inst.data() + "/backup", QDir::Files, QDirIterator::Subdirectories);
    while (backups.hasNext())
        out << backups.next().mid(d.inst.data().size() + 1);
    out << "QZ=" + d.inst.qzValue();
    return out.join(' ').toStdString();
}

// What must not stay after a start that went through: a journal, the
// marker, work files, a set-aside backup, a temporary file anywhere.
QStringList leftovers(const Dealer& d)
{
    QStringList out = d.journals();
    if (QFileInfo::exists(d.inst.data() + "/qemsys.loc"))
        out << "qemsys.loc";
    for (const QString& n : QDir(d.inst.data() + "/work").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        out << "work/" + n;
    for (const QString& n : QDir(d.inst.data() + "/backup").entryList({"*_old"}, QDir::Dirs))
        out << "backup/" + n;
    QDirIterator it(d.inst.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.startsWith('.') && name != ".filler")
            out << it.filePath().mid(d.inst.root().size() + 1);
    }
    return out;
}

// The reception log says how the generation ended.
void expectLogSays(const Dealer& d, Ends ends)
{
    const QString log = d.inst.receptionLog();
    if (ends == Ends::New) {
        EXPECT_TRUE(log.contains(",001,正常終了\r\n")) << log.toStdString();
    } else {
        EXPECT_FALSE(log.contains("正常終了")) << log.toStdString();
    }
}

// The calls the fault struck, from the library's lines on stderr.
QString struckPath(const QByteArray& err)
{
    QStringList out;
    for (const QByteArray& line : err.split('\n'))
        if (line.startsWith("sys-fault:"))
            out << QString::fromLocal8Bit(line);
    return out.join('\n');
}

// An installation's run with a fault beneath it (or only counted, for a
// fault "@<folder>") into countFile.
void faultEnvironment(Mbox& m, const QString& fault, const QString& countFile = QString())
{
    m.environment = [fault, countFile](const QProcessEnvironment& env) {
        return kaldor::test::withSysFault(env, fault, countFile, "qem_mbox");
    };
}

// The calls of each kind that one start of qem_mbox makes below the
// installation, with before() run first on the fresh installation (say a
// kill at a seam).
QMap<QString, long> countCalls(const std::function<void(Dealer&)>& before = {})
{
    QTemporaryDir counts;
    const QString file = counts.path() + "/counts";
    Dealer d;
    if (before)
        before(d);
    Mbox m(d.inst);
    faultEnvironment(m, "@" + d.inst.root(), file);
    EXPECT_EQ(m.run({"0"}), 0) << m.err.constData();
    return sysFaultCounts(file, "qem_mbox");
}

// Which faults a loop fails, and says so: each kind of call at every call
// of its kind up to perKind of them, else at the first, the last and a
// spread between (sysFaultPlaces); ENOSPC, EIO and EROFS in turn; then a
// drive that stays full: from a spread of the writes and of the creations
// on (onward places of each), every one fails with ENOSPC (what can be
// removed still can).
QStringList chosenFaults(const QMap<QString, long>& counts, const QString& folder, int perKind, int onward)
{
    QStringList faults;
    const char* errors[] = {"ENOSPC", "EIO", "EROFS"};
    int turn = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        for (const int n : sysFaultPlaces(it.value(), perKind))
            faults << sysFault(it.key(), n, errors[turn++ % 3], folder);
    for (const char* kind : {"write", "create"})
        for (const int n : sysFaultPlaces(counts.value(kind), onward))
            faults << sysFault(kind, n, "ENOSPC", folder, true);
    return faults;
}

// qem_mbox 0 with the fault ("<root>" in it the installation), then a
// start with the box barred, which only recovers; the calls that the fault
// struck.
QString runFaultyThenRecover(Dealer& d, const QString& chosen)
{
    QString fault = chosen;
    fault.replace("<root>", d.inst.root());
    Mbox faulty(d.inst);
    faultEnvironment(faulty, fault);
    EXPECT_EQ(faulty.run({"0"}), 0) << faulty.err.constData();
    const QString struck = struckPath(faulty.err);
    EXPECT_FALSE(struck.isEmpty()) << "the fault struck";
    d.inst.setBoxStatus(1);
    Mbox recover(d.inst);
    EXPECT_EQ(recover.run({"0"}), 0) << recover.err.constData();
    return struck;
}

// The seams of a generation, and whether its journal was committed there.
const struct {
    const char* seam;
    bool committed;
} kSeams[] = {{"old", false},        {"moving", false}, {"moved-one", false}, {"moved", false},
              {"extracting", false}, {"info", false},   {"qz", false},        {"commit", true}};

QString bindMount(const QString& source, const QString& at)
{
    if (::geteuid() != 0)
        return "mounting the data drive needs root";
    if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(at).constData(), nullptr, MS_BIND, nullptr) != 0)
        return QStringLiteral("cannot bind-mount the data drive (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

struct Unmount {
    QString at;
    ~Unmount()
    {
        if (!at.isEmpty())
            ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
    }
};

// Killed at each seam of the generation; then a start with the data drive
// away (first its folder left empty, then no folder at all); then with it
// back. While it is away nothing is made there and the journal waits; back,
// the generation is undone (or, committed, completed), and the next start
// applies it again.
void cutThenDriveAway(bool volume)
{
    for (const auto& s : kSeams) {
        SCOPED_TRACE(s.seam);
        Dealer d;
        const QString drive = d.drive();
        const QString store = d.inst.root() + "/dstore";
        Unmount unmount;
        if (volume) {
            // D: a volume of its own mounted on its folder: an empty
            // folder of the disk beneath while it is not mounted.
            d.inst.write(d.inst.prog() + "/drives.ini",
                         ("[Drives]\nC=" + d.inst.root() + "\nD=" + drive + "\nDVolume=yes\n[Shares]\nqzbox/share="
                          + d.inst.share() + "\n")
                             .toUtf8());
            ASSERT_TRUE(QDir().rename(drive, store));
            ASSERT_TRUE(QDir().mkdir(drive));
            const QString why = bindMount(store, drive);
            if (!why.isEmpty())
                GTEST_SKIP() << why.toStdString();
            unmount.at = drive;
        }
        Mbox killed(d.inst);
        killed.start({"0"}, QString::fromLatin1(s.seam));
        ASSERT_TRUE(killed.killAtSeam(QString::fromLatin1(s.seam))) << killed.err.constData();
        const QStringList journals = d.journals();
        ASSERT_EQ(journals.size(), 1);
        const QString journal = d.logFolder() + "/" + journals.first();
        const QByteArray cut = d.inst.read(journal);
        const QString qzAtCut = d.inst.qzValue();

        if (volume) {
            ASSERT_EQ(::umount2(QFile::encodeName(drive).constData(), 0), 0) << std::strerror(errno);
            unmount.at.clear();
        } else {
            ASSERT_TRUE(QDir().rename(drive, store));
            ASSERT_TRUE(QDir().mkdir(drive));
        }
        for (const bool folderGone : {false, true}) {
            SCOPED_TRACE(folderGone ? "no drive folder" : "empty drive folder");
            if (folderGone) {
                ASSERT_TRUE(QDir().rmdir(drive));
            }
            Mbox away(d.inst);
            EXPECT_EQ(away.run({"0"}), 0) << away.err.constData();
            if (folderGone) {
                EXPECT_FALSE(QFileInfo::exists(drive));
            } else {
                EXPECT_EQ(QDir(drive).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                          QStringList());
            }
            EXPECT_TRUE(d.inst.receptionLog().contains(
                "データドライブ D: につながらないため、中断された受信はそのままです。"))
                << d.inst.receptionLog().toStdString();
            EXPECT_EQ(d.inst.read(journal), cut);
            EXPECT_EQ(d.inst.qzValue(), qzAtCut);
        }

        ASSERT_TRUE(QDir().mkdir(drive));
        if (volume) {
            ASSERT_EQ(bindMount(store, drive), QString());
            unmount.at = drive;
        } else {
            ASSERT_TRUE(QDir().rmdir(drive));
            ASSERT_TRUE(QDir().rename(store, drive));
        }
        d.inst.setBoxStatus(1);   // the box barred: the start only recovers
        Mbox back(d.inst);
        EXPECT_EQ(back.run({"0"}), 0) << back.err.constData();
        EXPECT_EQ(endsAs(d), s.committed ? Ends::New : Ends::Old) << describe(d);
        EXPECT_EQ(leftovers(d).join(" ").toStdString(), "");
        EXPECT_TRUE(d.inst.receptionLog().contains(s.committed ? ",001,中断された受信の後始末をしました。"
                                                               : ",001,中断された受信を元に戻しました。"));

        d.inst.setBoxStatus(0);
        Mbox next(d.inst);
        EXPECT_EQ(next.run({"0"}), 0);
        EXPECT_EQ(endsAs(d), Ends::New) << describe(d);
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace

TEST(MboxDriveAway, ACutReceptionWaitsForItsDataDriveAFolderOfTheDisk) { cutThenDriveAway(false); }

TEST(MboxDriveAway, ACutReceptionWaitsForItsDataDriveAVolumeOfItsOwn) { cutThenDriveAway(true); }

TEST(MboxDriveAway, ANewReceptionMakesNothingWhereTheDriveIsNot)
{
    // No run was cut short: the drive's empty mount point gets no data
    // folder, lock or delivery, and the log names the drive.
    Dealer d;
    ASSERT_TRUE(QDir().rename(d.drive(), d.inst.root() + "/dstore"));
    ASSERT_TRUE(QDir().mkdir(d.drive()));
    Mbox m(d.inst);
    EXPECT_EQ(m.run({"0"}), 0) << m.err.constData();
    EXPECT_EQ(QDir(d.drive()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_TRUE(d.inst.receptionLog().contains(",---,データドライブ D: につながらないため、受信できませんでした。\r\n"))
        << d.inst.receptionLog().toStdString();
    EXPECT_EQ(d.inst.qzValue(), kOldQz);
}

// Each kind of call that changes the disk below the installation (program
// folder, log, data drive, share) fails in the run (chosenFaults: every
// call of a kind up to 4, else the first, the last and two between; a full
// drive from 3 places of the writes and of the creations on). The next
// start, with the box barred so that it only recovers, leaves the old or
// the new catalogue and nothing else; the log says which (unless the failed
// call was the log's own line); and the start after it, with the box open,
// applies the generation.
TEST(MboxSysFault, EachCallFailingBeneathTheReceptionEndsOldOrNew)
{
    const QMap<QString, long> counts = countCalls();
    ASSERT_GT(counts.value("fsync"), 0);
    int takenBack = 0;
    for (const QString& chosen : chosenFaults(counts, "<root>", 4, 3)) {
        SCOPED_TRACE(chosen.toStdString());
        Dealer d;
        const QString struck = runFaultyThenRecover(d, chosen);
        const Ends ends = endsAs(d);
        EXPECT_NE(ends, Ends::Neither) << describe(d) << "\n" << qPrintable(struck);
        EXPECT_EQ(leftovers(d).join(" ").toStdString(), "") << qPrintable(struck);
        if (!struck.contains("QZ-AUTO.log"))
            expectLogSays(d, ends);
        takenBack += ends == Ends::Old;
        d.inst.setBoxStatus(0);
        Mbox next(d.inst);
        EXPECT_EQ(next.run({"0"}), 0);
        EXPECT_EQ(endsAs(d), Ends::New) << describe(d);
        if (HasFailure())
            return;
    }
    EXPECT_GT(takenBack, 10);
}

// Killed where the generation is to be undone (while unpacking) and where
// it is to be completed (after the commit), the next start fails at each
// kind of call of its recovery (chosenFaults: every call of a kind up to 3,
// else the first, the last and one between; a full drive from 2 places of
// the writes and of the creations on); a start after it with a sound disk
// leaves the old or, committed, the new catalogue, and nothing else.
TEST(MboxSysFault, EachCallFailingInTheRecoveryAfterAKillEndsOldOrNew)
{
    const struct {
        const char* seam;
        Ends ends;
        const char* line;
    } cuts[] = {{"extracting", Ends::Old, ",001,中断された受信を元に戻しました。"},
                {"commit", Ends::New, ",001,中断された受信の後始末をしました。"}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.seam);
        auto kill = [&c](Dealer& d) {
            Mbox killed(d.inst);
            killed.start({"0"}, QString::fromLatin1(c.seam));
            ASSERT_TRUE(killed.killAtSeam(QString::fromLatin1(c.seam))) << killed.err.constData();
            d.inst.setBoxStatus(1);
        };
        const QMap<QString, long> counts = countCalls(kill);
        ASSERT_GT(counts.value("rename") + counts.value("unlink"), 0);
        for (const QString& chosen : chosenFaults(counts, "<root>", 3, 2)) {
            SCOPED_TRACE(chosen.toStdString());
            Dealer d;
            kill(d);
            const QString struck = runFaultyThenRecover(d, chosen);
            EXPECT_EQ(endsAs(d), c.ends) << describe(d) << "\n" << qPrintable(struck);
            EXPECT_EQ(leftovers(d).join(" ").toStdString(), "") << qPrintable(struck);
            // (Unless the failed call was the log's own line.)
            if (!struck.contains("QZ-AUTO.log")) {
                EXPECT_TRUE(d.inst.receptionLog().contains(c.line)) << d.inst.receptionLog().toStdString();
            }
            if (HasFailure())
                return;
        }
    }
}

// The unpacked data files and their folders are on the disk before the
// journal's commit makes them the new state: every flush below FL/ (of
// F1.DAT, NEW.DAT and the folder) and below sub/ (CAT.DAT and the folder)
// that fails takes the generation back, and the log names the file.
TEST(MboxSysFault, UnpackedDataFilesReachTheDiskBeforeTheCommit)
{
    const struct {
        const char* folder;
        int files;
    } folders[] = {{"FL", 2}, {"sub", 1}};
    for (const auto& f : folders) {
        SCOPED_TRACE(f.folder);
        QTemporaryDir counts;
        long flushes = 0;
        {
            Dealer d;
            Mbox m(d.inst);
            faultEnvironment(m, "@" + d.inst.data() + "/" + f.folder, counts.path() + "/counts");
            ASSERT_EQ(m.run({"0"}), 0);
            ASSERT_EQ(endsAs(d), Ends::New);
            flushes = sysFaultCounts(counts.path() + "/counts", "qem_mbox").value("fsync");
        }
        EXPECT_GE(flushes, f.files + 1) << "each file and its folder";
        for (int n = 1; n <= flushes; ++n) {
            SCOPED_TRACE(n);
            Dealer d;
            Mbox faulty(d.inst);
            faultEnvironment(faulty, sysFault("fsync", n, "EIO", d.inst.data() + "/" + f.folder));
            EXPECT_EQ(faulty.run({"0"}), 0);
            EXPECT_FALSE(struckPath(faulty.err).isEmpty());
            EXPECT_EQ(endsAs(d), Ends::Old) << describe(d);
            EXPECT_EQ(leftovers(d).join(" ").toStdString(), "");
            const QString log = d.inst.receptionLog();
            EXPECT_TRUE(log.contains(QStringLiteral(",001,配信データの解凍に失敗しました。%1/").arg(f.folder)))
                << log.toStdString();
            EXPECT_TRUE(log.contains("書き込めません（ディスクの入出力エラーです）"));
        }
    }
}

// The QZ date lands with the data: each call below the program folder,
// where the run writes only DOZIRO.INI and its mirror DOZIRO.BAK, fails in
// turn (every one of them: a short run). A date that cannot be written
// takes the generation back, and the log says so.
TEST(MboxSysFault, AQzDateThatCannotBeWrittenTakesTheDataBack)
{
    QTemporaryDir counts;
    QMap<QString, long> calls;
    {
        Dealer d;
        Mbox m(d.inst);
        faultEnvironment(m, "@" + d.inst.prog(), counts.path() + "/counts");
        ASSERT_EQ(m.run({"0"}), 0);
        ASSERT_EQ(endsAs(d), Ends::New);
        calls = sysFaultCounts(counts.path() + "/counts", "qem_mbox");
    }
    ASSERT_GT(calls.value("rename"), 0);
    int takenBack = 0;
    for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
        for (int n = 1; n <= it.value(); ++n) {
            SCOPED_TRACE(QStringLiteral("%1#%2").arg(it.key()).arg(n).toStdString());
            Dealer d;
            runFaultyThenRecover(d, sysFault(it.key(), n, "EIO", d.inst.prog()));
            const Ends ends = endsAs(d);
            EXPECT_NE(ends, Ends::Neither) << describe(d);
            expectLogSays(d, ends);
            EXPECT_EQ(leftovers(d).join(" ").toStdString(), "");
            if (ends == Ends::Old) {
                ++takenBack;
                EXPECT_TRUE(d.inst.receptionLog().contains(
                    ",001,DOZIRO.INIの受信日付を書き込めなかったため、受信前のデータに戻しました。\r\n"));
            }
        }
    }
    EXPECT_GT(takenBack, 3);
}

// C: (program folder, journal, log) a small file system with 4 to 16 KiB
// free (the journal, the copy log or the QZ date is the first write that
// finds no room): the data and their QZ date land together or not at all, and with
// room again the next start applies the generation with its date.
TEST(MboxFullDisk, AReceptionOnAFullProgramDriveLandsItsDataAndDateTogether)
{
    for (const qint64 room : {4096, 8192, 12288, 16384}) {
        SCOPED_TRACE(room);
        Dealer d;
        const QString c = d.inst.root() + "/kaldor";
        const QString aside = d.inst.root() + "/kaldor.aside";
        ASSERT_TRUE(QDir().rename(c, aside));
        SmallDisk disk;
        const QString why = disk.mountTmpfs(c, 4 * 1024 * 1024);
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(kaldor::copyTree(aside, c));
        ASSERT_TRUE(QFile::setPermissions(d.inst.prog() + "/qem_mbox", QFile::permissions(aside + "/dovo/qem_mbox")));
        ASSERT_TRUE(SmallDisk::fillUpTo(c, room));

        Mbox full(d.inst);
        EXPECT_EQ(full.run({"0"}), 0) << full.err.constData();
        const Ends ends = endsAs(d);
        EXPECT_NE(ends, Ends::Neither) << describe(d);
        if (d.inst.receptionLog().contains("正常終了")) {
            EXPECT_EQ(ends, Ends::New);
        }
        EXPECT_EQ(leftovers(d).join(" ").toStdString(), "");

        QFile::remove(c + "/.filler");
        Mbox roomy(d.inst);
        EXPECT_EQ(roomy.run({"0"}), 0) << roomy.err.constData();
        EXPECT_EQ(endsAs(d), Ends::New) << describe(d);
        EXPECT_TRUE(d.inst.receptionLog().contains(",001,正常終了\r\n"));
        EXPECT_EQ(leftovers(d).join(" ").toStdString(), "");
    }
}

// Deliveries packed by Info-ZIP's zip as their producer packs them: data.zip,
// the generation file or both as zip64 archives (zip -fz, as for files of
// 4 GB and more), stored or deflated, are applied byte for byte. One that
// cannot be taken is refused with its reason and the member or entry that
// has it, and changes nothing.
TEST(MboxInfoZip, DeliveriesAreAppliedByteForByteOrRefusedWithTheirReason)
{
    const struct {
        const char* name;
        QStringList inner, outer;
        const char* fault;   // below the data folder; "" none
        const char* line;    // the refusal; null: applied
    } cases[] = {
        {"data.zip zip64 deflated", {"-fz", "-9"}, {"-0"}, "", nullptr},
        {"data.zip zip64 stored", {"-fz", "-0"}, {"-0"}, "", nullptr},
        {"generation file zip64", {"-9"}, {"-fz", "-0"}, "", nullptr},
        {"both zip64", {"-fz", "-6"}, {"-fz", "-6"}, "", nullptr},
        // (zip stores the short info file as it is: the send list is the first bzip2 member.)
        {"generation file bzip2", {}, {"-Z", "bzip2"}, "",
         "衛星配信送信リストの解凍に失敗しました。。001/templist.dat：圧縮方式 12 には対応していません"},
        {"generation file encrypted", {}, {"-P", "secret"}, "",
         "配信データの解凍に失敗しました。。001/info.ini：暗号化されています"},
        {"generation file zip64 and encrypted", {}, {"-fz", "-P", "secret"}, "",
         "配信データの解凍に失敗しました。。001/info.ini：暗号化されています"},
        {"data.zip bzip2", {"-Z", "bzip2"}, {}, "",
         "配信データの解凍に失敗しました。FL/F1.DAT：圧縮方式 12 には対応していません"},
        {"data drive full", {"-fz"}, {"-fz"}, "create#1+:ENOSPC",
         "配信データの解凍に失敗しました。。001/info.ini：書き込めません（ディスクの空き容量が足りません）"},
        {"data drive failing", {}, {}, "write#1+:EIO",
         "配信データの解凍に失敗しました。。001/info.ini：書き込めません（ディスクの入出力エラーです）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dealer d(false);
        const QString why = runsetup::writeInfoZipGeneration(d.inst.generationFile("001"), catalogueDelivery(), c.inner, c.outer);
        if (why == "no zip")
            GTEST_SKIP() << "Info-ZIP's zip is not installed";
        ASSERT_EQ(why, QString());
        Mbox m(d.inst);
        if (*c.fault)
            faultEnvironment(m, QString::fromLatin1(c.fault) + "@" + d.inst.data());
        EXPECT_EQ(m.run({"0"}), 0) << m.err.constData();
        EXPECT_EQ(endsAs(d), c.line ? Ends::Old : Ends::New) << describe(d) << "\n" << d.inst.receptionLog().toStdString();
        if (c.line) {
            EXPECT_TRUE(d.inst.receptionLog().contains(",001," + QString::fromUtf8(c.line) + "\r\n"))
                << d.inst.receptionLog().toStdString();
        } else {
            expectLogSays(d, Ends::New);
        }
        EXPECT_EQ(leftovers(d).join(" ").toStdString(), "");
    }
}
