// The chosen catalogue: its confirmation G60200, its table of contents
// G60300, its model-code and index pages G60210 and G60320 and its usage
// notes G60310.
#include "PlovFixture.h"

#include "G60200Ctrl.h"
#include "G60300Ctrl.h"
#include "G60310Ctrl.h"
#include "PlovPagesCtrl.h"

#include "EqScrollView.h"
#include "ScaledImage.h"

#include "ButtonBar.h"

#include "Codec.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// k is the position on the shown page, 1 to 20, not the entry's number: entry 22 is k = 2 on page
// 2. The number is padded to three digits, so k = 2 finds BT002.
QPushButton* entry(PlovDemo& p, int k)
{
    return p.w<QPushButton>("G60300", QStringLiteral("BT%1").arg(k, 3, 10, QLatin1Char('0')).toLatin1().constData());
}

// A position holds an entry while its stack WS001 to WS020 stands on index 0. A stack that is not
// found counts as not shown.
bool shown(PlovDemo& p, int k)
{
    auto* s = p.w<QStackedWidget>("G60300", QStringLiteral("WS%1").arg(k, 3, 10, QLatin1Char('0')).toLatin1().constData());
    return s && s->currentIndex() == 0;
}

// The mark is read from the button's colour, pure blue. The button must exist, since the pointer
// is used unchecked.
bool marked(PlovDemo& p, int k) { return entry(p, k)->palette().color(QPalette::Button) == QColor(0, 0, 255); }

} // namespace

TEST(PlovConfirmation, LongCatalogueNamesBreakOnceOnACharacterBoundary)
{
    struct Case {
        QString name;
        bool broken;
        int firstLineBytes;
    };
    // The limit is 86 bytes. 100 letters break after 86. 85 letters and three double-byte
    // characters make 91 bytes; the first of the three would take bytes 86 and 87, so it moves
    // whole to the second line. 43 double-byte characters are exactly 86 bytes and stay on one
    // line.
    const Case cases[] = {
        {QString(86, 'A'), false, 86},
        {QString(100, 'A'), true, 86},
        // Byte 86 would begin a double-byte character: the line ends after 85.
        {QString(85, 'A') + QStringLiteral("冷凍車"), true, 85},
        {QString(43, QChar(0x8ECA)), false, 86},
    };
    for (const Case& c : cases) {
        bool broken = false;
        const QString lines = G60200Ctrl::catalogueNameLines(c.name, &broken);
        EXPECT_EQ(broken, c.broken) << c.name.toStdString();
        // Without a break, section() returns the whole text, so the unbroken cases are measured
        // here too.
        EXPECT_EQ(kaldor::byteWidth(lines.section('\n', 0, 0)), c.firstLineBytes);
        // Taking the break out must give the name back, so no character may be lost or doubled at
        // the cut. The copy is needed because remove() changes its string.
        EXPECT_EQ(QString(lines).remove('\n'), c.name);
    }
}

TEST(PlovConfirmation, ShowsTheCatalogueAndItsCover)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    PlovDemo::choose(demoCatalog("PC001"));
    p.open("G60200");
    ASSERT_NE(p.ctrl("G60200"), nullptr);
    EXPECT_EQ(p.w<QLabel>("G60200", "LB001_NONE")->text(), QStringLiteral("アルティス"));
    EXPECT_EQ(p.w<QLabel>("G60200", "LB002_NONE")->text(), demoCatalog("PC001").at(3) + " ");
    EXPECT_EQ(p.w<QLabel>("G60200", "LB002_NONE")->font().pointSize(), 16);
    EXPECT_EQ(p.w<QLabel>("G60200", "LB004_NOBG")->text(), QStringLiteral("PKA10A"));
    EXPECT_FALSE(p.w<ScaledImage>("G60200", "IM001_NOBG")->image().isNull());
    // No marker: the title lines on the catalogue's own colours.
    EXPECT_TRUE(p.w<QLabel>("G60200", "LB001_NONE")->styleSheet().contains("153, 51, 102"));
    EXPECT_TRUE(p.w<QLabel>("G60200", "LB003_NOBG")->styleSheet().contains("221, 187, 187"));
    EXPECT_EQ(p.message("G60200"), PlovDemo::text("MG602000"));
}

// Field 0 of the record is the catalogue code. With a path step in it none of the five screens may
// come up, and G10100 stays, from where the loop asks for the next one.
TEST(PlovConfirmation, ACatalogueCodeThatIsNoPlainNameOpensNothing)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    for (const char* screen : {"G60200", "G60300", "G60210", "G60320", "G60310"}) {
        QStringList row = demoCatalog("PC001");
        row[0] = QStringLiteral("../PC001");
        PlovDemo::choose(row);
        p.open(screen);
        EXPECT_EQ(p.ctrl(screen), nullptr) << screen;
        EXPECT_NE(p.ctrl("G10100"), nullptr);
    }
}

TEST(PlovContents, PagesOfTwentyEntriesKeepTheirMarks)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    PlovDemo::choose(demoCatalog("PC001"));
    p.open("G60200");
    p.fkey(10);
    ASSERT_NE(p.ctrl("G60300"), nullptr);
    EXPECT_EQ(p.message("G60300"), PlovDemo::text("MG603000"));
    // 23 entries: page 1 full, F8 off, F9 on; the index exists.
    for (int k = 1; k <= 20; ++k)
        EXPECT_TRUE(shown(p, k)) << k;
    EXPECT_FALSE(p.fbutton("G60300", 8)->isEnabled());
    EXPECT_TRUE(p.fbutton("G60300", 9)->isEnabled());
    EXPECT_TRUE(p.fbutton("G60300", 11)->isEnabled());
    EXPECT_EQ(static_cast<FormattedButton*>(entry(p, 9))->formattedText(), QStringLiteral("荷室ドア, 左右"));

    // With nothing marked, F10 stays on the contents and only changes the guidance.
    p.fkey(10);
    EXPECT_EQ(p.message("G60300"), PlovDemo::text("ME603001"));

    // Entry 22 on page 2 is marked first, entry 3 on page 1 after it.
    p.fkey(9);
    EXPECT_TRUE(shown(p, 3));
    EXPECT_FALSE(shown(p, 4));
    EXPECT_FALSE(p.fbutton("G60300", 9)->isEnabled());
    EXPECT_TRUE(p.fbutton("G60300", 8)->isEnabled());
    // On page 2 this button stands for entry 20 + 2 = 22.
    p.click("G60300", "BT002");
    EXPECT_TRUE(marked(p, 2));
    p.fkey(8);
    // The same button now stands for entry 2. The mark belongs to the entry, so the colour has to
    // be set anew on each change of page.
    EXPECT_FALSE(marked(p, 2));
    // Enter acts on the focused entry, so the focus is placed first and pending events are handled
    // before the key.
    entry(p, 3)->setFocus();
    p.settle();
    p.key(Qt::Key_Return);   // Enter marks the entry and moves on
    EXPECT_TRUE(marked(p, 3));
    EXPECT_EQ(QApplication::focusWidget(), entry(p, 4));
    p.fkey(9);
    EXPECT_TRUE(marked(p, 2));
    p.fkey(8);
    EXPECT_TRUE(marked(p, 3));
    // Enter had moved the focus on to entry 4, but coming back to the page puts it on entry 3, the
    // marked one.
    EXPECT_EQ(QApplication::focusWidget(), entry(p, 3));
    // A second click takes a mark away again.
    p.click("G60300", "BT005");
    p.click("G60300", "BT005");
    EXPECT_FALSE(marked(p, 5));

    p.fkey(10);
    CommonData* d = CommonData::instance();
    // The three lists run in parallel, one index for each marked entry. They follow the order of
    // the contents: E03 comes first although E22 was marked before it.
    EXPECT_EQ(d->plovContentsCodes, (QStringList{"E03", "E22"}));
    EXPECT_EQ(d->plovContentsTitles, (QStringList{"エバポレータ", "銘板・ステッカー"}));
    EXPECT_EQ(d->plovContentsRefs, (QStringList{"1", "1"}));
}

TEST(PlovContents, EntriesPastNineHundredNinetyNineKeepTheirOrder)
{
    PlovDemo p;
    QByteArray rows;
    // 1001 rows fill 50 pages of 20 and leave one entry on page 51. Compared as text, "1000" would
    // sort before "999", so the numbers past three digits show whether the order is numeric.
    for (int n = 1; n <= 1001; ++n)
        rows += QByteArray("\"S") + QByteArray::number(n) + "\",\"entry " + QByteArray::number(n) + "\",\"1\"\r\n";
    ASSERT_TRUE(p.write(p.plov() + "PC003/contents.csv", rows));
    ASSERT_TRUE(p.start());
    PlovDemo::choose(demoCatalog("PC003"));
    p.open("G60300");
    ASSERT_NE(p.ctrl("G60300"), nullptr);
    // No index pages for this catalogue.
    EXPECT_FALSE(p.fbutton("G60300", 11)->isEnabled());
    p.click("G60300", "BT002");
    // 49 presses lead from page 1 to page 50, which holds entries 981 to 1000.
    for (int page = 2; page <= 50; ++page)
        p.fkey(9);
    p.click("G60300", "BT019");   // entry 999
    p.click("G60300", "BT020");   // entry 1000
    p.fkey(9);
    EXPECT_FALSE(p.fbutton("G60300", 9)->isEnabled());
    p.click("G60300", "BT001");   // entry 1001
    p.fkey(10);
    EXPECT_EQ(CommonData::instance()->plovContentsCodes, (QStringList{"S2", "S999", "S1000", "S1001"}));
}

TEST(PlovPages, PageKeysFollowTheCountOfPages)
{
    struct Case {
        const char* screen;
        const char* catalogue;
        int field;              // changed record field (-1 none)
        const char* count;
        int pages;              // pages reachable with F9
        QList<bool> pictures;   // page shows its picture (else "<No image>")
    };
    const Case cases[] = {
        {"G60210", "PC001", -1, "", 2, {true, true}},
        {"G60210", "PC004", -1, "", 3, {true, false, true}},   // page 2 missing
        {"G60210", "PC003", -1, "", 1, {true}},
        {"G60320", "PC001", -1, "", 3, {true, true, true}},
        {"G60320", "PC004", 8, "0", 1, {true}},
        // No number of pages: the first page alone.
        {"G60210", "PC001", 7, "x", 1, {true}},
        {"G60210", "PC001", 7, "0", 1, {true}},
    };
    PlovDemo p;
    ASSERT_TRUE(p.start());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + c.catalogue + c.count);
        QStringList row = demoCatalog(c.catalogue);
        // The count is overwritten in the copied record only; -1 keeps the catalogue's own value.
        if (c.field >= 0)
            row[c.field] = QLatin1String(c.count);
        PlovDemo::choose(row);
        p.open(c.screen);
        auto* pages = qobject_cast<PlovPagesCtrl*>(p.ctrl(c.screen));
        ASSERT_NE(pages, nullptr);
        auto* image = p.w<ScaledImage>(c.screen, "IM001_NOBG");
        // F9 is pressed on the last page as well, so the check after the loop proves that the page
        // does not run past the count.
        for (int n = 1; n <= c.pages; ++n) {
            EXPECT_EQ(pages->page(), n);
            EXPECT_EQ(p.fbutton(c.screen, 8)->isEnabled(), n > 1);
            EXPECT_EQ(p.fbutton(c.screen, 9)->isEnabled(), n < c.pages);
            EXPECT_EQ(image->text() == QLatin1String("<No image>"), !c.pictures.value(n - 1)) << n;
            p.fkey(9);
        }
        EXPECT_EQ(pages->page(), c.pages);
        // F8 leads to page c.pages - 1. With two pages that is page 1, where F8 is off; with three
        // it is page 2, where both keys are on.
        if (c.pages > 1) {
            p.fkey(8);
            EXPECT_TRUE(p.fbutton(c.screen, 8)->isEnabled() == (c.pages > 2));
            EXPECT_TRUE(p.fbutton(c.screen, 9)->isEnabled());
        }
        // F10 closes the screen, so the next case starts with a new controller on page 1.
        p.fkey(10);
        EXPECT_EQ(p.ctrl(c.screen), nullptr);
    }
}

TEST(PlovPages, PageCounts)
{
    struct Case {
        const char* text;
        bool zeroIsSingle;
        int pages;
    };
    // zeroIsSingle turns only a count of "0" into one page. Text that is no number, a negative
    // number and an empty text give 0, and "x" does so even with the flag set. The screen itself
    // still shows its first page then, as the cases with "x" in PageKeysFollowTheCountOfPages
    // expect.
    const Case cases[] = {{"1", false, 1}, {"0", true, 1},  {"0", false, 0}, {"3", false, 3},
                          {"12", false, 12}, {"x", true, 0}, {"-2", false, 0}, {"", false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PlovPagesCtrl::pageCount(QLatin1String(c.text), c.zeroIsSingle), c.pages) << c.text;
}

TEST(PlovNotes, TheNotesPictureAtFullSize)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    struct Case {
        const char* catalogue;
        bool bars;   // 1500 x 1100 picture: both bars; 420 x 300: none
    };
    for (const Case& c : {Case{"PC001", true}, Case{"PC003", false}}) {
        PlovDemo::choose(demoCatalog(c.catalogue));
        p.open("G60300");
        p.fkey(12);
        auto* notes = qobject_cast<G60310Ctrl*>(p.ctrl("G60310"));
        ASSERT_NE(notes, nullptr);
        EqScrollView* view = notes->view();
        ASSERT_NE(view, nullptr);
        (void)QTest::qWaitFor([view] { return !view->label()->pixmap().isNull(); }, 3000);
        // The bar policies depend on the picture's size, so they are compared only after the wait
        // for the pixmap. A wait that runs out is not reported by itself.
        EXPECT_EQ(view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.bars) << c.catalogue;
        EXPECT_EQ(view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.bars) << c.catalogue;
        EXPECT_EQ(p.message("G60310"), PlovDemo::text("MG603100"));
        p.fkey(10);
        EXPECT_EQ(p.ctrl("G60310"), nullptr);
        // The index pages from the contents, and back.
        if (c.bars) {
            // F11 is tried for PC001 alone, because PC003 has no index pages and its F11 is off.
            p.fkey(11);
            ASSERT_NE(p.ctrl("G60320"), nullptr);
            p.key(Qt::Key_Escape);
            EXPECT_EQ(p.ctrl("G60320"), nullptr);
        }
        // Leaves the contents too, so that the next catalogue does not open on top of them.
        p.key(Qt::Key_Escape);
    }
}

TEST(PlovNotes, FullSizeLayoutOfAPicture)
{
    struct Case {
        QSize picture;
        bool horizontal, vertical;
        QSize label;   // minimum size of the label; view 400 x 300
    };
    // A bar takes 16 pixels from the 400 x 300 view, leaving 384 beside a vertical and 284 above a
    // horizontal one. With one bar the label keeps the picture's full length along it and fills
    // the rest: 300 x 500 gives 384 x 500. With both bars the label is the picture less 16 each
    // way: 900 x 700 gives 884 x 684.
    const Case cases[] = {
        {{200, 100}, false, false, {400, 300}},
        {{600, 250}, true, false, {600, 284}},   // wide, and 250 fits beside the bar
        {{600, 290}, true, true, {584, 274}},    // wide; 290 no longer fits: both bars
        {{900, 700}, true, true, {884, 684}},
        {{300, 500}, false, true, {384, 500}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Declared before the view, the parent is destroyed after it. The other way round it would
        // delete a child that lives on the stack.
        QWidget parent;
        parent.resize(400, 300);
        QImage image(c.picture, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString file = dir.path() + QStringLiteral("/p.png");
        ASSERT_TRUE(image.save(file));
        EqScrollView view(&parent);
        view.setFixedSize(400, 300);
        ASSERT_TRUE(view.setImageFile(file));
        // Called directly, so the layout is done at once and no event loop has to run.
        view.timeout();
        EXPECT_EQ(view.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.horizontal) << c.picture.width();
        EXPECT_EQ(view.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.vertical) << c.picture.width();
        EXPECT_EQ(view.label()->minimumSize(), c.label) << c.picture.width() << "x" << c.picture.height();
    }
}
