// The section search G30500 on the sections of catalogue 1201A1: tabs by
// the route's group order, thumbnails, the drawing of a clicked section,
// marks kept per section and the hand-over to the section diagram.
#include "SectionFixture.h"

#include "BitmapImgCell.h"
#include "ButtonBar.h"

#include "Codec.h"

#include <QFile>
#include <QLabel>

namespace {

// The two blanks at the end belong to the caption: the tab texts are compared whole, so trimming
// them here would make the comparison fail.
const QString kExterior = QString::fromUtf8("エクステリア・インテリア・エレクトリカル  ");
const QString kEngine = QString::fromUtf8("エンジン・ドライブトレイン  ");
const QString kSteering = QString::fromUtf8("ステアリング・ブレーキ・サスペンション  ");

// Inside the hot spots of the drawings (600 x 400 units).
const QPoint kLayer1(170, 235);   // 0001 of A011
const QPoint kLayer2(170, 100);   // 0002 of A011

// The demonstration's blocks: body on the first tab, engine (with the
// exhaust) on the second, chassis on the third.
constexpr int kEngineTab = 1;

class G30500Test : public SectionFixture {
protected:
    // An ASSERT in a helper leaves only the helper, so a test calling this runs on even if the tab
    // is wrong. It starts from the first tab, where one F8 moves to the engine tab.
    void openEngineTab()
    {
        openSearch();
        fkey(8);
        ASSERT_EQ(form->tabWidget1->currentIndex(), kEngineTab);
    }
};

} // namespace

TEST_F(G30500Test, TabsFollowTheGroupOrderOnlyWhenItNamesThreeGroups)
{
    // Captions and counts move together with their group. In the last case B020 brings the
    // steering tab first with its 3 sections, D040 the exterior with 2 and A010 the engine with 3.
    // Two groups leave the order as with none.
    struct Case {
        QStringList groups;
        QStringList captions;
        QList<int> counts;   // sections per tab
    } cases[] = {
        {{}, {kExterior, kEngine, kSteering}, {2, 3, 3}},
        {{"B020", "A010"}, {kExterior, kEngine, kSteering}, {2, 3, 3}},
        {{"B020", "D040", "A010"}, {kSteering, kExterior, kEngine}, {3, 2, 3}},
    };
    for (const Case& c : cases) {
        openSearch(c.groups);
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(form->tabWidget1->tabText(t), c.captions.at(t)) << t;
            ASSERT_NE(thumbnails(t), nullptr);
            EXPECT_EQ(thumbnails(t)->count(), c.counts.at(t)) << t;
        }
        // Called by hand so that the next openSearch installs on a fresh start. The framework
        // calls it once more after the last case, so it has to bear running twice in a row.
        TearDown();
    }
}

TEST_F(G30500Test, ClickedSectionShowsItsDrawingAndCaption)
{
    openSearch();
    EXPECT_EQ(message(), text("MG305000"));
    // On the first tab there is nothing to go back to, so F7 is off while F8 is on.
    EXPECT_FALSE(search->getButtonBar()->getButton(7)->isEnabled());
    EXPECT_TRUE(search->getButtonBar()->getButton(8)->isEnabled());
    fkey(8);
    ASSERT_EQ(form->tabWidget1->currentIndex(), kEngineTab);
    // Every section has its thumbnail.
    ASSERT_NE(thumbnails(kEngineTab), nullptr);
    for (int i = 0; i < thumbnails(kEngineTab)->count(); ++i) {
        auto* cell = qobject_cast<BitmapImgCell*>(thumbnails(kEngineTab)->cell(i));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_FALSE(cell->pictureLabel()->pixmap().isNull()) << i << " " << cell->pictureLabel()->text().toStdString();
    }

    const QString file = demo->path(QStringLiteral("kaldor/TEMP/BEM_1201A1_A011S01.bvg"));
    // Removed first, so that the file read below can only come from this click.
    QFile::remove(file);
    clickSection(kEngineTab, 0);
    EXPECT_EQ(form->LB0041_NOBG->text(), QString::fromUtf8("エンジン本体"));
    // The drawing, copied unchanged out of the part-position archive.
    const QByteArray drawingBytes = readFile(QStringLiteral("kaldor/TEMP/BEM_1201A1_A011S01.bvg"));
    const QByteArray archive = readFile(QStringLiteral("kaldor/qemdata/JP/1201A1/BEM1201A.DAT"));
    // The lower bound gives the next check its meaning: an empty array is contained in every
    // archive, so a missing drawing would pass.
    ASSERT_GT(drawingBytes.size(), 42);
    EXPECT_TRUE(archive.contains(drawingBytes));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
    ASSERT_NE(drawing(kEngineTab), nullptr);
    EXPECT_TRUE(drawing(kEngineTab)->hasModelAndView());
}

TEST_F(G30500Test, MarksReachTheSectionDiagramTabByTab)
{
    openSearch();
    // With nothing marked F10 answers with a message.
    fkey(10);
    EXPECT_EQ(message(), text("ME305001"));

    // Tab 2 first, then tab 1: the hand-over goes tab by tab.
    fkey(8);
    // The second F8 reaches the last tab, where the key goes off.
    fkey(8);
    EXPECT_EQ(form->tabWidget1->currentIndex(), 2);
    EXPECT_FALSE(search->getButtonBar()->getButton(8)->isEnabled());
    clickSection(2, 0);
    clickDrawing(2, QPoint(150, 200));   // 0001 of B021
    fkey(7);
    clickSection(kEngineTab, 0);
    clickDrawing(kEngineTab, kLayer1);
    clickDrawing(kEngineTab, kLayer2);
    // Marks of the section shown count without another click.
    fkey(10);
    // Marked last but on the earlier tab, A011 has to come before B021. The size is asserted first
    // because at() must not be called beyond the end.
    const QList<SectionEntry>& chosen = CommonData::instance()->sectionSelection;
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(0).name, QString("A011"));
    EXPECT_EQ(chosen.at(0).keys, QStringList({"0001", "0002"}));
    EXPECT_EQ(chosen.at(0).file, QString("A011S01"));
    EXPECT_TRUE(chosen.at(0).extra.endsWith("TEMP/BEM_1201A1_A011S01.bvg")) << chosen.at(0).extra.toStdString();
    EXPECT_EQ(chosen.at(1).name, QString("B021"));
    EXPECT_EQ(chosen.at(1).keys, QStringList({"0001"}));
    EXPECT_NE(app->getScreen(QStringLiteral("G30600")), nullptr);
}

TEST_F(G30500Test, ClickingTheShownSectionAgainKeepsItsMarksAndALeftSectionTurnsYellow)
{
    openEngineTab();
    clickSection(kEngineTab, 0);
    clickDrawing(kEngineTab, kLayer1);
    // A second click on the shown section must not load it afresh without its mark; the key 0001
    // handed over at the end shows that it survived.
    clickSection(kEngineTab, 0);
    EXPECT_FALSE(thumbnails(kEngineTab)->imageDefs().at(0)->selected);   // the shown section is never yellow
    clickSection(kEngineTab, 1);
    EXPECT_TRUE(thumbnails(kEngineTab)->imageDefs().at(0)->selected);
    EXPECT_FALSE(thumbnails(kEngineTab)->imageDefs().at(1)->selected);
    EXPECT_EQ(form->LB0041_NOBG->text(), QString::fromUtf8("エンジン補機"));
    fkey(10);
    // The second section was opened but not marked, so it is not handed over.
    ASSERT_EQ(CommonData::instance()->sectionSelection.size(), 1);
    EXPECT_EQ(CommonData::instance()->sectionSelection.first().keys, QStringList({"0001"}));
}

TEST_F(G30500Test, ClearTakesEveryMarkAway)
{
    openEngineTab();
    clickSection(kEngineTab, 0);
    clickDrawing(kEngineTab, kLayer1);
    clickSection(kEngineTab, 1);
    clickDrawing(kEngineTab, QPoint(150, 200));
    // One mark is on the section shown and one on a section already left; F1 has to drop both, or
    // F10 would still find something to hand over.
    fkey(1);
    EXPECT_FALSE(thumbnails(kEngineTab)->imageDefs().at(0)->selected);
    fkey(10);
    EXPECT_EQ(message(), text("ME305001"));
    EXPECT_TRUE(CommonData::instance()->sectionSelection.isEmpty());
}

TEST(G30500Names, CaptionsWrapAtTheirByteWidth)
{
    // A kana counts two bytes, so 45 of them make 90.
    const QString j45 = QString(45, QChar(0x3042));   // 90 bytes
    EXPECT_EQ(G30500Ctrl::wrapCaption(j45), j45);
    const QString j46 = j45 + QChar(0x3044);           // 92 bytes: breaks after 94 bytes at most
    EXPECT_EQ(G30500Ctrl::wrapCaption(j46), j46);
    const QString j50 = QString(50, QChar(0x3046));   // 100 bytes
    // 47 kana fill the 94 bytes exactly, and the remaining 3 go to the second line.
    EXPECT_EQ(G30500Ctrl::wrapCaption(j50), QString(47, QChar(0x3046)) + "\n" + QString(3, QChar(0x3046)));
    // Single-byte letters, one more than the 94 that fit, so just the last one wraps.
    const QString a95 = QString(95, QLatin1Char('A'));
    EXPECT_EQ(G30500Ctrl::wrapCaption(a95), QString(94, QLatin1Char('A')) + "\nA");
}

TEST(G30500Names, DrawingFilesAreNamedFromPlainCodesOnly)
{
    EXPECT_EQ(G30500Ctrl::sectionFileName("1201A1", " A011S01 "), QString("../TEMP/BEM_1201A1_A011S01.bvg"));
    // Only the first six characters of the catalogue code enter the name; blanks around the
    // section code are trimmed, as the line before shows.
    EXPECT_EQ(G30500Ctrl::sectionFileName("1201A1XYZ", "A011S01"), QString("../TEMP/BEM_1201A1_A011S01.bvg"));
    // A blank inside the code, a dot, a slash or a backslash gives an empty name, so no code can
    // lead out of the TEMP folder.
    for (const char* bad : {"", "../A01", "A0/1", "A01.bvg", "A 01", "A01\\x"})
        EXPECT_EQ(G30500Ctrl::sectionFileName("1201A1", QString::fromLatin1(bad)), QString()) << bad;
    // The catalogue code is held to the same rule as the section code.
    EXPECT_EQ(G30500Ctrl::sectionFileName("12/1", "A011S01"), QString());
}

