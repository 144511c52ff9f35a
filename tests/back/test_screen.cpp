// The data restore G91400 in-process through qem_back's factory: the
// roll-back of what qem_mbox 0 applied (byte for byte), a roll-back whose
// backup copy is missing, and the recovery of the data folder and of
// DOZIRO.INI from another drive.
#include "BackSetup.h"
#include "SmallDisk.h"

#include "RestoreFiles.h"

#include "EnvSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QRadioButton>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class DataRestore : public ReceptionScreenFixture<WindowFactoryQem_back> {
protected:
    void SetUp() override
    {
        ReceptionScreenFixture::SetUp();
        backsetup::writeDoziro(inst);
        old = runsetup::writeOldState(inst);
        oldQz = inst.qzValue();
    }
    // qem_mbox 0 applies generation 1 (the program copy is put back for it).
    void receiveGeneration1()
    {
        inst.installProgram();
        ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
        ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
        ASSERT_EQ(inst.snapshot(), runsetup::applied(old, runsetup::generation1()));
        ASSERT_NE(inst.qzValue(), oldQz);
    }
    void click(const char* name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton, {}, QPoint(4, 4)); }
    void chooseRollBack()
    {
        click("OP002");
        click("CH003");
    }
    QMap<QString, QByteArray> tree(const QString& folder) const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = it.next().mid(folder.size() + 1);
            out.insert(rel, inst.read(folder + "/" + rel));
        }
        return out;
    }
    QMap<QString, QByteArray> old;
    QString oldQz;
};

} // namespace

TEST_F(DataRestore, RollBackUndoesTheAutomaticReceptionByteForByte)
{
    receiveGeneration1();
    start("G91400", ReceptionTables::installBack);
    EXPECT_TRUE(front()->caption().contains("[リカバリ]")) << qPrintable(front()->caption());
    EXPECT_EQ(keyLabels(), (QStringList{"F2戻る", "F10実行"}));
    EXPECT_EQ(items(7), (QStringList{"戻る(F2)", "実行(F10)"}));
    EXPECT_EQ(front()->messageText(), messageOf("MG914001"));
    EXPECT_TRUE(widget<QRadioButton>("OP001")->isChecked());
    EXPECT_FALSE(widget<QCheckBox>("CH003")->isEnabled());
    // C: only as a target; the QZ entry's drive D preselected there.
    EXPECT_EQ(widget<QComboBox>("CB001")->findText("C:/"), -1);
    EXPECT_EQ(widget<QComboBox>("CB003")->currentText(), "D:/");

    chooseRollBack();
    EXPECT_TRUE(widget<QCheckBox>("CH003")->isEnabled());
    pressKey(10);
    EXPECT_EQ(front()->messageText(), messageOf("MG914003"));
    EXPECT_EQ(inst.snapshot(), old);
    EXPECT_EQ(inst.qzValue(), oldQz);
    EXPECT_FALSE(QFileInfo::exists(inst.data() + "/backup/001"));
    EXPECT_TRUE(backsetup::logFiles(inst, "b*.log").isEmpty());
    const QStringList rollLogs = backsetup::logFiles(inst, "f*.log");
    ASSERT_EQ(rollLogs.size(), 1);
    EXPECT_TRUE(inst.read(inst.root() + "/kaldor/log/" + rollLogs.first()).contains("\r\nEnd:           "));
    EXPECT_TRUE(backsetup::logFiles(inst, "*.rst").isEmpty());

    // Nothing is left to undo.
    boxes.clear();
    pressKey(10);
    EXPECT_EQ(boxes, QStringList{"ME914001"});
    EXPECT_EQ(front()->messageText(), messageOf("MG914001"));
}

TEST_F(DataRestore, RollBackWithAMissingBackupCopyFails)
{
    receiveGeneration1();
    ASSERT_TRUE(QFile::remove(inst.data() + "/backup/001/FL/A.DAT"));
    const QString receivedQz = inst.qzValue();
    start("G91400", ReceptionTables::installBack);
    chooseRollBack();
    pressKey(10);
    EXPECT_EQ(front()->messageText(), messageOf("MG914001"));
    // The backup generation and the copy log stay, and so does the QZ date,
    // so that the roll-back can be tried again.
    EXPECT_TRUE(QFileInfo(inst.data() + "/backup/001").isDir());
    EXPECT_EQ(backsetup::logFiles(inst, "b*.log").size(), 1);
    EXPECT_EQ(inst.qzValue(), receivedQz);
    EXPECT_NE(inst.snapshot(), old);

    // A copy log naming a generation whose folder is gone: nothing to undo.
    forceRemoveFolderTree(inst.data() + "/backup/001/");
    boxes.clear();
    pressKey(10);
    EXPECT_EQ(boxes, QStringList{"ME914001"});
}

TEST_F(DataRestore, ChecksOfTheChoice)
{
    start("G91400", ReceptionTables::installBack);
    pressKey(10);
    EXPECT_EQ(boxes, QStringList{"ME914007"});
    chooseRollBack();
    click("CH003");   // off again
    pressKey(10);
    EXPECT_EQ(boxes, (QStringList{"ME914007", "ME914008"}));
    click("OP001");
    click("CH001");
    pressKey(10);   // drive D: has no dovo/DOZIRO.INI
    EXPECT_EQ(boxes.last(), "ME914004");
    // F2 leaves for the settings program's data set-up (not installed here).
    pressKey(2);
    EXPECT_EQ(boxes.last(), "ME000100");
    EXPECT_TRUE(texts.last().contains("qemsetup")) << qPrintable(texts.last());
}

TEST_F(DataRestore, DataRecoveryReplacesTheTargetFolderAndTheQzDrive)
{
    // The source drive E: holds a data copy; the answer "はい" deletes the
    // target data first, "いいえ" copies over it.
    const QString source = inst.root() + "/edrive";
    kaldor::DriveTable::instance().set(QLatin1Char('E'), source);
    inst.write(source + "/QEMDATA/info.ini", "[Information]\r\nNumber=7\r\nSedaiMax=9\r\nDate=20260701\r\n");
    inst.write(source + "/QEMDATA/FL/NEW.DAT", "recovered");
    for (const bool deleteFirst : {false, true}) {
        SCOPED_TRACE(deleteFirst);
        runsetup::writeOldState(inst);
        answers["MB914002"] = [deleteFirst](const kaldor::Dialogs::Request&) {
            return deleteFirst ? kaldor::Dialogs::Answer::Yes : kaldor::Dialogs::Answer::No;
        };
        start("G91400", ReceptionTables::installBack);
        click("CH002");
        widget<QComboBox>("CB002")->setCurrentIndex(widget<QComboBox>("CB002")->findText("E:/"));
        pressKey(10);
        EXPECT_EQ(front()->messageText(), messageOf("MG914003"));
        QMap<QString, QByteArray> expected = tree(source + "/QEMDATA");
        if (!deleteFirst)
            expected.insert("KEEP.DAT", "untouched");
        QMap<QString, QByteArray> got = tree(inst.data());
        got.remove("qemsys.lck");
        if (!deleteFirst) {
            got.remove("FL/A.DAT");
            got.remove("JP/image/x.ia0");
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(inst.qzValue(), "\\\\qzbox\\share,D,X,20260701");
        EXPECT_FALSE(QFileInfo::exists(inst.data() + ".new"));
        stop();
    }
}

// The data recovery on a data folder that another program holds, or on a
// data drive that cannot be written: a box that names the reason, the data
// and the QZ entry unchanged.
TEST_F(DataRestore, DataRecoveryOnABusyOrReadOnlyDataFolderSaysWhy)
{
    const QString source = inst.root() + "/edrive";
    kaldor::DriveTable::instance().set(QLatin1Char('E'), source);
    inst.write(source + "/QEMDATA/info.ini", "[Information]\r\nNumber=7\r\nSedaiMax=9\r\nDate=20260701\r\n");
    inst.write(source + "/QEMDATA/FL/NEW.DAT", "recovered");
    answers["MB914002"] = [](const kaldor::Dialogs::Request&) { return kaldor::Dialogs::Answer::Yes; };
    const QMap<QString, QByteArray> before = inst.snapshot();
    const struct {
        const char* name;
        const char* box;
    } cases[] = {{"held by a reception", "ME914011"}, {"read-only data drive", "ME914012"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk;
        int fd = -1;
        if (std::string(c.name) == "held by a reception") {
            // What a running reception holds: the data folder's lock.
            fd = ::open(QFile::encodeName(inst.data() + ".lck").constData(), O_RDWR | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        } else {
            const QString why = disk.makeReadOnly(inst.root() + "/ddrive");
            if (!why.isEmpty()) {
                std::printf("skipped the read-only case: %s\n", qPrintable(why));
                continue;
            }
        }
        boxes.clear();
        start("G91400", ReceptionTables::installBack);
        click("CH002");
        widget<QComboBox>("CB002")->setCurrentIndex(widget<QComboBox>("CB002")->findText("E:/"));
        pressKey(10);
        if (fd >= 0)
            ::close(fd);
        EXPECT_TRUE(boxes.contains(QString::fromLatin1(c.box))) << qPrintable(boxes.join(' '));
        EXPECT_EQ(front()->messageText(), messageOf("MG914001"));
        EXPECT_EQ(inst.snapshot(), before);
        EXPECT_EQ(inst.qzValue(), oldQz);
        stop();
    }
}
