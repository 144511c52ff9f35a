// The accessory picture list: the accessory list joined with the accessory
// data, with the picture path of every accessory.
#include "qem_yohn.h"

#include "CSVReader.h"

#include <Paths.h>

#include <QHash>
#include <QPair>

#include <cstdlib>
#include <new>

namespace {

// The array block: the count in the first word of a header as large as the
// entries' alignment, the entries behind it.
constexpr size_t kHeader = alignof(QEM_ImageListEntry) > sizeof(qint32) ? alignof(QEM_ImageListEntry)
                                                                        : sizeof(qint32);

// The picture name that column 3 names: its last path component. No "\" at
// all gives no name; neither does a component that is no plain file name.
QString pictureName(const QString& column)
{
    if (!column.contains(QLatin1Char('\\')))
        return QString();
    const int cut = qMax(column.lastIndexOf(QLatin1Char('\\')), column.lastIndexOf(QLatin1Char('/')));
    const QString name = column.mid(cut + 1);
    if (!kaldor::isSafeName(name))
        return QString();
    return name;
}

} // namespace

extern "C" {

int QEM_GetImageList(const QString& dataFile, const QString& listFile, const QString& pictureFolder,
                     QEM_ImageListEntry** entries)
{
    if (!entries)
        return 0;
    *entries = nullptr;
    const CIndexedCSVReader data(dataFile, 0, QStringList(), true);
    const CCSVReader list(listFile, 0, QStringList(), true, 0);
    const unsigned rows = list.rowCount();
    if (rows == 0)
        return 0;

    // The first data row of each pair of accessory key (column 0) and
    // picture key (column 3): one look-up per list row, however many data
    // rows share a key.
    QHash<QPair<QString, QString>, unsigned> firstRow;
    firstRow.reserve(int(data.rowCount()));
    for (unsigned d = 0; d < data.rowCount(); ++d) {
        const QStringList f = data.fields(d);
        const QPair<QString, QString> key(f.value(0), f.value(3));
        if (!firstRow.contains(key))
            firstRow.insert(key, d);
    }

    void* block = std::malloc(kHeader + rows * sizeof(QEM_ImageListEntry));
    if (!block)
        return 0;
    *static_cast<qint32*>(block) = qint32(rows);
    QEM_ImageListEntry* array = reinterpret_cast<QEM_ImageListEntry*>(static_cast<char*>(block) + kHeader);
    for (unsigned i = 0; i < rows; ++i)
        new (&array[i]) QEM_ImageListEntry();

    for (unsigned r = 0; r < rows; ++r) {
        QEM_ImageListEntry& e = array[r];
        e[1] = list.at(r, 0);
        e[2] = list.at(r, 1);
        e[0] = list.at(r, 2);
        const QString column3 = list.at(r, 3);
        e[6] = column3.isEmpty() ? QStringLiteral("") : pictureFolder + pictureName(column3);
        const auto found = firstRow.constFind(qMakePair(e[1], e[0]));
        if (found != firstRow.constEnd()) {
            const unsigned d = found.value();
            e[3] = data.at(d, 8);
            e[4] = data.at(d, 9);
            e[5] = data.at(d, 10);
        }
    }
    *entries = array;
    return int(rows);
}

void QEM_DeleteImageList(QEM_ImageListEntry* entries)
{
    if (!entries)
        return;
    char* block = reinterpret_cast<char*>(entries) - kHeader;
    const qint32 count = *reinterpret_cast<qint32*>(block);
    for (qint32 i = 0; i < count; ++i)
        entries[i].~QEM_ImageListEntry();
    std::free(block);
}

} // extern "C"
