// The illustration book without a window: pages and their pictures, the
// selection, navigation over hit pages and sub-figures, what reaches the
// owner and the widget.
#include "SVGBook.h"
#include "SVGWidget.h"
#include "SvgFixture.h"

#include <gtest/gtest.h>

namespace {

// A widget that only records what the book asks of it.
class RecordingWidget : public SVGWidget {
public:
    // None of these overrides reads a file or draws, so made-up picture names will do.
    void postLoad(const QString& file) override { calls << QStringLiteral("postLoad ") + file; }
    void loadFile(const QString& file) override { calls << QStringLiteral("loadFile ") + file; }
    void clearView() override { calls << QStringLiteral("clearView"); }
    void applySelectionMarks() override { calls << QStringLiteral("applySelectionMarks"); }
    // Filled in call order and not emptied by the widget; a test clears it between steps.
    QStringList calls;
};

SVGItem picture(const QString& name, int number, int level = 3, const QStringList& keys = {})
{
    SVGItem item;
    item.setName(name);
    item.setNumber(number);
    item.setLevel(level);
    for (const QString& k : keys)
        item.addKey(k);
    return item;
}

// A page of figure number n with the given count of pictures, all at
// level 3 and numbered 0, 1, ...
SVGPage pageOf(int n, int pictures)
{
    SVGPage page;
    page.setPageNumber(n);
    QStringList levels;
    for (int i = 0; i < pictures; ++i) {
        // pageOf(7, 2) gives p7-0.bvg and p7-1.bvg. Picture numbers, level list and record count
        // are kept in step, as navigation works on all of them.
        page.AddSVG(picture(QStringLiteral("p%1-%2.bvg").arg(n).arg(i), i));
        page.AddKey(i);
        levels << QStringLiteral("3");
    }
    page.SetLevelList(levels);
    page.setRecordCount(pictures);
    return page;
}

} // namespace

TEST(SvgItem, KeysWithSubKeysKeepTheirHeadOnce)
{
    SVGItem item;
    // A key is split at the comma into a head and a sub-key. Repeated heads are kept once, "0101,"
    // adds no empty sub-key, and 01012 stays a key of its own although it begins with 0101.
    for (const char* k : {"P1", "0101,A", "0101,B", "P1", "01012", "0101,"})
        item.addKey(QString::fromLatin1(k));
    EXPECT_EQ(item.keys(), (QStringList{"P1", "0101", "01012"}));
    ASSERT_NE(item.subKeys("0101"), nullptr);
    EXPECT_EQ(*item.subKeys("0101"), (SVGKeySet{"A", "B"}));
    // A key without sub-keys gives null, not an empty set, so callers must test the pointer.
    EXPECT_EQ(item.subKeys("P1"), nullptr);
}

TEST(SvgElement, NewElementsCarryQuantityAndDisplayMode)
{
    EXPECT_EQ(SVGElement().kind(), 9);
    const SVGElement part(3, "P1");
    EXPECT_EQ(part.attr(1), "01");
    EXPECT_EQ(part.attr(0), "");
    EXPECT_EQ(part.attr(7), "");
    // Elements of kinds 4, 5 and 6 start with "3" in attribute 0, where a part of kind 3 has an
    // empty string.
    for (int kind : {4, 5, 6})
        EXPECT_EQ(SVGElement(kind, "K").attr(0), "3") << kind;
}

TEST(SvgPage, NumbersAndInsertedPicturesStayAscending)
{
    SVGPage page;
    for (int n : {1, 3, 10})
        page.AddKey(n);
    page.AddKey(5);
    // The order is numeric: sorted as text, 10 would come before 3.
    EXPECT_EQ(page.numbers(), (QStringList{"1", "3", "5", "10"}));
    EXPECT_TRUE(page.HasKey(10));
    EXPECT_FALSE(page.HasKey(4));

    SVGPage pictures;
    pictures.AddKey(1);
    pictures.AddSVG(picture("one", 1));
    pictures.AddKey(7);
    pictures.AddSVG(picture("seven", 7));
    // The picture is placed by its number, between 1 and 7, before that number is in the page's
    // list. Number 9 is above all others and goes to the end.
    pictures.InsertSVG(picture("four", 4), 4);
    pictures.AddKey(4);
    pictures.InsertSVG(picture("nine", 9), 9);
    QStringList names;
    for (const SVGItem& item : pictures.shownItems())
        names << item.name();
    EXPECT_EQ(names, (QStringList{"one", "four", "seven", "nine"}));
    EXPECT_EQ(pictures.items().size(), 4);
}

TEST(SvgPage, LevelThresholdChoosesTheShownPictures)
{
    SVGPage page;
    page.AddSVG(picture("a", 0, 3));
    page.AddSVG(picture("b", 0, 1));
    page.AddSVG(picture("c", 1, 5));
    page.AddSVG(picture("d", 2, 3));
    // With the default threshold the level 1 picture is hidden, while those at level 3 and above
    // are shown.
    EXPECT_EQ(page.shownCount(), 3);
    EXPECT_EQ(page.GetSVGCount(), 3);
    page.SetLevel(4);
    ASSERT_EQ(page.shownCount(), 1);
    EXPECT_EQ(page.GetSVG(0)->name(), "c");
    // The index counts shown pictures, so 1 is already past the end although the page holds four.
    EXPECT_EQ(page.GetSVG(1), nullptr);
    page.SetLevel(1);
    EXPECT_EQ(page.shownCount(), 4);
    // Pictures 0 and 0 are one number.
    EXPECT_EQ(page.GetSVGCount(), 3);
    // The argument is an index and the result a picture number. With all four shown, index 2 is
    // picture "c", whose number is 1.
    page.SetCurrentSVG(2);
    EXPECT_EQ(page.GetCurrentSVGNo(), 1);
}

TEST(SvgPage, FindNextWalksTheRecordLevels)
{
    SVGPage page;
    // The search includes its start and accepts a level at or above the one asked for. Forward
    // from 1 for level 3 it passes levels 1 and 2 and stops at position 3, which has level 4. A
    // start of 9, beyond the five records, finds nothing.
    page.SetLevelList({"3", "1", "2", "4", "1"});
    struct Case {
        bool forward;
        int from, level, found;
    } cases[] = {
        {true, 1, 3, 3}, {true, 0, 3, 0}, {true, 4, 2, -1}, {false, 2, 3, 0}, {false, 4, 4, 3}, {false, 2, 5, -1},
        {true, 9, 1, -1},
    };
    for (const Case& c : cases) {
        int position = c.from;
        const bool found = page.FindNext(c.forward, position, c.level, 5);
        EXPECT_EQ(found, c.found >= 0) << c.forward << " " << c.from << " " << c.level;
        // The position is compared after a hit alone; its value after a failed search is left
        // open.
        if (found) {
            EXPECT_EQ(position, c.found);
        }
    }
}

TEST(SvgPageDeathTest, CurrentPictureMustBeAShownOne)
{
    SVGPage page;
    page.AddSVG(picture("a", 0, 3));
    page.AddSVG(picture("b", 1, 1));
    // Two pictures, one shown: index 1 is not a shown picture.
    EXPECT_DEATH(page.SetCurrentSVG(1), "SetCurrentSVG Error");
}

TEST(SvgBookDeathTest, PageIndexEqualToTheCountIsRefused)
{
    SVGBook book;
    book.AddPage(pageOf(1, 1));
    // The death test runs its statement in a child process, so the book here is unchanged and
    // still has no current page.
    EXPECT_DEATH(book.SetCurrentPage(1), "SetCurrentPage Error");
    EXPECT_EQ(book.GetCurrentSVG(1), 0);
    EXPECT_EQ(book.GetCurrentSVG(-1), 0);
    // A negative index does not abort; it is stored as -1, meaning no current page.
    book.SetCurrentPage(-5);
    EXPECT_EQ(book.GetCurrentPage(), -1);
}

TEST(SvgBook, PagesAreKeptInPageNumberOrder)
{
    SVGBook book;
    book.AddPage(pageOf(30, 1));
    book.AddPage(pageOf(10, 1));
    // With false the page is put at the end without sorting, so 5 lands behind 10 and 30.
    book.InsertPage(pageOf(5, 1), false);
    ASSERT_EQ(book.pageCount(), 3);
    EXPECT_EQ(book.GetPage(0)->pageNumber(), 10);
    EXPECT_EQ(book.GetPage(2)->pageNumber(), 5);
    // The next AddPage orders the whole list, which also moves page 5 to the front.
    book.AddPage(pageOf(20, 1));
    QList<int> order;
    for (int i = 0; i < book.pageCount(); ++i)
        order << book.GetPage(i)->pageNumber();
    EXPECT_EQ(order, (QList<int>{5, 10, 20, 30}));
    EXPECT_EQ(book.GetPage(4), nullptr);
}

TEST(SvgBook, SelectionByKind)
{
    SVGBook book;
    RecordingOwner owner;
    book.SetOwner(&owner);
    book.SetElement(SVGElement(3, "P1"));
    book.SetElement(SVGElement(4, "K1"));
    book.SetElement(SVGElement(5, "0101"));
    book.SetElement(SVGElement(6, "N1"));
    book.SetElement(SVGElement(6, "P1"));     // an existing key stays as it was
    EXPECT_EQ(book.FindElement("P1")->kind(), 3);

    // Kinds 3 and 4 enter the selection, but the count covers kind 3 alone, hence two keys and a
    // count of 1. Kind 5 is passed to the owner as a figure reference, and a note or an unknown
    // key does nothing.
    book.SelectElement("P1", false);
    book.SelectElement("K1", false);
    // Selecting K1 again is reported to the owner a second time, but the key is listed once.
    book.SelectElement("K1", false);
    book.SelectElement("0101", false);
    book.SelectElement("N1", false);
    book.SelectElement("missing", false);
    EXPECT_EQ(book.GetSelectionList(), (QStringList{"P1", "K1"}));
    EXPECT_EQ(book.GetSelectCount(), 1);
    EXPECT_EQ(owner.take(), (QStringList{"selectionChanged 1 P1", "selectionChanged 1 K1", "selectionChanged 1 K1",
                                         "figureReference 0101"}));

    book.DeselectElement("P1");
    // Deselecting a key that is no longer selected is silent, unlike selecting one twice.
    book.DeselectElement("P1");
    book.DeselectElement("0101");
    EXPECT_EQ(book.GetSelectCount(), 0);
    EXPECT_EQ(owner.take(), (QStringList{"selectionChanged 0 P1"}));

    // The second argument true selects without telling the owner.
    book.SelectElement("P1", true);
    EXPECT_TRUE(owner.take().isEmpty());
    EXPECT_EQ(book.GetSelectCount(), 1);
}

TEST(SvgBook, QuietSelectionAndPlainKeys)
{
    SVGBook book;
    RecordingOwner owner;
    book.SetOwner(&owner);
    book.SetElement(SVGElement(3, "P1"));
    book.SetElement(SVGElement(3, "P2"));
    book.AddSelection("P1", "05");
    // The first quantity wins: P1 is already selected, so "09" is ignored. The empty quantity for
    // P2 leaves the default "01".
    book.AddSelection("P1", "09");
    book.AddSelection("P2", "");
    EXPECT_EQ(book.FindElement("P1")->attr(1), "05");
    EXPECT_EQ(book.FindElement("P2")->attr(1), "01");
    EXPECT_EQ(book.GetSelectCount(), 2);

    // S100 has no element. It appears in the selection list but not in the count, and adding or
    // removing it twice has no further effect.
    book.AddKey("S100");
    book.AddKey("S100");
    EXPECT_EQ(book.GetSelectionList(), (QStringList{"P1", "P2", "S100"}));
    book.RemoveKey("S100");
    book.RemoveKey("S100");
    EXPECT_EQ(book.GetSelectionMap().count("S100"), 0u);
    EXPECT_EQ(book.GetSelectCount(), 2);
    EXPECT_TRUE(owner.take().isEmpty());

    RecordingWidget widget;
    // The widget is attached this late so that it records the clearing and none of the steps
    // before.
    book.SetCanvas(&widget);
    book.ClearSelection();
    EXPECT_TRUE(book.GetSelectionList().isEmpty());
    EXPECT_EQ(book.GetSelectCount(), 0);
    EXPECT_EQ(widget.calls, (QStringList{"applySelectionMarks"}));
}

TEST(SvgBook, UpdateHandsThePictureToTheWidgetAndReportsNewElements)
{
    RecordingWidget widget;
    SVGBook book(&widget);
    RecordingOwner owner;
    book.SetOwner(&owner);
    book.SetElement(SVGElement(3, "P1"));
    book.SetElement(SVGElement(3, "P2"));
    SVGPage page;
    // X9 has no element in the book, so it must be missing from the report to the owner.
    page.AddSVG(picture("a.bvg", 0, 3, {"P1", "X9"}));
    page.AddSVG(picture("b.bvg", 1, 3, {"P1", "P2"}));
    page.AddSVG(picture("low.bvg", 2, 1, {"P2"}));
    book.AddPage(page);

    // Adding a page does not make it current. Without a current page the view is cleared, but the
    // widget is not marked as having no data.
    book.update();
    EXPECT_EQ(widget.calls, (QStringList{"clearView"}));
    EXPECT_FALSE(widget.isNoData());
    widget.calls.clear();

    book.SetCurrentPage(0);
    book.update();
    book.ShowPage(1);
    // updateNow loads the picture directly through loadFile, while update goes through postLoad.
    book.updateNow();
    EXPECT_EQ(widget.calls, (QStringList{"postLoad a.bvg", "loadFile b.bvg"}));
    // An element is reported the first time a picture shows it. P1 is also in the second picture
    // but was listed with the first, so P2 alone follows.
    EXPECT_EQ(owner.take(), (QStringList{"elementsShown P1", "elementsShown P2"}));
    book.update();
    EXPECT_TRUE(owner.take().isEmpty());

    // Only the low picture on a page: nothing to show.
    widget.calls.clear();
    // This page has one picture at level 1, below the default threshold. The page is current yet
    // shows nothing, and that is the case that sets the no-data mark.
    SVGPage low;
    low.setPageNumber(1);
    low.AddSVG(picture("low.bvg", 0, 1));
    book.AddPage(low);
    book.SetCurrentPage(1);
    book.update();
    EXPECT_TRUE(widget.isNoData());
    EXPECT_EQ(widget.calls, (QStringList{"clearView"}));
}

TEST(SvgBook, QuietBookReportsNoShownElements)
{
    RecordingWidget widget;
    SVGBook book(&widget);
    RecordingOwner owner;
    book.SetOwner(&owner);
    book.setQuiet(true);
    book.SetElement(SVGElement(3, "P1"));
    SVGPage page;
    page.AddSVG(picture("a.bvg", 0, 3, {"P1"}));
    book.AddPage(page);
    book.SetCurrentPage(0);
    book.update();
    EXPECT_TRUE(owner.take().isEmpty());
    // Quiet mode holds back the message alone; the element is still marked as listed.
    EXPECT_TRUE(book.FindElement("P1")->isListed());
}

TEST(SvgBook, HitNavigationAcrossPages)
{
    SVGBook book;
    RecordingOwner owner;
    book.SetOwner(&owner);
    book.AddPage(pageOf(0, 2));
    book.AddPage(pageOf(1, 1));
    book.AddPage(pageOf(2, 3));
    // The hit pages are given out of order and without page 1, to show that they are sorted and
    // that navigation skips the page left out.
    book.SetHitPages({2, 0});
    EXPECT_EQ(book.hitPages(), (QList<int>{0, 2}));
    book.SetCurrentPage(0);
    EXPECT_TRUE(book.IsFirstHit());
    EXPECT_TRUE(book.IsFirstSVGInPage());

    EXPECT_TRUE(book.NextHit());            // picture 1 of page 0
    EXPECT_EQ(book.GetCurrentSVG(0), 1);
    EXPECT_TRUE(book.IsLastSVGInPage());
    EXPECT_TRUE(book.NextHit());            // page 2 (page 1 has no hits)
    EXPECT_EQ(book.GetCurrentPage(), 2);
    EXPECT_EQ(book.GetCurrentSVG(2), 0);
    // A single message for two steps: moving between pictures of one page is not reported as a
    // page change.
    EXPECT_EQ(owner.take(), (QStringList{"pageChanged 2"}));
    EXPECT_TRUE(book.NextHit());
    EXPECT_TRUE(book.NextHit());
    EXPECT_TRUE(book.IsLastHit());
    // At the end the call returns false and leaves page and picture as they were.
    EXPECT_FALSE(book.NextHit());           // the last picture of the last hit page
    EXPECT_EQ(book.GetCurrentPage(), 2);
    EXPECT_EQ(book.GetCurrentSVG(2), 2);

    // Two steps back from picture 2 reach picture 0 of page 2; the next one has to change the
    // page.
    EXPECT_TRUE(book.PrevHit());
    EXPECT_TRUE(book.PrevHit());
    owner.take();
    EXPECT_TRUE(book.PrevHit());            // from picture 0 to the last picture of page 0
    EXPECT_EQ(book.GetCurrentPage(), 0);
    EXPECT_EQ(book.GetCurrentSVG(0), 1);
    EXPECT_EQ(owner.take(), (QStringList{"pageChanged 0"}));
    EXPECT_TRUE(book.PrevHit());
    EXPECT_FALSE(book.PrevHit());

    // A book without pages is at its first and last hit at once, and neither step moves.
    SVGBook empty;
    EXPECT_FALSE(empty.NextHit());
    EXPECT_FALSE(empty.PrevHit());
    EXPECT_TRUE(empty.IsFirstHit());
    EXPECT_TRUE(empty.IsLastHit());
}

TEST(SvgBook, LevelSkipsPicturesInThePage)
{
    SVGBook book;
    SVGPage page;
    // Three records but two pictures: record 1 has level 1 and no picture on the page. The
    // last-picture test must look past it to record 2, which has level 3.
    page.SetLevelList({"3", "1", "3"});
    page.setRecordCount(3);
    page.AddSVG(picture("a", 0, 3));
    page.AddKey(0);
    page.AddSVG(picture("c", 2, 3));
    page.AddKey(2);
    book.AddPage(page);
    book.SetHitPages({0});
    book.SetCurrentPage(0);
    EXPECT_FALSE(book.IsLastSVGInPage());
    // No record reaches level 4, so picture 0 counts as the last one although records follow it.
    book.SetLevel(4);
    EXPECT_EQ(book.GetPage(0)->shownCount(), 0);
    EXPECT_TRUE(book.IsLastSVGInPage());
    book.SetLevel(3);
    // Index 1 is picture "c", since the index counts shown pictures and not records. Picture 0
    // lies before it at level 3 but no longer counts at level 4.
    book.ShowPage(1);
    EXPECT_FALSE(book.IsFirstSVGInPage());
    book.SetLevel(4);
    EXPECT_TRUE(book.IsFirstSVGInPage());
}

TEST(SvgBook, SubFiguresStackAndReturn)
{
    SVGBook book;
    RecordingOwner owner;
    book.SetOwner(&owner);
    SVGPage page = pageOf(0, 3);
    book.AddPage(page);
    SVGPage* first = book.GetPage(0);
    SVGItem ref = picture("ref.bvg", 0, 3, {"0101,A", "0101,B"});
    // The picture goes into the page held by the book, through the pointer from GetPage. Its two
    // keys share the head 0101, and their sub-keys A and B reach the owner when the sub-page is
    // opened.
    first->InsertSVG(ref, -1);
    book.SetHitPages({0});
    book.SetCurrentPage(0);
    EXPECT_EQ(book.TopHit(), -1);

    book.OpenSubPage("0101");
    EXPECT_EQ(owner.take(), (QStringList{"subPageRequested 0101 A,B"}));
    ASSERT_TRUE(book.HasHitIndex());
    // While a sub-page is open there is a way out in both directions, so the book is at neither
    // the first nor the last hit, even with a single hit page.
    EXPECT_FALSE(book.IsFirstHit());
    EXPECT_FALSE(book.IsLastHit());
    // The owner fills the new top page: AddPage overwrites it.
    book.AddPage(pageOf(7, 2));
    // The page count stays 1 because the sub-page lies on a stack above the book's pages, and
    // GetPage(0) now returns the one on top.
    EXPECT_EQ(book.pageCount(), 1);
    EXPECT_EQ(book.GetPage(0)->pageNumber(), 7);
    // Moves within the sub-page. TopHit gives its current picture and is -1 when none is open.
    book.ShowPage(1);
    EXPECT_EQ(book.TopHit(), 1);
    EXPECT_EQ(book.GetCurrentSVG(0), 1);
    book.SetCurrentPage(0);                 // no effect while a sub-page is open

    EXPECT_TRUE(book.NextHit());            // closes the sub-page, shows the picture after the reference
    EXPECT_FALSE(book.HasHitIndex());
    EXPECT_EQ(book.GetCurrentSVG(0), 1);

    book.OpenSubPage("0101");
    book.AddPage(pageOf(8, 1));
    EXPECT_TRUE(book.PrevHit());            // back to the picture that opened it
    EXPECT_FALSE(book.HasHitIndex());
    // Picture 1 was current when the sub-page was opened, and going back returns to it without a
    // further step.
    EXPECT_EQ(book.GetCurrentSVG(0), 1);

    book.OpenSubPage("0101");
    book.OpenSubPage("0202");
    // Two sub-pages are stacked, so removing one leaves the other open.
    book.PopHit();
    EXPECT_TRUE(book.HasHitIndex());
    // Setting new hit pages drops whatever is left on the stack, as ClearHitIndex does below.
    book.SetHitPages({0});
    EXPECT_FALSE(book.HasHitIndex());
    book.OpenSubPage("0101");
    book.ClearHitIndex();
    EXPECT_FALSE(book.HasHitIndex());
}
