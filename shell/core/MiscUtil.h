// Stateless helpers of the programs: text cutting for fixed-column output,
// file copy with drive checks, the system-information texts, the start
// mode, a message box usable before any screen exists, input-method and
// line-edit settings, the wait cursor, the screen hard copy, bringing a
// window to the front and a numeric key of a text.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QtGlobal>

class QAbstractItemView;
class QCoreApplication;
class QWidget;

class MiscUtil {
public:
    // Start modes (setStartMode from the program start).
    enum StartMode { StartUnset = 0, StartFromKp58 = 100, StartOverseas = 200, StartNormal = 900 };

    // Results of copyFile().
    enum CopyResult {
        CopyOk = 0,
        CopyNoSpace = 1,         // target drive lacks room, or a write failed
        CopyDriveReadOnly = 2,   // target drive not writable
        CopyTargetFailed = 3,    // target cannot be created
        CopySourceFailed = 4     // source cannot be opened or read
    };

    // The leading part of text that fits width print columns; a character
    // takes as many columns as it has bytes in the file codec (Shift-JIS:
    // half-width katakana one, kanji two). A double-width character that
    // would cross the width ends the text.
    static QString fitToWidth(QString text, int width);
    // Splits text at line feeds (dropping empty lines) and cuts each line
    // into pieces of at most width bytes in the file codec, never through a
    // double-byte character; every piece is preceded by "\n" and the result
    // ends with "\n".
    static QString wrapText(QString text, int width);

    static int getStartMode();
    static void setStartMode(int mode);

    // Copies source to target in blocks of bufferSize bytes through a
    // temporary file beside the target, which replaces the target only when
    // the whole file was written. Returns a CopyResult.
    static int copyFile(QString source, QString target, int bufferSize);
    // True when the target's drive has strictly more free bytes than the
    // source file's size.
    static bool hasEnoughDiskSpace(QString source, QString target);
    // True when the drive of path (its folder in the drive table, or the
    // nearest existing folder) is writable; a CD-ROM drive never is.
    static bool isOnWritableDrive(QString path);
    // Free and total bytes of the file system that holds path.
    static void getDiskSpace(QString path, quint64* freeBytes, quint64* totalBytes);

    static QString getProcessorName();
    static QString getWindowsVersion();      // the operating system's name
    static QString getMemoryStatus();

    // A modal box with one OK button through the dialog seam, after any
    // input grab of a screen change has ended.
    static void messageBox(QMessageBox::Icon icon, QString caption, QString text);

    // Input method of a line edit: 0 none; 3 native (kana-kanji) input with
    // prediction; other odd values direct single-byte input; even values
    // leave the widget as it is.
    static void setImeMode(QWidget* widget, int mode);
    // Stacks (true) or removes (false) the application's wait cursor.
    static void setWaitCursor(bool on);
    // Saves a picture of the program's own visible windows (never other
    // programs' windows) under the file name in "../TEMP/", in the Qt image
    // format given ("JPEG").
    static void saveScreenShot(QString fileName, QString format);
    // The first line edit among the widget's descendants gets the maximum
    // length, and with 2 the shared month validator "[1-9]|1[0-2]".
    static void setLineEditMode(QWidget* widget, int maxLength);
    // Enables the table when it has at least one row, disables it otherwise.
    static void enableIfRows(QAbstractItemView* table);
    static bool stubTrue(QString) { return true; }

    // ---- recursive folder copies (FolderCopy.cpp), used by the settings
    // program's data set-up. Source and target are folders in Windows or
    // local form; mode 1 moves (every source entry copied is removed),
    // any other mode copies. With an application object, its pending
    // events are processed for up to 100 ms before each file. Hidden
    // entries (names beginning with ".") and symbolic links are never
    // copied, moved or followed. Each answers false at the first failure;
    // what was copied before it stays.
    // copyFolder never replaces an existing target file (the copy fails).
    static bool copyFolder(QString source, QString target, int mode, QCoreApplication* app);
    // copyFolderTree replaces existing target files, read-only ones too;
    // false when the source folder does not exist. Every file is written to
    // a hidden temporary file beside its target (".name.qemcopy") and takes
    // the target's place by a rename once it is complete on the disk, so an
    // old file is never removed before its successor is whole.
    static bool copyFolderTree(QString source, QString target, int mode, QCoreApplication* app);
    // The worker of copyFolderTree (the source itself is not tested).
    static bool copyFolderEntries(QString source, QString target, int mode, QCoreApplication* app);
    // One file as the folder copies copy it: an existing target fails the
    // copy unless replace is set; a failed write leaves the target as it
    // was (the old file, or none) and no temporary file.
    static bool copyFolderFile(QString source, QString target, bool replace);
    // A stop asked for (from an event handler while a copy runs) ends the
    // copy before its next file, with false; it stays asked for until
    // cleared.
    static void requestFolderCopyStop(bool stop);
    static bool folderCopyStopRequested();
    // Test seam: called with the target file's path before each file is
    // written (by the folder copies and by the settings program's other
    // writes of data files); false makes that file's write fail like a full
    // disk would (null restores the plain copy).
    using FolderCopyHook = bool (*)(const QString& targetFile);
    static void setFolderCopyHook(FolderCopyHook hook);
    static FolderCopyHook folderCopyHook();
};

// The line breaking of the table cells of the technical-catalogue and
// accessory screens: existing line breaks stay; within a line a break goes
// before the first character whose preceding part of the line is longer
// than limit bytes in the file codec (so a line of single-byte characters
// holds limit + 1 of them). Double breaks become single ones and one break
// at the end is dropped; texts of one character or less stay as they are.
QString wrapCellText(const QString& text, int limit);

// A number from 0 to 16,777,214 for a text, the same on every run (the
// picture cache names its files with it in hexadecimal).
int textKey(const QString& text);

// Shows, raises and activates the window; true when it is visible and not
// minimised afterwards.
bool bringToForeground(QWidget* window);
