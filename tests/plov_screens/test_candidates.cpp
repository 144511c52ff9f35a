// The entry of the PLOV line: the vehicle input's F6, the candidate list
// G60100 with its own search, the search by car name G60110, and the
// choice handed to the confirmation G60200.
#include "PlovFixture.h"

#include "G60100Ctrl.h"
#include "G60200Ctrl.h"

#include "MenuBar.h"
#include "ScaledImage.h"

#include "Codec.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

namespace {

using Area = DemoScreens::Area;

QStringList keys(const QList<PlovCatalogRecord>& records)
{
    QStringList out;
    for (const PlovCatalogRecord& r : records)
        out << r.text[PlovCatalogRecord::Code];
    return out;
}

} // namespace

TEST(PlovWrapping, CellTextsBreakByTheBytesBeforeEachCharacter)
{
    struct Case {
        QString text;
        int limit;
        QString wrapped;
    };
    const QString wide = QString(20, QChar(0x8ECA));   // 20 full-width characters, 40 bytes
    const Case cases[] = {
        {"A", 14, "A"},
        {"ABCDEFGHIJKLMNO", 14, "ABCDEFGHIJKLMNO"},                 // 15 single-byte characters stay
        {"ABCDEFGHIJKLMNOP", 14, "ABCDEFGHIJKLMNO\nP"},             // the 16th goes on
        {wide, 14, wide.left(8) + "\n" + wide.mid(8, 8) + "\n" + wide.mid(16)},
        {"AB\n\nCD\n", 14, "AB\nCD"},                                // empty lines and the last break go
        {"冷凍車ABCDEFGHIJ", 14, "冷凍車ABCDEFGHI\nJ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlovScreenCtrl::wrapCellText(c.text, c.limit), c.wrapped) << c.text.toStdString();
    }
    EXPECT_EQ(PlovScreenCtrl::lineCount(PlovScreenCtrl::wrapCellText(wide, 14)), 3);
}

TEST(PlovCandidates, TheVehicleInputsModelListsItsCatalogues)
{
    PlovDemo p;
    ASSERT_TRUE(p.openInput());
    p.input.edit("IN010")->setText(QStringLiteral("PKA10A"));
    p.input.fkey(6);
    ASSERT_NE(p.ctrl("G60100"), nullptr) << p.input.message().toStdString();
    auto* table = p.w<Table2>("G60100", "table1");
    // PC001 and PC004 cover the model; both in T1.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(PlovDemo::column(table, 0), (QStringList{"アルティス", "アルティス"}));
    EXPECT_EQ(PlovDemo::column(table, 3), (QStringList{"東和ボデー", "北星工業"}));
    // The catalogue names take two lines of 40 bytes: the rows are twice
    // the default height.
    EXPECT_EQ(table->item(0, 1)->text().count('\n'), 1);
    EXPECT_EQ(table->rowHeight(0), 2 * table->verticalHeader()->defaultSectionSize());
    EXPECT_EQ(p.w<QLabel>("G60100", "LB003_NOBG")->text(), QStringLiteral("KA10-ABCDF"));
    EXPECT_EQ(p.message("G60100"), PlovDemo::text("MG601001"));
    EXPECT_EQ(CommonData::instance()->plovCandidateCodes, QStringList{"PKA10A"});

    // F10 without a selected row; then the second row taken.
    p.fkey(10);
    EXPECT_EQ(p.message("G60100"), PlovDemo::text("ME601003"));
    p.clickRow("G60100", "table1", 1);
    p.fkey(10);
    auto* confirm = qobject_cast<G60200Ctrl*>(p.ctrl("G60200"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(keys(CommonData::instance()->plovCatalogs), QStringList{"PC004"});
    EXPECT_EQ(p.w<QLabel>("G60200", "LB003_NOBG")->text(), QStringLiteral("<北星工業製>"));
    EXPECT_EQ(p.w<QLabel>("G60200", "LB005_NOBG")->text(), QStringLiteral("<<2021.06～>>"));
    // PC004 has no cover picture.
    EXPECT_EQ(p.w<QLabel>("G60200", "IM001_NOBG")->text(), QStringLiteral("<No image>"));

    // Back: the choice is forgotten, the list stays.
    p.key(Qt::Key_Escape);
    EXPECT_NE(p.ctrl("G60100"), nullptr);
    EXPECT_TRUE(CommonData::instance()->plovCatalogs.isEmpty());
    EXPECT_EQ(table->rowCount(), 2);
    // Escape leaves the line: the hand-over is emptied.
    p.key(Qt::Key_Escape);
    EXPECT_EQ(p.ctrl("G60100"), nullptr);
    EXPECT_TRUE(CommonData::instance()->plovCandidates.isEmpty());
    EXPECT_TRUE(CommonData::instance()->catalogLineModelCode.isEmpty());
}

TEST(PlovCandidates, OneCatalogueOfTheModelIsTakenAtOnce)
{
    PlovDemo p;
    ASSERT_TRUE(p.openInput());
    p.input.edit("IN010")->setText(QStringLiteral("PKC30G"));
    p.input.fkey(6);
    // The list is passed by: the confirmation shows PC003 and Escape
    // returns to the vehicle input.
    EXPECT_EQ(p.ctrl("G60100"), nullptr);
    ASSERT_NE(p.ctrl("G60200"), nullptr);
    CommonData* d = CommonData::instance();
    EXPECT_EQ(keys(d->plovCatalogs), QStringList{"PC003"});
    EXPECT_EQ(d->plovDatasetKey, QStringLiteral("T1"));   // "t1" in the catalogue
    EXPECT_EQ(p.w<QLabel>("G60200", "LB001_NONE")->text(), QStringLiteral("ガンマ"));
    EXPECT_FALSE(p.w<ScaledImage>("G60200", "IM001_NOBG")->image().isNull());
    // A marked catalogue keeps the form's colours.
    EXPECT_TRUE(p.w<QLabel>("G60200", "LB001_NONE")->styleSheet().contains("170, 170, 255"));
    p.key(Qt::Key_Escape);
    EXPECT_NE(p.ctrl("G30100"), nullptr);
    EXPECT_EQ(p.ctrl("G60200"), nullptr);
}

// The five columns keep their widths, wider than the table: the table's
// scroll bar to the body builder and the production period lies above the
// message bar, where the clerk can reach it.
TEST(PlovCandidates, TheScrollBarToTheLastColumnsLiesAboveTheMessageBar)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    PlovDemo::handOver({"PKA10A"});
    p.open("G60100");
    auto* table = p.w<Table2>("G60100", "table1");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    WindowBase* screen = p.ctrl("G60100")->getWindowBase();
    QWidget* window = screen->getWindow();
    QWidget* bar = screen->getMessageBar();
    ASSERT_NE(bar, nullptr);
    QScrollBar* scroll = table->horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([scroll] { return scroll->isVisible(); }, 2000));
    const int scrollBottom = scroll->mapTo(window, QPoint(0, scroll->height())).y();
    EXPECT_LE(scrollBottom, bar->mapTo(window, QPoint(0, 0)).y());
    // Scrolled to its end, it shows the production period.
    scroll->setValue(scroll->maximum());
    QCoreApplication::processEvents();
    EXPECT_GE(table->columnViewportPosition(4), 0);
    EXPECT_LT(table->columnViewportPosition(4), table->viewport()->width());
}

TEST(PlovCandidates, ACatalogueOfAMissingDataSetIsNeverOffered)
{
    // PKA10X is covered by PC002 of T2 alone.
    PlovDemo p;
    ASSERT_TRUE(p.start());
    PlovDemo::handOver({"PKA10X"});
    p.open("G60100");
    ASSERT_NE(p.ctrl("G60100"), nullptr);
    EXPECT_EQ(p.ctrl("G60200"), nullptr);
    EXPECT_EQ(p.w<Table2>("G60100", "table1")->rowCount(), 0);
    EXPECT_EQ(p.message("G60100"), PlovDemo::text("ME601002"));
}

TEST(PlovCandidates, TheScreensOwnSearchByModelCode)
{
    struct Case {
        const char* typed;
        QStringList carNames;
        const char* message;
    };
    const Case cases[] = {
        {"PKA1", {}, "ME601001"},
        {"pka10", {"アルティス", "アルティス"}, "MG601001"},   // PC002 (T2) left out
        {"PKA10*", {"アルティス", "アルティス"}, "MG601001"},
        {"PKC30G", {"ガンマ"}, "MG601001"},
        {"ZZZZZ", {}, "ME601002"},
    };
    PlovDemo p;
    ASSERT_TRUE(p.start());
    PlovDemo::handOver({""});
    p.open("G60100");
    ASSERT_NE(p.ctrl("G60100"), nullptr);
    EXPECT_EQ(p.message("G60100"), PlovDemo::text("MG601000"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* in = p.w<QLineEdit>("G60100", "IN001");
        in->clear();
        in->setFocus();
        QTest::keyClicks(in, QLatin1String(c.typed));
        EXPECT_EQ(in->text(), QString::fromLatin1(c.typed).toUpper());
        p.key(Qt::Key_Return);
        auto* table = p.w<Table2>("G60100", "table1");
        EXPECT_EQ(PlovDemo::column(table, 0), c.carNames);
        EXPECT_EQ(p.message("G60100"), PlovDemo::text(c.message));
        EXPECT_EQ(table->isEnabled(), !c.carNames.isEmpty());
    }
    // F1 empties everything.
    p.fkey(1);
    EXPECT_TRUE(p.w<QLineEdit>("G60100", "IN001")->text().isEmpty());
    EXPECT_EQ(p.w<Table2>("G60100", "table1")->rowCount(), 0);
    EXPECT_EQ(p.message("G60100"), PlovDemo::text("MG601000"));
}

TEST(PlovCandidates, TheKeyHandedOnIsThatOfTheCatalogueChosen)
{
    // Two catalogues that look alike in the list, in two data sets: the
    // key handed on belongs to the first record, the one shown next.
    PlovDemo p("[DatasetSA04]\r\nT2=,C,HD,20240401\r\n");
    const QByteArray rows =
        kaldor::toSjis(QStringLiteral("\"PC001\",\"アルティス\",\"冷凍車\",\"冷凍車A\",\"PKA10A\",\"東和\",\"2021\",\"1\",\"1\",\"T1\",\"\"\r\n"
                                      "\"PC009\",\"アルティス\",\"冷凍車\",\"冷凍車A\",\"PKA10A\",\"東和\",\"2021\",\"1\",\"1\",\"T2\",\"\"\r\n"
                                      "\"PC004\",\"アルティス\",\"冷凍車\",\"冷凍車B\",\"PKA10A\",\"北星\",\"2021\",\"1\",\"1\",\"T1\",\"\"\r\n"));
    ASSERT_TRUE(p.write(p.plov() + "catalog.csv", rows));
    ASSERT_TRUE(p.write(p.plov() + "typelist.csv", "\"PC001\",\"PKA10A\"\r\n\"PC009\",\"PKA10A\"\r\n\"PC004\",\"PKA10A\"\r\n"));
    ASSERT_TRUE(p.start());
    PlovDemo::handOver({"PKA10A"});
    p.open("G60100");
    auto* table = p.w<Table2>("G60100", "table1");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 3);
    p.clickRow("G60100", "table1", 0);
    p.fkey(10);
    ASSERT_NE(p.ctrl("G60200"), nullptr);
    CommonData* d = CommonData::instance();
    EXPECT_EQ(keys(d->plovCatalogs), (QStringList{"PC001", "PC009"}));
    EXPECT_EQ(d->plovDatasetKey, QStringLiteral("T1"));
}

TEST(PlovNameSearch, CarAndSpecialVehicleNamesHandTheirCataloguesBack)
{
    struct Case {
        int car;                 // row of cnamelist.csv
        QStringList specials;    // the special-vehicle names shown
        int special;             // the row confirmed (-1 none: F8 refused)
        QStringList back;        // the catalogues G60100 then lists
        const char* message;     // on G60100
    };
    const Case cases[] = {
        {0, {"冷凍車", "ダンプ"}, 0, {"PC001", "PC004"}, "MG601001"},
        {0, {"冷凍車", "ダンプ"}, 1, {}, "ME601102"},       // only in T2
        {1, {"高所作業車"}, 0, {"PC003"}, "MG601001"},
        {2, {}, -1, {}, nullptr},                           // no special vehicle of the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car * 10 + c.special);
        PlovDemo p;
        ASSERT_TRUE(p.start());
        PlovDemo::handOver({"PKA10A"});
        p.open("G60100");
        p.fkey(7);
        ASSERT_NE(p.ctrl("G60110"), nullptr);
        EXPECT_EQ(p.message("G60110"), PlovDemo::text("MG601101"));
        EXPECT_EQ(PlovDemo::column(p.w<Table2>("G60110", "table1"), 0),
                  (QStringList{"アルティス", "ガンマ", "ベータ"}));
        p.clickRow("G60110", "table1", c.car);
        auto* specials = p.w<Table2>("G60110", "table2");
        EXPECT_EQ(PlovDemo::column(specials, 0), c.specials);
        EXPECT_EQ(specials->isEnabled(), !c.specials.isEmpty());
        p.fkey(8);
        EXPECT_EQ(p.message("G60110"), PlovDemo::text("ME601101"));
        if (c.special < 0)
            continue;
        p.clickRow("G60110", "table2", c.special);
        p.fkey(8);
        EXPECT_EQ(p.ctrl("G60110"), nullptr);
        EXPECT_EQ(keys(CommonData::instance()->plovCatalogs), c.back);
        EXPECT_EQ(p.w<Table2>("G60100", "table1")->rowCount(), int(c.back.size()));
        EXPECT_EQ(p.message("G60100"), PlovDemo::text(c.message));
    }
}

TEST(PlovNameSearch, GoingBackWithoutAResultKeepsTheList)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    PlovDemo::handOver({"PKA10A"});
    p.open("G60100");
    ASSERT_EQ(p.w<Table2>("G60100", "table1")->rowCount(), 2);
    p.fkey(7);
    ASSERT_NE(p.ctrl("G60110"), nullptr);
    p.fkey(2);
    EXPECT_EQ(p.ctrl("G60110"), nullptr);
    EXPECT_EQ(p.message("G60100"), PlovDemo::text("MG601000"));
    EXPECT_EQ(p.w<Table2>("G60100", "table1")->rowCount(), 2);
}
