/*
 * Keeps a book of pages of pictures, and moves through them picture by picture along a sorted list
 * of hit pages. A page holds its pictures twice, in full and filtered by level, and the picture
 * index counts in the filtered list. Sub-figures opened from a picture lie on a stack whose top
 * page takes the place of the current page until it is closed. The navigation methods only change
 * indices and the stack; show() then turns that state into a load by the widget and tells the
 * owner of elements met for the first time. The same class keeps the elements by key and the
 * selection, as a set for lookup and a list for order.
 */
#include "SVGBook.h"

#include "SVGCanvas.h"
#include "SVGWidget.h"

#include <QtDebug>
#include <algorithm>
#include <utility>

namespace {

const char* const kRule = "##########################################################";

// Index errors of the callers: three warning lines, then the end.
[[noreturn]] void indexError(const QString& line, const char* last, const char* fatal)
{
    qWarning("%s", kRule);
    qWarning("%s", qPrintable(line));
    qWarning("%s", last);
    // qFatal ends the program, which is why callers use the index unchecked after this call.
    qFatal("%s", fatal);
}

} // namespace

// ---------------------------------------------------------------- SVGElement

SVGElement::SVGElement(int kind, const QString& key, const QString& text) : m_kind(kind), m_key(key), m_text(text)
{
    // Only these three kinds get attribute 0 here; a PartNameCode goes without it.
    if (kind == StandardPart || kind == FigureReference || kind == Note)
        m_attrs[0] = QStringLiteral("3");
    m_attrs[1] = QStringLiteral("01");
}

// ------------------------------------------------------------------- SVGItem

void SVGItem::addKey(const QString& key)
{
    QString head = key;
    QString rest;
    // Only a comma right after four characters splits the key: "1234,56" gives head "1234" and
    // rest "56", while "12345,6" stays whole. "1234," gives the head alone.
    if (key.size() > 4 && key.at(4) == QLatin1Char(',')) {
        head = key.left(4);
        rest = key.mid(5);
    }
    // The set drops repeated heads and the list keeps them in order of first appearance. A head
    // that comes again can still add a new rest below.
    if (m_keySet.insert(head).second)
        m_keys.append(head);
    if (!rest.isEmpty())
        m_subKeys[head].insert(rest);
}

// Null when no key with this head had a rest. The pointer leads into the item, so it must not
// outlive it.
const SVGKeySet* SVGItem::subKeys(const QString& head) const
{
    const auto it = m_subKeys.constFind(head);
    return it == m_subKeys.constEnd() ? nullptr : &it.value();
}

// ------------------------------------------------------------------- SVGPage

void SVGPage::AddSVG(const SVGItem& item)
{
    m_items.append(item);
    // m_shown holds copies, so a change made through GetSVG() does not reach m_items and is lost
    // at the next SetLevel().
    if (item.level() >= m_levelThreshold)
        m_shown.append(item);
}

// Index of the first number greater than the given one, or -1 when there is none. With 1, 3, 5 the
// number 3 gives 2, so an equal number goes behind those already there.
int SVGPage::insertPosition(int number) const
{
    for (int j = 0; j < m_numbers.size(); ++j)
        if (m_numbers.at(j).toInt() > number)
            return j;
    return -1;
}

// The position is found in m_numbers but used in m_items, so both lists must run in step. Call
// this before AddKey() for the same number: with 1, 3, 5 the number 4 belongs at 2, but once
// AddKey(4) has run the search gives 3.
void SVGPage::InsertSVG(const SVGItem& item, int number)
{
    const int j = insertPosition(number);
    if (j < 0 || j >= m_items.size()) {
        AddSVG(item);
        return;
    }
    m_items.insert(j, item);
    if (item.level() >= m_levelThreshold) {
        // The shown items before it are those of the items before it.
        int shownBefore = 0;
        // Example: with threshold 2, levels 1, 3, 2 and j = 2, only the 3 counts, so the copy goes
        // to index 1 of m_shown.
        for (int i = 0; i < j; ++i)
            if (m_items.at(i).level() >= m_levelThreshold)
                ++shownBefore;
        m_shown.insert(shownBefore, item);
    }
}

void SVGPage::AddKey(int number)
{
    const int j = insertPosition(number);
    if (j < 0)
        m_numbers.append(QString::number(number));
    else
        m_numbers.insert(j, QString::number(number));
}

bool SVGPage::HasKey(int number) const { return m_numbers.contains(QString::number(number)); }

void SVGPage::SetLevel(int threshold)
{
    // Stored as well as applied, because AddSVG() and InsertSVG() filter later items by it. The
    // rebuild makes pointers from GetSVG() invalid.
    m_levelThreshold = threshold;
    m_shown.clear();
    for (const SVGItem& item : std::as_const(m_items))
        if (item.level() >= threshold)
            m_shown.append(item);
}

SVGItem* SVGPage::GetSVG(int i) { return i >= 0 && i < m_shown.size() ? &m_shown[i] : nullptr; }

const SVGItem* SVGPage::GetSVG(int i) const { return i >= 0 && i < m_shown.size() ? &m_shown.at(i) : nullptr; }

// Unlike GetSVG(), an index out of range is fatal here, so on a page that shows nothing even 0
// must not be passed.
void SVGPage::SetCurrentSVG(int i)
{
    if (i < 0 || i >= m_shown.size())
        indexError(QString::asprintf("### ERROR: SVGPage::SetCurrentSVG() [%d] < nIndex[%d] ", int(m_shown.size()), i),
                   kRule, "SetCurrentSVG Error");
    m_current = i;
}

// The number of the picture, not its index in m_shown; -1 when the index points at nothing.
int SVGPage::GetCurrentSVGNo() const
{
    const SVGItem* item = GetSVG(m_current);
    return item ? item->number() : -1;
}

int SVGPage::GetSVGCount() const
{
    int count = 0;
    // Counts runs of equal neighbouring numbers: 1, 1, 2 gives 2, but 1, 2, 1 gives 3.
    for (int i = 0; i < m_shown.size(); ++i)
        if (i == 0 || m_shown.at(i).number() != m_shown.at(i - 1).number())
            ++count;
    return count;
}

// Searches the record levels, not the shown pictures. The start position is tested too, so callers
// step past the current record first. With levels 1, 3, 2 and level 2, forward from 0 gives 1. On
// failure position keeps its value.
bool SVGPage::FindNext(bool forward, int& position, int level, int count) const
{
    const int last = std::min(count, int(m_recordLevels.size())) - 1;
    if (forward) {
        for (int i = std::max(position, 0); i <= last; ++i)
            if (m_recordLevels.at(i).toInt() >= level) {
                position = i;
                return true;
            }
    } else {
        for (int i = std::min(position, last); i >= 0; --i)
            if (m_recordLevels.at(i).toInt() >= level) {
                position = i;
                return true;
            }
    }
    return false;
}

// ------------------------------------------------------------------- SVGBook

SVGBook::SVGBook(SVGWidget* widget) : m_widget(widget) {}

SVGBook::~SVGBook() = default;

void SVGBook::sortPages()
{
    // Stable, so pages with the same number stay in the order they were added.
    std::stable_sort(m_vectSVGPage.begin(), m_vectSVGPage.end(),
                     [](const SVGPage& a, const SVGPage& b) { return a.pageNumber() < b.pageNumber(); });
}

void SVGBook::AddPage(const SVGPage& page) { InsertPage(page, true); }

void SVGBook::InsertPage(const SVGPage& page, bool sort)
{
    // While a sub-figure is open the page replaces the content of the top sub-page, and the book's
    // own list stays as it is. This is how the page asked for in OpenSubPage() can be delivered.
    if (!m_subPages.empty()) {
        *m_subPages.back().page = page;
        return;
    }
    m_vectSVGPage.append(page);
    if (sort)
        sortPages();
}

SVGPage* SVGBook::GetPage(int index)
{
    if (!m_subPages.empty())
        return m_subPages.back().page.get();
    return index >= 0 && index < m_vectSVGPage.size() ? &m_vectSVGPage[index] : nullptr;
}

SVGPage* SVGBook::shownPage()
{
    if (!m_subPages.empty())
        return m_subPages.back().page.get();
    return m_nCurrentPage >= 0 && m_nCurrentPage < m_vectSVGPage.size() ? &m_vectSVGPage[m_nCurrentPage] : nullptr;
}

void SVGBook::SetCurrentPage(int n)
{
    // A negative index means no page and is taken even with a sub-figure open; other values are
    // ignored then.
    if (n < 0) {
        m_nCurrentPage = -1;
        return;
    }
    if (!m_subPages.empty())
        return;
    if (n >= m_vectSVGPage.size())
        indexError(QString::asprintf("### ERROR: SVGBook::SetCurrentPage() [%d] < nIndex[%d] ",
                                     int(m_vectSVGPage.size()), n),
                   kRule, "SetCurrentPage Error!!");
    m_nCurrentPage = n;
}

int SVGBook::GetCurrentSVG(int nPage) const
{
    // The cast turns a negative page into a huge number, so one comparison covers both ends. It
    // comes before the sub-page test, so nPage must be valid even when a sub-page answers.
    if (unsigned(nPage) >= unsigned(m_vectSVGPage.size())) {
        qWarning("GetCurrentSVG Error [m_vectSVGPage.size() < nPage]");
        return 0;
    }
    if (!m_subPages.empty())
        return m_subPages.back().page->GetCurrentSVG();
    return m_vectSVGPage.at(nPage).GetCurrentSVG();
}

// Sets the picture index within the shown page, without a range check or a redraw; callers do
// both.
void SVGBook::ShowPage(int i)
{
    if (SVGPage* page = shownPage())
        page->m_current = i;
}

void SVGBook::SetHitPages(const QList<int>& pages)
{
    m_subPages.clear();
    m_hitPages = pages;
    // Stepping takes the neighbour in this list, and IsFirstHit() and IsLastHit() compare with its
    // ends, so it must be ascending.
    std::sort(m_hitPages.begin(), m_hitPages.end());
}

void SVGBook::SetLevel(int level)
{
    m_level = level;
    // With a sub-figure open only its page is filtered now; the book's pages take the stored level
    // in ApplyLevel().
    if (!m_subPages.empty())
        m_subPages.back().page->SetLevel(level);
    else
        ApplyLevel();
}

void SVGBook::ApplyLevel()
{
    for (SVGPage& page : m_vectSVGPage)
        page.SetLevel(m_level);
}

// ---------------------------------------------------------------- navigation

bool SVGBook::PrevHitPage()
{
    if (!m_subPages.empty()) {
        // Closing a sub-figure counts as the step back. The picture it was opened from is left in
        // m_returnPicture for PrevHit(), and the current page stays.
        m_returnPicture = m_subPages.back().returnPicture;
        m_subPages.pop_back();
        return true;
    }
    // With hit pages 2, 5, 9 and current page 5 this moves to 2. A current page that is no hit
    // gives -1 and no move.
    const int at = m_hitPages.indexOf(m_nCurrentPage);
    if (m_nCurrentPage > 0 && at > 0) {
        m_nCurrentPage = m_hitPages.at(at - 1);
        return true;
    }
    return false;
}

bool SVGBook::NextHitPage()
{
    if (!m_subPages.empty()) {
        // Goes on to the picture after the one the sub-figure was opened from, and closes parents
        // that have none left. Opened from picture 2 of a parent sub-page with 3 pictures, the
        // index becomes 3, so that parent closes too. The book's own page is not checked here but
        // in NextHit().
        do {
            m_returnPicture = m_subPages.back().returnPicture + 1;
            m_subPages.pop_back();
        } while (!m_subPages.empty() && m_returnPicture >= m_subPages.back().page->shownCount());
        return true;
    }
    const int at = m_hitPages.indexOf(m_nCurrentPage);
    if (m_nCurrentPage + 1 < m_vectSVGPage.size() && at >= 0 && at + 1 < m_hitPages.size()) {
        m_nCurrentPage = m_hitPages.at(at + 1);
        return true;
    }
    return false;
}

bool SVGBook::PrevHit()
{
    if (m_hitPages.isEmpty() || m_nCurrentPage < 0)
        return false;
    SVGPage* page = shownPage();
    bool moved = false;
    if (page && page->GetCurrentSVG() > 0) {
        page->m_current -= 1;
        moved = true;
    } else {
        // Must be read before PrevHitPage(), which may close the last sub-figure.
        const bool sub = HasHitIndex();
        if (PrevHitPage()) {
            moved = true;
            if (sub) {
                ShowPage(m_returnPicture);
            } else {
                SVGPage* now = shownPage();
                // Going back enters the earlier page at its last picture.
                const int last = now ? now->shownCount() - 1 : -1;
                if (last >= 0)
                    ShowPage(last);
                if (m_owner)
                    m_owner->pageChanged(m_nCurrentPage);
            }
        }
    }
    update();
    return moved;
}

bool SVGBook::NextHit(bool redraw)
{
    if (m_hitPages.isEmpty() || m_nCurrentPage < 0)
        return false;
    bool moved = false;
    if (IsLastSVGInPage()) {
        const bool sub = HasHitIndex();
        if (NextHitPage()) {
            moved = true;
            if (sub) {
                SVGPage* now = shownPage();
                // When the page has no picture after the sub-figure's, its index still stands
                // where the sub-figure was opened, and the step is taken again from there. Passing
                // false leaves the one redraw to this call.
                if (now && m_returnPicture < now->shownCount())
                    ShowPage(m_returnPicture);
                else
                    NextHit(false);
            } else {
                ShowPage(0);
                if (m_owner)
                    m_owner->pageChanged(m_nCurrentPage);
            }
        }
    } else if (SVGPage* page = shownPage()) {
        page->m_current += 1;
        moved = true;
    }
    if (redraw)
        update();
    return moved;
}

bool SVGBook::IsLastSVGInPage()
{
    SVGPage* page = shownPage();
    if (!page)
        return true;
    if (page->GetCurrentSVG() + 1 >= page->recordCount())
        return true;
    // The picture's number serves as an index into the record levels: from number 4 the search
    // starts at record 5. The picture is the last one when no later record reaches the level.
    int position = page->GetCurrentSVGNo() + 1;
    return !page->FindNext(true, position, m_level, page->recordCount());
}

bool SVGBook::IsFirstSVGInPage()
{
    SVGPage* page = shownPage();
    if (!page)
        return true;
    const int number = page->GetCurrentSVGNo();
    // Covers both the first record, 0, and -1 for no picture.
    if (number < 1)
        return true;
    int position = number - 1;
    return !page->FindNext(false, position, m_level, page->recordCount());
}

bool SVGBook::IsFirstHit()
{
    if (HasHitIndex())
        return false;
    // Without hits the book is at its first and its last hit at once.
    if (m_hitPages.isEmpty())
        return true;
    const SVGPage* page = shownPage();
    return m_hitPages.first() == m_nCurrentPage && page && page->GetCurrentSVG() == 0;
}

bool SVGBook::IsLastHit()
{
    if (HasHitIndex())
        return false;
    if (m_hitPages.isEmpty())
        return true;
    const SVGPage* page = shownPage();
    return m_hitPages.last() == m_nCurrentPage && page && page->GetCurrentSVG() + 1 >= page->shownCount();
}

// --------------------------------------------------------------- sub-figures

void SVGBook::OpenSubPage(const QString& key)
{
    SVGPage* from = shownPage();
    const int picture = from ? from->GetCurrentSVG() : 0;
    const SVGItem* item = from ? from->GetSVG(picture) : nullptr;
    const SVGKeySet* found = item ? item->subKeys(key) : nullptr;
    // A copy, because found points into the page's item and the owner is free to change pages
    // during the call below.
    const SVGKeySet subKeys = found ? *found : SVGKeySet();
    SubPage sub;
    sub.page = std::make_unique<SVGPage>();
    // The level is set while the page is empty, so items added to it are filtered from the start.
    sub.page->SetLevel(m_level);
    sub.returnPicture = picture;
    // Pushed before the owner is asked, so that a page it inserts during the call lands in this
    // sub-page.
    m_subPages.push_back(std::move(sub));
    if (m_owner)
        m_owner->subPageRequested(key, subKeys);
}

// Drops the top sub-figure without noting a return picture and without a redraw, unlike
// PrevHitPage().
void SVGBook::PopHit()
{
    if (!m_subPages.empty())
        m_subPages.pop_back();
}

void SVGBook::ClearHitIndex() { m_subPages.clear(); }

int SVGBook::TopHit() const { return m_subPages.empty() ? -1 : m_subPages.back().page->GetCurrentSVG(); }

// ----------------------------------------------------- elements and selection

void SVGBook::SetElement(const SVGElement& element)
{
    // The first element with a key wins, so its listed flag and attributes survive a repeated
    // call.
    if (!m_elements.contains(element.key()))
        m_elements.insert(element.key(), element);
}

SVGElement* SVGBook::FindElement(const QString& key)
{
    const auto it = m_elements.find(key);
    return it == m_elements.end() ? nullptr : &it.value();
}

// Adds a part element to the selection; true when it was not selected yet.
bool SVGBook::select(SVGElement* element)
{
    const int kind = element->kind();
    // The kind is tested first, so figure references and notes never enter the selection here.
    // m_selectCount counts PartNameCode only, so it can be smaller than the selection.
    if ((kind != SVGElement::PartNameCode && kind != SVGElement::StandardPart) || !m_selection.insert(element->key()).second)
        return false;
    m_selectionOrder.append(element->key());
    if (kind == SVGElement::PartNameCode)
        ++m_selectCount;
    return true;
}

void SVGBook::SelectElement(const QString& key, bool silent)
{
    SVGElement* element = FindElement(key);
    if (!element)
        return;
    // The result is not used: the owner hears of the key even when it was selected already.
    select(element);
    if (silent || !m_owner)
        return;
    if (element->kind() == SVGElement::FigureReference)
        m_owner->figureReference(key);
    else if (element->kind() != SVGElement::Note)
        m_owner->selectionChanged(true, element);
}

void SVGBook::AddSelection(const QString& key, const QString& quantity)
{
    SVGElement* element = FindElement(key);
    // The quantity is written only when the part is newly selected, so a repeated call does not
    // overwrite it. The owner is not told.
    if (element && select(element) && element->kind() == SVGElement::PartNameCode && !quantity.isEmpty())
        element->setAttr(1, quantity);
}

// Takes the key without looking for an element and leaves m_selectCount alone.
void SVGBook::AddKey(const QString& key)
{
    if (m_selection.insert(key).second)
        m_selectionOrder.append(key);
}

void SVGBook::RemoveKey(const QString& key)
{
    if (m_selection.erase(key))
        m_selectionOrder.removeAll(key);
}

void SVGBook::DeselectElement(const QString& key)
{
    SVGElement* element = FindElement(key);
    // An erase that removes nothing ends here, so the count goes down once at most and the owner
    // hears of real changes only.
    if (!element || !m_selection.erase(key))
        return;
    m_selectionOrder.removeAll(key);
    if (element->kind() == SVGElement::PartNameCode)
        --m_selectCount;
    if (m_owner)
        m_owner->selectionChanged(false, element);
}

void SVGBook::ClearSelection()
{
    m_selection.clear();
    m_selectionOrder.clear();
    m_selectCount = 0;
    // The marks are brought up to date after the set is emptied, then the canvas is refreshed. The
    // owner gets no call.
    if (m_widget) {
        m_widget->applySelectionMarks();
        if (SVGCanvas* canvas = m_widget->canvas())
            canvas->refreshView();
    }
}

// ------------------------------------------------------------------- showing

bool SVGBook::CanvasCall(const QString& file) { return m_widget && m_widget->createBitmap(file); }

void SVGBook::update() { show(false); }

void SVGBook::updateNow() { show(true); }

void SVGBook::show(bool now)
{
    const auto blank = [this](bool noData) {
        if (!m_widget)
            return;
        m_widget->setNoData(noData);
        m_widget->clearView();
        if (SVGCanvas* canvas = m_widget->canvas())
            canvas->redrawView();
    };
    // No current page gives a blank view without the no-data state; a page without a picture to
    // show, below, sets it.
    if (m_nCurrentPage < 0) {
        blank(false);
        return;
    }
    // An open sub-page is shown in place of the current page, so the index is checked only without
    // one.
    if (m_subPages.empty() && m_nCurrentPage >= m_vectSVGPage.size())
        indexError(QString::asprintf("### ERROR: SVGBook::update() [%d] < m_nCurrentPage[%d] ",
                                     int(m_vectSVGPage.size()), m_nCurrentPage),
                   "########################################################",
                   "update Error [m_vectSVGPage.size() < nIndex]");
    SVGPage* page = shownPage();
    const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
    if (!item || m_vectSVGPage.isEmpty()) {
        blank(true);
        return;
    }
    if (m_widget)
        m_widget->setNoData(false);
    QList<SVGElement*> collected;
    for (const QString& key : item->keys()) {
        SVGElement* element = FindElement(key);
        // The listed flag lets an element be reported once, however many pictures carry its key.
        // It is set even when m_quiet holds the report back, so a later show() does not make up
        // for it.
        if (element && !element->isListed()) {
            element->setListed(true);
            collected.append(element);
        }
    }
    if (!collected.isEmpty() && !m_quiet && m_owner)
        m_owner->elementsShown(collected);
    // The owner has heard of the new elements before the load starts. updateNow() loads within the
    // call, while update() posts the load to the widget.
    if (m_widget) {
        if (now)
            m_widget->loadFile(item->name());
        else
            m_widget->postLoad(item->name());
    }
}
