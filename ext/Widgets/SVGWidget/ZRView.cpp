/*
 * Drives the toolkit's view service for one illustration: finding elements, moving and zooming the
 * visible window, and marking what the pointer or a click picks. Searches hand back heap-allocated
 * ZRLayer objects, and each layer reads or writes its element through a display record whose flags
 * name the groups in play. Hover and click share m_currentLayer: selectAt() fills it,
 * toggleSelection() acts on it and then lets it go. Layers reach the service through their view,
 * so they must be destroyed before the view object is.
 */
#include "ZRView.h"

#include "SVGBook.h"

#include <QWidget>
#include <QtAlgorithms>
#include <QtDebug>
#include <cmath>
#include <cstring>

namespace {

void assertWarning(const char* what, const char* where, int line)
{
    qWarning("ASSERT: \"%s\" in %s (%d)", what, where, line);
}

const char* const kLayerSource = "..\\ext\\Widgets\\SVGWidget\\ZRLayer";

} // namespace

ZRDisplayAttributes zrDisplayRecord()
{
    ZRDisplayAttributes record;
    std::memset(&record, 0, sizeof record);
    record.size = sizeof(ZRDisplayAttributes);
    return record;
}

// Flags accumulate, so several calls build up one record. An "off" pair is stored as 0/0 whatever
// value was passed, and its flag is still raised, so the group is written rather than left alone.
// A mask outside the five pair groups changes nothing.
void zrSetPair(ZRDisplayAttributes& record, std::uint32_t mask, bool on, ZRColorRef value)
{
    ZRAttributePair pair{on ? 1 : 0, on ? value : 0};
    switch (mask) {
    case ZRMarkColourA: record.textColor = pair; break;
    case ZRMarkColourB: record.textBackgroundColor = pair; break;
    case ZRMarkWeight: record.fontWeight = pair; break;
    case ZRMarkHighlight1: record.lineColor = pair; break;
    case ZRMarkHighlight2: record.fillColor = pair; break;
    default: return;
    }
    record.flags |= mask;
}

void deleteLayers(ZRLayerList& layers)
{
    // Each layer's destructor gives its element handle back; clearing the list afterwards keeps
    // the dead pointers from being used or deleted again.
    qDeleteAll(layers);
    layers.clear();
}

// -------------------------------------------------------------------- ZRLayer

ZRLayer::ZRLayer(ZRView* view, ZRElementHandle element)
    : m_display(zrDisplayRecord()), m_hElement(element), m_view(view)
{
    std::memset(&m_attributes, 0, sizeof m_attributes);
    m_attributes.size = sizeof(ZRElementAttributes);
    m_attributes.flags = ZR_ELEMENT_DISPLAY;
    // The attribute record points into this same object. A member-wise copy would still point at
    // the source's m_display, which the deleted copy operations rule out.
    m_attributes.display = &m_display;
}

ZRLayer::~ZRLayer()
{
    // The handle can only be returned while the service exists. A layer that outlives
    // destroyView() just drops it, but m_view itself must still be a live object.
    if (m_hElement && m_view && m_view->hasView())
        ZRRemoveElementHandle(m_view->viewService(), 1, &m_hElement);
}

bool ZRLayer::setAttributes()
{
    if (!m_hElement)
        assertWarning("m_hElement != 0", kLayerSource, 11);
    m_attributes.flags |= ZR_ELEMENT_DISPLAY;
    return m_view && ZRSetElementAttributes(m_view->viewService(), 1, &m_hElement, &m_attributes) == 0;
}

bool ZRLayer::getAttributes()
{
    if (!m_hElement)
        assertWarning("m_hElement != 0", kLayerSource, 17);
    m_attributes.flags |= ZR_ELEMENT_DISPLAY;
    return m_view && ZRGetElementAttributes(m_view->viewService(), m_hElement, &m_attributes) == 0;
}

QString ZRLayer::key()
{
    // Asks for the id group alone, and clears the pointer first so that a null afterwards means no
    // id came back. The text is copied into a QString before the toolkit's buffer is freed. This
    // overwrites display().flags, so a caller preparing a write must set the flags after calling
    // key().
    m_display.flags = ZRMarkId;
    m_display.id = nullptr;
    if (!getAttributes() || !m_display.id)
        return QString();
    const QString id = QString::fromLatin1(m_display.id);
    ZRFreeMemory(m_display.id);
    m_display.id = nullptr;
    return id;
}

bool ZRLayer::isSelected()
{
    m_display.flags = ZRMarkSelected;
    // A failed read counts as not selected.
    return getAttributes() && m_display.selected == 1;
}

bool ZRLayer::writeFlag(std::uint32_t mask, bool on)
{
    // Assigned, not OR-ed: flags left over from an earlier read or write would otherwise send
    // their groups along too.
    m_display.flags = mask;
    if (mask == ZRMarkSelected)
        m_display.selected = on ? 1 : 0;
    else if (mask == ZRMarkHover)
        m_display.highlighted = on ? 1 : 0;
    return setAttributes();
}

bool ZRLayer::writePair(std::uint32_t mask, bool on, ZRColorRef value)
{
    // zrSetPair() only adds flags, so they start from zero here to write this one group.
    m_display.flags = 0;
    zrSetPair(m_display, mask, on, value);
    return setAttributes();
}

bool ZRLayer::apply(const ZRDisplayAttributes& record)
{
    m_display = record;
    // The id pointer of the caller's record is not taken over, so the layer never holds a string
    // that another record may free.
    m_display.id = nullptr;
    return setAttributes();
}

bool ZRLayer::same(const ZRLayer* a, const ZRLayer* b)
{
    // Two null layers count as the same and a null never matches a real one, which selectAt()
    // relies on when nothing is hovered.
    if (!a || !b)
        return !a && !b;
    return ZREqualHandle(a->m_hElement, b->m_hElement) != 0;
}

// --------------------------------------------------------------------- ZRView

ZRView::ZRView()
{
    std::memset(&m_options, 0, sizeof m_options);
    m_options.size = 44;
}

ZRView::~ZRView()
{
    // The hover layer gives its handle back through the view: first.
    delete m_currentLayer;
    m_currentLayer = nullptr;
    if (m_hViewService && ZRRemoveViewService(m_hViewService) == -1)
        assertWarning("0", "..\\ext\\Widgets\\SVGWidget\\ZRView", 16);
    m_hViewService = 0;
}

bool ZRView::create(ZRModelHandle model, QWidget* window)
{
    m_hViewService = ZRCreateViewService(window, model, &m_options);
    if (!m_hViewService)
        assertWarning("m_hViewService != 0", "..\\ext\\Widgets\\SVGWidget\\ZRView", 97);
    return m_hViewService != 0;
}

void ZRView::destroyView()
{
    // The hover layer goes first, because its destructor returns the handle only while the service
    // is still there. The view object stays usable and create() may be called again.
    delete m_currentLayer;
    m_currentLayer = nullptr;
    if (m_hViewService)
        ZRRemoveViewService(m_hViewService);
    m_hViewService = 0;
}

bool ZRView::viewInfo(ZRViewInfo& info, std::uint32_t mask) const
{
    // The record is cleared before the query, so without a service the caller sees zeros rather
    // than stale values.
    std::memset(&info, 0, sizeof info);
    info.size = sizeof(ZRViewInfo);
    info.flags = mask;
    return m_hViewService && ZRGetViewInfo(m_hViewService, &info) == 0;
}

bool ZRView::setViewInfo(ZRViewInfo& info, std::uint32_t mask)
{
    info.size = sizeof(ZRViewInfo);
    info.flags = mask;
    return m_hViewService && ZRSetViewInfo(m_hViewService, &info) == 0;
}

bool ZRView::setZoomPercent(int percent)
{
    ZRViewInfo info;
    if (!m_hViewService || percent <= 0)
        return false;
    viewInfo(info, ZR_VIEWINFO_ZOOM);
    // The division is done in integers: 200 percent gives 50, and 150 percent gives 66, not 66.7.
    // The check above keeps a zero percent from reaching it.
    info.zoom = float(int(10000 / percent));
    return setViewInfo(info, ZR_VIEWINFO_ZOOM);
}

bool ZRView::centreOn(int x, int y)
{
    ZRViewInfo info;
    // create() does not set m_owner, so this returns false until a derived class has set it.
    if (!m_owner || !viewInfo(info, ZR_VIEWINFO_VISIBLE))
        return false;
    const QRect client = m_owner->rect();
    if (client.width() <= 0 || client.height() <= 0)
        return false;
    const float mx = float(x) * info.visibleWidth / float(client.width());
    const float my = float(y) * info.visibleHeight / float(client.height());
    // Shifts the window by the point's distance from the middle. With a client 800 pixels wide
    // showing 400 model units, x = 600 gives mx = 300, so visibleX grows by 100 and the point lies
    // at offset 200, half the width.
    info.visibleX -= info.visibleWidth / 2 - mx;
    info.visibleY -= info.visibleHeight / 2 - my;
    const bool ok = setViewInfo(info, ZR_VIEWINFO_VISIBLE);
    m_owner->repaint();
    return ok;
}

bool ZRView::search(int kind, void* area, ZRLayerList& out)
{
    // Emptied before anything can fail, so a false result leaves an empty list and not the layers
    // of an earlier search.
    deleteLayers(out);
    if (!m_hViewService)
        return false;
    ZRSearchCriteria criteria{sizeof(ZRSearchCriteria), kind, area};
    std::uint32_t count = 0;
    ZRElementHandle* handles = nullptr;
    if (ZRSearchElements(m_hViewService, &criteria, &count, &handles) != 0)
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        out.append(new ZRLayer(this, handles[i]));
    // Frees only the array; the handles in it now belong to the layers.
    ZRFreeMemory(handles);
    return true;
}

bool ZRView::searchAt(const QPoint& p, ZRLayerList& out)
{
    std::int32_t point[2] = {p.x(), p.y()};
    return search(ZR_SEARCH_POINT, point, out);
}

bool ZRView::searchInRect(const QRect& r, ZRLayerList& out)
{
    // QRect's right() and bottom() are the last pixels inside: a left of 10 with width 5 is passed
    // as 10 to 14.
    std::int32_t rect[4] = {r.left(), r.top(), r.right(), r.bottom()};
    return search(ZR_SEARCH_RECTANGLE, rect, out);
}

bool ZRView::searchAll(ZRLayerList& out) { return search(ZR_SEARCH_ALL, nullptr, out); }

QPoint ZRView::toModel(const QPoint& pixel) const
{
    ZRViewInfo info;
    if (!viewInfo(info, ZR_VIEWINFO_VISIBLE | ZR_VIEWINFO_CLIENT) || info.clientWidth <= 0 || info.clientHeight <= 0)
        return pixel;
    // With a visible window starting at 100 and 400 wide on a 200 pixel client, pixel 50 becomes
    // 100 + 50 * 400 / 200 = 200. When the sizes cannot be read or are not positive, the point
    // comes back unconverted.
    return QPoint(int(std::lround(info.visibleX + float(pixel.x()) * info.visibleWidth / info.clientWidth)),
                  int(std::lround(info.visibleY + float(pixel.y()) * info.visibleHeight / info.clientHeight)));
}

QPoint ZRView::toWidget(const QPoint& model) const
{
    ZRViewInfo info;
    if (!viewInfo(info, ZR_VIEWINFO_VISIBLE | ZR_VIEWINFO_CLIENT) || info.visibleWidth <= 0 || info.visibleHeight <= 0)
        return model;
    // The inverse of toModel(): with the same numbers, model 200 becomes (200 - 100) * 200 / 400 =
    // 50. Here the visible size is the divisor, so that is what the guard checks.
    return QPoint(int(std::lround((float(model.x()) - info.visibleX) * info.clientWidth / info.visibleWidth)),
                  int(std::lround((float(model.y()) - info.visibleY) * info.clientHeight / info.visibleHeight)));
}

void ZRView::invalidate()
{
    if (m_hViewService)
        ZRInvalidateChangedArea(m_hViewService);
}

void ZRView::applyToKey(const QString& key, const ZRDisplayAttributes& record)
{
    // Several elements may carry the same key, so the whole view is searched and every match is
    // written.
    ZRLayerList all;
    searchAll(all);
    for (ZRLayer* layer : std::as_const(all))
        if (layer->key() == key)
            layer->apply(record);
    deleteLayers(all);
}

bool ZRView::releaseCurrent()
{
    if (!m_currentLayer)
        return false;
    // The highlight is cleared while the layer still holds its handle. Nothing is redrawn here;
    // selectAt() and toggleSelection() call invalidate() themselves.
    m_currentLayer->writeFlag(ZRMarkHover, false);
    delete m_currentLayer;
    m_currentLayer = nullptr;
    return true;
}

bool ZRView::selectAt(const QPoint& p)
{
    ZRLayerList found;
    searchAt(p, found);
    bool changed = false;
    ZRLayer* first = found.isEmpty() ? nullptr : found.first();
    if (m_currentLayer && (!first || !ZRLayer::same(first, m_currentLayer))) {
        releaseCurrent();
        changed = true;
    }
    // After a release m_currentLayer is null, so a new element always gets in here. If the pointer
    // is still on the same element, neither branch runs and the freshly found layer is deleted
    // with the rest.
    if (first && !ZRLayer::same(first, m_currentLayer)) {
        first->writeFlag(ZRMarkHover, true);
        m_currentLayer = first;
        // m_currentLayer owns this layer now; left in the list, it would be deleted below.
        found.removeFirst();
        changed = true;
    }
    deleteLayers(found);
    if (changed)
        invalidate();
    return first != nullptr;
}

bool ZRView::toggleSelection()
{
    if (!m_currentLayer)
        return false;
    const QString key = m_currentLayer->key();
    SVGBook* book = viewBook();
    // Without a book there is no element, and the click is refused with the hover kept. Notes are
    // refused the same way.
    SVGElement* element = book ? book->FindElement(key) : nullptr;
    if (!element || element->kind() == SVGElement::Note)
        return false;
    const bool part = element->kind() == SVGElement::PartNameCode || element->kind() == SVGElement::StandardPart;
    ZRDisplayAttributes common = zrDisplayRecord();
    bool result = false;
    // The direction of the toggle comes from the element's state in the toolkit, not from the
    // book.
    if (m_currentLayer->isSelected()) {
        if (part) {
            m_currentLayer->writeFlag(ZRMarkSelected, false);
            m_currentLayer->writePair(ZRMarkHighlight1, false);
            m_currentLayer->writePair(ZRMarkHighlight2, false);
            common.flags = ZRMarkSelected;
            common.selected = 0;
            zrSetPair(common, ZRMarkWeight, true, 700);
            zrSetPair(common, ZRMarkHighlight1, false);
            zrSetPair(common, ZRMarkHighlight2, false);
        }
        book->DeselectElement(key);
    } else {
        // Asked before any mark or book entry changes, so a non-zero answer leaves everything as
        // it was. Standard parts are selected without the question.
        if (book->GetOwner() && element->kind() == SVGElement::PartNameCode &&
            book->GetOwner()->confirm(1, QString(), book->GetSelectCount()) != 0)
            return false;
        if (part) {
            m_currentLayer->writeFlag(ZRMarkSelected, true);
            m_currentLayer->writePair(ZRMarkHighlight1, true, kSelectColour1);
            m_currentLayer->writePair(ZRMarkHighlight2, true, kSelectColour2);
            common.flags = ZRMarkSelected;
            common.selected = 1;
            zrSetPair(common, ZRMarkWeight, true, 700);
            zrSetPair(common, ZRMarkHighlight1, true, kSelectColour1);
            zrSetPair(common, ZRMarkHighlight2, true, kSelectColour2);
        }
        book->SelectElement(key, false);
        result = true;
    }
    // Flags are set only for the two part kinds. For other kinds the book's selection changes but
    // no drawing is marked.
    if (common.flags)
        applyToKey(key, common);
    // Must come after the last use of m_currentLayer, since it deletes the layer. The next
    // selectAt() starts without a hover element.
    releaseCurrent();
    invalidate();
    return result;
}
