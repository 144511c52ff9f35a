/*
 * Turns fixed-width dealer records into fields and the link-order lists of CommonData into record
 * texts. The lists run in parallel: linkPartNumbers sets the number of part lines, and a line
 * belongs to a vehicle when its group key equals the key built from the vehicle's index. The
 * builders walk either all part lines or, through vehicleLines, those of one vehicle at a time.
 * The pattern export takes its layout from a Pattern that readPattern has filled and appends to
 * one output held in ExportState, where some fields also alter what is already written.
 */
#include "LinkRecords.h"

#include "CommonData.h"
#include "EnvSettings.h"

#include "Codec.h"
#include "Paths.h"

namespace linkfiles {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An index outside the list gives an empty string, so a list shorter than linkPartNumbers yields
// blank fields instead of an invalid access.
QString at(const QStringList& list, int i) { return i >= 0 && i < list.size() ? list.at(i) : QString(); }

// The first n characters, one less when the cut would split a surrogate pair.
QString leftChars(const QString& s, int n)
{
    if (n <= 0)
        return QString();
    if (s.size() <= n)
        return s;
    // n counts UTF-16 units. If the last unit kept is the first half of a pair, the pair is
    // dropped whole and the result is one unit short; leftField fills that gap with a blank.
    if (s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

QString rightChars(const QString& s, int n)
{
    if (n <= 0)
        return QString();
    if (s.size() <= n)
        return s;
    // The same rule at the front: when the cut falls on the second half of a pair, the result
    // starts one unit later.
    int from = s.size() - n;
    if (s.at(from).isLowSurrogate())
        ++from;
    return s.mid(from);
}

// A piece of a text by character position, never starting or ending inside
// a surrogate pair.
QString midChars(const QString& s, int from, int n)
{
    if (from >= s.size())
        return QString();
    if (from > 0 && s.at(from).isLowSurrogate())
        ++from;
    return leftChars(s.mid(from), n);
}

bool plainKind(const QString& kind) { return kind.isEmpty() || kind == QLatin1String(" "); }

// A part-line record of INTFACE.FIL and BUPKG.FIL: mark, part number and
// quantity in 20 characters.
QString orderEntry(const CommonData& data, int i)
{
    // 1 + 14 + 5 characters. Kind " ", number "12345-67890" and quantity "2" give a blank,
    // "1234567890" with four blanks, then four blanks and "2". Other kinds are marked "X" and keep
    // their hyphens.
    const QString kind = at(data.linkPartKinds, i);
    QString partNo = at(data.linkPartNumbers, i);
    if (plainKind(kind))
        partNo.remove(QLatin1Char('-'));
    return (plainKind(kind) ? QStringLiteral(" ") : QStringLiteral("X")) + leftField(partNo, 14)
           + rightField(at(data.linkQuantities, i), 5);
}

} // namespace

QString leftField(const QString& s, int n) { return leftChars(s, n).leftJustified(n, QLatin1Char(' ')); }

// A text that is too long loses its beginning, not its end: "123" in a field of 2 becomes "23".
QString rightField(const QString& s, int n) { return rightChars(s, n).rightJustified(n, QLatin1Char(' ')); }

// ---- vehicle files -----------------------------------------------------------------

QByteArray firstLine(const QByteArray& content, int maxBytes)
{
    // The byte limit applies before the search for a line end, so a longer line is simply cut. A
    // lone CR ends the line as well as LF.
    QByteArray line = content.left(maxBytes);
    const int end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    const int cr = line.indexOf('\r');
    if (cr >= 0)
        line.truncate(cr);
    return line;
}

Kp58Vehicle parseSyaryo(const QByteArray& line)
{
    // The fields cover 1 + 20 + 7 + 6 + 3 + 4 = 41 characters. They keep their filling blanks,
    // unlike those of parseRenkei.
    const QString t = kaldor::decode8(firstLine(line, 43));
    Kp58Vehicle v;
    v.lookUp = t.startsWith(QLatin1Char('1'));
    v.modelCode = midChars(t, 1, 20);
    v.frameNo = midChars(t, 21, 7);
    v.yearMonth = midChars(t, 28, 6);
    v.colourCode = midChars(t, 34, 3);
    v.trimCode = midChars(t, 37, 4);
    return v;
}

OverseasCall parseRenkei(const QString& line)
{
    OverseasCall call;
    call.kind = leftChars(line, 1);
    QString rest = line.mid(call.kind.size());
    // Cuts the next field off the front of rest. Only what was really taken is removed, so a pair
    // that did not fit stays whole for the next field; the other branch removes up to n units if
    // nothing was taken.
    auto take = [&rest](int n) {
        const QString piece = leftChars(rest, n);
        rest.remove(0, piece.size() ? piece.size() : qMin(n, int(rest.size())));
        return piece.trimmed();
    };
    for (int width : {17, 20, 7, 6, 3, 4}) {
        if (rest.isEmpty())
            break;
        call.vehicleFields << take(width);
    }
    // Each pass adds to both lists, so they stay equally long. "ABCDEF 2GHIJKL" gives the codes
    // "ABCDEF" and "GHIJKL" with the quantities "2" and "".
    if (call.kind != QLatin1String("1")) {
        while (!rest.isEmpty()) {
            call.partNameCodes << take(6);
            call.quantities << take(2);
        }
    }
    return call;
}

// ---- HONYAKU.DAT -------------------------------------------------------------------

QString honyakuPartNumber(const QString& partNo, const QString& kind)
{
    if (kind == QLatin1String("X"))
        return partNo;
    const QString s = partNo.trimmed();
    // "123456789012" becomes "12345-67890-12", which just fills the 14 characters of its field.
    // Six to ten characters get one hyphen, and shorter numbers stay as they are.
    if (s.size() > 10)
        return s.left(5) + QLatin1Char('-') + s.mid(5, 5) + QLatin1Char('-') + s.mid(10);
    if (s.size() >= 6)
        return s.left(5) + QLatin1Char('-') + s.mid(5);
    return s;
}

QString honyakuText(const CommonData& data)
{
    QString text;
    for (int i = 0; i < data.linkPartNumbers.size(); ++i) {
        const QString kind = at(data.linkPartKinds, i);
        const QString price = at(data.linkPrices, i);
        // 20 + 6 + 60 + 1 + 14 + 2 + 7 characters and the CR LF make 112. An empty price is
        // written as seven "@", not as blanks.
        text += leftField(at(data.linkModelCodes, i), 20) + leftField(at(data.linkPartNameCodes, i), 6)
                + leftField(at(data.linkPartNames, i), 60) + leftField(kind, 1)
                + leftField(honyakuPartNumber(data.linkPartNumbers.at(i), kind), 14)
                + rightField(at(data.linkQuantities, i), 2)
                + (price.isEmpty() ? QStringLiteral("@@@@@@@") : rightField(price, 7)) + kCrLf;
    }
    return text;
}

// ---- INTFACE.FIL and INTFACE.RMK ---------------------------------------------------------

QString requestHeader(const QString& requestKind) { return leftField(requestKind, 5) + QString(15, QLatin1Char(' ')); }

QString intfaceText(const CommonData& data, const QString& requestKind)
{
    // Null and empty differ here: a null kind writes no header, while an empty one still writes 20
    // blanks. The records follow each other without line ends.
    QString text = requestKind.isNull() ? QString() : requestHeader(requestKind);
    for (int i = 0; i < data.linkPartNumbers.size(); ++i)
        text += orderEntry(data, i);
    return text;
}

QString remarksText(const CommonData& data)
{
    QString text;
    // The group key is appended without filling, so the record keeps its width only while the keys
    // have equal length: 10 + 3 characters with three-digit keys.
    for (int i = 0; i < data.linkPartNumbers.size(); ++i)
        text += leftField(at(data.linkModelCodes, i), 10) + at(data.linkGroupKeys, i);
    return text;
}

// ---- vehicles and their part lines -------------------------------------------------------

QString vehicleGroupKey(int vehicleIndex) { return QStringLiteral("%1").arg(vehicleIndex + 1, 3, 10, QLatin1Char('0')); }

QList<int> vehicleLines(const CommonData& data, int vehicleIndex)
{
    const QString key = vehicleGroupKey(vehicleIndex);
    QList<int> lines;
    // The keys are compared as text, so "1" would not match "001". The indexes come out in
    // ascending order, and callers take the first as the vehicle's first part line.
    for (int i = 0; i < data.linkPartNumbers.size(); ++i)
        if (at(data.linkGroupKeys, i) == key)
            lines << i;
    return lines;
}

// ---- BUPKG.FIL ---------------------------------------------------------------------------

QString bupkgText(const CommonData& data, const QDate& today)
{
    qDebug("部品商連携スタート");
    const int total = data.linkPartNumbers.size();
    QString text;
    // The memo list sets the number of vehicles; part lines keyed beyond its end are not written.
    for (int v = 0; v < data.linkMemos.size(); ++v) {
        const QList<int> run = vehicleLines(data, v);
        if (run.isEmpty())
            continue;   // a page without selected parts hands nothing over
        const QString date = today.toString(QStringLiteral("yyyyMMdd"));
        qDebug("[システム日付1]%s", qPrintable(date));
        // The vehicle record's fields are filled to their widths in bytes, so
        // that a memo of double-byte characters keeps the record at 501 bytes.
        text += QStringLiteral("0011") + kaldor::padToBytes(at(data.linkMemos, v), 10) + date
                + kaldor::padToBytes(at(data.linkVins, v), 9)
                + kaldor::padToBytes(at(data.linkModelCodes, run.first()), 10)
                + kaldor::padToBytes(at(data.linkFrameNos, v), 15) + kaldor::padToBytes(at(data.linkYearMonths, v), 6)
                + QString(439, QLatin1Char(' '));
        // Part records of 25 entries; a run of a multiple of 25 lines ends
        // with an empty record unless it holds every part line.
        int room = 0;
        // The first pass always opens a record, since empty runs were skipped above. A run of 30
        // lines gives one full record and one with 5 entries and 400 blanks. A run of 25 out of 30
        // lines in all adds a blank second record; 25 out of 25 does not, because the check
        // against total leaves before a new record opens.
        for (int i = 0;;) {
            if (i % 25 == 0) {
                text += QLatin1Char('1');
                room = 500;
            }
            if (i >= run.size())
                break;
            text += orderEntry(data, run.at(i));
            room -= 20;
            ++i;
            if (i >= total)
                break;
        }
        qDebug("空白数%d", room);
        // room is what the last record still lacks of its 500 characters after the mark, 20 less
        // for each entry.
        text += QString(room, QLatin1Char(' '));
    }
    return text;
}

// ---- pattern export -----------------------------------------------------------------------

QString Pattern::exportPath() const { return QString(dir).replace(QLatin1Char('\\'), QLatin1Char('/')) + fileName; }

bool isPlainPatternName(const QString& name)
{
    // ".." is refused anywhere in the name, even in "a..b", and so are blanks at either end.
    return kaldor::isSafeName(name) && !name.contains(QLatin1String("..")) && name.trimmed() == name;
}

bool readPattern(const CEnvSettings& settings, Pattern* pattern, QString* badItem)
{
    const QString header = QStringLiteral("HEADER");
    // The lists are appended to and not cleared, so the pattern must arrive with both empty. After
    // a refusal it holds the header and the items before the bad one.
    pattern->dir = settings.getValue(QStringLiteral("Dir"), header);
    pattern->fileName = settings.getValue(QStringLiteral("FileName"), header);
    pattern->fkbn = settings.getValue(QStringLiteral("FKBN"), header);
    pattern->token = settings.getValue(QStringLiteral("TOKEN"), header);
    pattern->programName = settings.getValue(QStringLiteral("PGName"), header).trimmed();
    bool itemsEnded = false;
    for (int s = 1; s <= 19; ++s) {
        const QString section = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
        const QString id = settings.getValue(QStringLiteral("ID"), section).trimmed();
        const QString lenText = settings.getValue(QStringLiteral("LEN"), section).trimmed();
        // Once set, this stays set: the sections behind the first empty ID are still stored, to
        // keep both lists at 19 entries, but their lengths go unchecked. The export stops at that
        // ID and does not use them.
        itemsEnded = itemsEnded || id.isEmpty();
        bool number = true;
        const int len = lenText.isEmpty() ? 0 : lenText.toInt(&number);
        // The editor takes lengths of 1 to 999; a pattern that asks for more
        // (a damaged or hand-made file) would make a field of that size for
        // every line, so it is refused whole.
        if (!itemsEnded && (!number || len < 0 || len > kMaxItemLength)) {
            if (badItem)
                *badItem = QStringLiteral("[%1] LEN=%2").arg(section, lenText);
            return false;
        }
        pattern->ids << id;
        pattern->lengths << len;
    }
    return true;
}

namespace {

bool isEndOfLine(const QString& id) { return id == QLatin1String("S11") || id == QLatin1String("H07"); }

// The state of one export run. It refers to the data and the pattern without copying them, so both
// must outlive it. out grows over all vehicles, while count and hasCounter are reset after each
// one.
struct ExportState {
    ExportState(const CommonData& d, const Pattern& p) : data(d), pattern(p) {}
    const CommonData& data;
    const Pattern& pattern;
    QString out;
    int vehicle = 0;
    int count = 0;       // part lines of the vehicle so far
    bool hasCounter = false;
    int counterPos = 0, counterLen = 0;
    qint64 highest = 0;

    QString withoutToken(QString s) const
    {
        // Taken out of the field text so that a token inside a value can't be read as a field
        // boundary.
        if (!pattern.token.isEmpty())
            s.remove(pattern.token);
        return s;
    }

    // The field text of a section; S10 and the ends of line act on the output.
    QString fieldText(const QString& id, int len, int line)
    {
        const int v = vehicle;
        if (id == QLatin1String("S01")) return at(data.linkVins, v);
        if (id == QLatin1String("S02")) return at(data.linkFrameNos, v);
        if (id == QLatin1String("S03")) return at(data.linkCatalogCodes, v);
        if (id == QLatin1String("S04")) return at(data.linkCarNames, v);
        if (id == QLatin1String("S05")) return at(data.linkModelCodes, v);
        if (id == QLatin1String("S06")) {
            // "20243" becomes "202403"; a missing month stays missing.
            const QString ym = at(data.linkYearMonths, v);
            QString month = midChars(ym, 4, 2);
            if (month.size() == 1)
                month.prepend(QLatin1Char('0'));
            return leftChars(ym, 4) + month;
        }
        if (id == QLatin1String("S07")) return at(data.linkColorCodes, v);
        if (id == QLatin1String("S08")) return at(data.linkTrimCodes, v);
        if (id == QLatin1String("S09")) return at(data.linkMemos, v);
        if (id == QLatin1String("S10")) {
            // The number of part lines isn't known yet, so zeros hold the place and its position
            // is noted for patternExportText to fill in. A length of 3 sets highest to 999; the
            // bound of 9 digits keeps it within the range of int, the type of count.
            counterLen = qBound(0, len, 9);
            highest = 1;
            for (int i = 0; i < counterLen; ++i)
                highest *= 10;
            highest -= 1;
            counterPos = out.size();
            hasCounter = true;
            return QString(counterLen, QLatin1Char('0'));
        }
        if (isEndOfLine(id)) {
            // Removes the token behind the last field, so that with "," the output "A,B," becomes
            // "A,B" before the CR LF.
            if (pattern.tokenForm())
                out.chop(qMin(pattern.token.size(), out.size()));
            return kCrLf;
        }
        if (id == QLatin1String("H01")) return at(data.linkPartNameCodes, line);
        if (id == QLatin1String("H02")) {
            // The counter counts H02 fields, so a pattern without H02 leaves it at zero.
            ++count;
            return at(data.linkPartNumbers, line);
        }
        if (id == QLatin1String("H03")) return at(data.linkPartNames, line);
        if (id == QLatin1String("H04")) return at(data.linkQuantities, line);
        if (id == QLatin1String("H05")) return at(data.linkPartTexts1, line);
        if (id == QLatin1String("H06")) return at(data.linkPartTexts2, line);
        return QString();   // an id the pattern editor does not write
    }

    QString format(const QString& id, const QString& text, int len) const
    {
        // Without tokens the length rules alone, also for an end of line: the CR LF fills LEN
        // characters like a text and comes out exactly at LEN=2.
        if (!pattern.tokenForm())
            return leftField(text, len);
        const QString& token = pattern.token;
        if (isEndOfLine(id))
            return kCrLf;
        // Becomes two fields: characters 0 to 6 and 8 to 14, with the one between them dropped.
        // "ABC1234-0012345" with "," gives "ABC1234,0012345,".
        if (id == QLatin1String("S02"))
            return withoutToken(leftChars(text, 7).trimmed()) + token + withoutToken(midChars(text, 8, 7).trimmed()) + token;
        // The memo keeps any token it contains, since the quotes enclose it; quotes inside it are
        // doubled.
        if (id == QLatin1String("S09"))
            return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"') + token;
        return withoutToken(text) + token;
    }

    void section(int s, int line)
    {
        const QString id = pattern.ids.value(s - 1);
        const int len = pattern.lengths.value(s - 1);
        qDebug("海外:ファイル=%s", qPrintable(pattern.fkbn));
        // Must come before the append: fieldText may shorten out, or note its size as the place
        // where this field begins.
        const QString text = fieldText(id, len, line);
        out += format(id, text, len);
    }
};

} // namespace

QString patternExportText(const CommonData& data, const Pattern& pattern)
{
    ExportState st{data, pattern};
    // The longest of the three lists counts, so a vehicle is reached even when some of its entries
    // are missing.
    const int vehicles = qMax(qMax(data.linkVins.size(), data.linkCatalogCodes.size()), data.linkFrameNos.size());
    for (int v = 0; v < vehicles; ++v) {
        const QList<int> lines = vehicleLines(data, v);
        if (lines.isEmpty())
            continue;   // a page without selected parts writes no line
        st.vehicle = v;
        int firstH = 0, endSection = 0;
        // The first part line is written together with the vehicle's own fields, in section order
        // up to the first empty ID. This pass also finds the range that the further lines repeat.
        for (int s = 1; s <= 19; ++s) {
            const QString id = pattern.ids.value(s - 1);
            if (!firstH && id.startsWith(QLatin1Char('H')))
                firstH = s;
            if (id.isEmpty()) {
                endSection = s;
                break;
            }
            st.section(s, lines.first());
        }
        // Further part lines repeat only the H sections. With S01, S11, H01, H02, H07 and three
        // lines, S01 and S11 appear once and the H group three times.
        for (int j = 1; j < lines.size() && endSection && firstH; ++j) {
            // Stops when the counter could not show one more: with two digits, after 99 part
            // lines.
            if (st.hasCounter && st.count >= st.highest)
                break;
            for (int s = firstH; s < endSection; ++s)
                if (pattern.ids.value(s - 1).startsWith(QLatin1Char('H')))
                    st.section(s, lines.at(j));
        }
        if (st.hasCounter) {
            // Padded and cut to exactly counterLen, so the replacement shifts nothing behind it: 7
            // in three digits is "007".
            const QString counter = QStringLiteral("%1").arg(st.count, st.counterLen, 10, QLatin1Char('0')).right(st.counterLen);
            st.out.replace(st.counterPos, st.counterLen, counter);
        }
        st.hasCounter = false;
        st.count = 0;
    }
    // Without a closing end of line the last field's token is still there. The CR LF test comes
    // first so that a token which itself ends in CR LF is kept.
    if (pattern.tokenForm() && !st.out.endsWith(kCrLf) && !pattern.token.isEmpty() && st.out.endsWith(pattern.token))
        st.out.chop(pattern.token.size());
    return st.out;
}

} // namespace linkfiles
