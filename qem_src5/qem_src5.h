// qem_src5: the group codes.
//
// A group ties a three-character group code to a name, a list of catalogue
// keys (the first three characters of a catalogue code) and a list of
// part-name codes. The groups are kept in two files of the group folder,
// read and written here only:
//
//   "FL49" GCODE.D    one 213-byte record per group (the group line):
//                       0-2    group code
//                       3-62   group name, blank-padded (single-byte text)
//                      63-212  up to 50 catalogue keys of 3 characters
//   "FL48" GHINMEI.D  one 603-byte record per group (the member line):
//                       0-2    group code
//                       3-602  up to 100 part-name codes of 6 characters
//
// The records follow each other without separators. Units of blanks among
// the keys and the codes are empty places.
//
// The programs bind the exports by ordinal, so the ordinals stay fixed:
//
//   ordinal  export
//   1        QEM_GetGroupLine
//   2        QEM_GetGroupHinmeiCodes
//   3        QEM_GetGroupCodeLines
//   4        QEM_PutGroupCodeLines
//   5        QEM_GetGroupMemberLines
//   6        QEM_PutGroupMemberLines
//   7        QEM_GetGroupList
//   8        QEM_PutGroupLines (ours: both files in one step)
//
// A group file that the data-file table cannot name stores code 1000 in
// qem_src0's error record and the export returns false. A group file that
// is not there holds no groups. A record cut off by the end of the file is
// left out. A file that cannot be written stores code 5004 (the engine's
// write failure) with the file's path as text and the export returns false;
// the old file then stays as it was, whole.
#pragma once

#include <QString>
#include <QStringList>

#define QEM_SRC5_EXPORT __attribute__((visibility("default")))

enum QemSrc5Ordinal {
    QEM5_ORD_GetGroupLine = 1,
    QEM5_ORD_GetGroupHinmeiCodes = 2,
    QEM5_ORD_GetGroupCodeLines = 3,
    QEM5_ORD_PutGroupCodeLines = 4,
    QEM5_ORD_GetGroupMemberLines = 5,
    QEM5_ORD_PutGroupMemberLines = 6,
    QEM5_ORD_GetGroupList = 7,
    QEM5_ORD_PutGroupLines = 8
};

namespace qemgroup {
constexpr int CodeLength = 3;
constexpr int NameLength = 60;
constexpr int KeyLength = 3;
constexpr int KeyCount = 50;
constexpr int PartNameCodeLength = 6;
constexpr int PartNameCodeCount = 100;
constexpr int GroupLineLength = CodeLength + NameLength + KeyLength * KeyCount;               // 213
constexpr int MemberLineLength = CodeLength + PartNameCodeLength * PartNameCodeCount;         // 603
constexpr int WriteFailure = 5004;
} // namespace qemgroup

extern "C" {

// 1: the whole group line of the code (compared on three characters,
// blank-padded); an empty text when no group has that code.
QEM_SRC5_EXPORT bool QEM_GetGroupLine(const QString& code, QString* line);
// 2: the 600 characters behind the code in the group's member line; an
// empty text when the group has no member line.
QEM_SRC5_EXPORT bool QEM_GetGroupHinmeiCodes(const QString& code, QString* codes);
// 3: every group line, in file order (the list is emptied first).
QEM_SRC5_EXPORT bool QEM_GetGroupCodeLines(QStringList* lines);
// 4: replaces the group file by the lines, each blank-padded or cut to 213
// bytes.
QEM_SRC5_EXPORT bool QEM_PutGroupCodeLines(QStringList* lines);
// 5: every member line, in file order (the list is emptied first).
QEM_SRC5_EXPORT bool QEM_GetGroupMemberLines(QStringList* lines);
// 6: replaces the member file by the lines, each padded or cut to 603 bytes.
QEM_SRC5_EXPORT bool QEM_PutGroupMemberLines(QStringList* lines);
// 7: the group lines whose catalogue keys hold the key (its first three
// characters), in file order (the list is emptied first).
QEM_SRC5_EXPORT bool QEM_GetGroupList(const QString& key, QStringList* lines);
// 8: replaces both group files, as 4 and 6 do, together: both are written
// or, when either cannot be, neither is (both files stay as they were).
QEM_SRC5_EXPORT bool QEM_PutGroupLines(QStringList* groups, QStringList* members);

} // extern "C"
