#include "CopySystemFile.h"

#include "FolderOps.h"
#include "InstInf.h"
#include "InstUtil.h"

#include <FileIo.h>
#include <Journal.h>
#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const char* const kLog = ",CCopySystemFile,";

void log(const char* step)
{
    inst::logLine(QLatin1String(kLog) + QLatin1String(step) + QLatin1Char('\n'));
}

void logValue(const char* name, const QString& value)
{
    inst::logLine(QLatin1String(kLog) + QLatin1String(name) + value + QLatin1Char('\n'));
}

// "U:kaldor/dovo/kmain.exe" without its prefix: "kaldor/dovo/kmain.exe".
QString linePath(const QString& line)
{
    return line.mid(2);
}

QString withoutTrailingSlash(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Makes the folder with its missing parents; true when it is there.
bool makeFolder(const QString& folder)
{
    return kaldor::io::makePath(QDir::cleanPath(folder));
}

const char* const kJob = "install";
} // namespace

CCopySystemFile::CCopySystemFile(QObject* wizard, QObject* progressBar, QObject* fileLabel)
    : m_wizard(wizard), m_bar(progressBar), m_label(fileLabel)
{
}

CCopySystemFile::~CCopySystemFile() = default;

QString CCopySystemFile::journalPath(const QString& drive)
{
    return kaldor::resolvePath(drive + QStringLiteral("/kbk_install.jnl"));
}

bool CCopySystemFile::settleCutShort(const QString& drive)
{
    const QString path = journalPath(drive);
    if (!QFileInfo::exists(path))
        return true;
    kaldor::Journal journal;
    switch (journal.open(path)) {
    case kaldor::Journal::Opened::Empty:
        journal.remove();
        return true;
    case kaldor::Journal::Opened::Ready:
        break;
    default:
        log("settle,refused");
        qWarning("the journal \"%s\" of an earlier installation cannot be taken", qPrintable(path));
        return false;
    }
    const bool committed = journal.committed();
    const QString backup = journal.head(QStringLiteral("backup"));
    if (!journal.settle()) {
        log("settle,failed");
        return false;
    }
    // Undone: every original is back, the copies are no longer needed.
    if (!committed && !backup.isEmpty())
        removeDirectory(backup);
    log(committed ? "settle,finished" : "settle,undone");
    return true;
}

void CCopySystemFile::progress()
{
    inst::queueInt(m_bar, "setValue", ++m_step);
}

void CCopySystemFile::fail(int type)
{
    rollBack();
    inst::post(m_wizard, type);
}

void CCopySystemFile::failText(int type, const QString& text)
{
    rollBack();
    inst::postText(m_wizard, type, text);
}

void CCopySystemFile::run()
{
    if (runSteps())
        inst::post(m_wizard, Done);
}

bool CCopySystemFile::runSteps()
{
    CInstInf* inf = CInstInf::instance();
    const int kind = inf->systemKbn();
    int total = inf->copyFileCount();
    if (kind == 1)
        total += inf->hanbaiCount();
    else if (kind == 2)
        total += inf->kyohanCount();
    else if (kind == 3)
        total += inf->buhinCount();
    inst::queueInt(m_bar, "setMaximum", total);
    inst::queueInt(m_bar, "setValue", 0);
    m_step = 0;

    m_drive = inf->installDrive();
    const QString rootText = m_drive + QLatin1Char('/') + inf->installFolder();
    const QString root = kaldor::resolvePath(rootText);
    const QString backup = kaldor::resolvePath(m_drive + QStringLiteral("/kbk_kaldor"));
    m_overwrite = inf->installKind() == 3;
    m_server = inf->systemEnv() == 2;
    const bool reinstall = inf->isDomestic() && inf->installKind() == 2;

    // An installation cut short on this drive is put right before anything
    // else changes; while it cannot be, its backup folder holds originals
    // and nothing may go on.
    if (!settleCutShort(m_drive)) {
        fail(BackupFailed);
        return false;
    }

    if (QFileInfo(root).isDir())
        makeDirectoryWritable(rootText);

    if (reinstall) {
        // Never over a backup folder that is there already (even an empty one).
        if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink()
            || kaldor::io::rename(QFile::encodeName(root).constData(), QFile::encodeName(backup).constData()) != 0) {
            fail(BackupFailed);
            return false;
        }
        const QString cdidx = m_drive + QStringLiteral("/kbk_kaldor/cdidx");
        if (!removeDirectory(cdidx) && QFileInfo::exists(kaldor::resolvePath(cdidx))) {
            fail(DeleteFailed);
            return false;
        }
    }

    for (int i = 0; i < inf->dirCount(); ++i) {
        const QString line = inf->dirEntry(i);
        if (!inst::isSafeRelative(line)) {
            qWarning("install.ini: folder \"%s\" refused", qPrintable(line));
            fail(MkdirFailed);
            return false;
        }
        const QString dir = kaldor::resolvePath(m_drive + QLatin1Char('/') + line);
        if (!makeFolder(dir) && !QFileInfo(dir).isDir()) {
            fail(MkdirFailed);
            return false;
        }
    }

    if (reinstall) {
        bool failed = false;
        for (const char* name : {"dovo", "setfil", "braxi", "wexdata"}) {
            const QString step = QStringLiteral("copyFolder_") + QLatin1String(name);
            inst::logLine(QLatin1String(kLog) + step + QStringLiteral(",start\n"));
            const QString from = m_drive + QStringLiteral("/kbk_kaldor/") + QLatin1String(name);
            if (!copyDirectory(from, m_drive + QStringLiteral("/kaldor/") + QLatin1String(name))) {
                qDebug("folder copy failed");
                if (QFileInfo(kaldor::resolvePath(from)).isDir())
                    failed = true;
            }
            inst::logLine(QLatin1String(kLog) + step + QStringLiteral(",end\n"));
        }
        if (failed) {
            fail(CopyBackFailed);
            return false;
        }
    }

    log("CopyFileA,start");
    if (m_overwrite) {
        // No journal is left (settled above): what the backup folder holds
        // belongs to no installation.
        m_backupFolder = kaldor::resolvePath(m_drive + QStringLiteral("/kbk_install"));
        removeDirectory(m_backupFolder);
        m_journal = std::make_unique<kaldor::Journal>();
        if (!m_journal->begin(journalPath(m_drive), QLatin1String(kJob),
                              {{QStringLiteral("program"), root}, {QStringLiteral("backup"), m_backupFolder}})) {
            m_journal.reset();
            fail(BackupFailed);
            return false;
        }
        // The backup folder is the journal's own: made by it, so that a
        // roll-back removes it with the last copy, and dropped once the
        // installation is done.
        if (!m_journal->make(m_backupFolder) || !m_journal->drop(m_backupFolder) || !makeFolder(m_backupFolder)) {
            fail(BackupFailed);
            return false;
        }
        if (m_server) {
            // The new server copy is built beside the old one and replaces it
            // only when the installation has succeeded.
            m_staging = withoutTrailingSlash(kaldor::resolvePath(inf->serverProgramFolder()))
                        + QStringLiteral(".new");
            if ((!removeDirectory(m_staging) && QFileInfo::exists(m_staging)) || !m_journal->scratch(m_staging)) {
                fail(DeleteFailed);
                return false;
            }
        }
    }

    for (int i = 0; i < inf->copyFileCount(); ++i) {
        log("setProgress,start");
        progress();
        log("setProgress,end");
        if (!copyLine(inf->copyFileEntry(i), List::CopyFile))
            return false;
    }
    log("CopyFileA,end");

    if (kind == 1) {
        log("Hanbai_CopyFileA,start");
        for (int i = 0; i < inf->hanbaiCount(); ++i) {
            progress();
            if (!copyLine(inf->hanbaiEntry(i), List::Hanbai))
                return false;
        }
        log("Hanbai_CopyFileA,end");
    } else if (kind == 2) {
        for (int i = 0; i < inf->kyohanCount(); ++i) {
            progress();
            if (!copyLine(inf->kyohanEntry(i), List::Kyohan))
                return false;
        }
    }
    // [BUHIN] belongs to the ordering system of the previous generation,
    // which the wizard never chooses.

    if (m_overwrite && m_server) {
        const QString server = withoutTrailingSlash(kaldor::resolvePath(inf->serverProgramFolder()));
        const QString old = server + QStringLiteral(".old");
        removeDirectory(old);
        const bool hadServer = QFileInfo::exists(server);
        // The old copy moves aside and goes when the installation is done;
        // when nothing went to the server its copy is emptied as before.
        if ((hadServer && (!m_journal->move(server, old) || !m_journal->drop(old)))
            || (QFileInfo(m_staging).isDir() && !m_journal->move(m_staging, server))) {
            fail(DeleteFailed);
            return false;
        }
    }
    if (m_journal) {
        if (!m_journal->commit()) {
            fail(CopyFailed);
            return false;
        }
        kaldor::Journal::halt("install-commit");
        // The backup folder and the old server copy go.
        m_journal->finish();
        m_journal.reset();
    }

    log("write_DOZIRO.INI,start");
    if (inf->installKind() == 1 || inf->installKind() == 2) {
        const QString envText = m_drive + QLatin1Char('/') + inf->installFolder() + QStringLiteral("/dovo/DOZIRO.INI");
        const QString env = kaldor::resolvePath(envText);
        if (!QFileInfo(env).isFile()) {
            inst::postText(m_wizard, EnvFileMissing, envText);
            return false;
        }
        const QString section = QStringLiteral("ENVSET");
        bool ok = inst::writeProfileString(section, QStringLiteral("SYSTEMENV"),
                                           QString::number(inf->systemEnv()), env);
        if (inf->isDomestic())
            ok = inst::writeProfileString(section, QStringLiteral("SYSTEMKBN"),
                                          QString::number(inf->systemKbn()), env) && ok;
        ok = inst::writeProfileString(section, QStringLiteral("SERVERDRIVE"),
                                      inf->systemEnv() == 3 ? inf->serverDrive() : QString(), env) && ok;
        if (!ok) {
            inst::post(m_wizard, CopyFailed);
            return false;
        }
        log("write_DOZIRO.INI,Normal_end");
    }
    inst::queueInt(m_bar, "setValue", total);
    log("write_DOZIRO.INI,end");
    return true;
}

bool CCopySystemFile::copyLine(const QString& line, List list)
{
    const QString path = linePath(line);
    if (list == List::CopyFile)
        logValue("sFileName = ", path);
    if (!inst::isSafeRelative(path)) {
        qWarning("install.ini: destination \"%s\" refused", qPrintable(path));
        fail(CopyFailed);
        return false;
    }
    const QString source = inst::mediumSource(path);
    QString destination = m_drive + QLatin1Char('/') + path;
    if (list == List::Kyohan) {
        const QFileInfo fi(destination);
        const QString folder = fi.path();
        if (QFileInfo(folder).fileName() == QLatin1String("setfil_T"))
            destination = QFileInfo(folder).path() + QStringLiteral("/setfil/") + fi.fileName();
    }
    const QString dst = kaldor::resolvePath(destination);
    const bool existed = QFileInfo::exists(dst);

    if (m_overwrite) {
        if (list == List::CopyFile)
            log("DF_INST_OVERRIDE,start");
        if (!line.startsWith(QLatin1Char('U')) && existed)
            return true;
        if (line.startsWith(QLatin1Char('U')) && m_server && source.contains(QLatin1String("DOVO"))) {
            const QStringList parts = path.split(QLatin1Char('/'));
            const QString rest = parts.mid(2).join(QLatin1Char('/'));
            if (copyToServerFolder(source, m_staging + QLatin1Char('/') + rest))
                return false;
        }
        if (list == List::CopyFile)
            log("DF_INST_OVERRIDE,end");
        // The file that is replaced is kept and noted, a file that is added
        // noted, before the copy: a failure, or the next start after a run
        // cut short, puts the old tree back from the journal. The kept copy
        // is noted only once it is whole and on the disk (the safe writer
        // checks every byte and the flush), so that a copy cut by a full
        // drive is never put back over the file.
        if (existed && QFileInfo(dst).isFile()) {
            const QString copy = m_backupFolder + QLatin1Char('/') + QString::number(m_kept++);
            if (!m_journal->keepCopy(dst, copy)) {
                fail(CopyFailed);
                return false;
            }
        } else if (!existed && (!makeFolder(QFileInfo(dst).path()) || !m_journal->make(dst))) {
            fail(CopyFailed);
            return false;
        }
        if (!m_journal->scratch(dst + QStringLiteral(".instcopy"))) {
            fail(CopyFailed);
            return false;
        }
        kaldor::Journal::halt("install-copy");
    }

    if (list != List::Kyohan) {
        logValue("copySource = ", source);
        logValue("copyTo     = ", destination);
    }
    inst::queueText(m_label, "setText", destination);
    const QString src = kaldor::resolvePath(source);
    const bool ok = inst::copyReplacing(src, dst);
    if (list == List::CopyFile)
        logValue("bRet = ", QLatin1String(ok ? "1" : "0"));
    if (!ok) {
        const bool missing = !QFileInfo::exists(src);
        if (list == List::CopyFile)
            log(missing ? "copyNG_1" : "copyNG_2");
        else if (list == List::Hanbai)
            log(missing ? "copyNG_3" : "copyNG_4");
        if (missing)
            failText(SourceMissing, source);
        else
            fail(CopyFailed);
        return false;
    }
    if (list == List::CopyFile)
        log("_S_IWRITE,start");
    inst::makeWritable(dst);
    if (list == List::CopyFile)
        log("_S_IWRITE,end");
    return true;
}

bool CCopySystemFile::copyToServerFolder(const QString& source, const QString& destination)
{
    const QString dst = kaldor::resolvePath(destination);
    const QString folder = destination.left(destination.lastIndexOf(QLatin1Char('/')) + 1);
    const QString dir = kaldor::resolvePath(folder);
    if (!QFileInfo(dir).isDir() && kaldor::io::mkdir(QFile::encodeName(dir).constData(), 0777) != 0) {
        // Every level below the drive root, from the left.
        for (int at = folder.indexOf(QLatin1Char('/')); at >= 0; at = folder.indexOf(QLatin1Char('/'), at + 1)) {
            if (at == folder.indexOf(QLatin1Char('/')))
                continue;
            const QString prefix = folder.left(at + 1);
            const QString level = kaldor::resolvePath(prefix);
            if (!QFileInfo(level).isDir() && kaldor::io::mkdir(QFile::encodeName(level).constData(), 0777) != 0) {
                qDebug("###### mkdir NG [%s]", qPrintable(prefix));
                fail(MkdirFailed);
                return true;
            }
        }
    }
    qDebug("###### copy [%s] / BINRF[%s](%s)", qPrintable(source), qPrintable(destination), qPrintable(folder));
    const QString src = kaldor::resolvePath(source);
    if (inst::copyReplacing(src, dst)) {
        inst::makeWritable(dst);
        return false;
    }
    if (QFileInfo::exists(src)) {
        log("copyNG_2");
        fail(CopyFailed);
    } else {
        log("copyNG_1");
        failText(SourceMissing, source);
    }
    return true;
}

void CCopySystemFile::rollBack()
{
    if (!m_journal) {
        // An overwrite that stops before its journal began changed nothing.
        if (m_overwrite)
            log("rollBack,unchanged");
        return;
    }
    const bool undone = m_journal->rollBack();
    m_journal.reset();
    // A copy that could not be put back stays in the backup folder, and the
    // journal with it for the next start.
    if (undone) {
        removeDirectory(m_backupFolder);
        log("rollBack,undone");
    } else {
        log("rollBack,failed");
    }
}
