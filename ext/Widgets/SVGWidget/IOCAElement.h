// One hit area of a raster picture: the key of the callout in the book, its
// rectangle in pixels of the stored bitmap and the kind of the callout
// (1 figure reference, 2 note, 3 part number, 4 part-name key).
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class IOCAElement {
public:
    IOCAElement() = default;
    IOCAElement(const QString& name, const QRect& rect, int kind) : m_name(name), m_rect(rect), m_kind(kind) {}

    const QString& name() const { return m_name; }
    const QRect& rect() const { return m_rect; }
    int kind() const { return m_kind; }
    // Border included.
    bool contains(const QPoint& p) const { return m_rect.contains(p); }
    bool intersects(const QRect& r) const { return m_rect.intersects(r); }

private:
    QString m_name;
    QRect m_rect;
    int m_kind = 0;
};
