#include "UpdateRun.h"

#include <Clock.h>
#include <Codec.h>
#include <FileIo.h>
#include <FileWrite.h>
#include <Journal.h>
#include <Paths.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kFailed[] = "プログラム更新が失敗しました。";
const char kSucceeded[] = "プログラム更新が成功しました。";
const char kJob[] = "binrefresh";

using kaldor::Journal;

bool isVersionFile(const QString& rel)
{
    return rel.compare(QLatin1String("VERSION.INI"), Qt::CaseInsensitive) == 0;
}

QByteArray sha256(const QString& path, qint64* size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return QByteArray();
    *size = f.size();
    return h.result();
}

// The finishing step of a run: the backup folder's version file, prepared
// before the commit, takes its place.
Journal::NoteHandler noteHandler()
{
    return [](const Journal::Step& s, bool undo) {
        if (s.word() != QLatin1String("version"))
            return false;
        if (undo || !QFileInfo::exists(s.fields.value(1)))
            return true;
        return kaldor::io::rename(QFile::encodeName(s.fields.value(1)).constData(),
                                  QFile::encodeName(s.fields.value(2)).constData())
                   == 0
               && kaldor::io::syncFolder(QFileInfo(s.fields.value(2)).path());
    };
}

} // namespace

CUpdateRun::CUpdateRun(const QString& programFolder, const QString& serverFolder,
                       const QString& backupFolder, const QString& logPath)
    : m_program(QDir::cleanPath(programFolder) + QLatin1Char('/')),
      m_server(QDir::cleanPath(serverFolder) + QLatin1Char('/')),
      m_backup(QDir::cleanPath(backupFolder) + QLatin1Char('/')),
      m_logPath(logPath)
{
}

QString CUpdateRun::journalPathFor(const QString& backupFolder)
{
    return QDir::cleanPath(backupFolder) + QStringLiteral(".jnl");
}

bool CUpdateRun::makeFolders(const QString& folder)
{
    QStringList missing;
    QString f = QDir::cleanPath(folder);
    while (!f.isEmpty() && !QFileInfo(f).exists()) {
        missing.prepend(f);
        const QString up = QFileInfo(f).path();
        if (up == f)
            break;
        f = up;
    }
    for (const QString& m : missing)
        if ((m_journal && !m_journal->make(m)) || kaldor::io::mkdir(QFile::encodeName(m).constData(), 0777) != 0)
            return false;
    return QFileInfo(folder).isDir();
}

QString CUpdateRun::defaultLogPath()
{
    return kaldor::resolvePath(QStringLiteral("C:/KALDOR/LOG/Binrefresh.log"));
}

void CUpdateRun::writeLog(const QString& text, bool withTime) const
{
    if (m_logPath.isEmpty() || !QFileInfo(QFileInfo(m_logPath).path()).isDir())
        return;
    QFile f(m_logPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString prefix = withTime ? kaldor::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss "))
                                    : QString(20, QLatin1Char(' '));
    f.write(kaldor::toSjis(prefix + text) + "\r\n");
}

QStringList CUpdateRun::collectFiles(const QString& folder, QStringList* links)
{
    QStringList files;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower();
    QDirIterator it(QDir::cleanPath(folder), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            if (links)
                links->append(info.filePath());
            continue;
        }
        if (!info.isFile())
            continue;
        const QString lower = info.filePath().toLower();
        if (lower.contains(QLatin1String("binrefresh.exe")) || info.fileName().toLower() == QLatin1String("binrefresh")
            || (!self.isEmpty() && info.fileName().toLower() == self))
            continue;
        files.append(info.filePath());
    }
    files.sort();
    return files;
}

void CUpdateRun::deleteTree(const QString& folder)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries)
        kaldor::removeTree(e.filePath());
}

void CUpdateRun::clearReadOnly(const QString& path)
{
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    if (::lstat(p.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (!(st.st_mode & S_IWUSR))
        ::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR);
}

bool CUpdateRun::copyVerified(const QString& source, const QString& target, CopyKind kind, const QString& rel)
{
    if (m_failureHook && m_failureHook(kind, rel))
        return false;
    qint64 sourceSize = -1;
    const QByteArray sourceHash = sha256(source, &sourceSize);
    if (sourceHash.isEmpty())
        return false;
    // The temporary copy lies in the target's folder so that the rename
    // stays on one file system and replaces the target in one step; its
    // name is recorded first, so that a cut run leaves none behind.
    if (m_journal && !m_journal->scratch(kaldor::FileReplacement::temporaryOf(target)))
        return false;
    // The source's mode, readable and writable by its owner.
    struct stat st;
    QFile in(source);
    if (::stat(QFile::encodeName(source).constData(), &st) != 0 || !in.open(QIODevice::ReadOnly))
        return false;
    kaldor::FileReplacement out(target, kaldor::FileReplacement::Flush::ToDisk,
                                int((st.st_mode & 07777) | S_IRUSR | S_IWUSR));
    char buf[65536];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!out.write(buf, size_t(n)))
            return false;
    }
    if (!out.commit())
        return false;
    // Read back: what stands under the name is what the server holds (a
    // copy that differs is put right by the roll-back that follows).
    qint64 copySize = -1;
    return sha256(target, &copySize) == sourceHash && copySize == sourceSize;
}

void CUpdateRun::fail(const QString& relativePath)
{
    writeLog(QString::fromUtf8(kFailed), true);
    writeLog(relativePath, false);
    rollBack();
}

void CUpdateRun::rollBack()
{
    if (!m_journal)
        return;
    // Made files and folders go, every saved file is put back: the
    // journal's own roll-back, which the next start repeats when this one
    // is cut short or cannot do a step yet.
    const bool all = m_journal->rollBack(noteHandler());
    QStringList notBack;   // paths of the steps the journal could not undo
    for (const Journal::Step& s : m_journal->steps())
        if (!s.undone && s.kind != QLatin1String("note") && s.kind != QLatin1String("drop"))
            notBack << s.fields.value(0);
    m_journal = nullptr;
    for (const QString& rel : m_saved)
        if (!notBack.contains(m_program + rel))
            m_restored.append(rel);
    if (all)
        return;
    writeLog(QString::fromUtf8(kFailed), true);
    for (const QString& path : notBack)
        writeLog(path.startsWith(m_program) ? path.mid(m_program.size())
                 : path.startsWith(m_backup) ? path.mid(m_backup.size())
                                             : path,
                 false);
}

bool CUpdateRun::recoverRun(const QString& programFolder, const QString& backupFolder, const QString& logPath)
{
    CUpdateRun log(programFolder, QString(), backupFolder, logPath);
    const QString path = journalPathFor(backupFolder);
    if (!QFileInfo::exists(path))
        return true;
    Journal journal;
    switch (journal.open(path)) {
    case Journal::Opened::Empty:
        journal.remove();
        return true;
    case Journal::Opened::Ready:
        break;
    default:
        return false;   // another binrefresh runs, or the journal cannot be read
    }
    const bool committed = journal.committed();
    const bool ok = journal.settle(noteHandler());
    if (committed)
        log.writeLog(ok ? QStringLiteral("中断されたプログラム更新を完了しました。")
                        : QStringLiteral("中断されたプログラム更新を完了できませんでした。"),
                     true);
    else
        log.writeLog(ok ? QStringLiteral("中断されたプログラム更新を元に戻しました。")
                        : QStringLiteral("中断されたプログラム更新を元に戻せませんでした。"),
                     true);
    return ok;
}

CUpdateRun::Result CUpdateRun::run(const QString& localVersion, const QString& serverVersion)
{
    m_saved.clear();
    m_restored.clear();
    writeLog(localVersion + QStringLiteral(" -> ") + serverVersion, true);

    // The server's folder comes from a mount whose modes the administrator
    // sets; a folder that others may write is worth a line in the log.
    const QFileInfo serverInfo(m_server);
    if (serverInfo.permissions() & QFileDevice::WriteOther)
        writeLog(QStringLiteral("警告: サーバのプログラムフォルダは他のユーザーも書き込めます。 ") + m_server, true);

    QStringList links;
    const QStringList files = collectFiles(m_server, &links);
    // A link in the server tree could make the copy read or write outside
    // the two folders: the whole update is refused before anything changes.
    if (!links.isEmpty()) {
        writeLog(QString::fromUtf8(kFailed), true);
        for (const QString& l : links)
            writeLog(l.mid(m_server.size()), false);
        return Result::Failed;
    }

    // The journal exists already when a run cut short could not be put
    // right: its backup folder then holds the only copies of the files it
    // replaced, and no run may empty it.
    Journal journal;
    if (!journal.begin(journalPathFor(m_backup), QLatin1String(kJob),
                       {{QStringLiteral("program"), m_program}, {QStringLiteral("backup"), m_backup}})) {
        writeLog(QString::fromUtf8(kFailed), true);
        writeLog(journalPathFor(m_backup), false);
        return Result::Failed;
    }
    m_journal = &journal;
    deleteTree(m_backup);
    if (!makeFolders(m_backup)) {
        fail(QString());
        return Result::Failed;
    }

    QStringList order;
    QString versionFile;
    for (const QString& f : files) {
        const QString rel = f.mid(m_server.size());
        if (isVersionFile(rel))
            versionFile = rel;
        else
            order.append(rel);
    }
    if (!versionFile.isEmpty())
        order.append(versionFile);

    for (const QString& rel : order) {
        const QString programPath = kaldor::insidePath(QDir::cleanPath(m_program), rel);
        const QString backupPath = kaldor::insidePath(QDir::cleanPath(m_backup), rel);
        if (programPath.isEmpty() || backupPath.isEmpty()) {
            fail(rel);
            return Result::Failed;
        }
        Journal::halt("copy");
        clearReadOnly(programPath);
        const QFileInfo target(programPath);
        if (target.exists() || target.isSymLink()) {
            if (!target.isFile() || target.isSymLink() || !makeFolders(QFileInfo(backupPath).path())
                || !journal.make(backupPath) || !copyVerified(programPath, backupPath, CopyKind::Backup, rel)
                || !journal.noteKeep(programPath, backupPath)) {
                fail(rel);
                return Result::Failed;
            }
            m_saved.append(rel);
        } else if (!makeFolders(target.path()) || !journal.make(programPath)) {
            fail(rel);
            return Result::Failed;
        }
        if (!copyVerified(m_server + rel, programPath, CopyKind::Install, rel)) {
            fail(rel);
            return Result::Failed;
        }
    }

    // The backup folder keeps the server's version file with its 13th
    // character "9". It is prepared under a temporary name and put in place
    // by the finish, after the commit: until then a roll-back still has the
    // saved copy of the old version file.
    const QString serverVersionFile = m_server + (versionFile.isEmpty() ? QStringLiteral("VERSION.INI") : versionFile);
    const QString backupVersion = m_backup + QStringLiteral("VERSION.INI");
    const QString staged = m_backup + QStringLiteral(".VERSION.INI.new");
    // (One left by a run that could not remove it is no part of the data.)
    kaldor::removeTree(staged);
    bool versionOk = QFileInfo(serverVersionFile).isFile() && journal.make(staged)
                     && copyVerified(serverVersionFile, staged, CopyKind::Backup, QStringLiteral("VERSION.INI"));
    if (versionOk) {
        clearReadOnly(staged);
        QFile f(staged);
        if (f.open(QIODevice::ReadOnly)) {
            QByteArray line = f.readLine();
            f.close();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            const QString text = kaldor::decode8(line);
            if (text.size() == 13)
                versionOk = kaldor::replaceFile(staged, kaldor::encode8(text.left(12) + QLatin1Char('9')));
        } else {
            versionOk = false;
        }
    }
    clearReadOnly(backupVersion);
    versionOk = versionOk && journal.note(QStringLiteral("version"), {staged, backupVersion}) && journal.commit();
    if (!versionOk) {
        writeLog(QString::fromUtf8(kFailed), true);
        writeLog(QStringLiteral("VERSION.INI"), true);
        rollBack();
        return Result::Failed;
    }
    Journal::halt("commit");
    journal.finish(noteHandler());
    m_journal = nullptr;
    writeLog(QString::fromUtf8(kSucceeded), true);
    return Result::Updated;
}
