// Helpers of the settings screens that bring files into an installation:
// the drives offered for a choice, the shortened path display, the fields
// of fixed-length master records.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class WindowBaseController;

namespace SetupFileKit {

// The menus of the file screens: MN100 with the items MN101 ... MN103,
// MN200 with MN201, MN300 with the screen hard copy MN301, and MN400 with
// the help item of the caption helpItem.
void addFileMenus(WindowBaseController& screen, const QString& helpItem = QStringLiteral("MN401"));

// The roots of the drives of the drive table ("A:/", "C:/" ...), in
// letter order.
QStringList driveRoots();

// The path as the file label shows it: whole below 58 bytes, otherwise a
// head of at most 25 bytes, "......" and a tail of at most 25 bytes, never
// through a double-byte character.
QString shortenedPath(const QString& path);

// A field of width bytes from text: its first width characters, cut to
// width bytes on a character boundary and filled with blanks to exactly
// width bytes (file codec).
QByteArray textField(const QString& text, int width);
// A field of width bytes from the bytes of a fixed-length source: the
// bytes up to the first zero byte, filled with blanks to width.
QByteArray sourceField(const QByteArray& bytes, int width);

// The file as a whole; false (and out empty) when it is no readable file.
bool readWholeFile(const QString& path, QByteArray* out);

// The rows of a CSV source (every line a row, no title line); false when
// the file cannot be read.
bool readCsvRows(const QString& path, QList<QStringList>* rows);

// Creates the folder that holds the file, with its missing parents.
bool makeFolderOf(const QString& file);

// "" when the place (a file or folder in Windows or local form) can be
// reached; otherwise the drive that is away, as the messages name it
// ("E:"): its folder is missing, or it is the empty mount point of a drive
// that is not mounted, or the drive table does not know its letter.
QString unreachableDrive(const QString& place);

// True when the file's owner may not write it (the read-only attribute).
bool isReadOnly(const QString& path);
// Clears the read-only attribute; true when the file is writable after it.
bool clearReadOnly(const QString& path);

} // namespace SetupFileKit

namespace SetupFileKit {

// A folder of this machine in the drive form the screens show ("C:/kaldor/dovo"
// for the program folder when C: is the installation root); the path itself
// when no drive holds it.
QString drivePath(const QString& folder);

} // namespace SetupFileKit
