// The vector figure search: the pictures of a figure are BVG illustrations
// in the catalogue's picture archive (data-file id "F062"), each stored with
// the table of the elements it shows. A picture is written once as a work
// file, which the vector canvases load, and its elements go into the book.
#pragma once

#include "FigureSearch.h"

class CSVGSearch : public CFigureSearch {
public:
    CSVGSearch() = default;
    ~CSVGSearch() override;

    void appendPage(const QString& title, SVGBook* book, int pageNumber, int sort) override;
    void loadHit(const QString& figure, const QString& state, SVGBook* book, int pageIndex, int hit,
                 const QMap<QString, QString>* visited) override;

    // One picture record of the archive: 32-bit value, length A, length B
    // (little-endian), the picture (A bytes) and its element table (B bytes,
    // entries of a kind digit and a 12-byte key). False when the lengths do
    // not fit the record.
    struct PictureRecord {
        QByteArray picture;
        QList<QPair<char, QString>> elements;
    };
    static bool parsePicture(const QByteArray& record, PictureRecord* out);
};
