// Cell type 6 of the image table: the vector picture cell (SVGImgCell) as
// the content page of an image-table cell, filled from an entry's caption
// (text 1), picture file (image key) and mark key (extra).
#pragma once

#include "ImgCellBase.h"

class SVGImgCell;

class SVGImgTableCell : public ImgCellBase {
    Q_OBJECT
public:
    SVGImgTableCell(QWidget* parent, int margin, int spacing);

    void fill(CCellImageDef* def) override;
    void paintSelection(bool selected, const QColor& colour) override;
    SVGImgCell* pictureCell() const { return m_cell; }

private:
    SVGImgCell* m_cell;
};

// Registers the maker of cell type 6 with the image table.
void registerVectorImageCell();
