// Every screen that draws a figure, on every layout the set-up writes: the
// front brake reached by the picture index and by the section search, on
// each package as delivered and as the CD set-up's hard-disk copy. On each
// screen the figure is drawn, a click picks its part, F1 prints it, F10
// lists it on the result list, and kmain goes on.
#include "CounterFixture.h"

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
    Q_UNUSED(figure);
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
