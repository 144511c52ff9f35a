// The two wrappers of the vector toolkit that every illustration canvas
// uses: ZRView holds one view service of a loaded model on the canvas's
// window, with its hover element; ZRLayer holds one element handle of that
// view with an attribute record laid out as the toolkit reads it.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <set>

#include "qemtoolkit.h"

class QWidget;
class SVGBook;
class ZRView;

using SVGKeySet = std::set<QString>;

// The attribute bits of the display record as the canvases use them.
enum ZRMark : std::uint32_t {
    ZRMarkId = ZR_DISPLAY_ID,
    ZRMarkSelected = ZR_DISPLAY_SELECTED,
    ZRMarkHover = ZR_DISPLAY_HIGHLIGHTED,
    ZRMarkColourA = ZR_DISPLAY_TEXT_COLOR,              // weight marks
    ZRMarkColourB = ZR_DISPLAY_TEXT_BACKGROUND_COLOR,
    ZRMarkWeight = ZR_DISPLAY_FONT_WEIGHT,
    ZRMarkHighlight1 = ZR_DISPLAY_LINE_COLOR,
    ZRMarkHighlight2 = ZR_DISPLAY_FILL_COLOR
};

// Colours of the selection marks (0x00BBGGRR).
constexpr ZRColorRef kSelectColour1 = 0x0000FFFF;
constexpr ZRColorRef kSelectColour2 = 0x0000FF00;

class ZRLayer {
public:
    ZRLayer(ZRView* view, ZRElementHandle element);
    ~ZRLayer();
    ZRLayer(const ZRLayer&) = delete;
    ZRLayer& operator=(const ZRLayer&) = delete;

    // Write or read the display groups named in display().flags.
    bool setAttributes();
    bool getAttributes();
    ZRDisplayAttributes& display() { return m_display; }

    QString key();
    bool isSelected();
    // One group written at once.
    bool writeFlag(std::uint32_t mask, bool on);
    bool writePair(std::uint32_t mask, bool on, ZRColorRef value = 0);
    // Every group of a prepared record.
    bool apply(const ZRDisplayAttributes& record);

    ZRElementHandle handle() const { return m_hElement; }
    static bool same(const ZRLayer* a, const ZRLayer* b);

private:
    ZRElementAttributes m_attributes;
    ZRDisplayAttributes m_display;
    ZRElementHandle m_hElement;
    ZRView* m_view;
};

using ZRLayerList = QList<ZRLayer*>;
void deleteLayers(ZRLayerList& layers);

// An empty display record.
ZRDisplayAttributes zrDisplayRecord();
void zrSetPair(ZRDisplayAttributes& record, std::uint32_t mask, bool on, ZRColorRef value = 0);

class ZRView {
public:
    ZRView();
    virtual ~ZRView();
    ZRView(const ZRView&) = delete;
    ZRView& operator=(const ZRView&) = delete;

    // Hover: highlights the topmost element at the point; true when there
    // is one.
    virtual bool selectAt(const QPoint& p);
    // Click on the hover element: selects or deselects it in the book and
    // marks every drawing of it; true when it became selected.
    virtual bool toggleSelection();
    // Drops the hover element (its highlight cleared).
    virtual bool releaseCurrent();

    bool create(ZRModelHandle model, QWidget* window);
    void destroyView();
    bool hasView() const { return m_hViewService != 0; }
    ZRViewServiceHandle viewService() const { return m_hViewService; }
    ZRLayer* currentLayer() const { return m_currentLayer; }

    bool viewInfo(ZRViewInfo& info, std::uint32_t mask) const;
    bool setViewInfo(ZRViewInfo& info, std::uint32_t mask);
    // Magnification in percent (toolkit zoom 10000 / percent).
    bool setZoomPercent(int percent);
    // Moves the visible window so that the owner's pixel (x, y) is its centre.
    bool centreOn(int x, int y);

    // The caller owns the layers found (topmost first).
    bool searchAt(const QPoint& p, ZRLayerList& out);
    bool searchInRect(const QRect& r, ZRLayerList& out);
    bool searchAll(ZRLayerList& out);

    QPoint toModel(const QPoint& pixel) const;
    QPoint toWidget(const QPoint& model) const;

    // Every selectable element with the key gets the record.
    void applyToKey(const QString& key, const ZRDisplayAttributes& record);
    void invalidate();

protected:
    // The book that decides what a click selects.
    virtual SVGBook* viewBook() const { return nullptr; }
    bool search(int kind, void* area, ZRLayerList& out);

    ZRViewServiceOptions m_options;
    ZRViewServiceHandle m_hViewService = 0;
    QWidget* m_owner = nullptr;
    ZRLayer* m_currentLayer = nullptr;
};
