#include "UpdateRun.h"

#include <Clock.h>
#include <Codec.h>
#include <Paths.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

namespace {

const char kFailed[] = "プログラム更新が失敗しました。";
const char kSucceeded[] = "プログラム更新が成功しました。";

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

// Makes every missing folder of the path; records those made below base.
bool makeFolders(const QString& folder, QStringList* made)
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
    for (const QString& m : missing) {
        if (!QDir().mkdir(m))
            return false;
        if (made)
            made->append(m);
    }
    return QFileInfo(folder).isDir();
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
    if (!m_rollingBack && m_failureHook && m_failureHook(kind, rel))
        return false;
    qint64 sourceSize = -1;
    const QByteArray sourceHash = sha256(source, &sourceSize);
    if (sourceHash.isEmpty())
        return false;
    const QFileInfo targetInfo(target);
    // The temporary copy lies in the target's folder so that the rename
    // stays on one file system and replaces the target in one step.
    QTemporaryFile tmp(targetInfo.path() + QStringLiteral("/.") + targetInfo.fileName()
                       + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char buf[65536];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (tmp.write(buf, n) != n)
            return false;
    }
    if (!tmp.flush())
        return false;
    qint64 copySize = -1;
    if (sha256(tmp.fileName(), &copySize) != sourceHash || copySize != sourceSize)
        return false;
    // The source's mode, readable and writable by its owner.
    struct stat st;
    if (::stat(QFile::encodeName(source).constData(), &st) != 0
        || ::fchmod(tmp.handle(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0)
        return false;
    const QByteArray from = QFile::encodeName(tmp.fileName());
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    tmp.setAutoRemove(false);
    return true;
}

void CUpdateRun::fail(const QString& relativePath)
{
    writeLog(QString::fromUtf8(kFailed), true);
    writeLog(relativePath, false);
    rollBack();
}

void CUpdateRun::rollBack()
{
    m_rollingBack = true;
    for (const QString& path : m_created)
        QFile::remove(path);
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it)
        QDir().rmdir(*it);      // only when empty
    for (const QString& rel : m_saved) {
        if (copyVerified(m_backup + rel, m_program + rel, CopyKind::Install, QString()))
            m_restored.append(rel);
        else {
            writeLog(QString::fromUtf8(kFailed), true);
            writeLog(rel, false);
        }
    }
    m_rollingBack = false;
}

CUpdateRun::Result CUpdateRun::run(const QString& localVersion, const QString& serverVersion)
{
    m_created.clear();
    m_createdFolders.clear();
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

    deleteTree(m_backup);
    if (!makeFolders(m_backup, nullptr)) {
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
        clearReadOnly(programPath);
        const QFileInfo target(programPath);
        if (target.exists() || target.isSymLink()) {
            if (!target.isFile() || target.isSymLink()
                || !makeFolders(QFileInfo(backupPath).path(), nullptr)
                || !copyVerified(programPath, backupPath, CopyKind::Backup, rel)) {
                fail(rel);
                return Result::Failed;
            }
            m_saved.append(rel);
        } else {
            if (!makeFolders(target.path(), &m_createdFolders)) {
                fail(rel);
                return Result::Failed;
            }
            m_created.append(programPath);
        }
        if (!copyVerified(m_server + rel, programPath, CopyKind::Install, rel)) {
            fail(rel);
            return Result::Failed;
        }
    }

    // The backup folder keeps the server's version file with its 13th
    // character "9". It is made under a temporary name and put in place
    // only now, so a failure before this point still rolls back with the
    // saved copy of the old version file.
    const QString serverVersionFile = m_server + (versionFile.isEmpty() ? QStringLiteral("VERSION.INI") : versionFile);
    const QString backupVersion = m_backup + QStringLiteral("VERSION.INI");
    const QString staged = m_backup + QStringLiteral(".VERSION.INI.new");
    QFile::remove(staged);
    bool versionOk = QFileInfo(serverVersionFile).isFile()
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
            if (text.size() == 13) {
                const QString nine = text.left(12) + QLatin1Char('9');
                versionOk = f.open(QIODevice::WriteOnly | QIODevice::Truncate)
                            && f.write(kaldor::encode8(nine)) == kaldor::encode8(nine).size();
                f.close();
            }
        } else {
            versionOk = false;
        }
    }
    if (versionOk) {
        clearReadOnly(backupVersion);
        versionOk = std::rename(QFile::encodeName(staged).constData(),
                                QFile::encodeName(backupVersion).constData()) == 0;
    }
    if (!versionOk) {
        QFile::remove(staged);
        writeLog(QString::fromUtf8(kFailed), true);
        writeLog(QStringLiteral("VERSION.INI"), true);
        rollBack();
        return Result::Failed;
    }
    writeLog(QString::fromUtf8(kSucceeded), true);
    return Result::Updated;
}
