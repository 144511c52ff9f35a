// The link patterns of the settings program: one ini file per pattern,
// "../SAVE/" + name + ".pat", that tells the main program's hand-over which
// program to start, where to write the link file, in which format and with
// which items (LinkRecords in link/ reads it). The items come from the
// item catalogue "../setfil/Add_Item.ini" ([S01] ... vehicle items,
// [H01] ... part-number items, each with Name and len).
//
// The file is 8-bit text, one line per entry, each line ended by a single
// line feed; its program, folder, file name and separator keep the
// package's set of the clerk's text, which the last line of [HEADER] names
// where it is not the file codec (PatternFile.h):
//
//   [HEADER]
//   PGName=<program, as typed>
//   Dir=<folder with "\" separators and a trailing "\">
//   FileName=<link file name>
//   FKBN=1 (fixed length; then "TOKEN= ") or 2 (separated values)
//   TOKEN=<separator>
//   Codec=ISO-8859-1 (the overseas package, for a text beyond ASCII)
//   [01]
//   ID=S03
//   LEN=17
//   ...
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CEnvSettings;

namespace LinkPattern {

struct Header {
    QString program;
    QString folder;
    QString fileName;
    bool separated = false;
    QString separator;
};

struct Item {
    QString id;
    QString length;
};

// The save folder and the item catalogue's path.
QString saveFolder();
QString catalogueFile();
// "../SAVE/" + name + ".pat".
QString patternFile(const QString& name);

// The folder as stored: "/" turned into "\", a "\" appended unless the
// text is blank or ends with one already.
QString storedFolder(const QString& folder);
// The whole text of a pattern file.
QString fileText(const Header& header, const QList<Item>& items);
// Writes the text, encoded in the package's set, in one piece through a
// temporary file; false when the file cannot be written (the old one then
// stays as it was).
bool writeFile(const QString& path, const QString& text);

// The pattern names of the folder: the files whose names contain ".pat",
// sorted without regard to case, the last four characters removed, blank
// results left out.
QStringList patternNames(const QString& folder);

// The id of the first catalogue section of the family ("S" or "H") whose
// Name is name; the first section without a Name when none matches.
QString idOfName(const CEnvSettings& catalogue, QChar family, const QString& name);
// "S" or "H" and two digits of n.
QString sectionName(QChar family, int n);
// The two-digit item section name "01" ...
QString itemSection(int n);

// The characters a pattern or link-file name must not hold.
const QString& forbiddenNameCharacters();

} // namespace LinkPattern
