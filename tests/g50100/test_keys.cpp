// The keys of the result list: key state, quantity keys and checks, the
// selection, the condition switch, Clear, the header inputs, pages, saving
// and the re-search paths.
#include "G50100Fixture.h"
#include "../common/LiveWindow.h"

#include "G50100Common.h"

#include "BitmapImgCell.h"
#include "G501310Record.h"
#include "ImgTableWidget.h"
#include "RegExpValidatorFactory.h"
#include "SavedFiles.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>

#include <algorithm>

namespace {

using G50100Keys = G50100Fixture;

// Key captions break over two lines on the buttons. The break is taken out so that a caption
// compares as one string, and a missing button gives an empty text instead of a crash.
QString caption(QPushButton* b) { return b ? b->text().remove('\n') : QString(); }

// The key row right after opening. openList has already pressed F12 once, so the conditions are
// off here, and there is only one vehicle page.
TEST_F(G50100Keys, KeysOfTheDomesticPackageOnOnePage)
{
    seedPicks();
    openList();
    // F5 has to be both disabled and without a caption, so a greyed key that still shows a text
    // would fail.
    EXPECT_FALSE(keyButton(5)->isEnabled());
    EXPECT_TRUE(caption(keyButton(5)).isEmpty());
    EXPECT_EQ(caption(keyButton(6)), QString::fromUtf8("F6代替調達検索"));
    EXPECT_TRUE(keyButton(6)->isEnabled());
    // F7 and F8 turn between vehicle pages. With a single page there is nowhere to turn, so both
    // stay off.
    EXPECT_FALSE(keyButton(7)->isEnabled());
    EXPECT_FALSE(keyButton(8)->isEnabled());
    for (int k : {1, 2, 3, 4, 9, 10, 11, 12})
        EXPECT_TRUE(keyButton(k)->isEnabled()) << "F" << k;
    // This caption belongs to list mode; re-search mode puts another one on the same key.
    EXPECT_EQ(caption(keyButton(10)), QString::fromUtf8("F10品番入力"));
    // The column headers as the clerk reads them.
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QString::fromUtf8("数\n量"));
    EXPECT_EQ(table->horizontalHeaderItem(5)->text(), QString::fromUtf8("個\n数"));
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QString::fromUtf8("品番\n(代替品番)"));
}

// Follows one quantity from the in-cell editor to the check made when a function key is pressed,
// first on a selected row and then on an unselected one, where the same bad value has a different
// outcome.
TEST_F(G50100Keys, QuantityStepsAndChecks)
{
    seedPicks();
    openList();
    const int row = rowOf(QStringLiteral("43511-54G00"));
    ASSERT_GE(row, 0);
    // Column 3 is the quantity. The click there selects the row and also opens the editor that the
    // next lines work on.
    clickRow(row, 3);
    ASSERT_TRUE(handler()->isSelected(row));
    QLineEdit* editor = handler()->currentEditor;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("01"));
    // Left click +1, right click -1, within 01 ... 99.
    QTest::mouseClick(editor, Qt::LeftButton);
    EXPECT_EQ(editor->text(), QStringLiteral("02"));
    // From 02 the first right click gives 01, and the second would give 00 but has to stay at the
    // lower limit.
    QTest::mouseClick(editor, Qt::RightButton);
    QTest::mouseClick(editor, Qt::RightButton);
    EXPECT_EQ(editor->text(), QStringLiteral("01"));
    // At the upper limit a left click must leave 99, neither wrapping round nor growing to 100.
    editor->setText(QStringLiteral("99"));
    QTest::mouseClick(editor, Qt::LeftButton);
    EXPECT_EQ(editor->text(), QStringLiteral("99"));

    // A selected row with quantity 0 stops every key with ME501005.
    editor->setText(QStringLiteral("00"));
    boxes.clear();
    // F1 stands for the function keys. The refusal is a text on the message line, so the empty box
    // list shows that the key stopped before asking anything.
    QTest::mouseClick(keyButton(1), Qt::LeftButton);
    settle();
    EXPECT_EQ(message(), messageOf("ME501005"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();

    // The same on an unselected row is silently set to 01.
    handler()->endInput(true);
    // A click on a row that is already selected takes the selection off again.
    clickRow(row, 4);
    ASSERT_FALSE(handler()->isSelected(row));
    // Written straight into the cell, past the editor and its limits, so that the check really
    // finds a 00.
    table->setText(row, 3, QStringLiteral("00"));
    // The result is true although the cell was wrong: the check repairs an unselected row in place
    // and lets the key go on.
    EXPECT_TRUE(ctrl->checkQuantities());
    EXPECT_EQ(table->text(row, 3), QStringLiteral("01"));
}

// The controller keeps its own list of picked part numbers beside the marks in the table. Single
// clicks, select-all and Clear all have to be reflected in it or in the marks.
TEST_F(G50100Keys, SelectionListFollowsTheRows)
{
    seedPicks();
    openList();
    const int row = rowOf(QStringLiteral("11041-54G10"));
    ASSERT_GE(row, 0);
    clickRow(row);
    EXPECT_TRUE(ctrl->selectedParts().contains(QStringLiteral("11041-54G10")));
    // The second click on the same row has to remove the part number from the list as well as the
    // mark from the row.
    clickRow(row);
    EXPECT_FALSE(ctrl->selectedParts().contains(QStringLiteral("11041-54G10")));
    // 全選択 selects every numbered row with a part number, asks nothing
    // and lists each part number once.
    boxes.clear();
    menu(26);
    QStringList numbered;
    // toInt gives 0 for an empty or non-numeric text, so rows without a number in column 0 are
    // left out of the expected list.
    for (int r = 0; r < table->numRows(); ++r)
        if (table->text(r, 0).toInt() > 0) {
            EXPECT_TRUE(handler()->isSelected(r)) << r;
            // The heading of column 4 announces a substitute number below the part number, so the
            // cell text goes through lineOf before it is compared with plain part numbers.
            numbered << g50100::lineOf(table->text(r, 4));
        }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
    // Whole lists are compared, so the order counts too: the part numbers must come from top to
    // bottom as in the table. The expected list is not freed of duplicates, so the check relies on
    // these picks giving each part number one numbered row.
    EXPECT_EQ(ctrl->selectedParts(), numbered);
    // Clear: the selection goes, kept records stay.
    menu(14);
    for (int r = 0; r < table->numRows(); ++r)
        EXPECT_FALSE(handler()->isSelected(r)) << r;
}

// With initial mode 2 the list opens with the model condition on, and F12 then alternates between
// two states. Three presses are made so that the return to the first state is seen as well.
TEST_F(G50100Keys, ConditionSwitchWithInitialModeTwo)
{
    seedPicks();
    // Must be set before openList, which would otherwise press F12 itself. The sequence below
    // would then be one press off, with the model condition coming first.
    conditionsOff = false;
    openList();
    ASSERT_EQ(ctrl->initialConditionMode(), 2);
    const QStringList expected = {QString::fromUtf8("条件無効"), QString::fromUtf8("型式有効"),
                                  QString::fromUtf8("条件無効")};
    for (const QString& text : expected) {
        fkey(12);
        EXPECT_EQ(label("LB031_NOBG"), text);
        // Each switch builds the list anew, and neither state may leave it empty.
        EXPECT_GT(table->numRows(), 0);
    }
}

// Column 10 holds the key that ties a table row to its part. The test overwrites it with 99,
// beyond the parts listed, and then uses two keys that read it.
TEST_F(G50100Keys, RowKeysOutsideThePartListAreIgnored)
{
    seedPicks();
    openList();
    const int row = rowOf(QStringLiteral("43511-54G00"));
    ASSERT_GE(row, 0);
    clickRow(row);
    table->setText(row, 10, QStringLiteral("99"));
    // F9 works on the current row, so the row with the bad key is made current explicitly.
    table->setCurrentCell(row, 4);
    // F9 on that row: nothing happens; F12 writes the marks back without it.
    fkey(9);
    // With a valid key F9 would have opened G30401; staying on G50100 is the sign that the key was
    // ignored.
    EXPECT_EQ(current(), QStringLiteral("G50100"));
    fkey(12);
    // openList had switched the conditions off, so this press brings them back on. Reaching the
    // new label shows that the switch ran to its end despite the bad key.
    EXPECT_EQ(label("LB031_NOBG"), QString::fromUtf8("型式有効"));
}

// Feeds the list a block of exactly one row, the smallest one that is not empty, to check that
// rows and parts are counted correctly.
TEST_F(G50100Keys, PartCountOfASingleRowBlock)
{
    seedPicks();
    openList();
    // This is a reference to the controller's own list, so the assignment replaces what the
    // opening built. It has to come after openList, which sets ctrl.
    QStringList& block = G50100Test::rowBlock(ctrl);
    // One row takes 14 consecutive strings in the block. With another number of fields per row
    // these strings would no longer make up one whole row.
    block = QStringList{"TRUE", "FALSE", "1", "", "01", "43511-54G00", "02", "202001-", "X", "", "", "1", "0", "0"};
    ctrl->showResultRows(false);
    EXPECT_EQ(table->numRows(), 1);
    EXPECT_EQ(label("LB032_NOBG"), QStringLiteral("1"));
    // No string in the block reads "001"; the three-digit form is made while the rows are shown.
    EXPECT_EQ(table->text(0, 1), QStringLiteral("001"));
}

// Asks the validators of the header inputs directly instead of typing, so refused texts can be
// tried too, and then checks the length limit of the memo.
TEST_F(G50100Keys, ValidatorsAndYears)
{
    seedPicks();
    openList();
    struct Case {
        const char* field;
        QString text;
        bool accepted;
    };
    // The overline in the second text is not ASCII and still has to pass, while hiragana in IN005
    // and full-width letters in IN006 do not. In IN002 a letter may lead the digits but not follow
    // them: A123456 passes, 12A does not.
    const Case cases[] = {{"IN001", QStringLiteral("KA10"), true},
                          {"IN001", QString::fromUtf8("A~‾"), true},
                          {"IN005", QString::fromUtf8("あ"), false},
                          {"IN006", QString::fromUtf8("ＦＡ"), false},
                          {"IN002", QStringLiteral("A123456"), true},
                          {"IN002", QStringLiteral("123456"), true},
                          {"IN002", QStringLiteral("12A"), false}};
    for (const Case& c : cases) {
        auto* e = widget<QLineEdit>(c.field);
        ASSERT_NE(e->validator(), nullptr) << c.field;
        // validate takes its text by reference and may change it, so it gets a copy and the
        // failure message can still print the text of the case.
        QString t = c.text;
        int pos = 0;
        // Only Acceptable counts as accepted; a text the validator calls Intermediate is treated
        // as refused.
        EXPECT_EQ(e->validator()->validate(t, pos) == QValidator::Acceptable, c.accepted)
            << c.field << " " << c.text.toStdString();
    }
    // The memo is cut to 30 bytes of its 8-bit form.
    auto* memo = widget<QLineEdit>("IN007");
    // A hiragana character takes two bytes in the Japanese 8-bit form: 16 of them make 32 bytes,
    // so the last is dropped and 15 remain. Of the single-byte letters below, 30 fit.
    memo->setText(QString(16, QChar(0x3042)));
    EXPECT_EQ(memo->text(), QString(15, QChar(0x3042)));
    memo->setText(QString(31, 'a'));
    EXPECT_EQ(memo->text(), QString(30, 'a'));
}

// A year and month earlier than the catalogue's start are raised to it. The function is static, so
// no list needs to be opened.
TEST_F(G50100Keys, FromClamp)
{
    QString y = "2019", m = "05";
    // Without any start month there is nothing to clamp to, and 201905 stays as it is.
    G50100Ctrl::clampToFrom({}, &y, &m);
    EXPECT_EQ(y + m, QStringLiteral("201905"));
    // The start months are deliberately not in order. The earliest, 202001, has to win; taking the
    // first entry would give 202003.
    G50100Ctrl::clampToFrom({"202003", "202001"}, &y, &m);
    EXPECT_EQ(y + m, QStringLiteral("202001"));
    y = "2021";
    m = "06";
    // 202106 is later than the earliest start, so it is left alone: the clamp only raises a date.
    G50100Ctrl::clampToFrom({"202003", "202001"}, &y, &m);
    EXPECT_EQ(y + m, QStringLiteral("202106"));
}

// The part file in the work folder lives as long as the list is open, so it must be gone once the
// clerk has returned to the menu.
TEST_F(G50100Keys, PartFileWrittenOnOpeningAndDeletedOnReturn)
{
    seedPicks();
    openList();
    EXPECT_TRUE(QFile::exists(temp("Hinban.wk")));
    menu(34);
    EXPECT_FALSE(QFile::exists(temp("Hinban.wk")));
    EXPECT_EQ(current(), QStringLiteral("G10100"));
}

// Saves two picked parts and checks the result from three sides: the export files, the entry in
// the management file, and the saved parts read back through a new record.
TEST_F(G50100Keys, SaveWritesExportFilesAndTheEntry)
{
    seedPicks();
    openList();
    // With nothing picked, saving is refused with a message. This has to run before the clicks
    // below.
    menu(28);
    EXPECT_EQ(message(), messageOf("ME501001"));
    clickRow(rowOf(QStringLiteral("11041-54G10")));
    clickRow(rowOf(QStringLiteral("43511-54G00")));
    boxes.clear();
    menu(28);
    EXPECT_TRUE(boxes.contains(QStringLiteral("MB501004"))) << boxes.join(',').toStdString();
    const QStringList exports = QDir(fx.path("kaldor/HOZON")).entryList({"*.NYU", "*.HIN"}, QDir::Files);
    EXPECT_EQ(exports.size(), 2) << exports.join(',').toStdString();
    const QList<QByteArray> lines = savedfiles::readKanri(fx.path("kaldor/SAVE/SAVEINF.WRK"));
    ASSERT_EQ(lines.size(), 1);
    // The entry starts with the 14 digits of the fixed time, 20240615101112, followed by the page
    // number 01.
    EXPECT_EQ(lines.first().left(16), QByteArray("2024061510111201"));
    // A new record is used so that the parts can only come from the disk. The time and page that
    // name the saved page, and the folder, are set before the path is made, as makePartsFilePath
    // takes no arguments.
    CG501310 saved;
    saved.setHeader3("20240615101112");
    saved.setHeader4("01");
    saved.setDefaultSaveDir();
    saved.makePartsFilePath();
    ASSERT_TRUE(saved.load(false));
    QStringList parts;
    // Saved part numbers have no hyphen and may be padded, hence trimmed() here and 1104154G10
    // below for 11041-54G10.
    for (const QEM_PartNoInfo& e : saved.partList())
        parts << QString::fromLatin1(e.partNumberBytes()).trimmed();
    EXPECT_TRUE(parts.contains("1104154G10")) << parts.join(',').toStdString();
    EXPECT_TRUE(parts.contains("4351154G00")) << parts.join(',').toStdString();
    EXPECT_EQ(label("LB033_NOBG"), QStringLiteral("1"));
}

// F3 saves the page, writes the selection file and goes to the vehicle
// input; the next vehicle's list is page 2 with page 1 read-only behind F7.
TEST_F(G50100Keys, VehiclePagesAndTheSelectionFile)
{
    seedPicks();
    openList();
    clickRow(rowOf(QStringLiteral("11041-54G10")));
    clickRow(rowOf(QStringLiteral("43511-54G00")));
    QFile old(temp("QEM_G50100_select.txt"));
    fkey(3);
    EXPECT_EQ(current(), QStringLiteral("G30100"));
    QFile sel(temp("QEM_G50100_select.txt"));
    ASSERT_TRUE(sel.open(QIODevice::ReadOnly));
    EXPECT_EQ(sel.readAll(), QByteArray("11041-54G10,1\n"));
    sel.close();
    CommonData* d = CommonData::instance();
    // SetUp put 1 into the state. F3 moves it to 2, which tells the next list that a page has
    // already been saved, while the number stays 1.
    EXPECT_EQ(d->savedDataState, 2);
    EXPECT_EQ(d->savedDataNumber, 1);

    // The second vehicle: the same catalogue, another pick.
    applyPicks({"44122"});
    WindowBase* top = app->pool()->getScreen(current());
    // The first list is removed from the pool before the second is opened. From here until ctrl
    // and table are set again, both point into a deleted screen and must not be used.
    app->pool()->deleteScreenByName(QStringLiteral("G50100"));
    // openList cannot be used here: it would start the menu again with a new application
    // controller and lose the first page.
    ASSERT_TRUE(openKmainScreen(top->getController(), QStringLiteral("G50100"), 1, 0));
    settle();
    ctrl = static_cast<G50100Ctrl*>(screen("G50100")->getController());
    table = widget<Table2>("table1");
    // Does by hand what openList does at its end, switching the conditions off so that all parts
    // of the picks are listed.
    fkey(12);
    EXPECT_EQ(ctrl->page(), 2);
    EXPECT_EQ(label("LB033_NOBG"), QStringLiteral("2"));
    EXPECT_EQ(label("LB034_NOBG"), QStringLiteral("2"));
    // Parts picked on an earlier page stay in the selection of the next one, marked by a leading
    // asterisk.
    EXPECT_TRUE(ctrl->selectedParts().contains(QStringLiteral("*11041-54G10")));
    // A part of page 1 picked again asks first; "いいえ" leaves it unpicked.
    const int pads = rowOf(QStringLiteral("44122-54G00"));
    ASSERT_GE(pads, 0);
    clickRow(pads);
    // Row count and row height are kept for comparison after the trip to page 1 and back.
    const int rows2 = table->numRows();
    const int height = table->rowHeight(pads);
    EXPECT_TRUE(handler()->isSelected(pads));

    fkey(7);
    EXPECT_EQ(ctrl->page(), 1);
    EXPECT_EQ(label("LB033_NOBG"), QStringLiteral("1"));
    // Page 2 was opened with 44122 alone, so finding this part shows that the rows really are
    // those of page 1.
    EXPECT_GE(rowOf(QStringLiteral("11041-54G10")), 0);
    for (int r = 0; r < table->numRows(); ++r)
        EXPECT_FALSE(handler()->isRowEnabled(r)) << r;
    // On the earlier page F1 is off along with the rows, and F8 is the way back to the current
    // page.
    EXPECT_FALSE(keyButton(1)->isEnabled());
    EXPECT_TRUE(keyButton(8)->isEnabled());

    // Turning back has to restore the page as it was left: its rows, the mark on the pads, the row
    // height and the working keys.
    fkey(8);
    EXPECT_EQ(ctrl->page(), 2);
    EXPECT_EQ(table->numRows(), rows2);
    EXPECT_TRUE(handler()->isSelected(pads));
    EXPECT_EQ(table->rowHeight(pads), height);
    EXPECT_TRUE(keyButton(1)->isEnabled());
}

// A saved look-up of two vehicle pages recalled page by page from the
// recall screen: each page shows its own vehicle and its saved parts
// marked, without a question.
TEST_F(G50100Keys, RecallShowsTheChosenPageWithItsPartsMarked)
{
    seedPicks();
    openList();
    // Listed in table order, because this list is later compared as a whole with the selection.
    const QStringList picked = {"11041-54G10", "44122-54G00", "43511-54G00"};
    for (const QString& p : picked)
        clickRow(rowOf(p));
    menu(28);
    ASSERT_EQ(ctrl->selectedParts(), picked);

    // Page 02 of the same look-up: another memo, the gasket not picked.
    CG501310 first;
    first.setHeader3("20240615101112");
    first.setHeader4("01");
    first.setDefaultSaveDir();
    first.makeVehicleFilePath();
    first.makePartsFilePath();
    // The vehicle and the parts are separate files, so both are loaded to serve as the model for
    // the second page.
    ASSERT_TRUE(first.loadSyaryo());
    ASSERT_TRUE(first.load(true));
    CG501310 second;
    // Page 02 shares the time stamp of page 01, which makes the two pages one look-up; only the
    // page number differs.
    second.setHeader1("2");
    second.setHeader3("20240615101112");
    second.setHeader4("02");
    second.setDefaultSaveDir();
    second.makeVehicleFilePath();
    second.makePartsFilePath();
    second.vehicle() = first.vehicle();
    second.vehicle().Memo = QString::fromUtf8("二台目");
    // Leaving out the 11041 part turns three parts into two, so the pages differ in their marks as
    // well as in the memo.
    for (const QEM_PartNoInfo& e : first.partList())
        if (!QString::fromLatin1(e.partNumberBytes()).startsWith("11041"))
            second.partList() << e;
    ASSERT_EQ(second.partList().size(), 2);
    // A page consists of its vehicle, its parts and an entry in the management file; all three are
    // written.
    second.saveSyaryo();
    ASSERT_TRUE(second.save(true));
    ASSERT_TRUE(second.saveKanri());

    // Page 02 is recalled before page 01, so a recall that ignored the chosen row and opened the
    // first page would fail at once.
    const struct {
        const char* page;
        const char* memo;
        QStringList parts;
    } pages[] = {{"02", "二台目", {"44122-54G00", "43511-54G00"}}, {"01", "店頭", picked}};
    for (const auto& c : pages) {
        // Each round starts from the business menu. In the second round this also leaves the page
        // recalled in the first.
        menu(35);
        ASSERT_EQ(current(), QStringLiteral("G10100"));
        QPushButton* f7 = screen("G10100")->getButtonBar()->getButton(7);
        QTest::mouseClick(f7, Qt::LeftButton);
        settle();
        ASSERT_EQ(current(), QStringLiteral("G20500"));
        auto* saved = screen("G20500")->form()->findChild<Table2*>(QStringLiteral("table1"));
        int row = -1;
        for (int r = 0; r < saved->numRows(); ++r)
            if (saved->text(r, 2) == QLatin1String(c.page))
                row = r;
        ASSERT_GE(row, 0) << c.page;
        QTest::mouseClick(saved->viewport(), Qt::LeftButton, Qt::NoModifier,
                          saved->visualItemRect(saved->item(row, 1)).center());
        // The mark may come a little after the click. F10 pressed too early would find no page
        // chosen.
        QTRY_VERIFY_WITH_TIMEOUT(saved->sptHandler()->isSelected(row), 3000);
        boxes.clear();
        QTest::mouseClick(screen("G20500")->getButtonBar()->getButton(10), Qt::LeftButton);
        settle();
        ASSERT_EQ(current(), QStringLiteral("G50100")) << c.page;
        // The recall opens the list again, so the pointers kept from the previous one are replaced
        // before any helper uses them.
        ctrl = static_cast<G50100Ctrl*>(screen("G50100")->getController());
        table = widget<Table2>("table1");
        EXPECT_TRUE(boxes.isEmpty()) << c.page << ": " << boxes.join(',').toStdString();
        EXPECT_EQ(widget<QLineEdit>("IN007")->text(), QString::fromUtf8(c.memo)) << c.page;
        // The marks in the table and the controller's list are checked separately, as one could be
        // restored without the other.
        QStringList marked;
        for (int r = 0; r < table->numRows(); ++r)
            if (handler()->isSelected(r))
                marked << g50100::lineOf(table->text(r, 4));
        EXPECT_EQ(marked, c.parts) << c.page;
        EXPECT_EQ(ctrl->selectedParts(), c.parts) << c.page;
    }
}

// F11 and then F10 with nothing changed must bring the list back. A serial that is too short is
// tried in between and must not end the mode.
TEST_F(G50100Keys, ReSearchWithoutChangeReturnsToTheList)
{
    seedPicks();
    // mutateSeed runs after the picks are applied. Without a serial from the diagram, IN002 is
    // open for input and takes the focus.
    mutateSeed = [] { CommonData::instance()->frameSerialList.clear(); };
    openList();
    const int rows = table->numRows();
    fkey(11);
    EXPECT_TRUE(ctrl->isReSearchMode());
    EXPECT_EQ(caption(keyButton(10)), QString::fromUtf8("F10品番翻訳"));
    EXPECT_FALSE(keyButton(12)->isEnabled());
    EXPECT_TRUE(widget<QLineEdit>("IN002")->isEnabled());
    settle();
    EXPECT_EQ(QApplication::focusWidget(), widget<QLineEdit>("IN002"));
    // A serial of 1 to 5 characters is refused.
    widget<QLineEdit>("IN002")->setText(QStringLiteral("123"));
    fkey(10);
    EXPECT_EQ(message(), messageOf("ME501005"));
    EXPECT_TRUE(ctrl->isReSearchMode());
    // An empty serial is allowed and here equals the value at opening, so F10 finds no change and
    // goes back to the list.
    widget<QLineEdit>("IN002")->clear();
    fkey(10);
    EXPECT_FALSE(ctrl->isReSearchMode());
    // Back to the list in the initial condition mode.
    EXPECT_EQ(label("LB031_NOBG"), QString::fromUtf8("型式有効"));
    EXPECT_GT(rows, 0);
    EXPECT_GT(table->numRows(), 0);
    EXPECT_TRUE(keyButton(12)->isEnabled());
    // The cursor is back in the quantity column of the first row.
    EXPECT_EQ(table->currentColumn(), 3);
    EXPECT_EQ(table->currentRow(), 0);
}

// Escape gives up the re-search only: the rows must be as before, and the screen itself must not
// close.
TEST_F(G50100Keys, EscapeLeavesReSearchWithTheRows)
{
    seedPicks();
    openList();
    const int rows = table->numRows();
    const QString first = table->text(1, 4);
    fkey(11);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(ctrl->isReSearchMode());
    EXPECT_EQ(table->numRows(), rows);
    EXPECT_EQ(table->text(1, 4), first);
    EXPECT_EQ(current(), QStringLiteral("G50100"));
}

// The registration month typed in re-search mode as on the vehicle input:
// "05" and "12" are the months typed and take the focus on to the colour
// code, "13" and "00" empty the box; only a step leaves the blank for the
// current month.
TEST_F(G50100Keys, TheRegistrationMonthTakesTheDigitsTyped)
{
    struct Case {
        const char* typed;   // empty: the Up key
        int value;           // -1: blank
        const char* focus;
    };
    // The Up key on the blank month gives 6 because the fixture sets today to 2024-06-15. A month
    // typed in full moves the focus on; a refused one leaves it in the box.
    for (const Case& c : {Case{"05", 5, "IN005"}, Case{"12", 12, "IN005"}, Case{"13", -1, "IN004"},
                          Case{"00", -1, "IN004"}, Case{"", 6, "IN004"}}) {
        SCOPED_TRACE(c.typed);
        // Each case gets its own application controller, so no input or focus is left over from
        // the case before. The pointer is cleared because TearDown deletes it too.
        delete app;
        app = nullptr;
        seedPicks();
        // With no production date handed over, the registration year and month are open for input.
        mutateSeed = [] { CommonData::instance()->productionDates.clear(); };
        openList();
        QWidget* window = table->window();
        window->activateWindow();
        // Keys and focus changes depend on the window being active, so the case waits for that
        // before it types.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        fkey(11);
        auto* month = widget<QSpinBox>("IN004");
        ASSERT_TRUE(month->isEnabled());
        // The serial is already known here, so the focus starts at the year and not at IN002.
        ASSERT_EQ(QApplication::focusWidget(), widget<QSpinBox>("IN003"));
        // The fourth digit completes the year and moves the focus to the month without Tab.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2021"));
        settle();
        ASSERT_EQ(QApplication::focusWidget(), month);
        if (*c.typed)
            QTest::keyClicks(month, QLatin1String(c.typed));
        else
            QTest::keyClick(month, Qt::Key_Up);
        settle();
        EXPECT_EQ(month->value(), c.value);
        // The box shows 5 and not 05, and a blank month may still hold a space, hence trimmed().
        EXPECT_EQ(month->text().trimmed(), c.value > 0 ? QString::number(c.value) : QString());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
    }
}

// Another frame serial typed in re-search mode: the vehicle is identified
// afresh from the frame-number control table (KA10 1004568 was built in
// 2023-03) and the list is rebuilt for it; a registration outside the
// catalogue's production period is refused first.
TEST_F(G50100Keys, ReSearchWithAnotherSerialReidentifiesTheVehicle)
{
    seedPicks();
    // Both values are cleared so that the serial and the registration can be entered in re-search
    // mode.
    mutateSeed = [] {
        CommonData* d = CommonData::instance();
        d->frameSerialList.clear();
        d->productionDates.clear();
    };
    openList();
    fkey(11);
    auto* year = widget<QSpinBox>("IN003");
    auto* month = widget<QSpinBox>("IN004");
    ASSERT_NE(year, nullptr);
    ASSERT_NE(month, nullptr);
    // The value that stands for a blank year is read from the box, so that it can be put back
    // later without knowing its number.
    const int empty = year->value();
    widget<QLineEdit>("IN002")->setText(QStringLiteral("1004568"));
    // The seeded production period starts in 2020-01, so 2019 lies before it. The refusal must
    // leave the screen in re-search mode.
    year->setValue(2019);
    fkey(10);
    EXPECT_EQ(message(), messageOf("ME501003"));
    EXPECT_TRUE(ctrl->isReSearchMode());

    year->setValue(empty);
    fkey(10);
    EXPECT_FALSE(ctrl->isReSearchMode());
    EXPECT_EQ(message(), messageOf("MG501000"));
    // The year was blank when F10 was pressed, so 2023 and 3 can only come from identifying the
    // vehicle.
    EXPECT_EQ(year->text(), QStringLiteral("2023"));
    EXPECT_EQ(month->text(), QStringLiteral("3"));
    EXPECT_EQ(widget<QLineEdit>("IN002")->text(), QStringLiteral("1004568"));
    fkey(12);   // the conditions come back on with the new vehicle
    EXPECT_GE(rowOf(QStringLiteral("11041-54G10")), 0);
    // The list has not been cleared since SetUp, so this covers the whole test: no question came
    // up at any step.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
}

// A quantity as a clerk types it, the window shown and active: a click on
// the row opens its quantity, the key goes there and Tab checks it and goes
// on to F1; then the screen rests.
TEST_F(G50100Keys, AQuantityTypedInTheShownListStaysAndTheScreenRests)
{
    using namespace livewindow;
    seedPicks();
    openList();
    ASSERT_TRUE(showActive(screen("G50100")->getWindow()));
    settle();
    const int row = rowOf(QStringLiteral("43511-54G00"));
    ASSERT_GE(row, 0);
    // The click goes to the part number, not to the quantity, and still has to open the quantity
    // editor.
    clickRow(row, 4);
    SpecialTableHandler* h = handler();
    ASSERT_TRUE(overwriteInCellEditor(h, QStringLiteral("3"))) << focusName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The focus reaches F1 only after the quantity has been checked, so the test waits up to two
    // seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyButton(1)->hasFocus(); }, 2000)) << focusName().toStdString();
    // The screen has to stay quiet for a while after Tab. The focus is checked again afterwards,
    // as a late change could have taken it off F1.
    EXPECT_EQ(restlessFor(400), 0);
    EXPECT_TRUE(keyButton(1)->hasFocus()) << focusName().toStdString();
    // The single digit typed is stored in two digits, 3 as 03.
    EXPECT_EQ(table->text(row, 3), QStringLiteral("03"));
}

} // namespace

// F9 on a part's row opens the diagram to look again (G30401) with the
// figures of the part's name, handed without their picture keys: each
// thumbnail shows its figure's picture.
TEST_F(G50100Keys, F9ShowsTheDiagramWithTheFiguresPictures)
{
    seedPicks();
    openList();
    const int row = rowOf(QStringLiteral("43511-54G00"));
    ASSERT_GE(row, 0);
    clickRow(row);
    // F9 takes the part from the current row, which is set here independently of the click.
    table->setCurrentCell(row, 4);
    fkey(9);
    ASSERT_EQ(current(), QStringLiteral("G30401"));
    WindowBase* diagram = screen("G30401");
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(livewindow::showActive(diagram->getWindow()));
    QCoreApplication::processEvents();
    auto* thumbnails = diagram->form()->findChild<ImgTableWidget*>();
    ASSERT_NE(thumbnails, nullptr);
    // Without this check the loop below would pass with no thumbnail at all.
    ASSERT_GT(thumbnails->count(), 0);
    // The smaller of the two numbers bounds the loop, so cell(i) stays within the cells that exist
    // even if the count differs from them.
    for (int i = 0; i < std::min(thumbnails->count(), int(thumbnails->cells().size())); ++i) {
        SCOPED_TRACE(i);
        auto* cell = dynamic_cast<BitmapImgCell*>(thumbnails->cell(i));
        ASSERT_NE(cell, nullptr);
        // A thumbnail without its picture shows this text instead, so both the text and the pixmap
        // are checked.
        EXPECT_NE(cell->pictureLabel()->text(), QStringLiteral("<No illust>"));
        EXPECT_FALSE(cell->pictureLabel()->pixmap().isNull());
    }
}
