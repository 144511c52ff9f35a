// The creators of the illustration widget kinds, registered when the
// registry is first used. A new widget kind adds its line here.
#include "CViewRegistry.h"
#include "IOCABunkaizuWidget.h"
#include "IOCAMapCanvas.h"
#include "SVGBunkaizuCanvas.h"
#include "SVGImgTableCell.h"
#include "SVGMapCanvas.h"

#include <new>

namespace {

template <class W>
QWidget* createWidget(QWidget* parent)
{
    return new (std::nothrow) W(parent);
}

} // namespace

void registerIllustrationViews(CViewRegistry& registry)
{
    registry.registerCreator("SVG_TYPE_BUNKAIZU", &createWidget<SVGBunkaizuWidget>);
    registry.registerCreator("SVG_TYPE_BUNKAIZU_VIEW", &createWidget<SVGBunkaizuViewWidget>);
    registry.registerCreator("SVG_TYPE_MAP", &createWidget<SVGMapWidget>);
    registry.registerCreator("SVG_TYPE_NAKAMOKUJI", &createWidget<SVGNakamokujiWidget>);
    registry.registerCreator("SVG_TYPE_STATIC", &createWidget<SVGStaticWidget>);
    registry.registerCreator("IOCA_TYPE_BUNKAIZU", &createWidget<IOCABunkaizuWidget>);
    registry.registerCreator("IOCA_TYPE_BUNKAIZU_VIEW", &createWidget<IOCABunkaizuViewWidget>);
    registry.registerCreator("IOCA_TYPE_MAP", &createWidget<IOCAMapWidget>);
    // The image table's vector picture cell comes with the illustration kinds.
    registerVectorImageCell();
}
