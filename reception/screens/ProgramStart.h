// What the mains of the reception and the restore program share.
#pragma once

class QEM_Exception;

namespace ProgramStart {

// A QEM_Exception that reached main: the critical box "Error" with the
// error catalogue's text (the application object is made first when
// there is none yet). The exit code, 1.
int reportFatal(int& argc, char** argv, const QEM_Exception& e);

} // namespace ProgramStart
