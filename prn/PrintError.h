// The failure record of the print program and its codes.
#pragma once

#include <QString>

// Codes of the print program's failures.
enum PrintErrorCode {
    PrnBadMode = 5001,          // the mode is not '1', '2' or '3'
    PrnBadArguments = 5002,     // no mode, a long mode, no screen id, a bad screen id
    PrnNoList = 5003,           // "<list>" missing
    PrnNoListEnd = 5004,        // the file ends before "</list>"
    PrnBadPrintsize = 5005,     // printsize line missing, misplaced or out of range
    PrnNoHead = 5006,           // "<head>" missing
    PrnNoHeadEnd = 5007,        // the file ends before "</head>"
    PrnCannotOpenFile = 5008,   // the job's text file cannot be opened
    PrnNoPrinter = 5009,        // the printer cannot be started
    PrnHardCopyKey = 5010,      // a hard-copy line lacks its key
    PrnBadPicture = 5011,       // picture or screen image unreadable or empty
    PrnNoPicture = 5012         // the figure's picture file does not exist
};

// Thrown on every failure of a print run. The detail names the message id
// of the failure and, for mark-up errors, the element concerned.
struct Error {
    int code = 0;
    QString detail;

    Error() = default;
    Error(int c, const QString& d) : code(c), detail(d) {}
};
