// Three further vector canvases with their widgets:
// - SVGMapCanvas: the overview map of an exploded diagram; it shows the
//   whole picture, marks the part the diagram shows, and reports a right
//   click (in model units) so that the diagram centres there;
// - SVGNakamokujiCanvas: the section index, in which every click toggles the
//   clicked section's key in the book's selection;
// - SVGStaticCanvas: a picture that only reports clicks and can mark keys.
#pragma once

#include "SVGCanvas.h"
#include "SVGWidget.h"

class SVGMapCanvas : public SVGCanvas {
    Q_OBJECT
public:
    explicit SVGMapCanvas(QWidget* parent);

    QRect modelRect() override;
    void setMarkedRect(const QRect& r);
    const QRect& markedRect() const { return m_marked; }

protected:
    void customEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QRect m_marked{QPoint(0, 0), QPoint(-1, -1)};
    QRect m_modelRect{QPoint(0, 0), QPoint(-1, -1)};
};

class SVGNakamokujiCanvas : public SVGCanvas {
    Q_OBJECT
public:
    explicit SVGNakamokujiCanvas(QWidget* parent);

    // The section toggle: the click of this canvas.
    bool toggleSelection() override;
    QRect modelRect() override;
    void applySelectionMarks() override;
    void setWeight() override;
    void clearView() override;

protected:
    void customEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QRect m_modelRect{QPoint(0, 0), QPoint(-1, -1)};
};

class SVGStaticCanvas : public SVGCanvas {
    Q_OBJECT
public:
    explicit SVGStaticCanvas(QWidget* parent);

    // Loads the picture before it returns.
    void loadNow(const QString& file);
    // The keys get both highlight colours, every other element none.
    void markKeys(const QStringList& keys);

protected:
    void customEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QRect m_modelRect{QPoint(0, 0), QPoint(-1, -1)};
};

class SVGMapWidget : public SVGWidget {
    Q_OBJECT
public:
    explicit SVGMapWidget(QWidget* parent);
    void setMarkedRect(const QRect& r);
    SVGMapCanvas* map() const { return static_cast<SVGMapCanvas*>(m_canvas); }

protected:
    void resizeEvent(QResizeEvent* e) override;
};

class SVGNakamokujiWidget : public SVGWidget {
    Q_OBJECT
public:
    explicit SVGNakamokujiWidget(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;
};

class SVGStaticWidget : public SVGWidget {
    Q_OBJECT
public:
    explicit SVGStaticWidget(QWidget* parent);
    SVGStaticCanvas* picture() const { return static_cast<SVGStaticCanvas*>(m_canvas); }

protected:
    void resizeEvent(QResizeEvent* e) override;
};
