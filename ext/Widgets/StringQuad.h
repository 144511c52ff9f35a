// A record of four texts, kept beside the picture-index and figure lists.
#pragma once

#include <QString>

struct StringQuad {
    QString first, second, third, fourth;

    // a becomes the second text, b the third and c the first; the fourth
    // stays as it is.
    void set(const QString& a, const QString& b, const QString& c)
    {
        second = a;
        third = b;
        first = c;
    }
};
