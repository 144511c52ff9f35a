// Starting another program of the system from a screen
// (WindowBaseController::runProgram).
//
// A request names the program with its fixed arguments ("qem_prn.exe 3",
// "qem_prn.exe 1 G20100", "c:/kaldor/dovo/wexmain.exe -r") and up to ten
// arguments. The command is split into the program and its argument list
// once; the markers "%1" ... "%10" are then filled inside the arguments, so
// that an argument holding blanks, quotes or ";" reaches the program as
// exactly what it is. No shell is involved.
#pragma once

#include <QString>
#include <QStringList>

struct ProgramRequest {
    // Wait modes: 0 start and end this program; 1 hide the screen and wait
    // for the end; 2 start and go on; 3 keep the screen shown, disabled,
    // and wait for the end. Any other value waits as 1 does.
    enum WaitMode { StartAndQuit = 0, HideAndWait = 1, StartAndGoOn = 2, ShowAndWait = 3 };

    QString command;
    int waitMode = HideAndWait;
    QString args[10];

    ProgramRequest() = default;
    // The first ten entries of arguments become arguments 1 to 10.
    ProgramRequest(const QString& command, int waitMode, const QStringList& arguments = QStringList());
};

namespace ProgramRunner {

// The program (first) and its arguments for a request. With "%1" in the
// command, the k-th argument fills every occurrence of the k-th lowest
// marker number of the command (an empty argument removes its marker, and
// an argument that was only a marker disappears); otherwise every
// non-empty argument is appended as an argument of its own.
QStringList commandLine(const ProgramRequest& request);

// The screen language in use when a program was last started.
QString languageAtStart();

// Test seam: called after a waited program in place of the search
// libraries' QEM_ReloadEnvSettings (null restores the library call).
void setSearchSettingsReload(void (*reload)());

} // namespace ProgramRunner
