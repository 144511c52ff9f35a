// The system log block of a fatal error and the error catalogue.
#include "ExceptionMessages.h"
#include "SystemLog.h"

#include "CommonData.h"
#include "QemException.h"

#include "Codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each vehicle list one entry, except the colours, which get two. Figure numbers, part
// references and parts stay empty, so a test that needs them adds its own.
SystemLog::Input oneVehicle()
{
    SystemLog::Input in;
    in.os = QStringLiteral("Debian");
    in.processor = QStringLiteral("cpu");
    in.memory = QStringLiteral("m");
    // One byte short of 4 MB, and below one byte short of 1 MB: the block must show 3MB and 0MB,
    // which proves that sizes are cut down and not rounded.
    in.totalBytes = 3 * 1048576 + 1048575;
    in.freeBytes = 1048575;
    in.title = QStringLiteral("T");
    in.version = QStringLiteral("5 20 01");
    in.screen = QStringLiteral("G30400");
    in.history = QStringLiteral("G10100(0) -> G30400(0)");
    in.code = 5001;
    in.line = 1626;
    in.file = QStringLiteral("screens/G20400/G20400Ctrl.cpp");
    in.vins << QStringLiteral("JT123");
    in.catalogueCodes << QStringLiteral("AB12");
    in.carNames << QStringLiteral("Corsa");
    in.modelCodes << QStringLiteral("E-AE100");
    in.framesFrom << QStringLiteral("100");
    in.framesTo << QStringLiteral("200");
    // The second colour must not appear in the block: only the first is printed, even though the
    // list holds more than one.
    in.colourCodes << QStringLiteral("040") << QStringLiteral("041");
    in.trimCodes << QStringLiteral("FA20");
    in.productions << QStringLiteral("199805");
    in.recordNumbers << QStringLiteral("7");
    return in;
}

QString line(const QStringList& lines, const QString& label)
{
    for (const QString& l : lines)
        if (l.startsWith(label))
            return l;
    return QStringLiteral("<none>");
}

} // namespace

// Compares the whole block at once, so the order of the lines, the blank line between the two
// halves and the trailing blanks are all fixed.
TEST(SystemLog, BlockLayout)
{
    SystemLog::Input in = oneVehicle();
    in.figureNumbers << QStringLiteral("1201");
    in.partReferences << QStringLiteral("12345");
    // The figure and reference lines collect the direct lists first and then those of the parts.
    // The empty figure in the first part and the empty reference of the second must leave no gap
    // in the output.
    in.parts << SystemLog::Part{QStringLiteral("67890"), {QStringLiteral("3402"), QString(), QStringLiteral("3403")}}
             << SystemLog::Part{QString(), {QStringLiteral("5501")}};
    const QStringList out = SystemLog::lines(in);
    // Figure numbers are split after two digits ("1201" becomes "12-01"). The catalogue code is
    // padded to six characters and each frame number to seven, so the "/" and "-" stay in their
    // columns.
    const QStringList expected = {
        QStringLiteral("--- System information ---"),
        QStringLiteral("  OS     : Debian"),
        QStringLiteral("  CPU    : cpu"),
        QStringLiteral("  Memory : m"),
        QStringLiteral("  disk total space : 3MB"),
        QStringLiteral("  disk free  space : 0MB"),
        QString(),
        QStringLiteral("--- QEM information ----"),
        QStringLiteral("version      : T 5 20 01"),
        QStringLiteral("Screen ID    : G30400"),
        QStringLiteral("Error  ID    : 5001"),
        QStringLiteral("Source information:"),
        QStringLiteral("-File        : screens/G20400/G20400Ctrl.cpp"),
        QStringLiteral("-Line#       : 1626"),
        QStringLiteral("-History     : G10100(0) -> G30400(0)"),
        QStringLiteral("Model information:"),
        QStringLiteral("-VIN         : JT123"),
        QStringLiteral("-ModelName   : AB12  /Corsa"),
        QStringLiteral("-ModelFrameNo: E-AE100             (100    -200    )"),
        QStringLiteral("-Color Code  : 040"),
        QStringLiteral("-Trim Code   : FA20"),
        QStringLiteral("-Production  : 199805"),
        QStringLiteral("-Rec#        : 7"),
        QStringLiteral("Data information:"),
        QStringLiteral("-FIGNo       : 12-01 34-02 34-03 55-01 "),
        QStringLiteral("-PNC         : 12345 67890 "),
    };
    EXPECT_EQ(out, expected);
}

// With two catalogue codes the vehicle is ambiguous: the labels and the padded columns remain, but
// no value is shown, not even from lists that hold a single entry.
TEST(SystemLog, VehicleOnlyForExactlyOneCatalogue)
{
    SystemLog::Input in = oneVehicle();
    in.catalogueCodes << QStringLiteral("CD34");
    const QStringList out = SystemLog::lines(in);
    EXPECT_EQ(line(out, QStringLiteral("-VIN")), QStringLiteral("-VIN         : "));
    EXPECT_EQ(line(out, QStringLiteral("-ModelName")), QStringLiteral("-ModelName   :       /"));
    EXPECT_EQ(line(out, QStringLiteral("-ModelFrameNo")), QStringLiteral("-ModelFrameNo:                     (       -       )"));
    EXPECT_EQ(line(out, QStringLiteral("-Color")), QStringLiteral("-Color Code  : "));
    EXPECT_EQ(line(out, QStringLiteral("-Trim")), QStringLiteral("-Trim Code   : "));
    EXPECT_EQ(line(out, QStringLiteral("-Rec#")), QStringLiteral("-Rec#        : "));

    // One catalogue, two candidate vehicles: the single-entry values stay
    // empty, the first colour, trim and record number are taken.
    in = oneVehicle();
    in.vins << QStringLiteral("JT124");
    in.productions << QStringLiteral("199806");
    // The catalogue is unique again, so a blank value now comes from the length of its own list:
    // two VINs and two production dates print nothing, while two colours still print the first.
    const QStringList two = SystemLog::lines(in);
    EXPECT_EQ(line(two, QStringLiteral("-VIN")), QStringLiteral("-VIN         : "));
    EXPECT_EQ(line(two, QStringLiteral("-Production")), QStringLiteral("-Production  : "));
    EXPECT_EQ(line(two, QStringLiteral("-Color")), QStringLiteral("-Color Code  : 040"));
}

// Each wrapping rule is checked on the helper alone where there is one, then in the finished
// block, where the following lines are indented to the column of the value.
TEST(SystemLog, WrappedAndSplitLines)
{
    // A processor name of 80 characters with its only early blank at 40.
    const QString cpu = QString(40, QLatin1Char('a')) + QLatin1Char(' ') + QString(39, QLatin1Char('b'));
    // The blank stays at the end of the first piece, so the pieces of 41 and 39 characters add up
    // to the original 80 and nothing is lost.
    EXPECT_EQ(SystemLog::wrapProcessor(cpu), QStringList({QString(40, QLatin1Char('a')) + QLatin1Char(' '),
                                                          QString(39, QLatin1Char('b'))}));
    // No blank: cut after position 65.
    EXPECT_EQ(SystemLog::wrapProcessor(QString(70, QLatin1Char('x'))),
              QStringList({QString(66, QLatin1Char('x')), QString(4, QLatin1Char('x'))}));
    SystemLog::Input in = oneVehicle();
    in.processor = cpu;
    // The memory text is split after each "- ". The second dash has two blanks behind it, and the
    // extra one must not show up at the start of the next line.
    in.memory = QStringLiteral("RAM 1/2 - swap 0/0 -  load 5 %");
    const QStringList out = SystemLog::lines(in);
    EXPECT_EQ(out.at(2), QStringLiteral("  CPU    : ") + QString(40, QLatin1Char('a')) + QLatin1Char(' '));
    // Eleven blanks are the width of the label "  CPU    : ".
    EXPECT_EQ(out.at(3), QString(11, QLatin1Char(' ')) + QString(39, QLatin1Char('b')));
    EXPECT_EQ(out.at(4), QStringLiteral("  Memory : RAM 1/2 - "));
    EXPECT_EQ(out.at(5), QStringLiteral("           swap 0/0 - "));
    EXPECT_EQ(out.at(6), QStringLiteral("           load 5 %"));

    // Six screens: cut after the last "->" within the first 60 characters;
    // the next line begins with the blank behind it.
    const QString history = QStringLiteral("G10100(0) -> G30100(0) -> G30200(0) -> G30300(0) -> G30400(0) -> G50100(0)");
    // Four screens with their arrows take 51 characters. The fifth would end at 61 and its arrow
    // at 64, past the limit of 60, so the cut falls after the fourth arrow.
    EXPECT_EQ(SystemLog::wrapHistory(history),
              QStringList({QStringLiteral("G10100(0) -> G30100(0) -> G30200(0) -> G30300(0) ->"),
                           QStringLiteral(" G30400(0) -> G50100(0)")}));
    in.history = history;
    const QStringList wrapped = SystemLog::lines(in);
    // Found by its text, because the wrapped processor and memory lines above push the history
    // down.
    const int h = int(wrapped.indexOf(QStringLiteral("-History     : G10100(0) -> G30100(0) -> G30200(0) -> G30300(0) ->")));
    ASSERT_GE(h, 0);
    // The label takes 15 columns, and the piece brings its own leading blank, so the screen name
    // starts one column further right than on the first line.
    EXPECT_EQ(wrapped.at(h + 1), QString(15, QLatin1Char(' ')) + QStringLiteral(" G30400(0) -> G50100(0)"));

    // Ten figure numbers: nine on the first line; eight references: seven.
    in = oneVehicle();
    // Gives 1000 to 1009, printed as 10-00 to 10-09.
    for (int i = 0; i < 10; ++i)
        in.figureNumbers << QStringLiteral("%1").arg(1000 + i);
    for (int i = 0; i < 8; ++i)
        in.partReferences << QStringLiteral("P%1").arg(i);
    const QStringList data = SystemLog::lines(in);
    const int f = int(data.indexOf(QStringLiteral("-FIGNo       : 10-00 10-01 10-02 10-03 10-04 10-05 10-06 10-07 10-08 ")));
    ASSERT_GE(f, 0);
    EXPECT_EQ(data.at(f + 1), QString(15, QLatin1Char(' ')) + QStringLiteral("10-09 "));
    // Two lines after the first figure line: the figures took exactly two lines and the references
    // follow at once.
    EXPECT_EQ(data.at(f + 2), QStringLiteral("-PNC         : P0 P1 P2 P3 P4 P5 P6 "));
    EXPECT_EQ(data.at(f + 3), QString(15, QLatin1Char(' ')) + QStringLiteral("P7 "));
}

// The test works from the "dovo" folder of a temporary tree, so the relative "../log" path leads
// into that tree and not into the real surroundings.
TEST(SystemLog, WriteReplacesTheFileOrFails)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir().mkpath(dir.filePath(QStringLiteral("dovo")));
    QDir().mkpath(dir.filePath(QStringLiteral("log")));
    QDir::setCurrent(dir.filePath(QStringLiteral("dovo")));
    QFile version(QStringLiteral("VERSION.INI"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("5 20 01\n");
    version.close();
    // Two full-width characters need four blanks to fill the six columns checked below: the
    // padding counts characters, although the code takes four bytes in the file.
    CommonData::instance()->catalogueCodeList = QStringList{QStringLiteral("ＡＢ")};

    EXPECT_EQ(SystemLog::write(QStringLiteral("../log/syslog.txt"), QEM_Exception(6001, 10, QStringLiteral("a.cpp"), QString())), 0);
    // Same path, other error code. Afterwards one heading and only 6002 may be found, so the
    // second write replaced the first block and did not append to it.
    EXPECT_EQ(SystemLog::write(QStringLiteral("../log/syslog.txt"), QEM_Exception(6002, 20, QStringLiteral("b.cpp"), QString())), 0);
    QFile log(QStringLiteral("../log/syslog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_EQ(bytes.count("--- System information ---"), 1);
    const QString text = kaldor::decode8(bytes);
    // The line breaks on both sides pin the whole line and show that lines end in a plain "\n".
    EXPECT_TRUE(text.contains(QStringLiteral("\nError  ID    : 6002\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("6001")));
    // 8-bit text: the full-width catalogue code is two Shift-JIS characters.
    EXPECT_TRUE(bytes.contains(kaldor::encode8(QStringLiteral("-ModelName   : ＡＢ    /"))));
    // The folder does not exist, and write reports that with -1 instead of creating it.
    EXPECT_EQ(SystemLog::write(QStringLiteral("../nofolder/syslog.txt"), QEM_Exception(1, 1, QString(), QString())), -1);

    CommonData::destroy();
    // Going back before the temporary folder is removed keeps the process from standing in a
    // deleted directory, which would upset later tests that use relative paths.
    QDir::setCurrent(old);
}

TEST(ExceptionCatalogue, EntriesAndTexts)
{
    ExceptionMessages* c = ExceptionMessages::instance();
    EXPECT_EQ(c->count(), 56);
    const QStringList keys = c->keys();
    ASSERT_EQ(keys.size(), 56);
    // The keys come in the catalogue's own order, not sorted: SYS9000 stands between EX01234 and
    // EX09000, and the 5000 numbers follow.
    EXPECT_EQ(keys.mid(0, 5), QStringList({QStringLiteral("EX00000"), QStringLiteral("EX01234"), QStringLiteral("SYS9000"),
                                           QStringLiteral("EX09000"), QStringLiteral("EX05001")}));
    // EX05001 is at 4 and EX05037 at 40, which leaves exactly one place for each number in
    // between.
    EXPECT_EQ(keys.at(40), QStringLiteral("EX05037"));
    EXPECT_EQ(keys.at(41), QStringLiteral("EX01001"));
    EXPECT_EQ(keys.last(), QStringLiteral("EX06002"));
    EXPECT_EQ(c->lookup(QStringLiteral("EX05035")), QStringLiteral("メモリの確保に失敗しました。"));
    EXPECT_EQ(c->lookup(QStringLiteral("SYS9000")), QStringLiteral("システム異常です。"));
    // An unknown key gives a fixed text and not an empty string. The search is case-sensitive, so
    // "ex05001" is unknown although EX05001 exists.
    EXPECT_EQ(c->lookup(QStringLiteral("EX00555")), QStringLiteral("*UNKNOWN ERRID*"));
    EXPECT_EQ(c->lookup(QStringLiteral("ex05001")), QStringLiteral("*UNKNOWN ERRID*"));

    const QEM_Exception e(5001, 1626, QStringLiteral("screens/G20400/G20400Ctrl.cpp"), QStringLiteral("価格ファイル"));
    // The detail text carries the file, the line, the exception's own text and a closing
    // explanation; the user text below shows only the code and the request to print the screen.
    EXPECT_EQ(c->detailText(e), QStringLiteral("<B>code</B>=5001<br><B>filename</B>=screens/G20400/G20400Ctrl.cpp "
                                               "(<B>line=</B>1626)<br>価格ファイル<br>"
                                               "データファイルをオープンできない(CD-ROM装置等異常の可能性もある)."));
    EXPECT_EQ(c->userText(e), QStringLiteral("<B>code</B>=5001<br><br>画面を印刷し、問合せ窓口へお問い合せください。"));
    EXPECT_EQ(ExceptionMessages::printButtonText(), QStringLiteral("画面印刷"));
    EXPECT_EQ(ExceptionMessages::endButtonText(), QStringLiteral("終了"));
    // The pointer c must not be used after this, so the check that follows goes through the class.
    ExceptionMessages::deleteInstance();
    EXPECT_FALSE(ExceptionMessages::exists());
}
