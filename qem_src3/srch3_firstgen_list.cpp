// The part-list table of the first generation: rows of 13 strings built from
// the part lines of an exploded diagram, or again from the line records an
// earlier table left.
#include "FirstGen.h"
#include "FirstGenText.h"

#include "QemLookup.h"
#include "qem_dbl.h"
#include "qem_src0.h"
#include "qem_src4.h"

#include <Codec.h>

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Turns part-line records into a flat string list with 13 strings to a row. Both exports fill a
// Settings, empty the shared remark and switch-over lists, read into them what the lines refer to,
// and then walk the lines; the row builders take their texts from those lists, so reading has to
// come first. Listing decides line by line which rows arise and can leave line records behind,
// from which loading builds a table again. The two lists are process-wide, so one call must end
// before another starts.
const char kSource[] = "srch303";

using Line = QEM_PartLineRec;
using namespace qem::firstgen;

// The two lists that live between calls (emptied at the start and the end
// of every call).
QList<QEM_RemarkRec>& remarkList()
{
    // Never destroyed: still there for a call from an exit handler.
    static QList<QEM_RemarkRec>& list = *new QList<QEM_RemarkRec>;
    return list;
}
QEM_KirikaeList& switchList()
{
    // Never destroyed: still there for a call from an exit handler.
    static QEM_KirikaeList& list = *new QEM_KirikaeList;
    return list;
}

// Gives the status code alone; detail, source and text are fetched because the call fills them.
// After a failed open, readRemarks and localRows ignore even the code.
int readError()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}

// Blank means all spaces or all NUL bytes; a mixture of the two does not count, and an empty array
// does.
bool isBlank(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; })
           || std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

// Cuts at the first NUL, so bytes behind a terminator never reach the decoder; a field filled to
// its end is kept whole.
QByteArray cText(const QByteArray& bytes)
{
    const int nul = int(bytes.indexOf('\0'));
    return nul < 0 ? bytes : bytes.left(nul);
}

// Everything a table is built with.
struct Settings {
    // Tested for emptiness alone: when empty, no switch-over records are read and no notes are
    // added.
    QString switchOver;
    // Lowest level that still gets a part row. Loading neither sets nor consults it.
    int minLevel = 0;
    bool writeRecords = false;
    // Besides the way texts are broken, this decides what listing adds: local-part rows when off,
    // dealer-parts rows when on.
    bool byteMode = false;
    // When listing, adds dealer-parts rows behind part rows; when loading, fetches the name texts
    // for stored dealer-parts records.
    bool braxiRows = false;
    bool narrowWrap = false;
    // Local-part rows from "FL42" at the start of a group run; local41 below asks for those from
    // "FL41" ahead of a part line. Loading leaves both off.
    bool local42 = false;
    bool local41 = false;
    QString catalogue, component, screen, selection, headingExtra;
    QString nameText, nameAfterLocal, braxiName, type4Text, type6Text, noSwitchText;
    QString switchCaption1, switchCaption2;
    PriceCaptions prices;
};

// One row of the table under construction.
struct Row {
    // append writes type as column 0 and name to extra as columns 4 to 11, in this order.
    QString type, name, quantity, partNo, code, validity, text, note, extra;
    bool heading = false;
    // Lower limit of the line count in column 12, for rows that need more height than their texts
    // show.
    int minLines = 1;
};

// Keeps references to the settings and the row list, so both must outlive it. Rows already in the
// list count for the row numbers and for the name column of later part rows.
class Builder {
public:
    Builder(const Settings& s, QStringList& rows, QList<Line>* records)
        : m_s(s), m_rows(rows), m_records(records) {}

    // Steps of the table.
    bool readRemarks(const QList<Line>& lines, int from, bool withLevel);
    bool readSwitchOvers(const QList<Line>& lines, int from, bool withLevel);
    void listLines(const QList<Line>& lines, int from);
    void loadRecords(const QList<Line>& stored);

private:
    // Rows.
    void append(const Row& row);
    void record(const Line& line);
    void heading(const Line& line, bool belowMinimum);
    void remarkRow(const QList<Line>& lines, int i, char type, const QString& name);
    void braxiLineRow(const QList<Line>& lines, int i, bool withText);
    void type5Row(const Line& line);
    void type6Row(const Line& line);
    void type4Row(const Line& line, bool afterLocal);
    void generated5Row(const Line& line);
    void partRow(const Line& line);
    void braxiRowsOf(const Line& line);
    bool localRows(const QList<Line>& lines, int i, bool fl42);

    // Texts.
    QString groupCode(const Line& l) const { return l.text(Line::GroupCode, 6); }
    QString partNo(const Line& l) const { return l.text(Line::PartNo, 12); }
    QString quantity(const Line& l) const { return l.text(Line::Quantity, 2); }
    QString validityOf(const Line& l) const { return validity(l.text(Line::Start, 6), l.text(Line::End, 6)); }
    QString remarkOf(int number) const { return remarkText(remarkList(), number, m_s.byteMode); }
    QString nameColumn(const QList<Line>& lines, int i, const QString& text) const;
    QString partRowName(const QString& group) const;
    QString switchNotes(const Line& line) const;
    QString braxiText(const QString& partNo, bool secondary, QList<QEM_BraxiHinbanRec>* found) const;
    void nameCutColumns(const QString& text, Row* row) const;
    // Counted in bytes in byte mode and in characters otherwise, as cutName and wrap take it.
    int wrapWidth() const { return m_s.narrowWrap ? 200 : 330; }
    Line generatedLine(const Line& in, char type, bool withGroup, bool type5, bool blankAttributes) const;

    const Settings& m_s;
    QStringList& m_rows;
    QList<Line>* m_records;   // null: no line records
};

// --- reading the remarks and switch-over records ------------------------------------

bool Builder::readRemarks(const QList<Line>& lines, int from, bool withLevel)
{
    // Gathers the distinct remark numbers first, so a number used by many lines is searched once
    // and its entries enter the list once; a second copy would repeat them for remarkText.
    QList<int> numbers;
    for (int i = qMax(0, from); i < lines.size(); ++i) {
        const Line& l = lines[i];
        // Skips lines below the minimum level when listing; loading passes withLevel as false and
        // takes every stored line of the kinds below.
        if (withLevel && l.level() < m_s.minLevel)
            continue;
        if (!QByteArray("1278").contains(l.kind()))
            continue;
        const int n = l.remarkNo();
        if (n != 0 && !numbers.contains(n))
            numbers.append(n);
    }
    // Without remark numbers "F036" is not opened at all, so a catalogue that lacks it can still
    // be listed.
    if (numbers.isEmpty())
        return true;
    std::sort(numbers.begin(), numbers.end(), std::greater<int>());

    qem::Lookup q(kSource, __LINE__);
    if (!q.open(QStringLiteral("F036"), m_s.catalogue, m_s.component)) {
        readError();
        return false;
    }
    q.setRecord(57, 0, 4, 'l');
    for (int n : numbers) {
        char key[4];
        // The file holds the number as a little-endian 32-bit integer, so the key needs that byte
        // order on every platform: 258 becomes the bytes 02 01 00 00.
        qToLittleEndian<qint32>(n, key);
        q.setKey(QByteArray(key, 4));
        const int found = q.search(qem::Plan::adding(20, 10), __LINE__);
        for (int r = 0; r < found; ++r) {
            const unsigned char* rec = q.record(r);
            remarkList().append(QEM_RemarkRec(qFromLittleEndian<qint32>(rec), q.text(r, 4, 1), q.text(r, 5, 2),
                                              reinterpret_cast<const char*>(rec) + 7));
        }
    }
    return true;
}

bool Builder::readSwitchOvers(const QList<Line>& lines, int from, bool withLevel)
{
    if (m_s.switchOver.isEmpty())
        return true;
    QList<QByteArray> keys;
    // A negative start index counts as 0.
    for (int i = qMax(0, from); i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.kind() != '1' || (withLevel && l.level() < m_s.minLevel))
            continue;
        // A line can name two switch-over keys; blank ones and those already gathered are left
        // out.
        for (int offset : {int(Line::SwitchKey1), int(Line::SwitchKey2)}) {
            const QByteArray key = l.bytes(offset, 4);
            if (!isBlank(key) && !keys.contains(key))
                keys.append(key);
        }
    }
    std::sort(keys.begin(), keys.end(), std::greater<QByteArray>());
    for (const QByteArray& key : keys) {
        const QString k = kaldor::decode8(key);
        // The same key as first and last limits the range to that key, and the selection value
        // filters its records. The hits of all keys collect in the shared list for switchNotes.
        const bool ok = QEM_GetKirikaeList(m_s.catalogue, k, k, m_s.selection, m_s.component, switchList());
        // A switch-over file that is not available fails the whole table, unlike missing prices,
        // which merely leave out the price lines.
        if (readError() == QEM_NOT_AVAILABLE || !ok)
            return false;
    }
    return true;
}

// --- rows -----------------------------------------------------------------------------

void Builder::append(const Row& row)
{
    // These fill columns 4 to 11. partRowName reads the name as column 4 and the text as column 9,
    // so a change of order here must be made there too.
    const QString cols[] = {row.name, row.quantity, row.partNo, row.code, row.validity, row.text, row.note, row.extra};
    // The tallest column sets the row height: a text with two line breaks needs 3 lines, unless
    // minLines asks for more.
    int lines = row.minLines;
    for (const QString& c : cols)
        lines = qMax(lines, int(c.count(QLatin1Char('\n'))) + 1);
    // Numbers run on from the rows already present: with 26 strings in the list, two rows exist
    // and the new one is number 3. This relies on the list holding whole rows of 13.
    const int number = int(m_rows.size() / 13) + 1;
    // Columns 1 and 2 are opposite flags: "FALSE", "TRUE" for a heading and "TRUE", "FALSE" for
    // any other row.
    m_rows << row.type << QString::fromLatin1(row.heading ? "FALSE" : "TRUE")
           << QString::fromLatin1(row.heading ? "TRUE" : "FALSE") << QString::number(number);
    for (const QString& c : cols)
        m_rows << c;
    m_rows << QString::number(lines);
}

void Builder::record(const Line& line)
{
    // Row builders may call this unconditionally; without a record list nothing is kept.
    if (m_records)
        m_records->append(line);
}

// Copies just the chosen fields into a fresh line, so remark text, code and remark number of the
// input do not carry over. Type "5" lines also take the twelve bytes from Start on and the note,
// which generated5Row needs when the record is loaded.
Line Builder::generatedLine(const Line& in, char type, bool withGroup, bool type5, bool blankAttributes) const
{
    Line g;
    if (withGroup)
        g.put(Line::GroupCode, 6, in.bytes(Line::GroupCode, 6));
    g.put(Line::GroupMark, 4, in.bytes(Line::GroupMark, 4));
    g.setKind(type);
    g.put(Line::PartNo, 12, in.bytes(Line::PartNo, 12));
    if (type5) {
        g.put(Line::Start, 12, in.bytes(Line::Start, 12));
        g.put(Line::Note, 30, in.bytes(Line::Note, 30));
    }
    g.put(Line::Quantity, 2, in.bytes(Line::Quantity, 2));
    if (!blankAttributes)
        g.put(Line::Attributes, 3, in.bytes(Line::Attributes, 3));
    return g;
}

// The record gets kind "0", for which loadRecords has no case, so headings do not come back when a
// table is loaded.
void Builder::heading(const Line& line, bool belowMinimum)
{
    Row row;
    row.type = QStringLiteral("0");
    row.heading = true;
    row.name = groupCode(line);
    row.extra = m_s.headingExtra;
    record(generatedLine(line, '0', true, false, belowMinimum));
    append(row);
}

// "name" or group code, "\n" and name when the line opens a run.
QString Builder::nameColumn(const QList<Line>& lines, int i, const QString& text) const
{
    const Line& l = lines[i];
    // A run opens at the first line, at a change of group code, or behind a line that is neither
    // "2" nor "7". With kinds 1, 2, 7 in one group, the "2" line shows the group code and the "7"
    // line just the name.
    const bool opens = i == 0 || lines[i - 1].bytes(Line::GroupCode, 6) != l.bytes(Line::GroupCode, 6)
                       || (lines[i - 1].kind() != '2' && lines[i - 1].kind() != '7');
    return opens ? groupCode(l) + QLatin1Char('\n') + text : text;
}

// Rows of types "2" and "7" (and "8" when loaded).
void Builder::remarkRow(const QList<Line>& lines, int i, char type, const QString& name)
{
    const Line& l = lines[i];
    Row row;
    row.type = QString(QLatin1Char(type));
    row.name = name;
    row.quantity = quantity(l);
    row.partNo = displayPartNo(partNo(l));
    row.validity = validityOf(l);
    row.text = l.text(Line::RemarkText, 60);
    const QByteArray note = cText(l.bytes(Line::Note, 30));
    const int number = l.remarkNo();
    // A note in the line itself wins. The remark list is used just when the note is blank and a
    // number is set, and in that case alone the number goes into the extra column.
    if (isBlank(note) && number != 0) {
        row.note = remarkOf(number);
        row.extra = QString::number(number);
    } else {
        row.note = kaldor::decode8(note);
    }
    record(l);
    append(row);
}

// The dealer-parts text of a part number: the main record's text and the
// texts of the continuation records of kind "2".
QString Builder::braxiText(const QString& number, bool secondary, QList<QEM_BraxiHinbanRec>* found) const
{
    QList<QEM_BraxiHinbanRec> records;
    const bool ok = QEM_GetBraxiHinbanList(number, secondary ? 'B' : 'A', records);
    // A missing file or failed search counts as no text; *found is then left as the caller passed
    // it.
    if (readError() == QEM_NOT_AVAILABLE || !ok)
        return QString();
    if (found)
        *found = records;
    if (records.isEmpty())
        return QString();
    // The first record returned is taken as the main one: its text fills bytes 49-119.
    // Continuations of kind "2" add bytes 35-203, everything behind their secondary key. Higher
    // kinds are not added here, whereas braxiRowsOf chains them.
    QString text = kaldor::cutToBytes(kaldor::decode8(QByteArray(records.first().data + 49, 71)), 71).trimmed();
    for (const QEM_BraxiHinbanRec& r : records)
        if (r.data[20] == '2')
            text += kaldor::decode8(QByteArray(r.data + 35, 169)).trimmed();
    return text;
}

// The leading part of at most 20 bytes goes to the note column, the wrapped remainder to the extra
// column.
void Builder::nameCutColumns(const QString& text, Row* row) const
{
    cutName(text, wrapWidth(), m_s.byteMode, &row->note, &row->extra);
}

// A dealer-parts line of the input (kind "3"), or a stored dealer-parts
// record (kinds "3" and "9").
void Builder::braxiLineRow(const QList<Line>& lines, int i, bool withText)
{
    const Line& l = lines[i];
    Row row;
    row.type = QString(QLatin1Char(l.kind()));
    // Unlike nameColumn, the kind of the line before does not matter here: a dealer-parts line
    // behind another line of its group shows no group code.
    const bool opens = i == 0 || lines[i - 1].bytes(Line::GroupCode, 6) != l.bytes(Line::GroupCode, 6);
    row.name = opens ? groupCode(l) + QLatin1Char('\n') + m_s.braxiName : m_s.braxiName;
    row.quantity = quantity(l);
    // Looked up as stored, shown without dashes.
    const QString number = partNo(l).trimmed();
    row.partNo = QString(number).remove(QLatin1Char('-'));
    row.code = l.text(Line::Code, 2).trimmed();
    // Listing takes both texts from the dealer parts file. Loading takes the text column from the
    // stored line and looks up the name just when asked to.
    if (withText) {
        QList<QEM_BraxiHinbanRec> records;
        const QString text = braxiText(number, true, &records);
        if (!records.isEmpty()) {
            row.text = kaldor::decode8(QByteArray(records.first().data + 120, 60)).trimmed();
            // The test counts characters, the lines count bytes: 40 single-byte characters pass
            // the test yet fit on one line of 45 bytes, 50 need a second line.
            if (row.text.size() > 30)
                row.text = chunkBytes(row.text, 45);
        }
        nameCutColumns(text, &row);
    } else {
        // For records written by braxiRowsOf this field already holds bytes 120-179 of the dealer
        // parts record, so the column needs no look-up.
        row.text = l.text(Line::RemarkText, 60).trimmed();
        if (row.text.size() > 30)
            row.text = chunkBytes(row.text, 45);
        if (m_s.braxiRows)
            nameCutColumns(braxiText(number, true, nullptr), &row);
    }
    record(l);
    append(row);
}

// Shows validity and remark text, which generated5Row leaves out, and records the line whole.
void Builder::type5Row(const Line& l)
{
    Row row;
    row.type = QStringLiteral("5");
    row.name = m_s.nameText;
    row.quantity = quantity(l);
    row.partNo = displayPartNo(partNo(l));
    row.validity = validityOf(l);
    row.text = l.text(Line::RemarkText, 60).trimmed();
    row.note = kaldor::decode8(cText(l.bytes(Line::Note, 30))).trimmed();
    row.extra = row.note + QStringLiteral("     ");
    record(l);
    append(row);
}

void Builder::type6Row(const Line& l)
{
    Row row;
    row.type = QStringLiteral("6");
    // Six blanks stand where a group code would be. partRowName trims them to nothing and passes
    // over such a row when it looks back for the last group shown.
    row.name = QStringLiteral("      ");
    row.quantity = quantity(l);
    row.partNo = displayPartNo(partNo(l));
    row.text = m_s.type6Text;
    record(generatedLine(l, '6', false, false, false));
    append(row);
}

// afterLocal says that local-part rows stand directly before this row; the name column then shows
// the caption for that case instead of blanks.
void Builder::type4Row(const Line& l, bool afterLocal)
{
    Row row;
    row.type = QStringLiteral("4");
    row.name = afterLocal ? m_s.nameAfterLocal : QStringLiteral("      ");
    row.quantity = quantity(l);
    row.partNo = displayPartNo(partNo(l));
    row.text = m_s.type4Text;
    record(generatedLine(l, '4', false, false, false));
    append(row);
}

// A row of type "5" for a line of the group named like the type "5" rows.
void Builder::generated5Row(const Line& l)
{
    Row row;
    row.type = QStringLiteral("5");
    row.name = m_s.nameText;
    row.quantity = quantity(l);
    row.partNo = displayPartNo(partNo(l));
    row.note = kaldor::decode8(cText(l.bytes(Line::Note, 30))).trimmed();
    row.extra = row.note + QStringLiteral("     ");
    // The validity itself is not shown, but its height is reserved: start "199501" with end
    // "200012" gives 2 lines, the same start with end "999999" gives 1.
    row.minLines = validityOf(l).contains(QLatin1Char('\n')) ? 2 : 1;
    record(generatedLine(l, '5', true, true, false));
    append(row);
}

// The name column of a part row.
QString Builder::partRowName(const QString& group) const
{
    // The first row of a table has nothing to look back at and shows its group code.
    if (m_rows.size() < 13)
        return group;
    const int last = int(m_rows.size() / 13) - 1;
    // The row directly above already names this group, as a local-part row or a part row does.
    // Three part rows in succession for group "123456", without price lines, show "123456", then
    // the nameAfterLocal caption, then nothing.
    if (m_rows[last * 13 + 4].contains(group))
        return m_s.nameAfterLocal;
    const QString stripped = group.trimmed();
    // Walks back to the nearest row whose name has something left besides captions. Just the first
    // line of a name is compared, since further lines may hold a caption or price lines.
    for (int r = last; r >= 0; --r) {
        QString first = m_rows[r * 13 + 4].section(QLatin1Char('\n'), 0, 0);
        for (const QString* t : {&m_s.nameText, &m_s.nameAfterLocal, &m_s.braxiName})
            if (!t->isEmpty())
                first.remove(*t);
        first = first.trimmed();
        if (first.isEmpty())
            continue;
        const QString& text = m_rows[r * 13 + 9];
        // Another group, or a row carrying the type "4" or "6" text, makes the code appear again;
        // otherwise the group is still the one shown above and the name stays empty.
        if (first != stripped || text == m_s.type4Text || text == m_s.type6Text)
            return group;
        return QString();
    }
    return group;
}

// The remark text of a part row with the notes of its switch-over records.
QString Builder::switchNotes(const Line& line) const
{
    QString text = breakRemark(line.text(Line::RemarkText, 60).trimmed(), m_s.byteMode);
    if (m_s.switchOver.isEmpty())
        return text;
    const QString key1 = line.text(Line::SwitchKey1, 4).trimmed();
    const QString key2 = line.text(Line::SwitchKey2, 4).trimmed();
    // A line without any switch-over key gets no note, not even noSwitchText.
    if (key1.isEmpty() && key2.isEmpty())
        return text;
    const QString selection = m_s.selection.trimmed();
    bool applied = false;
    // The first key goes with field1 and switchCaption1, the second with field2 and
    // switchCaption2; a record matching both keys can add two notes.
    for (int k = 0; k < 2; ++k) {
        const QString& key = k == 0 ? key1 : key2;
        if (key.isEmpty())
            continue;
        for (const QEM_KirikaeRec& r : switchList()) {
            if (r.key.trimmed() != key)
                continue;
            // Kind "1" applies at once. Blank or "0" applies when both range fields begin with the
            // selection value and both bounds are filled and do not start with "*". Any other kind
            // is passed over.
            const QString kind = r.kind.trimmed();
            if (kind == QLatin1String("1")) {
                // applies
            } else if (kind.isEmpty() || kind == QLatin1String("0")) {
                // Characters 8-14 of a range field are its bound; for field1, which starts at byte
                // 8, these are bytes 16-22 of the record.
                const QString b1 = r.field1.mid(8, 7).trimmed();
                const QString b2 = r.field2.mid(8, 7).trimmed();
                if (r.field1.left(7).trimmed() != selection || r.field2.left(7).trimmed() != selection
                    || b1.isEmpty() || b2.isEmpty() || b1.startsWith(QLatin1Char('*'))
                    || b2.startsWith(QLatin1Char('*')))
                    continue;
            } else {
                continue;
            }
            const QString& range = k == 0 ? r.field1 : r.field2;
            // The selection value is padded to 7 characters so that the bounds line up. With a
            // bound of 7 and a third field of 20 single-byte characters the note takes 7 + 3 + 7 +
            // 1 + 20 = 38 bytes and is broken within its first 30.
            const QString note = breakAtBytes(m_s.selection.leftJustified(7, QLatin1Char(' ')) + QStringLiteral(" - ")
                                                  + range.mid(8, 7).trimmed() + QLatin1Char(' ') + r.field3.trimmed(),
                                              30);
            text += QLatin1Char('\n') + (k == 0 ? m_s.switchCaption1 : m_s.switchCaption2) + note;
            applied = true;
        }
    }
    // The line has a key, but no record of the list led to a note.
    if (!applied)
        text += QLatin1Char('\n') + m_s.noSwitchText;
    return text;
}

void Builder::partRow(const Line& line)
{
    // Lines of other kinds can end up here as well; recording them as kind "1" brings them back to
    // this method when the records are loaded.
    Line stored = line;
    stored.setKind('1');
    record(stored);

    const QString group = groupCode(line);
    Row row;
    row.type = QStringLiteral("1");
    // Has to be found before this row is appended, because it depends on the rows above.
    row.name = partRowName(group);
    row.quantity = quantity(line);
    row.partNo = displayPartNo(partNo(line));
    row.code = line.text(Line::Code, 2);
    row.validity = validityOf(line);
    row.text = switchNotes(line);
    const int number = line.remarkNo();
    if (number != 0) {
        row.note = remarkOf(number);
        row.extra = QString::number(number);
    }

    QList<QEM_PriceRec> prices;
    // The price key is the group code of 6 characters followed by the part number of 12. A price
    // file that is missing or fails leaves out the price lines, while the row is still added.
    const bool ok = QEM_GetPriceList2(m_s.catalogue, group + partNo(line), prices, m_s.component);
    if (readError() != QEM_NOT_AVAILABLE && ok)
        addPriceLines(prices, m_s.prices, &row.name, &row.partNo, &row.code, &row.minLines);
    append(row);
}

// The dealer-parts rows of a part row of type "1" or "4".
void Builder::braxiRowsOf(const Line& line)
{
    QList<QEM_BraxiHinbanRec> records;
    const bool ok = QEM_GetBraxiHinbanList(partNo(line), 'A', records);
    if (readError() == QEM_NOT_AVAILABLE || !ok)
        return;
    // Each main record found gives a row of its own, named by its secondary key; continuation
    // records are gathered into the row of their main record.
    for (int i = 0; i < records.size(); ++i) {
        const QEM_BraxiHinbanRec& r = records[i];
        if (r.data[20] != '1')
            continue;
        const QByteArray secondary(r.data + 21, 14);
        Row row;
        row.type = QStringLiteral("3");
        row.name = m_s.braxiName;
        row.quantity = quantity(line);
        row.partNo = kaldor::decode8(secondary).trimmed();
        row.code = braxiCode(line.text(Line::Code, 2), kaldor::decode8(QByteArray(r.data + 47, 2)));
        row.text = kaldor::decode8(QByteArray(r.data + 120, 60)).trimmed();
        if (row.text.size() > 30)
            row.text = chunkBytes(row.text, 45);
        QString text = kaldor::cutToBytes(kaldor::decode8(QByteArray(r.data + 49, 71)), 71).trimmed();
        // Follows the continuations in kind order, wherever they stand among the records, and
        // stops at the first gap: with kinds 2, 3 and 5 present, the text of 5 is not added. The
        // secondary key keeps continuations of different main records apart.
        for (char kind = '2'; kind <= '9'; ++kind) {
            const auto next = std::find_if(records.begin(), records.end(), [&](const QEM_BraxiHinbanRec& c) {
                return c.data[20] == kind && QByteArray(c.data + 21, 14) == secondary;
            });
            if (next == records.end())
                break;
            text += kaldor::decode8(QByteArray(next->data + 35, 169)).trimmed();
        }
        nameCutColumns(text, &row);
        // The record joins group and quantity of the part line with part number, code and text of
        // the dealer parts record, so loading can rebuild the row. The part-number field takes the
        // first 12 of the key's 14 bytes.
        if (m_records) {
            Line g;
            g.put(Line::GroupCode, 6, line.bytes(Line::GroupCode, 6));
            g.put(Line::GroupMark, 4, line.bytes(Line::GroupMark, 4));
            g.setKind('3');
            g.put(Line::PartNo, 12, secondary.left(12));
            g.putText(Line::Code, 2, row.code);
            g.put(Line::Field6, 84, line.bytes(Line::Field6, 84));
            g.put(Line::RemarkText, 60, QByteArray(r.data + 120, 60));
            g.put(Line::Quantity, 2, line.bytes(Line::Quantity, 2));
            record(g);
        }
        append(row);
    }
}

// The local-part rows of a line: "FL42" by catalogue and group code (type
// "2"), "FL41" by part number (type "7"). True when a row was added.
bool Builder::localRows(const QList<Line>& lines, int i, bool fl42)
{
    const Line& line = lines[i];
    qem::Lookup q(kSource, __LINE__);
    if (!q.open(QString::fromLatin1(fl42 ? "FL42" : "FL41"))) {
        readError();
        return false;
    }
    // Both files have 62-byte records with a 12-byte key in front: catalogue and group code, 6
    // bytes each, for "FL42", the part number for "FL41".
    q.setRecord(62, 0, 12);
    if (fl42)
        q.setKey(kaldor::encodeFixed(m_s.catalogue, 6) + line.bytes(Line::GroupCode, 6));
    else
        q.setKey(line.bytes(Line::PartNo, 12));
    const int rc = q.trySearch(qem::Plan::adding(1000, 1000), __LINE__);
    if (rc == CD_E_DATA_OPEN || rc == CD_E_INDEX_OPEN)
        return false;   // a local-parts drive without its files: no local parts
    // Any other code is an engine failure and is reported through fail, not taken as an empty
    // result.
    if (rc != CD_OK)
        q.fail(rc, __LINE__);

    QList<QEM_LocalPartRec> found;
    for (int r = 0; r < q.count(); ++r) {
        QEM_LocalPartRec rec;
        std::memcpy(rec.data, q.record(r), QEM_LocalPartRec::Bytes);
        found.append(rec);
    }

    // This screen shows the dates of the local record and the remark of the line; other screens
    // show the dates of the line and the note of the local record.
    const bool g40400 = m_s.screen == QLatin1String("G40400");
    auto yearMonth = [](const QString& yymm) {
        const QString t = yymm.trimmed();
        if (t.isEmpty())
            return QString();
        // Two-digit years above 30 belong to the 1900s: "9504" becomes "199504", "3001" becomes
        // "203001".
        return (t.left(2).toInt() > 30 ? QStringLiteral("19") : QStringLiteral("20")) + t;
    };
    for (const QEM_LocalPartRec& rec : found) {
        Row row;
        row.type = QString(QLatin1Char(fl42 ? '2' : '7'));
        row.name = nameColumn(lines, i, m_s.nameText);
        row.quantity = quantity(line);
        row.partNo = displayPartNo(kaldor::decode8(rec.bytes(12, 12)));
        // Start and end also go into the line record below, so they hold the values of the line
        // until the screen test replaces them.
        QString start = line.text(Line::Start, 6), end = line.text(Line::End, 6);
        if (g40400) {
            start = yearMonth(kaldor::decode8(rec.bytes(24, 4)));
            end = yearMonth(kaldor::decode8(rec.bytes(28, 4)));
            row.validity = start.isEmpty() ? QString()
                                           : start + QLatin1Char('-') + (end.isEmpty() ? QString() : QStringLiteral("\n ") + end);
        } else {
            row.validity = validityOf(line);
        }
        row.text = line.text(Line::RemarkText, 60).trimmed();
        if (kaldor::byteWidth(row.text) > 30) {
            // The extra character lets a blank directly behind 30 bytes count, since it turns into
            // the line break itself. A text without a blank in that stretch stays on one line.
            const int blank = int(row.text.left(charsInBytes(row.text, 30) + 1).lastIndexOf(QLatin1Char(' ')));
            if (blank >= 0)
                row.text[blank] = QLatin1Char('\n');
        }
        if (g40400) {
            const int number = line.remarkNo();
            if (number != 0) {
                row.note = remarkText(remarkList(), number, false);
                row.extra = QString::number(number);
            }
        } else {
            row.note = kaldor::decode8(rec.bytes(32, 30));
            row.extra = row.note + QStringLiteral("     ");
        }
        // Starts from the whole input line and replaces kind, part number, dates and note, so that
        // remarkRow can show the local part when the record is loaded.
        if (m_records) {
            Line g = line;
            g.setKind(fl42 ? '2' : '7');
            g.put(Line::PartNo, 12, rec.bytes(12, 12));
            g.putText(Line::Start, 6, start);
            g.putText(Line::End, 6, end);
            g.putText(Line::Note, 30, row.note);
            record(g);
        }
        append(row);
    }
    return !found.isEmpty();
}

// --- the walk over the input lines --------------------------------------------------------

void Builder::listLines(const QList<Line>& lines, int from)
{
    // The order of the tests decides the row: missing part number, then the kinds, blank group
    // code, the group named like nameText, the level, and last the ordinary part row. Moving a
    // test changes what reaches those behind it.
    QByteArray previousGroup;
    for (int i = qMax(0, from); i < lines.size(); ++i) {
        const Line& l = lines[i];
        const QByteArray group = l.bytes(Line::GroupCode, 6);
        const bool below = l.level() < m_s.minLevel;
        // The "FL42" rows come once per run of equal group codes, ahead of its first line and
        // before the level is looked at, so even a run without a part row can have them.
        if (!m_s.byteMode && (i == from || group != previousGroup) && m_s.local42)
            localRows(lines, i, true);
        // Set before any continue below; otherwise a skipped line would make the next one look
        // like the start of a new run.
        previousGroup = group;

        // A line without a part number is a heading whatever its kind or level.
        if (isBlank(l.bytes(Line::PartNo, 12))) {
            heading(l, false);
            continue;
        }
        // The lines that follow this one with the same group code.
        auto laterInRun = [&](const std::function<bool(const Line&)>& test) {
            for (int j = i + 1; j < lines.size() && lines[j].bytes(Line::GroupCode, 6) == group; ++j)
                if (test(lines[j]))
                    return true;
            return false;
        };
        const char kind = l.kind();
        if (kind == '2' || kind == '7') {
            // A "2" or "7" line gives way to a part line of kind "1" further on in its run.
            if (below || laterInRun([](const Line& o) { return o.kind() == '1'; }))
                continue;
            remarkRow(lines, i, kind, nameColumn(lines, i, m_s.nameText));
        } else if (kind == '3') {
            if (below)
                continue;
            bool afterPart = false;
            // Dealer-parts lines look the other way: a kind "1" line earlier in the run suppresses
            // them. The search may go back beyond the start index.
            for (int j = i - 1; j >= 0 && lines[j].bytes(Line::GroupCode, 6) == group; --j)
                if (lines[j].kind() == '1') {
                    afterPart = true;
                    break;
                }
            if (afterPart)
                continue;
            braxiLineRow(lines, i, true);
        } else if (kind == '5') {
            type5Row(l);
        } else if (kind == '6') {
            type6Row(l);
        } else if (isBlank(group)) {
            // The local rows must come first, because the name of the type "4" row depends on
            // whether any were added.
            const bool afterLocal = !m_s.byteMode && m_s.local41 && localRows(lines, i, false);
            type4Row(l, afterLocal);
            if (m_s.byteMode && m_s.braxiRows)
                braxiRowsOf(l);
        } else if (!m_s.nameText.trimmed().isEmpty() && groupCode(l).trimmed() == m_s.nameText.trimmed()) {
            generated5Row(l);
        } else if (below) {
            // A line below the level becomes a heading when a later line of its run reaches the
            // level. With minimum 2 and ordinary lines of levels 1, 1, 2, the first two give
            // headings and the third a part row; in the order 2, 1 the last line gives nothing.
            const bool nextHasGroup = i + 1 < lines.size() && !isBlank(lines[i + 1].bytes(Line::GroupCode, 6));
            if (nextHasGroup && laterInRun([this](const Line& o) { return o.level() >= m_s.minLevel; }))
                heading(l, true);
        } else {
            // Local rows go ahead of the part row, whose name column is chosen from the row
            // directly above it.
            if (!m_s.byteMode && m_s.local41)
                localRows(lines, i, false);
            partRow(l);
            if (m_s.byteMode && m_s.braxiRows)
                braxiRowsOf(l);
        }
    }
}

// Builds at most one row per stored record and leaves out the level tests, run tests and
// row-adding look-ups of listLines, since their outcome is already in the records. Remarks,
// switch-over notes and prices of part rows are still looked up afresh.
void Builder::loadRecords(const QList<Line>& stored)
{
    for (int i = 0; i < stored.size(); ++i) {
        const Line& l = stored[i];
        switch (l.kind()) {
        case '1':
            partRow(l);
            break;
        case '2':
        case '7':
        case '8':
            remarkRow(stored, i, l.kind(), nameColumn(stored, i, m_s.nameText));
            break;
        case '3':
        case '9':
            braxiLineRow(stored, i, false);
            break;
        case '4':
            // The result of localRows is not stored, so it is inferred from a "7" record directly
            // before, where listing writes the "FL41" rows.
            type4Row(l, i > 0 && stored[i - 1].kind() == '7');
            break;
        case '5':
            // Kind "5" records may be the whole line from type5Row or the reduced one from
            // generated5Row; this builder gets by with the fields of the reduced one.
            generated5Row(l);
            break;
        case '6':
            type6Row(l);
            break;
        default:
            break;
        }
    }
}

// Empties the two lists for as long as a call runs, and again at its end
// (not when the call is left by an exception).
struct ListScope {
    ListScope()
    {
        remarkList().clear();
        switchList().clear();
    }
    // Called on each normal way out of the exports. After an exception the lists keep their
    // contents until the constructor of the next call empties them.
    void done()
    {
        remarkList().clear();
        switchList().clear();
    }
};

} // namespace

extern "C" {

// Appends to rows without emptying it. When the remarks or switch-over records cannot be read, it
// returns false before any row or line record has been added.
bool QEM_ListHinban(QStringList& rows, QEM_PartLineList& input, QEM_PartLineList& records,
                    const QString& switchOver, int minLevel, bool writeRecords, bool byteMode, bool braxiRows,
                    bool narrowWrap, int /*passOn*/, bool local42, bool local41, int startIndex,
                    const QString& catalogue, const QString& component, const QString& screen,
                    const QString& selection, const QString& headingExtra, const QString& nameText,
                    const QString& nameAfterLocal, const QString& braxiName, const QString& type4Text,
                    const QString& type6Text, const QString& noSwitchText, const QString& switchCaption1,
                    const QString& switchCaption2, const QString& markedPrice, const QString& singlePrice,
                    const QString& firstPrice, const QString& furtherPrice)
{
    Settings s;
    s.switchOver = switchOver;
    s.minLevel = minLevel;
    s.writeRecords = writeRecords;
    s.byteMode = byteMode;
    s.braxiRows = braxiRows;
    s.narrowWrap = narrowWrap;
    s.local42 = local42;
    s.local41 = local41;
    s.catalogue = catalogue;
    s.component = component;
    s.screen = screen;
    s.selection = selection;
    s.headingExtra = headingExtra;
    s.nameText = nameText;
    s.nameAfterLocal = nameAfterLocal;
    s.braxiName = braxiName;
    s.type4Text = type4Text;
    s.type6Text = type6Text;
    s.noSwitchText = noSwitchText;
    s.switchCaption1 = switchCaption1;
    s.switchCaption2 = switchCaption2;
    s.prices = {markedPrice, singlePrice, firstPrice, furtherPrice};

    ListScope scope;
    // A copy: the caller may pass the same container for lines and records.
    const QList<Line> lines = input.lines;
    // A null record list is how the builder learns that no line records are wanted.
    Builder b(s, rows, writeRecords ? &records.lines : nullptr);
    if (!b.readRemarks(lines, startIndex, true) || !b.readSwitchOvers(lines, startIndex, true)) {
        scope.done();
        return false;
    }
    b.listLines(lines, startIndex);
    scope.done();
    return true;
}

// Works on all stored records from the first on. Screen, heading text, minimum level and
// local-part flags keep their defaults, because the loading path uses none of them.
bool QEM_LoadHinbanData(QStringList& rows, QEM_PartLineList& stored, QEM_PartLineList& copies,
                        QEM_PartLineList& records, const QString& switchOver, bool writeRecords, bool byteMode,
                        bool braxiTexts, bool narrowWrap, int /*passOn*/, bool /*unused11*/, bool /*unused12*/,
                        const QString& catalogue, const QString& component, const QString& selection,
                        const QString& /*unused16*/, const QString& nameText, const QString& nameAfterLocal,
                        const QString& braxiName, const QString& type4Text, const QString& type6Text,
                        const QString& noSwitchText, const QString& switchCaption1, const QString& switchCaption2,
                        const QString& markedPrice, const QString& singlePrice, const QString& firstPrice,
                        const QString& furtherPrice, bool copyStored)
{
    Settings s;
    s.switchOver = switchOver;
    s.writeRecords = writeRecords;
    s.byteMode = byteMode;
    s.braxiRows = braxiTexts;
    s.narrowWrap = narrowWrap;
    s.catalogue = catalogue;
    s.component = component;
    s.selection = selection;
    s.nameText = nameText;
    s.nameAfterLocal = nameAfterLocal;
    s.braxiName = braxiName;
    s.type4Text = type4Text;
    s.type6Text = type6Text;
    s.noSwitchText = noSwitchText;
    s.switchCaption1 = switchCaption1;
    s.switchCaption2 = switchCaption2;
    s.prices = {markedPrice, singlePrice, firstPrice, furtherPrice};

    ListScope scope;
    // Works on a copy, so the lists appended to below may be the same container as stored.
    const QList<Line> lines = stored.lines;
    Builder b(s, rows, writeRecords ? &records.lines : nullptr);
    if (!b.readRemarks(lines, 0, false) || !b.readSwitchOvers(lines, 0, false)) {
        scope.done();
        return false;
    }
    // Done after both reads succeeded, so a call that returns false leaves copies unchanged.
    if (copyStored)
        copies.lines += lines;
    b.loadRecords(lines);
    scope.done();
    return true;
}

} // extern "C"
