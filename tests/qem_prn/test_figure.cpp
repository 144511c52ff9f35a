// Figure and hard-copy jobs: the text lines and the picture's place.
#include <gtest/gtest.h>

#include <QImage>

#include "PrnFixture.h"

namespace {

QImage solid(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

constexpr int kDpi = 150;
// Line spacing of the Japanese list font (9 points at 300 dpi) at kDpi.
constexpr double kSpacing = 38.0 / 2;
// Top margin (15 mm from the paper edge) at kDpi.
constexpr double kTop = 15 / 25.4 * kDpi;
constexpr double kLeft = 10 / 25.4 * kDpi;

} // namespace

TEST(PrnFigure, PictureBelowTheTextLines)
{
    struct Case {
        const char* name;
        QStringList lines;   // between "<list>" and "</list>"
        double top;          // picture top at kDpi
    };
    const Case cases[] = {
        // Four lines and two blank ones: the picture begins at the fifth baseline.
        {"four lines", {"FIG-LINE-1", "FIG-LINE-2", "FIG-LINE-3", "FIG-LINE-4", "", ""}, kTop + 5 * kSpacing},
        // Fewer lines: below the last one.
        {"two lines", {"FIG-LINE-1", "FIG-LINE-2"}, kTop + 3 * kSpacing},
        {"no lines", {}, kTop + kSpacing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrnTree tree;
        QStringList file = {"printsize=0", "<list>"};
        file << c.lines << "</list>";
        tree.putJob("G60300.PRN", file);
        tree.putImage("G60300.bmp", solid(300, 200), "BMP");
        const PrnRun run = tree.run({"2", "G60300"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const auto info = pdfInfo(run.pdfs.value(0));
        EXPECT_EQ(info.value("Pages"), "1");
        EXPECT_TRUE(info.value("Page size").startsWith("595 x 842"));
        const QImage page = pdfPageImage(run.pdfs.value(0), 1, kDpi);
        // The picture: the large black area below the text.
        const QRect box = darkBox(page, 60, QRect(0, int(c.top - 10), page.width(), page.height()));
        EXPECT_NEAR(box.top(), c.top, 2.5);
        EXPECT_NEAR(box.left(), kLeft, 2.5);
        // Scaled to the box width (page width less both margins), proportions kept.
        EXPECT_NEAR(box.width(), page.width() - 2 * kLeft, 3);
        EXPECT_NEAR(double(box.height()) / box.width(), 200.0 / 300.0, 0.01);
        if (!c.lines.isEmpty()) {
            EXPECT_TRUE(pdfPages(run.pdfs.value(0)).value(0).contains("FIG-LINE-1"));
        }
    }
}

TEST(PrnFigure, ExplodedDiagramFillsThePage)
{
    PrnTree tree;
    tree.putFixture("G30400.PRN");
    // A tall picture under the capital-letter name the screens write.
    tree.putImage("G30400.BMP", solid(100, 400), "BMP");
    const PrnRun run = tree.run({"2", "G30400"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(pdfInfo(run.pdfs.value(0)).value("Page size").startsWith("842 x 595"));
    const QImage page = pdfPageImage(run.pdfs.value(0), 1, kDpi);
    const QRect box = darkBox(page, 60);
    // From the printable area's top (Qt's 10 point margin) down to the page
    // height less the top margin and a line: the encoding line keeps 10 mm.
    EXPECT_NEAR(box.top(), 10.0 / 72 * kDpi, 2.5);
    EXPECT_NEAR(box.left(), kLeft, 2.5);
    const double printable = page.height() - 2 * 10.0 / 72 * kDpi;
    const double topMargin = kTop - 10.0 / 72 * kDpi;
    EXPECT_NEAR(box.height(), printable - topMargin - kSpacing, 3);
}

TEST(PrnFigure, Failures)
{
    struct Case {
        const char* name;
        QStringList lines;
        const char* picture;   // nullptr: none; "broken": not a picture
        int code;
    };
    const QStringList good = {"printsize=1", "<list>", "TEXT", "</list>"};
    const Case cases[] = {
        {"printsize 3", {"printsize=3", "<list>", "</list>"}, "bmp", 5005},
        {"no printsize", {"<list>", "</list>"}, "bmp", 5005},
        {"no list", {"printsize=0", "TEXT", "</list>"}, "bmp", 5003},
        {"no list end", {"printsize=0", "<list>", "TEXT"}, "bmp", 5004},
        {"no picture", good, nullptr, 5012},
        {"broken picture", good, "broken", 5011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrnTree tree;
        tree.putJob("G60300.PRN", c.lines);
        if (c.picture && QByteArray(c.picture) == "broken")
            tree.putBytes("G60300.bmp", "BM this is no bitmap");
        else if (c.picture)
            tree.putImage("G60300.bmp", solid(30, 20), "BMP");
        const PrnRun run = tree.run({"2", "G60300"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("text=\"" + errorBoxText(c.code) + "\"")) << run.err.toStdString();
    }
}

TEST(PrnHardCopy, InformationBlockAndPicture)
{
    PrnTree tree;
    tree.putFixture("HARDCOPY.PRN");
    // A wide screen image on a landscape page ("printsize=1").
    tree.putImage("hardcopy.jpeg", solid(800, 200), "JPEG");
    PrnRun run = tree.run({"3"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(pdfInfo(run.pdfs.value(0)).value("Page size").startsWith("842 x 595"));
    const QStringList lines = pageLines(pdfPages(run.pdfs.value(0)).value(0));
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], "********* Information " + QString(93, '*'));
    EXPECT_EQ(lines[1], "Program V5.10");
    EXPECT_EQ(lines[2], QString::fromUtf8("Date 国内 - A1 (2024/03/15)"));
    EXPECT_EQ(lines[3], "VIN/VDS JKAB=1234567");   // the value keeps its "="
    EXPECT_EQ(lines[4], "Model Name/Catalog code AB123 (X-Y CARNAME)");
    EXPECT_EQ(lines[5], "Model (Frame-No) FR100 (0000001-0099999)");
    EXPECT_EQ(lines[6], "Production Date(YYMM) 202403");
    EXPECT_EQ(lines[7], "Error Code = EX00012");
    EXPECT_EQ(lines[8], QString(120, '*'));
    // The picture below the block: nine lines under the top margin, scaled
    // to the box width.
    const QImage page = pdfPageImage(run.pdfs.value(0), 1, kDpi);
    const double top = kTop + 9 * kSpacing;
    const QRect box = darkBox(page, 60, QRect(0, int(top - 12), page.width(), page.height()));
    EXPECT_NEAR(box.top(), top, 2.5);
    EXPECT_NEAR(box.width(), page.width() - 2 * kLeft, 3);
}

TEST(PrnHardCopy, PageSizesShortFilesAndFailures)
{
    PrnTree tree;
    tree.putImage("hardcopy.jpeg", solid(100, 800), "JPEG");
    {
        // "printsize=0" prints landscape; a file that ends after its VIN line
        // prints three labelled lines; a long value is cut at 120 characters.
        tree.putJob("HARDCOPY.PRN", {"printsize=0", "program=V1", "Date=" + QString(100, 'D'), "VIN=ABC"});
        const PrnRun run = tree.run({"3"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(pdfInfo(run.pdfs.value(0)).value("Page size").startsWith("842 x 595"));
        const QStringList lines = pageLines(pdfPages(run.pdfs.value(0)).value(0));
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[2], "Date " + QString(120 - 40, 'D'));
        EXPECT_EQ(lines[3], "VIN/VDS ABC");
        EXPECT_EQ(lines[4], QString(120, '*'));
        // A tall image is scaled to the box height: page height less the top
        // margin and the block.
        const QImage page = pdfPageImage(run.pdfs.value(0), 1, kDpi);
        const QRect box = darkBox(page, 60, QRect(0, int(kTop + 5 * kSpacing - 12), page.width(), page.height()));
        const double printableBottom = page.height() - 10.0 / 72 * kDpi;
        EXPECT_NEAR(box.bottom(), printableBottom - (kTop - 10.0 / 72 * kDpi), 3);
        EXPECT_NEAR(double(box.width()) / box.height(), 100.0 / 800.0, 0.01);
    }
    {
        tree.putJob("HARDCOPY.PRN", {"printsize=2", "program=V1"});
        const PrnRun run = tree.run({"3"});
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_TRUE(pdfInfo(run.pdfs.last()).value("Page size").startsWith("595 x 842"));
    }
    struct Case {
        const char* name;
        QStringList lines;
        int code;
    };
    const Case cases[] = {
        {"swapped keys", {"printsize=1", "program=V1", "VIN=X", "Date=Y"}, 5010},
        {"printsize 3", {"printsize=3", "program=V1"}, 5005},
        {"encoding line first", {"encoding=Shift-JIS", "printsize=1"}, 5005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.putJob("HARDCOPY.PRN", c.lines);
        const PrnRun run = tree.run({"3"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("text=\"" + errorBoxText(c.code) + "\"")) << run.err.toStdString();
    }
    // No screen image, or one that cannot be read.
    tree.putJob("HARDCOPY.PRN", {"printsize=1", "program=V1"});
    QFile::remove(tree.temp() + "/hardcopy.jpeg");
    EXPECT_TRUE(tree.run({"3"}).err.contains(errorBoxText(5011)));
    tree.putBytes("hardcopy.jpeg", "not a jpeg");
    EXPECT_TRUE(tree.run({"3"}).err.contains(errorBoxText(5011)));
}
