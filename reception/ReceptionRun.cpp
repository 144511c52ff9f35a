#include "ReceptionRun.h"

#include "DataFolderLock.h"
#include "DataJobs.h"
#include "ReceptionFiles.h"
#include "ShareConnector.h"

#include "EnvSettings.h"
#include "MiscUtil.h"

#include "Clock.h"
#include "Codec.h"
#include "FileIo.h"
#include "Journal.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

QString stampNow() { return kaldor::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); }

QString noSlash(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString generationNameOf(int pass, int number)
{
    return (pass == 0 ? QString() : QStringLiteral("ZW")) + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

using kaldor::Journal;

// The journal of a generation lies beside its copy log: "x.log" -> "x.jnl".
QString journalPathFor(QString copyLog)
{
    if (copyLog.endsWith(QLatin1String(".log")))
        copyLog.chop(4);
    return copyLog + QStringLiteral(".jnl");
}

// The copy log of a generation: "../log/" + "b" (main data) or "zwb" (ZW
// data) + the stamp's digits + ".log". A generation applied in the same
// second as the one before it gets "_02", "_03" ... after the digits: it
// keeps a log of its own, and the first one's log, which its roll-back
// reads, is never written over; by name it comes after the first one.
QString copyLogPath(const QString& generationName, const QString& stamp)
{
    const QString base = absolutePath(QStringLiteral("../log/") + (generationName.size() == 3 ? "b" : "zwb")
                                      + stampDigits(stamp));
    QString path = base + QStringLiteral(".log");
    for (int n = 2; n <= 99 && (pathExists(path) || pathExists(journalPathFor(path))); ++n)
        path = base + QStringLiteral("_%1.log").arg(n, 2, 10, QLatin1Char('0'));
    return path;
}

// Removes what an earlier version left under a name the run needs (with
// no journal open, nothing there is anyone's).
void clearLeftover(const QString& path)
{
    if (pathExists(path))
        kaldor::removeTree(path);
}

bool isNoLimit(const QString& count) { return count == QLatin1String("xxx") || count == QLatin1String("XXX"); }

// Later than, with an invalid date as the earliest of all.
bool isLater(const QDate& a, const QDate& b)
{
    if (!a.isValid())
        return false;
    return !b.isValid() || a > b;
}

void defaultWait(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QThread::msleep(qMin<qint64>(200, ms - clock.elapsed() + 1));
}

} // namespace

// ---- QZENV.INI

QString QzEnv::path() { return absolutePath(QStringLiteral("../setfil/QZENV.INI")); }

QzEnv QzEnv::read()
{
    const QString file = path();
    QFile::Permissions p = QFile::permissions(file);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    if (QFileInfo::exists(file) && (p & others))
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    CEnvSettings ini(file);
    const QString s = QStringLiteral("ENVSET");
    QzEnv env;
    env.id = ini.getValue(QStringLiteral("id"), s);
    env.password = ini.getValue(QStringLiteral("password"), s);
    env.minfo = ini.getValue(QStringLiteral("minfo"), s);
    env.retry = ini.getValue(QStringLiteral("retry"), s).trimmed().toInt();
    env.interval = ini.getValue(QStringLiteral("interval"), s).trimmed().toInt();
    env.foldername = ini.getValue(QStringLiteral("foldername"), s);
    return env;
}

// ---- the run

ReceptionRun::ReceptionRun(Hooks hooks) : ReceptionRun(std::move(hooks), Options()) {}

ReceptionRun::ReceptionRun(Hooks hooks, Options options) : m_hooks(std::move(hooks)), m_options(std::move(options))
{
    if (!m_hooks.wait)
        m_hooks.wait = defaultWait;
}

ReceptionRun::~ReceptionRun() = default;

QString ReceptionRun::receptionLogPath() { return absolutePath(QStringLiteral("../log/QZ-AUTO.log")); }

QString ReceptionRun::runLogPath() const
{
    return absolutePath(QStringLiteral("../log/") + stampDigits(m_stamp) + QStringLiteral(".log"));
}

QString ReceptionRun::datasetSection(int systemEnv, const QString& area)
{
    const char* kind = systemEnv == 1 ? "SA" : systemEnv == 2 ? "SV" : systemEnv == 3 ? "CL" : "";
    return QStringLiteral("Dataset") + QLatin1String(kind) + area;
}

void ReceptionRun::fail(const QString& text, const QString& boxId, const QString& arg)
{
    m_failed = true;
    writeReceptionLog(text);
    if (m_hooks.errorBox && !boxId.isEmpty())
        m_hooks.errorBox(boxId, arg);
}

QStringList ReceptionRun::splitQz(const QString& value)
{
    if (value.isEmpty())
        return QStringList();
    QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

QDate ReceptionRun::parseDate(const QString& text)
{
    bool y = false, m = false, d = false;
    const int year = text.mid(0, 4).toInt(&y);
    const int month = text.mid(4, 2).toInt(&m);
    const int day = text.mid(6, 2).toInt(&d);
    if (!y || !m || !d)
        return QDate();
    return QDate(year, month, day);
}

void ReceptionRun::show(const QString& id)
{
    if (m_hooks.showMessage)
        m_hooks.showMessage(id);
}

void ReceptionRun::writeReceptionLog(const QString& message)
{
    if (m_hooks.beforeLog)
        m_hooks.beforeLog();
    const QString path = m_options.manual ? runLogPath() : receptionLogPath();
    makeFolderPath(path);
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    if (m_options.manual)
        log.write(kaldor::encode8(message) + "\r\n");
    else
        log.write(kaldor::toSjis(m_stamp + QLatin1Char(',') + m_generation + QLatin1Char(',') + message) + "\r\n");
}

void ReceptionRun::removeWorkFolders()
{
    for (const QString& folder : m_workFolders) {
        qDebug("%s", qPrintable(QStringLiteral("DEL Folder --> ") + folder));
        removeFolderTree(folder);
    }
    // Members that lay at the archive's root were unpacked into work/ itself.
    if (noSlash(m_currentWork) == noSlash(absolutePath(m_workFolder)))
        removeFolderTreeExcept(m_currentWork, QString(), false);
}

bool ReceptionRun::connectReceiverBox()
{
    const QString share = field(0);
    const QzEnv env = QzEnv::read();
    const QString statusFile = toSlashPath(share + QLatin1Char('\\') + env.minfo);
    show(QStringLiteral("MG912006"));
    disconnectShare(share);

    QString lastStatus;
    auto attempt = [&]() {
        if (!connectShare(share, env.id, env.password))
            return false;
        CEnvSettings status(statusFile);
        lastStatus = status.getValue(QStringLiteral("STATUS"), QStringLiteral("QZBOX"));
        if (lastStatus.trimmed().toInt() == 0)
            return true;
        disconnectShare(share);
        return false;
    };
    if (attempt())
        return true;
    for (int i = 0; i < env.retry; ++i) {
        show(QStringLiteral("MG912008"));
        if (m_hooks.setKeysEnabled)
            m_hooks.setKeysEnabled(false);
        m_hooks.wait(qint64(env.interval) * 60000);
        if (m_hooks.setKeysEnabled)
            m_hooks.setKeysEnabled(true);
        show(QStringLiteral("MG912006"));
        if (attempt())
            return true;
    }
    fail(lastStatus.trimmed().toInt() != 0 ? QStringLiteral("QZ-BOX 接続できません、ステータスが接続禁止になっています。")
                                           : QStringLiteral("QZ-BOX 接続が失敗しました。"),
         QStringLiteral("ME912002"));
    return false;
}

bool ReceptionRun::recoverInterrupted(const QString& dataPath)
{
    bool clean = true;
    const QString keep = m_generation;
    for (const datajobs::Recovered& r : datajobs::recover(dataPath)) {
        m_generation = r.generation.isEmpty() ? keep : r.generation;
        writeReceptionLog(r.text());
        clean = clean && r.ok;
    }
    m_generation = keep;
    return clean;
}

void ReceptionRun::receiveData()
{
    m_stamp = stampNow();                                                          // 1
    m_doziro = std::make_unique<CEnvSettings>(QStringLiteral("DOZIRO.INI"));
    CEnvSettings* app = m_appSettings ? m_appSettings : m_doziro.get();
    const QString pkg = app->getValue(QStringLiteral("PkgKBN"), QStringLiteral("ENVSET"));
    const int env = app->getSystemEnv();
    // The manual run and the disc take the set-up area's entry.
    m_section = m_options.manual ? datasetSection(env, m_doziro->getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")))
                                 : QStringLiteral("Dataset") + (env == 2 ? QStringLiteral("SV") : env == 3 ? QStringLiteral("CL")
                                                                                                        : QStringLiteral("SA"))
                                       + QStringLiteral("04");
    m_qz = splitQz(m_doziro->getValue(QStringLiteral("QZ"), m_section));
    const QString folderName = m_options.discRoot.isEmpty() ? QzEnv::read().foldername : QString();  // 2
    m_failed = false;
    m_applied = false;

    // A data drive that is not there (not connected, its mount point left
    // empty) is left as it is: nothing is made on it, and what an
    // interrupted run left on it waits in its journal until it is back.
    const QString folder = receptionDataFolder(pkg != QLatin1String("1"), field(1));
    if (!field(1).isEmpty() && !dataFolderReachable(folder)) {
        fail(QStringLiteral("データドライブ %1: につながらないため、").arg(field(1))
                 + (datajobs::hasOpenJournal(folder)
                        ? QStringLiteral("中断された受信はそのままです。ドライブをつないでから、もう一度起動してください。")
                        : QStringLiteral("受信できませんでした。")),
             QStringLiteral("ME912003"));
        m_doziro.reset();
        return;
    }
    m_dataPath = receptionDataPath(pkg != QLatin1String("1"), field(1));           // 3
    if (m_dataPath.isEmpty()) {
        m_doziro.reset();
        return;
    }
    // Only one program changes the data folder at a time; the holder of the
    // lock first puts right what an interrupted run left.
    DataFolderLock lock(m_dataPath);
    if (!lock.tryLock()) {
        fail(lock.state() == DataFolderLock::State::CannotMake
                 ? QStringLiteral("データフォルダに書き込めないため、受信できませんでした。")
                 : QStringLiteral("他のプログラムがデータを更新中のため、受信できませんでした。"),
             QStringLiteral("ME912003"));
        m_doziro.reset();
        return;
    }
    if (datajobs::setupRunPending(m_dataPath)) {
        fail(QStringLiteral("データのセットアップが中断されたままのため、受信できませんでした。セットアッププログラムを起動してください。"),
             QStringLiteral("ME912003"));
        m_doziro.reset();
        return;
    }
    if (!recoverInterrupted(m_dataPath)) {
        m_failed = true;
        m_doziro.reset();
        return;
    }
    // A recovery may have given the QZ entry its old value back, and the
    // data folder its place.
    m_doziro->reload();
    m_qz = splitQz(m_doziro->getValue(QStringLiteral("QZ"), m_section));
    if (!makeFolderPath(m_dataPath)) {
        m_doziro.reset();
        return;
    }

    m_backupRoot = m_dataPath + QStringLiteral("backup/");                        // 4
    m_workFolder = m_dataPath + QStringLiteral("work/");
    // What a run that failed before its journal began left in the work
    // folder is no one's now.
    kaldor::removeTree(absolutePath(m_workFolder));
    m_stop = false;
    m_applied = false;
    m_qzDate = parseDate(field(3));
    m_updateCount.clear();
    for (int pass = 0; pass < 2; ++pass) {
        if (m_stop || runPass(pass, folderName) == PassEnd::EndRun)
            break;
    }
    m_doziro.reset();                                                              // 30
}

ReceptionRun::PassEnd ReceptionRun::runPass(int pass, const QString& folderName)
{
    m_generation = QStringLiteral("---");                                          // 5
    m_infoName = pass == 0 ? QStringLiteral("info.ini") : QStringLiteral("infoZW.ini");
    int number = 0, sedaiMax = 0;
    {
        CEnvSettings info(m_dataPath + m_infoName);
        const QString s = QStringLiteral("Information");
        number = info.getValue(QStringLiteral("Number"), s).trimmed().toInt();
        sedaiMax = info.getValue(QStringLiteral("SedaiMax"), s).trimmed().toInt();
        m_currentDateText = info.getValue(QStringLiteral("Date"), s);
    }
    m_lastApplied = QDate();

    const bool disc = !m_options.discRoot.isEmpty();
    for (;;) {
        if (!disc && !connectReceiverBox())                                        // 6
            return PassEnd::EndRun;
        const int previous = number;                                               // 7
        if (++number > sedaiMax)
            number = 1;
        m_generation = generationNameOf(pass, number);
        const QString genFile = disc ? toSlashPath(m_options.discRoot + m_generation + QStringLiteral(".dat"))  // 8
                                     : toSlashPath(field(0) + QLatin1Char('\\') + folderName + QLatin1Char('\\')
                                                   + m_generation + QStringLiteral(".dat"));
        if (!QFileInfo(absolutePath(genFile)).isFile()) {
            if (pass == 0)
                return PassEnd::NextPass;
            if (!m_applied)
                fail(QStringLiteral("データは最新です。"), QStringLiteral("MB912007"));
            return PassEnd::EndRun;
        }
        const Step step = applyGeneration(pass, previous, genFile);
        if (step == Step::NextPass)
            return PassEnd::NextPass;
        if (step == Step::EndRun || m_stop)                                        // 29
            return PassEnd::EndRun;
    }
}

ReceptionRun::Step ReceptionRun::applyGeneration(int pass, int previous, const QString& genFile)
{
    // Nothing of an earlier generation may be taken for this one's.
    kaldor::removeTree(absolutePath(m_workFolder));
    QStringList recorded;                                                          // 9
    QString why;
    if (!unzipFiles(genFile, m_workFolder, true, &recorded, 0, m_infoName, &why)) {
        kaldor::removeTree(absolutePath(m_workFolder));
        fail(QStringLiteral("配信データの解凍に失敗しました。。") + why, QStringLiteral("ME912003"));
        return Step::EndRun;
    }
    m_currentWork = recorded.isEmpty() ? absolutePath(m_workFolder) + QLatin1Char('/') : recorded.first();
    for (const QString& f : recorded)
        if (!m_workFolders.contains(f))
            m_workFolders << f;
    std::sort(m_workFolders.begin(), m_workFolders.end());
    if (!unzipFiles(genFile, m_workFolder, true, &m_workFolders, 0, QStringLiteral("templist.dat"), &why)) {  // 10
        kaldor::removeTree(absolutePath(m_workFolder));
        fail(QStringLiteral("衛星配信送信リストの解凍に失敗しました。。") + why, QStringLiteral("ME912003"));
        return Step::EndRun;
    }

    const QString deliveredInfo = m_currentWork + m_infoName;                      // 11
    {
        CEnvSettings info(deliveredInfo);
        const QString s = QStringLiteral("Information");
        if (m_updateCount.isEmpty()) {
            m_updateCount = info.getValue(QStringLiteral("UpdateCount"), s);
            if (!isNoLimit(m_updateCount)) {
                m_remaining = m_updateCount.trimmed().toInt();
                if (m_remaining <= 0)
                    return Step::EndRun;
            }
        }
        m_newDateText = info.getValue(QStringLiteral("Date"), s);
    }
    // A disc's series is compared with the date it began at throughout.
    const bool disc = !m_options.discRoot.isEmpty();
    const QDate current = m_lastApplied.isValid() && !disc ? m_lastApplied : parseDate(m_currentDateText);  // 12
    m_newDate = parseDate(m_newDateText);
    if (!isLater(m_newDate, current)) {
        if (pass == 0)
            return Step::NextPass;
        if (!m_applied)
            fail(QStringLiteral("データは最新です。"), QStringLiteral("MB912007"));
        return Step::EndRun;
    }

    const QString copyTarget = toSlashPath(m_workFolder + QStringLiteral("qemdata.dat"));  // 13
    const QString noRoom = QStringLiteral("データ受信先のディスク容量が足りませんでした。");
    quint64 freeBytes = 0;
    const qint64 fileSize = QFileInfo(absolutePath(genFile)).size();
    MiscUtil::getDiskSpace(copyTarget.left(1) + QLatin1Char(':'), &freeBytes, nullptr);
    if (!disc && freeBytes < quint64(fileSize)) {
        removeWorkFolders();
        fail(noRoom, QStringLiteral("ME912004"), sizeText(fileSize - qint64(freeBytes)));
        return Step::EndRun;
    }
    const qint64 total = sendListTotalSize(noSlash(m_currentWork), &m_lines);      // 14
    if (total <= 0) {   // none, or a size no file can have: a damaged delivery
        fail(QStringLiteral("受信データ異常です。"), QStringLiteral("ME912003"));
        return Step::EndRun;
    }
    MiscUtil::getDiskSpace(field(1) + QLatin1Char(':'), &freeBytes, nullptr);      // 15
    if (freeBytes < quint64(total)) {
        removeWorkFolders();
        fail(noRoom, QStringLiteral("ME912004"), sizeText(total - qint64(freeBytes)));
        return Step::EndRun;
    }
    // The generation file: copied from the box into the work folder, or
    // unzipped from the disc where it lies.
    QString archive = genFile;
    if (!disc) {
        letEventsRun();                                                            // 16
        show(QStringLiteral("MG912001"));
        letEventsRun();
        const int copied = MiscUtil::copyFile(genFile, copyTarget, 4096);
        if (copied != MiscUtil::CopyOk) {
            removeWorkFolders();
            if (copied == MiscUtil::CopyNoSpace)
                fail(noRoom, QStringLiteral("ME912004"));
            else
                fail(QStringLiteral("受信データに異常がありました。"), QStringLiteral("ME912003"));
            return Step::EndRun;
        }
        disconnectShare(field(0));                                                 // 17
        archive = copyTarget;
    }
    letEventsRun();
    show(QStringLiteral("MG912002"));
    QString unreadable;
    if (!unzipFiles(archive, m_workFolder, false, nullptr, disc ? 0 : 9, QString(), &unreadable)) {  // 18
        removeWorkFolders();
        // An archive that cannot even be opened is not deleted by the
        // extraction; its copy goes now rather than at the next run.
        if (!disc)
            kaldor::io::unlink(QFile::encodeName(absolutePath(copyTarget)).constData());
        fail(QStringLiteral("配信データの解凍に失敗しました。。") + unreadable, QStringLiteral("ME912006"));
        return Step::EndRun;
    }

    // From here on every change of the data folder is recorded in the
    // generation's journal before it is made.
    const QString copyLog = copyLogPath(m_generation, m_stamp);
    m_copyLog = copyLog;
    const QString dataFolder = noSlash(absolutePath(m_dataPath));
    m_journal = std::make_unique<Journal>();
    datajobs::prepare(*m_journal);
    if (!m_journal->begin(journalPathFor(copyLog), QLatin1String(datajobs::kReception),
                          {{QStringLiteral("data"), dataFolder + QLatin1Char('/')},
                           {QStringLiteral("generation"), m_generation}})) {
        m_journal.reset();
        removeWorkFolders();
        fail(QStringLiteral("ログファイルのオープンに失敗しました。"), QStringLiteral("ME912005"));
        fail(QStringLiteral("データバックアップ処理、受信データに異常がありました。"), QStringLiteral("ME912003"));
        return m_options.manual ? Step::EndRun : Step::NextPass;
    }
    Journal* journal = m_journal.get();
    auto journalFailed = [this]() {
        rollBackCurrent();
        removeWorkFolders();
        fail(QStringLiteral("ログファイルのオープンに失敗しました。"), QStringLiteral("ME912005"));
        fail(QStringLiteral("データバックアップ処理、受信データに異常がありました。"), QStringLiteral("ME912003"));
        return m_options.manual ? Step::EndRun : Step::NextPass;
    };
    // The marker goes with the job, whichever way it ends.
    if (!datajobs::noteCopyLog(*journal, copyLog) || !journal->scratch(noSlash(absolutePath(m_currentWork)))
        || !journal->scratch(absolutePath(m_dataPath + QStringLiteral("qemsys.loc"))))
        return journalFailed();

    setSystemLock(m_dataPath, 0);                                                  // 19
    letEventsRun();
    show(QStringLiteral("MG912003"));

    // 20: the previous backup parked; a backup folder of this generation
    // left by an earlier run set aside (both go once the generation is in).
    const QString oldBackup = absolutePath(m_backupRoot + generationNameOf(pass, previous));
    const QString parked = oldBackup + QStringLiteral("_old");
    const QString newBackupFolder = absolutePath(m_backupRoot + m_generation);
    const QString stale = newBackupFolder + QStringLiteral("_old");
    QStringList dropped;
    if (QFileInfo(oldBackup).isDir()) {
        clearLeftover(parked);
        if (!journal->move(oldBackup, parked))
            return journalFailed();
        dropped << parked;
    }
    Journal::halt("old");
    if (pathExists(newBackupFolder)) {
        clearLeftover(stale);
        if (!journal->move(newBackupFolder, stale))
            return journalFailed();
        dropped << stale;
    }
    const QString newBackup = newBackupFolder + QLatin1Char('/');
    if (!journal->make(newBackupFolder))
        return journalFailed();
    if (!makeFolderPath(newBackup)) {
        writeReceptionLog(QStringLiteral("バックアップディレクトリ作成に失敗しました。"));
        if (m_hooks.errorBox)
            m_hooks.errorBox(QStringLiteral("ME912003"), QString());
    }

    // 21: the info file kept in the backup; a roll-back copies it back.
    if (!journal->keepCopy(absolutePath(m_dataPath + m_infoName), newBackup + m_infoName)) {
        rollBackCurrent();
        fail(m_infoName + QStringLiteral("のバックアップに失敗しました。"), QStringLiteral("ME912003"));
        return Step::EndRun;
    }

    if (applyDelivery(m_generation) != 0) {                                        // 22
        rollBackCurrent();
        removeWorkFolders();
        fail(QStringLiteral("データバックアップ処理、受信データに異常がありました。"), QStringLiteral("ME912003"));
        return m_options.manual ? Step::EndRun : Step::NextPass;
    }

    m_stamp = stampNow();                                                          // 23
    int created = 0;
    int extracted = 0;
    QSet<QString> made;
    const UnzipGuard guard = [journal, dataFolder, newBackup, &extracted, &made](const QString& full) {
        // A folder that the delivery brings goes again with the run's undo.
        if (full.endsWith(QLatin1Char('/')))
            return journal->make(noSlash(full));
        // A file that the send list did not move out is moved into the
        // backup too, so that nothing is overwritten that cannot be put back.
        // A second entry of the same name overwrites the first one's file.
        if (made.contains(full))
            return true;
        if (pathExists(full)) {
            const QString backupFile = absolutePath(newBackup + full.mid(dataFolder.size() + 1));
            if (!makeFolderPath(backupFile) || !journal->move(full, backupFile))
                return false;
        }
        if (!journal->make(full))
            return false;
        made.insert(full);
        if (++extracted == 2)
            Journal::halt("extracting");   // one data file unpacked, the next begun
        return true;
    };
    m_dataFiles.clear();
    QString refused;
    if (!unzipArchive(&created, m_currentWork + QStringLiteral("data.zip"), m_dataPath, true, &m_dataFiles, 9,
                      QString(), guard, &refused)) {
        rollBackCurrent();
        removeWorkFolders();
        fail(QStringLiteral("配信データの解凍に失敗しました。") + refused, QStringLiteral("ME912006"));
        return Step::EndRun;
    }
    if (created != m_lines) {                                                      // 24
        rollBackCurrent();
        removeWorkFolders();
        fail(QStringLiteral("受信データに異常がありました。衛星配信送信リスト数不一致。"), QStringLiteral("ME912003"));
        return Step::EndRun;
    }

    // The info file first (it is what names the data state), then the QZ date.
    if (MiscUtil::copyFile(deliveredInfo, m_dataPath + m_infoName, 4096) != MiscUtil::CopyOk) {  // 26
        rollBackCurrent();
        removeWorkFolders();
        fail(m_infoName + QStringLiteral("のコピーに失敗しました。"), QStringLiteral("ME912003"));
        return Step::EndRun;
    }
    Journal::halt("info");
    if (isLater(m_newDate, m_qzDate)) {                                            // 25
        const QString value = field(0) + QLatin1Char(',') + field(1) + QLatin1Char(',') + field(2) + QLatin1Char(',')
                              + m_newDateText;
        if (!datajobs::noteQz(*journal, QStringLiteral("DOZIRO.INI"), m_section,
                              m_doziro->getValue(QStringLiteral("QZ"), m_section), value))
            return journalFailed();
        // The data and its date land together: a date that cannot be
        // written takes the generation back with it.
        if (m_doziro->setValue(QStringLiteral("QZ"), value, m_section) != 0) {
            const bool back = rollBackCurrent();
            removeWorkFolders();
            m_doziro->reload();
            fail(back ? QStringLiteral("DOZIRO.INIの受信日付を書き込めなかったため、受信前のデータに戻しました。")
                      : QStringLiteral("DOZIRO.INIの受信日付を書き込めませんでした。"),
                 QStringLiteral("ME912003"));
            return Step::EndRun;
        }
        m_qzDate = m_newDate;
    }
    Journal::halt("qz");
    // 27, 28: what the finish does, recorded before the commit.
    for (const QString& d : dropped)
        if (!journal->drop(d))
            return journalFailed();
    if (!datajobs::noteCopyLogCleanUp(*journal, pass == 1 ? QStringLiteral("zwb*.log") : QStringLiteral("b*.log"))
        || !journal->commit())
        return journalFailed();
    Journal::halt("commit");

    journal->finish(datajobs::noteHandler());
    m_journal.reset();
    removeWorkFolders();
    setSystemLock(m_dataPath, 1);
    if (!isNoLimit(m_updateCount) && --m_remaining <= 0)
        m_stop = true;
    m_applied = true;
    if (!m_options.manual)
        writeReceptionLog(QStringLiteral("正常終了"));
    m_lastApplied = m_newDate;
    return Step::Applied;
}

bool ReceptionRun::rollBackCurrent()
{
    if (!m_journal)
        return true;
    const bool back = m_journal->rollBack(datajobs::noteHandler());
    if (!back)
        writeReceptionLog(QStringLiteral("受信前のデータに戻せませんでした。"));
    m_journal.reset();
    setSystemLock(m_dataPath, 1);
    return back;
}

int ReceptionRun::applyDelivery(const QString& generationName)
{
    // 1: the generation's own copy log (noted in its journal), never one
    // that is there already.
    const QString name = m_journal && !m_copyLog.isEmpty() ? m_copyLog : copyLogPath(generationName, m_stamp);
    makeFolderPath(name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {                   // 2
        fail(QStringLiteral("ログファイルのオープンに失敗しました。"), QStringLiteral("ME912005"));
        return 9;
    }
    // The copy log is 8-bit text: paths go through the file codec.
    file.write(kaldor::encode8(QStringLiteral("Start:         ") + m_stamp + QStringLiteral("\r\n")   // 3
                               + generationName + QLatin1Char(',') + m_currentDateText + QStringLiteral("\r\n")));
    QString body;
    QTextStream bodyStream(&body);
    // Each line reaches the file before its move is made.
    auto flushBody = [&bodyStream, &body, &file]() {
        bodyStream.flush();
        file.write(kaldor::encode8(body));
        file.flush();
        body.clear();
    };
    Journal* journal = m_journal.get();
    int moves = 0;
    const MoveGuard guard = [journal, &moves, &flushBody](const QString& dataFile, const QString& backupFile) {
        flushBody();
        if (journal && !journal->noteMove(dataFile, backupFile))
            return false;
        ++moves;
        if (moves == 1)
            Journal::halt("moving");
        else if (moves == 2)
            Journal::halt("moved-one");
        return true;
    };
    const int r = applySendList(&bodyStream, m_dataPath, m_currentWork, generationName, guard);  // 4
    flushBody();
    if (r == 0) {                                                                  // 5
        file.write(kaldor::encode8(QStringLiteral("End:           ") + stampNow() + QStringLiteral("\r\n")));
        // The roll-back of the delivery reads it: whole on the disk before
        // the journal's commit (a write that failed on the way leaves its
        // error standing).
        const bool kept = file.flush() && file.error() == QFileDevice::NoError && kaldor::io::fsync(file.handle()) == 0;
        file.close();
        if (!kept || !kaldor::io::syncFolder(QFileInfo(file.fileName()).path())) {
            writeReceptionLog(QStringLiteral("ログファイルの書き込みに失敗しました。"));
            return 9;
        }
        Journal::halt("moved");
        return 0;
    }
    file.close();                                                                  // 6
    if (r == 8)
        writeReceptionLog(QStringLiteral("バックアップのディレクトリ作成に失敗しました。"));
    else if (r == 9)
        writeReceptionLog(QStringLiteral("templist.dat がありません。"));
    return 9;
}
