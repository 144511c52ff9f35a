// The steps of loading one picture that the raster and the vector search share.
#include "FigureSearch.h"

#include "FigureCache.h"
#include "SVGBook.h"

#include "qem_src7.h"

#include <Codec.h>

#include <QFile>

namespace {
const int kRecordBytes = CFigureSearch::RecordBytes;
const int kInfoBytes = CFigureSearch::InfoBytes;
} // namespace

// Returns the page only while the picture still has to be loaded; null means a hit outside the
// records or a picture that is already an item. *hit is rewritten in place, because the caller
// reads the record and numbers the item by it.
SVGPage* CFigureSearch::findHit(const QString& figure, SVGBook* book, int pageIndex, int* hit)
{
    if (!book)
        qFatal("page is NULL");
    // The page must exist before GetPage asks for it; pageIndex doubles as the new page's number.
    if (*hit == -1) {
        appendPage(figure, book, pageIndex, 1);
        *hit = 0;
    }
    SVGPage* page = book->GetPage(pageIndex);
    if (!page)
        qFatal("page is NULL");

    // Pages start with a count of 0, so the work file is read on the first visit and later visits
    // only take over the book's level.
    if (page->recordCount() > 0) {
        page->SetLevel(book->GetLevel());
    } else {
        // The levels are the state digits of the work file's records.
        QByteArray bytes;
        const QString path = figureWorkFile(figure);
        QFile f(path);
        if (!path.isEmpty() && f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        // Whole records only: 76 bytes give 2 records, with their digits at bytes 37 and 75. An
        // unreadable file gives 0, which the range test below rejects.
        const int count = int(bytes.size() / kRecordBytes);
        QStringList levels;
        for (int i = 0; i < count; ++i)
            levels << QString(QLatin1Char(bytes.at(i * kRecordBytes + kInfoBytes)));
        page->setRecordCount(count);
        page->SetLevelList(levels);
        if (book->HasHitIndex())
            book->SetLevel(3);
        else
            book->ApplyLevel();
    }

    const int count = page->recordCount();
    bool forward = true;
    // With five records -9 becomes 4 and the search runs backwards; with none it becomes -1 and is
    // rejected.
    if (*hit == -9) {
        *hit = count - 1;
        forward = false;
    }
    if (*hit < 0 || *hit >= count)
        return nullptr;
    page->FindNext(forward, *hit, book->GetLevel(), count);

    // A key alone does not prove a loaded picture, since beginPicture also adds one for an
    // unreadable record. Only a matching item ends the work, so such a record is tried again.
    if (page->HasKey(*hit)) {
        for (const SVGItem& item : page->items()) {
            if (item.number() == *hit)
                return nullptr;   // read before
        }
    }
    return page;
}

bool CFigureSearch::readRecord(const QString& figure, int hit, QByteArray* record) const
{
    const QString path = figureWorkFile(figure);
    QFile f(path);
    // Record 2 starts at byte 76. A seek past the end can succeed, so the length of what was read
    // decides.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || !f.seek(qint64(hit) * kRecordBytes))
        return false;
    *record = f.read(kRecordBytes);
    return record->size() == kRecordBytes;
}

SVGPage* CFigureSearch::beginPicture(const QString& figure, SVGBook* book, int pageIndex, int* hit,
                                     const QString& suffix, QByteArray* record, SVGItem* item)
{
    SVGPage* page = findHit(figure, book, pageIndex, hit);
    if (!page)
        return nullptr;
    // Past this test the record has its full 38 bytes, which the fixed offsets below rely on.
    if (!readRecord(figure, *hit, record)) {
        page->AddKey(*hit);
        return nullptr;
    }
    // The raster pictures' names drop the sheet number's blanks, the vector
    // pictures' keep them simplified.
    QString sheet = kaldor::decode8(record->mid(4, 4)).simplified();
    if (suffix == QLatin1String(".bmp"))
        sheet.remove(QLatin1Char(' '));
    // The name is empty when the sheet is not a plain token, as with a blank sheet field.
    item->setName(pictureWorkFile(figure, sheet, suffix));
    item->setLevel(record->at(kInfoBytes) - '0');
    item->setNumber(*hit);
    QString t1, t2, t3;
    captionTitles(*record, &t1, &t2, &t3);
    item->setTitles(t1, t2, t3);
    return page;
}

void CFigureSearch::insertFigurePage(const QString& title, SVGBook* book, int pageNumber, int sort)
{
    SVGPage page;
    page.setPageNumber(pageNumber);
    page.setTitle(title);
    page.setRecordCount(0);
    book->InsertPage(page, sort != 0);
}

// The item is inserted first, because the search below looks for it among the shown items. The
// current picture is set by its position there, not by its record number.
void CFigureSearch::finishHit(SVGPage* page, const SVGItem& item, int hit, bool current)
{
    page->InsertSVG(item, hit);
    page->AddKey(hit);
    if (!current)
        return;
    for (int i = 0; i < page->shownCount(); ++i) {
        if (page->shownItems().at(i).number() == hit) {
            page->SetCurrentSVG(i);
            break;
        }
    }
}

bool CFigureSearch::addElement(SVGBook* book, SVGItem* item, int kind, const QString& key,
                               const QMap<QString, QString>* visited)
{
    bool wanted = false;
    if (kind == SVGElement::FigureReference) {
        // "1234?567" gives head "1234" and rest "567"; a key of five characters or fewer has no
        // rest.
        const QString head = key.left(4);
        const QString rest = key.size() > 5 ? key.mid(5) : QString();
        if (SVGElement* known = book->FindElement(head)) {
            // References with the same head share one element and add their rests as lines. Whole
            // lines are compared, so "56" is still added beside "567".
            if (!rest.isEmpty() && !known->text().split(QLatin1Char('\n')).contains(rest))
                known->setText(known->text() + QLatin1Char('\n') + rest);
        } else {
            SVGElement e(kind, head, figureReferenceText(head, rest));
            e.setAttr(0, QStringLiteral("3"));
            book->SetElement(e);
        }
    } else {
        SVGElement e(kind, key);
        e.setAttr(1, QStringLiteral("01"));
        switch (kind) {
        case SVGElement::PartNameCode: {
            QString name;
            CFigureCache::instance()->lookup(key, &name);
            name = name.simplified();
            e.setText(key + QStringLiteral("\n\n") + name);
            e.setAttr(2, name);
            wanted = visited && visited->contains(key);
            break;
        }
        case SVGElement::StandardPart:
            e.setText(dashedPartNumber(key));
            e.setAttr(0, QStringLiteral("3"));
            break;
        case SVGElement::Note: {
            QString note;
            QEM_GetChukiEx(key, note);
            e.setText(note.trimmed());
            e.setAttr(0, QStringLiteral("3"));
            break;
        }
        default:
            break;
        }
        book->SetElement(e);
    }
    // The item keeps the full key, even for a reference whose element is stored under its head.
    item->addKey(key);
    return wanted;
}
