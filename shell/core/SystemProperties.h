// Program-wide texts and pictures: the application title, the program
// version, the data version part of every caption, the program icon and
// the shared record of screen settings.
#pragma once

#include <QPixmap>
#include <QString>

// Screen settings shared by the program start, the windows and the
// data-file table's boxes.
struct ScreenDefaults {
    QPixmap applicationIcon;     // window icon of the program's boxes
};

class SystemProperties {
public:
    // "カルドル電子カタログシステム", translated in the context SystemProperties.
    static QString getApplicationTitle();
    // First line of VERSION.INI in the working folder (of
    // "C:/KALDOR/DOVO/VERSION.ini" when that is missing), read once. When
    // neither can be read a critical box says so and the program ends with
    // status 1.
    static QString getVersion();
    // The built-in 16 x 16 program picture (null without a GUI application).
    static QPixmap applicationIcon();
    // The process-wide record of screen settings.
    static ScreenDefaults& getScreenDefaults();
    // The data version part of every caption ("JP:20240315", or the
    // delivery text " CA:20240315(NEW) ZW:20240301(OLD)"), computed anew
    // on every call.
    static QString dataVersionText();

    // The reception and restore programs read DOZIRO.INI, VERSION.INI and
    // the message files only from the folder they were started in: with
    // this set, no second place (C:/KALDOR/DOVO/...) is tried.
    static void setStartFolderOnly(bool on);
    static bool startFolderOnly();
};
