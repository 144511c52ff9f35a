// The base of every vector illustration widget: it holds one canvas (and,
// for most kinds, scroll bars) and forwards its operations to the canvas.
// The widget is given the book whose current picture it shows.
#pragma once

#include <QWidget>

class QScrollBar;
class SVGBook;
class SVGCanvas;

class SVGWidget : public QWidget {
    Q_OBJECT
public:
    explicit SVGWidget(QWidget* parent = nullptr);
    ~SVGWidget() override;

    virtual void postLoad(const QString& file);
    virtual void loadFile(const QString&) {}
    virtual void scrollStep(int /*kind*/, int /*direction*/) {}
    virtual void setMapSize(const QSize&) {}
    virtual void setShowMap(bool) {}
    virtual bool isShowMap() const { return false; }
    virtual bool canZoomIn() const;
    virtual bool canZoomOut() const;
    virtual void setSVGBook(SVGBook* book) { m_book = book; }
    virtual void applySelectionMarks();
    virtual void setWeight();
    virtual void clearView();
    virtual bool createBitmap(const QString& file);
    virtual int currentScale() const;

    SVGBook* getSVGBook() const { return m_book; }
    SVGCanvas* canvas() const { return m_canvas; }
    QScrollBar* verticalBar() const { return m_vBar; }
    QScrollBar* horizontalBar() const { return m_hBar; }
    // Set by the book while its current page has no picture.
    void setNoData(bool on) { m_noData = on; }
    bool isNoData() const { return m_noData; }

public slots:
    virtual void hScroll(int) {}
    virtual void vScroll(int) {}
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void zoomFit() {}
    virtual void onChangeShowMap() {}

signals:
    void onClickSelect();

protected:
    QScrollBar* m_vBar = nullptr;
    QScrollBar* m_hBar = nullptr;
    SVGCanvas* m_canvas = nullptr;
    SVGBook* m_book = nullptr;
    bool m_noData = false;
};
