// The manual reception G91210 and the CD recovery G91220 opened in-process
// through qem_mbox's factory and tables: the reception on the user's
// request with its boxes and run log, and the recovery from a two-disc
// data set (the folder behind the CD drive swapped while the box asking
// for the second disc is open) and from a disc of generations.
#include "Journal.h"
#include "../reception/ScreenFixture.h"
#include "RunSetup.h"

#include "MboxScreens.h"

#include "DeliveryWriter.h"

#include "EnvSettings.h"

#include "Codec.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using kaldor::Dialogs;

namespace {

// An installation whose set-up area is 02, with the old catalogue on its data drive. A test
// changes it through the screens and compares the data folder with old and the QZ entries with
// those written in SetUp, where the entry of DatasetSA04 holds a text that is no QZ value, so that
// a write to it shows.
class ManualReception : public ReceptionScreenFixture<WindowFactoryQem_mbox> {
protected:
    void SetUp() override
    {
        ReceptionScreenFixture::SetUp();
        // The set-up area 02: its own QZ entry beside the automatic one's.
        inst.write(inst.prog() + "/DOZIRO.INI",
                   "[ENVSET]\r\nScreenLANG=02\r\nPkgKBN=0\r\nSystemENV=1\r\nCDAreaVer=02\r\n"
                   "[DatasetSA02]\r\nQZ=\\\\qzbox\\share,D,X,20260101\r\n[DatasetSA04]\r\nQZ=untouched\r\n");
        // Kept before a screen is opened: the state that a refused reception must leave, and the
        // base to which applied() adds the generations.
        old = runsetup::writeOldState(inst);
    }
    // Opens DOZIRO.INI anew at each call, so a value read after a key press is the one on the disk
    // and not one remembered from before the run.
    QString qz(const char* section = "DatasetSA02") const
    {
        CEnvSettings s(inst.prog() + "/DOZIRO.INI");
        return s.getValue("QZ", section);
    }
    // The filter takes the logs whose names begin with 2 and so leaves out QZ-AUTO.log, the
    // automatic reception's. Sorted by name, so that runLogText() joins them in a fixed order.
    QStringList runLogs() const
    {
        return QDir(inst.root() + "/kaldor/log").entryList({"2*.log"}, QDir::Files, QDir::Name);
    }
    // The logs are in Shift-JIS. They are decoded here so that the tests can look for the Japanese
    // text of their own literals.
    QString runLogText() const
    {
        QString all;
        for (const QString& n : runLogs())
            all += kaldor::fromSjis(inst.read(inst.root() + "/kaldor/log/" + n));
        return all;
    }
    QMap<QString, QByteArray> old;
};

} // namespace

TEST_F(ManualReception, ScreenRowsAndTheReceptionOnF10)
{
    // The generation has to be on the share before F10 is pressed; without it the reception ends
    // as in the case "nothing newer" below.
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
    start("G91210", ReceptionTables::installMbox);
    EXPECT_TRUE(front()->caption().contains("[データ受信]")) << qPrintable(front()->caption());
    EXPECT_EQ(keyLabels(), (QStringList{"F2戻る", "F8ＣＤリカバリ", "F10データ受信"}));
    EXPECT_EQ(items(7), (QStringList{"戻る(F2)", "ＣＤリカバリ(F8)", "データ受信(F10)"}));
    EXPECT_EQ(items(8), QStringList{"終了(ESC)"});
    EXPECT_EQ(front()->messageText(), messageOf("MG912005"));

    pressKey(10);
    EXPECT_EQ(inst.snapshot(), runsetup::applied(old, runsetup::generation1()));
    // The set-up area's entry moves on; the automatic one's stays.
    EXPECT_EQ(qz(), "\\\\qzbox\\share,D,X,20260201");
    EXPECT_EQ(qz("DatasetSA04"), "untouched");
    // The manual reception leaves the automatic one's log alone, and the line that ends an
    // automatic generation does not appear in the run log either.
    EXPECT_FALSE(QFileInfo::exists(inst.root() + "/kaldor/log/QZ-AUTO.log"));
    EXPECT_FALSE(runLogText().contains("正常終了"));
    // Then the settings program's data set-up (not installed here: its box).
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last(), "ME000100");
    EXPECT_TRUE(texts.last().contains("qemsetup")) << qPrintable(texts.last());
    // Once a reception has gone through, F10 is off on this screen.
    EXPECT_FALSE(front()->getButtonBar()->getButton(10)->isEnabled());
}

// One reception per case, each from the same old state. Whatever stops it, the box and the log
// line name the reason, and both the data and the QZ date stay as they were.
TEST_F(ManualReception, EachFailureShowsItsBoxAfterItsLogLine)
{
    // restore is left empty by a case that has nothing to put back; the loop tests it before the
    // call.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* box;
        const char* logLine;
        std::function<void()> restore = {};
    };
    const QString drive = inst.root() + "/ddrive", away = inst.root() + "/ddrive.away";
    const Case cases[] = {
        {"nothing newer", [] {}, "MB912007", "データは最新です。"},
        {"box barred", [this] { inst.setBoxStatus(1); }, "ME912002", "QZ-BOX 接続できません、ステータスが接続禁止になっています。"},
        {"damaged generation",
         [this] { inst.write(inst.generationFile("001"), "this is no zip archive"); }, "ME912003",
         "配信データの解凍に失敗しました。。"},
        // The data drive not connected: its folder left empty, nothing made in it.
        {"data drive away",
         [&] {
             // Renaming keeps the catalogue whole under another name, and the empty folder in its
             // place is what a mount point looks like while its volume is not mounted.
             ASSERT_TRUE(QDir().rename(drive, away));
             ASSERT_TRUE(QDir().mkdir(drive));
         },
         "ME912003", "データドライブ D: につながらないため、受信できませんでした。",
         [&] {
             EXPECT_TRUE(QDir(drive).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
             // rmdir takes only an empty folder, so it too would fail if the reception had made
             // something here. The name must be free before the catalogue is moved back.
             ASSERT_TRUE(QDir().rmdir(drive));
             ASSERT_TRUE(QDir().rename(away, drive));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The logs of the case before would otherwise still be in runLogText(), and its line could
        // be taken for this one's.
        QDir(inst.root() + "/kaldor/log").removeRecursively();
        QDir().mkpath(inst.root() + "/kaldor/log");
        // Box open and no generation on the share is the common start, which is the whole of
        // "nothing newer". arrange() comes after it, since it may bar the box or write a damaged
        // 001 that this reset would undo.
        inst.setBoxStatus(0);
        QFile::remove(inst.generationFile("001"));
        c.arrange();
        boxes.clear();
        start("G91210", ReceptionTables::installMbox);
        pressKey(10);
        // The failure's own box is the last but one, as another follows it. With fewer than two,
        // at(size - 2) would be out of range.
        ASSERT_GE(boxes.size(), 2);
        EXPECT_EQ(boxes.at(boxes.size() - 2), c.box);
        EXPECT_TRUE(runLogText().contains(QString::fromUtf8(c.logLine) + "\r\n")) << qPrintable(runLogText());
        // Before the comparison below, which reads the data folder on the drive that this case may
        // have moved away.
        if (c.restore)
            c.restore();
        EXPECT_EQ(inst.snapshot(), old);
        // The date must stay with the data: a later one would claim a generation that was never
        // applied.
        EXPECT_EQ(qz(), "\\\\qzbox\\share,D,X,20260101");
        stop();
    }
}

namespace {

// Adds a CD drive E: to the installation. A disc is a plain folder, and changing discs means
// pointing the drive table's entry for E: at the other folder.
class CdRecovery : public ManualReception {
protected:
    void SetUp() override
    {
        ManualReception::SetUp();
        disc1 = inst.root() + "/disc1";
        disc2 = inst.root() + "/disc2";
        QDir().mkpath(disc1);
        QDir().mkpath(disc2);
        kaldor::DriveTable::instance().set(QLatin1Char('E'), disc1, kaldor::DriveKind::Cdrom);
        // A disc that holds nothing usable is not asked for again and again.
        answers["MB912202"] = [](const Dialogs::Request&) { return Dialogs::Answer::No; };
    }
    // Each disc carries an info.ini with its own number as Level, 1 or 2, of MaxLevel 2. An
    // archive is unpacked into the folder it lies in: sub/C.DAT of FL/FRAME.ZIP becomes
    // FL/sub/C.DAT in the data folder.
    void writeDataSet()
    {
        auto info = [](int level) {
            return QStringLiteral("[Information]\r\nClass=CD\r\nDate=20260501\r\nNumber=5\r\nSedaiMax=9\r\n"
                                  "MaxLevel=2\r\nLevel=%1\r\n")
                .arg(level)
                .toLatin1();
        };
        inst.write(disc1 + "/info.ini", info(1));
        QDir().mkpath(disc1 + "/FL");
        QDir().mkpath(disc2 + "/JP");
        ASSERT_TRUE(kaldor::delivery::writeZip(disc1 + "/FL/FRAME.ZIP", {{"A.DAT", "A from disc 1"}, {"sub/C.DAT", "C"}}));
        // Only ".ZIP" in upper case marks an archive of the set.
        ASSERT_TRUE(kaldor::delivery::writeZip(disc1 + "/skip.zip", {{"SKIPPED.DAT", "x"}}));
        inst.write(disc2 + "/info.ini", info(2));
        ASSERT_TRUE(kaldor::delivery::writeZip(disc2 + "/JP/IMAGE.ZIP", {{"image/x.ia0", "x from disc 2"}}));
    }
    // Answers the box for the second disc by putting it into the drive.
    void swapDiscWhenAsked(bool cancel = false)
    {
        // The answer runs later, while the box is open, so cancel is captured by value. The disc
        // is changed before Yes is returned, because the recovery reads E: again as soon as the
        // box closes.
        answers["MB912201"] = [this, cancel](const Dialogs::Request& r) {
            asked << r.text;
            if (cancel)
                return Dialogs::Answer::No;
            kaldor::DriveTable::instance().set(QLatin1Char('E'), disc2, kaldor::DriveKind::Cdrom);
            return Dialogs::Answer::Yes;
        };
    }
    // Every file below the data folder, hidden ones and backups included, but for the lock file.
    // Keys are relative to it: with the folder /r/data, /r/data/FL/A.DAT gives FL/A.DAT.
    QMap<QString, QByteArray> dataFiles() const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(inst.data(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = it.next().mid(inst.data().size() + 1);
            if (rel != "qemsys.lck")   // the lock file of the data folder, always empty
                out.insert(rel, inst.read(inst.data() + "/" + rel));
        }
        return out;
    }
    QString disc1, disc2;
    QStringList asked;
};

} // namespace

TEST_F(CdRecovery, TwoDiscSetReplacesTheDataFolderWhole)
{
    writeDataSet();
    // A file that is in neither disc's archives: it has to be gone afterwards, which shows that
    // the folder is replaced and not merely written over.
    inst.write(inst.data() + "/backup/003/FL/A.DAT", "an old backup");
    swapDiscWhenAsked();
    start("G91210", ReceptionTables::installMbox);
    pressKey(8);
    settle();
    ASSERT_EQ(frontName(), "G91220");
    EXPECT_TRUE(front()->caption().contains("[ＣＤリカバリ]")) << qPrintable(front()->caption());
    EXPECT_EQ(keyLabels(), (QStringList{"F2キャンセル", "F10実行"}));
    auto* drives = widget<QComboBox>("CB001");
    ASSERT_NE(drives, nullptr);
    EXPECT_EQ(drives->count(), 1);
    EXPECT_EQ(drives->currentText(), "E:/");
    EXPECT_EQ(front()->messageText(), messageOf("MG912201"));

    pressKey(10);
    // Disc 1 is in the drive from the start, so a set of two asks just once, for disc 2.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), messageOf("MB912201", "2"));
    // The maps must match exactly, so a remaining old file, the backup or SKIPPED.DAT would fail
    // here. The info.ini that stays is disc 1's, with Level=1.
    const QMap<QString, QByteArray> expected = {{"FL/A.DAT", "A from disc 1"},
                                                {"FL/sub/C.DAT", "C"},
                                                {"JP/image/x.ia0", "x from disc 2"},
                                                {"info.ini", inst.read(disc1 + "/info.ini")}};
    EXPECT_EQ(dataFiles(), expected);
    // The date comes from Date=20260501 in the set's info.ini; the share, drive and other parts of
    // the entry are kept.
    EXPECT_EQ(qz(), "\\\\qzbox\\share,D,X,20260501");
    EXPECT_FALSE(QFileInfo::exists(inst.data() + ".new"));
    EXPECT_FALSE(QFileInfo::exists(inst.data() + ".old"));
    // Done: the reception program is started again (not installed here).
    EXPECT_EQ(boxes.last(), "ME000100");
    EXPECT_TRUE(texts.last().contains("qem_mbox")) << qPrintable(texts.last());
}

// The set is written once for all cases. From the damaged one on, each case overwrites disc 2's
// IMAGE.ZIP, so a case added after it must write its own.
TEST_F(CdRecovery, CancelledOrShortRestoreLeavesTheDataAsItWas)
{
    writeDataSet();
    const QMap<QString, QByteArray> before = dataFiles();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* box;      // the last box shown, or null
        const char* logged;   // a text of the run log, or null
    };
    // An archive of another zip tool: its entries packed with bzip2 (taken
    // as stored they would be the packed bytes), or encrypted.
    auto packedBy = [this](int method, bool encrypted) {
        // The returned function runs after packedBy() has ended, hence method and encrypted by
        // value.
        return [this, method, encrypted] {
            swapDiscWhenAsked();
            kaldor::delivery::ZipEntry good{"image/y.ia0", "y from disc 2"};
            kaldor::delivery::ZipEntry packed{"image/x.ia0", "BZh61AY&SY packed bytes"};
            packed.method = method;
            packed.encrypted = encrypted;
            // The sound entry stands first, so the archive fails only at its second one, and y.ia0
            // must not reach the data folder either.
            ASSERT_TRUE(kaldor::delivery::writeZip(disc2 + "/JP/IMAGE.ZIP", {good, packed}));
        };
    };
    const Case cases[] = {
        {"second disc cancelled", [this] { swapDiscWhenAsked(true); }, nullptr, nullptr},
        {"second disc damaged",
         [this] {
             swapDiscWhenAsked();
             inst.write(disc2 + "/JP/IMAGE.ZIP", "not an archive");
         },
         "ME912006", nullptr},
        {"second disc packed with bzip2", packedBy(12, false), "ME912006", "image/x.ia0：圧縮方式 12 には対応していません"},
        {"second disc encrypted", packedBy(-1, true), "ME912006", "image/x.ia0：暗号化されています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left disc 2 in the drive.
        kaldor::DriveTable::instance().set(QLatin1Char('E'), disc1, kaldor::DriveKind::Cdrom);
        c.arrange();
        boxes.clear();
        start("G91220", ReceptionTables::installMbox);
        pressKey(10);
        EXPECT_EQ(dataFiles(), before);
        EXPECT_EQ(qz(), "\\\\qzbox\\share,D,X,20260101");
        EXPECT_FALSE(QFileInfo::exists(inst.data() + ".new"));
        // The screen is back at the message it opened with, ready for another try.
        EXPECT_EQ(front()->messageText(), messageOf("MG912201"));
        if (c.box) {
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_EQ(boxes.last(), c.box);
        }
        if (c.logged) {
            EXPECT_TRUE(runLogText().contains(QString::fromUtf8(c.logged))) << qPrintable(runLogText());
            EXPECT_TRUE(runLogText().contains("JP/IMAGE.ZIP")) << qPrintable(runLogText());
        }
        // ME000100 comes up when the reception program is to be started again, which happens only
        // after a recovery that went through.
        EXPECT_FALSE(boxes.contains("ME000100"));
        stop();
    }
}

TEST_F(CdRecovery, DiscOfGenerationsAppliesThoseThatFollow)
{
    ASSERT_TRUE(kaldor::delivery::writeGeneration(disc1 + "/001.dat", runsetup::generation1()));
    ASSERT_TRUE(kaldor::delivery::writeGeneration(disc1 + "/002.dat", runsetup::generation2()));
    start("G91220", ReceptionTables::installMbox);
    pressKey(10);
    // 002 is applied on top of the result of 001, so where both carry a file, the content of 002
    // stays.
    EXPECT_EQ(inst.snapshot(),
              runsetup::applied(runsetup::applied(old, runsetup::generation1()), runsetup::generation2()));
    EXPECT_EQ(qz(), "\\\\qzbox\\share,D,X,20260301");
    EXPECT_FALSE(QFileInfo::exists(inst.data() + "/qemsys.loc"));
    EXPECT_EQ(boxes.last(), "ME000100");

    // The same disc again: nothing follows the local data any more.
    boxes.clear();
    answers["MB912202"] = [](const Dialogs::Request&) { return Dialogs::Answer::No; };
    pressKey(10);
    // The whole list is compared, so the second press may show this box and no other, not even the
    // one for the restart.
    EXPECT_EQ(boxes, QStringList{"MB912202"});
    EXPECT_EQ(front()->messageText(), messageOf("MG912201"));
}

TEST_F(CdRecovery, ADataSetUpCutShortKeepsTheRecoveryOffTheFolder)
{
    // The settings program was killed during a CD set-up on this data
    // folder; until it has put it right, the recovery changes nothing.
    writeDataSet();
    // The second disc is at hand, so data left unchanged is due to the refusal and not to a
    // missing disc.
    swapDiscWhenAsked();
    const QString marker = inst.data() + "/qemsys.loc";
    {
        // The block ends without a commit, which leaves the journal as a killed run would. The
        // marker is entered in it before the file is made, so there is no moment at which the
        // marker exists and the journal does not know it.
        kaldor::Journal run;
        ASSERT_TRUE(run.begin(inst.root() + "/kaldor/log/qemsetup-run.jnl", "setup-run", {{"what", marker}}));
        ASSERT_TRUE(run.scratch(marker));
        inst.write(marker, "");
    }
    const QMap<QString, QByteArray> before = dataFiles();
    start("G91220", ReceptionTables::installMbox);
    pressKey(10);
    // The marker is among these files, as dataFiles() leaves out only qemsys.lck, and before was
    // taken once it was written.
    EXPECT_EQ(dataFiles(), before);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(qz(), "\\\\qzbox\\share,D,X,20260101");
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last(), "ME912003");
    EXPECT_TRUE(runLogText().contains("データのセットアップが中断されたままのため")) << qPrintable(runLogText());
}
