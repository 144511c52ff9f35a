// The columns of the result list in the program's own style and font set
// on both packages (the application controller sets both, as kmain's):
// every heading and every text of the code column shows whole, in the
// list and in re-search mode. ctest runs these on the plain
// offscreen screen (the small screen's fonts) and once more on a screen of
// 1280 x 1024 (the fonts of a large screen).
#include "G50100Fixture.h"
#include "../common/CellText.h"
#include "../common/LiveWindow.h"

#include "AppStyle.h"

#include <QHeaderView>
#include <QStyle>

namespace {

// The texts of the shown list that do not show whole: headings and the
// cells of the code and count columns.
QStringList cutTexts(Table2* table)
{
    QStringList cut;
    QHeaderView* header = table->horizontalHeader();
    for (int c = 0; c < table->numCols(); ++c) {
        if (table->isColumnHidden(c) || table->columnWidth(c) == 0)
            continue;
        if (header->sectionSizeHint(c) > table->columnWidth(c))
            cut << QStringLiteral("heading %1 \"%2\" needs %3, has %4")
                       .arg(c)
                       .arg(table->horizontalHeaderItem(c)->text())
                       .arg(header->sectionSizeHint(c))
                       .arg(table->columnWidth(c));
    }
    for (int r = 0; r < table->numRows(); ++r)
        for (int c : {1, 2, 3, 5})
            if (!celltext::showsWhole(table, r, c))
                cut << QStringLiteral("cell %1,%2 \"%3\"").arg(r).arg(c).arg(table->text(r, c));
    return cut;
}

template <class Fixture>
void checkColumns(Fixture& t)
{
    t.openList();
    ASSERT_NE(dynamic_cast<const AppStyle*>(QApplication::style()), nullptr) << "kmain's style";
    ASSERT_TRUE(livewindow::showActive(t.screen("G50100")->getWindow()));
    t.settle();
    EXPECT_EQ(cutTexts(t.table), QStringList()) << "list";
    t.fkey(11);
    ASSERT_TRUE(t.ctrl->isReSearchMode());
    EXPECT_EQ(cutTexts(t.table), QStringList()) << "re-search";
}

class DomesticColumns : public G50100Fixture {
public:
    using G50100Fixture::ctrl;
    using G50100Fixture::fkey;
    using G50100Fixture::openList;
    using G50100Fixture::screen;
    using G50100Fixture::settle;
    using G50100Fixture::table;
};

class OverseasColumns : public G50100OverseasFixture {
public:
    using G50100OverseasFixture::ctrl;
    using G50100OverseasFixture::fkey;
    using G50100OverseasFixture::openList;
    using G50100OverseasFixture::screen;
    using G50100OverseasFixture::settle;
    using G50100OverseasFixture::table;
};

// The dealer-parts row "(BRAXI)" and the typed headings of the domestic
// package.
TEST_F(DomesticColumns, HeadingsAndCodesShowWhole)
{
    seedPicks({"11001", "11041", "44122", "43511"});
    checkColumns(*this);
}

// The LOCAL rows and the English headings ("Pcs") of the overseas package.
TEST_F(OverseasColumns, HeadingsAndCodesShowWhole)
{
    screenLanguage = QStringLiteral("01");
    seedFrontBrake();
    checkColumns(*this);
}

} // namespace
