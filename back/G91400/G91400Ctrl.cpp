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
#include "Paths.h"

#include "DataFolderLock.h"
#include "ReceptionFiles.h"
#include "ReceptionJournal.h"
#include "ReceptionRun.h"
#include "RestoreFiles.h"
#include "RestoreJournal.h"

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
#include <cstdio>
#include <memory>
#include <vector>

KALDOR_BACK_SCREEN(G91400, G91400, G91400Ctrl)

namespace {

const std::initializer_list<int> kKeys = {2, 10};
const std::initializer_list<int> kItems = {14, 15, 34, 55, 94};

QString stampNow() { return kaldor::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); }

QString withSlash(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }

QString chop(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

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
    f.readLine();
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return splitText(QStringLiteral(","), kaldor::decode8(line), false).value(0);
}

// Replaces a file through a copy beside it and a rename, so that the file
// is always either the old or the new one.
int replaceFile(const QString& source, const QString& target)
{
    const QString to = absolutePath(target);
    const QString temp = to + QStringLiteral(".new");
    QFile::remove(temp);
    const int r = MiscUtil::copyFile(source, temp, 4096);
    if (r != MiscUtil::CopyOk) {
        QFile::remove(temp);
        return r;
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temp);
        return MiscUtil::CopyTargetFailed;
    }
    return MiscUtil::CopyOk;
}

} // namespace

G91400Ctrl::G91400Ctrl(WindowBase* window) : ReceptionScreenCtrl(window, {2, 10})
{
    window->setFixedButtonWidth(3);
    settleInterruptedJobs();
    m_stamp = stampNow();
    readDataset();

    const QChar qzDrive = m_qz.value(1).isEmpty() ? QChar() : m_qz.value(1).at(0).toUpper();
    QList<QChar> letters = kaldor::DriveTable::instance().letters();
    if (!letters.contains(QLatin1Char('C')))
        letters.prepend(QLatin1Char('C'));
    std::sort(letters.begin(), letters.end());
    int preselect = 0;
    for (QChar letter : letters) {
        const QString root = QString(letter) + QStringLiteral(":/");
        if (letter == qzDrive)
            preselect = ui()->CB003->count();
        if (letter == QLatin1Char('A'))
            continue;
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

void G91400Ctrl::readDataset()
{
    CEnvSettings doziro(QStringLiteral("DOZIRO.INI"));
    m_section = ReceptionRun::datasetSection(getSystemEnv(),
                                             doziro.getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")));
    m_qz = ReceptionRun::splitQz(doziro.getValue(QStringLiteral("QZ"), m_section));
}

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

int G91400Ctrl::askQuestion(bool withCancel, const QString& msgId, const QString& text)
{
    const char* ctx = "G91400Ctrl";
    return showMessageBox(getWindowBase()->caption(), msgId, QCoreApplication::translate(ctx, "はい"),
                          QCoreApplication::translate(ctx, "いいえ"),
                          withCancel ? QCoreApplication::translate(ctx, "キャンセル") : QString(), 0, text);
}

void G91400Ctrl::showError(const QString& msgId) { showOkBox(msgId); }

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

void G91400Ctrl::runJob()
{
    QString dataTarget, programSource, dataSource;
    const int job = checkSelection(dataTarget, programSource, dataSource);
    if (job == 0)
        return;
    int answer = 0;
    if (job == 1) {
        if (askQuestion(false, QStringLiteral("MB914001"), QString()) == 1) {
            showMessage(QStringLiteral("MG914001"));
            return;
        }
    } else if (job == 2 || job == 3) {
        const QString text = QStringLiteral("\r\nデータを削除してリカバリ処理を実施する場合は\"はい\"を押してください。"
                                            "\r\nデータを削除せずにリカバリ処理を実施する場合は\"いいえ\"を押してください。"
                                            "\r\nリカバリ処理をやめる場合は\"キャンセル\"を押してください。");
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

    auto roomFor = [](quint64 size, const QString& drive) {                         // 4
        quint64 freeBytes = 0;
        MiscUtil::getDiskSpace(drive, &freeBytes, nullptr);
        return freeBytes >= size;
    };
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

QString G91400Ctrl::lockFolder() const { return m_dataFolder.isEmpty() ? absolutePath(QStringLiteral(".")) + QLatin1Char('/') : m_dataFolder; }

int G91400Ctrl::recoverEnvironment(const QString& programSource)
{
    showMessage(QStringLiteral("MG914002"));
    setSystemLock(lockFolder(), 0);
    int result = 1;
    const QString source = programSource + QStringLiteral("dovo/doziro.ini");
    if (QFileInfo(absolutePath(source)).isFile()) {
        const QString target = absolutePath(QStringLiteral("C:/kaldor/dovo/doziro.ini"));
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::WriteUser);
        result = replaceFile(source, target);
        if (result == 0)
            if (CEnvSettings* settings = ShellEnv::settings())
                settings->reload();
    }
    setSystemLock(lockFolder(), 1);
    return result;
}

int G91400Ctrl::recoverData(int answer, const QString& dataTarget, const QString& dataSource)
{
    // The package's data folder on the target drive, replaced as a whole:
    // the copy is built beside it and takes its place only when complete.
    const QString target = receptionDataPath(isDomesticPackage(), dataTarget.left(1));
    if (target.isEmpty())
        return 2;
    const QString source = dataSource + QStringLiteral("qemdata/");
    DataFolderLock lock(target);
    if (!lock.tryLock())
        return 1;
    RestoreJournal journal(RestoreJournal::pathFor(stampDigits(stampNow())));
    const QString staging = stagingFolderOf(target) + QLatin1Char('/');
    if (!journal.noteSwap(absolutePath(target)))
        return 1;
    settleInterruptedSwap(target);
    setSystemLock(target, 0);
    auto done = [&](int r) {
        if (r != 0)
            forceRemoveFolderTree(staging);
        setSystemLock(target, 1);
        journal.remove();
        return r;
    };
    quint64 need = folderTreeSize(source);
    if (answer != 0)
        need += folderTreeSize(target);
    quint64 freeBytes = 0;
    MiscUtil::getDiskSpace(dataTarget.left(2), &freeBytes, nullptr);
    if (freeBytes < need) {
        showError(QStringLiteral("ME914006"));
        return done(3);
    }
    if (answer == 0)
        showMessage(QStringLiteral("MG914004"));
    else if (!copyFolderTree(target, staging, qApp, false, nullptr))      // kept where not replaced
        return done(3);
    showMessage(QStringLiteral("MG914002"));
    if (!copyFolderTree(source, staging, qApp, false, nullptr))
        return done(3);
    ReceptionJournal::seam("copying");
    QFile::remove(staging + DataFolderLock::fileName());
    QFile::remove(staging + QStringLiteral("qemsys.loc"));
    if (!swapInStaging(target))
        return done(3);

    const QString date = newestDataDate(target + QStringLiteral("info.ini"), target + QStringLiteral("infoZW.ini"));
    {
        CEnvSettings doziro(QStringLiteral("DOZIRO.INI"));
        const QStringList qz = ReceptionRun::splitQz(doziro.getValue(QStringLiteral("QZ"), m_section));
        doziro.setValue(QStringLiteral("QZ"),
                        qz.value(0) + QLatin1Char(',') + dataTarget.left(1) + QLatin1Char(',') + qz.value(2)
                            + QLatin1Char(',') + date,
                        m_section);
    }
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
    return done(0);
}

int G91400Ctrl::rollBackData(int job)
{
    m_stamp = stampNow();                                                          // 1
    readDataset();
    m_dataFolder = receptionDataPath(isDomesticPackage(), m_qz.value(1));         // 2
    if (m_dataFolder.isEmpty())
        return 1;
    m_backupRoot = m_dataFolder + QStringLiteral("backup/");
    const QString logFolder = absolutePath(QStringLiteral("../log/")) + QLatin1Char('/');  // 6

    // The part to undo: the generation named in the newest copy log, whose
    // backup folder must be there.
    auto findPart = [&](int kind, RollBackPart* part) {
        const QString infoName = kind == 1 ? QStringLiteral("info.ini") : QStringLiteral("infoZW.ini");
        const QString pattern = kind == 1 ? QStringLiteral("b*.log") : QStringLiteral("zwb*.log");
        const QStringList logs = QDir(logFolder).entryList({pattern}, QDir::Files, QDir::Name | QDir::Reversed);
        if (logs.isEmpty())
            return false;
        const QString copyLog = logFolder + logs.first();
        const QString generation = copyLogGeneration(copyLog);
        if (!isGenerationName(generation, kind) || !QFileInfo(absolutePath(m_backupRoot + generation)).isDir())
            return false;
        CEnvSettings info(m_dataFolder + infoName);
        m_generations = info.getValue(QStringLiteral("SedaiMax"), QStringLiteral("Information")).trimmed().toInt();
        part->kind = kind;
        part->dataFolder = withSlash(absolutePath(m_dataFolder));
        part->copyLog = copyLog;
        part->generationFolder = withSlash(absolutePath(m_backupRoot + generation));
        part->infoFile = infoName;
        part->section = m_section;
        return true;
    };
    RollBackPart main, zw;
    const bool hasMain = (job == 5 || job == 7) && findPart(1, &main);            // 3, 7
    const bool hasZw = (job == 6 || job == 7) && findPart(2, &zw);                 // 4, 8
    if (!hasMain && !hasZw) {                                                      // 5
        showError(QStringLiteral("ME914001"));
        return 1;
    }
    DataFolderLock lock(m_dataFolder);
    if (!lock.tryLock() || !ReceptionJournal::pending(QStringLiteral("../log/")).isEmpty()) {
        // The reception is changing the data, or left a generation half applied.
        showError(QStringLiteral("ME914001"));
        return 1;
    }
    RestoreJournal journal(RestoreJournal::pathFor(stampDigits(m_stamp)));
    if ((hasMain && !journal.noteRollBack(main)) || (hasZw && !journal.noteRollBack(zw))) {
        journal.remove();
        showError(QStringLiteral("ME912005"));
        return 1;
    }
    bool anyDone = false, anyFailed = false;
    for (const RollBackPart* part : {hasMain ? &main : nullptr, hasZw ? &zw : nullptr}) {
        if (!part)
            continue;
        m_infoName = part->infoFile;
        m_generationFolder = QFileInfo(chop(part->generationFolder)).fileName() + QLatin1Char('/');
        m_infoPath = m_dataFolder + m_infoName;
        const int r = reversePart(*part, m_stamp, journal);
        (r == 0 ? anyDone : anyFailed) = true;
    }
    if (anyDone)                                                                   // 9
        writeQz(m_section, m_dataFolder);
    for (const RollBackPart& part : journal.parts())
        if (part.reversed)
            cleanUpPart(part);
    journal.remove();
    return anyFailed ? 1 : 0;
}

int G91400Ctrl::reversePart(const RollBackPart& part, const QString& stamp, RestoreJournal& journal)
{
    setSystemLock(part.dataFolder, 0);
    QString h0, h1;
    int r = 9;
    const QString rollLog = absolutePath(QStringLiteral("../log/") + (part.kind == 1 ? "f" : "zwf") + stampDigits(stamp)
                                         + QStringLiteral(".log"));
    const QString backupInfo = part.generationFolder + part.infoFile;
    if (!QFileInfo(backupInfo).isFile() || MiscUtil::copyFile(backupInfo, part.dataFolder + part.infoFile, 4096) == 0) {
        QFile log(rollLog);
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QString text;
            QTextStream out(&text);
            out << "Start:         " << stamp << "\r\n";
            r = reverseChangeList(out, part.copyLog, h0, h1, part.dataFolder,
                                  QFileInfo(chop(part.generationFolder)).path() + QLatin1Char('/'));
            ReceptionJournal::seam("reversed");
            if (r == 0)
                out << "End:           " << stampNow() << "\r\n";
            out.flush();
            log.write(kaldor::encode8(text));
            log.close();
        }
    }
    if (r == 0)
        journal.noteReversed(part.kind);
    setSystemLock(part.dataFolder, 1);
    return r;
}

int G91400Ctrl::reverseCopyLog(const QString& logFolder, const QString& copyLogName, int kind)
{
    RollBackPart part;
    part.kind = kind;
    part.dataFolder = withSlash(absolutePath(m_dataFolder));
    part.copyLog = logFolder + copyLogName;
    part.generationFolder = withSlash(absolutePath(m_backupRoot + m_generationFolder));
    part.infoFile = m_infoName;
    part.section = m_section;
    RestoreJournal scratch;
    return reversePart(part, m_stamp, scratch);
}

void G91400Ctrl::writeQz(const QString& section, const QString& dataFolder)
{
    CEnvSettings doziro(QStringLiteral("DOZIRO.INI"));
    const QStringList qz = ReceptionRun::splitQz(doziro.getValue(QStringLiteral("QZ"), section));
    doziro.setValue(QStringLiteral("QZ"),
                    qz.value(0) + QLatin1Char(',') + qz.value(1) + QLatin1Char(',') + qz.value(2) + QLatin1Char(',')
                        + newestDataDate(dataFolder + QStringLiteral("info.ini"), dataFolder + QStringLiteral("infoZW.ini")),
                    section);
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
}

void G91400Ctrl::cleanUpPart(const RollBackPart& part)
{
    // The copy log first: a copy log without its backup is never left.
    QFile::remove(part.copyLog);
    letEventsRun();
    forceRemoveFolderTree(part.generationFolder);
}

void G91400Ctrl::settleInterruptedJobs()
{
    for (const QString& path : RestoreJournal::pending()) {
        RestoreJournal journal(path);
        if (!journal.load()) {
            journal.remove();
            continue;
        }
        // A job whose folder is locked still runs in another copy of the program.
        bool live = false;
        std::vector<std::unique_ptr<DataFolderLock>> locks;
        QStringList folders = journal.swaps();
        for (const RollBackPart& part : journal.parts())
            folders << part.dataFolder;
        for (const QString& folder : folders) {
            if (!QFileInfo::exists(folder))
                continue;
            locks.push_back(std::make_unique<DataFolderLock>(folder));
            live = live || !locks.back()->tryLock();
        }
        if (live)
            continue;
        for (const QString& folder : journal.swaps()) {
            settleInterruptedSwap(folder);
            setSystemLock(withSlash(folder), 1);
        }
        bool anyDone = false;
        QString section, dataFolder;
        for (const RollBackPart& part : journal.parts()) {
            // A reversal cut off is simply done again: each entry restores
            // the backup copy or deletes the delivered file once more.
            if (!part.reversed && QFileInfo::exists(part.copyLog) && QFileInfo(chop(part.generationFolder)).isDir())
                reversePart(part, stampNow(), journal);
            section = part.section;
            dataFolder = part.dataFolder;
        }
        for (const RollBackPart& part : journal.parts())
            anyDone = anyDone || part.reversed;
        if (anyDone)
            writeQz(section, dataFolder);
        for (const RollBackPart& part : journal.parts())
            if (part.reversed)
                cleanUpPart(part);
        journal.remove();
    }
}

QString G91400Ctrl::newestDataDate(const QString& infoPath, const QString& infoZWPath)
{
    QDate dates[2] = {QDate(1900, 1, 1), QDate(1900, 1, 1)};
    QString texts[2];
    int lastYear = 0;
    const QString paths[2] = {infoPath, infoZWPath};
    for (int i = 0; i < 2; ++i) {
        if (!QFileInfo(absolutePath(paths[i])).isFile())
            continue;
        CEnvSettings info(absolutePath(paths[i]));
        texts[i] = info.getValue(QStringLiteral("Date"), QStringLiteral("Information"));
        const int y = texts[i].mid(0, 4).toInt();
        const int m = texts[i].mid(4, 2).toInt();
        const int d = texts[i].mid(6, 2).toInt();
        dates[i] = QDate(y, m, d);
        lastYear = y;
    }
    if (lastYear == 0)
        return QString();
    return !(dates[0] < dates[1]) ? texts[0] : texts[1];
}

void G91400Ctrl::escapePressed() { startDataSetup(); }
void G91400Ctrl::buttonClicked(QPushButton& button)
{
    button.setFocus();
    updateControls(true);
}
