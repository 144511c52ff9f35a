// Frame-number records and the frame-number management file.
#include "qem_src1.h"
#include "QemLookup.h"
#include "QemRecords.h"
namespace {

// Reads frame-number records and relates serial numbers to production months through the
// management file "F005". Its records hold one year each, with a starting serial per month, and
// neighbours with equal group bytes form one series that continues from record to record. One
// export goes from a serial to its month, the other from a month to a span of serials; both load
// the records with readManagement first. Serials are compared as text, which agrees with numeric
// order only while they have the same number of digits.
const char kSource[] = ".\\srch103";
constexpr int kFrameRecord = 42;
constexpr int kManagementRecord = 99;

// The number the frame-record filter compares (searches never overlap).
quint16 g_number = 0;

int numberFilter(const unsigned char* r)
{
    return qem::le16(r + 4) == g_number ? CD_FILTER_KEEP : CD_FILTER_SKIP;
}

// The records of a frame model in the management file.
struct Management {
    QList<QByteArray> records;

    QString month(int r, int m) const   // month 1 ... 12, stripped
    {
        // Month 12 starts at 11 + 7 * 11 = 88 and ends at 94, just before the group bytes at 95.
        // An empty result means the month has no start.
        return QString::fromLatin1(records.at(r).mid(11 + 7 * (m - 1), 7)).trimmed();
    }
    QString year(int r) const { return QString::fromLatin1(records.at(r).mid(7, 4)); }
    QByteArray group(int r) const { return records.at(r).mid(95, 2); }
    QString letters(int r) const { return QString::fromLatin1(records.at(r).mid(97, 2)); }
    bool sameGroup(int a, int b) const
    {
        // Indexes outside the list give false, so callers can ask about r + 1 or r - 1 at the ends
        // without a check of their own.
        return a >= 0 && b >= 0 && a < records.size() && b < records.size() && group(a) == group(b);
    }
    int size() const { return int(records.size()); }
};

// Reads the management records of a frame model; false with code 1000 when
// the file is not set up.
bool readManagement(const QString& frameModel, Management* out)
{
    qem::Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F005")))
        return false;
    s.setRecord(kManagementRecord, 0, 7);
    s.setKey(qem::fixedText(frameModel, 7));
    s.search(qem::Plan::adding(50, 50).zeroed(), __LINE__);
    for (int i = 0; i < s.count(); ++i)
        out->records << s.bytes(i, 0, kManagementRecord);
    return true;
}

// The serial bound past a month start: its second character one further
// on, a "9" carrying into the first character (100000 further on for a
// seven-digit serial).
QString nextBound(QString serial)
{
    if (serial.size() < 2)
        return serial;
    if (serial.at(1) == QLatin1Char('9')) {
        // "1934567" becomes "2034567". A leading "9" turns into ":", which still sorts after every
        // digit, so text comparison keeps working.
        serial[1] = QLatin1Char('0');
        serial[0] = QChar(serial.at(0).unicode() + 1);
    } else {
        serial[1] = QChar(serial.at(1).unicode() + 1);
    }
    return serial;
}

QString firstStart(const Management& mg, int r, int fromMonth = 1)
{
    for (int m = fromMonth; m <= 12; ++m) {
        const QString v = mg.month(r, m);
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

} // namespace

extern "C" {

bool QEM_GetFRwwwwww(const QString& modelPart, const char* serialKey, const QString& number,
                     const QString& component, QList<CSharyoKata>& out)
{
    qem::Lookup s(kSource, __LINE__);
    if (!s.openFrameNo(modelPart.trimmed(), component))
        return false;
    // The text must be a number that fits a short; otherwise the filter looks for 0.
    g_number = quint16(number.trimmed().toShort(nullptr, 10));
    s.setRecord(kFrameRecord, 0, 4);
    s.setKey(qem::fixedArg(serialKey, 4));
    s.setFilter(numberFilter);
    const int rc = s.trySearch(qem::Plan::doubling(10), __LINE__);
    // Only an open failure at the first attempt counts as "no data", with out left untouched.
    // Other failures are reported through fail.
    if (rc == CD_E_DATA_OPEN && s.bufferHistory().size() == 1)
        return true;   // a model without frame data
    if (rc != CD_OK)
        s.fail(rc, __LINE__);
    for (int i = 0; i < s.count(); ++i) {
        const unsigned char* r = s.record(i);
        const signed char month = static_cast<signed char>(r[25]);
        QString monthText = QString::number(int(month)).rightJustified(2, QLatin1Char('0'));
        // Month 0 becomes an empty text, while 7 stays "07".
        monthText.remove(QStringLiteral("00"));
        out.append(CSharyoKata(s.text(i, 0, 4), short(qem::le16(r + 4)), s.text(i, 6, 1), s.text(i, 7, 1),
                               s.text(i, 8, 2), s.text(i, 10, 13), short(qem::le16(r + 23)), monthText,
                               s.text(i, 26, 3), s.text(i, 29, 4), s.text(i, 33, 4), s.text(i, 37, 4),
                               s.text(i, 41, 1)));
    }
    return true;
}

// Walks the month starts of a group and remembers the latest one below the serial. With starts
// 1000000 in January and 1050000 in March, serial 1030000 belongs to January: March is greater, so
// the remembered month is taken.
bool QEM_GetFrameNoKanriInfo(const QString& frameModel, QString serial, QStringList& out)
{
    Management mg;
    if (!readManagement(frameModel, &mg))
        return false;
    serial = serial.trimmed();

    QString year = QStringLiteral("0"), month = QStringLiteral("0"), letters;
    bool candidate = false, found = false;
    QString candidateSerial;
    auto reset = [&] {
        year = QStringLiteral("0");
        month = QStringLiteral("0");
        letters.clear();
        candidate = found = false;
        candidateSerial.clear();
    };
    auto emitMonth = [&] {
        const QString text = year + month + letters;
        if (out.isEmpty() || out.last() != text)
            out << text;
    };

    for (int r = 0; r < mg.size(); ++r) {
        for (int m = 1; m <= 12; ++m) {
            const QString v = mg.month(r, m);
            if (v.isEmpty())
                continue;
            const int c = v.compare(serial);
            if (c == 0) {
                year = mg.year(r);
                month = QString::number(m).rightJustified(2, QLatin1Char('0'));
                letters = mg.letters(r);
                found = true;
                break;
            }
            if (c < 0) {
                candidateSerial = v;
                year = mg.year(r);
                month = QString::number(m).rightJustified(2, QLatin1Char('0'));
                letters = mg.letters(r);
                candidate = true;
                // Keeps looking, as a later start may still be below the serial. The candidate
                // also carries over into the next record of the group.
                continue;
            }
            if (candidate) {
                found = true;
                break;
            }
        }
        // The decision waits for the group's last record, since the start that closes a month can
        // stand in the following one.
        if (mg.sameGroup(r, r + 1))
            continue;
        // End of a group.
        if (found) {
            emitMonth();
        } else if (candidate) {
            // The serial lies past the group's last start, so an upper bound has to be set. After
            // 1250000 it is 1350000, still included; if the next group starts at 1280000, that
            // becomes the bound and is itself excluded.
            QString bound = nextBound(candidateSerial);
            bool inside;
            const QString next = r + 1 < mg.size() ? firstStart(mg, r + 1) : QString();
            if (!next.isEmpty() && next.compare(bound) <= 0) {
                bound = next;
                inside = serial.compare(bound) < 0;
            } else {
                inside = serial.compare(bound) <= 0;
            }
            if (inside && year != QLatin1String("0"))
                emitMonth();
        }
        // Without this a candidate of one group would be judged against the starts of the next.
        reset();
    }
    return true;
}

bool QEM_GetFrameNoKanriInfoForRange(const QString& frameModel, const QString& year, const QString& month,
                                     const QString& letter, QStringList& out)
{
    Management mg;
    if (!readManagement(frameModel, &mg))
        return false;
    bool ok = false;
    const int m = month.trimmed().toInt(&ok);
    // An invalid month is no error: nothing is added and the result is true.
    if (!ok || m < 1 || m > 12)
        return true;
    const QString given = letter.trimmed();

    for (int r = 0; r < mg.size(); ++r) {
        if (mg.year(r) != year)
            continue;
        QString l1 = mg.letters(r).mid(0, 1), l2 = mg.letters(r).mid(1, 1);
        l1.replace(QLatin1Char('@'), QLatin1Char(' '));
        l2.replace(QLatin1Char('@'), QLatin1Char(' '));
        l1 = l1.trimmed();
        l2 = l2.trimmed();
        // Two blank letters ("@" counts as blank) accept any given letter. If just one is blank,
        // an empty given letter matches it.
        if (!(l1.isEmpty() && l2.isEmpty()) && given != l1 && given != l2)
            continue;

        const QString start = mg.month(r, m);
        if (start.isEmpty())
            continue;

        QString previous;
        // Takes the nearest earlier start, going back through the records of the same group; the
        // month's own start serves if there is none.
        for (int k = m - 1; k >= 1 && previous.isEmpty(); --k)
            previous = mg.month(r, k);
        for (int q = r - 1; previous.isEmpty() && mg.sameGroup(q, q + 1); --q) {
            for (int k = 12; k >= 1 && previous.isEmpty(); --k)
                previous = mg.month(q, k);
        }
        if (previous.isEmpty())
            previous = start;

        QString next;
        bool nextFromFollowing = false;
        if (m < 12) {
            next = mg.month(r, m + 1);
        } else if (mg.sameGroup(r, r + 1)) {
            next = mg.month(r + 1, 1);
            nextFromFollowing = true;
        }

        QString after;
        for (int k = m + 2; k <= 12 && after.isEmpty(); ++k)
            after = mg.month(r, k);
        // When December took its next start from January of the following record, the search there
        // begins with February, so that the same start is not used twice.
        for (int q = r + 1; after.isEmpty() && mg.sameGroup(q - 1, q); ++q)
            after = firstStart(mg, q, (q == r + 1 && nextFromFollowing) ? 2 : 1);
        if (after.isEmpty())
            after = nextBound(next.isEmpty() ? start : next);

        // The span reaches one start back and two ahead. For February, with starts 1000000,
        // 1100000, 1200000 and 1300000 from January to April, it is "10000001300000".
        out << previous + after;
    }
    return true;
}

} // extern "C"
