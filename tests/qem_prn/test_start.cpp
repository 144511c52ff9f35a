// The command line, the settings and the error box of qem_prn.
#include <gtest/gtest.h>

#include <QImage>

#include "PrnFixture.h"

namespace {

// A list file that prints: the lines between the printsize line and the end.
QStringList smallList(const QString& printsize = QStringLiteral("printsize=0"))
{
    // The smallest job that prints: size line, head block and list block in that order. Callers
    // pass another first line to test how that line is read while the rest stays valid.
    return {printsize, "<head>", "HEAD", "</head>", "<list>", "LINE-1", "</list>"};
}

// The language must be the one the run reports in, because the box text is compared word for word
// with the text for that code and language.
void expectFailure(const PrnRun& run, int code, const QString& language = QStringLiteral("02"))
{
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QString text = errorBoxText(code, language);
    // A text that ends in "<br>" has no message after the break. Without this check a code with no
    // message could still match the output below.
    EXPECT_FALSE(text.endsWith("<br>")) << "no message text for " << code;
    // Code 5009 is expected under its own box id, the other codes under MBPrint12.
    EXPECT_TRUE(run.err.contains("critical id=" + QString(code == 5009 ? "MBPrint08" : "MBPrint12")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("text=\"" + text + "\"")) << code << ": " << run.err.toStdString();
}

} // namespace

TEST(PrnStart, CommandLines)
{
    PrnTree tree;
    tree.putJob("G50100.PRN", smallList());
    tree.putFixture("HARDCOPY.PRN");
    // The pixels are left unset, since this test looks only at the exit code and the error output.
    tree.putImage("hardcopy.jpeg", QImage(40, 30, QImage::Format_RGB32), "JPEG");
    struct Case {
        QStringList arguments;
        int code;   // 0: printed
    };
    // A missing or malformed screen id is expected before an unknown mode: "4" alone gives 5002,
    // "4" with a good id 5001. A first argument of two characters gives 5002, an empty one 5001.
    // Mode "3" needs no id and ignores one.
    const Case cases[] = {
        {{}, 5002},
        {{"1"}, 5002},
        {{"2"}, 5002},
        {{"12", "G50100"}, 5002},
        {{"4"}, 5002},
        {{"4", "G50100"}, 5001},
        {{"", "G50100"}, 5001},
        // The screen id names a file: letters and digits only.
        {{"1", "../TEMP/G50100"}, 5002},
        {{"1", "G50100.PRN"}, 5002},
        {{"1", ""}, 5002},
        {{"1", "G99999"}, 5008},
        {{"1", "G50100"}, 0},
        {{"1", "G50100", "extra"}, 0},
        {{"3"}, 0},
        {{"3", "ignored"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const PrnRun run = tree.run(c.arguments);
        if (c.code == 0) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            // The exit code alone would not show that a box came up during a job that printed.
            EXPECT_FALSE(run.err.contains("[dialog"));
        } else {
            expectFailure(run, c.code);
        }
    }
}

TEST(PrnStart, MarkupErrorsOfListFiles)
{
    struct Case {
        const char* name;
        QStringList lines;
        int code;
    };
    // In each row the parts before the faulty one are valid, so the code expected belongs to the
    // first part that breaks the order of size line, head and list.
    const Case cases[] = {
        {"no printsize", {"<head>", "</head>", "<list>", "</list>"}, 5005},
        {"leading blank", smallList(" printsize=0"), 5005},
        {"digit 4", smallList("printsize=4"), 5005},
        {"two digits", smallList("printsize=12"), 5005},
        {"empty file", {}, 5005},
        {"encoding only", {"encoding=Shift-JIS"}, 5005},
        {"list for head", {"printsize=0", "<list>", "</list>"}, 5006},
        {"head unclosed", {"printsize=0", "<head>", "HEAD"}, 5007},
        {"list with tail", {"printsize=0", "<head>", "</head>", "<list>x", "</list>"}, 5003},
        {"list missing", {"printsize=0", "<head>", "</head>", "LINE", "</list>"}, 5003},
        {"list unclosed", {"printsize=0", "<head>", "</head>", "<list>", "LINE"}, 5004},
        {"unclosed after full page", [] {
             QStringList l = {"printsize=0", "<head>", "</head>", "<list>"};
             // 90 lines are more than the 80 that a page of printsize 0 holds, so the missing end
             // is met only after a full page.
             for (int i = 0; i < 90; ++i)
                 l << QString("LINE-%1").arg(i);
             return l;
         }(), 5004},
    };
    PrnTree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.putJob("G20100.PRN", c.lines);
        expectFailure(tree.run({"1", "G20100"}), c.code);
    }
    // Accepted forms: "<list>" with blanks around it, printsize 3, and a
    // value that is no number (taken as 0).
    for (const QStringList& lines : {QStringList{"printsize=3", "<head>", "</head>", " <list> ", "</list>"},
                                     smallList("printsize=0x")}) {
        tree.putJob("G20100.PRN", lines);
        const PrnRun run = tree.run({"1", "G20100"});
        EXPECT_EQ(run.exitCode, 0) << lines.join('|').toStdString() << run.err.toStdString();
    }
}

TEST(PrnStart, LanguageOfMessagesAndMissingSettings)
{
    // English texts with ScreenLANG 01.
    {
        PrnTree tree(QStringLiteral("01"));
        expectFailure(tree.run({"1"}), 5002, QStringLiteral("01"));
    }
    // Without ScreenLANG the messages are Japanese; without DOZIRO.INI at all
    // the defaults apply and the job still prints.
    {
        // Braces are needed here: with parentheses the line would declare a function named tree.
        PrnTree tree{QString(), QString()};
        // "G1" passes as a screen id, so the unknown mode is what gets reported.
        expectFailure(tree.run({"4", "G1"}), 5001, QStringLiteral("02"));
        QFile::remove(tree.dovo() + "/DOZIRO.INI");
        tree.putJob("G20100.PRN", smallList());
        EXPECT_EQ(tree.run({"1", "G20100"}).exitCode, 0);
    }
}

TEST(PrnStart, NoPrinterIsReportedAs5009)
{
    // No PDF folder can be made: the printer cannot be started.
    PrnTree tree;
    tree.putJob("G20100.PRN", smallList());
    // A plain file takes the place of a folder in the path below, so "blocker/pdf" cannot be
    // created whatever rights the user has.
    tree.putBytes("blocker", "x");
    const PrnRun run = tree.run({"1", "G20100"}, {"KALDOR_PRINT_TO_PDF=" + tree.temp() + "/blocker/pdf"});
    expectFailure(run, 5009);
}
