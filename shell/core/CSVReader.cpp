/*
 * Reads a comma-separated file whole and turns each non-blank line into a list of fields, held in
 * memory for access by row and column. Both readers share the file reading, the line splitting and
 * the range-checked access. CCSVReader filters rows while loading, so its row numbers count kept
 * rows only, whereas CIndexedCSVReader keeps the rows and maps key fields to row numbers for later
 * look-ups. A file that cannot be opened leaves a warning and a reader with no rows, which callers
 * notice only through a row count of 0.
 */
#include "CSVReader.h"

#include "Codec.h"
#include "Paths.h"

#include <QFile>

namespace {

QString fieldAt(const QList<QStringList>& rows, unsigned row, unsigned column)
{
    // Compared as unsigned, so a negative number passed by a caller wraps to a huge one and is
    // refused here too.
    if (rows.isEmpty() || row >= unsigned(rows.size())) {
        qWarning("CCSVReader::at : invalid row : %d", int(row));
        return QStringLiteral("");
    }
    const QStringList& fields = rows.at(int(row));
    if (column >= unsigned(fields.size())) {
        qWarning("CCSVReader::at : invalid col : %d (row: %d)", int(column), int(row));
        return QStringLiteral("");
    }
    return fields.at(int(column));
}

bool readWhole(const QString& fileName, QByteArray* bytes)
{
    QFile f(kaldor::resolvePath(fileName));
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("ccsvreader : file not found");
        return false;
    }
    *bytes = f.readAll();
    // Without this the last field of a line in CIndexedCSVReader would keep a carriage return,
    // since inner lines are not trimmed there.
    bytes->replace("\r\n", "\n");
    return true;
}

} // namespace

CCSVReader::CCSVReader(const QString& fileName, int keyIndex_, QStringList searched_, bool quoted, int matchMode)
    : keyIndex(keyIndex_)
{
    // Drops one leading empty entry only: a list of just "" becomes empty and filters nothing,
    // while "" followed by "A" still filters on "A".
    if (!searched_.isEmpty() && searched_.first().isEmpty())
        searched_.removeFirst();
    searched = searched_;

    QByteArray bytes;
    if (!readWhole(fileName, &bytes))
        return;
    int lineNo = 0;
    for (const QByteArray& raw : bytes.split('\n')) {
        ++lineNo;
        // Trimming comes before splitting, so blanks go at the ends of the line but stay around
        // inner commas.
        const QString line = kaldor::decode8(raw).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = splitLine(line, quoted);
        if (!isInSearchedList(fields, matchMode))
            continue;
        if (fields.isEmpty()) {
            qWarning("CCSVReader::CCSVReader : file %s line %d : no data fields", qPrintable(fileName), lineNo);
            continue;
        }
        rows.append(fields);
    }
}

QStringList CCSVReader::splitLine(const QString& line, bool quoted)
{
    if (!quoted)
        return line.split(QLatin1Char(','));
    // Walked with a position: a long line is read once, not copied again for
    // every field.
    QStringList fields;
    const int size = line.size();
    int pos = 0;
    for (;;) {
        if (pos < size && line.at(pos) == QLatin1Char('"')) {
            const int close = line.indexOf(QLatin1Char('"'), pos + 1);
            if (close < 0) {
                // No closing quote: the rest of the line is the field.
                fields.append(line.mid(pos + 1));
                break;
            }
            fields.append(line.mid(pos + 1, close - pos - 1));
            if (close == size - 1)
                break;
            // For "a,b",c the closing quote is at 4, so the next field starts at 6. For "a", the
            // position becomes 4, the line's size, and the code below adds the empty last field.
            pos = close + 2;   // past the quote and the separator after it
            continue;
        }
        const int comma = line.indexOf(QLatin1Char(','), pos);
        if (comma < 0) {
            fields.append(line.mid(pos));
            break;
        }
        fields.append(line.mid(pos, comma - pos));
        pos = comma + 1;
    }
    return fields;
}

bool CCSVReader::isInSearchedList(QStringList fields, int matchMode) const
{
    if (searched.isEmpty())
        return true;
    // A negative keyIndex also ends here, as the cast makes it larger than any field count.
    // Without a filter the check is never reached, so short rows are then kept.
    if (unsigned(fields.size()) <= unsigned(keyIndex)) {
        qWarning("CCSVReader::isInSearchedList : fields list too short for keyIndex");
        return false;
    }
    const QString& key = fields.at(keyIndex);
    for (const QString& value : searched) {
        if (matchMode == 1 ? key.contains(value) : key == value)
            return true;
    }
    return false;
}

unsigned CCSVReader::rowCount() const
{
    return unsigned(rows.size());
}

unsigned CCSVReader::columnCount() const
{
    // Rows are not padded to a common length, so a later row may have fewer or more fields; at()
    // checks against the row it reads.
    return rows.isEmpty() ? 0u : unsigned(rows.first().size());
}

QString CCSVReader::at(unsigned row, unsigned column) const
{
    return fieldAt(rows, row, column);
}

CIndexedCSVReader::CIndexedCSVReader(const QString& fileName, int keyIndex_, QStringList searched_, bool quoted)
    : searched(searched_), keyIndex(keyIndex_)
{
    QByteArray bytes;
    if (!readWhole(fileName, &bytes))
        return;
    // Stripped at its start and end only: inner lines keep their blanks.
    const QString text = kaldor::decode8(bytes).trimmed();
    int rowNo = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = CCSVReader::splitLine(line, quoted);
        if (fields.isEmpty())
            continue;
        // Blank lines take no number, so number n is always rows[n - 1]. A caller must subtract 1
        // from a result of find() before passing it to at() or fields(): 3 means row 2.
        ++rowNo;
        // A row too short to have the key field is kept and filed under an empty key, so the
        // numbering stays in step with rows.
        const QString key = unsigned(keyIndex) < unsigned(fields.size()) ? fields.at(keyIndex) : QString();
        index[key].append(rowNo);
        rows.append(fields);
    }
}

unsigned CIndexedCSVReader::rowCount() const
{
    return unsigned(rows.size());
}

QString CIndexedCSVReader::at(unsigned row, unsigned column) const
{
    return fieldAt(rows, row, column);
}

QList<int> CIndexedCSVReader::find(const QString& key) const
{
    // An unknown key gives an empty list and adds no entry to the index.
    return index.value(key);
}

QStringList CIndexedCSVReader::fields(unsigned row) const
{
    return row < unsigned(rows.size()) ? rows.at(int(row)) : QStringList();
}
