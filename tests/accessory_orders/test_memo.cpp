// The order memo G70900 on the order list that the part numbers and the
// component selection leave: its table, the print file G70900.PRN against a
// golden file and through qem_prn into a PDF, and the memos it refuses to
// print because the print layout cannot hold them.
#include "../common/PdfText.h"
#include "OrderFixture.h"

#include "Codec.h"

#include <QLabel>
#include <QProcess>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A file that is missing or cannot be opened reads as empty, just as an empty file does, so
// callers see the failure as a content or line count that doesn't match.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tests share one flow: fill the order list held by CommonData, open G70900 on it, press F7,
// then look at the boxes, the message, the print file and the arguments the print program was
// started with. The list has to be filled before openMemo, because the table is checked as it
// stands after opening.
class Memo : public OrderScreens {
protected:
    void SetUp() override
    {
        OrderScreens::SetUp();
        // The environment belongs to the whole process, so the fixed day is set for each test
        // before its screen opens and taken away again in TearDown.
        qputenv("KALDOR_TODAY", "20260105");
    }
    void TearDown() override
    {
        qunsetenv("KALDOR_TODAY");
        OrderScreens::TearDown();
    }
    // A navigation with one ordered component, a seat cover whose name and
    // kind pass the print column, a part without 追工 code.
    static void seedOrders()
    {
        // The order of the appends matters: the tests address the lines by row, with the component
        // in row 0, the long name in row 2 and the quantity 2 in row 4.
        CYohinChumon& orders = CommonData::instance()->accessoryOrderList;
        orders.append(componentLine("08545-54G30", "ナビゲーション", "メモリー", "08545-54G31", "ナビ本体", "1"));
        orders.append(partLine("08545-54G30", "ナビゲーション", "メモリー", "T301", "128,000"));
        orders.append(partLine("08220-54G00", "ヴィンテージシートカバー", "プレミアムレザー（前後席）", "T701", "45,000"));
        orders.append(partLine("08290-54G00", "ラゲッジネット", "", "", "0"));
        orders.append(componentLine("08201-54G00", "スポーツセット", "", "08201-54G02",
                                    "サイドスカート（左右セット・取付ボルト付）", "2"));
    }
    Table2* openMemo()
    {
        a.open("G70900");
        return a.w<Table2>("G70900", "table1");
    }
    QString prn() const { return a.demo.path(QStringLiteral("../TEMP/G70900.PRN")); }
};

TEST_F(Memo, PartAndComponentLinesAreNumberedAndNoneCanBeMarked)
{
    seedOrders();
    Table2* t = openMemo();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(a.w<QLabel>("G70900", "LB001_NOBG")->text(), u("<　アルファ　202101　～　-　>"));
    EXPECT_EQ(a.message("G70900"), AccessoryScreens::text("MG709000"));
    ASSERT_EQ(t->numRows(), 5);
    // Reads the seven columns of a row: number, part number, name, 追工 code, price, quantity and
    // remarks.
    auto row = [t](int r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << t->text(r, c);
        return cells;
    };
    // A component line: the component in front, its part in the remarks,
    // no 追工 code and no price.
    EXPECT_EQ(row(0), QStringList({"001", "08545-54G31", u("ナビ本体"), "", "", "1",
                                   u("08545-54G30　ナビゲーション　メモリー")}));
    EXPECT_EQ(row(1), QStringList({"002", "08545-54G30", u("ナビゲーション　メモリー"), "T301", "128,000", "1", ""}));
    // Name and kind are joined by a full-width blank and broken after 15 full-width characters,
    // which is 30 columns: 12 for the name, the blank, and プレ.
    EXPECT_EQ(row(2).at(2), u("ヴィンテージシートカバー　プレ\nミアムレザー（前後席）"));
    EXPECT_EQ(t->rowHeight(2), 2 * t->rowHeight(1));
    EXPECT_EQ(row(4).at(5), QStringLiteral("2"));

    SpecialTableHandler* h = a.demo.controller(QStringLiteral("G70900"))->getSpecialTableHandler(t);
    ASSERT_NE(h, nullptr);
    h->immediateClicks = true;
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the table itself.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(1, 1)).center());
    AccessoryScreens::settle();
    EXPECT_TRUE(h->selectedRows.isEmpty());
}

TEST_F(Memo, PrintWritesTheFileAsksAndStartsThePrintProgram)
{
    seedOrders();
    ASSERT_NE(openMemo(), nullptr);
    fakeProgram(QStringLiteral("qem_prn"));
    // Drops the boxes noted so far, so that the next check sees just those that F7 brings up.
    takeBoxes();
    a.fkey("G70900", 7);
    EXPECT_EQ(takeBoxes(), QStringList{"MB709001"});
    const QByteArray written = readFile(prn());
    const QString golden = QStringLiteral(KALDOR_ORDER_DATA "/G70900.PRN");
    // With this variable set, the golden file is first rewritten from this run and the comparison
    // below then holds by itself, so the new file has to be read through by hand. The block's end
    // closes g, which puts its bytes on disk before they are read back.
    if (qEnvironmentVariableIsSet("KALDOR_WRITE_GOLDEN")) {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(written);
    }
    // Comparing line by line lets a failure name its line. The loop stops at the shorter file, so
    // the size check after it is what catches missing or extra lines.
    const QList<QByteArray> got = written.split('\n'), want = readFile(golden).split('\n');
    for (int i = 0; i < qMin(got.size(), want.size()); ++i)
        EXPECT_EQ(got.at(i), want.at(i)) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
    // The long name keeps its leading 40 columns, then the blanks of its
    // field.
    EXPECT_TRUE(written.contains(kaldor::toSjis(u("ヴィンテージシートカバー　プレミアムレザ")) + "    T701"));
    // The print program runs as its own process, so its arguments are polled for up to ten
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(programArgs(QStringLiteral("qem_prn")), QStringLiteral("1 G70900"), 10000);

    // "No": the file is written all the same, nothing is started. Enter
    // prints as F7 does.
    QFile::remove(prn());
    // Without these removals the first run's file would satisfy the comparison below, and its
    // arguments would look like a second start.
    QFile::remove(a.demo.path(QStringLiteral("../log/qem_prn.args")));
    a.demo.answer = [](const kaldor::Dialogs::Request&) {
        kaldor::Dialogs::Reply r;
        r.answer = kaldor::Dialogs::Answer::No;
        return r;
    };
    a.demo.controller(QStringLiteral("G70900"))->enterPressed();
    AccessoryScreens::settle();
    EXPECT_EQ(takeBoxes(), QStringList{"MB709001"});
    EXPECT_EQ(readFile(prn()), written);
    EXPECT_EQ(programArgs(QStringLiteral("qem_prn")), QString());
}

TEST_F(Memo, ThePrinterSettingChoosesThePaper)
{
    // Only "1" gives printsize=2; an empty setting counts like "0".
    const struct {
        const char* printer;
        const char* line;
    } cases[] = {{"1", "printsize=2"}, {"0", "printsize=1"}, {"", "printsize=1"}};
    for (const auto& c : cases) {
        WindowBaseController* memo = nullptr;
        ASSERT_NE(openMemo(), nullptr);
        memo = a.demo.controller(QStringLiteral("G70900"));
        // The value is set with the memo already open, so it has to take effect when F7 prints.
        memo->setValue(QStringLiteral("Printer"), QLatin1String(c.printer), QStringLiteral("ENVSET"), 1);
        a.demo.answer = [](const kaldor::Dialogs::Request&) {
            kaldor::Dialogs::Reply r;
            r.answer = kaldor::Dialogs::Answer::No;
            return r;
        };
        a.fkey("G70900", 7);
        const QList<QByteArray> lines = readFile(prn()).split('\n');
        // Guards the index below: a missing file splits into a single empty line.
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(1), QByteArray(c.line)) << c.printer;
        a.fkey("G70900", 10);
    }
}

TEST_F(Memo, PrintGoesThroughQemPrnIntoAPdf)
{
    seedOrders();
    const QString pdfs = a.demo.path(QStringLiteral("../pdf"));
    QDir().mkpath(pdfs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QEM_PRN_PATH), a.demo.dovo() + QStringLiteral("/qem_prn")));
    QFile::setPermissions(a.demo.dovo() + QStringLiteral("/qem_prn"), QFile::permissions(QStringLiteral(QEM_PRN_PATH)));
    // Set before F7, because a child process takes over the environment as it is when it starts.
    qputenv("KALDOR_PRINT_TO_PDF", pdfs.toLocal8Bit());
    qputenv("KALDOR_AUTO_ANSWER", "ok");
    ASSERT_NE(openMemo(), nullptr);
    a.fkey("G70900", 7);
    // Waits for the component of the last seeded line, so the text is taken once the end of the
    // list is in it.
    const testpdf::PdfText printed = testpdf::waitForPdfText(pdfs, QStringLiteral("08201-54G02"));
    ASSERT_FALSE(printed.path.isEmpty()) << "no PDF came";
    ASSERT_TRUE(printed.text.contains(QStringLiteral("08201-54G02"))) << printed.text.toStdString();
    const QString& text = printed.text;
    qunsetenv("KALDOR_PRINT_TO_PDF");
    qunsetenv("KALDOR_AUTO_ANSWER");
    for (const QString& s : {u("メモ"), u("アルファ"), QStringLiteral("08545-54G31"), QStringLiteral("128,000"),
                             u("ナビゲーション")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_F(Memo, APriceTooWideGroupedPrintsItsDigitsAndWhatTheMemoCannotHoldIsRefused)
{
    // The price field holds seven characters. 999,999 just fits; 1,234,567 has nine, so it goes
    // without commas as 1234567; 12345678 has eight even then and is refused. Quantities pass up
    // to six digits, and lines up to 999, the last three-digit row number.
    const struct {
        const char* name;
        int lines;
        const char* price;
        const char* quantity;
        const char* message;   // "" prints
        const char* printed;   // the price as printed
    } cases[] = {
        {"seven-digit price", 3, "1,234,567", "1", "", "1234567"},
        {"eight-digit price", 3, "12,345,678", "1", "ME709002", ""},
        {"ten-digit price", 3, "1234567890", "1", "ME709002", ""},
        {"quantity of seven digits", 3, "500", "1000000", "ME709002", ""},
        {"widest price and quantity", 3, "999,999", "999999", "", "999,999"},
        {"1000 lines", 1000, "500", "1", "ME709003", ""},
        {"999 lines", 999, "500", "1", "", "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CYohinChumon& orders = CommonData::instance()->accessoryOrderList;
        // The list outlives the screen, so the lines of the previous case have to go first.
        orders.clear();
        // Fillers make up all but the last two lines: a case of 3 gets one, a case of 999 gets
        // 997. The price under test comes last, where the check of the last row finds it.
        for (int i = 0; i < c.lines - 2; ++i)
            orders.append(partLine("08400-54G00", "カーゴトレイ", "", "T501", "9,800"));
        orders.append(componentLine("08201-54G00", "スポーツセット", "", "08201-54G02", "サイドスカート", c.quantity));
        orders.append(partLine("08800-54G15", "アルミホイール", "15インチ", "T401", c.price));
        ASSERT_NE(openMemo(), nullptr);
        QFile::remove(prn());
        fakeProgram(QStringLiteral("qem_prn"));
        QFile::remove(a.demo.path(QStringLiteral("../log/qem_prn.args")));
        takeBoxes();
        a.fkey("G70900", 7);
        if (*c.message) {
            EXPECT_NE(a.message("G70900"), AccessoryScreens::text("MG709000"));
            EXPECT_EQ(takeBoxes(), QStringList{QLatin1String(c.message)});
            EXPECT_FALSE(QFile::exists(prn()));
            EXPECT_EQ(programArgs(QStringLiteral("qem_prn")), QString());
        } else {
            EXPECT_EQ(a.message("G70900"), AccessoryScreens::text("MG709000"));
            EXPECT_EQ(takeBoxes(), QStringList{"MB709001"});
            // Two lines per row between "<list>" and "</list>"; the last
            // row keeps its number and its price and quantity whole, with a
            // blank between them.
            const QList<QByteArray> lines = readFile(prn()).split('\n');
            const int list = int(lines.indexOf("<list>"));
            ASSERT_GT(list, 0);
            // The 3 stands for "<list>" itself, "</list>" and the empty piece after the final line
            // break. Three order lines leave 6.
            EXPECT_EQ(lines.size() - list - 3, 2 * c.lines);
            // Counted from the end: the empty piece, "</list>", the last row's second line, then
            // its first line, which is wanted here.
            const QByteArray last = lines.at(lines.size() - 4);
            EXPECT_TRUE(last.startsWith(QByteArray::number(c.lines).rightJustified(3, '0') + "   ")) << last.data();
            // Offsets count Shift-JIS bytes, two for a full-width character. The eight bytes are
            // the seven of the price field and the blank before the quantity, so 500 is followed
            // by five blanks.
            EXPECT_EQ(last.mid(78, 8), QByteArray(c.printed).leftJustified(8, ' '));
        }
        // Closes the memo, so that the next case opens it anew on its own list.
        a.fkey("G70900", 10);
    }
}

TEST_F(Memo, APrintFileThatCannotBeWrittenStartsNothing)
{
    seedOrders();
    ASSERT_NE(openMemo(), nullptr);
    fakeProgram(QStringLiteral("qem_prn"));
    // A folder at that path makes opening the file for writing fail whatever rights the test runs
    // with.
    QDir().mkpath(prn());   // a folder in the file's place
    takeBoxes();
    a.fkey("G70900", 7);
    EXPECT_EQ(takeBoxes(), QStringList{"ME709001"});
    EXPECT_EQ(programArgs(QStringLiteral("qem_prn")), QString());
    EXPECT_EQ(a.front(), QStringLiteral("G70900"));
}

TEST_F(Memo, F10EscapeAndTheMenuGoBackHomeStays)
{
    // The four ways out are F10, Escape in the table, and the menu events 14 and 34. Home is
    // pressed first each time and must leave the memo in front, or the way out would not be what
    // closed it.
    for (int way = 0; way < 4; ++way) {
        ASSERT_NE(openMemo(), nullptr);
        WindowBaseController* c = a.demo.controller(QStringLiteral("G70900"));
        c->homePressed();
        AccessoryScreens::settle();
        ASSERT_EQ(a.front(), QStringLiteral("G70900"));
        if (way == 0)
            a.fkey("G70900", 10);
        else if (way == 1)
            QTest::keyClick(a.w<Table2>("G70900", "table1"), Qt::Key_Escape);
        else
            c->menuEvent(way == 2 ? 14 : 34);
        AccessoryScreens::settle();
        EXPECT_EQ(a.front(), QStringLiteral("G10100")) << way;
    }
}

} // namespace
