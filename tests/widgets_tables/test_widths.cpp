// A column width the screen gives stays, however narrow, in both list
// tables: Qt widens a column to the header's minimum section size (which
// follows the font), when the width is set and again whenever it lays out
// a stretched column.
#include "QSpecialTableWidget.h"
#include "Table2.h"

#include <QDialog>
#include <QHeaderView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Case {
    const char* name;
    std::function<Qt3Table*(QWidget*)> make;
};

} // namespace

TEST(ColumnWidths, NarrowWidthsSurviveLayoutAndResize)
{
    const Case cases[] = {
        {"Table2", [](QWidget* p) { return static_cast<Qt3Table*>(new Table2(p, "table1")); }},
        {"QSpecialTableWidget", [](QWidget* p) { return static_cast<Qt3Table*>(new QSpecialTableWidget(p, "table1")); }},
    };
    // A 1-pixel and an 18-pixel column, a usual one, and a stretched last
    // column that makes Qt lay the sections out again on every resize.
    const int widths[] = {1, 18, 90};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = std::make_unique<QDialog>();
        form->resize(400, 200);
        Qt3Table* t = c.make(form.get());
        t->setGeometry(0, 0, 400, 200);
        t->setNumRows(3);
        t->setNumCols(4);
        const int defaultMinimum = t->horizontalHeader()->minimumSectionSize();
        ASSERT_GT(defaultMinimum, widths[1]);   // the case Qt widens
        for (int col = 0; col < 3; ++col)
            t->setColumnWidth(col, widths[col]);
        t->setColumnStretchable(3, true);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        t->resize(300, 200);
        t->resize(420, 200);
        QCoreApplication::processEvents();
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(t->columnWidth(col), widths[col]) << col;
        // The stretched column takes the rest and is not lowered below
        // the narrowest width given.
        EXPECT_EQ(t->columnPos(3) + t->columnWidth(3), t->viewport()->width());
        EXPECT_GE(t->horizontalHeader()->minimumSectionSize(), 1);
        // A hidden column (width 0) does not lower the minimum to 0.
        t->setColumnWidth(2, 0);
        EXPECT_GE(t->horizontalHeader()->minimumSectionSize(), 1);
    }
}
