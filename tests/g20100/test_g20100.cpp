// The where-used list G20100 opened from the business menu on the
// demonstration catalogue: entering part numbers, the search and its result
// table, F1, the hand-over to the abbreviation search and the list print.
#include "G80100Ctrl.h"
#include "ScreenFixture.h"
#include "../common/CellText.h"
#include "../common/LiveWindow.h"

#include "Fonts.h"
#include "G20100Ctrl.h"
#include "MenuBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"

#include <QAction>
#include <QLineEdit>

namespace {

class G20100Test : public ScreenFixture {
protected:
    // The business menu, then F3.
    void open(const QByteArray& ini = QByteArray())
    {
        startMenu(ini);
        fkey("G10100", 3);
        ASSERT_EQ(current(), QStringLiteral("G20100"));
        ctrl = qobject_cast<G20100Ctrl*>(screen("G20100")->getController());
        ASSERT_NE(ctrl, nullptr);
        table1 = widget<Table2>("G20100", "table1");
        table2 = widget<Table2>("G20100", "table2");
    }
    QLineEdit* edit(const char* name) const { return widget<QLineEdit>("G20100", name); }

    // Types the three parts of a part number and presses Enter.
    void enter(const QString& first, const QString& second, const QString& suffix = QString())
    {
        QTest::keyClicks(edit("IN001"), first);
        QTest::keyClicks(edit("IN002"), second);
        QTest::keyClicks(edit("IN003"), suffix);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    void enterAll(const QStringList& partNumbers)
    {
        for (const QString& p : partNumbers) {
            const QStringList parts = p.split(QLatin1Char('-'));
            enter(parts.value(0), parts.value(1), parts.value(2));
        }
    }
    QString msg() const { return message("G20100"); }
    QAction* item(int menu, int id) const { return screen("G20100")->getMenuBar()->itemAction(menu, id); }
    QString programArgs(const QString& name) const
    {
        QFile f(fx.dovo() + QStringLiteral("/../log/") + name + QStringLiteral(".args"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    // A program of the program folder that records its arguments.
    void fakeProgram(const QString& name)
    {
        QDir().mkpath(fx.dovo() + QStringLiteral("/../log"));
        QFile f(fx.dovo() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$*\" > \"$(dirname \"$0\")/../log/" + name.toUtf8() + ".args.tmp\"\n"
                "mv \"$(dirname \"$0\")/../log/" + name.toUtf8() + ".args.tmp\" \"$(dirname \"$0\")/../log/"
                + name.toUtf8() + ".args\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    G20100Ctrl* ctrl = nullptr;
    Table2* table1 = nullptr;
    Table2* table2 = nullptr;
};

} // namespace

TEST_F(G20100Test, PartNumbersAreEnteredCheckedAndDeleted)
{
    open();
    EXPECT_EQ(msg(), messageOf("MG201000"));
    EXPECT_FALSE(table1->isEnabled());
    EXPECT_FALSE(item(9, 54)->isEnabled());

    // The fifth character moves on to the next input; lower case is shown
    // in upper case.
    edit("IN001")->setFocus();
    QTest::keyClicks(edit("IN001"), "12345");
    EXPECT_TRUE(edit("IN002")->hasFocus());
    QTest::keyClicks(edit("IN002"), "67890");
    EXPECT_TRUE(edit("IN003")->hasFocus());
    QTest::keyClick(edit("IN003"), Qt::Key_Return);
    enter("12345", "67890", "ab");
    enter("abcd5", "4g10a");
    ASSERT_EQ(table1->numRows(), 3);
    EXPECT_EQ(table1->text(0, 0), QStringLiteral("12345-67890"));
    EXPECT_EQ(table1->text(1, 0), QStringLiteral("12345-67890-AB"));
    EXPECT_EQ(table1->text(2, 0), QStringLiteral("ABCD5-4G10A"));
    EXPECT_TRUE(table1->isEnabled());
    EXPECT_TRUE(edit("IN001")->hasFocus());
    EXPECT_TRUE(edit("IN001")->text().isEmpty() && edit("IN002")->text().isEmpty() && edit("IN003")->text().isEmpty());

    const struct {
        const char* first;
        const char* second;
        const char* id;
    } refused[] = {{"12345", "67890", "ME201007"}, {"1234", "67890", "ME201004"}, {"12345", "6789", "ME201004"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.first);
        enter(QLatin1String(r.first), QLatin1String(r.second));
        EXPECT_EQ(msg(), messageOf(r.id));
        EXPECT_EQ(table1->numRows(), 3);
        edit("IN001")->clear();
        edit("IN002")->clear();
    }
    for (int i = 3; i < 10; ++i)
        enter(QStringLiteral("2000%1").arg(i), QStringLiteral("00000"));
    EXPECT_EQ(table1->numRows(), 10);
    enter(QStringLiteral("30000"), QStringLiteral("00000"));
    EXPECT_EQ(msg(), messageOf("ME201003"));
    EXPECT_EQ(table1->numRows(), 10);

    // Delete: without a selected row a message, else the row goes.
    QPushButton* del = widget<QPushButton>("G20100", "BT001");
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(msg(), messageOf("ME201001"));
    clickRow(table1, 1);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(msg(), messageOf("MG201000"));
    ASSERT_EQ(table1->numRows(), 9);
    EXPECT_EQ(table1->text(1, 0), QStringLiteral("ABCD5-4G10A"));
    EXPECT_EQ(ctrl->getSpecialTableHandler(table1)->selectedRow(), 0);
}

TEST_F(G20100Test, SearchFillsTheTablesAndLocksTheInputUntilF1)
{
    open();
    fkey("G20100", 10);
    EXPECT_EQ(msg(), messageOf("ME201002"));

    enterAll({"11041-54G10", "99999-99999", "44122-54G00"});
    fkey("G20100", 10);
    EXPECT_EQ(msg(), messageOf("MG201006"));
    EXPECT_EQ(ctrl->searchedPartNumbers(), QStringList({"1104154G10", "9999999999", "4412254G00"}));
    EXPECT_EQ(table1->text(0, 1).trimmed(), QStringLiteral("ガスケット,シリンダヘッド"));
    EXPECT_EQ(table1->text(1, 1), QStringLiteral("該当なし"));
    EXPECT_EQ(table1->text(2, 1).trimmed(), QStringLiteral("パッドキット,フロントブレーキ"));

    // The gasket in the four catalogues of the domestic package (the hidden
    // one too), sorted by catalogue; then the pad kit.
    const int gaskets = int(ctrl->resultList(0).size());
    ASSERT_EQ(gaskets, 4);
    ASSERT_EQ(table2->numRows(), gaskets + int(ctrl->resultList(2).size()));
    QStringList catalogues;
    for (int r = 0; r < gaskets; ++r)
        catalogues << table2->text(r, 4).trimmed();
    QStringList sorted = catalogues;
    sorted.sort();
    EXPECT_EQ(catalogues, sorted);
    EXPECT_EQ(table2->text(0, 0), QStringLiteral("001\n"));
    EXPECT_EQ(table2->text(gaskets, 0), QStringLiteral("%1\n").arg(gaskets + 1, 3, 10, QLatin1Char('0')));
    // The running numbers and the quantities show whole, not as "...".
    for (int r = 0; r < table2->numRows(); ++r)
        for (int c : {0, 3})
            EXPECT_TRUE(celltext::showsWhole(table2, r, c)) << r << "," << c << " " << table2->text(r, c).toStdString();
    // Today's substitute under the part number and its kind under the code.
    EXPECT_EQ(table2->text(0, 1), QStringLiteral("11041-54G10\n11041-54G11"));
    EXPECT_EQ(table2->text(0, 2).section(QLatin1Char('\n'), 1), QStringLiteral("代替新"));
    EXPECT_EQ(table2->text(gaskets, 1), QStringLiteral("44122-54G00\n44122-54G01\n44122-54G90"));
    EXPECT_TRUE(table2->text(0, 6).contains(QStringLiteral("-\n  ")));
    EXPECT_GE(table2->rowHeight(gaskets), 3 * QFontMetrics(Fonts::listFont()).height());
    EXPECT_TRUE(table2->text(gaskets, 7).startsWith(QStringLiteral("純正パッド")));
    auto* alignment = static_cast<FormattedTableItem*>(table2->item(0, 0));
    EXPECT_EQ(alignment->alignment(), int(Qt::AlignTop | Qt::AlignHCenter));

    // The result state: inputs, F10 and its menu item locked, print open.
    EXPECT_TRUE(ctrl->isSearched());
    EXPECT_FALSE(screen("G20100")->getButtonBar()->getButton(10)->isEnabled());
    EXPECT_FALSE(item(7, 15)->isEnabled());
    EXPECT_TRUE(item(9, 54)->isEnabled());
    for (const char* name : {"IN001", "IN002", "IN003", "BT001", "BT002"})
        EXPECT_FALSE(widget("G20100", name)->isEnabled()) << name;
    EXPECT_TRUE(table2->isEnabled());
    // A second F10 by the menu does not search again.
    item(7, 15)->trigger();
    EXPECT_EQ(table2->numRows(), gaskets + int(ctrl->resultList(2).size()));

    // F1 back to the input state; a new search is possible.
    fkey("G20100", 1);
    EXPECT_EQ(msg(), messageOf("MG201000"));
    EXPECT_EQ(table1->numRows(), 0);
    EXPECT_EQ(table2->numRows(), 0);
    EXPECT_FALSE(ctrl->isSearched());
    EXPECT_FALSE(item(9, 54)->isEnabled());
    EXPECT_TRUE(screen("G20100")->getButtonBar()->getButton(10)->isEnabled());
    EXPECT_TRUE(edit("IN001")->isEnabled());
    enterAll({"14300-54G30"});
    fkey("G20100", 10);
    EXPECT_EQ(ctrl->searchedPartNumbers(), QStringList{"1430054G30"});
    EXPECT_EQ(table2->numRows(), int(ctrl->resultList(0).size()));
    EXPECT_GT(table2->numRows(), 0);
}

TEST_F(G20100Test, NothingFoundKeepsThePrintClosed)
{
    open();
    enterAll({"99999-99999"});
    fkey("G20100", 10);
    EXPECT_EQ(msg(), messageOf("MG201006"));
    EXPECT_EQ(table1->text(0, 1), QStringLiteral("該当なし"));
    EXPECT_EQ(table2->numRows(), 0);
    EXPECT_FALSE(item(9, 54)->isEnabled());
    EXPECT_FALSE(screen("G20100")->getButtonBar()->getButton(10)->isEnabled());
}

TEST_F(G20100Test, AbbreviationsTakeTheRemarksOfTheRecordShownInTheRow)
{
    addStandIn("G80100");
    open();
    // Records 0, 1 ... of the muffler, none of the unknown number, then the
    // bolt whose second remark text is "単品設定なし".
    enterAll({"14300-54G30", "99999-99999", "08901-10199"});
    fkey("G20100", 10);
    const int mufflers = int(ctrl->resultList(0).size());
    ASSERT_GT(mufflers, 0);
    ASSERT_FALSE(ctrl->resultList(2).isEmpty());
    ASSERT_EQ(table2->numRows(), mufflers + int(ctrl->resultList(2).size()));

    // Without a selected row nothing is handed over. The abbreviation
    // screen takes the remarks (and empties them) when it opens; a stand-in
    // leaves them in the common data.
    auto handedOver = [this]() -> QString {
        if (auto* abbreviations = dynamic_cast<G80100Ctrl*>(screen("G80100")->getController()))
            return abbreviations->handedOverText();
        return CommonData::instance()->remarksText;
    };
    fkey("G20100", 11);
    EXPECT_EQ(current(), QStringLiteral("G80100"));
    EXPECT_EQ(handedOver(), QString());
    screen("G80100")->getController()->prevscreen(0);
    settle();
    ASSERT_EQ(current(), QStringLiteral("G20100"));

    clickRow(table2, mufflers);
    fkey("G20100", 11);
    EXPECT_EQ(current(), QStringLiteral("G80100"));
    EXPECT_EQ(handedOver(), G80100Ctrl::toHalfWidth(QStringLiteral("単品設定なし").toUpper()));
}

TEST_F(G20100Test, ListPrintWritesTheFileThenStartsThePrintProgram)
{
    open();
    fakeProgram(QStringLiteral("qem_prn"));
    enterAll({"11041-54G10", "44122-54G00", "08901-10199"});
    fkey("G20100", 10);
    item(9, 54)->trigger();
    EXPECT_EQ(boxes, QStringList{"MB201008"});
    QFile printed(fx.dovo() + QStringLiteral("/../TEMP/G20100.PRN"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    QFile golden(QStringLiteral(KALDOR_TEST_DATA_DIR "/g20100/G20100.PRN"));
    const bool same = golden.open(QIODevice::ReadOnly) && golden.readAll() == bytes;
    if (!same) {
        // The file written, for a look and to renew the golden file.
        QFile actual(QStringLiteral(KALDOR_BINARY_DIR "/tests/G20100.PRN.actual"));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(bytes);
    }
    EXPECT_TRUE(same) << "see " KALDOR_BINARY_DIR "/tests/G20100.PRN.actual";
    // Every line of the list is as wide as the head line up to the remarks.
    const QList<QByteArray> lines = bytes.split('\n');
    const int list = int(lines.indexOf("<list>"));
    ASSERT_GT(list, 0);
    for (int k = list + 1; k < lines.size() - 1; ++k)
        EXPECT_GE(lines.at(k).size(), 112 + 40) << k;
    QTRY_COMPARE_WITH_TIMEOUT(programArgs(QStringLiteral("qem_prn")), QStringLiteral("1 G20100"), 10000);
}

TEST_F(G20100Test, ListPrintThatCannotWriteItsFileStartsNothing)
{
    open();
    fakeProgram(QStringLiteral("qem_prn"));
    enterAll({"11041-54G10"});
    fkey("G20100", 10);
    // The work folder is a file: the print file cannot be created.
    const QString temp = fx.dovo() + QStringLiteral("/../TEMP");
    QDir(temp).removeRecursively();
    QFile blocker(temp);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    item(9, 54)->trigger();
    EXPECT_EQ(msg(), messageOf("ME201009"));
    EXPECT_FALSE(ctrl->writePrintFile());
    EXPECT_EQ(programArgs(QStringLiteral("qem_prn")), QString());
    EXPECT_EQ(current(), QStringLiteral("G20100"));
}

TEST_F(G20100Test, EscapeAndTheMenuItemReturn)
{
    open();
    enterAll({"11041-54G10"});
    fkey("G20100", 10);
    item(8, 35)->trigger();
    settle();
    EXPECT_EQ(current(), QStringLiteral("G10100"));
}

// By the keyboard alone, as the clerk works: the part number typed, Enter,
// F10. Whether the search finds records or none, the result table has the
// keyboard afterwards, so F1 reaches the screen and clears it (and the
// part-number input takes the keys again).
TEST_F(G20100Test, AfterTheSearchTheResultTableHasTheKeyboard)
{
    using namespace livewindow;
    const struct {
        const char* partNumber;
        bool found;
    } cases[] = {{"1104154G10", true}, {"9999999999", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partNumber);
        open();
        ASSERT_TRUE(showActive(screen("G20100")->getWindow()));
        ASSERT_EQ(focusName(), QStringLiteral("IN001"));
        typeIntoFocus(QLatin1String(c.partNumber));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        ASSERT_EQ(table1->numRows(), 1);
        ASSERT_EQ(focusName(), QStringLiteral("IN001"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        ASSERT_TRUE(QTest::qWaitFor([this] { return ctrl->isSearched(); }, 2000));
        settle();
        EXPECT_EQ(table2->numRows() > 0, c.found);
        EXPECT_EQ(QApplication::focusWidget(), table2) << focusName().toStdString();
        EXPECT_TRUE(table2->isEnabled());

        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        QTest::keyClick(keys, Qt::Key_F1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ctrl->isSearched(); }, 2000)) << "F1 does not reach the screen";
        settle();
        EXPECT_EQ(focusName(), QStringLiteral("IN001"));
        EXPECT_EQ(msg(), messageOf("MG201000"));
        TearDown();
        SetUp();
    }
}
