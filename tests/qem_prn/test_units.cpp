// Character cells and the reading of job files, in the process.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextCodec>

#include "JobFile.h"
#include "ListPrintJob.h"
#include "PrintGlobals.h"
#include "PrnFixture.h"

namespace {

// Puts the global screen language in place for one scope and restores the earlier value on the way
// out, also when an ASSERT leaves the test early. Without that, one test's language would decide
// how a later test in the same process decodes its bytes.
struct LanguageScope {
    explicit LanguageScope(const QString& language) : saved(g_qsScreenLang) { g_qsScreenLang = language; }
    ~LanguageScope() { g_qsScreenLang = saved; }
    QString saved;
};

// Source literals are UTF-8, where a kanji takes three bytes. Job files in the language "02" are
// read as Shift-JIS, with two bytes per kanji, and the piece limits below count on those two.
QByteArray sjis(const QString& text)
{
    return QTextCodec::codecForName("Shift-JIS")->fromUnicode(text);
}

} // namespace

TEST(PrnCells, CharWidthClassByLanguage)
{
    struct Case {
        const char* language;
        const char* character;
        int cells;
    };
    const Case cases[] = {
        {"02", "A", 1},  {"02", "ｱ", 1},  {"02", "部", 2}, {"02", "Ａ", 2},
        {"02", "①", 2}, {"02", "㈱", 2}, {"02", "", 0},
        // Other languages: one cell, except the special characters.
        {"01", "部", 1}, {"01", "A", 1},  {"01", "①", 2}, {"01", "ⅹ", 2},
        // ScreenLANG missing: the language "02" is set, job files are Shift-JIS.
        {"", "部", 2},
    };
    for (const Case& c : cases) {
        LanguageScope scope(QString::fromLatin1(c.language));
        EXPECT_EQ(ListPrintJob::charWidthClass(QString::fromUtf8(c.character)), c.cells)
            << c.language << " " << c.character;
    }
}

TEST(PrnJobFile, RawPiecesKeepTheirLimitAndWholeCharacters)
{
    LanguageScope scope(QStringLiteral("02"));
    // 12 bytes of text: "ab", then five kanji (two bytes each).
    QByteArray data = sjis(QString::fromUtf8("ab部品番号名")) + "\nnext\n";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    JobFileReader reader(&buffer);
    QByteArray piece;
    // 5 bytes would end inside the second kanji: the piece stops before it.
    ASSERT_TRUE(reader.readRawLine(5, &piece));
    EXPECT_EQ(decodeListText(piece), QString::fromUtf8("ab部"));
    ASSERT_TRUE(reader.readRawLine(5, &piece));
    EXPECT_EQ(decodeListText(piece), QString::fromUtf8("品番"));
    // The two kanji take four bytes and the line feed is the fifth, so the end of the line still
    // fits the limit of 5 and stays in the piece.
    ASSERT_TRUE(reader.readRawLine(5, &piece));
    EXPECT_EQ(decodeListText(piece), QString::fromUtf8("号名\n"));
    ASSERT_TRUE(reader.readRawLine(50, &piece));
    EXPECT_EQ(piece, QByteArray("next\n"));
    // False reports the end of the data. Text read earlier does not tell the end, only the return
    // value does.
    EXPECT_FALSE(reader.readRawLine(50, &piece));
}

TEST(PrnJobFile, TextLinesLoseTrailingWhiteSpaceOnly)
{
    LanguageScope scope(QStringLiteral("02"));
    QByteArray data = sjis(QString::fromUtf8("  printsize=1 \t\r\n部品\n\n"));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    JobFileReader reader(&buffer);
    QString line;
    ASSERT_TRUE(reader.readTextLine(&line));
    EXPECT_EQ(line, QStringLiteral("  printsize=1"));
    ASSERT_TRUE(reader.readTextLine(&line));
    EXPECT_EQ(line, QString::fromUtf8("部品"));
    // An empty line is a successful read with empty text, so a loop over the file has to stop on
    // the return value and not on an empty line.
    ASSERT_TRUE(reader.readTextLine(&line));
    EXPECT_TRUE(line.isEmpty());
    EXPECT_FALSE(reader.readTextLine(&line));
}

TEST(PrnJobFile, ListLinesOfOtherLanguagesAreLatin1)
{
    LanguageScope scope(QStringLiteral("01"));
    // The literal is split after \xE8 because a hex escape takes as many hex digits as follow it,
    // and "c" and "e" are hex digits too.
    EXPECT_EQ(decodeListText(QByteArray("Pi\xE8" "ce")), QString::fromUtf8("Pièce"));
}

#include "DirectFormPrinter.h"
#include "FormPrinter.h"
#include "PrintError.h"

namespace {

// Records the lines; fails the textOut call number failAt (from 1).
class RecordingFormPrinter : public FormPrinter {
public:
    bool begin(const QString&) override { return true; }
    int verticalDpi() const override { return 72; }
    // Keeps the font height as the divisor with which textOut turns a y position into a row
    // number. It starts at 1, so the division also works before a font is chosen.
    bool selectFont(const QString&, int h, int) override { height = h; return true; }
    bool textOut(int, int y, const QString& text) override
    {
        // The count goes up before the comparison: the first call is number 1, and a failAt of 0
        // never matches. A failing call leaves no entry in lines.
        if (++calls == failAt)
            return false;
        lines.append(QString::number(y / height) + ":" + text);
        return true;
    }
    // The mark would show up in the compared lists, so an expected list without "--" also proves
    // that no form change took place.
    bool nextForm() override { lines.append("--"); return true; }
    bool end() override { return true; }

    QStringList lines;
    int height = 1;
    int calls = 0;
    int failAt = 0;
};

} // namespace

TEST(PrnFormUnits, FormSizeModesAndDrawingFailures)
{
    EXPECT_TRUE(ContinuousForm::fits(345440, 76200));
    EXPECT_TRUE(ContinuousForm::fits(400000, 76200));   // wider, same height
    // The width is a lower bound and the height an upper one: one unit less in width or one more
    // in height is refused.
    EXPECT_FALSE(ContinuousForm::fits(345439, 76200));
    EXPECT_FALSE(ContinuousForm::fits(345440, 76201));

    LanguageScope scope(QStringLiteral("02"));
    QByteArray data("<head>\nH\n</head>\n<list>\nAB CD\nAB CE\n</list>\n");
    {
        // Mode 0 prints lines unchanged; other modes are refused.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        JobFileReader reader(&buffer);
        RecordingFormPrinter device;
        DirectFormPrinter form(reader, device, 150, false);
        ASSERT_TRUE(form.open("doc", 9, "face"));
        EXPECT_EQ(form.setMode(2), 5503);
        EXPECT_EQ(form.setMode(0), 0);
        // A refused mode must not disturb the accepted one: mode 0 still applies when the list is
        // printed below.
        EXPECT_EQ(form.setMode(7), 5503);
        // Head and list come from one reader that moves forward through the buffer, so the head
        // has to be read first.
        form.readHead();
        form.readAndPrintList();
        EXPECT_TRUE(form.close());
        EXPECT_EQ(device.lines, QStringList({"0:H", "1:", "2:AB CD", "3:AB CE"}));
    }
    {
        // A line that cannot be drawn stops the print as a printer failure.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        JobFileReader reader(&buffer);
        RecordingFormPrinter device;
        // The head is call 1, the empty row after it call 2 and "AB CD" call 3, so the failure
        // hits the first list line.
        device.failAt = 3;
        DirectFormPrinter form(reader, device, 150, false);
        ASSERT_TRUE(form.open("doc", 9, "face"));
        form.readHead();
        try {
            form.readAndPrintList();
            FAIL() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.code, 5009);
        }
        EXPECT_EQ(device.lines, QStringList({"0:H", "1:"}));
    }
}
