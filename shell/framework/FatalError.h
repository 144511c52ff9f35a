// The main program's handling of a fatal error (QEM_Exception): the error
// box with the code and the instruction to print the screen and call the
// help desk, as many screen prints as the user asks for, the hard-copy job
// file with the error code, and the report in "../log/syslog.txt".
#pragma once

#include <QString>
#include <functional>

class QEM_Exception;

class FatalErrorHandler {
public:
    // The buttons of the box: the main program's "終了" and "画面印刷",
    // the box shown again after each print; or the settings program's OK
    // and "画面印刷", the box shown once.
    enum class Box { EndOrPrint, OkOrPrintOnce };

    // Runs the handling and returns the exit status, 1. Without an
    // application object it first makes one from argc and argv.
    static int handle(const QEM_Exception& e, int& argc, char** argv, Box box = Box::EndOrPrint);

    // The caption of the box: application title, version text and " : Error".
    static QString caption();

    // Answers the box in place of the user: true for "画面印刷", false for
    // "終了" (tests; an empty function removes it). With KALDOR_AUTO_ANSWER
    // set and no answer function the box goes through the dialog seam and
    // is answered "終了".
    using Answer = std::function<bool(const QString& caption, const QString& text)>;
    static void setAnswer(Answer answer);

    // The screen hard copy: the picture of the screen as
    // "../temp/hardcopy.jpeg", then "qem_prn.exe 3", waited for while the
    // events are processed every 100 ms. False when the print program did
    // not start.
    static bool printScreen();

private:
    static bool ask(const QEM_Exception& e, const QString& text, Box kind);
};
