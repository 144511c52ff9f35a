// qem_src2: part names and part-name codes.
//
// Every part of the catalogue carries a six-character part-name code. The
// part-name file ("F008", HINMEI<lang>.DAT: 66-byte records, code 0-5, name
// 6-65 in Shift-JIS, blank-padded or NUL-terminated) holds the name of each
// code; the part-name-code file ("F041", HCD<cat>.DAT: 10-byte records,
// figure number 0-3, code 4-9) lists for each code the figures of the
// exploded diagrams in which a part of that name is drawn.
//
// All exports are C functions (C calling convention) exported by name; the
// importers bind them by ordinal, so the ordinals stay fixed:
//
//   ordinal  export
//   2        QEM_GetHinmeiCodeList
//   3        QEM_GetHinmei
//   64       QEM_GetHinmei2
//   70       QEM_HinmeiCDKensaku
//   71       QEM_HinmeiCDKensaku2
//   80       QEM_GetHinmei3
//   81       QEM_GetHinmeiClear
//   -        QEM_GetHinmeiGeneration (bound by name only)
//
// A look-up whose data file is not set up stores code 1000 in qem_src0's
// error record and returns false; callers read the record right after the
// call (QEM_GetErrorStatus) and take 1000 as "no data". Engine failures and
// exhausted memory are thrown as QEM_Exception with the source name
// ".\srch201" (code list and both searches) or ".\srch202" (name look-ups);
// only the name cache behind QEM_GetHinmei catches them.
//
// Out lists are appended to, never emptied first.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#define QEM_SRC2_EXPORT __attribute__((visibility("default")))

enum QemSrc2Ordinal {
    QEM2_ORD_GetHinmeiCodeList = 2,
    QEM2_ORD_GetHinmei = 3,
    QEM2_ORD_GetHinmei2 = 64,
    QEM2_ORD_HinmeiCDKensaku = 70,
    QEM2_ORD_HinmeiCDKensaku2 = 71,
    QEM2_ORD_GetHinmei3 = 80,
    QEM2_ORD_GetHinmeiClear = 81
};

// One part-name code with its name and figure numbers.
struct QEM_HinmeiCodeRec {
    QString hinmeiCode;          // six-character part-name code
    QString hinmei;              // part name
    QList<QByteArray> figNos;    // figure numbers, four bytes each, in file order
    QString tag;                 // the caller's text, the same on every record of one call
};
using QEM_HinmeiCodeList = QList<QEM_HinmeiCodeRec>;

extern "C" {

// 3: the name of code (exactly as given, not stripped) through the process's
// name cache. False, with code 1000 and the name untouched, when the
// part-name file is not set up. A code that the file lacks gives true and an
// empty name (cached as well). A failure while reading the file gives true
// and an empty name, and nothing is cached.
QEM_SRC2_EXPORT bool QEM_GetHinmei(const QString& code, QString& name);

// 81: empties the name cache.
QEM_SRC2_EXPORT void QEM_GetHinmeiClear();

// How many times the name cache behind QEM_GetHinmei has been emptied or
// has answered a name that it did not keep (its files could not be read),
// after looking at the part-name files as a look-up does (a replaced file
// empties it). A cache in front of QEM_GetHinmei keeps the number with its
// names and drops them when it moves.
QEM_SRC2_EXPORT int QEM_GetHinmeiGeneration();

// 80: the name of code read from the file, without the cache. An empty
// master receives the master and index names of "F008" from the data-file
// table; both are given back to the caller. The name is the first record's
// name field (up to a NUL, at most 60 characters, blanks kept); it is left as
// it was when the code is absent, and emptied when the data or index file
// cannot be opened (true in both cases). False, with code 1000, when the
// file is not set up.
QEM_SRC2_EXPORT bool QEM_GetHinmei3(const QString& code, QString& name, QString& master,
                                    QString& index);

// 64: as QEM_GetHinmei3 with the part-name file of the given language (the
// data language when empty); the cache is not used.
QEM_SRC2_EXPORT bool QEM_GetHinmei2(const QString& code, QString& name, const QString& language);

// 2: the part-name codes of codeText with their figure numbers, from the
// part-name-code file of the catalogue and data-set component. codeText is
// one code, or a prefix followed by "*" (at least three characters before
// the "*"; a shorter one gives false without an error record). Every record
// appended carries name and tag.
QEM_SRC2_EXPORT bool QEM_GetHinmeiCodeList(const QString& catalogue, const QString& codeText,
                                           QEM_HinmeiCodeList& out, const QString& component,
                                           const QString& name, const QString& tag);

// 70: part-name-code search, either by code text (as QEM_GetHinmeiCodeList,
// then every element of out, also those the caller put there, gets its name
// and the tag) or by the words of nameText split at the regular expression
// separator (the viewer passes "[ 　]"): every code whose name holds all the
// words, with its figure numbers. Both texts empty, or both given: false.
QEM_SRC2_EXPORT bool QEM_HinmeiCDKensaku(const QString& catalogue, const QString& component,
                                         const QString& codeText, const QString& nameText,
                                         const QString& tag, QEM_HinmeiCodeList& out,
                                         QString separator);

// 71: part-name-code search over the part-name file answering two parallel
// lists: by code text (one code, or a prefix followed by "*"; "*" alone
// gives every code) or by a name text (two bytes or more: every word split
// at blanks and ideographic spaces must occur in the name; one character:
// the names that contain it). Both texts are stripped first; both empty, or
// both given: false. Codes and names are appended to alike; on code 1000
// (not set up) neither list is touched.
QEM_SRC2_EXPORT bool QEM_HinmeiCDKensaku2(const QString& codeText, const QString& nameText,
                                          QStringList& codes, QStringList& names);

} // extern "C"
