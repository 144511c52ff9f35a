// The view service: one illustration model shown in one window, with the
// visible window of the model, the zoom, the per-view hit regions, painting
// (double-buffered, or straight into the changed area), element search and
// the print bitmap.
#pragma once

#include "../framework/ZRGdi.h"
#include "../framework/ZRService.h"
#include "../framework/ZRToolkit.h"
#include "../qemtoolkit.h"
#include "ZRBvgRenderer.h"

#include <QPointer>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

class IZRElement;
class IZRModel;
class QImage;
class QPainter;
class QWidget;
class ZRBvgLayer;
class ZRBvgModel;
class ZRBvgOptionalModelAttribute;
class ZRWindowWatcher;
struct ZRRect;

class IZRViewService : public virtual IZRService {
public:
    IZRViewService* AsViewService() override { return this; }
    // 0, or -1 when drawing failed.
    virtual int UpdateView(QPainter* dc) = 0;
    // 0, or -1 when the mapping could not be set.
    virtual int InvalidateChangedArea() = 0;
    virtual int SetViewInfo(const ZRViewInfo& info) = 0;
    // Fills all five groups (flags 31, size 60); -1 (9998) before the view
    // is initialised.
    virtual int GetViewInfo(ZRViewInfo& info) = 0;
    // The found elements in result (cleared first), and in holder the model
    // whose children they all are; 0 or -1.
    virtual int SearchElements(const ZRSearchCriteria& criteria, std::vector<IZRElement*>& result,
                               const IZRModel*& holder) = 0;
    virtual int CreateBitmapImageForPrinting(QPainter* dc, QImage* bitmap) = 0;
};

// A window of the model in model units.
struct ZRViewWindow {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

class ZRBvgViewService : public virtual IZRViewService, public virtual ZRObject {
    ZR_DECLARE_CLASS_ID
public:
    // Reads the options (null: every bit clear) and the profile; touches
    // neither the window nor the model's drawing.
    ZRBvgViewService(QWidget* window, ZRBvgModel* model, const ZRViewServiceOptions* options);
    // Removes the view's per-view attributes from the model's elements.
    ~ZRBvgViewService() override;
    ZRBvgViewService(const ZRBvgViewService&) = delete;
    ZRBvgViewService& operator=(const ZRBvgViewService&) = delete;

    int UpdateView(QPainter* dc) override;
    int InvalidateChangedArea() override;
    int SetViewInfo(const ZRViewInfo& info) override;
    int GetViewInfo(ZRViewInfo& info) override;
    int SearchElements(const ZRSearchCriteria& criteria, std::vector<IZRElement*>& result,
                       const IZRModel*& holder) override;
    int CreateBitmapImageForPrinting(QPainter* dc, QImage* bitmap) override;

    // The key of this view's attributes on the model's elements.
    ZRViewId GetViewId() const { return m_look.view; }
    // The model while it lives, else null.
    ZRBvgModel* GetModel() const;
    const ZRViewLook& GetLook() const { return m_look; }
    int IsInitialized() const { return m_initialized; }
    const ZRViewWindow& GetVisibleWindow() const { return m_visible; }
    float GetZoom() const { return m_zoom; }
    // The window of the model that a client size shows in the fit mode.
    ZRViewWindow FittedWindow(float cw, float ch, int fitMode) const;
    // A client point in model units (truncated).
    QPoint ClientToModel(QPoint client) const;
    // The box of a layer's region in this view, widened as the attribute
    // widens it (all 0 while the view has no regions, or for a layer of
    // another model).
    void GetLayerBounds(ZRBvgLayer& layer, ZRRect& box);

private:
    QRect readClientRect() const;
    void ensureInitialized();
    void setVisibleWindow(const ZRViewWindow& w);
    void notify(int event) const;
    // Lays the hit regions of this view out anew when it has none, or when
    // the model's geometry changed since: they are made only as they are
    // needed, as they are at this moment (drawing, searches, bounds and the
    // changed area ask for them).
    void layOutRegions(double dpi);
    // Makes the regions of a layer's subtree that are laid out, and the
    // layer's own; its attribute.
    ZRBvgOptionalModelAttribute* makeRegions(ZRBvgLayer& layer);
    // Makes the regions of the leaves under changed layers.
    void makeChangedRegions(ZRBvgLayer& layer);
    // A box known to contain the region of a layer's subtree, from what its
    // leaves hold; false when a leaf holds nothing.
    bool subtreeBound(ZRBvgLayer& layer, QRect& box) const;
    bool holdsLayer(const ZRBvgLayer& layer) const;
    // Before a layer's geometry changes, the regions of its subtree that are
    // laid out are made, so that they stay as they were laid out.
    class GeometryWatch;
    std::unique_ptr<GeometryWatch> m_geometryWatch;
    double deviceDpi(QPainter* dc) const;
    void collectCandidates();

    QPointer<QWidget> m_window;
    std::unique_ptr<ZRWindowWatcher> m_watcher;
    std::uint64_t m_modelSerial = 0;
    std::int32_t m_fitMode = 0;
    QRect m_client;
    QRect m_previousClient;
    ZRViewWindow m_visible;
    float m_zoom = 100.0f;
    int m_initialized = 0;
    int m_changedAreaPending = 0;
    ZRViewLook m_look;
    ZRNotifyFunction m_notify = nullptr;
    std::intptr_t m_userData = 0;

    // The regions are laid out at this resolution, for the model's geometry
    // of that serial number.
    bool m_regionsLaidOut = false;
    double m_regionDpi = 96;
    std::uint64_t m_geometrySerial = 0;

    // The searchable layers in drawing order, made again after every
    // layout: each with the box of its region once that is made (with its
    // attribute), until then with a box known to contain it.
    struct Candidate {
        IZRElement* element;
        ZRBvgLayer* layer;
        ZRBvgOptionalModelAttribute* attribute;
        QRect box;
    };
    void makeCandidateRegion(Candidate& c);
    std::vector<Candidate> m_candidates;
    bool m_candidatesValid = false;
    // A grid over the candidates' boxes: every cell lists, in drawing order,
    // the candidates whose box touches it, so that a search looks only at
    // the candidates of the cells its rectangle covers.
    QRect m_gridBox;
    int m_gridColumns = 0, m_gridRows = 0;
    std::vector<std::vector<int>> m_grid;
    std::vector<int> m_picked;   // a search's candidates from several cells (its own storage only)
    void buildGrid();
    // The grid column and row of a model coordinate (clamped to the grid).
    int gridColumn(int x) const;
    int gridRow(int y) const;
};
