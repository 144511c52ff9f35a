// The raster exploded-diagram widgets: a canvas with a vertical and a
// horizontal scroll bar along its right and bottom edges. Made through the
// view registry as "IOCA_TYPE_BUNKAIZU" and "IOCA_TYPE_BUNKAIZU_VIEW".
#pragma once

#include "SVGWidget.h"

class IOCADiagramWidget : public SVGWidget {
    Q_OBJECT
public:
    void postLoad(const QString& file) override;
    void setMapSize(const QSize& size) override;
    void setShowMap(bool show) override;
    bool isShowMap() const override;

public slots:
    void hScroll(int value) override;
    void vScroll(int value) override;
    void zoomIn() override;
    void zoomOut() override;
    void zoomFit() override;
    void onChangeShowMap() override;

protected:
    // The canvas is made by the concrete widget and handed over here.
    IOCADiagramWidget(QWidget* parent);
    void setCanvas(SVGCanvas* canvas);
    void resizeEvent(QResizeEvent* event) override;
};

class IOCABunkaizuWidget : public IOCADiagramWidget {
    Q_OBJECT
public:
    explicit IOCABunkaizuWidget(QWidget* parent);
    void loadFile(const QString& file) override;
};

class IOCABunkaizuViewWidget : public IOCADiagramWidget {
    Q_OBJECT
public:
    explicit IOCABunkaizuViewWidget(QWidget* parent);
};
