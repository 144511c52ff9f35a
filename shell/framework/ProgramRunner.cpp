/*
 * Starts another program for a screen and puts the screen right afterwards. commandLine turns the
 * request into a program and its arguments. runProgram then notes the language, disables or hides
 * the window, and starts the program detached or waits for it, depending on the wait mode. Except
 * when this program is to quit, appRestored follows: it brings the window back, reloads the
 * settings and switches the language if it changed meanwhile. The two share m_waitMode and
 * g_languageAtStart, which runProgram must set first.
 */
#include "ProgramRunner.h"

#include "LanguageSwitch.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "EnvSettings.h"
#include "MiscUtil.h"
#include "Dialogs.h"
#include "KeptPaths.h"
#include "Paths.h"
#include "Runner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLibrary>
#include <QMap>
#include <QProcess>

#include <algorithm>

namespace {

QString g_languageAtStart;
void (*g_reloadHook)() = nullptr;

const char kHardCopyCommand[] = "qem_prn.exe 3";
constexpr int kWaitStepMs = 100;

// Marker number at position i of text ("%1" ... "%99", two digits when
// both are digits); 0 when no marker starts there. *length gets its size.
int markerAt(const QString& text, int i, int* length)
{
    // At most two digits count: "%12" gives 12 with length 3, "%1a" gives 1 with length 2, and
    // "%123" gives 12 and leaves the 3 as text. "%0" gives 0 and so stays ordinary text.
    if (text.at(i) != QLatin1Char('%') || i + 1 >= text.size() || !text.at(i + 1).isDigit())
        return 0;
    int n = text.at(i + 1).digitValue();
    int len = 2;
    if (i + 2 < text.size() && text.at(i + 2).isDigit()) {
        n = n * 10 + text.at(i + 2).digitValue();
        len = 3;
    }
    *length = len;
    return n;
}

// A hook, when set, takes the place of the library function.
void reloadSearchSettings()
{
    if (g_reloadHook) {
        g_reloadHook();
        return;
    }
    using Reload = void (*)();
    static Reload fn = nullptr;
    // The lookup is made once, even if it fails. The function pointer stays good after lib goes
    // out of scope, since QLibrary's destructor does not unload the library.
    static bool tried = false;
    if (!tried) {
        tried = true;
        QLibrary lib(kaldor::programDir() + QStringLiteral("/libqem_src0"));
        fn = reinterpret_cast<Reload>(lib.resolve("QEM_ReloadEnvSettings"));
        if (!fn)
            qDebug("runProgram: QEM_ReloadEnvSettings not found: %s", qPrintable(lib.errorString()));
    }
    if (fn)
        fn();
}

} // namespace

ProgramRequest::ProgramRequest(const QString& c, int mode, const QStringList& arguments) : command(c), waitMode(mode)
{
    // Arguments past the tenth are ignored.
    for (int i = 0; i < 10 && i < arguments.size(); ++i)
        args[i] = arguments.at(i);
}

namespace ProgramRunner {

QStringList commandLine(const ProgramRequest& request)
{
    QStringList tokens = kaldor::splitCommandLine(request.command);
    if (tokens.isEmpty())
        return tokens;
    // Without "%1" the arguments go to the end in their order; empty ones are left out and leave
    // no gap.
    if (!request.command.contains(QLatin1String("%1"))) {
        for (const QString& a : request.args) {
            if (!a.isEmpty())
                tokens << a;
        }
        return tokens;
    }

    // The marker numbers in the command, lowest first; the k-th argument
    // belongs to the k-th of them.
    QList<int> numbers;
    for (const QString& t : qAsConst(tokens)) {
        for (int i = 0; i < t.size(); ++i) {
            int len = 0;
            const int n = markerAt(t, i, &len);
            if (n > 0) {
                if (!numbers.contains(n))
                    numbers << n;
                i += len - 1;
            }
        }
    }
    // Sorting pairs arguments with marker numbers, not with positions. For "prog %3 /f:%1" and the
    // arguments A and B, the numbers are 1 and 3, so 1 gets A and 3 gets B, and the result is
    // prog, B, /f:A.
    std::sort(numbers.begin(), numbers.end());
    QMap<int, QString> fill;
    for (int k = 0; k < 10 && k < numbers.size(); ++k)
        fill.insert(numbers.at(k), request.args[k]);

    // Filling comes after the splitting, so an argument with blanks stays one token. Inserted text
    // is not searched for markers again.
    QStringList out;
    for (const QString& t : qAsConst(tokens)) {
        QString result;
        bool hadMarker = false;
        for (int i = 0; i < t.size(); ++i) {
            int len = 0;
            const int n = markerAt(t, i, &len);
            if (n > 0 && fill.contains(n)) {
                result += fill.value(n);
                hadMarker = true;
                i += len - 1;
            } else {
                result += t.at(i);
            }
        }
        // A token that consisted only of markers with empty arguments disappears, while "/f:%1"
        // with an empty argument remains as "/f:".
        if (hadMarker && result.isEmpty())
            continue;
        out << result;
    }
    return out;
}

QString languageAtStart() { return g_languageAtStart; }

void setSearchSettingsReload(void (*reload)()) { g_reloadHook = reload; }

} // namespace ProgramRunner

// Returns 0, or -1 once a failed start has been reported to the user.
int WindowBaseController::runProgram(ProgramRequest request)
{
    // Kept for appRestored, which has no access to the request.
    m_waitMode = request.waitMode;
    QStringList argv = ProgramRunner::commandLine(request);
    const QString program = argv.isEmpty() ? QString() : argv.takeFirst();

    // Must come before the switch below, which may disable or hide the window. Waiting events are
    // handled first, so that outstanding repaints are in the picture.
    if (request.command == QLatin1String(kHardCopyCommand)) {
        // The print program's screen hard copy: the screen as it is now.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitStepMs);
        MiscUtil::saveScreenShot(QStringLiteral("../temp/hardcopy.jpeg"), QStringLiteral("JPEG"));
    }
    g_languageAtStart = getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));

    WindowBase* window = m_window;
    // To be called before the window is disabled, because that takes the focus away; appRestored
    // gives it back through restoreFocus.
    auto rememberFocus = [window]() {
        if (window)
            window->setLastFocusWidget(QApplication::focusWidget());
    };
    auto startDetached = [&program, &argv]() {
        if (program.isEmpty())
            return false;
        const kaldor::RunResult r = kaldor::runProgram(program, argv, kaldor::RunMode::Detached);
        if (!r.started)
            qDebug("runProgram: %s", qPrintable(r.error));
        return r.started;
    };
    // Waits for the end in steps of 100 ms with the events processed in
    // between: the event loop keeps running on this thread.
    bool startFailed = false;
    auto startAndWait = [&program, &argv, &startFailed]() {
        if (program.isEmpty())
            return;
        QProcess process;
        process.setProgram(kaldor::resolveProgram(program));
        process.setArguments(argv);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // The program reads end of file at once instead of waiting for input; its output goes to
        // this program's own channels.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(-1)) {
            qDebug("runProgram: cannot start %s: %s", qPrintable(program), qPrintable(process.errorString()));
            startFailed = true;
            return;
        }
        while (!process.waitForFinished(kWaitStepMs)) {
            // waitForFinished also returns false when the process has already ended, for instance
            // while events were processed. Without this test the loop would then never stop.
            if (process.state() == QProcess::NotRunning)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitStepMs);
        }
    };

    switch (request.waitMode) {
    case ProgramRequest::StartAndQuit:
        // A program that does not start leaves this one running.
        if (startDetached())
            QCoreApplication::exit(0);
        else
            startFailed = true;
        break;
    // The window is disabled only during the start; appRestored enables it again at once.
    case ProgramRequest::StartAndGoOn:
        rememberFocus();
        if (window)
            window->setEnabled(false);
        startFailed = !startDetached();
        appRestored();
        break;
    case ProgramRequest::ShowAndWait:
        rememberFocus();
        if (window)
            window->setEnabled(false);
        // Lets the disabled window be repainted before the start, which blocks until the program
        // is running.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitStepMs);
        startAndWait();
        appRestored();
        break;
    // Any other mode waits as well, but with the window hidden.
    default:
        rememberFocus();
        if (window) {
            window->setEnabled(false);
            window->hide();
        }
        startAndWait();
        appRestored();
        break;
    }
    if (window)
        window->update();
    if (startFailed) {
        // The clerk learns which program is missing; the screen stays usable.
        const QString name = program.isEmpty() ? request.command : program;
        const QString id = QStringLiteral("ME000100");
        const QString text = WindowBase::fillMessage(ScreenTexts::current().message(id), QDir::toNativeSeparators(name),
                                                      QString(), QString(), QString());
        kaldor::Dialogs::critical(window ? static_cast<QWidget*>(window->getWindow()) : nullptr, id, getScreenTitle(),
                                  text);
        return -1;
    }
    return 0;
}

// Runs after a failed start too, so the window does not stay disabled or hidden.
void WindowBaseController::appRestored()
{
    WindowBase* window = m_window;
    if (window) {
        window->setEnabled(true);
        // A program that runs on beside this one keeps the foreground: the window is enabled but
        // not raised.
        if (m_waitMode != ProgramRequest::StartAndGoOn) {
            window->show();
            window->setFocus();
            window->bringToForeground();
        }
        // The disabled window let its keyboard go: the widget that had it
        // takes it again (a program that goes on beside this one too).
        window->restoreFocus();
    }
    // The program may have set up, received or removed data: names of files
    // found or missed before are looked up afresh.
    kaldor::forgetResolvedPaths();
    if (CEnvSettings* env = ShellEnv::settings())
        env->reload();
    reloadSearchSettings();
    // Read only after both reloads and compared with the value noted before the start, so the
    // language is switched only when the two differ.
    const QString language = getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
    if (language != g_languageAtStart) {
        if (CLanguageSwitch* languageSwitch = CLanguageSwitch::instance())
            languageSwitch->set(language);
    }
}
