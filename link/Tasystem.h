// The dealer-link unit of kmain. Every screen controller owns one
// (WindowBaseController::getTasystem). It decides the first screen when a
// dealer system starts kmain and reads that system's vehicle file, and it
// writes the files that kmain hands to the dealer programs, all from and
// into the link-order lines of the common data (CommonData::link...):
//
//   ../WORK/SYARYO.DAT   read and deleted on a start with "-r3" (kp58 system)
//   ../WORK/RENKEI.FIL   read and deleted on a start with "-r" (overseas link)
//   ../WORK/HONYAKU.DAT  the part lines for the kp58 system; kmain ends
//   ../WORK/INTFACE.FIL  the order file of the WEX and RUX programs
//   ../WORK/INTFACE.RMK  its remarks file (WEX)
//   ../rendou/BUPKG.FIL  the parts-dealer start file
//   the export file of the active link pattern ([ENVSET] Pattern)
//
// File errors of the link files are fatal (QEM_Exception 5023 open, 5012
// write, 5026 an unreadable SYARYO.DAT); a pattern export that cannot be
// written is reported on the screen and starts nothing.
#pragma once

#include <QString>

class WindowBaseController;

class Tasystem {
public:
    explicit Tasystem(WindowBaseController* screen = nullptr);
    ~Tasystem();
    Tasystem(const Tasystem&) = delete;
    Tasystem& operator=(const Tasystem&) = delete;

    // The screen that a dealer system's start opens ("G30100", "G30101",
    // "G10100"); "" for a normal start.
    QString firstScreen();

    // HONYAKU.DAT for the kp58 system, then the end of kmain. For "G10100"
    // the file is empty, and it is written only after a start by the kp58
    // system.
    void writeHonyakuFile(const QString& screenId);

    // INTFACE.FIL from the part lines, each write anew; with a request kind
    // its header record stands in front.
    void writeIntfaceFile(const QString& requestKind = QString());
    // INTFACE.FIL and, unless the caller is a technical or accessory screen
    // or the dealer set-up file turns it off, INTFACE.RMK.
    void writeLinkFiles(const QString& screenId);
    // BUPKG.FIL in ../rendou/.
    void writeBupkgFile();

    // The export file of the active link pattern, then its program. False
    // when the pattern name is not a plain name or the export file cannot
    // be written (both shown on the screen; nothing is started then).
    bool exportByPattern();

    // Installs the hooks through which every screen controller gets its
    // own Tasystem (done once when the library loads).
    static bool installLinkHooks();

private:
    QString readSyaryo();
    QString readRenkei();
    void report(const QString& messageId, const QString& arg = QString());

    WindowBaseController* m_screen;
};
