// Every screen that draws a figure, on every layout the set-up writes: the
// front brake reached by the picture index and by the section search, on
// each package as delivered and as the CD set-up's hard-disk copy. On each
// screen the figure is drawn, a click picks its part, F1 prints it, F10
// lists it on the result list, and kmain goes on.
#include "CounterFixture.h"

#include "CommonData.h"

#include <QLabel>

namespace {

enum class Way { PictureIndex, SectionSearch };

struct LayoutCase {
    Package package;
    Layout layout;
    Way way;
};

std::string caseName(const ::testing::TestParamInfo<LayoutCase>& i)
{
    return std::string(nameOf(i.param.package)) + nameOf(i.param.layout)
           + (i.param.way == Way::PictureIndex ? "ByPictureIndex" : "BySectionSearch");
}

class FigureOnEveryLayout : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(FigureOnEveryLayout, IsDrawnPickedPrintedAndListed)
{
    const LayoutCase& c = GetParam();
    Counter v(c.package);
    ASSERT_TRUE(v.demo.ok);
    ASSERT_TRUE(v.printToPdf());
    ASSERT_TRUE(v.layOut(c.layout)) << v.error.toStdString();
    const FrontBrake figure = frontBrake(c.package);

    const char* screen = c.way == Way::PictureIndex ? "G30400" : "G30600";
    if (c.way == Way::PictureIndex)
        ASSERT_TRUE(v.toDiagramByPictureIndex()) << v.error.toStdString();
    else
        ASSERT_TRUE(v.toSectionDiagram()) << v.error.toStdString();
    SCOPED_TRACE(screen);
    SVGWidget* view = v.viewOf(screen);
    ASSERT_TRUE(Counter::drawn(view)) << "the figure is not drawn " << Counter::fatalError().toStdString();
    auto* number = v.demo.widget(QLatin1String(screen), c.way == Way::PictureIndex ? "textLabel4_NOBG" : "LB024_NOBG");
    ASSERT_NE(qobject_cast<QLabel*>(number), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(number)->text().left(5), QLatin1String(figure.label));
    const QString part = v.pickPart(view);
    ASSERT_FALSE(part.isEmpty()) << "no part picked";
    EXPECT_TRUE(v.printsOnF1(screen)) << v.error.toStdString();
    EXPECT_TRUE(v.press(10));
    EXPECT_TRUE(v.listed(part)) << v.error.toStdString();
    EXPECT_EQ(Counter::fatalError(), QString());

    // The result list's diagram for viewing draws the part's figure and
    // prints it.
    ASSERT_TRUE(v.toViewDiagram()) << v.error.toStdString();
    SVGWidget* viewOnly = v.viewOf("G30401");
    EXPECT_TRUE(Counter::drawn(viewOnly)) << "G30401 draws nothing";
    EXPECT_TRUE(v.printsOnF1("G30401")) << v.error.toStdString();
    EXPECT_EQ(Counter::fatalError(), QString());
    EXPECT_FALSE(v.demo.boxes.join(QLatin1Char(' ')).contains(QStringLiteral("MB00000")))
        << v.demo.boxes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FigureOnEveryLayout,
    ::testing::Values(LayoutCase{Package::Domestic, Layout::Delivered, Way::PictureIndex},
                      LayoutCase{Package::Domestic, Layout::Delivered, Way::SectionSearch},
                      LayoutCase{Package::Domestic, Layout::SetUpCopy, Way::PictureIndex},
                      LayoutCase{Package::Domestic, Layout::SetUpCopy, Way::SectionSearch},
                      LayoutCase{Package::Overseas, Layout::Delivered, Way::PictureIndex},
                      LayoutCase{Package::Overseas, Layout::Delivered, Way::SectionSearch},
                      LayoutCase{Package::Overseas, Layout::SetUpCopy, Way::PictureIndex},
                      LayoutCase{Package::Overseas, Layout::SetUpCopy, Way::SectionSearch}),
    caseName);

namespace {

// The section diagram's keys on the canvas of its package's pictures: two
// figures of one area picked, F8 and F9 between them, F2 and F4 on the
// drawing, a part picked, F11 to the exploded diagram with both figures
// and the part.
struct SectionKeysCase {
    Package package;
    const char* panel;   // of the search route
    int section;         // its cell on the section search's first tab
    QPoint area;         // marked on the section's drawing
    const char* first;   // the two figures, as the diagrams number them
    const char* second;
    bool firstDrawn;     // the first has a drawing
};

class SectionDiagramKeys : public ::testing::TestWithParam<SectionKeysCase> {};

} // namespace

TEST_P(SectionDiagramKeys, WorkOnEitherCanvas)
{
    const SectionKeysCase& c = GetParam();
    Counter v(c.package);
    ASSERT_TRUE(v.demo.ok);
    ASSERT_TRUE(v.toSectionDiagram(c.panel, c.section, c.area, 2)) << v.error.toStdString();
    QLabel* figure = v.section()->form()->findChild<QLabel*>(QStringLiteral("LB024_NOBG"));
    ASSERT_NE(figure, nullptr);
    SVGWidget* view = v.viewOf("G30600");
    const QString blanks(6, QLatin1Char(' '));
    EXPECT_EQ(figure->text(), QLatin1String(c.second) + blanks);
    EXPECT_TRUE(Counter::drawn(view));

    ASSERT_TRUE(v.press(8)) << v.error.toStdString();
    EXPECT_EQ(figure->text(), QLatin1String(c.first) + blanks);
    if (c.firstDrawn) {
        EXPECT_TRUE(Counter::drawn(view));
    }
    ASSERT_TRUE(v.press(9)) << v.error.toStdString();
    EXPECT_EQ(figure->text(), QLatin1String(c.second) + blanks);
    ASSERT_TRUE(Counter::drawn(view));

    ASSERT_TRUE(v.press(2)) << v.error.toStdString();
    EXPECT_TRUE(view->canZoomOut());
    ASSERT_TRUE(v.press(4)) << v.error.toStdString();
    EXPECT_FALSE(view->canZoomOut());

    const QString part = v.pickPart(view);
    ASSERT_FALSE(part.isEmpty());
    ASSERT_TRUE(v.press(11)) << v.error.toStdString();
    ASSERT_TRUE(v.reached("G30400"));
    EXPECT_EQ(CommonData::instance()->diagramFigures,
              QStringList({QString(QLatin1String(c.first)).remove(QLatin1Char('-')),
                           QString(QLatin1String(c.second)).remove(QLatin1Char('-'))}));
    if (c.firstDrawn) {
        EXPECT_TRUE(Counter::drawn(v.viewOf("G30400")));
    }
    QStringList picked;
    for (const SelectedElement& e : v.diagram()->selectedElements())
        picked << e.key;
    EXPECT_EQ(picked, QStringList{part});
    EXPECT_EQ(Counter::fatalError(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Packages, SectionDiagramKeys,
    // The cylinder head's area: its own figure has no drawing, its gasket is
    // drawn on the cylinder block's; the brake pipes of the overseas
    // package on both its raster figures.
    ::testing::Values(SectionKeysCase{Package::Domestic, "SV002BASE", 0, QPoint(170, 100), "01-02", "01-01", false},
                      SectionKeysCase{Package::Overseas, "SV003BASE", 2, QPoint(185, 205), "12-01", "13-02", true}),
    [](const ::testing::TestParamInfo<SectionKeysCase>& i) { return std::string(nameOf(i.param.package)); });
