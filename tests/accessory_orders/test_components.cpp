// The component selection G70600 on the demonstration car ALPHA: the sports
// set 08201-54G00 has components on three pictures (the emblem on the first
// and the third, a decal sheet without part number on the second), the ETC
// unit 08686-54G00 a component list without pictures.
#include "OrderFixture.h"

#include "G70600Ctrl.h"
#include "AccessoryScreens.h"
#include "Codec.h"
#include "ScaledImage.h"

#include <QLabel>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const char kSports[] = "08201-54G00";

class Components : public OrderScreens {
protected:
    G70600Ctrl* openFor(const char* partNo, const char* flag, const char* item = "スポーツセット",
                        const char* kind = "", const char* row = "14")
    {
        ComponentRequest r;
        r.row = QLatin1String(row);
        r.itemName = u(item);
        r.kind = u(kind);
        r.partNumber = QLatin1String(partNo);
        r.componentFlag = QLatin1String(flag);
        CommonData::instance()->componentRequestList << r;
        auto* c = qobject_cast<G70600Ctrl*>(a.open("G70600"));
        if (c) {
            table = a.w<Table2>("G70600", "table1");
            handler = c->getSpecialTableHandler(table);
            if (handler)
                handler->immediateClicks = true;
        }
        return c;
    }
    void click(int row)
    {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 1)).center());
        AccessoryScreens::settle();
    }
    // The component names of the table, "*" before a marked one.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < table->numRows(); ++r)
            out << (handler->isSelected(r) ? QStringLiteral("*") : QString()) + table->text(r, 1);
        return out;
    }
    bool keyEnabled(int key) const
    {
        return accessory::keyEnabled(a.demo.controller(QStringLiteral("G70600")), key);
    }
    QStringList answers() const
    {
        QStringList out;
        for (const ComponentResult& r : CommonData::instance()->componentResultList)
            out << r.row + QLatin1Char(':') + r.flag;
        return out;
    }

    Table2* table = nullptr;
    SpecialTableHandler* handler = nullptr;
};

TEST_F(Components, ThreePicturesTurnWithF8AndF9)
{
    G70600Ctrl* c = openFor(kSports, "3");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(CommonData::instance()->componentRequestList.isEmpty());
    EXPECT_EQ(a.w<QLabel>("G70600", "LB001_NOBG")->text(), u("<　アルファ　202101　～　-　>"));
    EXPECT_EQ(a.w<QLabel>("G70600", "LB002_NOBG")->text(), u("用品名：スポーツセット　　品番：08201-54G00"));
    EXPECT_EQ(a.message("G70600"), AccessoryScreens::text("MG706000"));
    EXPECT_EQ(rows(), QStringList({u("フロントスポイラー"), u("エンブレム")}));
    EXPECT_FALSE(a.w<ScaledImage>("G70600", "IM001_NOBG")->image().isNull());

    // Picture, F8, F9 and their menu items after each turn.
    struct Turn {
        int key;
        int picture;
        bool previous, next;
    };
    const Turn turns[] = {{0, 1, false, true}, {9, 2, true, true}, {9, 3, true, false},
                          {9, 3, true, false}, {8, 2, true, true}, {8, 1, false, true}, {8, 1, false, true}};
    for (const Turn& t : turns) {
        if (t.key)
            a.fkey("G70600", t.key);
        EXPECT_EQ(c->pictureNumber(), t.picture) << t.key;
        EXPECT_EQ(keyEnabled(8), t.previous) << t.picture;
        EXPECT_EQ(menuItemEnabled("G70600", 7, 15), t.previous) << t.picture;
        EXPECT_EQ(keyEnabled(9), t.next) << t.picture;
        EXPECT_EQ(menuItemEnabled("G70600", 7, 16), t.next) << t.picture;
    }
    // The second picture: the long name wraps at 28 bytes and makes its
    // row two lines high; the decal sheet cannot be marked.
    c->menuEvent(16);
    ASSERT_EQ(c->pictureNumber(), 2);
    EXPECT_EQ(table->text(0, 1), u("サイドスカート（左右セット・取\n付ボルト付）"));
    EXPECT_EQ(table->text(0, 3), QStringLiteral("2"));
    EXPECT_EQ(table->rowHeight(0), 2 * table->rowHeight(1));
    click(1);
    EXPECT_FALSE(handler->isSelected(1));
    EXPECT_FALSE(handler->isRowEnabled(1));
}

TEST_F(Components, MarksOfEveryPictureAreKeptAndConfirmedTogether)
{
    G70600Ctrl* c = openFor(kSports, "3", "スポーツセット", "", "14");
    ASSERT_NE(c, nullptr);
    click(0);                       // the front spoiler on picture 1
    a.fkey("G70600", 9);
    click(0);                       // the side skirt on picture 2
    click(1);                       // the decal sheet: no part number
    a.fkey("G70600", 9);
    EXPECT_EQ(rows(), QStringList({u("リヤスポイラー"), u("エンブレム")}));
    a.fkey("G70600", 8);
    EXPECT_EQ(rows(), QStringList({u("*サイドスカート（左右セット・取\n付ボルト付）"), u("デカールシート")}));
    a.fkey("G70600", 8);
    EXPECT_EQ(rows(), QStringList({u("*フロントスポイラー"), u("エンブレム")}));
    // The emblem marked on picture 1 shows marked on picture 3 too, and is
    // ordered once.
    click(1);
    a.fkey("G70600", 9);
    a.fkey("G70600", 9);
    EXPECT_EQ(rows(), QStringList({u("リヤスポイラー"), u("*エンブレム")}));
    a.fkey("G70600", 10);
    EXPECT_EQ(a.front(), QStringLiteral("G10100"));
    EXPECT_EQ(componentLines(), QStringList({u("08201-54G00/08201-54G01/フロントスポイラー/1"),
                                             u("08201-54G00/08201-54G09/エンブレム/2"),
                                             u("08201-54G00/08201-54G02/サイドスカート（左右セット・取付ボルト付）/2")}));
    const AccessoryOrderLine& first = CommonData::instance()->accessoryOrderList.at(0);
    EXPECT_EQ(first.partName, u("スポーツセット"));
    EXPECT_TRUE(first.tsuikoCode.isEmpty() && first.price.isEmpty());
    EXPECT_EQ(answers(), QStringList{QStringLiteral("14:TRUE")});
}

TEST_F(Components, ReopeningRestoresTheOrderedMarksOnEveryPicture)
{
    CYohinChumon& orders = CommonData::instance()->accessoryOrderList;
    orders.append(partLine(kSports, "スポーツセット", "", "S002", "88,000"));
    orders.append(componentLine(kSports, "スポーツセット", "", "08201-54G03", "リヤスポイラー", "1"));
    orders.append(componentLine("08545-54G30", "ナビゲーション", "メモリー", "08545-54G31", "ナビ本体", "1"));
    orders.append(componentLine(kSports, "スポーツセット", "", "08201-54G01", "フロントスポイラー", "1"));
    G70600Ctrl* c = openFor(kSports, "3");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(rows(), QStringList({u("*フロントスポイラー"), u("エンブレム")}));
    a.fkey("G70600", 9);
    EXPECT_EQ(rows(), QStringList({u("サイドスカート（左右セット・取\n付ボルト付）"), u("デカールシート")}));
    a.fkey("G70600", 9);
    EXPECT_EQ(rows(), QStringList({u("*リヤスポイラー"), u("エンブレム")}));

    // Unmarking the rear spoiler on picture 3 takes it out; the front
    // spoiler of picture 1 is still ordered, so the answer stays TRUE. The
    // lines of other parts and the part line stay.
    click(0);
    a.fkey("G70600", 10);
    EXPECT_EQ(componentLines(), QStringList({u("08545-54G30/08545-54G31/ナビ本体/1"),
                                             u("08201-54G00/08201-54G01/フロントスポイラー/1")}));
    EXPECT_EQ(orders.size(), 3);
    EXPECT_EQ(answers(), QStringList{QStringLiteral("14:TRUE")});

    // F1 clears the marks of every picture: nothing of the set remains.
    CommonData::instance()->componentResultList.clear();
    openFor(kSports, "3");
    a.fkey("G70600", 9);
    c = qobject_cast<G70600Ctrl*>(a.demo.controller(QStringLiteral("G70600")));
    c->menuEvent(14);
    a.fkey("G70600", 8);
    EXPECT_EQ(rows(), QStringList({u("フロントスポイラー"), u("エンブレム")}));
    a.fkey("G70600", 10);
    EXPECT_EQ(componentLines(), QStringList({u("08545-54G30/08545-54G31/ナビ本体/1")}));
    EXPECT_EQ(answers(), QStringList{QStringLiteral("14:FALSE")});
}

TEST_F(Components, AListWithoutPicturesShowsItsFirstComponentsAndDoesNotTurn)
{
    G70600Ctrl* c = openFor("08686-54G00", "0", "ＥＴＣ車載器", "", "8");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(rows(), QStringList({u("ＥＴＣ本体"), u("アンテナ")}));
    EXPECT_TRUE(a.w<ScaledImage>("G70600", "IM001_NOBG")->image().isNull());
    EXPECT_FALSE(keyEnabled(8));
    EXPECT_FALSE(keyEnabled(9));
    a.fkey("G70600", 9);
    EXPECT_EQ(c->pictureNumber(), 1);
    click(1);
    a.fkey("G70600", 10);
    EXPECT_EQ(componentLines(), QStringList({u("08686-54G00/08686-54G02/アンテナ/1")}));
    EXPECT_EQ(answers(), QStringList{QStringLiteral("8:TRUE")});
}

TEST_F(Components, EscapeLeavesWithoutAnswerAndTheOrderListAsItWas)
{
    CommonData::instance()->accessoryOrderList.append(
        componentLine(kSports, "スポーツセット", "", "08201-54G01", "フロントスポイラー", "1"));
    ASSERT_NE(openFor(kSports, "3"), nullptr);
    click(0);
    click(1);
    QTest::keyClick(table, Qt::Key_Escape);
    AccessoryScreens::settle();
    EXPECT_EQ(a.front(), QStringLiteral("G10100"));
    EXPECT_TRUE(answers().isEmpty());
    EXPECT_EQ(componentLines(), QStringList({u("08201-54G00/08201-54G01/フロントスポイラー/1")}));
}

TEST_F(Components, WithoutComponentListTheTableIsEmptyWithoutPathTheScreenGoesBack)
{
    // No list delivered for the part: an empty, disabled table.
    ASSERT_NE(openFor("08210-54G10", "0", "フロアマット"), nullptr);
    EXPECT_EQ(table->numRows(), 0);
    EXPECT_FALSE(table->isEnabled());
    QTest::keyClick(table, Qt::Key_Escape);
    AccessoryScreens::settle();
    // No part number, no component key, no path: back at once, no answer.
    EXPECT_EQ(openFor("", "0", "フロアマット"), nullptr);
    EXPECT_EQ(a.front(), QStringLiteral("G10100"));
    EXPECT_TRUE(answers().isEmpty());
    EXPECT_TRUE(CommonData::instance()->componentRequestList.isEmpty());
}

TEST_F(Components, AShortPartNumberIsItsOwnKeyAndAMissingPictureShowsNoImage)
{
    // A component list of its own beside the car's files, one picture named
    // but not delivered.
    QFile list(a.demo.root() + QStringLiteral("/kaldor/qemdata/YOUHIN/PKA10A/KS08290.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(kaldor::toSjis(u("\"1\",\"1\",\"ネット\",\"08290-00001\",\"1\"\r\n")));
    list.close();
    ASSERT_NE(openFor("08290", "1", "ラゲッジネット"), nullptr);
    EXPECT_EQ(rows(), QStringList({u("ネット")}));
    EXPECT_EQ(a.w<QLabel>("G70600", "IM001_NOBG")->text(), QStringLiteral("<No image>"));
    EXPECT_FALSE(keyEnabled(9));
}

} // namespace
