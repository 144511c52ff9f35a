/*
 * Lets one copy of a program run per named lock and passes a second start on to the first. The
 * constructor tries the lock; the winner listens on a local socket, while a loser either replaces
 * the running copy or sends it "raise" and is marked as not allowed to run. On the listening side
 * RaiseServer accepts connections and gives each to a RaiseRequest, which raises a window and
 * answers. The lock must be held before listening starts, because listening removes whatever
 * socket file lies at the address.
 */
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
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <limits>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The lock of this process; held until the process ends.
kaldor::NamedMutex* g_lock = nullptr;

// Falls back to the id itself, so a dialog still shows something when the text is empty.
QString messageText(const QString& id)
{
    const QString text = ScreenTexts::current().message(id);
    return text.isEmpty() ? id : text;
}

// The address of a local socket; false when the path does not fit.
bool socketAddress(const QString& path, sockaddr_un* address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The name must be shorter than sun_path: the byte left over stays zero from the memset and
    // ends the string.
    if (name.isEmpty() || size_t(name.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Picks a top-level window whose caption contains the application title and brings it to the
// front; false when none matches.
bool raiseOwnWindow()
{
    const QString title = SystemProperties::getApplicationTitle();
    QWidget* match = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isWindow() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        const QString caption = w->windowTitle();
        if (caption.isEmpty() || !caption.contains(title))
            continue;
        // The first match is kept even if hidden, but a later visible one replaces it. The search
        // ends early at the active window.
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
    // The modal dialog is raised after its window; in the other order the window could cover the
    // dialog that blocks it.
    if (popup && popup != match) {
        popup->raise();
        popup->activateWindow();
    }
    return true;
}

// One copy's request: a line, answered with "1" (raised) or "0", after
// which the connection closes. A longer line or the copy's end closes it
// unanswered.
class RaiseRequest : public QObject {
public:
    RaiseRequest(int fd, QObject* parent) : QObject(parent), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &RaiseRequest::readSome);
    }
    ~RaiseRequest() override { ::close(m_fd); }

private:
    // Runs each time data arrives and collects it in m_line, since a stream socket may deliver one
    // line in several pieces.
    void readSome()
    {
        char chunk[64];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        // Nothing to read at the moment is no error; the request stays open for the next
        // activation.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n <= 0) {
            finish();
            return;
        }
        m_line.append(chunk, int(n));
        const int end = m_line.indexOf('\n');
        if (end < 0) {
            // Limits what a sender without a line end can pile up: four full chunks make 256 bytes
            // and are still kept, one more byte closes the connection.
            if (m_line.size() > 256)
                finish();
            return;
        }
        // The window is touched only if the text is exactly "raise" after trimming; anything else
        // is answered with "0".
        const bool raised = m_line.left(end).trimmed() == "raise" && raiseOwnWindow();
        const char* answer = raised ? "1\n" : "0\n";
        // Two bytes into an empty socket buffer: the send does not block.
        (void)::send(m_fd, answer, 2, MSG_DONTWAIT | MSG_NOSIGNAL);
        finish();
    }
    void finish()
    {
        // This runs inside the notifier's own signal, so deletion is left to the event loop, and
        // the notifier is switched off so it cannot fire again before then.
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_line;
};

// The running copy's side: a local socket in the user's own lock folder on
// which another copy asks this one to bring its window to the front.
class RaiseServer : public QObject {
public:
    explicit RaiseServer(QObject* parent) : QObject(parent) {}
    ~RaiseServer() override
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(QFile::encodeName(m_path).constData());
        }
    }

    // An address left behind is removed first (the caller holds the lock,
    // so no other copy listens there). The socket file is the user's alone.
    bool listen(const QString& path, QString* error)
    {
        sockaddr_un address;
        if (!socketAddress(path, &address)) {
            *error = QStringLiteral("the address is too long");
            return false;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        ::unlink(address.sun_path);
        // The mode is narrowed before listen(), because no connection can be made until the socket
        // listens.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 8) != 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            ::unlink(address.sun_path);
            return false;
        }
        // Set only after full success, so the destructor of a server that failed to listen closes
        // and unlinks nothing.
        m_fd = fd;
        m_path = path;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &RaiseServer::acceptAll);
        return true;
    }

private:
    void acceptAll()
    {
        // Takes every waiting connection in one activation; the non-blocking socket ends the loop
        // with an error once none is left.
        for (;;) {
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // The request deletes itself when finished; as a child of the server it also goes if
            // the server goes first.
            new RaiseRequest(client, this);
        }
    }

    int m_fd = -1;
    QString m_path;
};

// Waits until the socket is ready for events (poll's), for up to ms
// milliseconds in all.
bool waitFor(int fd, short events, QElapsedTimer& clock, int ms)
{
    for (;;) {
        // Worked out anew on each pass, so interruptions do not lengthen the wait: with ms 3000
        // and 1200 already elapsed, poll gets 1800.
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, int(left));
        if (rc > 0)
            return (p.revents & events) != 0 || (p.revents & (POLLHUP | POLLERR)) != 0;
        if (rc == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

// Signal 0 delivers nothing and only checks the process; EPERM means that it exists but may not be
// signalled.
bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

QString AppSingleton::processIdFile() { return kaldor::resolvePath(QStringLiteral("../WORK/PROCESSID.FIL")); }

bool AppSingleton::writeProcessId(quint32 pid)
{
    QFile f(processIdFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Written byte by byte, so the file does not depend on the machine's byte order: process id
    // 4660 (0x1234) becomes 34 12 00 00.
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
    // The casts to quint8 keep bytes from 0x80 up from being sign-extended into the higher bytes.
    return quint32(quint8(b[0])) | quint32(quint8(b[1])) << 8 | quint32(quint8(b[2])) << 16
           | quint32(quint8(b[3])) << 24;
}

bool AppSingleton::isRunningCopy(quint32 pid)
{
    // Zero is what readProcessId() returns on failure, and a number beyond pid_t would turn
    // negative; kill() takes zero and negative numbers as process groups.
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
    // Only the file names are compared, so the same program started from another folder counts as
    // a copy too.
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
    // This copy must not run whether or not the other one managed to raise its window, so the
    // result is not used.
    m_mayRun = false;
    raiseRunningApp();
}

AppSingleton::~AppSingleton() = default;

// The lock object is shared by the whole process and made once, with the name of the first caller.
// It outlives the AppSingleton, so destroying that does not release the lock.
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

// Ends the running copy and takes over its lock. True means that the lock is held and the caller
// may start listening; each false sends the constructor on to raising the running copy instead.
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
    // The file may be left from an ended process whose number now belongs to something else, so
    // the id is checked before any signal is sent.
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
    // Tries the lock every 50 ms. After 5 seconds a process that still exists gets SIGKILL, once;
    // after 10 seconds the replacement is given up.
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
    // Overwrites the ended copy's id, so the next replacement finds this process.
    writeProcessId(quint32(::getpid()));
    return true;
}

// A failure to listen is only logged: the program runs on, but later copies cannot raise its
// window.
void AppSingleton::startServer()
{
    if (!QCoreApplication::instance())
        return;
    // Owned by the application object, so it keeps listening after the AppSingleton is gone.
    auto* server = new RaiseServer(QCoreApplication::instance());
    const QString address = serverName(m_name);
    QString error;
    if (!server->listen(address, &error)) {
        qWarning("AppSingleton: cannot listen on %s: %s", qPrintable(address), qPrintable(error));
        delete server;
    }
}

bool AppSingleton::raiseRunningApp()
{
    sockaddr_un address;
    if (!socketAddress(serverName(m_name), &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    bool raised = false;
    // A local socket connects at once or not at all; a full backlog refuses
    // with EAGAIN, and the connection is tried again for up to a second.
    int rc = -1;
    for (;;) {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (rc == 0 || (errno != EAGAIN && errno != EINTR) || clock.elapsed() >= 1000)
            break;
        QThread::msleep(20);
    }
    if (rc == 0 && ::send(fd, "raise\n", 6, MSG_NOSIGNAL) == 6) {
        QByteArray answer;
        // The answer gets its own 3 seconds, however long connecting took.
        clock.restart();
        while (!answer.contains('\n') && waitFor(fd, POLLIN, clock, 3000)) {
            char chunk[16];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            // The other side closed without a full answer, which counts as not raised.
            if (n <= 0)
                break;
            answer.append(chunk, int(n));
        }
        const qsizetype end = answer.indexOf('\n');
        // Only a complete line counts; a "1" without its line end leaves the result false.
        raised = end >= 0 && answer.left(end).trimmed() == "1";
    }
    ::close(fd);
    return raised;
}
