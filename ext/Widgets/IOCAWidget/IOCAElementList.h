// The hit areas of the raster picture a canvas shows. The canvas keeps its
// own copy of the picture's areas, so that the pointers it hands out (hover,
// selection) stay valid however the book's pages grow; they are dropped at
// the next load.
#pragma once

#include "IOCAElement.h"

#include <QVector>

class IOCAElementList {
public:
    using Out = QVector<IOCAElement*>;

    void assign(const QVector<IOCAElement>& areas) { m_areas = areas; }
    void clear() { m_areas.clear(); }
    int count() const { return int(m_areas.size()); }
    bool isEmpty() const { return m_areas.isEmpty(); }

    // Each appends the matching areas in list order; true when out is not
    // empty afterwards.
    bool all(Out* out);
    bool named(const QString& key, Out* out);
    bool containing(const QPoint& point, Out* out);
    bool intersecting(const QRect& rect, Out* out);

private:
    template <typename Pred>
    bool collect(Out* out, Pred pred)
    {
        for (IOCAElement& a : m_areas) {
            if (pred(a))
                out->append(&a);
        }
        return !out->isEmpty();
    }

    QVector<IOCAElement> m_areas;
};
