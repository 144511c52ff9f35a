// The raster figure search: the pictures of a figure are IOCA images in the
// catalogue's image archive. A picture is expanded once into a bitmap work
// file, which the raster canvases load, and the image's code entries become
// the book's elements and the picture's hit areas.
#pragma once

#include "FigureSearch.h"

class CIOCASearch : public CFigureSearch {
public:
    CIOCASearch() = default;
    ~CIOCASearch() override;

    void appendPage(const QString& title, SVGBook* book, int pageNumber, int sort) override;
    // An archive record that cannot be read is fatal (QEM_Exception with the
    // engine's code, source "CIOCASearch").
    void loadHit(const QString& figure, const QString& state, SVGBook* book, int pageIndex, int hit,
                 const QMap<QString, QString>* visited) override;

    // Expands the image record (header and coded image, recordBytes bytes
    // when known, -1 otherwise) and writes it as a one-bit BMP file. False,
    // and no file, when the record cannot be expanded or written.
    static bool writeBitmapFile(const QString& path, const unsigned char* record, int recordBytes = -1);

private:
    // A picture was made current by a wanted part-name code in this search.
    bool m_wantedChosen = false;
};
