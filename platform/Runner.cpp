/*
 * Turns a program name or a command text into a running process, with no shell in between.
 * runCommandLine() splits the text and hands its first part and the rest to runProgram(), which
 * gets the file from resolveProgram() and then either detaches the program or waits for it.
 * Failures are not thrown: they come back in the RunResult, whose flags tell how far the run got.
 */
#include "Runner.h"

#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace kaldor {

namespace {

bool hasExeSuffix(const QString& name)
{
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

QString withoutExe(const QString& name)
{
    return hasExeSuffix(name) ? name.left(name.size() - 4) : name;
}

bool isProgramFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

} // namespace

QString resolveProgram(const QString& name)
{
    QString n = name.trimmed();
    if (n.isEmpty())
        return n;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool hasPath = n.contains(QLatin1Char('/')) || driveLetterOf(n) != QChar();
    if (hasPath) {
        const QString resolved = resolvePath(n);
        if (hasExeSuffix(resolved)) {
            // The name without ".exe" wins when that file exists, and also when neither file does;
            // the ".exe" file is taken only when it alone exists.
            const QString plain = resolvePath(withoutExe(resolved));
            if (isProgramFile(plain) || !isProgramFile(resolved))
                return plain;
        }
        return resolved;
    }
    const QString prog = programDir();
    if (hasExeSuffix(n)) {
        const QString plain = resolvePath(prog + QLatin1Char('/') + withoutExe(n));
        if (isProgramFile(plain))
            return plain;
        const QString exact = resolvePath(prog + QLatin1Char('/') + n);
        if (isProgramFile(exact))
            return exact;
        return plain;
    }
    const QString inProg = resolvePath(prog + QLatin1Char('/') + n);
    if (isProgramFile(inProg))
        return inProg;
    return n;
}

QStringList splitCommandLine(const QString& commandLine)
{
    return QProcess::splitCommand(commandLine);
}

RunResult runProgram(const QString& program, const QStringList& arguments, RunMode mode,
                     const QString& workingDir, int timeoutMs)
{
    RunResult result;
    const QString exe = resolveProgram(program);
    if (exe.isEmpty()) {
        result.error = QStringLiteral("no program given");
        return result;
    }
    QProcess proc;
    proc.setProgram(exe);
    proc.setArguments(arguments);
    if (!workingDir.isEmpty())
        proc.setWorkingDirectory(resolvePath(workingDir));
    if (mode == RunMode::Detached) {
        // A detached program finds end of file on its input instead of sharing the caller's.
        proc.setStandardInputFile(QProcess::nullDevice());
        qint64 pid = 0;
        result.started = proc.startDetached(&pid);
        result.pid = pid;
        // exitCode 0 means here only that the start succeeded; the program's own exit code is not
        // waited for.
        if (!result.started)
            result.error = QStringLiteral("cannot start %1").arg(exe);
        else
            result.exitCode = 0;
        return result;
    }
    proc.setProcessChannelMode(QProcess::ForwardedChannels);
    proc.start(QIODevice::ReadWrite);
    if (!proc.waitForStarted(-1)) {
        result.error = proc.errorString();
        return result;
    }
    result.started = true;
    result.pid = proc.processId();
    // End of file on its input keeps a program that reads standard input from waiting forever.
    proc.closeWriteChannel();
    if (!proc.waitForFinished(timeoutMs)) {
        // waitForFinished() also returns false for a process that has already ended, so the state
        // decides whether this is a timeout.
        if (proc.state() != QProcess::NotRunning) {
            result.timedOut = true;
            proc.kill();
            // kill() only sends the signal; this wait lets the process end before proc is
            // destroyed.
            proc.waitForFinished(-1);
            result.error = QStringLiteral("%1 did not end in time").arg(exe);
            // A timed-out run carries both timedOut and crashed, and exitCode keeps its initial
            // -1.
            result.crashed = true;
            return result;
        }
    }
    result.crashed = proc.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : proc.exitCode();
    if (result.crashed)
        result.error = proc.errorString();
    return result;
}

RunResult runCommandLine(const QString& commandLine, RunMode mode, const QString& workingDir, int timeoutMs)
{
    QStringList parts = splitCommandLine(commandLine);
    if (parts.isEmpty()) {
        RunResult r;
        r.error = QStringLiteral("no program given");
        return r;
    }
    const QString program = parts.takeFirst();
    return runProgram(program, parts, mode, workingDir, timeoutMs);
}

} // namespace kaldor
