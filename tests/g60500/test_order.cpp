// The PLOV order form G60500, opened over the business menu with the order
// lines that the component selection leaves in the common data: its rows,
// the body builder and model fields, the five tables moving together, the
// date check, the list file and the orderer's header file.
#include "../common/ClerkTyping.h"
#include "../common/LiveWindow.h"
#include "../common/PdfText.h"
#include "../common/SysFault.h"
#include "PlovFixture.h"

#include "G60500Ctrl.h"

#include "Codec.h"
#include "PrintText.h"
#include "ScreenTexts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>

#include <array>

namespace {

using Line = std::array<const char*, 4>;   // part number, part name, quantity, kind

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OrderForm : public ::testing::Test {
protected:
    explicit OrderForm(const QByteArray& ini = QByteArray()) : p(ini) {}
    void SetUp() override
    {
        qputenv("KALDOR_TODAY", "20261217");
        ASSERT_TRUE(p.start());
        p.input.demo.answer = [this](const kaldor::Dialogs::Request& r) {
            kaldor::Dialogs::Reply reply;
            asked << r.id;
            askedTexts << r.text;
            const bool print = r.id == QLatin1String("MB605001") || r.id == QLatin1String("MB605002");
            reply.answer = print && !printYes ? kaldor::Dialogs::Answer::No : kaldor::Dialogs::Answer::Yes;
            return reply;
        };
    }
    void TearDown() override
    {
        p.input.demo.answer = nullptr;
        CommonData::instance()->plovOrderLines.clear();
        qunsetenv("KALDOR_TODAY");
    }

    // The hand-over of the component selection and the catalogue screens.
    static void seed(const QList<Line>& lines, const QStringList& catalog = demoCatalog("PC001"),
                     const QStringList& candidates = {QStringLiteral("PKA10A-FRD")})
    {
        PlovDemo::handOver(candidates);
        CommonData::instance()->plovCandidateCodes = candidates;
        PlovDemo::choose(catalog);
        StringRec4List& out = CommonData::instance()->plovOrderLines;
        out.clear();
        for (const Line& l : lines)
            out.append(QString::fromUtf8(l[0]), QString::fromUtf8(l[1]), QString::fromUtf8(l[2]),
                       QString::fromUtf8(l[3]));
    }
    void open()
    {
        p.open("G60500");
        ASSERT_NE(p.ctrl("G60500"), nullptr);
    }
    Table2* t(int n) const { return p.w<Table2>("G60500", QStringLiteral("table%1").arg(n).toLatin1().constData()); }
    QLineEdit* in(int n) const
    {
        return p.w<QLineEdit>("G60500", QStringLiteral("IN%1").arg(n, 3, 10, QLatin1Char('0')).toLatin1().constData());
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        ASSERT_NE(focus(), nullptr);
        QTest::keyClick(focus(), k, m);
        PlovDemo::settle();
    }
    static void type(const QString& text)
    {
        ASSERT_NE(focus(), nullptr);
        QTest::keyClicks(focus(), text);
    }
    // The table whose cell editor holds the focus (0 when none) and its row.
    std::pair<int, int> editing() const
    {
        auto* e = qobject_cast<QLineEdit*>(focus());
        for (int n = 1; n <= 5 && e; ++n)
            for (int r = 0; r < t(n)->numRows(); ++r)
                if (t(n)->cellWidget(r, n == 1 ? 3 : 0) == e)
                    return {n, r};
        return {0, -1};
    }
    // Into table1 from IN014, as Tab does.
    void enterTables()
    {
        in(14)->setFocus();
        PlovDemo::settle();
        key(Qt::Key_Tab);
    }
    QString prnPath() const { return p.input.demo.path(QStringLiteral("../TEMP/G60500.PRN")); }
    QString headerPath() const { return p.input.demo.dovo() + QStringLiteral("/plovorder.ini"); }
    void press(int k) { PlovDemo::fkey(k); }

    PlovDemo p;
    QStringList asked;
    QStringList askedTexts;
    bool printYes = false;
};

TEST_F(OrderForm, RowsComeFromTheOrderLinesButPlaceholders)
{
    seed({{"11041-54G10", "ガスケット", "2", "1"}, {"", "", "", "0"}, {"ABCDEFGHIJKLMNOP", "ボルト", "1", "1"},
          {"12345-67890", "ナット", "4", "1"}});
    open();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(t(n)->numRows(), 3) << n;
        EXPECT_TRUE(t(n)->isEnabled()) << n;
    }
    EXPECT_EQ(PlovDemo::column(t(1), 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(PlovDemo::column(t(1), 2), QStringList({"ガスケット", "ボルト", "ナット"}));
    EXPECT_EQ(PlovDemo::column(t(1), 3), QStringList({"2", "1", "4"}));
    // 16 single-byte characters break before the 16th (and again where the
    // 15 pass the cell in the screen's font); the row of all five tables is
    // as many lines high, the next row has its own height again.
    EXPECT_EQ(t(1)->text(1, 1), QStringLiteral("ABCDEFGHIJKLMNO\nP"));
    const int lines = int(t(1)->shownText(1, 1).count(QLatin1Char('\n'))) + 1;
    EXPECT_GE(lines, 2);
    const int normal = t(1)->rowHeight(0);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(t(n)->rowHeight(1), lines * normal) << n;
        EXPECT_EQ(t(n)->rowHeight(2), normal) << n;
    }
    EXPECT_EQ(p.w<QLabel>("G60500", "LB003_NOBG")->text(), QStringLiteral("2026/12/17"));
    EXPECT_EQ(in(6)->text(), QStringLiteral("東和ボデー"));
    EXPECT_EQ(in(7)->text(), QStringLiteral("PKA10A-FRD"));
    EXPECT_EQ(p.w<QLabel>("G60500", "LB001_NODC")->font().pointSize(), 18);
    EXPECT_EQ(p.message("G60500"), PlovDemo::text("MG605000"));
    EXPECT_EQ(focus(), in(1));
}

// Names of the 50 bytes the order lines hold and part numbers of 15
// characters, of the widest characters: broken by bytes, then again where
// a line passes its cell in the cell's font; every line shows whole, no
// character is lost, and the row of all five tables holds every line.
TEST_F(OrderForm, LongNamesAndPartNumbersShowWholeOnRowsOfEveryTable)
{
    seed({{"88310-37010", "コンデンサ　アッセンブリ", "1", "1"},
          {"88340-37040", "冷凍機ユニット取付ブラケットアッセンブリ左右前後上下用セット", "1", "1"},
          {"WWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "1", "1"},
          {"MMMMMMMMMMMMMMM", "ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ", "12", "1"}});
    open();
    ASSERT_TRUE(p.input.activate());
    PlovDemo::settle();
    Table2* t1 = t(1);
    ASSERT_EQ(t1->numRows(), 4);
    const int normal = t1->rowHeight(0);
    for (int r = 0; r < t1->numRows(); ++r) {
        for (int c : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(c).toStdString());
            const QString shown = t1->shownText(r, c);
            EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')), QString(t1->text(r, c)).remove(QLatin1Char('\n')));
            // In the cell's own font, as the table draws it.
            const QVariant own = t1->item(r, c)->data(Qt::FontRole);
            const QFontMetrics fm(own.isValid() ? own.value<QFont>() : t1->font());
            const int margin = t1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t1) + 1;
            const int room = t1->columnWidth(c) - (t1->showGrid() ? 1 : 0) - 2 * margin;
            const QStringList lines = shown.split(QLatin1Char('\n'));
            for (const QString& line : lines)
                EXPECT_LE(fm.horizontalAdvance(line), room) << line.toStdString();
            EXPECT_GE(t1->rowHeight(r), normal * int(lines.size()));
        }
        for (int n = 2; n <= 5; ++n)
            EXPECT_EQ(t(n)->rowHeight(r), t1->rowHeight(r)) << r << " table" << n;
    }
    // The long name to its end.
    EXPECT_TRUE(t1->shownText(1, 2).endsWith(QStringLiteral("用セット")));
    EXPECT_GT(t1->rowHeight(1), normal);
}

TEST_F(OrderForm, BodyBuilderAndModelCodeFollowTheHandOver)
{
    const struct {
        QList<Line> lines;
        QStringList candidates;
        QString builder;
        QString model;
    } cases[] = {
        {{{"A-1", "X", "1", "1"}}, {"PKA10A-FRD"}, QStringLiteral("東和ボデー"), QStringLiteral("PKA10A-FRD")},
        // A component with another mark than "※": no body builder.
        {{{"A-1", "X", "1", "1"}, {"B-2", "Y", "1", "2"}}, {"PKA10A-FRD"}, QString(), QStringLiteral("PKA10A-FRD")},
        // Only "※" components.
        {{{"", "", "", "0"}, {"", "", "", "0"}}, {"PKA10A", "PKA10B"}, QString(), QString()},
        {{{"", "", "", "0"}, {"A-1", "X", "1", "1"}}, {}, QStringLiteral("東和ボデー"), QString()},
    };
    for (const auto& c : cases) {
        seed(c.lines, demoCatalog("PC001"), c.candidates);
        open();
        EXPECT_EQ(in(6)->text(), c.builder);
        EXPECT_EQ(in(7)->text(), c.model);
        p.ctrl("G60500")->escapePressed();
        PlovDemo::settle();
        ASSERT_EQ(p.ctrl("G60500"), nullptr);
    }
}

TEST_F(OrderForm, OnlyPlaceholdersGiveAFormWithoutParts)
{
    seed({{"", "", "", "0"}});
    QFile::remove(prnPath());
    open();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(t(n)->numRows(), 0);
        EXPECT_FALSE(t(n)->isEnabled());
    }
    press(7);
    const QByteArray prn = readFile(prnPath());
    ASSERT_FALSE(prn.isEmpty());
    EXPECT_TRUE(prn.contains(kaldor::toSjis(QStringLiteral("＊＊＊発注部品＊＊＊"))));
    EXPECT_FALSE(prn.contains("\n---"));
    EXPECT_TRUE(prn.endsWith("</list>\n"));
}

TEST_F(OrderForm, TabAndBacktabMoveAlongTheTablesOnOneRow)
{
    seed({{"A-1", "X", "1", "1"}, {"B-2", "Y", "2", "1"}, {"C-3", "Z", "3", "1"}});
    open();
    enterTables();
    EXPECT_EQ(editing(), std::make_pair(1, 0));
    key(Qt::Key_Down);
    EXPECT_EQ(editing(), std::make_pair(1, 1));
    for (int n = 2; n <= 5; ++n) {
        key(Qt::Key_Tab);
        EXPECT_EQ(editing(), std::make_pair(n, 1));
        EXPECT_TRUE(t(n)->highlightCurrentLine());
    }
    key(Qt::Key_Tab);
    EXPECT_EQ(focus(), in(15));
    EXPECT_FALSE(t(1)->highlightCurrentLine());
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(editing(), std::make_pair(5, 1));
    for (int n = 4; n >= 1; --n) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(editing(), std::make_pair(n, 1));
    }
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus(), in(14));
}

TEST_F(OrderForm, TheTablesScrollTogether)
{
    QList<Line> lines;
    QList<QByteArray> keep;
    for (int i = 0; i < 40; ++i) {
        keep << QByteArray("P-") + QByteArray::number(i);
        lines.append({keep.last().constData(), "X", "1", "1"});
    }
    seed(lines);
    open();
    QScrollBar* bar = t(5)->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 5);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    PlovDemo::settle();
    ASSERT_GT(bar->value(), 0);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(t(n)->verticalScrollBar()->value(), bar->value()) << n;
    EXPECT_EQ(t(1)->rowAt(0), t(5)->rowAt(0));
    // And back from a table without a scroll bar.
    t(2)->verticalScrollBar()->setValue(1);
    PlovDemo::settle();
    EXPECT_EQ(bar->value(), 1);
}

TEST_F(OrderForm, DatesOfOneToSevenDigitsFailTheCheck)
{
    seed({{"A-1", "X", "1", "1"}, {"B-2", "Y", "2", "1"}});
    QFile::remove(prnPath());
    open();
    enterTables();
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(editing(), std::make_pair(3, 1));
    type(QStringLiteral("2026122"));   // seven digits in the shipping date of row 2
    press(7);
    EXPECT_EQ(p.message("G60500"), PlovDemo::text("ME605001"));
    EXPECT_EQ(editing(), std::make_pair(3, 1));
    EXPECT_FALSE(QFile::exists(prnPath()));
    EXPECT_FALSE(asked.contains(QStringLiteral("MB605001")));
    // The planned date of row 1 is checked first.
    key(Qt::Key_Up);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(editing(), std::make_pair(2, 0));
    type(QStringLiteral("1"));
    press(7);
    EXPECT_EQ(editing(), std::make_pair(2, 0));
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("20261224"));
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    ASSERT_EQ(editing(), std::make_pair(3, 1));
    type(QStringLiteral("3"));
    press(7);
    EXPECT_TRUE(QFile::exists(prnPath()));
    EXPECT_TRUE(asked.contains(QStringLiteral("MB605001")));
    EXPECT_TRUE(readFile(prnPath()).contains("2026/12/24"));
}

TEST_F(OrderForm, PrintFileOfAKnownOrder)
{
    seed({{"11041-54G10", "ガスケット　シリンダヘッド", "2", "1"},
          {"", "", "", "0"},
          {"ABCDEFGHIJKLMNOP", "<font=20>ボルト</font>", "1", "1"},
          {"99999-00001", "  ブラケット  ", "3", "1"}});
    QFile::remove(prnPath());
    const QByteArray headerBefore = readFile(headerPath());
    open();
    const char* fields[] = {"<b>カルドール販売", "部品課", "山田　太郎", "03-1234-5678", "03-1234-5679"};
    for (int k = 0; k < 5; ++k)
        in(k + 1)->setText(QString::fromUtf8(fields[k]));
    in(8)->setText(QStringLiteral("BD-001"));
    in(9)->setText(QStringLiteral("PKA10A-100234"));
    in(10)->setText(QStringLiteral("2025"));
    in(11)->setText(QStringLiteral("4"));
    in(12)->setText(QStringLiteral("ア<hr>ル社"));
    in(13)->setText(QStringLiteral("東和販売"));
    in(14)->setText(QStringLiteral("ORD-42"));
    for (int k = 15; k <= 23; ++k)
        in(k)->setText(QString::number(k));
    enterTables();
    // Row 1: both dates, K/N 1234567, L/P 0; row 2: K/N 1000; row 3 empty.
    key(Qt::Key_Tab);
    type(QStringLiteral("20261224"));
    key(Qt::Key_Tab);
    type(QStringLiteral("20270105"));
    key(Qt::Key_Tab);
    type(QStringLiteral("1234567"));
    key(Qt::Key_Tab);
    type(QStringLiteral("0"));
    key(Qt::Key_Down);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(editing(), std::make_pair(4, 1));
    type(QStringLiteral("1000"));
    press(7);

    const QByteArray written = readFile(prnPath());
    ASSERT_FALSE(written.isEmpty());
    const QString golden = QStringLiteral(KALDOR_G60500_DATA "/G60500.PRN");
    if (qEnvironmentVariableIsSet("KALDOR_WRITE_GOLDEN")) {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(written);
    }
    const QList<QByteArray> a = written.split('\n'), b = readFile(golden).split('\n');
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        EXPECT_EQ(a.at(i), b.at(i)) << "line " << i + 1;
    EXPECT_EQ(a.size(), b.size());
    // The user's and the catalogue's "<" that would start a mark print as
    // "＜" and count one byte more before the padding.
    EXPECT_TRUE(written.contains(kaldor::toSjis(QStringLiteral("＜b>カルドール販売")) + QByteArray(22, ' ') + '\n'));
    EXPECT_TRUE(written.contains(kaldor::toSjis(QStringLiteral("ア＜hr>ル社"))));
    EXPECT_FALSE(written.contains("<hr>"));
    EXPECT_TRUE(written.contains(kaldor::toSjis(QStringLiteral("＜font=20>ボルト＜/font>"))));
    EXPECT_TRUE(written.contains("  1,234,567  "));
    EXPECT_TRUE(written.contains("2026/12/24      2027/01/05"));
    // "いいえ": the file stays, nothing is remembered.
    EXPECT_TRUE(asked.contains(QStringLiteral("MB605001")));
    EXPECT_EQ(readFile(headerPath()), headerBefore);
}

TEST(OrderFormValues, GroupedNumbersAndDates)
{
    const struct {
        const char* in;
        const char* out;
    } numbers[] = {{"1234567", "1,234,567"}, {"1000", "1,000"}, {"0", "0"}, {"0000", "0"}, {"999", "999"},
                   {"0012", "12"}, {"", ""}, {"12345678", "12345678"}};
    for (const auto& c : numbers)
        EXPECT_EQ(G60500Ctrl::groupedNumber(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    EXPECT_EQ(G60500Ctrl::printedDate(QStringLiteral("20261224")), QStringLiteral("2026/12/24"));
    EXPECT_EQ(G60500Ctrl::printedDate(QStringLiteral("2026122")), QStringLiteral("2026122"));
    EXPECT_EQ(G60500Ctrl::printedDate(QString()), QString());
}

TEST(PrintMarks, OnlyTheMarksOfThePrintProgramAreDefused)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"<b>x</b>", "＜b>x＜/b>"}, {"<font=12>", "＜font=12>"}, {"a<list>b", "a＜list>b"},
                 {"</list>", "＜/list>"}, {"<head></head><next><hr>", "＜head>＜/head>＜next>＜hr>"},
                 {"a<b", "a<b"}, {"<B>", "<B>"}, {"1 < 2 <br>", "1 < 2 <br>"}, {"<<b>", "<＜b>"}};
    for (const auto& c : cases)
        EXPECT_EQ(kaldor::withoutPrintMarks(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(OrderForm, LongCatalogueNamesShowSmallAndPrintCutOnACharacter)
{
    QStringList catalog = demoCatalog("PC001");
    // Bytes 59 and 60 are one kanji whose second byte could also begin one.
    catalog[3] = QString(58, QLatin1Char('A')) + QStringLiteral("冷凍車");
    seed({{"A-1", "X", "1", "1"}}, catalog);
    open();
    auto* name = p.w<QLabel>("G60500", "LB013_NONE");
    EXPECT_GE(name->text().count('\n'), 2);
    EXPECT_EQ(name->font().pointSize(), 8);
    EXPECT_EQ(name->alignment(), Qt::AlignTop | Qt::AlignHCenter);
    press(7);
    const QByteArray prn = readFile(prnPath());
    EXPECT_TRUE(prn.contains(QByteArray(58, 'A') + kaldor::toSjis(QStringLiteral("冷　")) + "   "
                             + QByteArray(20, ' ')))
        << prn.constData();
    EXPECT_FALSE(prn.contains(kaldor::toSjis(QStringLiteral("冷凍"))));
}

TEST_F(OrderForm, TheHeaderIsRememberedAndItsFileMadeWhenMissing)
{
    seed({{"A-1", "X", "1", "1"}});
    printYes = true;
    QFile::remove(headerPath());
    open();
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(in(k)->text().isEmpty());
    in(1)->setText(QStringLiteral("カルドール販売"));
    in(3)->setText(QStringLiteral("山田"));
    in(4)->setText(QStringLiteral("03-1234-5678"));
    press(7);
    ASSERT_TRUE(QFile::exists(headerPath()));
    QStringList lines;
    for (const QString& l : kaldor::decode8(readFile(headerPath())).split('\n', Qt::SkipEmptyParts))
        lines << l.trimmed();
    EXPECT_EQ(lines,
              QStringList({"Order=カルドール販売", "Dep=", "Name=山田", "Tel=03-1234-5678", "Fax="}));
    p.ctrl("G60500")->escapePressed();
    PlovDemo::settle();
    open();
    EXPECT_EQ(in(1)->text(), QStringLiteral("カルドール販売"));
    EXPECT_EQ(in(3)->text(), QStringLiteral("山田"));
    EXPECT_EQ(in(4)->text(), QStringLiteral("03-1234-5678"));
    // Leaving without printing keeps nothing of what was typed.
    in(2)->setText(QStringLiteral("部品課"));
    p.ctrl("G60500")->escapePressed();
    PlovDemo::settle();
    open();
    EXPECT_TRUE(in(2)->text().isEmpty());
}

TEST_F(OrderForm, UnwritablePrintFileShowsTheBoxAndAsksNothing)
{
    seed({{"A-1", "X", "1", "1"}});
    QFile::remove(prnPath());
    QDir().mkpath(prnPath());   // a folder in the file's place
    open();
    press(7);
    EXPECT_TRUE(asked.contains(QStringLiteral("G60500.PRN")));
    EXPECT_FALSE(asked.contains(QStringLiteral("MB605001")));
    EXPECT_TRUE(QFileInfo(prnPath()).isDir());
    QDir(prnPath()).removeRecursively();
}

TEST_F(OrderForm, PrintGoesThroughQemPrnIntoAPdf)
{
    seed({{"11041-54G10", "ガスケット", "2", "1"}, {"99999-00001", "ブラケット", "3", "1"}});
    printYes = true;
    const QString pdfs = p.input.demo.root() + QStringLiteral("/pdf");
    QDir().mkpath(pdfs);
    const QString prn = p.input.demo.dovo() + QStringLiteral("/qem_prn");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QEM_PRN_PATH), prn));
    QFile::setPermissions(prn, QFile::permissions(QStringLiteral(QEM_PRN_PATH)));
    qputenv("KALDOR_PRINT_TO_PDF", pdfs.toLocal8Bit());
    qputenv("KALDOR_AUTO_ANSWER", "ok");
    open();
    press(7);
    const testpdf::PdfText printed = testpdf::waitForPdfText(pdfs, QStringLiteral("99999-00001"));
    ASSERT_FALSE(printed.path.isEmpty()) << "no PDF came";
    ASSERT_TRUE(printed.text.contains(QStringLiteral("99999-00001"))) << printed.text.toStdString();
    const QString& text = printed.text;
    qunsetenv("KALDOR_PRINT_TO_PDF");
    qunsetenv("KALDOR_AUTO_ANSWER");
    // (pdftotext gives some kanji of the print font as radicals.)
    EXPECT_TRUE(text.contains(QStringLiteral("PLOV補給部品注"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026/12/17"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("11041-54G10"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ブラケット"))) << text.toStdString();
}

// The texts the clerk types into the order form, Japanese as the input
// method commits it, the others as their keys send them. "〜" is the wave
// dash a Linux input method commits (U+301C), "～" the full-width tilde
// (U+FF5E): the package's set (Shift-JIS) holds the tilde, but neither the
// wave dash nor "ü" or "ß".
struct Typed {
    int field;
    const char* typed;
    const char* kept;      // what the field holds once typed
    const char* refused;   // the characters refused, in the order typed
};
const Typed kTyped[] = {
    {1, "10時〜12時 Müller", "10時12時 Mller", "〜ü"},
    {2, "～", "～", ""},
    {3, "田中様 見積り", "田中様 見積り", ""},
    {12, "Müller Straße", "Mller Strae", "üß"},
    {20, "Müller", "Mller", "ü"},   // an office field: the input method is off there, the keys are not
};

QString named(const char* id, const QString& c)
{
    return ScreenTexts::current().message(QLatin1String(id)).replace(QStringLiteral("%1"), c);
}

// Each text is refused as it is typed, the message naming the character,
// or comes back as typed from plovorder.ini, the next order form, the list
// file and the printed page; no character turns into "?".
TEST_F(OrderForm, TheClerksTextsComeBackAsTypedOrAreRefusedAsTyped)
{
    seed({{"11041-54G10", "ガスケット", "2", "1"}});
    printYes = true;
    QFile::remove(headerPath());
    const QString pdfs = p.input.demo.root() + QStringLiteral("/pdf");
    QDir().mkpath(pdfs);
    const QString prn = p.input.demo.dovo() + QStringLiteral("/qem_prn");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QEM_PRN_PATH), prn));
    QFile::setPermissions(prn, QFile::permissions(QStringLiteral(QEM_PRN_PATH)));
    open();
    ASSERT_TRUE(livewindow::showActive(in(1)->window()));
    for (const Typed& t : kTyped) {
        SCOPED_TRACE(t.typed);
        QLineEdit* e = in(t.field);
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(4, e->height() / 2));
        ASSERT_EQ(focus(), e) << livewindow::focusName().toStdString();
        const QString refused = QString::fromUtf8(t.refused);
        clerktyping::type(QString::fromUtf8(t.typed), true, [&](const QString& segment) {
            EXPECT_EQ(focus(), e) << qPrintable(segment);
            QString last;
            for (const QChar c : segment)
                if (refused.contains(c))
                    last = c;
            if (!last.isEmpty()) {
                EXPECT_EQ(p.message("G60500"), named("ME605002", last)) << qPrintable(segment);
            }
        });
        EXPECT_EQ(e->text(), QString::fromUtf8(t.kept));
    }
    qputenv("KALDOR_PRINT_TO_PDF", pdfs.toLocal8Bit());
    qputenv("KALDOR_AUTO_ANSWER", "ok");
    press(7);
    const testpdf::PdfText printed = testpdf::waitForPdfText(pdfs, QStringLiteral("11041-54G10"));
    qunsetenv("KALDOR_PRINT_TO_PDF");
    qunsetenv("KALDOR_AUTO_ANSWER");
    EXPECT_EQ(asked, QStringList{QStringLiteral("MB605001")});

    // The list file and the page hold every text as kept.
    const QByteArray list = readFile(prnPath());
    ASSERT_FALSE(printed.path.isEmpty()) << "no PDF came";
    for (const Typed& t : kTyped) {
        EXPECT_TRUE(list.contains(kaldor::toSjis(QString::fromUtf8(t.kept)))) << t.kept;
        EXPECT_TRUE(testpdf::asPrinted(printed.text).contains(QString::fromUtf8(t.kept))) << t.kept << "\n"
                                                                                    << printed.text.toStdString();
    }
    EXPECT_FALSE(list.contains('?'));
    // The orderer's header comes back into the next order form as kept.
    QStringList lines;
    for (const QString& l : kaldor::decode8(readFile(headerPath())).split('\n', Qt::SkipEmptyParts))
        lines << l.trimmed();
    EXPECT_EQ(lines, QStringList({"Order=10時12時 Mller", "Dep=～", "Name=田中様 見積り", "Tel=", "Fax="}));
    p.ctrl("G60500")->escapePressed();
    PlovDemo::settle();
    open();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(in(kTyped[k].field)->text(), QString::fromUtf8(kTyped[k].kept));
}

// A domestic tree with English screens: qem_prn reads the print in the
// Western set, which has no Japanese. The clerk is asked, the character
// named, before the list file is written.
class EnglishOrderForm : public OrderForm {
protected:
    EnglishOrderForm() : OrderForm("[ENVSET]\r\nScreenLANG=01\r\n") {}
};

TEST_F(EnglishOrderForm, APrintThatCannotHoldTheClerksTextIsAskedForFirst)
{
    seed({{"A-1", "X", "1", "1"}});
    open();
    ASSERT_TRUE(livewindow::showActive(in(1)->window()));
    QTest::mouseClick(in(3), Qt::LeftButton, Qt::NoModifier, QPoint(4, in(3)->height() / 2));
    ASSERT_EQ(focus(), in(3));
    clerktyping::type(QStringLiteral("Sato 山田"), true);
    ASSERT_EQ(in(3)->text(), QStringLiteral("Sato 山田"));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "printed" : "not printed");
        QFile::remove(prnPath());
        QFile::remove(headerPath());
        asked.clear();
        askedTexts.clear();
        printYes = yes;
        press(7);
        // (A print that starts may bring the box of a missing print program.)
        EXPECT_EQ(asked.value(0), QStringLiteral("MB605002"));
        EXPECT_FALSE(asked.contains(QStringLiteral("MB605001")));
        EXPECT_EQ(askedTexts.value(0), named("MB605002", QStringLiteral("山")));
        EXPECT_EQ(QFile::exists(prnPath()), yes);
        EXPECT_EQ(QFile::exists(headerPath()), yes);
    }
}

} // namespace

// A new orderer typed in and F7 with each call below the program folder
// failed in turn beneath the screen (every write, flush, rename, folder
// flush and file creation at its first, last and two places between,
// sysFaultPlaces of a clean run's counts with a limit of 4), on an old
// header file and on none: plovorder.ini old (or still missing) with the
// box that names it and the fields as typed, or all five keys new; never
// a mix, nothing else left in the folder.
TEST_F(OrderForm, TheHeaderIsSavedWholeOrTheFailureIsTold)
{
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    seed({{"A-1", "X", "1", "1"}});
    printYes = true;
    const QString folder = p.input.demo.dovo();
    const QByteArray old = kaldor::encode8(QStringLiteral("Order=旧販売店\r\nDep=部品課\r\nName=佐藤\r\nTel=03-0000-0000\r\nFax=\r\n"));
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    entries.removeAll(QStringLiteral("plovorder.ini"));
    for (const bool fileBefore : {true, false}) {
        SCOPED_TRACE(fileBefore ? "an old header file" : "no header file");
        // The form stays after F7, with the fields as typed: each F7 on the
        // same form, over the old state of the file.
        const auto run = [&](const QString& spec) {
            QFile::remove(headerPath());
            if (fileBefore) {
                QFile f(headerPath());
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(old);
            }
            asked.clear();
            in(1)->window()->activateWindow();
            in(1)->setFocus();
            EXPECT_TRUE(QTest::qWaitFor([this] { return in(1)->hasFocus(); }));
            EXPECT_TRUE(fault.set(spec));
            press(7);
            EXPECT_TRUE(spec.startsWith(QLatin1Char('@')) || fault.hit());
        };
        open();
        in(1)->setFocus();
        in(1)->selectAll();
        type(QStringLiteral("NEW SHOP"));
        run(QStringLiteral("@") + folder);
        const QMap<QString, long> counts = fault.counts(kaldor::test::sysFaultMainCalls());
        fault.clear();
        const QByteArray fresh = readFile(headerPath());
        ASSERT_TRUE(kaldor::decode8(fresh).startsWith(QStringLiteral("Order=NEW SHOP\r\n")));
        EXPECT_FALSE(asked.contains(QStringLiteral("plovorder.ini")));
        for (const QString& spec : kaldor::test::sysFaultSpecs(counts, QStringLiteral("ENOSPC"), folder, 4)) {
            SCOPED_TRACE(spec.toStdString());
            run(spec);
            fault.clear();
            const bool there = QFile::exists(headerPath());
            const QByteArray now = readFile(headerPath());
            const bool kept = fileBefore ? now == old : !there;
            EXPECT_TRUE(kept || now == fresh) << kaldor::decode8(now).toStdString();
            EXPECT_EQ(asked.contains(QStringLiteral("plovorder.ini")), kept);
            EXPECT_TRUE(asked.contains(QStringLiteral("MB605001")));
            EXPECT_EQ(in(1)->text(), QStringLiteral("NEW SHOP"));
            QStringList others = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            others.removeAll(QStringLiteral("plovorder.ini"));
            EXPECT_EQ(others, entries);
        }
        p.ctrl("G60500")->escapePressed();
        PlovDemo::settle();
    }
}
