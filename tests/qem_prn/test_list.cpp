// List jobs on the Qt printer, checked on the PDF they make.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "PrnFixture.h"

namespace {

QString listLine(int i)
{
    return QString("%1 12345-%2      PART-NAME-%3").arg(i, 4, 10, QChar('0')).arg(i, 5, 10, QChar('0')).arg(i);
}

// The numbers of the list lines ("0001 ...") on a page, in order.
QList<int> listNumbers(const QString& page)
{
    QList<int> numbers;
    static const QRegularExpression re(QStringLiteral("^(\\d{4}) 12345-"));
    for (const QString& line : pageLines(page)) {
        const auto m = re.match(line);
        if (m.hasMatch())
            numbers.append(m.captured(1).toInt());
    }
    return numbers;
}

QList<int> range(int first, int last)
{
    QList<int> r;
    for (int i = first; i <= last; ++i)
        r.append(i);
    return r;
}

// A list file: printsize line, head block, list lines, "</list>".
QStringList listFile(const QString& printsize, const QStringList& head, const QStringList& lines)
{
    QStringList file = {printsize, "<head>"};
    file << head << "</head>" << "<list>" << lines << "</list>";
    return file;
}

QStringList numbered(int first, int last)
{
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines << listLine(i);
    return lines;
}

// Line spacing of the Japanese list font in points (38 pixels at 300 dpi).
constexpr double kSpacing = 38.0 * 72 / 300;

bool hasFooter(const QString& page, int number)
{
    const QRegularExpression re(QStringLiteral("^\\s+-\\s+%1-\\s*$").arg(number), QRegularExpression::MultilineOption);
    return re.match(page).hasMatch();
}

} // namespace

TEST(PrnList, PagesHeadsAndFooters)
{
    PrnTree tree;
    tree.putFixture("G20100.PRN");
    const PrnRun run = tree.run({"1", "G20100"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.pdfs.size(), 1);
    const auto info = pdfInfo(run.pdfs.first());
    EXPECT_EQ(info.value("Pages"), "2");
    EXPECT_TRUE(info.value("Page size").startsWith("595 x 842")) << info.value("Page size").toStdString();

    const QStringList pages = pdfPages(run.pdfs.first());
    ASSERT_EQ(pages.size(), 2);
    // Page 1: the three page head lines, the column head and its blank line,
    // then 74 list lines (80 lines in all).
    const QStringList first = pageLines(pages[0]);
    EXPECT_TRUE(first[0].startsWith(QString::fromUtf8("部品リスト")) && first[0].endsWith("HEAD-LINE-1"));
    EXPECT_TRUE(first[1].startsWith(QString::fromUtf8("カタログ")) && first[1].endsWith("AB123 HEAD-LINE-2"));
    EXPECT_EQ(first[2], "No. Part-number Name");
    EXPECT_EQ(listNumbers(pages[0]), range(1, 74));
    EXPECT_TRUE(hasFooter(pages[0], 1)) << pages[0].toStdString();
    // Page 2 repeats the first two page head lines and the column head.
    const QStringList second = pageLines(pages[1]);
    EXPECT_TRUE(second[0].endsWith("HEAD-LINE-1"));
    EXPECT_TRUE(second[1].endsWith("HEAD-LINE-2"));
    EXPECT_EQ(second[2], "No. Part-number Name");
    EXPECT_EQ(listNumbers(pages[1]), range(75, 85));
    EXPECT_TRUE(hasFooter(pages[1], 2));
}

TEST(PrnList, LinesPerPageBySizeAndResultList)
{
    const QStringList head = {"COLUMN-HEAD"};   // one column head line and its blank line
    struct Case {
        const char* language;
        const char* screen;
        const char* printsize;
        int firstPageLines;   // list lines on page 1
        const char* pageSize;
    };
    const Case cases[] = {
        {"02", "G20100", "printsize=0", 78, "595 x 842"},
        {"02", "G20100", "printsize=1", 53, "842 x 595"},
        {"02", "G20100", "printsize=3", 53, "595 x 842"},
        // The result list holds 50 lines a page in the language "02" ...
        {"02", "G50100", "printsize=0", 48, "595 x 842"},
        {"02", "G50100X", "printsize=1", 48, "842 x 595"},
        // ... and keeps the length of its printsize otherwise.
        {"", "G50100", "printsize=0", 78, "595 x 842"},
        {"01", "G50100", "printsize=1", 53, "842 x 595"},
        // The continuous form on the Qt printer: 15 x 11 inch paper.
        {"02", "G20100", "printsize=2", 53, "1080 x 792"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.screen + " " + c.printsize);
        PrnTree tree(QString::fromLatin1(c.language));
        tree.putJob(QString(c.screen) + ".PRN", listFile(c.printsize, head, numbered(1, 120)));
        const PrnRun run = tree.run({"1", c.screen});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(run.pdfs.size(), 1);
        EXPECT_TRUE(pdfInfo(run.pdfs.first()).value("Page size").startsWith(c.pageSize));
        const QStringList pages = pdfPages(run.pdfs.first());
        ASSERT_GE(pages.size(), 2);
        EXPECT_EQ(listNumbers(pages[0]), range(1, c.firstPageLines));
        EXPECT_EQ(listNumbers(pages[1]).value(0), c.firstPageLines + 1);
        EXPECT_EQ(pageLines(pages[1]).value(0), "COLUMN-HEAD");
    }
}

TEST(PrnList, HeldBackBlankLinesAtThePageEnd)
{
    // Page holds 80 lines: column head (1 + blank) and 78 list lines.
    const QStringList head = {"COLUMN-HEAD"};
    {
        // Two blank lines and dashes after a full page close that page.
        PrnTree tree;
        tree.putJob("G20100.PRN", listFile("printsize=0", head,
                                            numbered(1, 78) << "" << "" << "----------" << listLine(79)));
        const PrnRun run = tree.run({"1", "G20100"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList pages = pdfPages(run.pdfs.value(0));
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pageLines(pages[0]).contains("----------"));
        EXPECT_FALSE(pageLines(pages[1]).contains("----------"));
        EXPECT_EQ(listNumbers(pages[1]), QList<int>{79});
    }
    {
        // Blank lines before any other line open the next page.
        PrnTree tree;
        tree.putJob("G20100.PRN", listFile("printsize=0", head, numbered(1, 78) << "" << "" << listLine(79)));
        const PrnRun run = tree.run({"1", "G20100"});
        ASSERT_EQ(pdfPages(run.pdfs.value(0)).size(), 2);
        // COLUMN-HEAD, its blank line, the two held-back blank lines, then 0079.
        QList<double> heads;
        double line79 = 0;
        for (const auto& word : pdfWords(run.pdfs.value(0))) {
            if (word.first == "COLUMN-HEAD")
                heads.append(word.second.top());
            if (word.first == "0079")
                line79 = word.second.top();
        }
        ASSERT_EQ(heads.size(), 2);
        EXPECT_NEAR(line79 - heads[1], 4 * kSpacing, 0.5);
    }
    {
        // Only blank lines and the end: no further page, one footer.
        PrnTree tree;
        tree.putJob("G20100.PRN", listFile("printsize=0", head, numbered(1, 78) << "" << "" << ""));
        const PrnRun run = tree.run({"1", "G20100"});
        ASSERT_EQ(run.exitCode, 0);
        const QStringList pages = pdfPages(run.pdfs.value(0));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].count(QRegularExpression("-\\s+1-")), 1);
    }
    {
        // Many blank lines before the dashes: the dashes stay on the paper.
        PrnTree tree;
        QStringList lines = numbered(1, 78);
        for (int i = 0; i < 200; ++i)
            lines << "";
        lines << "----------" << listLine(79);
        tree.putJob("G20100.PRN", listFile("printsize=0", head, lines));
        const PrnRun run = tree.run({"1", "G20100"});
        ASSERT_EQ(run.exitCode, 0);
        const QString pdf = run.pdfs.value(0);
        ASSERT_EQ(pdfPages(pdf).size(), 2);
        EXPECT_TRUE(pageLines(pdfPages(pdf)[0]).contains("----------"));
        // Every word lies on its page.
        for (const auto& word : pdfWords(pdf))
            EXPECT_LT(word.second.bottom(), 842.0) << word.first.toStdString();
    }
}

TEST(PrnList, MarkUp)
{
    PrnTree tree;
    tree.putFixture("G20200.PRN");
    const PrnRun run = tree.run({"1", "G20200"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString pdf = run.pdfs.value(0);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);   // "<next>" breaks the page
    const QString all = simplified(pages.join(' '));
    const QStringList first = pageLines(pages[0]);
    EXPECT_EQ(first.value(0), "MARKS-HEAD");
    EXPECT_EQ(first.value(1), QString::fromUtf8("PLAIN-LINE 部品名"));
    // A rule line prints nothing of its text.
    EXPECT_FALSE(all.contains("BEFORE-RULE"));
    EXPECT_FALSE(all.contains("AFTER-RULE"));
    EXPECT_EQ(first.value(2), "NORMAL-TEXT BOLD-TEXT TAIL-TEXT");
    EXPECT_EQ(first.value(3), "UNCLOSED-BOLD");
    EXPECT_EQ(first.value(4), "BIG-TITLE SMALL-TAIL");
    // Bad sizes are ignored: the text prints at the list size.
    EXPECT_EQ(first.value(5), "BAD-SIZE HUGE-SIZE");
    EXPECT_EQ(first.value(6), "BOLD-BIG");
    EXPECT_EQ(first.value(7), "SECOND-LAST-ON-PAGE-1");
    EXPECT_TRUE(hasFooter(pages[0], 1));
    const QStringList second = pageLines(pages[1]);
    EXPECT_EQ(second.value(0), "MARKS-HEAD");
    EXPECT_EQ(second.value(1), "FIRST-ON-PAGE-2");
    EXPECT_FALSE(all.contains("HIDDEN-TEXT"));
    EXPECT_FALSE(all.contains("AFTER-END"));
    EXPECT_FALSE(all.contains("<"));
    EXPECT_TRUE(pdfFonts(pdf).contains("Bold"));

    // Positions: the encoding line puts the text at 15 mm; the rule takes a
    // line; "<font=14>" lowers its line by the larger spacing.
    QMap<QString, QRectF> at;
    for (const auto& word : pdfWords(pdf))
        if (!at.contains(word.first))
            at.insert(word.first, word.second);
    EXPECT_NEAR(at["MARKS-HEAD"].left(), 15 / 25.4 * 72, 0.5);
    // The head's blank line, then PLAIN-LINE; the rule takes a line; a bold
    // line advances as any line; "<font=14>" lowers its line.
    EXPECT_NEAR(at["PLAIN-LINE"].top() - at["MARKS-HEAD"].top(), 2 * kSpacing, 0.5);
    EXPECT_NEAR(at["NORMAL-TEXT"].top() - at["PLAIN-LINE"].top(), 2 * kSpacing, 0.5);
    EXPECT_NEAR(at["UNCLOSED-BOLD"].top() - at["NORMAL-TEXT"].top(), kSpacing, 0.5);
    const double lowered = (58.0 - 38.0) * 72 / 300;   // spacing of 14 points (58 pixels) less that of 9
    EXPECT_NEAR(at["SMALL-TAIL"].bottom() - at["UNCLOSED-BOLD"].bottom(), kSpacing + lowered, 0.6);
    // The rule: a thin dark row between PLAIN-LINE and NORMAL-TEXT, across the line width.
    const int dpi = 300;
    const QImage page = pdfPageImage(pdf, 1, dpi);
    const QRect area(0, int(at["PLAIN-LINE"].bottom() / 72 * dpi), page.width(),
                     int((at["NORMAL-TEXT"].top() - at["PLAIN-LINE"].bottom()) / 72 * dpi));
    const QRect rule = darkBox(page, 250, area);
    EXPECT_NEAR(rule.width(), 100 * 19, 4);   // 100 blanks of 19 pixels
    EXPECT_NEAR(rule.left(), 15 / 25.4 * dpi, 2);
    EXPECT_LE(rule.height(), 3);
}

TEST(PrnList, MarginsAndDoubleCells)
{
    // The right edge of each word that ends in "END", in order, in points.
    const auto endEdges = [](const QString& pdf) {
        QList<double> xs;
        for (const auto& word : pdfWords(pdf))
            if (word.first.endsWith("END"))
                xs.append(word.second.right());
        return xs;
    };
    const QString kanji = QString::fromUtf8("部品番号部品番号部品 END");
    const QString circled = QString::fromUtf8("①②③④⑤⑥⑦⑧⑨⑩ END");
    PrnTree tree;
    // Without the encoding line: 10 mm, and each character takes one cell.
    tree.putJob("G20100.PRN", {"printsize=0", "<head>", "</head>", "<list>", "ABCDEFGHIJ END", kanji, "</list>"});
    PrnRun run = tree.run({"1", "G20100"});
    ASSERT_EQ(run.exitCode, 0);
    QList<double> xs = endEdges(run.pdfs.value(0));
    ASSERT_EQ(xs.size(), 2);
    EXPECT_NEAR(xs[0], xs[1], 0.5);
    EXPECT_NEAR(pdfWords(run.pdfs.value(0)).value(0).second.left(), 10 / 25.4 * 72, 0.5);

    // With it: 15 mm, and full-width and the special characters take two.
    tree.putJob("G20101.PRN", {"encoding=Shift-JIS", "printsize=0", "<head>", "</head>", "<list>",
                               "ABCDEFGHIJKLMNOPQRST END", kanji, circled, "</list>"});
    run = tree.run({"1", "G20101"});
    ASSERT_EQ(run.exitCode, 0);
    xs = endEdges(run.pdfs.value(0));
    ASSERT_EQ(xs.size(), 3);
    EXPECT_NEAR(xs[0], xs[1], 0.5);
    EXPECT_NEAR(xs[0], xs[2], 0.5);
    EXPECT_NEAR(pdfWords(run.pdfs.value(0)).value(0).second.left(), 15 / 25.4 * 72, 0.5);
}

TEST(PrnList, LongPlainLinesAreCut)
{
    PrnTree tree;
    const QString longLine = QString(160, QChar('X'));
    tree.putJob("G20100.PRN", {"printsize=1", "<head>", longLine, "</head>", "<list>", longLine,
                               "<b>" + longLine + "</b>", "</list>"});
    const PrnRun run = tree.run({"1", "G20100"});
    ASSERT_EQ(run.exitCode, 0);
    const QStringList lines = pageLines(pdfPages(run.pdfs.value(0)).value(0));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QString(150, QChar('X')));   // head line: 150 characters of printsize 1
    EXPECT_EQ(lines[1], QString(150, QChar('X')));
    EXPECT_EQ(lines[2], longLine);                   // a bold line is not cut
}
