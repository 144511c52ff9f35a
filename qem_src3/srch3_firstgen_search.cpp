// The part-number file of the first generation: its records by part-name
// code or from a start month, and the part lines made from them.
#include "FirstGen.h"

#include "QemException.h"
#include "QemLookup.h"
#include "qem_dbl.h"
#include "qem_src0.h"
#include "qem_src2.h"

#include <Codec.h>
#include <Paths.h>

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// Finds 125-byte part records, decodes them into QEM_HinbanListRec and builds part lines from
// them. QEM_HinbanKensaku takes a list of inputs and calls QEM_GetHinbanList for each short one,
// then adds the name from QEM_GetHinmei and the quantity standing at the same index.
// QEM_GetHinbanList searches by code through qem::Lookup, except in mode 3, which reads the file
// from front to back. Both append to the caller's list. Failure also shows in the error status, so
// it is read straight after each look-up, before another call can change it.
const char kSource[] = "srch301";

constexpr int kRecord = 125;
constexpr int kCodeBytes = 6;
constexpr int kPartNoOffset = 10;
constexpr int kPartNoBytes = 12;
constexpr int kStartOffset = 24;
constexpr int kBufferRecords = 1000;

// Field offsets and widths of the record, in the order of QEM_HinbanListRec.
const int kOffsets[14] = {0, 6, 10, 22, 24, 30, 36, 40, 46, 50, 54, 74, 119, 120};
// Offsets and widths must change together: each field starts where the one before ends, as in 10 +
// 12 = 22. The last ends at 121, where the four-byte little-endian remark number fills the record
// up to 125.
const int kWidths[14] = {6, 4, 12, 2, 6, 6, 4, 6, 4, 4, 20, 45, 1, 1};
constexpr int kRemarkOffset = 121;

QEM_HinbanListRec listRec(const unsigned char* record)
{
    QString t[14];
    for (int i = 0; i < 14; ++i)
        t[i] = kaldor::decode8(reinterpret_cast<const char*>(record) + kOffsets[i], kWidths[i]);
    return QEM_HinbanListRec(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13],
                             qFromLittleEndian<qint32>(record + kRemarkOffset));
}

// True only if the bytes are all spaces or all zeros; a mixture of the two counts as data.
bool isBlank(const unsigned char* record, int length)
{
    bool spaces = true, zeros = true;
    for (int i = 0; i < length; ++i) {
        spaces = spaces && record[i] == ' ';
        zeros = zeros && record[i] == 0;
    }
    return spaces || zeros;
}

// Mode 3: every record of the file in file order from a start month.
void readSequential(const QString& master, const QString& start, QList<QEM_HinbanListRec>* out)
{
    QString path = kaldor::resolvePath(master);
    bool enciphered = false;
    if (!QFile::exists(path)) {
        // The fallback swaps the last three characters of the name, so it relies on a three-letter
        // extension: "X.DAT" becomes "X.ACD".
        path = kaldor::resolvePath(master.left(master.size() - 3) + QStringLiteral("ACD"));
        enciphered = true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QEM_Exception(CD_E_DATA_OPEN, __LINE__, QString::fromLatin1(kSource), master);

    // The zero filling lets a short start month work as a prefix. "1985" becomes those four digits
    // and two zero bytes, so "198501" passes and "198412" does not; an empty start lets every
    // record through.
    unsigned char from[12] = {};
    const QByteArray startBytes = kaldor::encode8(start).left(12);
    std::memcpy(from, startBytes.constData(), size_t(startBytes.size()));

    unsigned char raw[kRecord];
    unsigned char record[kRecord];
    while (file.read(reinterpret_cast<char*>(raw), kRecord) == kRecord) {
        if (enciphered)
            Cd_DecryptoExec(raw, record, kRecord);
        else
            std::memcpy(record, raw, kRecord);
        // A blank record ends the data, as in the engine's files.
        if (isBlank(record, kRecord))
            break;
        // Skips rather than stops, so the records need not be in order of start month.
        if (std::memcmp(record + kStartOffset, from, 6) < 0)
            continue;
        out->append(listRec(record));
    }
}

// The i-th quantity: two characters, "  " becoming "01".
QByteArray quantity(const QStringList* quantities, int i)
{
    // A null list or an index past its end is treated as an empty quantity and so ends up as "01".
    QByteArray q = kaldor::encodeFixed(quantities && i < quantities->size() ? quantities->at(i) : QString(), 2);
    if (q == "  ")
        q = "01";
    return q;
}

int readError()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}

} // namespace

extern "C" {

// Mode 2 narrows the code search to the part number in text, and mode 3 ignores code and takes
// text as the start month. Other modes return every record found for the code. With a null out the
// search still runs and its result is dropped.
bool QEM_GetHinbanList(const QString& catalogue, const QString& code, int mode, const QString& text,
                       QList<QEM_HinbanListRec>* out, const QString& component)
{
    qem::Lookup q(kSource, __LINE__);
    if (!q.open(QStringLiteral("F035"), catalogue, component))
        return false;
    QList<QEM_HinbanListRec> scratch;
    QList<QEM_HinbanListRec>* result = out ? out : &scratch;

    if (mode == 3) {
        readSequential(q.masterFile(), text, result);
        return true;
    }

    q.setRecord(kRecord, 0, kCodeBytes);
    // Without a code a whole key range is searched, which lets mode 2 find a part number without
    // knowing its code.
    if (code.isEmpty())
        q.setRange(QByteArray(kCodeBytes, ' '), QByteArray(kCodeBytes, 'z'));
    else
        q.setKey(code.left(kCodeBytes));
    if (mode == 2) {
        const QByteArray partNo = kaldor::encodeFixed(text.left(kPartNoBytes), kPartNoBytes);
        // The bytes are captured by value because partNo goes out of scope before the search runs
        // the filter.
        q.setFilter([partNo](const unsigned char* record) {
            return std::memcmp(record + kPartNoOffset, partNo.constData(), kPartNoBytes) == 0 ? 1 : 2;
        });
    }
    const int found = q.search(qem::Plan::adding(kBufferRecords, kBufferRecords).zeroed(), __LINE__);
    for (int i = 0; i < found; ++i)
        result->append(listRec(q.record(i)));
    return true;
}

// Lines follow the order of the inputs. On false, the lines of earlier inputs are already in the
// list and stay there.
bool QEM_HinbanKensaku(const QString& catalogue, const QString& component, const QString& orderSwitch,
                       QStringList* inputs, QStringList* quantities, QList<QEM_PartLineRec>* lines,
                       bool emptyCodeLine)
{
    if (!inputs || !lines)
        return true;
    // Any switch text other than blank or "0" turns the reordering on.
    const bool marksFirst = !orderSwitch.isEmpty() && !orderSwitch.trimmed().isEmpty()
                            && orderSwitch.trimmed() != QLatin1String("0");

    for (int i = 0; i < inputs->size(); ++i) {
        const QString input = inputs->at(i);
        // Length alone decides: six characters or fewer are a part-name code, seven or more a part
        // number, which gets a kind '4' line without any look-up.
        if (input.size() > 6) {
            // A part number given directly.
            QEM_PartLineRec line;
            line.setKind('4');
            line.putText(QEM_PartLineRec::PartNo, 12, input.left(12));
            line.put(QEM_PartLineRec::Quantity, 2, quantity(quantities, i));
            line.put(QEM_PartLineRec::Attributes, 3, "130");
            lines->append(line);
            continue;
        }

        QList<QEM_HinbanListRec> records;
        const bool ok = QEM_GetHinbanList(catalogue, input, 1, QString(), &records, component);
        // The status is tested even when the call returned true, and either sign of failure ends
        // the whole run, not just this input.
        if (readError() == QEM_NOT_AVAILABLE || !ok)
            return false;
        if (records.isEmpty()) {
            // The placeholder keeps a code without records visible; it gets no part number or
            // quantity.
            if (emptyCodeLine) {
                QEM_PartLineRec line;
                line.putText(QEM_PartLineRec::GroupCode, 6, input.left(6));
                line.setKind('1');
                line.put(QEM_PartLineRec::Attributes, 3, "130");
                lines->append(line);
            }
            continue;
        }
        if (marksFirst) {
            // Splitting into two lists keeps the file order within each group: marks "0", "A",
            // blank, "B" come out as "A", "B", "0", blank.
            QList<QEM_HinbanListRec> marked, others;
            for (const QEM_HinbanListRec& r : records) {
                // Padding to one character makes an empty mark count as blank.
                const QString mark = r.orderMark().leftJustified(1, QLatin1Char(' '), true);
                (mark != QLatin1String("0") && mark != QLatin1String(" ") ? marked : others).append(r);
            }
            records = marked + others;
        }

        QString name;
        // One name serves all records of the input, so it is fetched once, outside the record
        // loop.
        QEM_GetHinmei(input, name);
        if (readError() == QEM_NOT_AVAILABLE)
            return false;
        const QByteArray nameBytes = kaldor::encodeFixed(name.leftJustified(60, QLatin1Char(' '), true), 60);

        for (const QEM_HinbanListRec& r : records) {
            QEM_PartLineRec line;
            line.putText(QEM_PartLineRec::GroupCode, 6, input.left(6));
            line.putText(QEM_PartLineRec::GroupMark, 4, r.groupMark());
            line.setKind('1');
            line.putText(QEM_PartLineRec::PartNo, 12, r.hinban());
            line.putText(QEM_PartLineRec::Code, 2, r.code());
            line.putText(QEM_PartLineRec::Start, 6, r.startYm());
            // A blank end month becomes "999999", which compares later than any real month.
            line.putText(QEM_PartLineRec::End, 6, r.endYm().trimmed().isEmpty() ? QStringLiteral("999999") : r.endYm());
            line.putText(QEM_PartLineRec::Field6, 4, r.field6());
            line.putText(QEM_PartLineRec::Field7, 6, r.field7());
            line.putText(QEM_PartLineRec::SwitchKey1, 4, r.kirikaeKey1());
            line.putText(QEM_PartLineRec::SwitchKey2, 4, r.kirikaeKey2());
            line.putText(QEM_PartLineRec::Field10, 20, r.field10());
            line.putText(QEM_PartLineRec::Field11, 45, r.field11());
            line.putText(QEM_PartLineRec::OrderMark, 1, r.orderMark());
            line.putText(QEM_PartLineRec::Field13, 1, r.field13());
            line.setRemarkNo(r.remarkNo());
            line.put(QEM_PartLineRec::RemarkText, 60, nameBytes);
            // Every record of one input gets the same quantity, since i counts inputs and not
            // records.
            line.put(QEM_PartLineRec::Quantity, 2, quantity(quantities, i));
            line.put(QEM_PartLineRec::Attributes, 3, "130");
            lines->append(line);
        }
    }
    return true;
}

} // extern "C"
