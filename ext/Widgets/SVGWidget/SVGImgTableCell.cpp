/*
 * Fits the vector picture cell into the image table: contents and selection state are passed down
 * to the inner cell, and its click comes back up as a click on the table cell.
 */
#include "SVGImgTableCell.h"

#include "CellImageDef.h"
#include "ImgTableWidget.h"
#include "SVGImgCell.h"

SVGImgTableCell::SVGImgTableCell(QWidget* parent, int margin, int spacing)
    : ImgCellBase(parent, margin, spacing, "SVGImgTableCell")
{
    m_cell = new SVGImgCell(this, margin, spacing);
    setContentPage(m_cell);
    // A click on the picture is a click on the table cell.
    connect(m_cell, &SVGImgCell::cellClicked, this, [this] { emit clicked(this); });
}

void SVGImgTableCell::fill(CCellImageDef* def)
{
    setImageKey(def);
    showContent();
    m_cell->setCellValue(def->text1, def->imageKey, def->extra);
}

void SVGImgTableCell::paintSelection(bool selected, const QColor& colour)
{
    m_cell->setFocusState(selected, colour);
}

void registerVectorImageCell()
{
    // The maker captures nothing, so the registration depends on no object's lifetime; each call
    // builds a new cell under the given parent.
    ImgTableWidget::setCellMaker(6, [](QWidget* parent, int margin, int spacing) -> ImgCellBase* {
        return new SVGImgTableCell(parent, margin, spacing);
    });
}
