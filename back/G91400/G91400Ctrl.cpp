/*
 * Runs the restore jobs, from the choice on the form to the closing message. runJob takes a job
 * number from checkSelection, asks the clerk before a recovery, locks the screen, checks the disk
 * space where a recovery needs it and hands over to recoverEnvironment, recoverData or
 * rollBackData. The two data jobs take the data folder's lock, settle what an interrupted job left
 * there and only then begin their own work under a journal. They rely on m_section, which
 * readDataset fills: the constructor calls it once and rollBackData calls it again.
 */
#include "G91400Ctrl.h"

#include "BackScreens.h"
#include "G91400.h"

#include "ButtonBar.h"
#include "ProgramRunner.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "EnvSettings.h"
#include "MiscUtil.h"

#include "Clock.h"
#include "Codec.h"
#include "FileIo.h"
#include "Journal.h"
#include "Paths.h"

#include "DataFolderLock.h"
#include "DataJobs.h"
#include "ReceptionFiles.h"
#include "ReceptionRun.h"
#include "RestoreFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstdio>

// Runs during static initialisation, before main, so that the creator is already in the table when
// the factory's constructor goes through it.
KALDOR_BACK_SCREEN(G91400, G91400, G91400Ctrl)

namespace {

// The same two keys that fkeyEvent answers. runJob locks and unlocks with the same two lists, so a
// change here applies to both calls.
const std::initializer_list<int> kKeys = {2, 10};
const std::initializer_list<int> kItems = {14, 15, 34, 55, 94};

QString stampNow() { return kaldor::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); }

QString withSlash(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }

// Removes trailing slashes but keeps a path that is only "/". For example "D:/data/backup/012/"
// becomes "D:/data/backup/012", whose last part QFileInfo::fileName can then return.
QString chop(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Tells whether a name read from a copy log has the form of a backup generation: three digits for
// kind 1, "ZW" and three digits for kind 2. So "012" passes for kind 1 and "ZW012" for kind 2,
// while "ZW12" fails because only two digits are left after the prefix. An empty name fails for
// both.
bool isGenerationName(const QString& name, int kind)
{
    const QString digits = kind == 1 ? name : name.mid(2);
    if (kind == 2 && !name.startsWith(QLatin1String("ZW")))
        return false;
    if (digits.size() != 3)
        return false;
    for (QChar c : digits)
        if (!c.isDigit())
            return false;
    return true;
}

// The generation name of a copy log's second line.
QString copyLogGeneration(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The first line is read only to get past it. If the file has no second line the result is an
    // empty text, which isGenerationName turns down.
    f.readLine();
    QByteArray line = f.readLine();
    // The line end has to go before the split, or it would stay on the generation name when that
    // is the only field of the line.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return splitText(QStringLiteral(","), kaldor::decode8(line), false).value(0);
}

// Replaces a file by a copy (the copy writes beside it and renames, so that
// the file is always either the old or the new one).
int replaceFile(const QString& source, const QString& target)
{
    return MiscUtil::copyFile(source, absolutePath(target), 4096);
}

// The journal of a job of this program: "../log/qem_back<stamp>.rst".
QString journalPath() { return datajobs::logFolder() + QStringLiteral("qem_back") + stampDigits(stampNow()) + QStringLiteral(".rst"); }

// What a job or a recovery came to, one line each in "../log/qem_back.log"
// (Shift-JIS, stamp and text).
void logLines(const QStringList& texts)
{
    // Returning here keeps the log file from being created when there is nothing to report.
    if (texts.isEmpty())
        return;
    QFile log(datajobs::logFolder() + QStringLiteral("qem_back.log"));
    // A log that cannot be opened is passed over without a message, so that logging never decides
    // how a job ends.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    for (const QString& t : texts)
        log.write(kaldor::toSjis(stampNow() + QLatin1Char(',') + t) + "\r\n");
}

void logRecovered(const QList<datajobs::Recovered>& recovered)
{
    QStringList texts;
    for (const datajobs::Recovered& r : recovered)
        texts << r.text();
    logLines(texts);
}

// The shell's settings object is read again after a job has changed DOZIRO.INI on disk. Without
// this, the running program would go on with the values it read earlier.
void reloadSettings()
{
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
}

} // namespace

// The order matters: settling an interrupted job can change the QZ entry on disk, so readDataset
// comes after it. Only then can the drive lists be filled, because the drive named in QZ is
// preselected as the target.
G91400Ctrl::G91400Ctrl(WindowBase* window) : ReceptionScreenCtrl(window, {2, 10})
{
    window->setFixedButtonWidth(3);
    settleInterruptedJobs();
    m_stamp = stampNow();
    readDataset();

    // With no drive in QZ this is a null character, which matches none of the letters, so the
    // first entry of the target list stays selected.
    const QChar qzDrive = m_qz.value(1).isEmpty() ? QChar() : m_qz.value(1).at(0).toUpper();
    QList<QChar> letters = kaldor::DriveTable::instance().letters();
    // C is offered as a target even when the drive table does not list it. The sort below then
    // puts it in its place.
    if (!letters.contains(QLatin1Char('C')))
        letters.prepend(QLatin1Char('C'));
    std::sort(letters.begin(), letters.end());
    int preselect = 0;
    for (QChar letter : letters) {
        const QString root = QString(letter) + QStringLiteral(":/");
        // The count is taken before the letter is added, so it is the index the letter is about to
        // get. With C, D and E listed and D in QZ, the count is 1 when D is reached, and index 1
        // is D.
        if (letter == qzDrive)
            preselect = ui()->CB003->count();
        if (letter == QLatin1Char('A'))
            continue;
        // C can be a target but not a source, since a recovery brings its files from another
        // drive.
        if (letter != QLatin1Char('C')) {
            ui()->CB001->addItem(root);
            ui()->CB002->addItem(root);
        }
        ui()->CB003->addItem(root);
    }
    ui()->CB003->setCurrentIndex(preselect);

    addMenus({100, 101, 102, 200, 201, 300, 302, 500, 501});
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{ui()->OP001, ui()->OP002, ui()->CH001, ui()->CH002,
                                                                      ui()->CH003, ui()->CH004})
        connect(b, &QAbstractButton::clicked, this, [this, b]() {
            b->setFocus();
            updateControls(true);
        });
    updateControls(true);
    showMessage(QStringLiteral("MG914001"));
}

G91400Ctrl::~G91400Ctrl() = default;

G91400* G91400Ctrl::ui() const { return static_cast<G91400*>(form()); }

bool G91400Ctrl::hasScreen(const QString& id) const { return WindowFactoryQem_back::hasCreator(id); }

// Reads which section of DOZIRO.INI belongs to the installed dataset and splits that section's QZ
// entry. In the result, index 1 is the data drive and index 3 the data date, as recoverData writes
// them.
void G91400Ctrl::readDataset()
{
    CEnvSettings doziro(QStringLiteral("DOZIRO.INI"));
    m_section = ReceptionRun::datasetSection(getSystemEnv(),
                                             doziro.getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")));
    m_qz = ReceptionRun::splitQz(doziro.getValue(QStringLiteral("QZ"), m_section));
}

// With false, switches every choice off while a job runs. With true, derives each state from the
// buttons, so it must be called after every click. If OP001 and CH002 are checked but CH001 is
// not, CB002 and CB003 are usable and CB001 is not.
void G91400Ctrl::updateControls(bool enabled)
{
    G91400* f = ui();
    if (!enabled) {
        for (QWidget* w : std::initializer_list<QWidget*>{f->OP001, f->OP002, f->CH001, f->CH002, f->CB001, f->CB002,
                                                          f->CB003, f->CH003, f->CH004})
            w->setEnabled(false);
        return;
    }
    f->OP001->setEnabled(true);
    f->OP002->setEnabled(true);
    const bool recovery = f->OP001->isChecked();
    f->CH001->setEnabled(recovery);
    f->CH002->setEnabled(recovery);
    f->CB001->setEnabled(recovery && f->CH001->isChecked());
    f->CB002->setEnabled(recovery && f->CH002->isChecked());
    f->CB003->setEnabled(recovery && f->CH002->isChecked());
    f->CH003->setEnabled(!recovery);
    f->CH004->setEnabled(!recovery);
}

// Returns the index of the chosen button: 0 for yes, 1 for no and 2 for cancel. runJob compares
// against these numbers, so the order of the captions must not change. Without cancel the third
// caption is empty.
int G91400Ctrl::askQuestion(bool withCancel, const QString& msgId, const QString& text)
{
    const char* ctx = "G91400Ctrl";
    return showMessageBox(getWindowBase()->caption(), msgId, QCoreApplication::translate(ctx, "はい"),
                          QCoreApplication::translate(ctx, "いいえ"),
                          withCancel ? QCoreApplication::translate(ctx, "キャンセル") : QString(), 0, text);
}

void G91400Ctrl::showError(const QString& msgId) { showOkBox(msgId); }

// Turns the form's state into a job number. The first check box counts 1 and the second 2, and a
// roll-back adds 4: 1 to 3 are recoveries and 5 to 7 roll-backs. Both roll-back boxes checked give
// 1 + 2 + 4 = 7. A result of 0 means that the error has already been shown. The three texts are
// filled only for the recovery parts that are checked.
int G91400Ctrl::checkSelection(QString& dataTarget, QString& programSource, QString& dataSource)
{
    dataTarget.clear();
    programSource.clear();
    dataSource.clear();
    G91400* f = ui();
    int job = 0;
    auto failWith = [this](const char* id) {
        showError(QLatin1String(id));
        return 0;
    };
    if (f->OP001->isChecked()) {
        if (f->CH001->isChecked()) {
            programSource = f->CB001->currentText();
            if (programSource.isEmpty())
                return failWith("ME914002");
            // The drive entries end in a slash, as the constructor added them, so the folder name
            // is joined on directly: "D:/" gives "D:/dovo/DOZIRO.INI".
            if (!QFileInfo(absolutePath(programSource + QStringLiteral("dovo/DOZIRO.INI"))).isFile())
                return failWith("ME914004");
            job = 1;
        }
        if (f->CH002->isChecked()) {
            dataSource = f->CB002->currentText();
            if (dataSource.isEmpty())
                return failWith("ME914002");
            if (!QFileInfo(absolutePath(dataSource + QStringLiteral("QEMDATA/"))).isDir())
                return failWith("ME914005");
            dataTarget = f->CB003->currentText();
            if (dataTarget.isEmpty())
                return failWith("ME914003");
            job += 2;
        }
        return job == 0 ? failWith("ME914007") : job;
    }
    if (f->CH003->isChecked())
        job = 1;
    if (f->CH004->isChecked())
        job += 2;
    return job == 0 ? failWith("ME914008") : job + 4;
}

void G91400Ctrl::fkeyEvent(int key)
{
    if (key == 2)
        escapePressed();
    else if (key == 10)
        runJob();
}

// Once the screen is locked, every way out of this method has to go through unlock. The questions
// come before the lock, so a clerk who declines leaves the screen as it was.
void G91400Ctrl::runJob()
{
    QString dataTarget, programSource, dataSource;
    const int job = checkSelection(dataTarget, programSource, dataSource);
    if (job == 0)
        return;
    // Only recoverData uses the answer: 0 builds the new folder from the source alone, 1 keeps
    // existing files that the source does not replace. Cancel, 2, never gets that far.
    int answer = 0;
    if (job == 1) {
        if (askQuestion(false, QStringLiteral("MB914001"), QString()) == 1) {
            showMessage(QStringLiteral("MG914001"));
            return;
        }
    } else if (job == 2 || job == 3) {
        const QString text = QStringLiteral("\r\n") + tr("データを削除してリカバリ処理を実施する場合は\"はい\"を押してください。")
                             + QStringLiteral("\r\n") + tr("データを削除せずにリカバリ処理を実施する場合は\"いいえ\"を押してください。")
                             + QStringLiteral("\r\n") + tr("リカバリ処理をやめる場合は\"キャンセル\"を押してください。");
        answer = askQuestion(true, QStringLiteral("MB914002"), text);
        if (answer == 2) {
            showMessage(QStringLiteral("MG914001"));
            return;
        }
    } else if (job < 5 || job > 7) {
        showMessage(QStringLiteral("MG914001"));
        return;
    }

    setLocked(true, kKeys, kItems);                                                // 3
    letEventsRun();
    showMessage(QStringLiteral("MG914002"));
    MiscUtil::setWaitCursor(true);
    updateControls(false);
    auto unlock = [this]() {
        updateControls(true);
        MiscUtil::setWaitCursor(false);
        setLocked(false, kKeys, kItems);
        if (ButtonBar* bar = getButtonBar())
            if (QPushButton* f10 = bar->getButton(10))
                f10->setFocus();
    };

    // The free space starts at 0, so a drive for which no figure is delivered counts as full for
    // anything larger than 0 bytes.
    auto roomFor = [](quint64 size, const QString& drive) {                         // 4
        quint64 freeBytes = 0;
        MiscUtil::getDiskSpace(drive, &freeBytes, nullptr);
        return freeBytes >= size;
    };
    // This is a first check, made before anything is changed. The program part is measured against
    // C and the data part against the chosen target drive. recoverData checks again under the
    // lock, where it can also count the existing data it has to keep.
    bool room = true;
    if (job == 1 || job == 3)
        room = roomFor(folderTreeSize(programSource + QStringLiteral("dovo/")), QStringLiteral("c:"));
    if (room && (job == 2 || job == 3))
        room = roomFor(folderTreeSize(dataSource + QStringLiteral("QEMDATA/")), dataTarget.left(2));
    if (!room) {
        showError(QStringLiteral("ME914006"));
        showMessage(QStringLiteral("MG914001"));
        unlock();
        return;
    }

    int result = 1;                                                                // 5
    if (job == 1) {
        result = recoverEnvironment(programSource);
    } else if (job == 2) {
        result = recoverData(answer, dataTarget, dataSource);
    } else if (job == 3) {
        // The two recoveries do not depend on each other here: the data is recovered even when the
        // settings file could not be copied. The job counts as successful only when both return 0.
        const int r1 = recoverEnvironment(programSource);
        const int r2 = recoverData(answer, dataTarget, dataSource);
        result = r1 == 0 && r2 == 0 ? 0 : 1;
    } else {
        result = rollBackData(job);
    }
    unlock();                                                                      // 6
    if (result == 0) {                                                             // 7
        getWindowBase()->retranslateAll(true);
        showMessage(QStringLiteral("MG914003"));
    } else {
        showMessage(QStringLiteral("MG914001"));
    }
}

// m_dataFolder stays empty until rollBackData has set it. Until then, this gives the working
// folder with a slash at its end.
QString G91400Ctrl::lockFolder() const { return m_dataFolder.isEmpty() ? absolutePath(QStringLiteral(".")) + QLatin1Char('/') : m_dataFolder; }

// Copies only doziro.ini from the source drive and returns 0 when the copy took its place. The
// result starts at 1, so a source file that is missing by now counts as a failure.
int G91400Ctrl::recoverEnvironment(const QString& programSource)
{
    showMessage(QStringLiteral("MG914002"));
    // This call and the one after the copy belong together. There is no return between them, so a
    // failed copy also reaches the second one.
    setSystemLock(lockFolder(), 0);
    int result = 1;
    const QString source = programSource + QStringLiteral("dovo/doziro.ini");
    if (QFileInfo(absolutePath(source)).isFile()) {
        const QString target = absolutePath(QStringLiteral("C:/kaldor/dovo/doziro.ini"));
        // A target marked read-only is made writable before it is replaced. The existing
        // permissions are kept and the write permission is added to them.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::WriteUser);
        result = replaceFile(source, target);
        if (result == 0)
            if (CEnvSettings* settings = ShellEnv::settings())
                settings->reload();
    }
    setSystemLock(lockFolder(), 1);
    return result;
}

// Returns 0 when the new folder is in place, 2 when the target cannot be used at all, 1 when the
// job could not begin and 3 when it failed after its journal was begun. runJob treats all but 0 as
// failure. Until swapIn, the work goes into the staging folder and the data folder keeps its old
// content.
int G91400Ctrl::recoverData(int answer, const QString& dataTarget, const QString& dataSource)
{
    // The package's data folder on the target drive, replaced as a whole:
    // the copy is built beside it and takes its place only when complete.
    const QString drive = dataTarget.left(1);
    const QString target = datajobs::dataFolderOf(isDomesticPackage(), drive);
    if (target.isEmpty()) {
        showError(QStringLiteral("ME914012"));
        return 2;
    }
    // Nothing is made on a drive that is not there (its folder missing, or
    // the empty mount point of a drive not mounted).
    if (!datajobs::dataDriveReachable(target)) {
        showOkBox(QStringLiteral("ME914013"), drive + QLatin1Char(':'));
        logLines({QStringLiteral("データドライブ %1: に接続できないため、リカバリしませんでした。").arg(drive)});
        return 2;
    }
    const QString source = dataSource + QStringLiteral("qemdata/");
    // Declared before the journal and so destroyed after it: the folder stays locked until the
    // journal object is gone, whichever return is taken.
    DataFolderLock lock(target);
    // The folder for the lock is made first, since the target may not exist yet when data is
    // recovered onto a new drive. If that fails, the lock is not tried.
    if (!datajobs::makeLockFolder(target) || !lock.tryLock()) {
        // As for the roll-back: another program holds the data, or the data
        // drive cannot be written; nothing is changed, and the clerk is told.
        showError(lock.state() == DataFolderLock::State::Busy ? QStringLiteral("ME914011")
                                                              : QStringLiteral("ME914012"));
        return 1;
    }
    if (datajobs::setupRunPending(target)) {
        showError(QStringLiteral("ME914011"));
        return 1;
    }
    // A job left half done on the folder first, whichever program began it.
    logRecovered(datajobs::recover(target));
    datajobs::settleLeftoverSwap(target);
    // Looked up only after the recovery above, because settling an old job can change whether the
    // data folder exists.
    const bool present = QFileInfo(absolutePath(target)).isDir();
    kaldor::Journal journal;
    const QString staging = datajobs::stagingFolderOf(target) + QLatin1Char('/');
    // The journal must be open before the first file goes into the staging folder, so that a job
    // cut off during the copy can be found and undone. If only one of the two notes succeeds, the
    // roll-back takes it out again.
    if (!datajobs::beginSwap(journal, journalPath(), target) || !datajobs::noteMarker(journal, target)) {
        journal.rollBack(datajobs::noteHandler());
        logLines({QStringLiteral("データのリカバリを始められませんでした。元のデータのままです。")});
        return 1;
    }
    // Every failure from here on has to return through this lambda, since it undoes the noted
    // steps and logs which of the two outcomes was reached. It hands the given code back
    // unchanged.
    auto failed = [&](int r) {
        const bool undone = journal.rollBack(datajobs::noteHandler());
        logLines({undone ? QStringLiteral("データのリカバリに失敗したため、元のデータに戻しました。")
                         : QStringLiteral("データのリカバリに失敗しました。元のデータには次回の起動で戻します。")});
        return r;
    };
    // The old folder stays where it is while the new one is built, so its space does not count as
    // free. With 6 GB on the source and 5 GB in place, keeping the old files needs 11 GB and
    // replacing them needs 6 GB.
    quint64 need = folderTreeSize(source);
    if (answer != 0 && present)
        need += folderTreeSize(target);
    quint64 freeBytes = 0;
    MiscUtil::getDiskSpace(dataTarget.left(2), &freeBytes, nullptr);
    if (freeBytes < need) {
        showError(QStringLiteral("ME914006"));
        return failed(3);
    }
    // The existing data goes into the staging folder first and the source is copied over it
    // afterwards. In the other order, old files would end up over the recovered ones.
    if (answer == 0)
        showMessage(QStringLiteral("MG914004"));
    else if (present && !copyFolderTree(target, staging, qApp, false, nullptr))      // kept where not replaced
        return failed(3);
    showMessage(QStringLiteral("MG914002"));
    if (!copyFolderTree(source, staging, qApp, false, nullptr))
        return failed(3);
    kaldor::Journal::halt("copying");
    // Lock files that came along with a copied tree must not go live with it, or the new folder
    // could look as if it were in use. A file that disappears between the check and the unlink is
    // no failure, hence the test for ENOENT.
    for (const QString& name : {DataFolderLock::fileName(), QStringLiteral("qemsys.loc")}) {
        const QString path = absolutePath(staging + name);
        if (pathExists(path) && kaldor::io::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            return failed(3);
    }

    // The QZ entry names the new tree's drive and date: written with the
    // tree, put back by the undo when the tree does not take its place.
    const QString date = newestDataDate(staging + QStringLiteral("info.ini"), staging + QStringLiteral("infoZW.ini"));
    const QString doziro = absolutePath(QStringLiteral("DOZIRO.INI"));
    CEnvSettings settings(doziro);
    const QString oldQz = settings.getValue(QStringLiteral("QZ"), m_section);
    const QStringList qz = ReceptionRun::splitQz(oldQz);
    // Only the drive and the date change. For a QZ of "a,D,b,old" and a recovery to E this gives
    // "a,E,b,new". A missing field becomes an empty text, so the commas keep their number.
    const QString newQz = qz.value(0) + QLatin1Char(',') + drive + QLatin1Char(',') + qz.value(2)
                          + QLatin1Char(',') + date;
    // The order is part of the undo: the old and new QZ are noted before the entry is written, and
    // the folder changes places last. The first step that fails keeps the later ones from running.
    if (!datajobs::noteQz(journal, doziro, m_section, oldQz, newQz) || !datajobs::writeQz(doziro, m_section, newQz)
        || !datajobs::swapIn(journal, target))
        return failed(3);
    journal.finish(datajobs::noteHandler());
    reloadSettings();
    return 0;
}

// Returns 0 when a delivery was undone, be it by the roll-back itself or by settling a reception
// that had been cut off, and 1 otherwise. The checks run from those that touch nothing to those
// that need the lock.
int G91400Ctrl::rollBackData(int job)
{
    // Stamp and QZ are read afresh for each roll-back, because an earlier job on the same screen
    // may have changed the drive or the date.
    m_stamp = stampNow();                                                          // 1
    readDataset();
    const QString drive = m_qz.value(1).left(1);
    m_dataFolder = datajobs::dataFolderOf(isDomesticPackage(), drive);            // 2
    if (m_dataFolder.isEmpty())
        return 1;
    // Nothing is made on a drive that is not there; a roll-back cut off
    // there waits in its journal.
    if (!datajobs::dataDriveReachable(m_dataFolder)) {
        showOkBox(QStringLiteral("ME914013"), drive + QLatin1Char(':'));
        logLines({QStringLiteral("データドライブ %1: に接続できないため、データ戻しをしませんでした。").arg(drive)});
        return 1;
    }
    // No data folder and no job left on it: nothing to roll back, and
    // nothing is made.
    const auto noDataFolder = [this]() {
        // Asked once before the lock is taken and again after the recovery. A missing folder with
        // an open journal is let through the first time, since settling that job may bring the
        // folder back.
        return !QFileInfo(absolutePath(m_dataFolder)).isDir() && !datajobs::hasOpenJournal(m_dataFolder);
    };
    if (noDataFolder()) {
        showError(QStringLiteral("ME914001"));
        return 1;
    }
    m_backupRoot = m_dataFolder + QStringLiteral("backup/");
    const QString logFolder = absolutePath(QStringLiteral("../log/")) + QLatin1Char('/');  // 6
    DataFolderLock lock(m_dataFolder);
    if (!lock.tryLock()) {
        // Another program holds the data (a reception running), or the
        // lock cannot be made (a data drive that cannot be written): either
        // way nothing is rolled back, and the clerk is told which.
        showError(lock.state() == DataFolderLock::State::Busy ? QStringLiteral("ME914011")
                                                              : QStringLiteral("ME914012"));
        return 1;
    }
    // A data set-up cut short holds the folder until the settings program
    // puts it right.
    if (datajobs::setupRunPending(m_dataFolder)) {
        showError(QStringLiteral("ME914011"));
        return 1;
    }
    // A job left half done on the data folder is settled first. A reception
    // cut off and undone leaves the data as before that delivery: that is
    // the roll-back the clerk asked for, and no older one follows.
    const QList<datajobs::Recovered> recovered = datajobs::recover(m_dataFolder);
    logRecovered(recovered);
    bool receptionUndone = false, allRecovered = true;
    for (const datajobs::Recovered& r : recovered) {
        // Only a reception that was undone, and undone successfully, stands in for the roll-back.
        // One that was completed instead has left its delivery in the data, so the roll-back goes
        // on and undoes it.
        receptionUndone = receptionUndone || (r.job == QLatin1String(datajobs::kReception) && !r.finished && r.ok);
        allRecovered = allRecovered && r.ok;
    }
    // Done before the failure check, since some of the jobs may have changed the settings even
    // when another one could not be settled.
    if (!recovered.isEmpty())
        reloadSettings();
    if (!allRecovered) {
        showError(QStringLiteral("ME914010"));
        return 1;
    }
    if (receptionUndone) {
        showError(QStringLiteral("ME914009"));
        return 0;
    }
    if (noDataFolder()) {
        showError(QStringLiteral("ME914001"));
        return 1;
    }

    // The part to undo: the generation named in the newest copy log, whose
    // backup folder must be there.
    auto findPart = [&](int kind, datajobs::RollBackPart* part) {
        const QString infoName = kind == 1 ? QStringLiteral("info.ini") : QStringLiteral("infoZW.ini");
        const QString pattern = kind == 1 ? QStringLiteral("b*.log") : QStringLiteral("zwb*.log");
        // The names are sorted in reverse, so the first one is the newest by name. The pattern has
        // to match from the start of the name: "b*.log" does not pick up "zwb1.log".
        const QStringList logs = QDir(logFolder).entryList({pattern}, QDir::Files, QDir::Name | QDir::Reversed);
        if (logs.isEmpty())
            return false;
        const QString copyLog = logFolder + logs.first();
        const QString generation = copyLogGeneration(copyLog);
        // The name is checked before the folder. An empty generation would otherwise leave the
        // path of the backup root itself, which exists, and the roll-back would take it for a
        // generation.
        if (!isGenerationName(generation, kind) || !QFileInfo(absolutePath(m_backupRoot + generation)).isDir())
            return false;
        CEnvSettings info(m_dataFolder + infoName);
        m_generations = info.getValue(QStringLiteral("SedaiMax"), QStringLiteral("Information")).trimmed().toInt();
        part->kind = kind;
        part->dataFolder = withSlash(absolutePath(m_dataFolder));
        part->copyLog = copyLog;
        part->generationFolder = withSlash(absolutePath(m_backupRoot + generation));
        part->infoFile = infoName;
        return true;
    };
    datajobs::RollBackPart main, zw;
    QList<datajobs::RollBackPart> parts;
    // For job 7 one part is enough: if only the main data has a usable log and backup, it is
    // rolled back alone. The error comes only when neither part is found.
    if ((job == 5 || job == 7) && findPart(1, &main))                              // 3, 7
        parts << main;
    if ((job == 6 || job == 7) && findPart(2, &zw))                                // 4, 8
        parts << zw;
    if (parts.isEmpty()) {                                                         // 5
        showError(QStringLiteral("ME914001"));
        return 1;
    }
    m_infoName = parts.last().infoFile;
    // The trailing slash is cut off first, because QFileInfo::fileName returns an empty text for a
    // path that ends in one. ".../backup/ZW012/" gives "ZW012/". After job 7 with both parts
    // found, these members describe the ZW part, the last in the list.
    m_generationFolder = QFileInfo(chop(parts.last().generationFolder)).fileName() + QLatin1Char('/');
    m_infoPath = m_dataFolder + m_infoName;
    // One job with its own undo: the data, their info files and the QZ
    // date all go back, or nothing does.
    const datajobs::RollBackOutcome outcome = datajobs::runRollBack(journalPath(), m_section, m_stamp, parts);  // 7-10
    // Reported apart from the result: the message about the log does not decide what is returned,
    // only outcome.done does.
    if (outcome.logFailed)
        showError(QStringLiteral("ME912005"));
    if (outcome.done) {
        reloadSettings();
        return 0;
    }
    logLines({outcome.undone ? QStringLiteral("データ戻しに失敗したため、データは戻す前のままです。")
                             : QStringLiteral("データ戻しに失敗しました。戻す前のデータには次回の起動で戻します。")});
    return 1;
}

// Rolls back a single part and returns 0 when done, 9 when the log failed and 1 for other
// failures. It takes the folders, the info file name and the stamp from the members that
// rollBackData sets, so these must be filled first. logFolder needs its trailing slash, as the
// name is joined on directly.
int G91400Ctrl::reverseCopyLog(const QString& logFolder, const QString& copyLogName, int kind)
{
    datajobs::RollBackPart part;
    part.kind = kind;
    part.dataFolder = withSlash(absolutePath(m_dataFolder));
    part.copyLog = logFolder + copyLogName;
    part.generationFolder = withSlash(absolutePath(m_backupRoot + m_generationFolder));
    part.infoFile = m_infoName;
    const datajobs::RollBackOutcome outcome = datajobs::runRollBack(journalPath(), m_section, m_stamp, {part});
    return outcome.done ? 0 : outcome.logFailed ? 9 : 1;
}

void G91400Ctrl::settleInterruptedJobs()
{
    // The restore jobs and roll-backs that were cut off, of every data
    // folder whose lock is free. A reception cut off waits for the roll-back
    // or the next reception: undone unasked here, the clerk's roll-back
    // would then undo one delivery more.
    QStringList folders;
    // Several journals can name the same folder. Each folder is listed once, because one call of
    // recover deals with its jobs together.
    for (const QString& path : datajobs::pending()) {
        const QString folder = datajobs::folderOf(path);
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    }
    bool any = false;
    for (const QString& folder : folders) {
        // A drive that is not there gets no lock file: its jobs wait.
        if (!datajobs::dataDriveReachable(folder))
            continue;
        // The lock lives for one pass of the loop, so each folder is released before the next is
        // tried.
        DataFolderLock lock(folder);
        if (!lock.tryLock())
            continue;   // a job still runs there
        // Only these two kinds of job are named here, while rollBackData calls recover without a
        // list and so looks at receptions as well.
        const QList<datajobs::Recovered> recovered =
            datajobs::recover(folder, {QLatin1String(datajobs::kSwap), QLatin1String(datajobs::kRollBack)});
        logRecovered(recovered);
        any = any || !recovered.isEmpty();
    }
    if (any)
        reloadSettings();
}

QString G91400Ctrl::newestDataDate(const QString& infoPath, const QString& infoZWPath)
{
    return datajobs::newestDataDate(infoPath, infoZWPath);
}

void G91400Ctrl::escapePressed() { startDataSetup(); }
void G91400Ctrl::buttonClicked(QPushButton& button)
{
    button.setFocus();
    updateControls(true);
}
