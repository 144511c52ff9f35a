/*
 * Converts saved entries to and from three file layouts: an index of fixed-length lines, a vehicle
 * file of sections and keys, and a part-number file that mixes binary fields with text lines. Each
 * layout has a building and a reading side, which must change together: makeKanriLine with the
 * kanri readers, vehicleFileBytes with readVehicleFile, and encodePartBlock with decodeBlock. The
 * memo may be in another character set than the rest. The vehicle file names that set, while index
 * readers take its name as an argument, and memoCodecOf supplies it.
 */
#include "SavedFiles.h"

#include "EnvSettings.h"
#include "G501310Record.h"

#include <Codec.h>
#include <FileWrite.h>
#include <Paths.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace savedfiles {

namespace {

// The key of [INF] that names the set of the memo when it is not the file
// codec's; a file without it holds the memo in the file codec.
const char kMemoCodecKey[] = "MemoCodec";

// Offsets count bytes, so the cut is made before decoding. Padding blanks stay in the result, and
// a line that is too short gives a shorter or empty text.
QString field(const QByteArray& line, int offset, int bytes)
{
    return kaldor::decode8(line.mid(offset, bytes));
}

bool allDigits(const QString& s, int length)
{
    if (s.size() != length)
        return false;
    // The comparison with "0" to "9" is deliberate in effect: QChar::isDigit() would also accept
    // the digits of other scripts, such as full-width ones.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Two is the least width, not the greatest: 3 gives "03" and 100 gives "100". Writer and reader
// both build their keys here, so the keys match beyond 99 as well.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Fixed-size record images: cut or filled with blanks to exactly n bytes.
QByteArray fixedBytes(const QByteArray& b, int n)
{
    QByteArray r = b.left(n);
    if (r.size() < n)
        r.append(n - r.size(), ' ');
    return r;
}

// The byte order is fixed as little-endian whatever the machine, and BlockReader::int32 reads it
// back the same way.
void putInt32(QByteArray& out, qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(b, 4);
}

// The newline is the only end mark of a text in this format. The text must not contain one, or the
// reader would take the rest for the next field.
void putLine(QByteArray& out, const QString& text)
{
    out.append(kaldor::encode8(text));
    out.append('\n');
}

char flagByte(bool on) { return on ? '1' : '0'; }

// Reads the part-number file's data: every read checks the bytes that
// remain, so a short or damaged file ends the reading instead of running
// past the data.
class BlockReader {
public:
    // The reader keeps a reference, not a copy, so the byte array has to live longer than the
    // reader.
    explicit BlockReader(const QByteArray& data) : d(data) {}

    bool atEnd() const { return pos >= d.size(); }
    qsizetype remaining() const { return d.size() - pos; }

    bool bytes(int n, QByteArray* out)
    {
        // When too few bytes remain, neither the position nor the output changes. The same holds
        // for byte() and int32().
        if (remaining() < n)
            return false;
        *out = d.mid(pos, n);
        pos += n;
        return true;
    }
    bool byte(char* out)
    {
        if (remaining() < 1)
            return false;
        *out = d.at(pos++);
        return true;
    }
    bool int32(qint32* out)
    {
        if (remaining() < 4)
            return false;
        *out = qFromLittleEndian<qint32>(d.constData() + pos);
        pos += 4;
        return true;
    }
    // A count of entries of at least minBytes each: negative counts and
    // counts that the remaining bytes cannot hold are refused.
    bool count(int minBytes, int* out)
    {
        qint32 n = 0;
        // The product is formed in 64 bits, so a huge count cannot wrap round and pass. With 100
        // bytes left and entries of at least 4 bytes, 25 is accepted and 26 refused, before any
        // loop or list grows by it.
        if (!int32(&n) || n < 0 || qint64(n) * minBytes > remaining())
            return false;
        *out = n;
        return true;
    }
    // One line without its "\n"; the text kept is cut to limit - 1 bytes
    // (the reader's line limit of the format) on a character boundary.
    bool line(int limit, QString* out)
    {
        const qsizetype end = d.indexOf('\n', pos);
        if (end < 0)
            return false;
        const QString text = kaldor::decode8(d.mid(pos, end - pos));
        // The position moves past the whole line even when the text is cut. With limit 10 a
        // quantity of 12 single-byte characters keeps 9, and the next read still starts at the
        // next field.
        pos = end + 1;
        if (out)
            *out = kaldor::cutToBytes(text, limit - 1);
        return true;
    }
    // Skips to just after the next newline and does not look at what it passes over.
    bool separator() { return line(10, nullptr); }

private:
    const QByteArray& d;
    qsizetype pos = 0;
};

bool decodeBlock(BlockReader& r, bool keep, QEM_PartNoInfo* info)
{
    // The head is 1 flag byte, 4 bytes of kind, the part record and 5 single bytes. The record
    // lies in bytes 5 to 126, so PartRecordBytes has to be 122 for these offsets to hold.
    enum { HeadBytes = 132 };
    QByteArray head;
    if (!r.bytes(HeadBytes, &head))
        return false;
    // With keep set, each record gets entry flag 1 whatever the file says; otherwise the stored
    // mark decides.
    info->entryFlag = (keep || head.at(0) == '1') ? 1 : 0;
    info->entryKind = qFromLittleEndian<qint32>(head.constData() + 1);
    std::memcpy(info->partRecord, head.constData() + 5, QEM_PartNoInfo::PartRecordBytes);
    info->selected = head.at(127) == '1';
    // This byte and the next are taken as they are, unlike the marks around them, which are
    // compared with "1".
    info->switchOverResult = head.at(128);
    info->matchLevel = head.at(129);
    info->localLookedUp = head.at(130) == '1';
    info->braxiLookedUp = head.at(131) == '1';

    QString procurement;
    // The first separator takes the newline that follows the head. The reads are joined by ||, so
    // they run strictly in file order and stop at the first one that fails.
    if (!r.separator() || !r.line(100, &info->partName) || !r.line(10, &info->quantity)
        || !r.line(1000, &info->remarksText1) || !r.line(256, &info->remarksText2) || !r.line(1024, &procurement))
        return false;
    info->remarksText2 = info->remarksText2.trimmed();
    // Splitting an empty text would give a list with one empty entry, so the empty line is turned
    // into an empty list here.
    info->newPartNoTexts = procurement.isEmpty() ? QStringList() : procurement.split(QLatin1Char('@'));

    int n = 0;
    // Even an empty substitute takes one byte, its newline, so 1 is the least size by which the
    // count can be checked.
    if (!r.count(1, &n))
        return false;
    for (int i = 0; i < n; ++i) {
        QString line;
        if (!r.line(1024, &line))
            return false;
        HinbanInfoRec rec;
        rec.fromCsvLine(line);
        info->substituteList.append(rec);
    }

    // The least entry is the mark, the record and the newline of an empty quantity. The dealer
    // entries further down have two texts and therefore add 2.
    if (!r.count(1 + QEM_PartNoInfo::LocalRecordBytes + 1, &n))
        return false;
    for (int i = 0; i < n; ++i) {
        char mark = 0;
        QByteArray rec;
        QString text;
        if (!r.byte(&mark) || !r.bytes(QEM_PartNoInfo::LocalRecordBytes, &rec) || !r.line(10, &text))
            return false;
        info->localSelected.append(mark == '1');
        info->localRecords.append(rec);
        info->localQuantities.append(text);
    }
    if (!r.separator())
        return false;

    if (!r.count(1 + QEM_PartNoInfo::BraxiRecordBytes + 2, &n))
        return false;
    for (int i = 0; i < n; ++i) {
        char mark = 0;
        QByteArray rec;
        QString text1, text2;
        if (!r.byte(&mark) || !r.bytes(QEM_PartNoInfo::BraxiRecordBytes, &rec) || !r.line(10, &text1)
            || !r.line(100000, &text2))
            return false;
        info->braxiSelected.append(mark == '1');
        info->braxiRecords.append(rec);
        info->braxiQuantities.append(text1);
        info->braxiTexts.append(text2);
    }
    if (!r.separator())
        return false;

    // Both lists have the same form: a count, the records back to back without newlines, and one
    // closing newline. Their order here must match the one in encodePartBlock.
    for (QList<QByteArray>* list : {&info->switchOverRecords1, &info->switchOverRecords2}) {
        if (!r.count(QEM_PartNoInfo::SwitchOverRecordBytes, &n))
            return false;
        for (int i = 0; i < n; ++i) {
            QByteArray rec;
            if (!r.bytes(QEM_PartNoInfo::SwitchOverRecordBytes, &rec))
                return false;
            list->append(rec);
        }
        if (!r.separator())
            return false;
    }
    return true;
}

} // namespace

// --- SAVEINF.WRK --------------------------------------------------------------

QString kanriFileName() { return QStringLiteral("SAVEINF.WRK"); }

QString kanriPath(const QString& saveDir)
{
    if (saveDir.endsWith(QLatin1Char('/')) || saveDir.endsWith(QLatin1Char('\\')))
        return saveDir + kanriFileName();
    return saveDir + QLatin1Char('/') + kanriFileName();
}

QList<QByteArray> readKanri(const QString& path, bool* opened)
{
    QList<QByteArray> lines;
    QFile f(kaldor::resolvePath(path));
    const bool ok = f.open(QIODevice::ReadOnly);
    // An unreadable file and an empty one both give an empty list; only *opened tells them apart,
    // and it may be null when the caller does not care.
    if (opened)
        *opened = ok;
    if (!ok)
        return lines;
    const QByteArray all = f.readAll();
    // Only full lines are taken, so bytes left over at the end, fewer than KanriLineBytes, are
    // dropped.
    for (qsizetype at = 0; at + KanriLineBytes <= all.size(); at += KanriLineBytes)
        lines.append(all.mid(at, KanriLineBytes));
    return lines;
}

WriteResult writeKanri(const QString& path, const QList<QByteArray>& lines)
{
    kaldor::FileReplacement f(kaldor::resolvePath(path));
    if (!f.ok())
        return WriteResult::NotOpened;
    // No separator is written between lines, so each must be exactly KanriLineBytes long or
    // readKanri would cut all later ones at the wrong place. A failed write returns before
    // commit() is reached.
    for (const QByteArray& line : lines)
        if (!f.write(line))
            return WriteResult::NotWritten;
    return f.commit() ? WriteResult::Written : WriteResult::NotWritten;
}

QByteArray makeKanriLine(const QString& saveId, const QString& saveNumber, const QString& exportNumber,
                         const SavedVehicleInfo& vehicle, const QString& date, const QString& time)
{
    QByteArray line;
    line.reserve(KanriLineBytes);
    // The order of these fields is the layout that the Kanri offsets describe. Only the memo goes
    // through the clerk's text encoding, which is why kanriMemo alone needs a codec name.
    line += kaldor::encodeFixed(saveId, KanriIdBytes);
    line += kaldor::encodeFixed(saveNumber, KanriNumberBytes);
    line += kaldor::encodeFixed(exportNumber, KanriExportBytes);
    line += kaldor::encodeFixed(vehicle.CatalogCD, KanriCatalogBytes);
    line += kaldor::encodeFixed(vehicle.VIN, KanriVinBytes);
    line += kaldor::encodeFixed(vehicle.FrameNoK, KanriFrameKBytes);
    line += kaldor::encodeFixed(vehicle.FrameNo, KanriFrameBytes);
    line += kaldor::encodeClerkTextFixed(vehicle.Memo, KanriMemoBytes);
    line += kaldor::encodeFixed(date, KanriDateBytes);
    line += kaldor::encodeFixed(time, KanriTimeBytes);
    return line;
}

// Id and number are the first two fields, so the leading bytes identify an entry and can be
// compared without decoding.
QByteArray kanriKey(const QByteArray& line) { return line.left(KanriIdBytes + KanriNumberBytes); }

QString kanriField(const QByteArray& line, int offset, int bytes) { return field(line, offset, bytes); }

QString kanriMemo(const QByteArray& line, const QByteArray& memoCodec)
{
    const QByteArray bytes = line.mid(KanriMemoOffset, KanriMemoBytes);
    return (memoCodec.isEmpty() ? kaldor::decode8(bytes) : kaldor::decodeAs(memoCodec, bytes)).trimmed();
}

QString kanriMemoOf(const QList<QByteArray>& lines, const QString& saveId, const QString& saveNumber,
                    const QByteArray& memoCodec)
{
    for (const QByteArray& line : lines) {
        // The fields are compared with their full width, so id and number must be given
        // unshortened. The first matching line wins, and an empty result means either no match or
        // a blank memo.
        if (field(line, KanriIdOffset, KanriIdBytes) == saveId
            && field(line, KanriNumberOffset, KanriNumberBytes) == saveNumber)
            return kanriMemo(line, memoCodec);
    }
    return QString();
}

bool isSaveId(const QString& s) { return allDigits(s, KanriIdBytes); }
bool isSaveNumber(const QString& s) { return allDigits(s, KanriNumberBytes); }
bool isExportNumber(const QString& s)
{
    // A field made up wholly of blanks is valid as well; a mix of digits and blanks is not.
    return allDigits(s, KanriExportBytes) || s == QString(KanriExportBytes, QLatin1Char(' '));
}

bool isValidKanriLine(const QByteArray& line)
{
    // The length is tested first, so the fields cut out afterwards lie fully inside the line.
    return line.size() == KanriLineBytes && isSaveId(field(line, KanriIdOffset, KanriIdBytes))
        && isSaveNumber(field(line, KanriNumberOffset, KanriNumberBytes))
        && isExportNumber(field(line, KanriExportOffset, KanriExportBytes));
}

// --- Vehicle file ----------------------------------------------------------------

bool writeVehicleFile(const QString& path, const SavedVehicleInfo& v, const QStringList& characteristics10,
                      const QStringList& characteristics5, const QStringList& carCodes,
                      const QStringList& modelNumbers)
{
    // The whole content is built in memory before replaceFile is called, so the file is handled in
    // one step.
    return kaldor::replaceFile(kaldor::resolvePath(path),
                               vehicleFileBytes(v, characteristics10, characteristics5, carCodes, modelNumbers));
}

QByteArray vehicleFileBytes(const SavedVehicleInfo& v, const QStringList& characteristics10,
                            const QStringList& characteristics5, const QStringList& carCodes,
                            const QStringList& modelNumbers)
{
    QString text = QStringLiteral("[INF]\n");
    // The table points at the members themselves, which lets the loop recognise the memo by its
    // address instead of by its key.
    const std::pair<const char*, const QString*> inf[] = {
        {"VIN", &v.VIN},       {"FrameNoK", &v.FrameNoK}, {"FrameNo", &v.FrameNo}, {"CatalogCD", &v.CatalogCD},
        {"CarName", &v.CarName}, {"Model", &v.Model},     {"Color", &v.Color},     {"Trim", &v.Trim},
        {"Memo", &v.Memo},     {"From", &v.From},         {"To", &v.To},           {"Year", &v.Year},
        {"Month", &v.Month},   {"Patern", &v.Patern},     {"TokuKbn", &v.TokuKbn}};
    // The memo is the clerk's text, in the package's set; when that is not
    // the file codec, the key after the block names it.
    QByteArray bytes;
    for (const auto& kv : inf) {
        if (kv.second->isEmpty())
            continue;
        if (kv.second == &v.Memo) {
            // Text gathered so far is encoded and added first, then the memo's bytes in their own
            // set, which keeps the keys in table order. Clearing the text afterwards prevents
            // those keys from being written twice.
            bytes += kaldor::encode8(text) + "Memo=" + kaldor::encodeClerkText(v.Memo) + '\n';
            text.clear();
        } else {
            text += QLatin1String(kv.first) + QLatin1Char('=') + *kv.second + QLatin1Char('\n');
        }
    }
    // This must come before the next section heading, because memoCodecOf looks for the key in
    // [INF].
    if (kaldor::clerkTextCodecName() != kaldor::fileCodecName())
        text += QLatin1String(kMemoCodecKey) + QLatin1Char('=') + QString::fromLatin1(kaldor::clerkTextCodecName())
                + QLatin1Char('\n');
    auto numbered = [&text](const QStringList& values, int first) {
        for (int i = 0; i < values.size(); ++i)
            text += twoDigits(first + i) + QLatin1Char('=') + values.at(i) + QLatin1Char('\n');
    };
    text += QStringLiteral("[Characteristics10]\n");
    // Keys start at 01 here and at 03 in the next section. readVehicleFile asks for 01 to 02 and
    // 03 to 23, which makes 2 and 21 values.
    numbered(characteristics10, 1);
    text += QStringLiteral("[Characteristics5]\n");
    numbered(characteristics5, 3);
    // These two sections vary in length, so the count is stored with them and tells the reader how
    // many keys to ask for.
    text += QStringLiteral("[CarCD]\nQuantity=") + twoDigits(int(carCodes.size())) + QLatin1Char('\n');
    numbered(carCodes, 1);
    text += QStringLiteral("[ModelNo]\nQuantity=") + twoDigits(int(modelNumbers.size())) + QLatin1Char('\n');
    numbered(modelNumbers, 1);

    return bytes + kaldor::encode8(text);
}

namespace {

QByteArray memoCodecOf(const CEnvSettings& ini)
{
    return ini.getValue(QLatin1String(kMemoCodecKey), QStringLiteral("INF")).toLatin1();
}

// The memo of [INF] in the set the file names, its bytes read one for one
// (Latin-1); in the file codec when the file names none.
QString infMemo(const CEnvSettings& ini, const QString& path)
{
    const QString memo = QStringLiteral("Memo"), inf = QStringLiteral("INF");
    const QByteArray codec = memoCodecOf(ini);
    if (codec.isEmpty())
        return ini.getValue(memo, inf);
    // The file is opened a second time as Latin-1, where each byte becomes one character. Bytes 83
    // 41 (hex) arrive as two characters, turn back into 83 41 through ISO-8859-1, and are only
    // then decoded in the named set.
    const CEnvSettings bytes(path, true, CEnvSettings::Latin1);
    return kaldor::decodeAs(codec, kaldor::encodeAs("ISO-8859-1", bytes.getValue(memo, inf)));
}

} // namespace

// For callers that have only the path, for instance to learn the codec that kanriMemo needs. An
// empty result stands for the file codec.
QByteArray memoCodecOf(const QString& vehicleFilePath) { return memoCodecOf(CEnvSettings(vehicleFilePath, true)); }

void readVehicleFile(const QString& path, const QString& memoOverride, SavedVehicleInfo* v,
                     const VehicleLists& lists)
{
    const CEnvSettings ini(path, true);
    const QString inf = QStringLiteral("INF");
    v->VIN = ini.getValue(QStringLiteral("VIN"), inf);
    v->FrameNoK = ini.getValue(QStringLiteral("FrameNoK"), inf);
    v->FrameNo = ini.getValue(QStringLiteral("FrameNo"), inf);
    v->CatalogCD = ini.getValue(QStringLiteral("CatalogCD"), inf);
    v->CarName = ini.getValue(QStringLiteral("CarName"), inf);
    v->Model = ini.getValue(QStringLiteral("Model"), inf);
    v->Color = ini.getValue(QStringLiteral("Color"), inf);
    v->Trim = ini.getValue(QStringLiteral("Trim"), inf);
    // A memo given by the caller takes precedence, and the one in the file is then not read at
    // all.
    v->Memo = memoOverride.isEmpty() ? infMemo(ini, path) : memoOverride;
    v->From = ini.getValue(QStringLiteral("From"), inf);
    v->To = ini.getValue(QStringLiteral("To"), inf);
    v->Year = ini.getValue(QStringLiteral("Year"), inf);
    v->Month = ini.getValue(QStringLiteral("Month"), inf);
    v->Patern = ini.getValue(QStringLiteral("Patern"), inf);
    v->TokuKbn = ini.getValue(QStringLiteral("TokuKbn"), inf);

    auto range = [&ini](QStringList* out, const QString& section, int first, int last) {
        // One entry is appended for each key, found or not, so position i always belongs to key
        // first + i and a gap does not shift later values.
        for (int i = first; i <= last; ++i)
            out->append(ini.getValue(twoDigits(i), section));
    };
    lists.characteristics10->clear();
    range(lists.characteristics10, QStringLiteral("Characteristics10"), 1, 2);
    lists.characteristics5->clear();
    range(lists.characteristics5, QStringLiteral("Characteristics5"), 3, 23);
    // A damaged count must not run away: the writer never gives more than
    // three digits of keys.
    enum { MaxEntries = 999 };
    for (const auto& s : {std::make_pair(QStringLiteral("CarCD"), lists.carCodes),
                          std::make_pair(QStringLiteral("ModelNo"), lists.modelNumbers)}) {
        // Text that is not a number gives 0 and so no entries; "-3" also becomes 0, and "1200"
        // becomes 999.
        const int n = std::clamp(ini.getValue(QStringLiteral("Quantity"), s.first).toInt(), 0, int(MaxEntries));
        range(s.second, s.first, 1, n);
    }
}

// --- Part-number file -----------------------------------------------------------

QByteArray encodePartBlock(const QEM_PartNoInfo& info)
{
    // Builds one block in the exact order in which decodeBlock reads it. The block carries no
    // length or version of its own, so a field added on one side only would make the reader
    // misread all that follows.
    QByteArray out;
    out.append(flagByte(info.entryFlag != 0));
    putInt32(out, info.entryKind);
    // The record is appended with an explicit length, so zero bytes inside it do not end it early.
    out.append(info.partRecord, QEM_PartNoInfo::PartRecordBytes);
    out.append(flagByte(info.selected != 0));
    out.append(info.switchOverResult);
    out.append(info.matchLevel);
    out.append(flagByte(info.localLookedUp != 0));
    out.append(flagByte(info.braxiLookedUp != 0));
    out.append('\n');
    putLine(out, info.partName);
    putLine(out, info.quantity);
    putLine(out, info.remarksText1);
    putLine(out, info.remarksText2);
    // "@" separates the texts and so must not occur inside one. The commas that annotateHinbanInfo
    // puts into them are kept.
    putLine(out, info.newPartNoTexts.join(QLatin1Char('@')));

    putInt32(out, qint32(info.substituteList.size()));
    for (const HinbanInfoRec& s : info.substituteList)
        putLine(out, s.toCsvLine());

    putInt32(out, qint32(info.localRecords.size()));
    // The records decide the number of entries. Where the marks or quantities are fewer, value()
    // supplies "not selected" and an empty text, so each entry is still complete.
    for (int i = 0; i < info.localRecords.size(); ++i) {
        out.append(flagByte(info.localSelected.value(i)));
        // The reader takes this record by size alone, so it is brought to the exact length; a
        // shorter one would pull the quantity's bytes into the record.
        out.append(fixedBytes(info.localRecords.at(i), QEM_PartNoInfo::LocalRecordBytes));
        putLine(out, info.localQuantities.value(i));
    }
    out.append('\n');

    putInt32(out, qint32(info.braxiRecords.size()));
    for (int i = 0; i < info.braxiRecords.size(); ++i) {
        out.append(flagByte(info.braxiSelected.value(i)));
        out.append(fixedBytes(info.braxiRecords.at(i), QEM_PartNoInfo::BraxiRecordBytes));
        putLine(out, info.braxiQuantities.value(i));
        putLine(out, info.braxiTexts.value(i));
    }
    out.append('\n');

    for (const QList<QByteArray>* list : {&info.switchOverRecords1, &info.switchOverRecords2}) {
        putInt32(out, qint32(list->size()));
        for (const QByteArray& rec : *list)
            out.append(fixedBytes(rec, QEM_PartNoInfo::SwitchOverRecordBytes));
        out.append('\n');
    }
    return out;
}

bool decodePartBlocks(const QByteArray& data, bool keep, QEM_PartNoInfoList* out)
{
    BlockReader r(data);
    // The file holds no number of blocks; they simply follow one another until the data ends.
    // Empty data is therefore valid and adds nothing.
    while (!r.atEnd()) {
        QEM_PartNoInfo info;
        // A damaged block ends the reading with false. It is not added itself, but the blocks
        // before it stay in the list, so the caller must decide whether to use them.
        if (!decodeBlock(r, keep, &info))
            return false;
        out->append(info);
    }
    return true;
}

} // namespace savedfiles
