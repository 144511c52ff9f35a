// The base of every vector illustration canvas: a widget that owns one
// loaded BVG model and one toolkit view of it on its own window, and paints
// it. Loads are posted as an event (type 10000) so that a screen can set up
// several widgets before any file is read. The concrete canvases (exploded
// diagram, overview map, section index, static picture) add the painting
// and the mouse handling.
#pragma once

#include <QEvent>
#include <QString>
#include <QWidget>

#include "ZRView.h"

class SVGWidget;

// The view options of the diagram and static canvases: the option word and
// the highlight and reverse text colours.
ZRViewServiceOptions svgDiagramOptions(std::int32_t optionWord);

class SVGLoadEvent : public QEvent {
public:
    static constexpr QEvent::Type Type = QEvent::Type(10000);
    explicit SVGLoadEvent(const QString& file) : QEvent(Type), m_file(file) {}
    const QString& file() const { return m_file; }

private:
    QString m_file;
};

class SVGCanvas : public QWidget, public ZRView {
    Q_OBJECT
public:
    explicit SVGCanvas(QWidget* parent);
    ~SVGCanvas() override;

    virtual void postLoad(const QString& file);
    virtual void loadFile(const QString& file);
    virtual QRect modelRect();
    virtual void resetScrollBars() {}
    virtual void updateScrollBars() {}
    virtual void fitToWindow() {}
    virtual void setMapSize(const QSize& size);
    virtual void setShowMap(bool show);
    virtual bool isShowMap() const { return m_showMap; }
    virtual bool canZoomIn() const { return false; }
    virtual bool canZoomOut() const { return false; }
    virtual void applySelectionMarks() {}
    virtual void setWeight() {}
    virtual void clearView() {}
    // Writes the whole picture as an 8-bit palette BMP file.
    virtual bool createBitmap(const QString& file);
    virtual void redrawView();
    virtual void refreshView();
    virtual int currentScale() const { return 0; }

    // A right-button drag pans instead of zooming.
    void setFlag(bool panWithRight) { m_panWithRight = panWithRight; }
    bool panWithRight() const { return m_panWithRight; }

    SVGBook* book() const;
    SVGWidget* svgWidget() const { return m_pSVGWidget; }
    ZRModelHandle model() const { return m_model; }
    bool hasModelAndView() const { return m_model && hasView(); }
    const QString& fileName() const { return m_fileName; }
    bool isFitted() const { return m_fitted; }
    bool isPainted() const { return m_painted; }
    int fitScale() const { return m_fitScale; }
    int zoomStep() const { return m_zoomStep; }
    QWidget* mapFrame() const { return m_mapFrame; }
    SVGWidget* mapWidget() const { return m_mapWidget; }
    const QString& hoverKey() const { return m_hoverKey; }

public slots:
    virtual void hScroll(int) {}
    virtual void vScroll(int) {}
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void zoomFit() {}

signals:
    void onClickSelect();
    void clickCenterPoint(int x, int y);

protected:
    SVGBook* viewBook() const override { return book(); }
    // The shared load steps: view removed, file name taken over, the old
    // model released, the new one loaded and, when it loads, a view created
    // on this window. True when a model results.
    bool loadModel(const QString& file);
    // loadModel with the failure warning, the fitted flag (cleared after a
    // load, set after a failure, so that the paint shows it), the marks and
    // a repaint.
    bool loadAndMark(const QString& file);
    // Releases view and model, in that order.
    void releaseModel();
    // The view box of the model, rounded.
    QRect viewBox() const;
    // White fill and a centred bold text.
    void paintMessage(QPainter& painter, const QString& text, int pointSize = 0);
    // Sets every selectable element whose key is in keys to the record, the
    // others (when others is not null) to that one.
    void markKeys(const SVGKeySet& keys, const ZRDisplayAttributes& in, const ZRDisplayAttributes* others);

    bool m_fitted = false;
    QWidget* m_mapFrame = nullptr;
    SVGWidget* m_mapWidget = nullptr;
    ZRModelHandle m_model = 0;
    QString m_fileName;
    int m_fitScale = 100;
    int m_zoomStep = 20;
    bool m_showMap = false;
    QSize m_mapSize{-1, -1};
    bool m_painted = true;
    bool m_panWithRight = false;
    bool m_clickInProgress = false;
    bool m_rubberBandInProgress = false;
    SVGWidget* m_pSVGWidget = nullptr;
    QString m_hoverKey;
};
