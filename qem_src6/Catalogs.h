// The catalogue file "F001" read whole, as the catalogue list reads it in
// its sequential mode: this library's own copy of that reader.
#pragma once

#include <QList>
#include <QString>

namespace qem6 {

struct Catalog {
    QString code;      // 6 characters as stored
    QString carName;   // 20 characters as stored
};

// The catalogues whose CD number (bytes 91-92) is the first two characters
// of cdNumber and, unless includeHidden, whose hidden flag (byte 99) is not
// "1", in file order. The plain file, or the enciphered one (last three
// characters "ACD") decoded record by record. False, with code 1000 in the
// error record, when "F001" is not set up; a file that cannot be opened
// throws QEM_Exception 5001 with source and the file's name.
bool readCatalogs(const QString& cdNumber, bool includeHidden, const char* source, int line,
                  QList<Catalog>* out);

} // namespace qem6
