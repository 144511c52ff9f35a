// Substitutes, procurement alternatives, part colours and the figure index:
// one small file each, keyed by part number.
#include "qem_src6.h"

#include "QemLookup.h"

#include <Codec.h>

#include <QByteArray>
#include <QSet>

#include <cstring>
#include <vector>

namespace {

const char kSource[] = ".\\srch601";
constexpr int kKeyBytes = 12;

// Filter values of the running search (searches never overlap).
QString g_distributorCode;
QString g_distributorNo;

// The requested part numbers, 12 characters each, and their encoded form for
// the figure-index filter.
std::vector<QString> g_requested;
QSet<QByteArray> g_requestedBytes;

QString stripped(const qem::Lookup& q, int i, int offset, int length)
{
    return q.text(i, offset, length).trimmed();
}

QByteArray fieldBytes(const unsigned char* r, int offset, int length)
{
    return QByteArray(reinterpret_cast<const char*>(r) + offset, length);
}

// Runs on the raw record during the search. The record's code is stripped but the wanted one is
// not, so a caller's code with blanks around it matches only the "99999" records.
int daihinFilter(const unsigned char* r)
{
    const QString code = kaldor::decode8(fieldBytes(r, 12, 5)).trimmed();
    return code == g_distributorCode || code == QLatin1String("99999") ? CD_FILTER_KEEP : CD_FILTER_SKIP;
}

int chohinFilter(const unsigned char* r)
{
    return kaldor::decode8(fieldBytes(r, 12, 3)).trimmed() == g_distributorNo ? CD_FILTER_KEEP : CD_FILTER_SKIP;
}

// Tests the part number as stored first, then its ten-character base with two blanks. A record
// "ABCDEFGHIJ01" is kept when the table holds "ABCDEFGHIJ01" or "ABCDEFGHIJ" with two blanks, so a
// requested number without a suffix takes in every suffix.
int figureFilter(const unsigned char* r)
{
    int n = 0;
    while (n < kKeyBytes && r[n] != 0)
        ++n;
    QByteArray key(reinterpret_cast<const char*>(r), n);
    if (g_requestedBytes.contains(key))
        return CD_FILTER_KEEP;
    if (n == 10)
        return CD_FILTER_SKIP_ALSO;
    key = QByteArray(reinterpret_cast<const char*>(r), kKeyBytes);
    key[10] = ' ';
    key[11] = ' ';
    return g_requestedBytes.contains(key) ? CD_FILTER_KEEP : CD_FILTER_SKIP_ALSO;
}

// The ten-byte base of a bound (blank-filled when shorter) and two bytes of fill.
QByteArray figureBound(const QString& partNo, char fill)
{
    QByteArray b = kaldor::encode8(partNo.trimmed()).left(10);
    if (b.size() < 10)
        b.append(QByteArray(10 - b.size(), ' '));
    // The fill makes the range span the suffixes of the base: with 0x01 the low bound sorts below
    // two blanks (0x20), with 0xff the high bound sorts above any letters or digits.
    b.append(QByteArray(2, fill));
    return b;
}

} // namespace

namespace qem6 {

// Replaces the whole table, which then stays in force until the next call. It must be filled
// before a figure-index search, since figureFilter keeps nothing when it is empty. The vector
// keeps order and duplicates, because QEM_Hinbantekiyou pairs entry k with rows[k]; the set serves
// only the filter's membership test.
void setRequestedPartNumbers(const QStringList& partNos)
{
    g_requested.clear();
    g_requestedBytes.clear();
    for (const QString& p : partNos) {
        const QString key = p.left(kKeyBytes).leftJustified(kKeyBytes, QLatin1Char(' '));
        g_requested.push_back(key);
        // Stored encoded, so that the filter can compare raw record bytes without decoding each
        // record.
        g_requestedBytes.insert(kaldor::encode8(key));
    }
}

QStringList requestedPartNumbers()
{
    QStringList out;
    for (const QString& p : g_requested)
        out << p;
    return out;
}

QString displayPartNo(const QString& partNo)
{
    QString p = partNo.trimmed();
    if (p.size() > 10) {
        // The later hyphen goes in first. Inserting at 5 first would shift the text and give
        // ABCDE-FGHI-JKL instead of ABCDE-FGHIJ-KL.
        p.insert(10, QLatin1Char('-'));
        p.insert(5, QLatin1Char('-'));
    } else if (p.size() >= 6) {
        p.insert(5, QLatin1Char('-'));
    }
    return p;
}

} // namespace qem6

extern "C" {

bool QEM_GetDaihinAList(const QString& partNo, const QString& distributorCode, int, QEM_DaihinList& out)
{
    qem::Lookup q(kSource, __LINE__);
    if (!q.open(QStringLiteral("F015")))
        return false;
    q.setRecord(41, 0, kKeyBytes);
    q.setKey(partNo.left(kKeyBytes));
    // The filter function receives nothing but the record, so the wanted code has to be in the
    // global before the search starts.
    g_distributorCode = distributorCode;
    q.setFilter(daihinFilter);
    const int n = q.search(qem::Plan::adding(100, 100).zeroed(), __LINE__);
    // Without a hit the loop does not run: the list stays as it was and the result is still true.
    // False is returned only for a file that does not open.
    for (int i = 0; i < n; ++i) {
        out.append({stripped(q, i, 0, 12), stripped(q, i, 12, 5), stripped(q, i, 17, 12), stripped(q, i, 29, 2),
                    stripped(q, i, 31, 8), stripped(q, i, 39, 2)});
    }
    return true;
}

bool QEM_GetChohinList(const QString& partNo, const QString& distributorNo, QEM_ChohinList& out)
{
    qem::Lookup q(kSource, __LINE__);
    if (!q.open(QStringLiteral("F016")))
        return false;
    q.setRecord(43, 0, kKeyBytes);
    q.setKey(partNo.left(kKeyBytes));
    // Compared with a stripped three-byte field, so a number longer than three characters or
    // padded with blanks finds nothing.
    g_distributorNo = distributorNo;
    q.setFilter(chohinFilter);
    const int n = q.search(qem::Plan::adding(100, 100).zeroed(), __LINE__);
    for (int i = 0; i < n; ++i) {
        out.append({stripped(q, i, 0, 12), stripped(q, i, 12, 3), stripped(q, i, 15, 12), stripped(q, i, 27, 8),
                    stripped(q, i, 35, 8)});
    }
    return true;
}

bool QEM_GetDaiColorList(const QString& partNo, QEM_DaiColorList& out)
{
    qem::Lookup q(kSource, __LINE__);
    if (!q.open(QStringLiteral("F011")))
        return false;
    q.setRecord(37, 0, kKeyBytes);
    q.setKey(partNo.left(kKeyBytes));
    // No filter is set here, so the part number alone decides which records are taken.
    const int n = q.search(qem::Plan::adding(100, 100).zeroed(), __LINE__);
    for (int i = 0; i < n; ++i)
        out.append({stripped(q, i, 0, 12), stripped(q, i, 12, 25)});
    return true;
}

bool QEM_GetHinmeicodeFromFigkensaku(const QString& catalogue, const QString& lowest, const QString& highest,
                                     const QString& component, QEM_FigHinmeiList& out)
{
    qem::Lookup q(kSource, __LINE__);
    if (!q.open(QStringLiteral("F040"), catalogue, component))
        return false;
    // Both bounds are twelve bytes long, as memcmp below and the key length require. Suffixes in
    // the arguments are cut off, so "ABCDEFGHIJ05" as the lowest number still lets in
    // "ABCDEFGHIJ01", and the filter decides.
    const QByteArray from = figureBound(lowest, '\x01');
    const QByteArray to = figureBound(highest, '\xff');
    // The engine refuses a range whose low end lies above its high end.
    if (std::memcmp(from.constData(), to.constData(), size_t(kKeyBytes)) > 0)
        return true;
    q.setRecord(22, 0, kKeyBytes);
    q.setRange(from, to);
    q.setFilter(figureFilter);
    const int n = q.search(qem::Plan::adding(10, 10).zeroed(), __LINE__);
    // The fields stay unstripped because QEM_Hinbantekiyou compares partNo with requested numbers
    // padded to twelve characters; a stripped text would miss those shorter than that.
    for (int i = 0; i < n; ++i)
        out.append({q.text(i, 0, 12), q.text(i, 12, 6), QString(), q.text(i, 18, 4)});
    return true;
}

} // extern "C"
