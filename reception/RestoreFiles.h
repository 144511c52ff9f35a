// File operations of the restore program: undoing what a copy log of the
// reception lists, copying and measuring folder trees, and deleting a
// folder tree that may hold read-only files. They live with the reception's
// because the recovery of an interrupted roll-back, which the reception
// does as well, reverses copy logs too. Paths use "/" separators;
// links are never followed: a link is copied as nothing and removed as a
// link.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QApplication;
class QTextStream;

namespace kaldor {
class Journal;
}

// Undoes the copy log as steps of journal, which the caller commits once
// the whole reversal has gone through, or rolls back: "Add" entries are
// moved aside into holdFolder (under their path below dataFolder), and the
// folders they leave empty are removed (never the data folder itself or
// anything above it); "Upd" entries get their backup copy back (putBack);
// "Del" entries their backup folder tree (putBackTree). Nothing is copied:
// every change is a rename on the data drive, which needs no room there.
// Each reversed entry is written to the roll-back log ("Del,...",
// "Upd,...", "Add,..."). An entry whose data path lies outside dataFolder,
// or whose backup path lies outside backupRoot, is not acted on and stops
// the reversal. headerField0/1 get the copy log's generation name and date.
// 0 done, 1 a restore failed or an entry was refused (the entries before it
// stay reversed in the journal), 9 the copy log cannot be opened.
int reverseChangeList(kaldor::Journal& journal, QTextStream& rollBackLog, const QString& copyLogPath,
                      QString& headerField0, QString& headerField1, const QString& dataFolder,
                      const QString& backupRoot, const QString& holdFolder);

// Puts the backup copy in the place of target as steps of journal: the file
// that stands there is moved to held (kept until the job is finished), then
// the backup copy is moved in. False when the backup copy is not a file,
// a folder stands at target, or a rename fails.
bool putBack(kaldor::Journal& journal, const QString& backup, const QString& target, const QString& held);
// Puts the backup folder tree back at target as steps of journal: moved
// there whole where target is missing, otherwise file by file where
// nothing stands in the way (what stands is left). True when there is no
// backup tree.
bool putBackTree(kaldor::Journal& journal, const QString& backup, const QString& target);

// The pieces of text at each occurrence of separator; with keepSeparator
// each piece but the last keeps its one-character separator. Empty pieces
// between separators stay; a separator at the end gives no empty piece.
QStringList splitText(const QString& separator, const QString& text, bool keepSeparator);

// Copies the tree source into target (created as needed), replacing files
// that exist and making every copy writable; with sizeOnly only adds up
// the file sizes into *size. Each file is copied whole and flushed to the
// disk before it takes its name (the safe writer), so that a file that
// stands in target is always a whole copy. False when source or the drive
// of target cannot be reached, or a copy failed (what was copied stays).
bool copyFolderTree(const QString& source, const QString& target, QApplication* app, bool sizeOnly, quint64* size);
// Copies (or moves) the tree without replacing any file: a file that
// exists in target fails the transfer.
bool transferFolderTree(const QString& source, const QString& target, bool move, QApplication* app);
// The sizes of every file below folder ("/" at the end) together.
quint64 folderTreeSize(const QString& folder);
// Deletes folder ("/" at the end) with everything in it, read-only entries
// included; returns true whatever could not be removed.
bool forceRemoveFolderTree(const QString& folder);
