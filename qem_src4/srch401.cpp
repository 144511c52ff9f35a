// Reference prices: the three price files, by part number.
#include "qem_src4.h"

#include "QemLookup.h"
#include "qem_dbl.h"
#include "qem_src0.h"

#include <Codec.h>

namespace {

const char kSource[] = ".\\srch401";

constexpr int kKeyBytes = 12;
constexpr int kFirstRecords = 10;   // a part number has one price as a rule

struct PriceFile {
    const char* kind;      // data-file id
    int recordLength;
};

// The 8-bit bytes of a field, one character per byte, as the price screens
// take remarks and names.
QString bytesAsChars(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        text[i] = QChar(ushort(uchar(bytes.at(i))));
    return text;
}

// Searches the records of one part number. False, with code 1000 in the
// error record, when the file is not set up or its data or index file is
// missing; engine failures are thrown.
bool searchPartNo(qem::Lookup& q, const char* kind, const QString& component, int recordLength,
                  const QString& partNo, int line)
{
    if (!q.open(QString::fromLatin1(kind), QString(), component))
        return false;
    q.setRecord(recordLength, 0, kKeyBytes);
    q.setKey(partNo.trimmed());
    const int rc = q.trySearch(qem::Plan::doubling(kFirstRecords), line);
    if (rc == CD_E_DATA_OPEN || rc == CD_E_INDEX_OPEN) {
        // A price file named by the settings but not delivered: no price.
        qem::setNotAvailable();
        return false;
    }
    if (rc != CD_OK)
        q.fail(rc, line);
    return true;
}

} // namespace

extern "C" {

bool QEM_GetPriceList(const QString& partNo, int priceKind, QList<PriceRow>& out, int /*areaVersion*/)
{
    const char* kind = nullptr;
    int length = 0;
    switch (priceKind) {
    case 1:
        kind = "F009";
        length = 50;
        break;
    case 2:
        kind = "FL91";
        length = 50;
        break;
    case 3:
        kind = "FL92";
        length = 66;
        break;
    default:
        qem::setNotAvailable();
        return false;
    }

    qem::Lookup q(kSource, __LINE__);
    if (!searchPartNo(q, kind, QString(), length, partNo, __LINE__))
        return false;
    for (int i = 0; i < q.count(); ++i) {
        if (length == 66)
            out.append(PriceRow(q.text(i, 0, 12), q.text(i, 12, 8), q.text(i, 20, 8), q.text(i, 28, 8),
                                bytesAsChars(q.bytes(i, 36, 10)), bytesAsChars(q.bytes(i, 46, 20))));
        else
            out.append(PriceRow(q.text(i, 0, 12), q.text(i, 12, 8), QString(), QString(),
                                bytesAsChars(q.bytes(i, 20, 10)), bytesAsChars(q.bytes(i, 30, 20))));
    }
    return true;
}

bool QEM_GetPriceList2(const QString& /*catalogue*/, const QString& key, QList<QEM_PriceRec>& out,
                       const QString& component)
{
    qem::Lookup q(kSource, __LINE__);
    if (!searchPartNo(q, "F009", component, 50, key.mid(6, kKeyBytes), __LINE__))
        return false;
    for (int i = 0; i < q.count(); ++i)
        out.append(QEM_PriceRec(q.text(i, 0, 12), q.text(i, 12, 8),
                                QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("*"),
                                q.text(i, 20, 10)));
    return true;
}

} // extern "C"
