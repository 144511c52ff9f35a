// Starting programs: a program and an argument list through QProcess, never
// through a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace kaldor {

// "qem_prn.exe" or "C:\KALDOR\DOVO\qem_prn.exe" names the program qem_prn in
// the program folder; a Windows-form path goes through resolvePath(); a
// plain name that exists in the program folder is taken from there; any
// other name is returned as given (QProcess then searches PATH).
QString resolveProgram(const QString& name);

// Splits a command text ("qem_prn.exe 1 G50100", "\"a b.exe\" x") into the
// program and its arguments: blanks separate, double quotes group.
QStringList splitCommandLine(const QString& commandLine);

enum class RunMode {
    Wait,       // start and wait for the program to end
    Detached    // start and return at once; the program outlives the caller
};

struct RunResult {
    bool started = false;
    bool crashed = false;
    bool timedOut = false;
    int exitCode = -1;
    qint64 pid = 0;
    QString error;       // text of the failure, "" on success
};

// Starts program (through resolveProgram()) with exactly these arguments in
// workingDir ("" = the current folder). With RunMode::Wait it waits up to
// timeoutMs (-1 = no limit) and kills the program when the time runs out.
RunResult runProgram(const QString& program, const QStringList& arguments,
                     RunMode mode = RunMode::Wait, const QString& workingDir = QString(),
                     int timeoutMs = -1);
// splitCommandLine() and runProgram().
RunResult runCommandLine(const QString& commandLine, RunMode mode = RunMode::Wait,
                         const QString& workingDir = QString(), int timeoutMs = -1);

} // namespace kaldor
