/*
 * Decides whether the local program folder is behind the server's copy, and starts kmain with "-v"
 * when it is not or when the settings do not ask for the check. start() must run first: it sets
 * the folders and the package kind that messageFilePath() and launchMainProgram() build on. The
 * message table and the launcher belong to the whole process, not to one CUpdaterApp, so a change
 * made through one object is seen by the others.
 */
#include "UpdaterApp.h"

#include "EnvSettings.h"
#include "UpdateRun.h"

#include <Codec.h>
#include <LockFile.h>
#include <Paths.h>
#include <Runner.h>

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

QMap<QString, QString>& messageTable()
{
    // Never destroyed: still there for a call from an exit handler.
    static QMap<QString, QString>& table = *new QMap<QString, QString>;
    return table;
}

CUpdaterApp::Launcher& launcher()
{
    // Never destroyed: still there for a call from an exit handler.
    static CUpdaterApp::Launcher& l = *new CUpdaterApp::Launcher;
    return l;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// An empty or non-numeric setting counts as 0, so a missing SystemENV fails the test for 3 in
// start() and kmain is started.
int intValue(const CEnvSettings& env, const char* key)
{
    bool ok = false;
    const int v = env.getValue(QLatin1String(key), QStringLiteral("ENVSET")).toInt(&ok);
    return ok ? v : 0;
}

} // namespace

QString readFirstLine(const QString& path)
{
    QFile f(kaldor::resolvePath(path));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = f.readLine();
    // readLine() keeps the line end; the loop strips both characters of "\r\n" as well as a lone
    // "\n".
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return kaldor::decode8(line);
}

// Drive "S" and kind 1 give "S:/VEDAZUV3/QEMDATA/DOVO/"; another kind gives "S:/QEMDATA/DOVO/".
QString CUpdaterApp::serverFolderFor(const QString& serverDrive, int pkgKbn)
{
    QString folder = serverDrive + QStringLiteral(":/");
    if (pkgKbn == 1)
        folder += QStringLiteral("VEDAZUV3/");
    folder += QStringLiteral("QEMDATA/DOVO/");
    return folder;
}

CUpdaterApp::Start CUpdaterApp::start(const QString& workingFolder)
{
    // cleanPath() drops a trailing slash, so "_BAK/" below extends the folder's name instead of
    // naming a folder inside it.
    const QString work = QDir::cleanPath(QDir(workingFolder).absolutePath());
    m_programFolder = withSlash(work);
    // A sibling of the program folder: .../dovo gives .../dovo_BAK/.
    m_backupFolder = work + QStringLiteral("_BAK/");
    // An update cut short is put right before anything else: the program
    // folder is then wholly the old version (or the new one, when the cut
    // came after its last copy), and VERSION.INI says which.
    CUpdateRun::recoverRun(m_programFolder, m_backupFolder);

    CEnvSettings env(m_programFolder + QStringLiteral("DOZIRO.INI"));
    m_pkgKbn = intValue(env, "PkgKBN");
    if (intValue(env, "SystemENV") != 3) {
        launchMainProgram({QStringLiteral("-v")});
        return Start::MainStarted;
    }

    m_localVersion = readFirstLine(m_programFolder + QStringLiteral("VERSION.INI"));
    if (m_localVersion.isEmpty())
        return Start::NothingStarted;

    const QString drive = env.getValue(QStringLiteral("ServerDrive"), QStringLiteral("ENVSET"));
    m_serverFolder = serverFolderFor(drive, m_pkgKbn);
    // An empty drive gives ":/...", which names nothing: no update.
    const QString resolved = drive.isEmpty() ? QString() : kaldor::resolvePath(m_serverFolder);
    m_serverVersion = resolved.isEmpty() ? QString()
                                         : readFirstLine(withSlash(resolved) + QStringLiteral("VERSION.INI"));
    // Byte-wise comparison of the encoded texts.
    const bool due = !m_serverVersion.isEmpty()
                     && kaldor::encode8(m_localVersion) < kaldor::encode8(m_serverVersion);
    // Local "1 02 03" against server "1 02 04" differs first at the last byte, 3 below 4, so an
    // update is due. Equal texts, a later local text or an unreadable server file start kmain
    // instead.
    if (!due) {
        launchMainProgram({QStringLiteral("-v")});
        return Start::MainStarted;
    }
    // The not-due return above leaves the drive form in m_serverFolder; the update works with the
    // resolved path.
    if (!resolved.isEmpty())
        m_serverFolder = withSlash(resolved);
    loadMessageTable();
    return Start::UpdateDue;
}

QString CUpdaterApp::messageFilePath() const
{
    return m_programFolder + QStringLiteral("translations/")
           + (m_pkgKbn == 1 ? QStringLiteral("binrefr_01.ini") : QStringLiteral("binrefr_00.ini"));
}

bool CUpdaterApp::loadMessageTable()
{
    QMap<QString, QString>& table = messageTable();
    // Cleared before the file is opened, so a failed load leaves no texts of an earlier one.
    table.clear();
    QFile f(messageFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The first "=" splits the line: "A=b=c" gives key "A" and text "b=c". Searching the raw
        // bytes works because "=" does not occur as the second byte of a Shift-JIS character.
        const int eq = line.indexOf('=');
        if (line.isEmpty() || eq < 0)
            continue;
        table.insert(kaldor::fromSjis(line.left(eq)), kaldor::fromSjis(line.mid(eq + 1)));
    }
    return true;
}

QString CUpdaterApp::lookupMessage(const QString& key)
{
    QString text = messageTable().value(key);
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}

void CUpdaterApp::clearMessageTable()
{
    messageTable().clear();
}

bool CUpdaterApp::isMainProgramRunning()
{
    return kaldor::NamedMutex::isHeldElsewhere(QStringLiteral("kmain"));
}

void CUpdaterApp::setLauncher(Launcher l)
{
    // An empty Launcher tests false in launchMainProgram(), which brings the program runner back.
    launcher() = std::move(l);
}

void CUpdaterApp::launchMainProgram(const QStringList& parameters) const
{
    const QString program = m_programFolder + QStringLiteral("kmain");
    if (launcher()) {
        launcher()(program, parameters);
        return;
    }
    kaldor::runProgram(program, parameters, kaldor::RunMode::Detached, m_programFolder);
}
