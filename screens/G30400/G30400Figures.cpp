// The exploded-diagram screen: the view (raster or vector) and the
// thumbnails, the figures and pages it shows, and the figure references.
#include "G30400Ctrl.h"
#include "G30400Shared.h"

#include "G30400.h"

#include "BitmapImgCell.h"
#include "CViewRegistry.h"
#include "CellImageDef.h"
#include "EMKIndexReader.h"
#include "Fonts.h"
#include "FigureSearch.h"
#include "ImgTableWidget.h"
#include "SVGWidget.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "EnvSettings.h"
#include "FileSettings.h"
#include "MiscUtil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QScopedValueRollback>

#include <algorithm>

using namespace g30400;

namespace {

QString tr30400(const char* text, const char* comment = nullptr)
{
    // The class name is given as the context, so this free function finds the same translations as
    // the tr of the class.
    return QCoreApplication::translate("G30400Ctrl", text, comment);
}

} // namespace

// ============================================================ the view: raster or vector

bool G30400Ctrl::makeView()
{
    // Needs cdNumber, catalogCode, the production date and modelVariants filled in beforehand,
    // since they go to the figure search below. On false neither book nor figureSearch has been
    // made.
    CEnvSettings* env = getDOZIroSettings();
    raster = CFigureSearch::rasterPictures(env, cdNumber);
    viewOnly = currentScreenName() == QLatin1String("G50100");
    // The cast gives null both when the registry makes nothing and when it makes some other kind
    // of widget; either way the construction step fails.
    view = qobject_cast<SVGWidget*>(
        CViewRegistry::instance()->create(ui->groupBox1_NOBG, CFigureSearch::diagramViewType(raster, viewOnly)));
    if (!view)
        return false;
    view->setObjectName(QStringLiteral("_NOBG"));
    viewLayout = new QGridLayout(ui->groupBox1_NOBG);
    viewLayout->setContentsMargins(2, 2, 2, 2);
    viewLayout->addWidget(view, 0, 0);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    book = new SVGBook(view);
    view->setSVGBook(book);
    book->SetOwner(this);
    // The book filters by its own level, so it starts with the screen's filterMode. Wherever
    // filterMode changes in these methods, the two are brought back into step.
    book->SetLevel(filterMode);

    figureSearch = CFigureSearch::create(raster);
    figureSearch->setCatalogueCode(catalogCode);
    figureSearch->setDatasetKey(cdNumber);
    // A year of ERR is handed on as an empty string, so the search never sees the marker as a
    // year.
    figureSearch->setProdYear(prodYear == QLatin1String("ERR") ? QString() : prodYear);
    figureSearch->setProdMonth(prodMonth);
    figureSearch->setModelList(modelVariants);
    return true;
}

// Runs after makeView, because figureSearch supplies the entries. Without an index file name
// emkReader stays null, and imgNeeded then writes a text into the cells instead of a picture.
void G30400Ctrl::buildThumbnails()
{
    // The picture archive is named by the index file without its ".IA".
    FileSettings* fs = getFileSettings();
    QString base = fs ? fs->getIDXfilename(QStringLiteral("F064"), catalogCode, cdNumber) : QString();
    if (base.endsWith(QLatin1String(".IA"), Qt::CaseInsensitive))
        base.chop(3);
    if (!base.isEmpty()) {
        emkReader = new CEMKIndexReader(base, QStringLiteral(".ia0"));
        emkReader->readIndexData();
    }
    ui->groupBox0->setMaximumWidth(ui->groupBox0->minimumSize().width() + 10);

    figureTable = new ImgTableWidget(4, 1, 4, ui->groupBox0);
    // One thumbnail is marked: the figure shown.
    figureTable->setSingleSelect(true);
    connect(figureTable, &ImgTableWidget::imageNeeded, this, &G30400Ctrl::imgNeeded);
    connect(figureTable, &ImgTableWidget::clicked, this, &G30400Ctrl::cellClicked);
    connect(figureTable, &ImgTableWidget::fkeyEvent, this, &G30400Ctrl::fkeyEvent);
    connect(figureTable, &ImgTableWidget::escapePressed, this, &G30400Ctrl::escapePressed);
    connect(figureTable, &ImgTableWidget::cellFocusEvent, this, &G30400Ctrl::emokujiFocused);
    figureTable->setExpectedCount(int(figureNos.size()));
    QList<StringQuad> entries;
    // collectParts takes its lists by pointer, so it gets copies; the positions in figureNos serve
    // as page numbers everywhere else and must not shift.
    QStringList figures = figureNos, keys = figureNos2, names = figureNos3;
    figureSearch->collectParts(&figures, &keys, &names, &entries, false);
    for (const StringQuad& e : std::as_const(entries))
        figureTable->addImage(e.first, e.second, e.third.simplified());
    // The table and each of its cells are watched separately, because an event filter on a widget
    // does not see the events sent to its children.
    figureTable->installEventFilter(this);
    for (ImgCellBase* c : figureTable->cells())
        c->installEventFilter(this);
    figureTable->showPage(0);
    figureTable->selectImage(0);
    figureTable->focusCellNum(0);
}

// ============================================================ figures and pages

int G30400Ctrl::makeWorkFile(const QString& figure)
{
    // Callers stop on -1. They stop on 0 only when the figure F034 is absent too; any other code
    // lets the load go ahead.
    const int rc = figureSearch->makeFigureWorkFile(figure);
    if (rc != CFigureSearch::WorkFileNotWritten)
        return rc;
    showWorkFileFailure(figure);
    return -1;
}

void G30400Ctrl::showWorkFileFailure(const QString& figure)
{
    const QString file = figureSearch->figureWorkFile(figure);
    // The message names the bare file without its folder, or the figure itself when the search has
    // no path for it.
    showMessage(QStringLiteral("ME304005"), file.isEmpty() ? figure : QFileInfo(file).fileName());
}

bool G30400Ctrl::hasFile(const char* id) const
{
    // Answers false as long as no figure search exists, so it can be asked at any time.
    return figureSearch && figureSearch->hasFigure(QLatin1String(id));
}

// newPage is true only for a figure not yet in pageFigures; passing it twice would enter the
// figure twice. As a side effect the method moves currentFigure and currentPage to what it loaded,
// which callers that still have to step the book must undo.
void G30400Ctrl::loadFigure(const QString& figure, int page, int drawing, bool newPage)
{
    if (newPage) {
        // The first load registers its own page alone; the second new figure registers all the
        // rest at once. With five figures and a first load of page 0, pages is 0, then 0 to 4
        // after the second, and later loads leave it unchanged.
        if (pages.isEmpty()) {
            pages << page;
            book->SetHitPages(pages);
        } else if (pages.size() < figureNos.size()) {
            for (int i = int(pages.size()); i < figureNos.size(); ++i) {
                pages << i;
                figureSearch->appendPage(figureNos.at(i), book, i, 1);
            }
            book->SetHitPages(pages);
        }
        pageFigures << figure;
    }
    // The first page is made by the first load.
    const int hit = book->pageCount() <= page ? -1 : drawing;
    figureSearch->loadHit(figure, QStringLiteral("1"), book, page, hit, nullptr);
    currentFigure = figure;
    currentPage = page;
    // The selection is kept here and not in the pages, so it is given to the book again after each
    // load, for the newly loaded drawings to show it. A quantity of 0 is passed as 1.
    for (const SelectedElement& e : std::as_const(selection))
        book->AddSelection(e.key.simplified(), twoDigits(std::max(1, e.quantity)));
}

// A drawing of the page shown, through the loader outside a reference and
// through the figure search inside one; the current drawing stays current.
void G30400Ctrl::loadDrawing(int page, int position)
{
    // The number of the current drawing is remembered, not its index, because loading another
    // drawing can shift the indexes in the shown list. Afterwards the drawing with that number is
    // looked up and shown again.
    SVGPage* p = book->GetPage(page);
    const int number = p ? p->GetCurrentSVGNo() : -1;
    if (book->HasHitIndex())
        figureSearch->loadHit(referenceFigure, QStringLiteral("1"), book, page, position, nullptr);
    else
        loadFigure(figureNos.value(page, currentFigure), page, position, false);
    p = book->GetPage(page);
    if (p && number >= 0)
        for (int i = 0; i < p->shownCount(); ++i)
            if (p->shownItems().at(i).number() == number)
                book->ShowPage(i);
}

void G30400Ctrl::takeOverPage()
{
    // Inside a reference currentPage keeps the page the reference was opened from, so that leaving
    // it leads back there. Outside, the book decides, and a negative page counts as 0.
    currentPage = book->HasHitIndex() ? currentPage : std::max(0, book->GetCurrentPage());
    atPageEnd = book->IsLastSVGInPage();
}

// Goes back one level and undoes what subPageRequested pushed. Example: a reference opened under
// filter 2 and a second one from it under filter 1 give the stack 2, 1. The first call restores 1
// and saves 2 for the next; the second restores 2, and with the stack empty the default filter
// becomes the saved one.
void G30400Ctrl::leaveReference()
{
    const int restore = savedFilterMode;
    book->PopHit();
    if (restore != filterMode || book->GetLevel() != restore) {
        filterMode = restore;
        book->SetLevel(filterMode);
    }
    if (book->HasHitIndex())
        book->ShowPage(book->TopHit());
    if (!filterStack.empty())
        filterStack.pop_back();
    // Has to follow the pop: the value now on top belongs to the level just returned to.
    savedFilterMode = filterStack.empty() ? defaultFilterMode : filterStack.back();
    referenceFigure = referenceStack.isEmpty() ? QString() : referenceStack.takeLast();
}

// Four cases: at the end of a reference, back to the level below; at the end of the last figure,
// only a repaint; at the end of another figure, on to the next figure; otherwise the next drawing
// of the same page. Missing drawings are loaded before the book steps. An early return leaves page
// and part list as they were.
void G30400Ctrl::showNextPage()
{
    if (atPageEnd && book->HasHitIndex()) {
        leaveReference();
        book->update();
    } else if (atPageEnd) {
        if (currentPage >= figureNos.size() - 1) {
            book->update();
        } else {
            const int next = currentPage + 1;
            // pageFigures is searched with the hyphens removed, the same form in which the figure
            // is then loaded and entered.
            const QString figure = QString(figureNos.at(next)).remove(QLatin1Char('-'));
            if (!pageFigures.contains(figure)) {
                const int rc = makeWorkFile(figure);
                if (rc == -1 || (rc == 0 && !hasFile("F034")))
                    return;
                loadFigure(figure, next, 0, true);
                // loadFigure has already set currentPage to the new page. It is put back to the
                // old one until NextHit has made the step; takeOverPage then reads the result from
                // the book.
                currentPage = next - 1;
            } else {
                currentFigure = figure;
            }
            book->NextHit();
        }
    } else {
        SVGPage* page = book->GetPage(currentPage);
        if (page) {
            int position = page->GetCurrentSVGNo() + 1;
            // FindNext moves position on to the next drawing that the filter level admits. Only if
            // that one is not yet loaded is it fetched, so that NextHit has it to step to.
            if (page->FindNext(true, position, book->GetLevel(), page->recordCount()) && !page->HasKey(position)) {
                if (!hasFile("F034"))
                    return;
                loadDrawing(currentPage, position);
            }
        }
        book->NextHit();
    }
    takeOverPage();
    if (!book->HasHitIndex())
        currentFigure = figureNos.value(currentPage, currentFigure);
    fillPartTable();
}

// The mirror of showNextPage: a step back within the page, out of a reference from its first
// drawing, or to the previous figure. On page 0 there is nothing before it and only a repaint
// follows.
void G30400Ctrl::showPrevPage()
{
    if (!book->IsFirstSVGInPage()) {
        SVGPage* page = book->GetPage(currentPage);
        if (page) {
            int position = page->GetCurrentSVGNo() - 1;
            if (page->FindNext(false, position, book->GetLevel(), page->recordCount()) && !page->HasKey(position)) {
                if (!hasFile("F034"))
                    return;
                loadDrawing(currentPage, position);
            }
        }
        book->PrevHit();
    } else if (book->HasHitIndex()) {
        leaveReference();
        book->update();
    } else if (currentPage == 0) {
        book->update();
    } else {
        const int prev = currentPage - 1;
        const QString figure = QString(figureNos.at(prev)).remove(QLatin1Char('-'));
        if (!pageFigures.contains(figure)) {
            const int rc = makeWorkFile(figure);
            if (rc == -1 || (rc == 0 && !hasFile("F034")))
                return;
            loadFigure(figure, prev, -9, true);
        } else if (SVGPage* page = book->GetPage(prev)) {
            // Going back enters the previous figure from its end, so the search runs backwards
            // from the last record: with 6 records it starts at 5 and takes the first that the
            // level admits.
            int position = page->recordCount() - 1;
            if (page->FindNext(false, position, book->GetLevel(), page->recordCount()) && !page->HasKey(position)) {
                if (!hasFile("F034"))
                    return;
                loadFigure(figure, prev, position, false);
            }
        }
        // Both loads above set currentPage to prev; it returns to the page still shown before
        // PrevHit steps back.
        currentPage = prev + 1;
        book->PrevHit();
    }
    takeOverPage();
    if (!book->HasHitIndex())
        currentFigure = figureNos.value(currentPage, currentFigure);
    fillPartTable();
}

void G30400Ctrl::openReference(const QString& key)
{
    if (hasFile("F034"))
        book->OpenSubPage(key);
    else if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1)) {
        // busy is true only while the row is unselected, and the rollback restores its earlier
        // value, so a caller that had already set it keeps it set.
        const QScopedValueRollback<bool> quiet(busy, true);
        h->unselectRow(rowOfKey(key));
    }
}

void G30400Ctrl::figureReference(const QString& key) { openReference(key); }

void G30400Ctrl::subPageRequested(const QString& key, const SVGKeySet& subKeys)
{
    // The filter and the outer reference figure are saved before anything is loaded, one entry on
    // each stack per level, so that leaveReference can take them off in pairs. At the first level
    // the saved figure is empty. currentPage is left alone as the way back.
    savedFilterMode = filterMode;
    filterStack.push_back(savedFilterMode);
    referenceStack << referenceFigure;
    referenceFigure = key;
    if (makeWorkFile(key) != -1) {
        QMap<QString, QString> wanted;
        for (const QString& k : subKeys)
            wanted.insert(k, k);
        // Without sub-keys a null pointer is passed rather than an empty map.
        figureSearch->loadHit(key, QStringLiteral("1"), book, currentPage, -1, wanted.isEmpty() ? nullptr : &wanted);
        if (!subKeys.empty())
            showFirstPageWithKeys(subKeys, key);
    }
    // The book may stand at another level after opening the reference, so the screen follows it;
    // the old filter is already saved for the return.
    filterMode = book->GetLevel();
    book->update();
    atPageEnd = book->IsLastSVGInPage();
    fillPartTable();
    updateKeys();
}

// Walks the drawings of the first page (a reference shows its figure there
// too) from the current one until one shows a key of the set, loading them
// as it goes.
void G30400Ctrl::showFirstPageWithKeys(const SVGKeySet& keys, const QString& figure)
{
    SVGPage* page = book->GetPage(0);
    if (!page)
        return;
    const auto hit = [&](const SVGItem* item) {
        if (!item)
            return false;
        // A key counts only if it is not empty, the book knows an element for it, and it is in the
        // set asked for.
        for (const QString& k : item->keys())
            if (!k.isEmpty() && book->FindElement(k) && keys.count(k))
                return true;
        return false;
    };
    const int count = page->recordCount();
    for (int position = 0; position < count; ++position) {
        if (!page->HasKey(position)) {
            if (book->HasHitIndex())
                figureSearch->loadHit(figure, QStringLiteral("1"), book, currentPage, position, nullptr);
            else
                loadFigure(figure, 0, position, false);
            // The page is fetched anew, since the load may have changed what the book holds.
            page = book->GetPage(0);
        }
        for (int i = 0; i < page->shownCount(); ++i) {
            // position counts the records of the page while i counts the shown drawings, so the
            // two are matched by number. If no drawing has a wanted key, all records end up loaded
            // and the current drawing is not changed.
            if (page->shownItems().at(i).number() == position && hit(page->GetSVG(i))) {
                book->ShowPage(i);
                return;
            }
        }
    }
}

void G30400Ctrl::showFirstSelectedPage()
{
    SVGKeySet keys;
    // The keys are simplified just as loadFigure does when it gives them to the book; otherwise
    // the comparison would fail on stray blanks.
    for (const SelectedElement& e : std::as_const(selection))
        keys.insert(e.key.simplified());
    showFirstPageWithKeys(keys, currentFigure);
    book->update();
}

void G30400Ctrl::focusFirstSelectedThumbnail()
{
    if (!figureTable)
        return;
    const int first = figureTable->firstSelected();
    // The focus takes a cell number among the four visible ones, not an image index. With image 6
    // selected and 4 the first visible, cell 2 gets it; image 9 would give 5 and is held at 3.
    figureTable->focusCellNum(std::clamp(first - figureTable->firstVisibleIndex(), 0, 3));
}

// ============================================================ thumbnails

void G30400Ctrl::imgNeeded(ImgCellBase* cell, CCellImageDef* def)
{
    auto* bitmap = dynamic_cast<BitmapImgCell*>(cell);
    if (!bitmap || !def)
        return;
    QImage* image = emkReader ? emkReader->getPixmap(def->imageKey) : nullptr;
    if (image && !image->isNull()) {
        const QSize box = Fonts::isSmallScreen() ? QSize(125, 78) : QSize(160, 100);
        // The picture is fitted into the box without distortion: 320 by 100 becomes 160 by 50 in
        // the larger box.
        bitmap->setPixmap(image->scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        bitmap->setText(tr30400("<No illust>"));
    }
    // getPixmap hands over an image that has to be deleted here; a null pointer does no harm.
    delete image;
}

// Works in two passes: first it checks whether the figure can be shown, without touching the book,
// then it leaves any reference and loads. A refused quantity ends it before either. If the figure
// cannot be shown, the old figure and page are put back and their thumbnail is marked again.
void G30400Ctrl::cellClicked(CCellImageDef* def)
{
    if (!def || !book)
        return;
    MiscUtil::setWaitCursor(true);
    const QString oldFigure = currentFigure;
    const int oldPage = currentPage;
    if (!commitInput()) {
        MiscUtil::setWaitCursor(false);
        return;
    }
    if (listMode == 0)
        takeOverTables();
    const QString figure = QString(def->text1).remove(QLatin1Char('-'));
    // A figure that is not in figureNos gives -1 and is refused. Otherwise its position is also
    // its page number in the book.
    const int position = int(figureNos.indexOf(figure));
    bool allowed = position >= 0;
    SVGPage* page = allowed && book->pageCount() > position && !book->HasHitIndex() ? book->GetPage(position) : nullptr;
    // A figure never loaded needs F033. One already loaded needs F034, and only when its first
    // drawing under the current filter still has to be fetched.
    if (allowed && !pageFigures.contains(figure)) {
        allowed = hasFile("F033");
    } else if (allowed && page) {
        int first = 0;
        if (page->recordCount() > 0 && page->FindNext(true, first, filterMode, page->recordCount()) && !page->HasKey(first))
            allowed = hasFile("F034");
    }
    if (allowed) {
        // A thumbnail leads out of all reference levels at once, so both stacks are emptied
        // instead of being taken back step by step. This comes before the load, which must search
        // with the restored filter.
        if (book->HasHitIndex()) {
            book->ClearHitIndex();
            if (filterMode != savedFilterMode) {
                filterMode = savedFilterMode;
                book->SetLevel(filterMode);
            }
            filterStack.clear();
            referenceStack.clear();
            referenceFigure.clear();
            savedFilterMode = defaultFilterMode;
        }
        if (!pageFigures.contains(figure)) {
            if (makeWorkFile(figure) == -1) {
                allowed = false;
            } else {
                loadFigure(figure, position, 0, true);
            }
        } else {
            currentFigure = figure;
            SVGPage* p = book->GetPage(position);
            int first = 0;
            if (p && p->recordCount() > 0 && p->FindNext(true, first, filterMode, p->recordCount()) && !p->HasKey(first))
                loadFigure(figure, position, first, false);
        }
    }
    // Asked again because the work file may have failed in the block above.
    if (allowed) {
        currentPage = position;
        currentFigure = figure;
        book->SetCurrentPage(position);
        book->ShowPage(0);
        book->update();
        // The event is posted, not sent, so it is handled only after this click has been finished.
        QCoreApplication::postEvent(this, new UpdateControls);
        thumbPage = figureTable->currentImage();
        fillPartTable();
        // Read after ShowPage, as it depends on the drawing now current; showNextPage decides by
        // it.
        atPageEnd = book->IsLastSVGInPage();
    } else {
        currentFigure = oldFigure;
        currentPage = oldPage;
        figureTable->clearSelection();
        figureTable->selectImage(currentPage);
        focusFirstSelectedThumbnail();
    }
    // One figure is the one shown.
    figureTable->clearSelection();
    figureTable->selectImage(currentPage);
    MiscUtil::setWaitCursor(false);
    updateKeys();
}

// When a thumbnail takes the focus, a quantity still being typed in either list is ended and taken
// over like any other edit.
void G30400Ctrl::emokujiFocused(ImgCellBase*, CCellImageDef*, bool in)
{
    if (!in || !ui)
        return;
    for (Table2* t : {ui->table1, ui->table3}) {
        SpecialTableHandler* h = getSpecialTableHandler(t);
        if (h && h->editing) {
            // The row is read before the input ends, so that the quantity goes to the row that was
            // being edited.
            const int row = t->currentRow();
            h->endInput(true);
            if (row >= 0)
                quantityEdited(t, row, false);
        }
    }
}

void G30400Ctrl::pageChanged(int page)
{
    // The book is made before the thumbnails and may report a page while there is no table yet.
    if (figureTable) {
        figureTable->clearSelection();
        figureTable->selectImage(page);
        // thumbPage is the page of the last change, so a smaller page means a step back, and the
        // thumbnails are moved back as well. It is updated only after the comparison.
        if (page < thumbPage)
            figureTable->selectPreviousEntry(false);
        thumbPage = page;
    }
    updateKeys();
}
