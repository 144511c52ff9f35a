// The reference-price search G20400 and the list-price look-up G20401 on
// the demonstration price files.
#include "ScreenFixture.h"
#include "../common/LiveWindow.h"

#include "G20400.h"
#include "G20400Ctrl.h"
#include "G20401.h"
#include "G20401Ctrl.h"
#include "PriceScreens.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "CommonData.h"

#include <QAction>

namespace {

class G20400Test : public ScreenFixture {
protected:
    // braxi: the dealer parts program is installed, so that BRAXI part
    // numbers can be priced as well.
    void open(int systemKbn = 2, bool braxi = false)
    {
        install(DemoInstall::Area::JP, systemKbn);
        if (braxi) {
            QFile program(demo->dovo() + QStringLiteral("/braxmain"));
            ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        }
        ctrl = openFromMenu<G20400Ctrl>(6, "G20400");
        ASSERT_NE(ctrl, nullptr);
        ui = qobject_cast<G20400*>(ctrl->form());
        // The window as the clerk has it: shown and active, keys taken.
        ASSERT_TRUE(livewindow::showActive(window->getWindow()));
        ASSERT_TRUE(QTest::qWaitFor([] { return !InputGrab::isActive(); }, 2000));
    }
    void maker(const char* a, const char* b, const char* c, const char* quantity)
    {
        for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003, ui->IN004})
            e->clear();
        ui->IN001->setText(QLatin1String(a));
        ui->IN002->setText(QLatin1String(b));
        ui->IN003->setText(QLatin1String(c));
        ui->IN004->setText(QLatin1String(quantity));
        QTest::mouseClick(ui->BT001, Qt::LeftButton);
        // Every outcome ends with the focus on a piece of the part number,
        // after a row 200 ms later.
        EXPECT_TRUE(QTest::qWaitFor([this] { return ui->IN001->hasFocus() || ui->IN002->hasFocus(); }, 2000))
            << livewindow::focusName().toStdString();
    }
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << ui->table1->text(r, c);
        return out;
    }
    bool itemEnabled(int menuId, int item) const
    {
        QAction* a = ctrl->getMenuBar()->itemAction(menuId, item);
        return a && a->isEnabled();
    }

    G20400Ctrl* ctrl = nullptr;
    G20400* ui = nullptr;
};

} // namespace

TEST(PriceRules, AmountsAndDisplayForms)
{
    const struct {
        double value;
        const char* amount;
        const char* shown;
    } cases[] = {{3600, "3600", "3,600"},           {0, "0", "0"},
                 {120, "120", "120"},               {999999999, "999999999", "999,999,999"},
                 {1e9, "999999999", "999,999,999"}, {2.5, "2.5", "2.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(G20400Ctrl::amount(c.value), QLatin1String(c.amount));
    }
    EXPECT_EQ(G20400Ctrl::displayForm(QStringLiteral("1200")), QStringLiteral("1,200"));
    EXPECT_EQ(G20400Ctrl::displayForm(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(G20400Ctrl::displayForm(QStringLiteral("00245000")), QStringLiteral("245,000"));
    EXPECT_EQ(G20400Ctrl::displayForm(G20400Ctrl::amount(500000000.0 * 2)), QStringLiteral("999,999,999"));
    for (const auto& q : {std::pair{"", "01"}, {"0", "01"}, {"00", "01"}, {"7", "07"}, {"12", "12"}})
        EXPECT_EQ(G20400Ctrl::normalisedQuantity(QLatin1String(q.first)), QLatin1String(q.second)) << q.first;
    EXPECT_EQ(pricescreens::hyphenated(QStringLiteral("1234567890AB")), QStringLiteral("12345-67890-AB"));
    EXPECT_EQ(pricescreens::hyphenated(QStringLiteral("1234567890")), QStringLiteral("12345-67890"));
    EXPECT_EQ(pricescreens::hyphenated(QStringLiteral("123456789")), QStringLiteral("12345-6789"));
    EXPECT_EQ(pricescreens::hyphenated(QStringLiteral("12345")), QStringLiteral("12345"));
}

TEST_F(G20400Test, PricesQuantitiesTotalsAndDuplicates)
{
    open();
    EXPECT_EQ(message(), text("MG204000"));
    EXPECT_FALSE(ui->table1->isEnabled());
    EXPECT_FALSE(itemEnabled(9, 54));
    // SystemKBN=2 and opened from the business menu: the RUX link.
    EXPECT_EQ(window->getButtonBar()->getButton(5)->text(), QStringLiteral("F5\nRUX"));
    EXPECT_FALSE(window->getButtonBar()->getButton(5)->isEnabled());
    ASSERT_NE(ctrl->getMenuBar()->itemAction(7, 16), nullptr);
    EXPECT_EQ(ctrl->getMenuBar()->itemAction(7, 16)->text(), QStringLiteral("RUX(F5)"));

    maker("11041", "54g00", "", "3");
    ASSERT_EQ(ui->table1->numRows(), 1);
    EXPECT_EQ(row(0), QStringList({"", "11041-54G00", "3,100", "03", "9,300"}));
    EXPECT_EQ(ui->LB005_NOBG->text(), QStringLiteral("9,300"));
    EXPECT_TRUE(ui->IN001->text().isEmpty());
    EXPECT_EQ(ui->IN004->text(), QStringLiteral("01"));
    EXPECT_TRUE(itemEnabled(9, 54));
    EXPECT_TRUE(window->getButtonBar()->getButton(5)->isEnabled());

    maker("08901", "10125", "", "00");
    ASSERT_EQ(ui->table1->numRows(), 2);
    EXPECT_EQ(row(1), QStringList({"", "08901-10125", "120", "01", "120"}));
    EXPECT_EQ(ui->LB005_NOBG->text(), QStringLiteral("9,420"));

    // The same number again, a number without a price, incomplete pieces.
    maker("11041", "54G00", "", "2");
    EXPECT_EQ(message(), text("ME204007"));
    EXPECT_EQ(ui->table1->numRows(), 2);
    maker("99999", "99999", "", "1");
    EXPECT_EQ(message(), text("ME204001"));
    maker("1104", "", "", "1");
    EXPECT_EQ(message(), text("ME204009"));
    maker("", "", "", "");
    EXPECT_EQ(message(), text("ME204002"));
    EXPECT_EQ(ui->table1->numRows(), 2);

    // A quantity edited in the table is normalised and recomputes at once.
    SpecialTableHandler* h = ctrl->getSpecialTableHandler(ui->table1);
    ui->table1->setCurrentCell(0, 3);
    h->startInput(0);
    ASSERT_NE(h->currentEditor, nullptr);
    h->currentEditor->setText(QStringLiteral("5"));
    h->endInput(true);
    EXPECT_EQ(row(0), QStringList({"", "11041-54G00", "3,100", "05", "15,500"}));
    EXPECT_EQ(ui->LB005_NOBG->text(), QStringLiteral("15,620"));

    // Delete: nothing selected, then every row.
    h->clearSelection();
    ctrl->fkeyEvent(2);
    EXPECT_EQ(message(), text("ME204006"));
    h->selectRow(1);
    ctrl->fkeyEvent(2);
    EXPECT_EQ(ui->table1->numRows(), 1);
    EXPECT_EQ(ui->LB005_NOBG->text(), QStringLiteral("15,500"));
    h->selectRow(0);
    ctrl->fkeyEvent(2);
    EXPECT_EQ(ui->table1->numRows(), 0);
    EXPECT_TRUE(ui->LB005_NOBG->text().isEmpty());
    EXPECT_FALSE(itemEnabled(9, 54));
    EXPECT_FALSE(window->getButtonBar()->getButton(5)->isEnabled());
    EXPECT_FALSE(ui->table1->isEnabled());
}

TEST_F(G20400Test, PrintFileAndOrderLink)
{
    open();
    maker("11041", "54G00", "", "5");
    maker("44122", "54G00", "", "10");
    shot("G20400");

    ctrl->menuEvent(54);
    EXPECT_TRUE(boxes.contains(QStringLiteral("MB204001")));
    const QByteArray printed = readFile(QStringLiteral("kaldor/TEMP/G20400.PRN"));
    EXPECT_EQ(printed, golden("G20400.PRN", printed));

    // No: nothing is written.
    QFile::remove(demo->path(QStringLiteral("kaldor/TEMP/G20400.PRN")));
    answer = kaldor::Dialogs::Answer::No;
    ctrl->menuEvent(54);
    EXPECT_FALSE(QFile::exists(demo->path(QStringLiteral("kaldor/TEMP/G20400.PRN"))));

    // The RUX link writes INTFACE.FIL afresh and opens the RUX link screen.
    QFile stale(demo->path(QStringLiteral("kaldor/WORK/INTFACE.FIL")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("OLD CONTENT OF AN EARLIER HAND-OVER");
    stale.close();
    ctrl->fkeyEvent(5);
    EXPECT_EQ(readFile(QStringLiteral("kaldor/WORK/INTFACE.FIL")),
              QByteArray(" 1104154G00        5 4412254G00       10"));
    const CommonData& d = *CommonData::instance();
    EXPECT_EQ(d.orderQuantities, QStringList({" 5", "10"}));
    EXPECT_EQ(d.orderGroupNumbers, QStringList({"001", "001"}));
    EXPECT_NE(app->getScreen(QStringLiteral("G91030")), nullptr);
}

// As a clerk works: the window shown and active, each part number typed
// into the field that has the focus and Return pressed there. Each row
// comes, the focus goes back to the first field of the mode, and afterwards
// the event loop has nothing left to do (no focus moving back and forth, no
// editor made anew).
TEST_F(G20400Test, PartNumbersTypedOneAfterTheOtherLeaveTheFocusOnTheFirstField)
{
    open(2, true);
    using namespace livewindow;
    EXPECT_TRUE(ui->IN001->hasFocus()) << focusName().toStdString();

    const struct {
        bool braxi;
        const char* typed;
        QStringList row;
    } steps[] = {
        {false, "1104154G10", {"", "11041-54G10", "3,200", "01", "3,200"}},
        {false, "0890110125", {"", "08901-10125", "120", "01", "120"}},
        {true, "DLR-A001", {"X", "DLR-A001", "12,000", "01", "12,000"}},
    };
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(steps[n].typed);
        QLineEdit* first = steps[n].braxi ? ui->IN005 : ui->IN001;
        if (steps[n].braxi && !ui->OP002->isChecked()) {
            QTest::mouseClick(ui->OP002, Qt::LeftButton);
            QTest::mouseClick(ui->IN005, Qt::LeftButton);
            ASSERT_TRUE(ui->IN005->hasFocus()) << focusName().toStdString();
        }
        typeIntoFocus(QLatin1String(steps[n].typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->table1->numRows() == n + 1; }, 2000)) << message().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 2000)) << focusName().toStdString();
        EXPECT_EQ(restlessFor(400), 0);
        EXPECT_TRUE(first->hasFocus()) << focusName().toStdString();
        EXPECT_EQ(row(n), steps[n].row);
        EXPECT_EQ(message(), text("MG204000"));
    }

    // A quantity changed in the table: a click on the row opens its editor,
    // the clerk types 5 and clicks back into IN005; the row and the total
    // follow at once and the focus stays where the clerk put it.
    Table2* t = ui->table1;
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 1)).center());
    SpecialTableHandler* h = ctrl->getSpecialTableHandler(t);
    ASSERT_TRUE(overwriteInCellEditor(h, QStringLiteral("5"))) << focusName().toStdString();
    EXPECT_EQ(t->currentRow(), 0);
    QTest::mouseClick(ui->IN005, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui->IN005->hasFocus(); }, 2000)) << focusName().toStdString();
    EXPECT_EQ(restlessFor(400), 0);
    EXPECT_TRUE(ui->IN005->hasFocus()) << focusName().toStdString();
    EXPECT_EQ(row(0), QStringList({"", "11041-54G10", "3,200", "05", "16,000"}));
    EXPECT_EQ(ui->LB005_NOBG->text(), QStringLiteral("28,120"));
    // At most the one editor of the current row's quantity is left.
    EXPECT_LE(t->findChildren<QLineEdit*>().size(), 1);
}

// The editors drawn in the table: at most one, in the current row's
// quantity cell, whatever opened it (the focus coming to the table, the
// current line, a click) and after rows are removed.
TEST_F(G20400Test, OneLineEditorAtMostAfterClicksAndKeys)
{
    open();
    using namespace livewindow;
    for (const char* typed : {"1104154g10", "1411154g00", "0890110199"}) {
        const int before = ui->table1->numRows();
        typeIntoFocus(QLatin1String(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->table1->numRows() == before + 1; }, 2000))
            << typed << " " << message().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->IN001->hasFocus(); }, 2000)) << focusName().toStdString();
    }
    Table2* t = ui->table1;
    SpecialTableHandler* h = ctrl->getSpecialTableHandler(t);
    auto shownEditors = [t] {
        QList<int> rows;
        for (QLineEdit* e : t->findChildren<QLineEdit*>())
            if (e->isVisible())
                rows << t->indexAt(e->geometry().center()).row();
        return rows;
    };
    const int quantity = 3;
    auto clickQuantity = [&](int row) {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(row, quantity)).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return h->currentEditor && h->currentEditor->hasFocus(); }, 2000))
            << focusName().toStdString();
        QCoreApplication::processEvents();
    };
    clickQuantity(1);
    EXPECT_EQ(t->currentRow(), 1);
    EXPECT_EQ(shownEditors(), QList<int>{1});
    // The quantity typed in row 1 goes to row 1 when the clerk moves on.
    ASSERT_TRUE(overwriteInCellEditor(h, QStringLiteral("3")));
    clickQuantity(2);
    EXPECT_EQ(shownEditors(), QList<int>{2});
    EXPECT_EQ(row(1).value(quantity), QStringLiteral("03"));
    EXPECT_EQ(row(2).value(quantity), QStringLiteral("01"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_LE(shownEditors().size(), 1);
    // A row selected and removed with F2: the rows after it move up without
    // an editor left behind.
    clickQuantity(0);
    h->selectRow(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->numRows() == 2; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_LE(shownEditors().size(), 1);
    for (int r : shownEditors())
        EXPECT_EQ(r, t->currentRow());
}

TEST_F(G20400Test, WithoutAnOrderLinkF5StaysBlank)
{
    open(1);
    EXPECT_TRUE(window->getButtonBar()->getButton(5)->text().trimmed().isEmpty());
    EXPECT_FALSE(window->getButtonBar()->getButton(5)->isEnabled());
    EXPECT_EQ(ctrl->getMenuBar()->itemAction(7, 16), nullptr);
}

TEST_F(G20400Test, PriceFileFailureShowsAnErrorAndKeepsTheInput)
{
    open();
    for (const char* f : {"KAKAKU.DAT", "KAKAKU.IA1"})
        QFile::remove(demo->path(QStringLiteral("kaldor/qemdata/JP/") + QLatin1String(f)));
    maker("11041", "54G00", "", "3");
    EXPECT_EQ(message(), text("ME204003"));
    EXPECT_EQ(ui->table1->numRows(), 0);
    EXPECT_EQ(ui->IN001->text(), QStringLiteral("11041"));
    EXPECT_EQ(ui->IN002->text(), QStringLiteral("54G00"));
    // The next search starts clean: the flag was cleared.
    maker("", "", "", "");
    EXPECT_EQ(message(), text("ME204002"));
}

namespace {

class G20401Test : public ScreenFixture {
protected:
    void open()
    {
        install(DemoInstall::Area::EU);
        ctrl = openFromMenu<G20401Ctrl>(6, "G20401");
        ASSERT_NE(ctrl, nullptr);
        ui = qobject_cast<G20401*>(ctrl->form());
    }
    void search(const char* a, const char* b, const char* c)
    {
        for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
            e->clear();
        ui->IN001->setText(QLatin1String(a));
        ui->IN002->setText(QLatin1String(b));
        ui->IN003->setText(QLatin1String(c));
        ui->BT001->click();
    }
    QString header(int c) const { return ui->table1->horizontalHeaderItem(c)->text(); }

    G20401Ctrl* ctrl = nullptr;
    G20401* ui = nullptr;
};

} // namespace

TEST_F(G20401Test, ThreePriceKindsAndPrint)
{
    open();
    EXPECT_EQ(CommonData::instance()->priceKind, QStringLiteral("1"));
    EXPECT_EQ(header(2), QStringLiteral("L/P"));
    ASSERT_NE(ctrl->getMenuBar()->itemAction(7, 16), nullptr);

    search("19001", "54e00", "");
    ASSERT_EQ(ui->table1->numRows(), 1);
    EXPECT_EQ(ui->table1->text(0, 0), QStringLiteral("19001-54E00"));
    EXPECT_EQ(ui->table1->text(0, 1), QStringLiteral("ENGINE ASSY"));
    EXPECT_EQ(ui->table1->text(0, 2), QStringLiteral("3950.00"));
    EXPECT_EQ(ui->table1->text(0, 3), QStringLiteral("EXCHANGE"));

    ctrl->fkeyEvent(3);
    EXPECT_EQ(header(2), QStringLiteral("T/P"));
    EXPECT_EQ(ui->table1->text(0, 2), QStringLiteral("3160.00"));
    EXPECT_EQ(CommonData::instance()->priceKind, QStringLiteral("2"));
    // A row added afterwards shows the trade price too; a missing remark
    // shows the placeholder.
    search("90119", "0A010", "");
    ASSERT_EQ(ui->table1->numRows(), 2);
    EXPECT_EQ(ui->table1->text(1, 2), QStringLiteral("1.68"));
    EXPECT_EQ(ui->table1->text(1, 3), QStringLiteral("@@@@@@@@@@"));
    ctrl->fkeyEvent(4);
    EXPECT_EQ(ui->table1->text(0, 2), QStringLiteral("2370.00"));
    EXPECT_EQ(ui->table1->text(1, 2), QStringLiteral("1.26"));
    ctrl->fkeyEvent(2);
    EXPECT_EQ(ui->table1->text(1, 2), QStringLiteral("2.10"));

    // A number that is not in the price file: placeholders.
    search("11111", "22222", "");
    ASSERT_EQ(ui->table1->numRows(), 3);
    EXPECT_EQ(ui->table1->text(2, 2), QStringLiteral("@@@@@@@@"));
    EXPECT_EQ(ui->table1->text(2, 1), QString(20, QLatin1Char('@')));
    shot("G20401");

    ctrl->menuEvent(54);
    EXPECT_TRUE(boxes.contains(QStringLiteral("MB204101")));
    const QByteArray printed = readFile(QStringLiteral("kaldor/TEMP/G20401.PRN"));
    EXPECT_EQ(printed, golden("G20401.PRN", printed));
}

// As a clerk works on the overseas screen: the window shown and active,
// the pieces of each part number typed where the focus is, Return there.
// Each row comes, the focus is back on the first piece and the event loop
// has nothing left to do.
TEST_F(G20401Test, PartNumbersTypedOneAfterTheOtherLeaveTheFocusOnTheFirstPiece)
{
    open();
    using namespace livewindow;
    ASSERT_TRUE(showActive(window->getWindow()));
    ASSERT_TRUE(QTest::qWaitFor([] { return !InputGrab::isActive(); }, 2000));
    const struct {
        const char* pieces[2];
        const char* number;
    } steps[] = {{{"19001", "54e00"}, "19001-54E00"}, {{"90119", "0a010"}, "90119-0A010"}};
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(steps[n].number);
        EXPECT_TRUE(QTest::qWaitFor([this] { return ui->IN001->hasFocus(); }, 2000)) << focusName().toStdString();
        // A full piece moves the focus on.
        typeIntoFocus(QLatin1String(steps[n].pieces[0]));
        EXPECT_TRUE(ui->IN002->hasFocus()) << focusName().toStdString();
        typeIntoFocus(QLatin1String(steps[n].pieces[1]));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->table1->numRows() == n + 1; }, 2000)) << message().toStdString();
        EXPECT_EQ(ui->table1->text(n, 0), QLatin1String(steps[n].number));
        EXPECT_TRUE(QTest::qWaitFor([this] { return ui->IN001->hasFocus(); }, 2000)) << focusName().toStdString();
        EXPECT_EQ(restlessFor(400), 0);
        EXPECT_TRUE(ui->IN001->hasFocus()) << focusName().toStdString();
    }
    EXPECT_LE(ui->table1->findChildren<QLineEdit*>().size(), 1);
}

TEST_F(G20401Test, PartNumberPiecesAndDuplicates)
{
    open();
    const struct {
        const char* a;
        const char* b;
        const char* c;
        const char* message;
        int rows;
    } cases[] = {
        {"", "", "", "ME204101", 0},        {"1234", "56789", "", "ME204103", 0},
        {"12345", "678", "", "ME204103", 0}, {"12345", "6789", "AB", "ME204103", 0},
        {"12345", "6789", "", "MG204100", 1}, {"12345", "6789", "", "ME204102", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "-" + c.b + "-" + c.c);
        search(c.a, c.b, c.c);
        EXPECT_EQ(message(), text(c.message));
        EXPECT_EQ(ui->table1->numRows(), c.rows);
    }
    EXPECT_EQ(ui->table1->text(0, 0), QStringLiteral("12345-6789"));
    // A rejected duplicate keeps the fields.
    EXPECT_EQ(ui->IN001->text(), QStringLiteral("12345"));
}

TEST_F(G20401Test, PriceFileFailureShowsAnErrorAndKeepsTheInput)
{
    open();
    for (const char* f : {"VEDAZUV3/PRICE/PRICE3.D", "VEDAZUV3/PRICE/PRICE3.IA1"})
        QFile::remove(demo->path(QLatin1String(f)));
    search("19001", "54E00", "");
    EXPECT_EQ(message(), text("ME204104"));
    EXPECT_EQ(ui->table1->numRows(), 0);
    EXPECT_EQ(ui->IN001->text(), QStringLiteral("19001"));
    QAction* print = ctrl->getMenuBar()->itemAction(9, 54);
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());
}
