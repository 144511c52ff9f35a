#include "AppSingleton.h"

#include "ScreenTexts.h"

#include "SystemProperties.h"

#include "Dialogs.h"
#include "LockFile.h"
#include "Paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <limits>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock of this process; held until the process ends.
kaldor::NamedMutex* g_lock = nullptr;

QString messageText(const QString& id)
{
    const QString text = ScreenTexts::current().message(id);
    return text.isEmpty() ? id : text;
}

// The running copy's side: brings the program's window to the front when
// another copy asks.
class RaiseServer : public QLocalServer {
public:
    explicit RaiseServer(QObject* parent) : QLocalServer(parent)
    {
        setSocketOptions(QLocalServer::UserAccessOption);
        connect(this, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QLocalSocket::readyRead, s, [s] {
                    if (!s->canReadLine())
                        return;
                    const QByteArray request = s->readLine().trimmed();
                    const bool raised = request == "raise" && raiseOwnWindow();
                    s->write(raised ? "1\n" : "0\n");
                    s->flush();
                    s->disconnectFromServer();
                });
            }
        });
    }

    static bool raiseOwnWindow()
    {
        const QString title = SystemProperties::getApplicationTitle();
        QWidget* match = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
                continue;
            const QString caption = w->windowTitle();
            if (caption.isEmpty() || !caption.contains(title))
                continue;
            if (!match || w->isVisible())
                match = w;
            if (w == QApplication::activeWindow())
                break;
        }
        if (!match)
            return false;
        qDebug("raisedapp:%s", qPrintable(match->windowTitle()));
        QWidget* popup = QApplication::activeModalWidget();
        if (match->isMinimized())
            match->showNormal();
        match->raise();
        match->activateWindow();
        if (popup && popup != match) {
            popup->raise();
            popup->activateWindow();
        }
        return true;
    }
};

bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

QString AppSingleton::processIdFile() { return kaldor::resolvePath(QStringLiteral("../WORK/PROCESSID.FIL")); }

bool AppSingleton::writeProcessId(quint32 pid)
{
    QFile f(processIdFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const char bytes[4] = {char(pid & 0xFF), char((pid >> 8) & 0xFF), char((pid >> 16) & 0xFF),
                           char((pid >> 24) & 0xFF)};
    return f.write(bytes, 4) == 4;
}

quint32 AppSingleton::readProcessId()
{
    QFile f(processIdFile());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray b = f.readAll();
    if (b.size() != 4)
        return 0;
    return quint32(quint8(b[0])) | quint32(quint8(b[1])) << 8 | quint32(quint8(b[2])) << 16
           | quint32(quint8(b[3])) << 24;
}

bool AppSingleton::isRunningCopy(quint32 pid)
{
    if (pid == 0 || pid > quint32(std::numeric_limits<pid_t>::max()) || pid_t(pid) == ::getpid())
        return false;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    struct stat st;
    if (::stat(QFile::encodeName(proc).constData(), &st) != 0 || st.st_uid != ::getuid())
        return false;
    QString exe = QFileInfo(proc + QStringLiteral("/exe")).symLinkTarget();
    if (exe.isEmpty())
        return false;
    // A program file replaced while the program runs shows as deleted.
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    const QString own = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
    return !own.isEmpty() && QFileInfo(exe).fileName() == own;
}

QString AppSingleton::serverName(const QString& name)
{
    return kaldor::NamedMutex::lockFolder() + QLatin1Char('/') + name + QStringLiteral(".raise");
}

AppSingleton::AppSingleton(const QString& name, bool replace, bool recordProcessId) : m_name(name)
{
    if (takeLock()) {
        // The first copy. A failed write only makes a later replacement fail.
        if (recordProcessId)
            writeProcessId(quint32(::getpid()));
        startServer();
        return;
    }
    if (replace && replaceRunningCopy()) {
        startServer();
        return;
    }
    m_mayRun = false;
    raiseRunningApp();
}

AppSingleton::~AppSingleton() = default;

bool AppSingleton::takeLock()
{
    if (g_lock && g_lock->isLocked())
        return true;
    if (!g_lock)
        g_lock = new kaldor::NamedMutex(m_name);
    if (g_lock->tryLock())
        return true;
    // A lock that cannot even be opened counts as none: this copy runs.
    return !QFileInfo(QFileInfo(g_lock->filePath()).absolutePath()).isWritable();
}

bool AppSingleton::replaceRunningCopy()
{
    if (!QFileInfo::exists(kaldor::resolvePath(QStringLiteral("../WORK/RENKEI.FIL"))))
        return false;
    const QString title = SystemProperties::getApplicationTitle();
    const QString version = SystemProperties::getVersion();
    if (kaldor::NamedMutex::isHeldElsewhere(QStringLiteral("qemsetup"))) {
        kaldor::Dialogs::critical(nullptr, QStringLiteral("MB910700"), title + version + QStringLiteral(" : Error"),
                                  messageText(QStringLiteral("MB910700")));
        return false;
    }
    if (!kaldor::Dialogs::question(nullptr, QStringLiteral("MB910701"), title + version,
                                   messageText(QStringLiteral("MB910701")), true))
        return false;
    // Only a running copy of this program of the same user is ended.
    const quint32 pid = readProcessId();
    if (!isRunningCopy(pid)) {
        kaldor::Dialogs::critical(nullptr, QStringLiteral("MB910702"), title + version + QStringLiteral(" : Error"),
                                  messageText(QStringLiteral("MB910702")));
        return false;
    }
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return false;
    // The running copy's lock goes with its process.
    QElapsedTimer clock;
    clock.start();
    bool killed = false;
    while (!takeLock()) {
        if (!killed && clock.elapsed() > 5000) {
            if (processExists(pid_t(pid)))
                ::kill(pid_t(pid), SIGKILL);
            killed = true;
        }
        if (clock.elapsed() > 10000)
            return false;
        QThread::msleep(50);
    }
    writeProcessId(quint32(::getpid()));
    return true;
}

void AppSingleton::startServer()
{
    if (!QCoreApplication::instance())
        return;
    auto* server = new RaiseServer(QCoreApplication::instance());
    const QString address = serverName(m_name);
    // This copy holds the lock, so an address left behind is stale.
    QLocalServer::removeServer(address);
    if (!server->listen(address)) {
        qWarning("AppSingleton: cannot listen on %s: %s", qPrintable(address), qPrintable(server->errorString()));
        delete server;
    }
}

bool AppSingleton::raiseRunningApp()
{
    QLocalSocket socket;
    socket.connectToServer(serverName(m_name));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("raise\n");
    socket.flush();
    QElapsedTimer clock;
    clock.start();
    while (!socket.canReadLine() && clock.elapsed() < 3000)
        if (!socket.waitForReadyRead(int(3000 - clock.elapsed())))
            break;
    const bool raised = socket.canReadLine() && socket.readLine().trimmed() == "1";
    socket.disconnectFromServer();
    return raised;
}
