// The part list of the result screen: the rows of 14 texts that the result
// list shows for the part entries of a look-up, with the local and dealer
// alternatives, local part sets, switch-over notes and substitutes.
#include "qem_src8.h"

#include "G501310Record.h"
#include "PartFile.h"
#include "StepSearch.h"
#include "qem_dbl2.h"
#include "qem_src0.h"
#include "QemRecords.h"

#include <Codec.h>

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstring>

using namespace qem8;

namespace {

// Turns the part entries of a look-up into display rows of 14 texts appended to the caller's list.
// QEM_ListHinban2() packs its arguments into Params; a Lister then fetches the local or dealer
// alternatives and the switch-over records, and walk() goes through the entries, choosing the row
// methods by entry kind. Fetched data stays in the entries, so a later call finds it there. The
// count of part rows and the loaded switch-over records are shared by the whole file and reset by
// each call, so calls must not overlap.
const char kSource[] = ".\\srch803";

// The limit covers main, direct and kind 3 rows. Alternatives, set rows, no-part rows and
// separators are not counted, so the list itself can be longer.
constexpr int kRowLimit = 3000;   // part rows of one listing

// Local parts "FL41" and local part sets "FL42": 62-byte records.
constexpr int kLocalRecord = 62;
// The key fills bytes 0 to 11, the local part number 12 to 23, the two four-digit dates 24 to 31,
// and the text the last 30 bytes.
constexpr int kLocalKey = 12;
constexpr int kLocalPartNo = 12;
constexpr int kLocalFrom = 24;
constexpr int kLocalTo = 28;
constexpr int kLocalText = 32;
constexpr int kLocalTextBytes = 30;

// Dealer parts "FL31": 204-byte records in the second engine's form.
constexpr int kBraxiRecord = 204;
constexpr int kBraxiKey = 14;
constexpr int kBraxiKind = 20;
constexpr int kBraxiNo = 21;
constexpr int kBraxiNoBytes = 14;
// In a continuation record the text begins right behind the part number, 21 + 14 = 35, and runs to
// the end of the record, 35 + 169 = 204. The quantity and text offsets below apply to the leading
// record.
constexpr int kBraxiMoreText = 35;
constexpr int kBraxiMoreTextBytes = 169;
constexpr int kBraxiQuantity = 47;
constexpr int kBraxiText = 49;
constexpr int kBraxiTextBytes = 71;
constexpr int kBraxiJisPairs = 10;
constexpr int kBraxiShort = 120;
constexpr int kBraxiShortBytes = 60;

// Switch-over records "F037": 68 bytes.
constexpr int kKrkRecord = 68;
constexpr int kKrkKey = 4;
constexpr int kKrkKind = 4;
// The bytes from 8 and from 28 are read in two ways: as a 20-byte text in records of kind '1', or
// as a seven-byte value followed by a limit at 16 or 36 in range records.
constexpr int kKrkField1 = 8;
constexpr int kKrkField2 = 28;
constexpr int kKrkFieldBytes = 20;
constexpr int kKrkValueBytes = 7;
constexpr int kKrkLower = 16;
constexpr int kKrkUpper = 36;
constexpr int kKrkNote = 48;

// The part rows listed so far, and the switch-over records of the keys of
// the part list that this call loaded; both reset by every call.
int g_partRows = 0;
QList<QByteArray> g_switchOvers;

// Clears the records on every way out of the call, also when a search throws.
struct SwitchOverListReset {
    ~SwitchOverListReset() { g_switchOvers.clear(); }
};

QString text(const QByteArray& record, int offset, int length)
{
    return kaldor::decode8(record.mid(offset, length));
}

QString partCode(const QEM_PartNoInfo& e)
{
    return field(e.partRecord, kCodeOffset, kCodeBytes).trimmed();
}

// The level is stored as a digit character, and the threshold is a number.
int levelOf(const QEM_PartNoInfo& e)
{
    return e.matchLevel - '0';
}

bool isBlank(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (c != ' ')
            return false;
    }
    return true;
}

// Trimmed; longer than ten characters "-" after the tenth and the fifth,
// six to ten characters after the fifth.
QString displayForm(const QString& partNo)
{
    QString p = partNo.trimmed();
    if (p.size() > 10) {
        p.insert(10, QLatin1Char('-'));
        p.insert(5, QLatin1Char('-'));
    } else if (p.size() >= 6) {
        p.insert(5, QLatin1Char('-'));
    }
    return p;
}

bool openEnd(const QString& end)
{
    const QString t = end.trimmed();
    return t.isEmpty() || t == QLatin1String("999999");
}

// The start, "-", and for a closed end a line break, a blank and the end.
QString periodText(const QString& start, const QString& end)
{
    QString p = start + QLatin1Char('-');
    if (!openEnd(end))
        p += QStringLiteral("\n ") + end;
    return p;
}

// A two-digit year and month of the local files with its century: below
// 3100 "20", else "19"; blank stays six blanks. The open end "9999" stays
// open ("999999") rather than becoming December 1999.
QString withCentury(const QString& yymm, bool isEnd)
{
    if (yymm.trimmed().isEmpty())
        return QString(6, QLatin1Char(' '));
    // The end test must come before the century rule, which would give "199999" for "9999".
    // Otherwise "9804" becomes "199804" and "0203" becomes "200203".
    if (isEnd && yymm == QLatin1String("9999"))
        return QStringLiteral("999999");
    return (yymm < QLatin1String("3100") ? QStringLiteral("20") : QStringLiteral("19")) + yymm;
}

// Characters of text from start whose Shift-JIS form takes at most bytes.
int charsWithin(const QString& text, int start, int bytes)
{
    int used = 0;
    int n = 0;
    while (start + n < text.size()) {
        const int w = kaldor::byteWidth(text.mid(start + n, 1));
        if (used + w > bytes)
            break;
        used += w;
        ++n;
    }
    return n;
}

int lineWidth(const QString& line, bool bytes)
{
    return bytes ? kaldor::byteWidth(line) : int(line.size());
}

// Remarks as display text: ";" breaks the line; lines longer than width
// (40, or 25 for double-byte text counted in characters; width < 0 chooses)
// break at their last blank within the width, or at the width; with bytes
// the width counts Shift-JIS bytes. No double or trailing line breaks.
QString wrapRemarks(const QString& textIn, bool bytes, int width = -1)
{
    QString t = textIn;
    t.replace(QLatin1Char(';'), QLatin1Char('\n'));
    if (width < 0)
        width = !bytes && kaldor::byteWidth(t) > t.size() ? 25 : 40;
    QStringList out;
    for (QString line : t.split(QLatin1Char('\n'))) {
        while (lineWidth(line, bytes) > width) {
            const int n = bytes ? qMax(1, charsWithin(line, 0, width)) : width;
            // One character more than the width is searched, so that a blank directly behind a
            // full line serves as the break and is dropped. A blank at position 0 is not used, as
            // it would produce an empty line.
            const int blank = line.left(n + 1).lastIndexOf(QLatin1Char(' '));
            if (blank > 0) {
                out << line.left(blank);
                line = line.mid(blank + 1);
            } else {
                out << line.left(n);
                line = line.mid(n);
            }
        }
        out << line;
    }
    QString r = out.join(QLatin1Char('\n'));
    while (r.contains(QStringLiteral("\n\n")))
        r.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    while (r.endsWith(QLatin1Char('\n')))
        r.chop(1);
    return r;
}

// The part name in lines: with bytes one break where the first 30 bytes
// end; otherwise every 30 characters, at the last blank where there is one.
QString wrapName(const QString& name, bool bytes)
{
    if (bytes) {
        if (kaldor::byteWidth(name) <= 30)
            return name;
        const int n = charsWithin(name, 0, 30);
        return name.left(n) + QLatin1Char('\n') + name.mid(n);
    }
    QString s = name;
    int start = 0;
    while (s.size() - start > 30) {
        // The search runs backwards from the limit and may find a blank of an earlier line, hence
        // the comparison with start. A blank is replaced by the break, which keeps the length;
        // without one the break is inserted, and the next line begins 30 + 1 characters further
        // on.
        const int blank = s.lastIndexOf(QLatin1Char(' '), start + 30);
        if (blank >= start) {
            s[blank] = QLatin1Char('\n');
            start = blank + 1;
        } else {
            s.insert(start + 30, QLatin1Char('\n'));
            start += 31;
        }
    }
    return s;
}

// Lines of at most maxBytes bytes, each ending before the character that
// would make it longer.
QString linesOfBytes(const QString& s, int maxBytes)
{
    QStringList out;
    int at = 0;
    while (at < s.size()) {
        const int n = qMax(1, charsWithin(s, at, maxBytes));
        out << s.mid(at, n);
        at += n;
    }
    return out.join(QLatin1Char('\n'));
}

// Only the last two digits survive, so callers write " Y" for numbers above 99 before coming here.
QString twoDigits(int n)
{
    return (QStringLiteral("0") + QString::number(n)).right(2);
}

// Blank or non-numeric text counts as 0, so a product with it is 0 as well.
int number(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : 0;
}

struct Row {
    QString c[14];
};

// The highest cell decides the row's line count. Columns 3 to 10 are the ones that can hold
// breaks, and a row without any has one line.
int lineCount(const Row& r)
{
    int most = 1;
    for (int i = 3; i <= 10; ++i)
        most = std::max(most, int(r.c[i].count(QLatin1Char('\n'))) + 1);
    return most;
}

// The texts and switches of one call.
struct Params {
    QString switchOver;
    int threshold = 0;
    bool braxi = false;
    bool readBraxi = false;
    bool insertSets = false;
    bool readLocal = false;
    QString setKey, namePart2, selection;
    QString noPart, local, directLocal, braxiLabel, directText, kind3Text;
    QString heading, key1Caption, key2Caption, note1Caption, note2Caption;
    QString subNoPart, sub01, sub02First, sub02Next, sub04;
    QStringList ranges;
};

class Lister {
public:
    Lister(QStringList* rows, QEM_PartNoInfoList& list, const Params& p) : m_rows(rows), m_list(list), m_p(p) {}

    bool lookUpAlternatives();
    bool loadSwitchOvers();
    // The walk; false when a local part set look-up finds no file.
    bool walk(bool* truncated);

private:
    bool openFiles(qem::StepSearch& s, const QString& kind, const QString& p1 = QString(),
                   const QString& p2 = QString());
    bool insertLocalSets(int i);

    // Counts the lines last, when the cells are complete. Rows of fixed height set column 11
    // themselves and pass false.
    void append(Row& r, bool withLineCount = true)
    {
        if (withLineCount)
            r.c[11] = QString::number(lineCount(r));
        for (const QString& s : r.c)
            m_rows->append(s);
    }
    // The first two columns are always opposites of each other, taken from entryFlag.
    void flags(Row& r, const QEM_PartNoInfo& e)
    {
        r.c[0] = e.entryFlag == 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        r.c[1] = e.entryFlag == 0 ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
    }
    // Has no row number and no entry index, so it refers to no entry. With a code it serves as the
    // heading of a group, without one as the gap after an entry.
    void separator(const QString& code)
    {
        Row r;
        r.c[0] = QStringLiteral("FALSE");
        r.c[1] = QStringLiteral("TRUE");
        r.c[3] = code;
        r.c[11] = QStringLiteral("1");
        r.c[12] = QStringLiteral("0");
        append(r, false);
    }
    void noPartRow(const QString& code)
    {
        Row r;
        r.c[0] = QStringLiteral("FALSE");
        r.c[1] = QStringLiteral("TRUE");
        r.c[2] = QString::number(++m_rowNo);
        r.c[3] = code;
        r.c[5] = m_p.noPart;
        r.c[11] = QStringLiteral("1");
        r.c[12] = QStringLiteral("0");
        append(r, false);
    }
    // True until the current part-name code has produced a row. mainRow() uses it to show the code
    // once only, and walk() uses it to recognise a group that produced nothing.
    bool groupsFirstRow() const { return m_rows->size() == m_groupStart; }

    QString remarksOf(const QEM_PartNoInfo& e) const
    {
        // If only the first text is present, the joined text ends in a break, which wrapRemarks()
        // removes.
        const QString joined = e.remarksText1.isEmpty() ? e.remarksText2
                                                        : e.remarksText1 + QLatin1Char('\n') + e.remarksText2;
        return wrapRemarks(joined, m_p.braxi);
    }
    QString nameWithNotes(QEM_PartNoInfo& e) const;
    QList<QByteArray> switchOverRecords(QEM_PartNoInfo& e, int which) const;
    bool inRanges(const QString& limit) const
    {
        for (const QString& r : m_p.ranges) {
            // Each range is two seven-character limits in one text. The end is not included: with
            // "10000002000000" the limit "1000000" is in and "2000000" is out.
            if (limit >= r.left(7) && limit < r.mid(7, 7))
                return true;
        }
        return false;
    }
    QString quantityLine(const QString& elementQuantity, const QString& unit) const;
    void replacementLines(const QEM_PartNoInfo& e, Row& r) const;

    void mainRow(QEM_PartNoInfo& e, int index, const QString& code);
    void localRows(const QEM_PartNoInfo& e, int index, const QString& code);
    void braxiRows(const QEM_PartNoInfo& e, int index, const QString& code);
    void directRow(QEM_PartNoInfo& e, int index);
    void inputRow(const QEM_PartNoInfo& e, int index);
    void setRow(const QEM_PartNoInfo& e, int index, bool fromSet);

    QStringList* m_rows;
    QEM_PartNoInfoList& m_list;
    const Params& m_p;
    int m_rowNo = 0;
    int m_groupStart = 0;
};

bool Lister::openFiles(qem::StepSearch& s, const QString& kind, const QString& p1, const QString& p2)
{
    QString master, index;
    file_settings_getmstfilename(&master, kind, p1, p2);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    file_settings_getIDXfilename(&index, kind, p1, p2);
    s.setFiles(master, index);
    return true;
}

// Searches alternatives for entries of kinds 1 and 2 that reach the threshold, and marks them as
// looked up even when nothing was found. A later call therefore searches only entries not yet
// marked. The file is opened when the first such entry turns up, so a missing file does no harm
// when there is nothing to look up.
bool Lister::lookUpAlternatives()
{
    auto wanted = [this](const QEM_PartNoInfo& e) {
        return (e.entryKind == 1 || e.entryKind == 2) && levelOf(e) >= m_p.threshold;
    };
    if (!m_p.braxi && m_p.readLocal) {
        qem::StepSearch search(kSource);
        bool opened = false;
        for (QEM_PartNoInfo& e : m_list) {
            if (e.localLookedUp != 0 || !wanted(e))
                continue;
            if (!opened) {
                if (!openFiles(search, QStringLiteral("FL41")))
                    return false;
                search.setLayout(kLocalRecord, 0, kLocalKey);
                opened = true;
            }
            search.setKey(e.partNumberBytes());
            const int n = search.runOrThrow(10, 30, __LINE__);
            for (int k = 0; k < n; ++k) {
                // Records, quantities and selections grow together, since the same index addresses
                // all of them and is written into column 13 of the row.
                e.localRecords << search.recordBytes(k);
                e.localQuantities << e.quantity;
                e.localSelected << false;
            }
            e.localLookedUp = 1;
        }
    }
    if (m_p.braxi && m_p.readBraxi) {
        qem::StepSearch search(kSource);
        bool opened = false;
        for (QEM_PartNoInfo& e : m_list) {
            if (e.braxiLookedUp != 0 || !wanted(e))
                continue;
            if (!opened) {
                if (!openFiles(search, QStringLiteral("FL31")))
                    return false;
                search.setLayout(kBraxiRecord, 0, kBraxiKey, 'A');
                opened = true;
            }
            // The key is 14 bytes here, so two blanks are added behind the part number.
            search.setKey(e.partNumberBytes() + QByteArray("  "));
            const int n = search.runOrThrow(10, 30, __LINE__, Cd_SearchToMemory2);
            for (int k = 0; k < n; ++k) {
                QByteArray r = search.recordBytes(k);
                QByteArray joined;
                if (r.at(kBraxiKind) == '1') {
                    // The conversion changes the record in place and must come before the text is
                    // cut out of it. It covers ten pairs, the first 20 bytes of the text; the rest
                    // is taken as it stands.
                    qem::jisToShiftJis(r.data() + kBraxiText, kBraxiJisPairs);
                    joined = r.mid(kBraxiText, kBraxiTextBytes);
                    const QByteArray number = r.mid(kBraxiNo, kBraxiNoBytes);
                    // Following records with the same number and another kind continue the text
                    // and are skipped as alternatives of their own. The bytes are joined before
                    // decoding, so a character divided between two records is whole again.
                    while (k + 1 < n) {
                        const QByteArray next = search.recordBytes(k + 1);
                        if (next.at(kBraxiKind) == '1' || next.mid(kBraxiNo, kBraxiNoBytes) != number)
                            break;
                        joined += next.mid(kBraxiMoreText, kBraxiMoreTextBytes);
                        ++k;
                    }
                }
                e.braxiRecords << r;
                e.braxiQuantities << e.quantity;
                e.braxiTexts << kaldor::decode8(joined).trimmed();
                e.braxiSelected << false;
            }
            e.braxiLookedUp = 1;
        }
    }
    return true;
}

bool Lister::loadSwitchOvers()
{
    if (m_p.switchOver.isEmpty())
        return true;
    QList<QByteArray> keys;
    for (const QEM_PartNoInfo& e : m_list) {
        // Keys are gathered only from listed entries of kind 1 whose cache is still empty, each
        // key once, so that no key is searched twice in a call.
        if (e.entryFlag != 0 || e.entryKind != 1 || levelOf(e) < m_p.threshold)
            continue;
        const QByteArray k1(e.partRecord + kSwitchKey1Offset, kSwitchKeyBytes);
        const QByteArray k2(e.partRecord + kSwitchKey2Offset, kSwitchKeyBytes);
        if (!isBlank(k1) && e.switchOverRecords1.isEmpty() && !keys.contains(k1))
            keys << k1;
        if (!isBlank(k2) && e.switchOverRecords2.isEmpty() && !keys.contains(k2))
            keys << k2;
    }
    if (keys.isEmpty())
        return true;
    std::sort(keys.begin(), keys.end(), [](const QByteArray& a, const QByteArray& b) { return b < a; });

    qem::StepSearch search(kSource);
    if (!openFiles(search, QStringLiteral("F037"), m_p.setKey, m_p.namePart2))
        return false;
    search.setLayout(kKrkRecord, 0, kKrkKey);
    // The field is compared untrimmed, so the selection is filled to its seven characters.
    const QString value = m_p.selection.leftJustified(kKrkValueBytes, QLatin1Char(' '));
    for (const QByteArray& key : keys) {
        search.setKey(key);
        const int n = search.runOrThrow(100, 100, __LINE__);
        for (int k = 0; k < n; ++k) {
            const QByteArray r = search.recordBytes(k);
            if (text(r, kKrkField1, kKrkValueBytes) == value)
                g_switchOvers << r;
        }
    }
    return true;
}

// Fills the entry's cache from the records loaded by loadSwitchOvers(), which must have run
// before. A cache that already holds records is returned unchanged, whoever filled it.
QList<QByteArray> Lister::switchOverRecords(QEM_PartNoInfo& e, int which) const
{
    QList<QByteArray>& cache = which == 1 ? e.switchOverRecords1 : e.switchOverRecords2;
    if (cache.isEmpty()) {
        const QByteArray key(e.partRecord + (which == 1 ? kSwitchKey1Offset : kSwitchKey2Offset), kSwitchKeyBytes);
        if (isBlank(key))
            return cache;
        for (const QByteArray& r : g_switchOvers) {
            if (r.left(kKrkKey) == key)
                cache << r;
        }
    }
    return cache;
}

// Adds the heading and the notes of both keys below the wrapped name, or returns the name alone
// when no note qualifies. A kind '1' record shows its 20-byte text, from the first field for key 1
// and the second for key 2. A range record shows the selection with its lower limit for key 1 or
// upper limit for key 2, provided that both values match, both limits are set and the limit lies
// in the given ranges.
QString Lister::nameWithNotes(QEM_PartNoInfo& e) const
{
    const QString name = wrapName(e.partName, m_p.braxi);
    const QString key1 = field(e.partRecord, kSwitchKey1Offset, kSwitchKeyBytes).trimmed();
    const QString key2 = field(e.partRecord, kSwitchKey2Offset, kSwitchKeyBytes).trimmed();
    if (m_p.switchOver.isEmpty() || (key1.isEmpty() && key2.isEmpty()))
        return name;

    // Keys are right-aligned in four places, so "12" is shown with two blanks before it and a
    // missing key as four blanks.
    const QString heading = QLatin1Char('\n') + m_p.heading + QStringLiteral("\n(") + m_p.key1Caption
                            + QLatin1Char('-') + key1.rightJustified(4, QLatin1Char(' ')) + QStringLiteral(", ")
                            + m_p.key2Caption + QLatin1Char('-') + key2.rightJustified(4, QLatin1Char(' '))
                            + QLatin1Char(')');
    const QString selection = m_p.selection.trimmed();
    QString notes;
    for (int which = 1; which <= 2; ++which) {
        const QString& caption = which == 1 ? m_p.note1Caption : m_p.note2Caption;
        for (const QByteArray& r : switchOverRecords(e, which)) {
            const char kind = r.at(kKrkKind);
            const QString note = text(r, kKrkNote, kKrkFieldBytes).trimmed();
            if (kind == '1') {
                QString value = text(r, which == 1 ? kKrkField1 : kKrkField2, kKrkFieldBytes).trimmed();
                if (!note.isEmpty())
                    value += QLatin1Char('\n') + note;
                notes += QLatin1Char('\n') + caption + value;
            } else if (kind == '0' || kind == ' ') {
                const QString lower = text(r, kKrkLower, kKrkValueBytes).trimmed();
                const QString upper = text(r, kKrkUpper, kKrkValueBytes).trimmed();
                if (text(r, kKrkField1, kKrkValueBytes).trimmed() != selection
                    || text(r, kKrkField2, kKrkValueBytes).trimmed() != selection || lower.isEmpty()
                    || upper.isEmpty() || lower.startsWith(QLatin1Char('*')) || upper.startsWith(QLatin1Char('*')))
                    continue;
                const QString limit = which == 1 ? lower : upper;
                QString value = m_p.selection.leftJustified(kKrkValueBytes, QLatin1Char(' ')) + QStringLiteral(" - ")
                                + limit;
                if (!note.isEmpty())
                    value += QStringLiteral("\n     ") + note;
                if (inRanges(limit))
                    notes += QLatin1Char('\n') + caption + value;
            }
        }
    }
    if (notes.isEmpty())
        return name;
    QString added = heading + notes;
    // "@" is taken out of the heading and the notes only; the part name itself keeps it.
    added.remove(QLatin1Char('@'));
    return name + added;
}

// The line begins with a break because it is added below the existing cell text. An ending "X" or
// "Y" wins over the calculation; a blank factor gives blanks. Otherwise both numbers are
// multiplied: "02" and "04" give "08", and 12 times 10 exceeds two digits and gives " Y".
QString Lister::quantityLine(const QString& elementQuantity, const QString& unit) const
{
    QString line;
    if (elementQuantity.endsWith(QLatin1Char('X')))
        line = QStringLiteral(" X");
    else if (elementQuantity.endsWith(QLatin1Char('Y')))
        line = QStringLiteral(" Y");
    else if (elementQuantity.trimmed().isEmpty() || unit.trimmed().isEmpty())
        line = QStringLiteral("  ");
    else {
        const int n = number(elementQuantity) * number(unit);
        line = n > 99 ? QStringLiteral(" Y") : twoDigits(n);
    }
    return QLatin1Char('\n') + line;
}

// Under the part number: today's new part number, or the substitute lines.
void Lister::replacementLines(const QEM_PartNoInfo& e, Row& r) const
{
    const QString unit = field(e.partRecord, 22, 2);
    if (!e.newPartNoTexts.isEmpty()) {
        // A procurement text is "end,start,number": the number follows the
        // last comma.
        const QString greatest = *std::max_element(e.newPartNoTexts.begin(), e.newPartNoTexts.end());
        r.c[5] += QLatin1Char('\n') + displayForm(greatest.mid(greatest.lastIndexOf(QLatin1Char(',')) + 1));
        r.c[6] += QLatin1Char('\n') + unit;
        return;
    }
    if (e.substituteList.isEmpty())
        return;
    // Substitute records: s3 part number, s4 quantity, s5 date (the key), s6 kind.
    const QList<HinbanInfoRec>& subs = e.substituteList;
    int latest = 0;
    for (int k = 1; k < subs.size(); ++k) {
        // Only a later date replaces the choice, so the first of several records with the same
        // date stays.
        if (subs[k].s5 > subs[latest].s5)
            latest = k;
    }
    auto line = [&](const QString& label, const HinbanInfoRec& s) {
        r.c[3] += QLatin1Char('\n') + label;
        r.c[5] += QLatin1Char('\n') + displayForm(s.s3);
        r.c[6] += quantityLine(s.s4, unit);
    };
    // The kind of the first record stands for the whole list: "01" shows the latest substitute,
    // "02" all of them in order, "04" the latest under a condition, and other kinds just the
    // no-part label.
    const QString kind = subs.first().s6;
    if (kind == QLatin1String("01")) {
        line(m_p.sub01, subs[latest]);
    } else if (kind == QLatin1String("02")) {
        for (int k = 0; k < subs.size(); ++k)
            line(k == 0 ? m_p.sub02First : m_p.sub02Next, subs[k]);
    } else if (kind == QLatin1String("04")) {
        const QString own = displayForm(field(e.partRecord, kPartNoOffset, kPartNoBytes));
        const QString sub = displayForm(subs[latest].s3);
        // The lengths are those of the display form: 14 is a twelve-character number with two
        // hyphens, 11 a ten-character number with one. Testing them first also makes positions 1
        // and 8 valid. Position 8 lies behind the hyphen and is the eighth character of the
        // number.
        if (own.size() == 14 && sub.size() == 11 && sub.at(1) != QLatin1Char('9') && sub.at(8) == QLatin1Char('9'))
            line(m_p.sub04, subs[latest]);
        else
            r.c[3] += QLatin1Char('\n') + m_p.subNoPart;
    } else {
        r.c[3] += QLatin1Char('\n') + m_p.subNoPart;
    }
}

void Lister::mainRow(QEM_PartNoInfo& e, int index, const QString& code)
{
    Row r;
    flags(r, e);
    // If local rows came first, their separator has already shown the code, and the cell stays
    // empty.
    r.c[3] = groupsFirstRow() ? code : QString();
    r.c[2] = QString::number(++m_rowNo);
    r.c[4] = e.quantity;
    r.c[5] = displayForm(field(e.partRecord, kPartNoOffset, kPartNoBytes));
    r.c[6] = field(e.partRecord, 22, 2);
    r.c[7] = periodText(field(e.partRecord, kStartOffset, kMonthBytes), field(e.partRecord, kEndOffset, kMonthBytes));
    r.c[8] = nameWithNotes(e);
    r.c[9] = remarksOf(e);
    r.c[10] = e.remarksText2;
    r.c[12] = e.selected ? QStringLiteral("1") : QStringLiteral("0");
    // Stays valid although walk() inserts entries, because it inserts them at the current position
    // and never before an entry whose row is already written.
    r.c[13] = QString::number(index);
    replacementLines(e, r);
    append(r);
}

void Lister::localRows(const QEM_PartNoInfo& e, int index, const QString& code)
{
    for (int a = 0; a < e.localRecords.size(); ++a) {
        const bool chosen = a < e.localSelected.size() && e.localSelected[a];
        // An entry with its flag set shows only the alternatives that were chosen; otherwise all
        // of them appear.
        if (e.entryFlag != 0 && !chosen)
            continue;
        // The code gets a row of its own here, as column 3 of the alternatives holds the local
        // label.
        if (groupsFirstRow())
            separator(code);
        const QByteArray& rec = e.localRecords[a];
        Row r;
        flags(r, e);
        r.c[2] = QString::number(++m_rowNo);
        r.c[3] = m_p.local;
        r.c[4] = a < e.localQuantities.size() ? e.localQuantities[a] : e.quantity;
        r.c[5] = displayForm(text(rec, kLocalPartNo, 12));
        const QString to = text(rec, kLocalTo, 4);
        r.c[7] = withCentury(text(rec, kLocalFrom, 4), false) + QLatin1Char('-');
        // Both a blank and "9999" mean an open end, and the cell then stops after the hyphen.
        if (!to.trimmed().isEmpty() && to != QLatin1String("9999"))
            r.c[7] += QStringLiteral("\n ") + withCentury(to, true);
        r.c[8] = wrapName(e.partName, m_p.braxi);
        r.c[9] = wrapRemarks(text(rec, kLocalText, kLocalTextBytes).trimmed(), m_p.braxi);
        r.c[10] = QStringLiteral(" ");
        r.c[12] = chosen ? QStringLiteral("1") : QStringLiteral("0");
        // Entry index and alternative index in one text: "5L0" is the first local alternative of
        // entry 5. Dealer rows use "T" instead.
        r.c[13] = QString::number(index) + QLatin1Char('L') + QString::number(a);
        append(r);
    }
}

void Lister::braxiRows(const QEM_PartNoInfo& e, int index, const QString& code)
{
    const QString unit = field(e.partRecord, 22, 2).trimmed();
    for (int a = 0; a < e.braxiRecords.size(); ++a) {
        const bool chosen = a < e.braxiSelected.size() && e.braxiSelected[a];
        if (e.entryFlag != 0 && !chosen)
            continue;
        const QByteArray& rec = e.braxiRecords[a];
        Row r;
        flags(r, e);
        r.c[2] = QString::number(++m_rowNo);
        r.c[3] = groupsFirstRow() ? code + QLatin1Char('\n') + m_p.braxiLabel : m_p.braxiLabel;
        r.c[4] = a < e.braxiQuantities.size() ? e.braxiQuantities[a] : e.quantity;
        r.c[5] = text(rec, kBraxiNo, kBraxiNoBytes).trimmed().remove(QLatin1Char('-'));
        const QString own = text(rec, kBraxiQuantity, 2).trimmed();
        // "X" goes before "Y", and either one before the calculation. Unlike quantityLine(), a
        // blank factor counts as 0 here and gives "00".
        if (unit == QLatin1String("X") || own == QLatin1String("X"))
            r.c[6] = QStringLiteral("X");
        else if (unit == QLatin1String("Y") || own == QLatin1String("Y"))
            r.c[6] = QStringLiteral(" Y");
        else {
            const int n = number(unit) * number(own);
            r.c[6] = n <= 99 ? twoDigits(n) : QStringLiteral(" Y");
        }
        const QString shortText = text(rec, kBraxiShort, kBraxiShortBytes).trimmed();
        r.c[8] = shortText.size() > 30 ? linesOfBytes(shortText, 45) : shortText;
        const QString joined = a < e.braxiTexts.size() ? e.braxiTexts[a] : QString();
        // The first line takes 20 bytes, the length of the ten pairs converted in
        // lookUpAlternatives(); the rest is wrapped to 41 bytes.
        if (kaldor::byteWidth(joined) > 20) {
            const int n = charsWithin(joined, 0, 20);
            r.c[9] = joined.left(n) + QLatin1Char('\n') + wrapRemarks(joined.mid(n), true, 41);
        } else {
            r.c[9] = joined;
        }
        r.c[12] = chosen ? QStringLiteral("1") : QStringLiteral("0");
        r.c[13] = QString::number(index) + QLatin1Char('T') + QString::number(a);
        append(r);
    }
}

void Lister::directRow(QEM_PartNoInfo& e, int index)
{
    const int before = int(m_rows->size());
    if (!m_p.braxi && m_p.readLocal)
        localRows(e, index, partCode(e));
    Row r;
    flags(r, e);
    r.c[2] = QString::number(++m_rowNo);
    // The label depends on whether local rows were added just above, so localRows() must run
    // before this row is built.
    r.c[3] = m_rows->size() > before ? m_p.directLocal : QString(6, QLatin1Char(' '));
    r.c[4] = e.quantity;
    r.c[5] = displayForm(field(e.partRecord, kPartNoOffset, kPartNoBytes));
    // Column 6 is still empty here, so the leading break puts the quantity on the second line,
    // beside the replacement number.
    replacementLines(e, r);
    r.c[8] = m_p.directText;
    r.c[12] = e.entryFlag != 0 || e.selected ? QStringLiteral("1") : QStringLiteral("0");
    r.c[13] = QString::number(index);
    append(r);
    ++g_partRows;
    if (m_p.braxi && m_p.readBraxi)
        braxiRows(e, index, partCode(e));
    separator(QString());
}

void Lister::inputRow(const QEM_PartNoInfo& e, int index)
{
    Row r;
    flags(r, e);
    r.c[2] = QString::number(++m_rowNo);
    r.c[3] = QString(6, QLatin1Char(' '));
    r.c[4] = e.quantity;
    r.c[5] = displayForm(field(e.partRecord, kPartNoOffset, kPartNoBytes));
    r.c[8] = m_p.kind3Text;
    r.c[11] = QStringLiteral("1");
    r.c[12] = e.selected ? QStringLiteral("1") : QStringLiteral("0");
    r.c[13] = QString::number(index);
    append(r, false);
    ++g_partRows;
    separator(QString());
}

// Kind 4 (a local part set, part name in lines of 30) or 5 (the caller's
// local part, name as it is, first remark text in column 11).
void Lister::setRow(const QEM_PartNoInfo& e, int index, bool fromSet)
{
    Row r;
    flags(r, e);
    r.c[2] = QString::number(++m_rowNo);
    r.c[3] = m_p.local;
    r.c[4] = e.quantity;
    r.c[5] = displayForm(field(e.partRecord, kPartNoOffset, kPartNoBytes));
    r.c[7] = periodText(field(e.partRecord, kStartOffset, kMonthBytes), field(e.partRecord, kEndOffset, kMonthBytes));
    r.c[8] = fromSet ? wrapName(e.partName, false) : e.partName;
    r.c[9] = remarksOf(e);
    r.c[10] = fromSet ? QStringLiteral(" ") : e.remarksText1;
    r.c[12] = e.selected ? QStringLiteral("1") : QStringLiteral("0");
    r.c[13] = QString::number(index);
    append(r);
}

// The local part set of the entry's part-name code as entries of kind 4
// before it, or one entry of kind 6 when there is none.
bool Lister::insertLocalSets(int i)
{
    qem::StepSearch search(kSource);
    if (!openFiles(search, QStringLiteral("FL42")))
        return false;
    // A copy is needed, because the insertions below move the entries of the list.
    const QEM_PartNoInfo entry = m_list[i];
    search.setLayout(kLocalRecord, 0, kLocalKey);
    search.setKey(qem::fixedKey(m_p.setKey, 6) + QByteArray(entry.partRecord + kCodeOffset, kCodeBytes));
    const int n = search.runOrThrow(10, 30, __LINE__);
    QEM_PartNoInfoList added;
    for (int k = 0; k < n; ++k) {
        const QByteArray rec = search.recordBytes(k);
        QEM_PartNoInfo set;
        set.entryKind = 4;
        // The whole record is copied first and then part number and dates are replaced. The new
        // entry thus keeps the part-name code, which walk() relies on for its grouping.
        std::memcpy(set.partRecord, entry.partRecord, kRecord);
        std::memcpy(set.partRecord + kPartNoOffset, rec.constData() + kLocalPartNo, kPartNoBytes);
        const QByteArray from = kaldor::encode8(withCentury(text(rec, kLocalFrom, 4), false)).left(6);
        const QByteArray to = kaldor::encode8(withCentury(text(rec, kLocalTo, 4), true)).left(6);
        std::memcpy(set.partRecord + kStartOffset, from.constData(), size_t(from.size()));
        std::memcpy(set.partRecord + kEndOffset, to.constData(), size_t(to.size()));
        set.partName = entry.partName;
        set.quantity = QStringLiteral("01");
        set.remarksText1 = text(rec, kLocalText, kLocalTextBytes).trimmed();
        added << set;
    }
    if (added.isEmpty()) {
        // The kind 6 entry gives no row. It stands before the group with the same code, so that
        // walk() sees the group as already handled and does not search for it again.
        QEM_PartNoInfo none = entry;
        none.entryKind = 6;
        added << none;
    }
    for (int k = 0; k < added.size(); ++k)
        m_list.insert(i + k, added[k]);
    return true;
}

bool Lister::walk(bool* truncated)
{
    *truncated = false;
    bool havePrevious = false;
    QString previousCode;
    m_groupStart = int(m_rows->size());
    // The size is read anew on each turn, because insertLocalSets() makes the list longer.
    for (int i = 0; i < m_list.size(); ++i) {
        // Tested before an entry is handled, and an entry adds at most one counted row, so the
        // count never passes 3000. The walk then ends as a success, with the truncation reported
        // separately.
        if (g_partRows >= kRowLimit) {
            *truncated = true;
            return true;
        }
        const QString code = partCode(m_list[i]);
        if (!m_p.braxi && m_p.insertSets && m_list[i].entryKind == 1 && m_list[i].entryFlag == 0
            && (i == 0 || partCode(m_list[i - 1]) != code)) {
            if (!insertLocalSets(i))
                return false;
        }
        if (!havePrevious || code != previousCode) {
            // A code whose entries produced no row gets a no-part row before the next code begins;
            // the last code is dealt with after the loop.
            if (havePrevious && groupsFirstRow()) {
                noPartRow(previousCode);
                separator(QString());
            }
            m_groupStart = int(m_rows->size());
            previousCode = code;
            havePrevious = true;
        }

        // Taken only now, since an insertion above would have left the reference pointing at the
        // wrong place.
        QEM_PartNoInfo& e = m_list[i];
        switch (e.entryKind) {
        case 0:
            noPartRow(code);
            separator(QString());
            break;
        case 1: {
            const int level = levelOf(e);
            const bool anySelected = e.selectionKind() != 0;
            // With a threshold below 3, ordinary entries at level 3 are hidden when their code has
            // ZZZZ entries, unless something in them is selected.
            const bool zzzzHidden = m_p.threshold < 3 && level == 3 && e.hasZzzzEntries == 1 && !isZzzz(e.partRecord);
            if (!anySelected && (level < m_p.threshold || zzzzHidden))
                break;
            if (!m_p.braxi && m_p.readLocal)
                localRows(e, i, code);
            // An entry may have come this far only through a chosen alternative; it then gets the
            // alternative's row but no main row.
            if ((level >= m_p.threshold && e.entryFlag == 0) || e.selected) {
                mainRow(e, i, code);
                ++g_partRows;
            }
            if (m_p.braxi && m_p.readBraxi)
                braxiRows(e, i, code);
            separator(QString());
            break;
        }
        case 2:
            directRow(e, i);
            break;
        case 3:
            inputRow(e, i);
            break;
        case 4:
            // The code heads a run of set entries once, before the first of them.
            if (i == 0 || m_list[i - 1].entryKind != 4)
                separator(code);
            setRow(e, i, true);
            separator(QString());
            break;
        case 5:
            setRow(e, i, false);
            separator(QString());
            break;
        default:
            break;
        }
    }
    if (havePrevious && groupsFirstRow()) {
        noPartRow(previousCode);
        separator(QString());
    }
    return true;
}

} // namespace

extern "C" {

// Parameters in their order:
//   rows                 out: 14 texts a row are appended
//   record               its part list is read, enriched and may get entries inserted
//   switchOver           not empty: switch-over records are loaded and notes shown
//   threshold            matchLevel an entry needs to be listed
//   braxiMode            dealer alternatives instead of local ones; part names of
//                        main rows and remarks cut by Shift-JIS bytes
//   readBraxi            look up dealer alternatives (dealer mode)
//   (7)                  not read
//   insertSets           insert local part sets (not in dealer mode)
//   readLocal            look up local alternatives (not in dealer mode)
//   setKey               six-character code: local part set key, first name part of "F037"
//   namePart2            second name part of "F037"
//   selection            seven-character selection value of the switch-over records
//   noPartLabel ... kind3Text   texts of column 4, 6 or 9 of no-part, local, direct
//                        (with local rows), dealer, direct and kind-3 rows
//   (19)                 not read
//   notesHeading, key1Caption, key2Caption, note1Caption, note2Caption
//                        the heading of the switch-over notes and its captions
//   substituteNoPartLabel ... substitute04Label   column 4 of the substitute lines
//   serialRanges         14-character ranges (start, end) of the vehicle's
//                        production month; a range record's note shows only
//                        when its limit lies in one (start included, end not)
bool QEM_ListHinban2(QStringList* rows, CG501310* record, const QString& switchOver, int threshold, bool braxiMode,
                     bool readBraxi, bool, bool insertSets, bool readLocal, const QString& setKey,
                     const QString& namePart2, const QString& selection, const QString& noPartLabel,
                     const QString& localLabel, const QString& directLocalLabel, const QString& braxiLabel,
                     const QString& directText, const QString& kind3Text, const QString&,
                     const QString& notesHeading, const QString& key1Caption, const QString& key2Caption,
                     const QString& note1Caption, const QString& note2Caption, const QString& substituteNoPartLabel,
                     const QString& substitute01Label, const QString& substitute02FirstLabel,
                     const QString& substitute02NextLabel, const QString& substitute04Label,
                     QStringList* serialRanges)
{
    g_partRows = 0;
    g_switchOvers.clear();
    SwitchOverListReset reset;
    // A missing argument counts as done, with nothing listed.
    if (!record || !rows)
        return true;
    record->setListTruncated(false);

    Params p;
    p.switchOver = switchOver;
    p.threshold = threshold;
    p.braxi = braxiMode;
    p.readBraxi = readBraxi;
    p.insertSets = insertSets;
    p.readLocal = readLocal;
    p.setKey = setKey;
    p.namePart2 = namePart2;
    p.selection = selection;
    p.noPart = noPartLabel;
    p.local = localLabel;
    p.directLocal = directLocalLabel;
    p.braxiLabel = braxiLabel;
    p.directText = directText;
    p.kind3Text = kind3Text;
    p.heading = notesHeading;
    p.key1Caption = key1Caption;
    p.key2Caption = key2Caption;
    p.note1Caption = note1Caption;
    p.note2Caption = note2Caption;
    p.subNoPart = substituteNoPartLabel;
    p.sub01 = substitute01Label;
    p.sub02First = substitute02FirstLabel;
    p.sub02Next = substitute02NextLabel;
    p.sub04 = substitute04Label;
    if (serialRanges)
        p.ranges = *serialRanges;

    Lister lister(rows, record->partList(), p);
    // Both steps must come before the walk, which only reads what they stored. False means that a
    // file is not set up, and no row has been added then.
    if (!lister.lookUpAlternatives() || !lister.loadSwitchOvers())
        return false;
    bool truncated = false;
    const bool ok = lister.walk(&truncated);
    record->setListTruncated(truncated);
    // If the walk fails at a local part set, the rows written up to there remain in the caller's
    // list.
    return ok;
}

} // extern "C"
