// A column width the screen gives stays, however narrow, in both list
// tables: Qt widens a column to the header's minimum section size (which
// follows the font), when the width is set and again whenever it lays out
// a stretched column.
#include "QSpecialTableWidget.h"
#include "Fonts.h"
#include "Table2.h"
#include "../common/CellText.h"

#include <QDialog>
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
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

// A narrow column that holds numbers widens until its widest number shows
// whole, whenever the number is written or the width given; other texts,
// hidden and stretched columns keep their widths, and no column narrows.
TEST(ColumnWidths, NumbersShowWholeInNarrowColumns)
{
    const Case tables[] = {
        {"Table2", [](QWidget* p) { return static_cast<Qt3Table*>(new Table2(p, "table1")); }},
        {"QSpecialTableWidget", [](QWidget* p) { return static_cast<Qt3Table*>(new QSpecialTableWidget(p, "table1")); }},
    };
    struct Column {
        const char* what;
        int width;
        const char* text;
        bool widened;
    };
    const Column columns[] = {
        {"running number", 30, "001", true},
        {"running number with a line break", 30, "002\n", true},
        {"amount", 30, "999,999,999", true},
        {"number already fitting", 100, "001", false},
        {"text", 12, "ABCDEFGH", false},
        {"given the width 0", 0, "001", false},
        {"stretched", 30, "0000000000000000000000000001", false},
    };
    const int n = int(std::size(columns));
    for (const Case& c : tables) {
        SCOPED_TRACE(c.name);
        auto form = std::make_unique<QDialog>();
        form->resize(600, 200);
        Qt3Table* t = c.make(form.get());
        // The list font of the domestic screens on a screen of normal size,
        // in which three digits need more than 30 pixels.
        Fonts::installSubstitutes();
        t->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 12));
        t->setGeometry(0, 0, 600, 200);
        t->setNumCols(n);
        t->setNumRows(2);
        for (int col = 0; col < n; ++col)
            t->setColumnWidth(col, columns[col].width);
        t->setColumnStretchable(n - 1, true);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        for (int col = 0; col < n; ++col)
            t->setText(0, col, QLatin1String(columns[col].text));
        for (int col = 0; col < n - 1; ++col) {
            SCOPED_TRACE(columns[col].what);
            EXPECT_EQ(t->columnWidth(col) > qMax(columns[col].width, t->horizontalHeader()->minimumSectionSize()),
                      columns[col].widened)
                << t->columnWidth(col);
            if (columns[col].widened) {
                EXPECT_TRUE(celltext::showsWhole(t, 0, col));
            }
        }
        // The stretched column takes the rest, however long its number.
        EXPECT_EQ(t->columnPos(n - 1) + t->columnWidth(n - 1), t->viewport()->width());
        // The width given again later does not cut the number either, and
        // an item set anew is fitted as well.
        t->setColumnWidth(0, 30);
        EXPECT_TRUE(celltext::showsWhole(t, 0, 0));
        auto* item = new QTableWidgetItem(QStringLiteral("12345"));
        t->setItem(1, 0, item);
        EXPECT_TRUE(celltext::showsWhole(t, 1, 0));
        // Cells set in a bulk fill are reported once, when it ends, and the
        // column then fits its widest number, whichever row holds it.
        QSignalSpy changes(t->model(), &QAbstractItemModel::dataChanged);
        const int hiddenWidth = t->columnWidth(5);
        {
            const Qt3Table::BulkFill fill(t);
            t->setItem(0, 1, new QTableWidgetItem(QStringLiteral("7")));
            t->setItem(1, 1, new QTableWidgetItem(QStringLiteral("1234567")));
            t->setItem(1, 5, new QTableWidgetItem(QStringLiteral("1234567")));
            EXPECT_EQ(changes.count(), 0);
        }
        EXPECT_EQ(changes.count(), 1);
        EXPECT_TRUE(celltext::showsWhole(t, 1, 1));
        EXPECT_EQ(t->text(1, 1), QStringLiteral("1234567"));
        // A column given the width 0 keeps the width it has.
        EXPECT_EQ(t->columnWidth(5), hiddenWidth);
    }
}

// A number is measured as the text layout lays it out, in fractions of a
// pixel: a column given just the rounded width of "001" and its margins
// (the result list's running numbers on a small screen) still widens,
// where the number would show as "..." by a fraction of a pixel.
TEST(ColumnWidths, NumbersFitByTheirFractionalWidth)
{
    auto form = std::make_unique<QDialog>();
    form->resize(300, 100);
    auto* t = new Table2(form.get(), "table1");
    t->setGeometry(0, 0, 300, 100);
    t->setNumCols(2);
    t->setNumRows(1);
    const int frame = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) + 1;
    // A size at which some number is wider than its rounded width.
    QString number;
    for (int size = 6; size <= 16 && number.isEmpty(); ++size) {
        t->setFont(QFont(QStringLiteral("Noto Sans Mono CJK JP"), size));
        for (const char* text : {"001", "0001", "012345"}) {
            const QString n = QLatin1String(text);
            if (QFontMetricsF(t->font()).horizontalAdvance(n) > QFontMetrics(t->font()).horizontalAdvance(n)) {
                number = n;
                break;
            }
        }
    }
    ASSERT_FALSE(number.isEmpty()) << "no size rounds a number's width down";
    t->setColumnWidth(0, QFontMetrics(t->font()).horizontalAdvance(number) + frame);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    t->setText(0, 0, number);
    EXPECT_TRUE(celltext::showsWhole(t, 0, 0)) << number.toStdString() << " in " << t->columnWidth(0);
}
