// qemsetup as a process in a prepared program folder (offscreen, every box
// answered through KALDOR_AUTO_ANSWER), and a second copy started while
// this test process holds the program's mutex and waits for it, as the
// main program and the reception program do.
#include "AppSingleton.h"
#include "FatalError.h"
#include "G90100Ctrl.h"
#include "PelApplication.h"
#include "ProgramRunner.h"

#include "SetupFixture.h"

#include "QemException.h"

#include "LockFile.h"
#include "Runner.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Adds to the base fixture's folder tree a private runtime folder and the real qemsetup binary. A
// test starts the program with launch() and collects its exit status and error output with
// finish(); run() does both in one call. The variables of environment() reach the child processes
// only, so a test that itself plays the running copy sets XDG_RUNTIME_DIR in its own process and
// unsets it at the end.
class SetupProcess : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        runtime = root + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        // Owner-only access (0700) is what the XDG rules ask of a runtime folder.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString program = QStringLiteral(KALDOR_PROGRAM_DIR "/qemsetup");
        // The program itself in the tree's program folder: a hard link, or a
        // copy where the temporary folder is on another file system.
        const QString copy = path(QStringLiteral("qemsetup"));
        // The copy is tried only when link() fails. If both fail, the fatal assertion in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) == 0
                    || QFile::copy(program, copy));
        // Every test starts from a complete ini file; the case of the missing one removes it
        // again.
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\r\nScreenLANG=02\r\nPkgKBN=0\r\nSystemENV=1\r\nAreaLang=0\r\ndebug=1\r\n");
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its process running, so it is killed
        // and waited for here, before the base fixture's own TearDown.
        for (QProcess* p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
        SetupFixture::TearDown();
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KALDOR_AUTO_ANSWER"), QStringLiteral("ok"));
        env.insert(QStringLiteral("KALDOR_DRIVES"), QStringLiteral("C=") + root);
        // Moves the raise address of the child into this test's tree, so a qemsetup the user has
        // open is neither found nor raised.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return env;
    }
    QProcess* launch(const QStringList& args)
    {
        auto* p = new QProcess();
        // Listed before the start, so that TearDown ends and deletes the process however the test
        // goes on.
        processes << p;
        p->setProcessEnvironment(environment());
        p->setWorkingDirectory(prog);
        p->start(path(QStringLiteral("qemsetup")), args);
        p->waitForStarted(5000);
        return p;
    }
    struct Result {
        // -2 means the process did not start or did not finish in time, -1 that it crashed or a
        // signal ended it; any other value is its exit code.
        int status = -2;
        QString err;
    };
    static Result finish(QProcess* p)
    {
        Result r;
        // Call this while QProcess still counts the process as running: waitForFinished() also
        // returns false for one that has already finished, and the status then stays -2 with no
        // error text.
        if (!p->waitForFinished(30000)) {
            p->kill();
            p->waitForFinished(5000);
            return r;
        }
        r.status = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        // Returns only the error output not read before; a caller that has read some already must
        // join the two parts.
        r.err = QString::fromUtf8(p->readAllStandardError());
        return r;
    }
    Result run(const QStringList& args = QStringList()) { return finish(launch(args)); }
    QString raiseAddress() const { return runtime + QStringLiteral("/kaldor/qemsetup.raise"); }

    QString runtime;
    QList<QProcess*> processes;
};

} // namespace

// The three runs share one tree, so the order counts: the ini file goes last because the runs
// before it need it.
TEST_F(SetupProcess, MissingIniUnknownScreenAndFatalErrorEndWithStatusOne)
{
    // A fatal error: the language file of G90300 is missing.
    QFile::remove(path(QStringLiteral("../setfil/LNGKBN.DAT")));
    // The id is passed in lower case while the report below must name G90300, so the case of the
    // argument must not matter.
    const Result fatal = run({QStringLiteral("g90300")});
    EXPECT_EQ(fatal.status, 1);
    EXPECT_TRUE(fatal.err.contains(QStringLiteral("<B>code</B>=5023"))) << qPrintable(fatal.err);
    const QString report = QString::fromUtf8(read(QStringLiteral("../log/syslog.txt")));
    EXPECT_TRUE(report.contains(QStringLiteral("Error  ID    : 5023"))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("Screen ID    : G90300"))) << qPrintable(report);
    // The settings program leaves the main program's process id file alone.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("../WORK/PROCESSID.FIL"))));

    const Result unknown = run({QStringLiteral("G99999")});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("G99999"))) << qPrintable(unknown.err);

    QFile::remove(path(QStringLiteral("DOZIRO.INI")));
    const Result missing = run();
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("File DOZIRO.INI not found. Aborting."))) << qPrintable(missing.err);
}

TEST_F(SetupProcess, SecondCopyRaisesTheFirstAndEnds)
{
    QProcess* first = launch({QStringLiteral("G91500"), QStringLiteral("1A2B")});
    // The first copy answers once its first screen is up.
    QString firstErr;
    QElapsedTimer clock;
    clock.start();
    // waitForReadyRead() watches only the current read channel; without this line it would wait
    // for standard output.
    first->setReadChannel(QProcess::StandardError);
    // Each read empties the buffer, so the text is gathered in firstErr. Running out of the 20
    // seconds is no failure by itself; the check of the raise address after the loop decides.
    while (!firstErr.contains(QStringLiteral("gotoscreenH")) && clock.elapsed() < 20000) {
        first->waitForReadyRead(200);
        firstErr += QString::fromUtf8(first->readAllStandardError());
    }
    ASSERT_TRUE(QFileInfo::exists(raiseAddress())) << qPrintable(firstErr);
    const Result second = run();
    // Status 1 is also that of an error, so the proof of the raise is the first copy still running
    // and its "raisedapp:" line.
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(first->state(), QProcess::Running);
    first->terminate();
    const Result end = finish(first);
    // The status of the first copy is not checked, since terminate() may end it by signal. The
    // line may have come before or after the loop's last read, hence both texts.
    EXPECT_TRUE((firstErr + end.err).contains(QStringLiteral("raisedapp:"))) << qPrintable(firstErr + end.err);
}

TEST_F(SetupProcess, ASecondCopyStartedWhileTheFirstWaitsRaisesItAndTheFirstGoesOn)
{
    // This process is the running settings program: it holds the mutex and
    // shows G90100, and waits for a program that starts qemsetup again.
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    QStringList debug;
    setDebugMode(true);
    // A message handler is a plain function pointer, so the lambda cannot capture anything and
    // reaches the list through a static pointer. It points to a local list and must be null again
    // before the test ends.
    static QStringList* sink = nullptr;
    sink = &debug;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (sink)
            *sink << m;
    });
    {
        // The block ends the guard before the handler is put back, so messages from its release
        // are still gathered.
        AppSingleton guard(QStringLiteral("qemsetup"), false, false);
        ASSERT_TRUE(guard.mayRun());
        start();
        auto* menu = ctrl();
        // The main program's starts of the settings program reach it.
        for (const char* command : {"qemsetup.exe", "qemsetup.exe G90200", "qemsetup.exe G90300", "qemsetup.exe G91500"}) {
            // Only builds the command line and starts nothing. The first word, "qemsetup.exe",
            // must resolve to the qemsetup of the test's tree.
            const QStringList line = ProgramRunner::commandLine(ProgramRequest(QLatin1String(command), 3));
            EXPECT_EQ(kaldor::resolveProgram(line.first()), path(QStringLiteral("qemsetup"))) << command;
        }
        // Starts a real second copy. It can end only if this process answers its raise request
        // while it waits for it.
        menu->runProgram(ProgramRequest(QStringLiteral("qemsetup.exe G90200"), ProgramRequest::ShowAndWait));
        // After the wait the window takes input again, and the front screen is still G90100, not
        // the G90200 named in the command.
        EXPECT_TRUE(front()->getWindow()->isEnabled());
        EXPECT_EQ(frontName(), QStringLiteral("G90100"));
    }
    qInstallMessageHandler(previous);
    sink = nullptr;
    setDebugMode(false);
    qunsetenv("XDG_RUNTIME_DIR");
    // Exactly one raise, from the one program started above.
    EXPECT_TRUE(debug.filter(QStringLiteral("raisedapp:")).size() == 1) << qPrintable(debug.join(QLatin1Char('\n')));
}

TEST_F(SetupProcess, TheRaiseAddressIsTheUsersAloneAndAnswersOnlyARaiseLine)
{
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // The lock of this process may have been taken by an earlier test, in
    // another folder: the folder of the address is made here.
    QDir().mkpath(runtime + QStringLiteral("/kaldor"));
    {
        AppSingleton guard(QStringLiteral("qemsetup"), false, false);
        ASSERT_TRUE(guard.mayRun());
        start();
        const QByteArray address = QFile::encodeName(AppSingleton::serverName(QStringLiteral("qemsetup")));
        struct stat st;
        ASSERT_EQ(::stat(address.constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        // The mask drops the file type bits; what remains must be read and write for the owner and
        // nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        // Sends the parts one after the other and reads what comes back
        // until the running copy closes the connection.
        const auto ask = [&](const QList<QByteArray>& parts) {
            // The running copy lives in this same thread, so a blocking call here would stop the
            // event loop that has to answer it.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_un to{};
            to.sun_family = AF_UNIX;
            std::memcpy(to.sun_path, address.constData(), size_t(address.size()));
            EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
            QByteArray answer;
            bool closed = false;
            for (const QByteArray& part : parts) {
                // MSG_NOSIGNAL turns a connection already closed into an error instead of a
                // SIGPIPE that would end the test program. Handling events after each part lets
                // the copy see "rai" alone before "se" arrives.
                EXPECT_EQ(::send(fd, part.constData(), size_t(part.size()), MSG_NOSIGNAL), ssize_t(part.size()));
                QCoreApplication::processEvents();
            }
            QElapsedTimer clock;
            clock.start();
            while (!closed && clock.elapsed() < 3000) {
                QCoreApplication::processEvents();
                char chunk[16];
                // Zero bytes mean the copy has closed the connection; EAGAIN means nothing has
                // come yet. Another error, such as a reset after closing with unread input, counts
                // as closed too.
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n > 0)
                    answer.append(chunk, int(n));
                else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                    closed = true;
            }
            ::close(fd);
            EXPECT_TRUE(closed);
            return answer;
        };
        struct Case {
            const char* name;
            QList<QByteArray> parts;
            QByteArray answer;
        };
        // The order matters: the last raise shows that the copy still answers after a refused
        // request and a 300-byte line without an end, which gets no answer at all.
        const Case cases[] = {
            {"a raise", {"raise\n"}, "1\n"},
            {"a raise in two parts", {"rai", "se\r\n"}, "1\n"},
            {"another request", {"close\n"}, "0\n"},
            {"an overlong line", {QByteArray(300, 'r')}, ""},
            {"a raise after them", {"raise\n"}, "1\n"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(ask(c.parts), c.answer) << c.name;
    }
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(SetupFixture, FatalBoxPrintsTheScreenOnceThroughThePrintProgram)
{
    // The print program records its arguments.
    write(QStringLiteral("qem_prn"), "#!/bin/sh\necho \"[$*]\" >> \"$(dirname \"$0\")/../log/qem_prn.args\"\n");
    // The script appends, so a second print would leave a second line and the comparison with the
    // single "[3]" would fail.
    QFile::setPermissions(path(QStringLiteral("qem_prn")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=0\nSystemENV=1\n");
    start({QStringLiteral("G91500")});
    int asked = 0;
    // Takes the place of the box. Answering true leads to the print, and the box must not come
    // back afterwards: asked stays at 1.
    FatalErrorHandler::setAnswer([&asked](const QString& caption, const QString& text) {
        ++asked;
        EXPECT_TRUE(caption.endsWith(QStringLiteral(" : Error")));
        EXPECT_TRUE(text.startsWith(QStringLiteral("<B>code</B>=5011<br>")));
        return true;
    });
    int argc = 1;
    char name[] = "qemsetup";
    char* argv[] = {name, nullptr};
    const int status = FatalErrorHandler::handle(QEM_Exception(5011, 42, QStringLiteral("setup/x.cpp"), QString()), argc,
                                                 argv, FatalErrorHandler::Box::OkOrPrintOnce);
    // The answer function refers to the local counter, so it must not outlive this test.
    FatalErrorHandler::setAnswer({});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(read(QStringLiteral("../log/qem_prn.args")), QByteArray("[3]\n"));
    const QString report = QString::fromUtf8(read(QStringLiteral("../log/syslog.txt")));
    EXPECT_TRUE(report.contains(QStringLiteral("Error  ID    : 5011"))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("-History     : G91500(0)"))) << qPrintable(report);
    // The hard-copy job file carries the error code.
    EXPECT_TRUE(read(QStringLiteral("../TEMP/HARDCOPY.PRN")).contains("ErrorCode=05011"));
}
