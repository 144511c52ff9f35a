/*
 * Loads the vector pictures of a figure: it writes each picture to a work file and enters the
 * elements stored with it in the book. loadHit gets the picture's record from beginPicture, looks
 * up the archive by the key in it, and reads the picture bytes through a CEMKIndexReader.
 * parsePicture checks those bytes and splits them into the picture and its element list before
 * either is used. A missing or damaged picture is logged, not thrown, and finishHit still closes
 * the hit.
 */
#include "SVGSearch.h"

#include "EMKIndexReader.h"
#include "SVGBook.h"

#include "qem_src0.h"
#include "qem_src7.h"

#include <Codec.h>

#include <QFileInfo>

namespace {

// Reads four bytes, lowest first, by starting at the highest: 01 02 00 00 gives 0x0201, or 513.
// The caller must make sure that offset + 4 does not pass the end.
quint32 le32(const QByteArray& b, int offset)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b.at(offset + i));
    return v;
}

} // namespace

CSVGSearch::~CSVGSearch() = default;

void CSVGSearch::appendPage(const QString& title, SVGBook* book, int pageNumber, int sort)
{
    insertFigurePage(title, book, pageNumber, sort);
}

// On false, out is left untouched, because all checks come before the first assignment.
bool CSVGSearch::parsePicture(const QByteArray& record, PictureRecord* out)
{
    if (record.size() < 12)
        return false;
    const quint32 a = le32(record, 4);
    const quint32 b = le32(record, 8);
    const quint64 available = quint64(record.size()) - 12;
    // Subtracting avoids the wrap that a + b could have in 32 bits, and testing a first keeps
    // available - a from going below zero. A 50-byte record has 38 bytes available, so lengths 20
    // and 18 pass, while 20 and 19 fail.
    if (a > available || b > available - a)
        return false;
    out->picture = record.mid(12, int(a));
    out->elements.clear();
    const QByteArray table = record.mid(12 + int(a), int(b));
    // Entries are 13 bytes, and an incomplete one at the end is ignored: a table of 30 bytes
    // yields at most two.
    for (int at = 0; at + 13 <= table.size(); at += 13) {
        const QString key = kaldor::decode8(table.mid(at + 1, 12)).trimmed();
        // A blank key ends the table, so entries after it are not read.
        if (key.isEmpty())
            break;
        out->elements.append(qMakePair(table.at(at), key));
    }
    return true;
}

void CSVGSearch::loadHit(const QString& figure, const QString& state, SVGBook* book, int pageIndex, int hit,
                         const QMap<QString, QString>* visited)
{
    QByteArray record;
    SVGItem item;
    SVGPage* page = beginPicture(figure, book, pageIndex, &hit, QStringLiteral(".iwk"), &record, &item);
    if (!page)
        return;
    const QString workFile = item.name();
    const char stateDigit = record.at(InfoBytes);

    bool current = false;
    const QString key = kaldor::decode8(record.mid(8, 7)).simplified();
    // The comparison is by character, so a picture digit "2" passes for state "1" and fails for
    // state "3".
    if (QString(QLatin1Char(stateDigit)) >= state && !key.isEmpty() && illustrationIndexPresent(true)) {
        QString name;
        QEM_SVGsearch(key, name, m_dataset, false);
        name = name.simplified();
        QString folder;
        // Without a plain name the folder remains empty, and the archive is not opened.
        if (isPlainToken(name))
            file_settings_getmstfilename(&folder, QStringLiteral("F062"), QString(), QStringLiteral("A1"));
        if (!folder.isEmpty() && archivePresent(folder + name, {QStringLiteral(".dat"), QStringLiteral(".ia0")})) {
            CEMKIndexReader reader(folder + name);
            QByteArray bytes;
            PictureRecord picture;
            if (reader.getPicture(key) <= 0) {
                // The data set holds no vector picture of this key (a raster
                // set read as a vector one shows nothing and lists nothing).
                qWarning("CSVGSearch: no vector picture [%s] in %s", qPrintable(key), qPrintable(folder + name));
            } else if (reader.getPicture(key, bytes) > 0) {
                if (!parsePicture(bytes, &picture)) {
                    qWarning("CSVGSearch: damaged picture record [%s] in %s", qPrintable(key),
                             qPrintable(folder + name));
                } else {
                    if (!workFile.isEmpty())
                        CEMKIndexReader::saveImageFile(workFile, picture.picture, int(picture.picture.size()));
                    for (const auto& e : std::as_const(picture.elements)) {
                        // The digit's value is itself the element kind, so '3' is passed as 3.
                        // Anything but a digit becomes Unknown.
                        const int kind = e.first >= '0' && e.first <= '9' ? e.first - '0' : SVGElement::Unknown;
                        // addElement must stay on the left of the test, so that the remaining
                        // elements are still added once the picture is current.
                        if (addElement(book, &item, kind, e.second, visited) && !current)
                            current = true;
                    }
                }
            }
        }
    }
    finishHit(page, item, hit, current);
}
