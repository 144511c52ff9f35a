// File operations of the reception and restore programs: the catalogue
// data folder, the system lock file, zip extraction, folder creation and
// removal, the application of a delivery's send list with its moves into
// the backup folder, the sum of the send list's sizes, and a size text.
//
// Paths are Qt strings with "/" as separator; relative and Windows-form
// paths resolve through the drive table against the working folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QTextStream;

// drive + ":/kaldor/qemdata/" (kaldorFolder) or drive + ":/VEDAZUV3/qemdata/".
QString receptionDataFolder(bool kaldorFolder, const QString& drive);
// Whether the data folder can be reached: it is there, or its drive is and
// only folders on it are missing (Journal::folderReachable). A drive that
// is not there (its folder missing, or an empty mount point) cannot.
bool dataFolderReachable(const QString& dataPath);
// receptionDataFolder, both folders created when missing; "" when one
// cannot be created or the drive cannot be reached. While a journal of a
// job on the data folder is open nothing is made: the job may have renamed
// the folder away, and its recovery gives it back.
QString receptionDataPath(bool kaldorFolder, const QString& drive);

// mode 0 creates the empty file dataPath + "qemsys.loc", mode 1 deletes it
// (both true whatever happened); any other mode false.
bool setSystemLock(const QString& dataPath, int mode);

// Called before an entry's file is created, and with a path ending in "/"
// before each missing folder is made; false refuses the entry (and fails
// the extraction). The reception run records the file or folder in its
// journal here and moves an existing file aside.
using UnzipGuard = std::function<bool(const QString& fullPath)>;

// unzipArchive with a counter of its own.
bool unzipFiles(const QString& archive, const QString& destination, bool record, QStringList* list, int mode,
                const QString& member, QString* reason = nullptr);

// Extracts the entries of the archive below destination (ending with "/"):
// all of them, or those whose base name equals member without regard to
// ASCII case. An entry name is taken as Shift-JIS unless its UTF-8 flag is
// set; "\" counts as "/". Only stored and deflated entries without
// encryption are read. An absolute name, a drive letter, a ".." segment, a
// link entry, an encrypted entry or one of another method fails the
// extraction before anything is written; a path that leaves the
// destination, an entry that cannot be read or created, a written size or
// CRC other than the entry's and a short write fail it too (files written
// before stay). With a guard each file is the run's own and is written to
// the disk, and then the folders that changed are (a failed flush fails the
// extraction); without one each file replaces what stands there as a whole,
// not flushed (work copies). The unpacked size of a zip64 entry is its
// 64-bit size. *reason (when given) then names the entry (or folder) and
// why, "" for an archive that cannot be opened. record: list gets each file written
// (member empty) or the entry's folder below destination with its trailing
// "/" (member given), sorted; root entries record nothing. *count counts the
// files created. mode 9 deletes the archive afterwards (also after a
// failure). True when at least one matching entry was written and nothing
// failed.
bool unzipArchive(int* count, const QString& archive, const QString& destination, bool record, QStringList* list,
                  int mode, const QString& member, const UnzipGuard& guard = UnzipGuard(),
                  QString* reason = nullptr);

// Creates every missing folder of the folder part of path (up to its last
// "/"); true when the folder exists afterwards.
bool makeFolderPath(const QString& path);
// The absolute, drive-mapped form of path.
QString absolutePath(const QString& path);
// Deletes the folder and everything in it; links are removed, never followed.
bool removeFolderTree(const QString& folder);
// As removeFolderTree, but files named keepName stay, and the folder itself
// (and each sub-folder) is removed only with removeFolder.
bool removeFolderTreeExcept(const QString& folder, const QString& keepName, bool removeFolder);

// The place of a send-list path below the data folder ("/frame/x" gives
// "/FL/x", "/image/x" gives "/JP/image/x", ...).
QString sendListTarget(const QString& path);

// Called before each move of a data file into the backup folder (the
// journal of the run); false stops the send list as a failed move.
using MoveGuard = std::function<bool(const QString& dataFile, const QString& backupFile)>;

// Applies workFolder + "templist.dat": writes an "Add" or "Upd" line per
// record to the copy log and moves every file that exists into
// dataPath + "backup/" + generationName. 0 every move done; 1 a move failed
// (the rest were still tried); 6 a file could not be moved out of the way
// or a path leaves the data folder or the backup folder (stopped); 8 a
// backup folder could not be created (stopped); 9 the send list is missing
// or unreadable.
int applySendList(QTextStream* copyLog, const QString& dataPath, const QString& workFolder,
                  const QString& generationName, const MoveGuard& guard = MoveGuard());

// Sum of the size fields (characters 30-48) of folder + "/templist.dat";
// *lines = number of records. 0 when the file cannot be opened. A field
// that is not a number counts as 0 (a path reaching character 30 makes it
// so); -1 when a field holds a number that no file size can be (negative,
// too large, infinite, not a number) or the sum leaves the 64-bit range: a
// damaged delivery.
qint64 sendListTotalSize(const QString& folder, int* lines);

// "1 KB", "1.52 KB", "3.1 MB", ... of a byte count.
QString sizeText(qint64 bytes);

QString toSlashPath(const QString& path);
// out = the first n bytes as text in the file codec, ending early at a zero byte.
void leftText(const char* bytes, int n, QString* out);

// Moves source to target by a rename (never across file systems). 0 moved;
// 1 too little room on the target's drive or the move failed (both logged);
// 3 an existing target was not deleted; 4 source does not exist.
int moveFileLogged(const QString& source, const QString& target);

// True when something (also a dangling link) exists at path; links are not followed.
bool pathExists(const QString& path);
// Lets pending window events run for up to 100 ms, so that the screen is
// repainted during long operations.
void letEventsRun();

// The unpacked size of every entry of the archive together; -1 when it
// cannot be read.
qint64 archiveUnpackedSize(const QString& archive);

// A run's stamp "yyyy/MM/dd hh:mm:ss" as the 14 digits that name its logs.
QString stampDigits(QString stamp);
