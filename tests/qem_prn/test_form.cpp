// Direct printing on the continuous form (PrtMode 0), through the trace
// back end and the Qt printer.
#include <gtest/gtest.h>

#include <QFile>

#include "PrnFixture.h"

namespace {

struct Trace {
    QStringList records;
    QList<QStringList> forms;   // the texts of each form, line by line
    QList<QList<int>> rows;     // the line numbers of those texts
};

Trace readTrace(const QString& path)
{
    Trace trace;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return trace;
    for (const QString& record : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        trace.records.append(record);
        if (record.startsWith("form|")) {
            trace.forms.append(QStringList());
            trace.rows.append(QList<int>());
        } else if (record.startsWith("line|") && !trace.forms.isEmpty()) {
            const int bar = record.indexOf('|', 5);
            trace.rows.last().append(record.mid(5, bar - 5).toInt());
            trace.forms.last().append(record.mid(bar + 1));
        }
    }
    return trace;
}

// A list on the continuous form with the given list lines.
QStringList formFile(const QStringList& head, const QStringList& lines)
{
    QStringList file = {"printsize=2", "<head>"};
    file << head << "</head>" << "<list>" << lines << "</list>";
    return file;
}

QStringList numbered(int count, const QString& pattern = QStringLiteral("LINE-%1"))
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << pattern.arg(i, 2, 10, QChar('0'));
    return lines;
}

struct FormRun {
    PrnRun run;
    Trace trace;
};

FormRun printOnForm(PrnTree& tree, const QString& screen, const QStringList& file)
{
    tree.putJob(screen + ".PRN", file);
    const QString tracePath = tree.path("form-trace.txt");
    QFile::remove(tracePath);
    FormRun result;
    result.run = tree.run({"1", screen}, {"KALDOR_FORM_TRACE=" + tracePath});
    result.trace = readTrace(tracePath);
    return result;
}

} // namespace

TEST(PrnForm, ResultListFormsOf21Lines)
{
    PrnTree tree(QStringLiteral("02"), QStringLiteral("0"));
    tree.putFixture("G50100.PRN");
    const QString tracePath = tree.path("form-trace.txt");
    const PrnRun run = tree.run({"1", "G50100"}, {"KALDOR_FORM_TRACE=" + tracePath});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Nothing else is opened: no Qt print job, no PDF.
    EXPECT_TRUE(run.pdfs.isEmpty());
    const Trace trace = readTrace(tracePath);
    EXPECT_EQ(trace.records.value(0), QString::fromUtf8("begin|G50100|ﾕｰｻﾞ設定用紙|345.44x76.2mm"));
    EXPECT_EQ(trace.records.value(1), QString::fromUtf8("form|1"));
    EXPECT_EQ(trace.records.value(2), QString::fromUtf8("font|ＭＳ 明朝|41|13"));   // 10 points at 300 dpi
    EXPECT_EQ(trace.records.last(), "end");
    ASSERT_EQ(trace.forms.size(), 2);
    // Form 1: the three head lines, a blank line and 17 list lines.
    const QStringList& first = trace.forms[0];
    ASSERT_EQ(first.size(), 21);
    EXPECT_EQ(first[0], "RESULT LIST");
    EXPECT_EQ(first[3], "");
    EXPECT_EQ(first[4], "G1  A    9000-0001");
    // Repeated leading columns are blanked, up to the first that differs.
    EXPECT_EQ(first[5], "         9000-0002");
    EXPECT_EQ(first[9], "    B    9000-0006");
    EXPECT_EQ(first[14], "G2  A    9000-0011");
    EXPECT_EQ(first[20], "         9000-0017");
    // Form 2: the other 13 list lines, no head; its first line in full.
    const QStringList& second = trace.forms[1];
    ASSERT_EQ(second.size(), 13);
    EXPECT_EQ(second[0], "G2  B    9000-0018");
    EXPECT_EQ(second[1], "         9000-0019");
    EXPECT_EQ(second[3], "G3  A    9000-0021");
    EXPECT_EQ(trace.rows[1], QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(PrnForm, FormsOf24LinesAndBlankLinesAtTheChange)
{
    PrnTree tree(QStringLiteral("02"), QStringLiteral("0"));
    {
        // Head of one line and its blank line: 22 list lines on form 1.
        const FormRun r = printOnForm(tree, "G20100", formFile({"HEAD"}, numbered(30)));
        ASSERT_EQ(r.run.exitCode, 0) << r.run.err.toStdString();
        ASSERT_EQ(r.trace.forms.size(), 2);
        EXPECT_EQ(r.trace.forms[0].size(), 24);
        EXPECT_EQ(r.trace.forms[0].last(), "LINE-22");
        EXPECT_EQ(r.trace.forms[1], numbered(30).mid(22));
        EXPECT_TRUE(r.trace.records.contains(QString::fromUtf8("font|ＭＳ 明朝|37|0")));
    }
    {
        // Two blank lines after a full form open the next form.
        const FormRun r = printOnForm(tree, "G20100", formFile({"HEAD"}, numbered(22) << "" << "" << "NEXT"));
        ASSERT_EQ(r.trace.forms.size(), 2);
        EXPECT_EQ(r.trace.forms[1], QStringList({"", "", "NEXT"}));
    }
    {
        // Only blank lines and the end after a full form: no new form.
        const FormRun r = printOnForm(tree, "G20100", formFile({"HEAD"}, numbered(22) << "" << ""));
        ASSERT_EQ(r.run.exitCode, 0);
        EXPECT_EQ(r.trace.forms.size(), 1);
    }
    {
        // Many blank lines: the line after them still lies on the form.
        QStringList lines = numbered(22);
        for (int i = 0; i < 40; ++i)
            lines << "";
        const FormRun r = printOnForm(tree, "G20100", formFile({"HEAD"}, lines << "NEXT"));
        ASSERT_EQ(r.trace.forms.size(), 2);
        EXPECT_EQ(r.trace.forms[1].size(), 24);
        EXPECT_EQ(r.trace.forms[1].last(), "NEXT");
    }
}

TEST(PrnForm, BlankingAndMarks)
{
    PrnTree tree(QStringLiteral("02"), QStringLiteral("0"));
    const FormRun r = printOnForm(tree, "G20100", formFile({"H1", "H2"}, {
        "AB  CD  EF",
        "AB  CD  XY",      // first two columns repeat
        " AB  CD  XY",     // same words one column later: unchanged
        "AB  CDE XY",      // second token differs in length
        "<hr>",            // nothing printed, no line taken
        "<b>BOLD</b> <font=12>BIG</font>",
        "<next>",          // the head again on the same form
        "100%s %d",
        "</list>"}));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err.toStdString();
    ASSERT_EQ(r.trace.forms.size(), 1);
    EXPECT_EQ(r.trace.forms[0], QStringList({"H1", "H2", "", "AB  CD  EF", "        XY", " AB  CD  XY", "AB  CDE XY",
                                             "<b>BOLD</b> <font=12>BIG</font>", "H1", "H2", "", "100%s %d"}));
    EXPECT_EQ(r.trace.rows[0].last(), 11);
}

TEST(PrnForm, Failures)
{
    PrnTree tree(QStringLiteral("02"), QStringLiteral("0"));
    struct Case {
        const char* name;
        QStringList file;
        int code;
    };
    const Case cases[] = {
        {"no head", {"printsize=2", "<list>", "</list>"}, 5006},
        {"head unclosed", {"printsize=2", "<head>", "HEAD"}, 5007},
        {"no list", {"printsize=2", "<head>", "</head>", "LINE", "</list>"}, 5003},
        {"no list end", formFile({}, {"LINE"}).mid(0, 5), 5004},
        {"no list end after a form", formFile({}, numbered(40)).mid(0, 30), 5004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormRun r = printOnForm(tree, "G20100", c.file);
        EXPECT_EQ(r.run.exitCode, 1);
        EXPECT_TRUE(r.run.err.contains("text=\"" + errorBoxText(c.code) + "\"")) << r.run.err.toStdString();
    }
    // A form printer that cannot be started is reported, and nothing else
    // is printed.
    tree.putJob("G20100.PRN", formFile({"HEAD"}, numbered(3)));
    const PrnRun run = tree.run({"1", "G20100"}, {"KALDOR_FORM_TRACE=" + tree.path("no/such/folder/trace.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("critical id=MBPrint08"));
    EXPECT_TRUE(run.err.contains("text=\"" + errorBoxText(5009) + "\"")) << run.err.toStdString();
    EXPECT_TRUE(run.pdfs.isEmpty());
}

TEST(PrnForm, QtPrinterUsesTheCustomForm)
{
    PrnTree tree(QStringLiteral("02"), QStringLiteral("0"));
    tree.putFixture("G50100.PRN");
    const PrnRun run = tree.run({"1", "G50100"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.pdfs.size(), 1);
    const auto info = pdfInfo(run.pdfs.first());
    EXPECT_EQ(info.value("Pages"), "2");
    // 345.44 mm x 76.2 mm
    EXPECT_TRUE(info.value("Page size").startsWith("979 x 216")) << info.value("Page size").toStdString();
    const QStringList pages = pdfPages(run.pdfs.first());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("RESULT LIST"));
    EXPECT_TRUE(simplified(pages[1]).startsWith("G2 B 9000-0018 9000-0019")) << pages[1].toStdString();
    // Figures never go the direct path.
    tree.putJob("G60300.PRN", {"printsize=2", "<list>", "TEXT", "</list>"});
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    tree.putImage("G60300.bmp", picture, "BMP");
    const PrnRun figure = tree.run({"2", "G60300"}, {"KALDOR_FORM_TRACE=" + tree.path("unused.txt")});
    ASSERT_EQ(figure.exitCode, 0);
    EXPECT_FALSE(QFile::exists(tree.path("unused.txt")));
    EXPECT_TRUE(pdfInfo(figure.pdfs.last()).value("Page size").startsWith("1080 x 792"));
}
