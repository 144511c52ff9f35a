// Accessory orders as the clerk makes them, with keys and clicks and the
// event loop running, from the car-name list G70100 to the order memo and
// the dealer link: one car's order never reaches the next car's, the
// demonstration catalogue's own seven-digit price prints, order lines come
// from the accessories' records and not from their wrapped cells, and a
// damaged tag.csv is refused at once.
#include "OrderFixture.h"

#include "G70300Ctrl.h"
#include "G70500Ctrl.h"
#include "YouhinCellWidget.h"
#include "YouhinTable.h"

#include "AccessoryScreens.h"
#include "InputGrab.h"
#include "ShellEnv.h"

#include "EnvSettings.h"
#include "QemException.h"

#include "Codec.h"
#include "Paths.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include "../common/CellText.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class CarOrders : public OrderScreens {
protected:
    void SetUp() override
    {
        OrderScreens::SetUp();
        qputenv("KALDOR_TODAY", "20260105");
        // The WEX link: F5 of the part numbers writes the order interface file.
        ShellEnv::settings()->setValue(QStringLiteral("SystemKBN"), QStringLiteral("3"), QStringLiteral("ENVSET"),
                                       true);
        fakeProgram(QStringLiteral("qem_prn"));
    }
    void TearDown() override
    {
        qunsetenv("KALDOR_TODAY");
        OrderScreens::TearDown();
    }

    static void key(Qt::Key k) { VehicleInput::pressKey(k); }
    // True once the screen is in front and takes input.
    bool reaches(const char* screen)
    {
        const bool front = QTest::qWaitFor([&] { return a.front() == QLatin1String(screen); }, 5000);
        AccessoryScreens::settle();
        return front;
    }
    Table2* table(const char* screen) const
    {
        return a.w<Table2>(screen, qstrcmp(screen, "G70500") == 0 ? "table1_NODC" : "table1");
    }
    SpecialTableHandler* handler(const char* screen) const
    {
        return a.demo.controller(QLatin1String(screen))->getSpecialTableHandler(table(screen));
    }
    // A click on a row of the screen's table; the handler waits whether a
    // double click follows.
    void clickRow(const char* screen, int row)
    {
        Table2* t = table(screen);
        ASSERT_NE(t, nullptr) << screen;
        ASSERT_LT(row, t->numRows()) << screen;
        SpecialTableHandler* h = handler(screen);
        const bool before = h->isSelected(row);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, 1)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return h->isSelected(row) != before && !h->clickTimer->isActive(); }, 3000))
            << screen << " row " << row;
        AccessoryScreens::settle();
    }
    // The car list as the vehicle input opens it without a model, the car
    // of the row chosen (F10), its cover confirmed (F10), the pictures of
    // the cells marked and confirmed (F10): the part numbers.
    void orderFor(int carRow, std::initializer_list<int> cells)
    {
        a.open("G70100");
        ASSERT_EQ(a.front(), QStringLiteral("G70100"));
        clickRow("G70100", carRow);
        key(Qt::Key_F10);
        ASSERT_TRUE(reaches("G70200"));
        key(Qt::Key_F10);
        ASSERT_TRUE(reaches("G70300"));
        auto* selection = qobject_cast<G70300Ctrl*>(a.demo.controller(QStringLiteral("G70300")));
        ASSERT_NE(selection, nullptr);
        for (int k : cells)
            QTest::mouseClick(selection->pictureTable()->cell(k)->widget(), Qt::LeftButton);
        AccessoryScreens::settle();
        key(Qt::Key_F10);
        ASSERT_TRUE(reaches("G70500"));
    }
    // The memo's rows as "No|part number|name|追工|price|quantity|remarks".
    QStringList memo() const
    {
        QStringList out;
        Table2* t = table("G70900");
        for (int r = 0; t && r < t->numRows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << t->text(r, c).remove(QLatin1Char('\n'));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QString prn() const { return a.demo.path(QStringLiteral("../TEMP/G70900.PRN")); }
    QString intface() const { return a.demo.path(QStringLiteral("../WORK/INTFACE.FIL")); }
    // A file of the chosen car's folder in the installation, replaced.
    void writeCarFile(const char* id, const QList<QStringList>& rows)
    {
        const QString path = kaldor::resolvePath(accessory::carFile(id));
        ASSERT_FALSE(path.isEmpty()) << id;
        QByteArray bytes;
        for (const QStringList& r : rows) {
            QStringList quoted;
            for (const QString& f : r)
                quoted << QLatin1Char('"') + f + QLatin1Char('"');
            bytes += kaldor::toSjis(quoted.join(QLatin1Char(','))) + "\r\n";
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(bytes);
    }
};

} // namespace

// アルファ's floor mat, navigation (one component chosen) and alloy wheel
// of 1,234,567, a grade chosen on the model list; Home; then ガンマ's
// floor mat: its memo, its model list and its link file know nothing of
// アルファ.
TEST_F(CarOrders, HomeEndsTheOrderAndTheNextCarStartsAfresh)
{
    orderFor(0, {0, 2, 3});
    ASSERT_EQ(AccessoryScreens::column(table("G70500"), 4),
              QStringList({"08210-54G10", "08210-54G20", "08545-54G30", "08800-54G15"}));
    clickRow("G70500", 0);
    QTest::mouseClick(qobject_cast<QPushButton*>(table("G70500")->cellWidget(2, 8)), Qt::LeftButton);
    ASSERT_TRUE(reaches("G70600"));
    clickRow("G70600", 0);
    key(Qt::Key_F10);
    ASSERT_TRUE(reaches("G70500"));
    EXPECT_EQ(table("G70500")->text(2, 7), u("●"));
    key(Qt::Key_F11);
    ASSERT_TRUE(reaches("G70110"));
    clickRow("G70110", 1);
    key(Qt::Key_F10);
    ASSERT_TRUE(reaches("G70500"));
    ASSERT_FALSE(CommonData::instance()->accessoryOrderList.isEmpty());

    key(Qt::Key_Home);
    ASSERT_TRUE(reaches("G10100"));

    orderFor(2, {0});
    EXPECT_EQ(a.w<QLabel>("G70500", "LB001_NOBG")->text(), u("<　ガンマ　202201　～　-　>"));
    // アルファ's grade G is neither highlighted nor preselected.
    EXPECT_TRUE(CommonData::instance()->accessoryGradeList.isEmpty());
    key(Qt::Key_F11);
    ASSERT_TRUE(reaches("G70110"));
    EXPECT_TRUE(handler("G70110")->selectedRows.isEmpty());
    key(Qt::Key_Escape);
    ASSERT_TRUE(reaches("G70500"));

    clickRow("G70500", 0);
    key(Qt::Key_F3);
    ASSERT_TRUE(reaches("G70900"));
    EXPECT_EQ(memo(), QStringList{u("001|08210-66G10|フロアマット　|G101|21,000|1|")});
    key(Qt::Key_F10);
    ASSERT_TRUE(reaches("G70500"));
    key(Qt::Key_F5);
    ASSERT_TRUE(reaches("G91020"));
    const QByteArray link = readFile(intface());
    EXPECT_EQ(link.size(), 20) << link.data();
    EXPECT_TRUE(link.contains("0821066G10")) << link.data();
}

// The catalogue's alloy wheel costs 1,234,567: the memo shows it grouped
// and prints it without its separators, a blank before the quantity.
TEST_F(CarOrders, TheSevenDigitPriceOfTheCataloguePrintsOnTheMemo)
{
    orderFor(0, {3});
    ASSERT_EQ(AccessoryScreens::column(table("G70500"), 4), QStringList{"08800-54G15"});
    clickRow("G70500", 0);
    key(Qt::Key_F3);
    ASSERT_TRUE(reaches("G70900"));
    EXPECT_EQ(memo(), QStringList{u("001|08800-54G15|アルミホイール　15インチ|T401|1,234,567|1|")});
    EXPECT_EQ(a.message("G70900"), AccessoryScreens::text("MG709000"));
    takeBoxes();
    key(Qt::Key_F7);
    EXPECT_EQ(takeBoxes(), QStringList{"MB709001"});
    const QList<QByteArray> lines = readFile(prn()).split('\n');
    const int list = int(lines.indexOf("<list>"));
    ASSERT_GT(list, 0);
    const QByteArray row = lines.value(list + 1);
    EXPECT_EQ(row.left(22), QByteArray("001   08800-54G15     "));
    EXPECT_EQ(row.mid(78, 14), QByteArray("1234567 1     "));
    QTRY_COMPARE_WITH_TIMEOUT(programArgs(QStringLiteral("qem_prn")), QStringLiteral("1 G70900"), 10000);
}

// ガンマ's floor mat with a 追工 code of ten characters, its roof rack with
// the price "1,500": the picture shows that price as it stands, the part
// numbers show every line of the wrapped code, and the order line takes
// code and price from the record; the price that is no number is refused.
TEST_F(CarOrders, OrderLinesComeFromTheRecordsAndAPriceThatIsNoNumberIsRefused)
{
    CommonData::instance()->accessoryCarList.first().text[0] = QStringLiteral("PKC30G");
    auto row = [](const char* no, const char* partNo, const char* item, const char* code, const char* price) {
        return QStringList{QLatin1String(no), QString(), QStringLiteral("-1"), QStringLiteral("1"), u(item), QString(),
                           QLatin1String(partNo), QString(), QLatin1String(code), QLatin1String(price),
                           QStringLiteral("0.2"), u("○"), u("○"), QString()};
    };
    writeCarFile("F104", {row("1", "08210-66G10", "フロアマット", "G101-LONGX", "500"),
                          row("2", "08300-66G00", "ルーフラック", "G201", "1,500")});

    orderFor(2, {0, 1});
    auto* selection = qobject_cast<G70300Ctrl*>(a.demo.controller(QStringLiteral("G70300")));
    EXPECT_EQ(selection->pictureTable()->cell(0)->widget()->priceLabel()->text(), QStringLiteral("500"));
    EXPECT_EQ(selection->pictureTable()->cell(1)->widget()->priceLabel()->text(), QStringLiteral("1,500"));

    Table2* t = table("G70500");
    ASSERT_EQ(t->numRows(), 2);
    // The code takes two lines: the price and the fitting time below it
    // still show, whatever further breaks the cell's font asks for.
    EXPECT_EQ(t->text(0, 6), QStringLiteral("G101-LON\nGX\n500\n0.2"));
    const int shownLines = int(t->shownText(0, 6).count(QLatin1Char('\n'))) + 1;
    EXPECT_GE(shownLines, 4);
    EXPECT_GE(t->rowHeight(0) - 1, shownLines * QFontMetrics(t->font()).lineSpacing());

    clickRow("G70500", 0);
    clickRow("G70500", 1);
    key(Qt::Key_F3);
    EXPECT_EQ(a.front(), QStringLiteral("G70500"));
    EXPECT_EQ(a.message("G70500"), WindowBase::fillMessage(AccessoryScreens::text("ME705002"),
                                                            QStringLiteral("08300-66G00"), QStringLiteral("1,500"),
                                                            QString(), QString()));
    EXPECT_TRUE(CommonData::instance()->accessoryOrderList.isEmpty());

    clickRow("G70500", 1);
    key(Qt::Key_F3);
    ASSERT_TRUE(reaches("G70900"));
    EXPECT_EQ(memo(), QStringList{u("001|08210-66G10|フロアマット　|G101-LONGX|500|1|")});
}

// A head of thirty million lines over three grades: the part numbers are
// refused as damaged data at once, with the program error of their files.
// 追工 codes up to the twelve characters the memo keeps for them: the cell
// shows the code in lines of eight characters, each whole in the cell as
// the table draws it, above the price; a code never shows in pieces that
// read as prices.
TEST_F(CarOrders, TsuikoCodesShowInWholeLinesOfEightCharacters)
{
    CommonData::instance()->accessoryCarList.first().text[0] = QStringLiteral("PKC30G");
    const struct {
        const char* code;
        const char* lines;
    } cases[] = {
        {"T401", "T401    "},
        {"TK-90123", "TK-90123"},
        {"TK-9012345", "TK-90123\n45"},
        {"WWWWWWWWWWWW", "WWWWWWWW\nWWWW"},
        {"MMMMMMMM", "MMMMMMMM"},
    };
    // Part numbers of one accessory, one row each.
    QList<QStringList> rows;
    int n = 0;
    for (const auto& c : cases)
        rows << QStringList{QStringLiteral("1"), QString(), QStringLiteral("-1"), QStringLiteral("1"), u("フロアマット"),
                            QString(), QStringLiteral("08210-66G1%1").arg(++n), QString(), QLatin1String(c.code),
                            QStringLiteral("500"), QStringLiteral("0.2"), u("○"), u("○"), QString()};
    writeCarFile("F104", rows);
    orderFor(2, {0});
    Table2* t = table("G70500");
    ASSERT_EQ(t->numRows(), n);
    AccessoryScreens::settle();
    for (int r = 0; r < n; ++r) {
        SCOPED_TRACE(cases[r].code);
        const QString code = QLatin1String(cases[r].lines);
        EXPECT_EQ(t->text(r, 6), code + QStringLiteral("\n500\n0.2"));
        EXPECT_TRUE(t->shownText(r, 6).startsWith(code + QLatin1Char('\n'))) << t->shownText(r, 6).toStdString();
        EXPECT_TRUE(celltext::showsWhole(t, r, 6));
        EXPECT_GE(t->rowHeight(r) - 1,
                  int(t->shownText(r, 6).count(QLatin1Char('\n')) + 1) * QFontMetrics(t->font()).lineSpacing());
    }
}

TEST_F(CarOrders, ADamagedGradeHeadIsAProgramErrorAtOnce)
{
    writeCarFile("F105", {{u("区分"), u("種別"), u("幅"), u("名称")},
                          {"", "2", "2", "2WD"},
                          {"", "0", "", "4WD"},
                          {"", "0", "", "CVT"},
                          {"", "0", "", "MT"},
                          {"30000000", "0", "", "AT"},
                          {"G", "", "", "X"},
                          {"G", "", "", "G"},
                          {"G", "", "", "Z"}});
    a.open("G70300");
    auto* selection = qobject_cast<G70300Ctrl*>(a.demo.controller(QStringLiteral("G70300")));
    ASSERT_NE(selection, nullptr);
    QTest::mouseClick(selection->pictureTable()->cell(0)->widget(), Qt::LeftButton);
    AccessoryScreens::settle();

    QElapsedTimer clock;
    QTimer::singleShot(0, qApp, [&clock] {
        clock.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    guard.start(10000);
    ASSERT_EQ(QCoreApplication::exec(), 1);
    EXPECT_LT(clock.elapsed(), 1000);
    auto* app = static_cast<PelApplication*>(qApp);
    ASSERT_TRUE(app->hasPendingException());
    EXPECT_EQ(app->pendingException()->getCode(), 5001);
    try {
        app->rethrowPendingException();
    } catch (const QEM_Exception&) {
    }
    // The program would end here; the screen change it broke off keeps no
    // input for the tests after this one.
    InputGrab::end();
}
