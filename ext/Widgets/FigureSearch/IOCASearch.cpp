/*
 * Turns the pictures of a figure into bitmap work files, book elements and clickable areas.
 * loadHit has beginPicture fetch the picture's record, resolves the key in it to an archive name
 * and position, and loads the coded image together with its code entries in one call.
 * writeBitmapFile then expands the image, and each code entry with text gives a hit area on the
 * item and an element in the book. Steps that find nothing are skipped and finishHit still runs,
 * but a failed archive read throws before it. m_wantedChosen carries over from one loadHit call to
 * the next.
 */
#include "IOCASearch.h"

#include "IOCAElement.h"
#include "QemException.h"
#include "SVGBook.h"

#include "MiBitmap.h"
#include "MiExpand.h"
#include "qem_dbl.h"
#include "qem_src0.h"
#include "qem_src7.h"

#include <Codec.h>

#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace {
// Capacity of the code table that is allocated for a picture and passed to the archive reader.
const int kCodeRoom = 1024;
} // namespace

CIOCASearch::~CIOCASearch() = default;

void CIOCASearch::appendPage(const QString& title, SVGBook* book, int pageNumber, int sort)
{
    insertFigurePage(title, book, pageNumber, sort);
}

bool CIOCASearch::writeBitmapFile(const QString& path, const unsigned char* record, int recordBytes)
{
    if (!record || path.isEmpty())
        return false;
    // A negative recordBytes skips the length test. Otherwise the header size is tested first, so
    // cdImageCodedLength reads a complete header, and the coded length must fit in what remains.
    if (recordBytes >= 0
        && (recordBytes < CD_IMAGE_HEADER_BYTES
            || cdImageCodedLength(record) > recordBytes - CD_IMAGE_HEADER_BYTES))
        return false;
    MiBitmapHandle bitmap = nullptr;
    const int rc = MiExpand(record, &bitmap);
    if (rc != MI_OK || !bitmap) {
        qWarning("CIOCASearch: image expansion failed [%d] for %s", rc, qPrintable(path));
        MiDeleteBitmap(bitmap);
        return false;
    }
    const bool written = MiBitmapWriteBmp(bitmap, path);
    // The handle from MiExpand is released here whether or not the write succeeded, so the write
    // result is kept in a variable first.
    MiDeleteBitmap(bitmap);
    return written;
}

void CIOCASearch::loadHit(const QString& figure, const QString& state, SVGBook* book, int pageIndex, int hit,
                          const QMap<QString, QString>* visited)
{
    QByteArray record;
    SVGItem item;
    SVGPage* page = beginPicture(figure, book, pageIndex, &hit, QStringLiteral(".bmp"), &record, &item);
    if (!page)
        return;
    const QString bitmapFile = item.name();
    const char stateDigit = record.at(InfoBytes);

    bool current = false;
    const QString imageKey = kaldor::decode8(record.mid(8, 7));
    // This is a string comparison of one character with state: "2" passes for state "1", "1" fails
    // for state "2", and an empty state lets every digit pass.
    if (QString(QLatin1Char(stateDigit)) >= state && !imageKey.trimmed().isEmpty() && illustrationIndexPresent(false)) {
        QString name;
        QEM_SVGsearch(imageKey, name, m_dataset, true);
        name = name.trimmed();
        // The folder stays empty when the name is not a plain token, and the test below then keeps
        // such a name from being used in a path.
        QString folder;
        if (isPlainToken(name))
            file_settings_getmstfilename(&folder, QStringLiteral("F062"), QString(), m_dataset);
        const QString base = folder + name;
        if (!folder.isEmpty()
            && archivePresent(base, {QStringLiteral(".dat"), QStringLiteral(".ia0"), QStringLiteral(".ia1")})) {
            int position = 0, size = 0;
            QEM_GetBunkaizuPos(imageKey, base + QStringLiteral(".ia0"), base + QStringLiteral(".ia"), &position,
                               &size);
            // Size starts at 0, so a lookup that leaves it there ends the archive work without an
            // error.
            if (size > 0) {
                QByteArray buffer(size, '\0');
                QVector<CdImageCodeEntry> codes(kCodeRoom);
                int count = 0;
                const QByteArray archive = QFile::encodeName(base + QStringLiteral(".dat"));
                // The position from the index is lowered by one for the reader, so position 1 is
                // passed as 0.
                const int rc = Cd_ImageLoadToMemory(archive.constData(), position - 1,
                                                    reinterpret_cast<unsigned char*>(buffer.data()), size,
                                                    codes.data(), kCodeRoom, &count);
                if (rc != 0)
                    throw QEM_Exception(rc, __LINE__, QStringLiteral("CIOCASearch"),
                                        QStringLiteral("%1 [%2]").arg(base + QStringLiteral(".dat"), imageKey));
                // An existing work file is kept as it is. The result of the write is ignored, so
                // the code entries are listed even without a bitmap.
                if (!bitmapFile.isEmpty() && !QFileInfo::exists(bitmapFile))
                    writeBitmapFile(bitmapFile, reinterpret_cast<const unsigned char*>(buffer.constData()), size);
                buffer.clear();

                // The second bound keeps the loop inside the table should the reported count
                // exceed its capacity.
                for (int i = 0; i < count && i < kCodeRoom; ++i) {
                    const CdImageCodeEntry& c = codes.at(i);
                    const char kind = c.text[0];
                    // The text starts at the third character. The first is the kind, and the
                    // second is not used here.
                    const QString text = kaldor::decode8(c.text + 2, -1).trimmed();
                    if (text.isEmpty())
                        continue;
                    const int digit = kind >= '0' && kind <= '9' ? kind - '0' : 0;
                    const QRect rect(QPoint(c.x1, c.y1), QPoint(c.x2, c.y2));
                    // A kind '1' area is named by the first four characters, while addElement
                    // below gets the full text: "12345" gives an area named "1234" and an element
                    // "12345".
                    item.hitAreas().append(IOCAElement(kind == '1' ? text.left(4) : text, rect, digit));
                    // Other kinds stay Unknown but still get an area and an element.
                    int elementKind = SVGElement::Unknown;
                    switch (kind) {
                    case '1': elementKind = SVGElement::FigureReference; break;
                    case '2': elementKind = SVGElement::Note; break;
                    case '3': elementKind = SVGElement::PartNameCode; break;
                    case '4': elementKind = SVGElement::StandardPart; break;
                    default: break;
                    }
                    // addElement stands first so that it runs for every entry. m_wantedChosen is
                    // not reset here, so one object makes at most one picture current through this
                    // path.
                    if (addElement(book, &item, elementKind, text, visited) && !m_wantedChosen) {
                        current = true;
                        m_wantedChosen = true;
                    }
                }
            }
        }
    }
    finishHit(page, item, hit, current);
}
