// Opening the result list: header, rows, colours, marks, part count and
// the part-number work file.
#include "G50100Fixture.h"

#include "G50100Common.h"
#include "../common/CellText.h"

#include <QFile>

namespace {

using G50100Open = G50100Fixture;

TEST_F(G50100Open, ShowsThePicksRowByRow)
{
    seedPicks();
    openList();
    EXPECT_EQ(label("LB019_NOBG"), QStringLiteral("JKD0000000A000001"));
    EXPECT_EQ(label("LB020_NOBG"), QStringLiteral("1201A1"));
    EXPECT_EQ(label("LB021_NOBG"), QString::fromUtf8("アルティス") + QString(10, ' ') + "(202001-999999)");
    EXPECT_EQ(widget<QLineEdit>("IN001")->text(), QStringLiteral("KA10"));
    EXPECT_EQ(widget<QLineEdit>("IN002")->text(), QStringLiteral("1004567"));
    EXPECT_EQ(widget<QSpinBox>("IN003")->value(), 2021);
    EXPECT_EQ(widget<QSpinBox>("IN004")->value(), 6);
    EXPECT_EQ(widget<QLineEdit>("IN007")->text(), QString::fromUtf8("店頭"));
    EXPECT_EQ(label("LB031_NOBG"), QString::fromUtf8("条件無効"));
    EXPECT_EQ(label("LB032_NOBG"), QStringLiteral("5"));
    EXPECT_EQ(label("LB033_NOBG"), QStringLiteral("1"));
    EXPECT_EQ(label("LB034_NOBG"), QStringLiteral("1"));

    // Columns 1 to 8 and the key of the rows, separators between the codes.
    const QList<QStringList> expected = {
        {"001", "11041\n代替新", "01", "11041-54G10\n11041-54G11", "01\n01", "202001-\n 202306",
         "ガスケット,シリンダヘッド", "", "0"},
        {"", "", "", "", "", "", "", "", ""},
        {"002", "", "01", "11041-54G11", "01", "202307-", "ガスケット,シリンダヘッド", "", "1"},
        {"", "", "", "", "", "", "", "", ""},
        {"003", "44122\nメイン\n子部品", "01", "44122-54G00\n44122-54G01\n44122-54G90", "01\n01\n02", "202001-",
         "パッドキット,フロントブレーキ", "純正パッド　左右セット\n ", "2"},
        {"004", "(BRAXI)", "01", "DLRB001", "00", "", "在庫僅少", "パッド", "2T0"},
        {"", "", "", "", "", "", "", "", ""},
        {"005", "43511", "01", "43511-54G00", "02", "202001-", "ディスク,フロントブレーキ", "", "3"},
        {"", "", "", "", "", "", "", "", ""},
    };
    ASSERT_EQ(table->numRows(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        QStringList got;
        for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 10})
            got << table->text(r, c);
        QStringList want;
        for (const QString& t : expected[r])
            want << QString::fromUtf8(t.toUtf8());
        EXPECT_EQ(got, want) << "row " << r;
    }
    // The running numbers, codes, quantities and piece counts show whole,
    // not as "...".
    for (int r = 0; r < table->numRows(); ++r)
        for (int c : {1, 3, 5})
            EXPECT_TRUE(celltext::showsWhole(table, r, c)) << r << "," << c << " " << table->text(r, c).toStdString();
    // Colours: substitutes yellow with tag 1, the dealer part blue, the
    // plain part none.
    auto* sub = dynamic_cast<g50100::ColoredTableItem*>(table->item(0, 4));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->colour(), QColor(Qt::yellow));
    EXPECT_NE(dynamic_cast<g50100::ColoredTableItem*>(table->item(4, 4)), nullptr);
    EXPECT_NE(dynamic_cast<g50100::DealerPartTableItem*>(table->item(5, 4)), nullptr);
    EXPECT_EQ(dynamic_cast<g50100::ColoredTableItem*>(table->item(7, 4)), nullptr);
    EXPECT_EQ(ctrl->colouredParts(), QStringList({"11041-54G10", "44122-54G00"}));
    EXPECT_EQ(ctrl->colourTags(), QStringList({"1", "1"}));
    // Row heights follow the line count; separators and part rows enabled
    // as the library says; every row editable in column 3 but the dealer's.
    EXPECT_GT(table->rowHeight(4), table->rowHeight(7));
    EXPECT_FALSE(handler()->isRowEnabled(1));
    EXPECT_TRUE(handler()->isRowEnabled(7));
    // The part-number work file is there from the start.
    EXPECT_TRUE(QFile::exists(temp("Hinban.wk")));
}

// With the conditions on (型式有効, the initial mode of this vehicle) the
// list shows the parts that fit KA10 1004567 of model variant ABC built in
// 2021-06, and leaves out those that do not: the gasket of the second
// series (from 2023-07 and frame number 1012001) and the cylinder head of
// the model group of variant XYZ.
TEST_F(G50100Open, ConditionsOnShowTheFittingParts)
{
    seedPicks({"11041", "44122", "43511", "11101"});
    conditionsOff = false;
    openList();
    EXPECT_EQ(label("LB031_NOBG"), QString::fromUtf8("型式有効"));
    const struct {
        const char* partNo;
        bool fits;
    } cases[] = {{"11041-54G10", true}, {"44122-54G00", true},  {"43511-54G00", true},
                 {"11101-54G00", true}, {"11041-54G11", false}, {"11101-54G10", false}};
    for (const auto& c : cases)
        EXPECT_EQ(rowOf(QLatin1String(c.partNo)) >= 0, c.fits) << c.partNo;
    for (int r = 0; r < table->numRows(); ++r)
        EXPECT_NE(table->text(r, 4), QString::fromUtf8("該当品番無し")) << r;
}

TEST_F(G50100Open, CatalogueColourAndTheSerialLock)
{
    seedPicks();
    openList();
    const QString tag = ctrl->catalogColourTag();
    auto* serial = widget<QLineEdit>("IN002");
    const QColor background = widget<QLabel>("LB021_NOBG")->palette().color(QPalette::Window);
    if (tag == QLatin1String("0")) {
        EXPECT_EQ(background, QColor(Qt::yellow));
        EXPECT_TRUE(serial->isReadOnly());
    } else {
        EXPECT_EQ(background, QColor(Qt::white));
        EXPECT_FALSE(serial->isReadOnly());
    }
    // A catalogue the list does not know: no tag, white, editable.
    ctrl->applyCatalogColour(QStringLiteral("ZZZZZZ"));
    EXPECT_TRUE(ctrl->catalogColourTag().isEmpty());
    EXPECT_EQ(widget<QLabel>("LB021_NOBG")->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(serial->isReadOnly());
    ctrl->setCatalogColour(QStringLiteral("0"));
    EXPECT_TRUE(serial->isReadOnly());
    EXPECT_EQ(serial->palette().color(QPalette::Base), QColor(255, 153, 204));
}

} // namespace
