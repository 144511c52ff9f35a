// Drive letters, Windows-form paths and the containment check.
//
// The installation root stands for drive C:; other letters come from the
// drive table. Every path that settings, data or code give in Windows form
// ("D:/kaldor/qemdata/...", "C:\KALDOR\DOVO\DOZIRO.INI", "..\TEMP\") goes
// through resolvePath().
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace kaldor {

enum class DriveKind { Fixed, Cdrom, Remote, Removable };

struct Drive {
    QChar letter;        // upper case 'A' ... 'Z'
    QString folder;      // absolute folder that stands for the drive's root
    DriveKind kind = DriveKind::Fixed;
    bool volume = false; // a volume of its own, mounted at folder (not a folder of another disk)
};

// The one drive table of the process. It is read on first use from
// drives.ini in the program folder:
//     [Drives]
//     C=/srv/kaldor
//     E=/media/cdrom
//     EType=cdrom            (fixed|cdrom|remote|removable; default fixed)
//     EVolume=yes            (a volume mounted at the folder: there only
//                             while mounted; default no)
//     [Shares]
//     box/share=/mnt/box     (UNC names "\\box\share\..." map here)
// The environment variable KALDOR_DRIVES ("C=/path;E=/path;EType=cdrom")
// overrides the file letter by letter. Without an entry for C:, C: is the
// installation root (two levels above the program folder).
class DriveTable {
public:
    static DriveTable& instance();

    // Reads drives.ini and KALDOR_DRIVES again (drops changes made by set()).
    void reload();
    // Replaces the table by exactly these entries (tests, set-up programs).
    void clear();
    void set(QChar letter, const QString& folder, DriveKind kind = DriveKind::Fixed);
    void remove(QChar letter);
    void setShare(const QString& uncName, const QString& folder);

    bool has(QChar letter) const;
    QString folder(QChar letter) const;      // "" when the letter is not in the table
    DriveKind kind(QChar letter) const;      // Fixed when the letter is not in the table
    QList<QChar> letters() const;            // in alphabetical order
    QList<Drive> drives() const;             // in alphabetical order
    // Letters after the given one ('C' gives D: onwards), alphabetical.
    QList<QChar> lettersAfter(QChar letter) const;
    // Folder of a UNC share "box/share" (case-insensitive), "" when unknown.
    QString shareFolder(const QString& uncName) const;

    static DriveKind kindFromName(const QString& name);   // unknown names: Fixed
    static QString kindName(DriveKind kind);

private:
    DriveTable();
    void load();
    struct Data;
    Data* d;
};

// The program folder: set with setProgramDir(), otherwise the folder of the
// running executable. setProgramDir() also reloads the drive table.
QString programDir();
void setProgramDir(const QString& folder);
// The installation root (drive C: by default): two levels above the program folder.
QString installRoot();

// Maps a drive letter through the drive table, turns "\" into "/", resolves
// "." and ".." segments, makes relative paths absolute against the working
// folder, and matches each segment to an existing entry without regard to
// ASCII case. Segments that do not exist keep the case given; a trailing "/"
// is kept. A letter that is not in the table leaves the path in its
// "X:/..." form (it names nothing that exists). An empty path stays empty.
QString resolvePath(const QString& path);

// Whether a drive is there. A drive that is not mounted leaves its folder
// as an empty folder (its mount point) of the disk beneath: a folder that
// is a mount point is there, even empty (a new drive); one marked as a
// volume of its own is there only while mounted; any other folder is there
// when it holds something. A missing folder never is.
bool driveThere(const Drive& drive);
// Whether a volume is mounted at the folder.
bool isMountPoint(const QString& folder);
// The drive of the table whose folder holds the absolute path (the
// innermost one); false when none does.
bool driveOfPath(const QString& path, Drive* drive);

// Drive letter of a Windows-form path ("e:\x" gives 'E'), a null QChar when none.
QChar driveLetterOf(const QString& path);

// True when path lies strictly below folder, after both are made absolute
// and cleaned, and, for the part of the path that exists, also after
// symbolic links are followed. The one check for paths built from data or
// input.
bool isInside(const QString& folder, const QString& path);

// True for a single path component that is safe to use as a file or folder
// name: not empty, not "." or "..", no "/", "\", ":", NUL or control characters.
bool isSafeName(const QString& component);

// folder + "/" + relative when the result stays inside folder, else "".
QString insidePath(const QString& folder, const QString& relative);

// Removes a file or a whole folder tree. Symbolic links are removed as links,
// never followed. True when nothing of the path is left.
bool removeTree(const QString& path);

// Copies a file or folder tree into target (created as needed, existing files
// overwritten). Symbolic links are not followed and not copied. True on success.
bool copyTree(const QString& source, const QString& target);

// Writes bytes as the file at path: they go to a temporary file beside it,
// which replaces the file once it is complete, so that readers see the old
// file or the new one, never a part. An existing file keeps its permissions.
// The file is not flushed to the disk: for working files that are written
// anew as the session goes on (print-job files). False, with the file as it
// was and nothing left behind, when it cannot be written.
bool writeFileReplacing(const QString& path, const QByteArray& bytes);

} // namespace kaldor
