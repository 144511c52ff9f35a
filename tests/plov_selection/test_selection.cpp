// The component selection G60400 on the demonstration catalogue PC001
// (entries E01 ... E03 with diagram pages and component lists): its table,
// pages and entries, the selection kept across entries, the order lines of
// F3, the dealer link of F5 with the order file INTFACE.FIL, and F4 to the
// diagram print G60410 with its job file; the ordering notes G60510 and the
// screens without behaviour G60600, G60700 and G60710.
#include "../common/PdfText.h"
#include "PlovFixture.h"

#include "G60400Ctrl.h"

#include "ScaledImage.h"
#include "ScrollView.h"

#include "ButtonBar.h"
#include "PooledWindowFactory.h"
#include "AppController.h"
#include "WindowBase.h"

#include "Codec.h"
#include "Paths.h"

#include <QLabel>
#include <QPointer>
#include <QProcess>

namespace {

struct Entry {
    const char* code;
    const char* title;
    const char* pages;
};
const Entry kE01 = {"E01", "冷凍機ユニット", "2"};
const Entry kE02 = {"E02", "コンデンサ・ファン", "1"};
const Entry kE03 = {"E03", "エバポレータ", "1"};

// PC001 chosen and the entries handed over as G60300 hands them on.
void handOver(const QList<Entry>& entries)
{
    PlovDemo::choose(demoCatalog("PC001"));
    CommonData* d = CommonData::instance();
    d->plovContentsCodes.clear();
    d->plovContentsTitles.clear();
    d->plovContentsRefs.clear();
    for (const Entry& e : entries) {
        d->plovContentsCodes << QLatin1String(e.code);
        d->plovContentsTitles << QString::fromUtf8(e.title);
        d->plovContentsRefs << QLatin1String(e.pages);
    }
}

QString current(PlovDemo& p) { return p.input.demo.app()->pool()->currentName(); }

Table2* table(PlovDemo& p) { return p.w<Table2>("G60400", "table1"); }

SpecialTableHandler* handler(PlovDemo& p) { return p.ctrl("G60400")->getSpecialTableHandler(table(p)); }

// A click on a row; the handler decides after its click timer.
void click(PlovDemo& p, int row)
{
    Table2* t = table(p);
    ASSERT_NE(t, nullptr);
    t->scrollToItem(t->item(row, 0));
    const QRect cell = t->visualItemRect(t->item(row, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    SpecialTableHandler* h = handler(p);
    (void)QTest::qWaitFor([h] { return !h->clickTimer->isActive(); }, 3000);
    p.settle();
}

QList<int> selectedRows(PlovDemo& p)
{
    QList<int> rows = handler(p)->selectedRows;
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool enabled(PlovDemo& p, int key) { return p.fbutton("G60400", key)->isEnabled(); }

// The ids of the boxes shown since the last call.
QStringList takeBoxes(PlovDemo& p)
{
    QStringList ids;
    for (const QString& b : std::as_const(p.input.demo.boxes))
        ids << b.section(QLatin1Char(':'), 0, 0);
    p.input.demo.boxes.clear();
    return ids;
}

// The screen was opened, or, while it is not built into this program, its
// guidance was shown on the screen that asked for it.
bool askedFor(PlovDemo& p, const char* from, const char* id)
{
    if (kmainScreenAvailable(QLatin1String(id)))
        return current(p) == QLatin1String(id);
    return p.message(from) == WindowBase::fillMessage(PlovDemo::text("MG101001"), QLatin1String(id), {}, {}, {});
}

// A key on a screen whose window may not hold the focus (a picture screen,
// a link screen in a window of its own): on its focus widget, or else on
// the first widget of its form that takes keys, or else on the form.
void press(PlovDemo& p, const char* id, Qt::Key key)
{
    QWidget* form = p.ctrl(id)->form();
    QWidget* target = QApplication::focusWidget();
    if (!target || !form->isAncestorOf(target)) {
        target = form;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                target = w;
                break;
            }
    }
    QTest::keyClick(target, key);
    // A function key clicks its key-bar button a moment later.
    QList<QPointer<QPushButton>> down;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->isDown())
            down << b;
    for (const QPointer<QPushButton>& b : std::as_const(down))
        (void)QTest::qWaitFor([b] { return !b || !b->isDown(); }, 5000);
    p.settle();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Line = std::array<QString, 4>;
QList<Line> orderLines()
{
    QList<Line> out;
    for (const StringRec4& r : std::as_const(CommonData::instance()->plovOrderLines))
        out << Line{r.s1, r.s2, r.s3, r.s4};
    return out;
}

} // namespace

TEST(PlovComponents, EntriesMarkedOnTheContentsOpenOnTheFirstEntry)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    PlovDemo::choose(demoCatalog("PC001"));
    p.open("G60200");
    p.fkey(10);
    ASSERT_NE(p.ctrl("G60300"), nullptr);
    p.click("G60300", "BT002");
    p.click("G60300", "BT001");
    p.fkey(10);
    ASSERT_EQ(current(p), QStringLiteral("G60400"));
    EXPECT_EQ(CommonData::instance()->plovContentsIndex, 1);
    EXPECT_EQ(p.w<QLabel>("G60400", "LB001")->text(), QStringLiteral("冷凍機ユニット"));
    EXPECT_EQ(p.message("G60400"), PlovDemo::text("MG604000"));
    auto* view = p.ctrl("G60400")->form()->findChild<ScrollView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->imageFile().endsWith(QStringLiteral("E01/BE011.jpg"))) << view->imageFile().toStdString();

    Table2* t = table(p);
    ASSERT_EQ(t->numRows(), 9);
    EXPECT_TRUE(t->isEnabled());
    // Headings take the whole row and cannot be selected.
    EXPECT_EQ(t->text(0, 0), QStringLiteral("冷凍機本体"));
    EXPECT_EQ(t->columnSpan(0, 0), 7);
    EXPECT_EQ(t->columnSpan(6, 0), 7);
    click(p, 0);
    EXPECT_TRUE(selectedRows(p).isEmpty());
    // A click toggles a component row.
    click(p, 1);
    click(p, 3);
    EXPECT_EQ(selectedRows(p), (QList<int>{1, 3}));
    click(p, 1);
    EXPECT_EQ(selectedRows(p), (QList<int>{3}));

    // 30 full-width characters break after the 12th and the 24th: three
    // lines, three times the height; 15 characters of a part number break
    // before the 15th.
    EXPECT_EQ(t->text(4, 4), QStringLiteral("冷凍機ユニット取付ブラケ\nットアッセンブリ左右前後\n上下用セット"));
    EXPECT_EQ(t->rowHeight(4), 3 * t->rowHeight(1));
    EXPECT_EQ(t->text(5, 3), QStringLiteral("88350-37050-AB\nC"));
    EXPECT_EQ(t->rowHeight(5), 2 * t->rowHeight(1));
    EXPECT_EQ(t->text(1, 3), QStringLiteral("88310-37010"));
    EXPECT_EQ(t->text(1, 2), QStringLiteral("　"));
    EXPECT_EQ(t->text(7, 6), QStringLiteral("A/R"));
    EXPECT_TRUE(t->item(7, 6)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(t->item(7, 4)->textAlignment() & Qt::AlignLeft);

    // Two entries, two pages of E01; the demonstration PC is no dealer set-up.
    EXPECT_FALSE(enabled(p, 6));
    EXPECT_TRUE(enabled(p, 7));
    EXPECT_FALSE(enabled(p, 8));
    EXPECT_TRUE(enabled(p, 9));
    EXPECT_FALSE(enabled(p, 5));
    EXPECT_TRUE(p.fbutton("G60400", 5)->text().isEmpty());
}

TEST(PlovComponents, PagesAndEntriesKeepTheSelectionOfEveryEntry)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    handOver({kE01, kE02, kE03});
    p.open("G60400");
    ASSERT_EQ(current(p), QStringLiteral("G60400"));
    auto* view = p.ctrl("G60400")->form()->findChild<ScrollView*>();

    p.fkey(9);
    EXPECT_TRUE(view->imageFile().endsWith(QStringLiteral("E01/BE012.jpg")));
    EXPECT_FALSE(enabled(p, 9));
    EXPECT_TRUE(enabled(p, 8));
    p.fkey(8);
    EXPECT_TRUE(view->imageFile().endsWith(QStringLiteral("E01/BE011.jpg")));
    EXPECT_FALSE(enabled(p, 8));
    EXPECT_TRUE(enabled(p, 9));

    click(p, 1);
    click(p, 2);
    p.fkey(7);
    EXPECT_EQ(CommonData::instance()->plovContentsIndex, 2);
    EXPECT_EQ(p.w<QLabel>("G60400", "LB001")->text(), QStringLiteral("コンデンサ・ファン"));
    EXPECT_TRUE(view->imageFile().endsWith(QStringLiteral("E02/BE021.jpg")));
    EXPECT_EQ(table(p)->numRows(), 3);
    EXPECT_EQ(table(p)->columnSpan(0, 0), 1);   // no heading left from E01
    EXPECT_TRUE(selectedRows(p).isEmpty());
    EXPECT_TRUE(enabled(p, 6));
    EXPECT_TRUE(enabled(p, 7));
    EXPECT_FALSE(enabled(p, 8));
    EXPECT_FALSE(enabled(p, 9));
    click(p, 0);
    p.fkey(7);
    // E03's first row is a heading; E02's row 0 selection does not carry over.
    EXPECT_FALSE(enabled(p, 7));
    EXPECT_TRUE(selectedRows(p).isEmpty());
    click(p, 0);
    EXPECT_TRUE(selectedRows(p).isEmpty());
    click(p, 1);
    p.fkey(6);
    EXPECT_EQ(selectedRows(p), (QList<int>{0}));
    p.fkey(6);
    EXPECT_EQ(selectedRows(p), (QList<int>{1, 2}));
    EXPECT_FALSE(enabled(p, 6));
    EXPECT_EQ(p.ctrl("G60400") ? static_cast<G60400Ctrl*>(p.ctrl("G60400"))->selection().keys
                               : QStringList(),
              (QStringList{"001002", "001003", "002001", "003002"}));

    // F1 forgets every entry's selection.
    p.fkey(1);
    EXPECT_TRUE(selectedRows(p).isEmpty());
    p.fkey(7);
    EXPECT_TRUE(selectedRows(p).isEmpty());
    p.fkey(3);
    EXPECT_EQ(p.message("G60400"), PlovDemo::text("ME600001"));
    EXPECT_TRUE(CommonData::instance()->plovOrderLines.isEmpty());

    p.fkey(11);
    EXPECT_EQ(current(p), QStringLiteral("G60210"));
}

TEST(PlovComponents, OrderLinesFollowTheMarksOfTheSelection)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    handOver({kE01});
    p.open("G60400");
    ASSERT_EQ(current(p), QStringLiteral("G60400"));
    const QString longName = QStringLiteral("冷凍機ユニット取付ブラケットアッセンブリ左右前後上下用セット");
    struct Case {
        const char* what;
        QList<int> rows;
        QStringList boxes;
        QList<Line> lines;
    };
    const Case cases[] = {
        {"unmarked and ※: only the unmarked one", {2, 1}, {"MB604001"},
         {{"88310-37010", "コンデンサ　アッセンブリ", "1", "1"}}},
        {"※ and another mark: a placeholder and a kind 2 line", {3, 2}, {"MB604001"},
         {{"", "", "", "0"}, {"88330-37030", "ファン　モータ", "2", "2"}}},
        {"a quantity that is no number is left empty", {7, 1}, {"MB604002"},
         {{"88310-37010", "コンデンサ　アッセンブリ", "1", "1"}, {"90119-08123", "ボルト", "", "1"}}},
        {"another mark and unmarked (also an empty mark): the unmarked ones, unwrapped", {3, 4, 5}, {"MB604003"},
         {{"88340-37040", longName, "1", "1"}, {"88350-37050-ABC", "ドライヤ　レシーバ", "1", "1"}}},
        {"all three boxes in order", {2, 3, 7}, {"MB604001", "MB604002", "MB604003"},
         {{"90119-08123", "ボルト", "", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.fkey(1);
        for (int r : c.rows)
            click(p, r);
        takeBoxes(p);
        p.fkey(3);
        EXPECT_EQ(takeBoxes(p), c.boxes);
        EXPECT_EQ(orderLines(), c.lines);
        EXPECT_TRUE(askedFor(p, "G60400", "G60500"));
        if (current(p) != QLatin1String("G60400"))
            p.key(Qt::Key_Escape);
        ASSERT_EQ(current(p), QStringLiteral("G60400"));
    }
}

TEST(PlovComponents, OrderLinesStandInEntryAndRowOrder)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    handOver({kE01, kE02});
    p.open("G60400");
    p.fkey(7);
    click(p, 0);
    p.fkey(6);
    click(p, 5);
    click(p, 1);
    p.fkey(3);
    EXPECT_EQ(orderLines(), (QList<Line>{{"88310-37010", "コンデンサ　アッセンブリ", "1", "1"},
                                          {"88350-37050-ABC", "ドライヤ　レシーバ", "1", "1"},
                                          {"88450-37110", "ファン　アッセンブリ", "1", "1"}}));
    EXPECT_TRUE(askedFor(p, "G60400", "G60500"));
}

TEST(PlovComponents, DealerLinkWritesTheOrderFileAfreshOnEveryF5)
{
    struct Case {
        const char* kind;
        QString label;
        const char* screen;
        Qt::Key back;   // the link screen's key back to G60400
    };
    const Case cases[] = {{"3", QStringLiteral("F5WEX"), "G91020", Qt::Key_Escape},
                          {"2", QStringLiteral("F5RUX"), "G91030", Qt::Key_F1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        PlovDemo p(QByteArray("[ENVSET]\r\nSystemKBN=") + c.kind + "\r\n");
        ASSERT_TRUE(p.start());
        const QString file = p.input.demo.path(QStringLiteral("../WORK/INTFACE.FIL"));
        ASSERT_TRUE(p.write(file, "XOLD-ORDER         9"));
        handOver({kE01});
        p.open("G60400");
        ASSERT_EQ(current(p), QStringLiteral("G60400"));
        EXPECT_EQ(p.fbutton("G60400", 5)->text(), c.label);
        ASSERT_TRUE(enabled(p, 5));

        // Only "※" components go; the others are named in a box.
        click(p, 8);
        click(p, 1);
        click(p, 2);
        takeBoxes(p);
        p.fkey(5);
        EXPECT_EQ(takeBoxes(p), QStringList{"MB604004"});
        CommonData* d = CommonData::instance();
        EXPECT_EQ(d->linkOrderPartNumbers, (QStringList{"88320-37020", "88360-37060"}));
        EXPECT_EQ(d->linkOrderQuantities, (QStringList{"1", "1"}));
        EXPECT_EQ(d->linkOrderFlags, (QStringList{"", ""}));
        EXPECT_EQ(d->linkOrderTexts, (QStringList{"", ""}));
        EXPECT_EQ(readFile(file), QByteArray(" 8832037020        1 8836037060        1"));
        EXPECT_EQ(current(p), QLatin1String(c.screen));

        press(p, c.screen, c.back);
        ASSERT_EQ(current(p), QStringLiteral("G60400"));
        click(p, 2);
        p.fkey(5);
        EXPECT_EQ(readFile(file), QByteArray(" 8836037060        1"));
        press(p, c.screen, c.back);

        // Nothing with the mark: the box, then the guidance; nothing opens.
        p.fkey(1);
        click(p, 1);
        takeBoxes(p);
        p.fkey(5);
        EXPECT_EQ(takeBoxes(p), QStringList{"MB604004"});
        EXPECT_EQ(p.message("G60400"), PlovDemo::text("ME600001"));
        EXPECT_TRUE(d->linkOrderPartNumbers.isEmpty());
        EXPECT_EQ(current(p), QStringLiteral("G60400"));
    }
}

// ---- the diagram print G60410 ------------------------------------------------------------

namespace {

class DiagramPrint {
public:
    explicit DiagramPrint(const QByteArray& ini = QByteArray()) : p(ini) {}

    bool open(const QList<Entry>& entries, int page = 1)
    {
        if (!p.start())
            return false;
        handOver(entries);
        p.open("G60400");
        if (current(p) != QLatin1String("G60400"))
            return false;
        for (int n = 1; n < page; ++n)
            p.fkey(9);
        p.fkey(4);
        return current(p) == QLatin1String("G60410");
    }
    // A stand-in for the print program that notes its arguments.
    void fakePrinter()
    {
        QDir().mkpath(p.input.demo.dovo() + QStringLiteral("/../log"));
        p.write(p.input.demo.dovo() + QStringLiteral("/qem_prn"),
                "#!/bin/sh\necho \"$*\" > \"$(dirname \"$0\")/../log/qem_prn.args\"\n");
        QFile::setPermissions(p.input.demo.dovo() + QStringLiteral("/qem_prn"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString printerArgs() const { return QString::fromUtf8(readFile(log())).trimmed(); }
    QString log() const { return p.input.demo.dovo() + QStringLiteral("/../log/qem_prn.args"); }
    QString temp(const char* name) const { return p.input.demo.path(QStringLiteral("../TEMP/") + QLatin1String(name)); }
    void answer(bool yes)
    {
        p.input.demo.answer = [yes](const kaldor::Dialogs::Request& r) {
            kaldor::Dialogs::Reply reply;
            reply.answer = r.kind == kaldor::Dialogs::Kind::Question
                               ? (yes ? kaldor::Dialogs::Answer::Yes : kaldor::Dialogs::Answer::No)
                               : kaldor::Dialogs::Answer::Ok;
            return reply;
        };
    }
    static QByteArray job(const QString& title, int printSize)
    {
        QByteArray t = kaldor::toSjis(title);
        if (t.size() < 50)
            t.append(QByteArray(50 - t.size(), ' '));
        return "encoding=Shift-JIS\nprintsize=" + QByteArray::number(printSize) + "\n<list>\n" + t + "\n\n\n\n</list>";
    }

    PlovDemo p;
};

} // namespace

TEST(PlovDiagramPrint, ShowsThePageOfTheSelectionAndPrintsItAsAFigure)
{
    DiagramPrint d;
    ASSERT_TRUE(d.open({kE01}, 2));
    EXPECT_TRUE(CommonData::instance()->plovDiagramImagePath.endsWith(QStringLiteral("E01/BE012.jpg")));
    EXPECT_EQ(d.p.w<QLabel>("G60410", "LB001")->text(), QStringLiteral("冷凍機ユニット"));
    EXPECT_FALSE(d.p.w<ScaledImage>("G60410", "IM001_NOBG")->image().isNull());
    EXPECT_EQ(d.p.message("G60410"), PlovDemo::text("MG604100"));
    d.fakePrinter();

    // "いいえ": both files stay, nothing is started.
    d.answer(false);
    d.p.fkey(7);
    EXPECT_EQ(takeBoxes(d.p), QStringList{"MB604101"});
    EXPECT_EQ(readFile(d.temp("G60410.bmp")), readFile(kaldor::resolvePath(CommonData::instance()->plovDiagramImagePath)));
    EXPECT_EQ(readFile(d.temp("G60410.PRN")), DiagramPrint::job(QStringLiteral("冷凍機ユニット"), 1));
    EXPECT_FALSE(QFile::exists(d.log()));

    // Enter copies the picture afresh as F7 does, then prints.
    QFile::remove(d.temp("G60410.bmp"));
    d.answer(true);
    press(d.p, "G60410", Qt::Key_Return);
    EXPECT_EQ(takeBoxes(d.p), QStringList{"MB604101"});
    EXPECT_EQ(readFile(d.temp("G60410.bmp")), readFile(kaldor::resolvePath(CommonData::instance()->plovDiagramImagePath)));
    QTRY_COMPARE_WITH_TIMEOUT(d.printerArgs(), QStringLiteral("2 G60410"), 10000);

    press(d.p, "G60410", Qt::Key_F10);
    EXPECT_EQ(current(d.p), QStringLiteral("G60400"));
}

TEST(PlovDiagramPrint, PrintSizeFollowsThePictureAndThePrinter)
{
    struct Case {
        const char* what;
        QByteArray ini;
        Entry entry;
        int printSize;
    };
    const Case cases[] = {
        {"landscape page", {}, kE01, 1},
        {"portrait page", {}, kE02, 0},
        {"continuous-form printer", "[ENVSET]\r\nPrinter=1\r\n", kE02, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramPrint d(c.ini);
        ASSERT_TRUE(d.open({c.entry}));
        d.answer(false);
        d.p.fkey(7);
        EXPECT_EQ(readFile(d.temp("G60410.PRN")), DiagramPrint::job(QString::fromUtf8(c.entry.title), c.printSize));
    }
}

TEST(PlovDiagramPrint, TitlesAreWrittenWholeAndWithoutMarkUp)
{
    struct Case {
        QString title;
        QString written;
    };
    const Case cases[] = {
        // 60 bytes: longer than the field, never cut.
        {QString(30, QChar(0x51B7)), QString(30, QChar(0x51B7))},
        // A mark-up word is no mark; the substitute takes a byte more before the padding.
        {QStringLiteral("<b>荷室</b> <list> <x> <font=20>"), QStringLiteral("＜b>荷室＜/b> ＜list> <x> ＜font=20>")},
    };
    for (const Case& c : cases) {
        DiagramPrint d;
        ASSERT_TRUE(d.p.start());
        handOver({kE01});
        CommonData::instance()->plovContentsTitles = QStringList{c.title};
        d.p.open("G60400");
        d.p.fkey(4);
        ASSERT_EQ(current(d.p), QStringLiteral("G60410"));
        d.answer(false);
        d.p.fkey(7);
        EXPECT_EQ(readFile(d.temp("G60410.PRN")), DiagramPrint::job(c.written, 1));
    }
}

TEST(PlovDiagramPrint, AJobFileThatCannotBeWrittenEndsAfterTheErrorBox)
{
    DiagramPrint d;
    ASSERT_TRUE(d.open({kE01}));
    d.fakePrinter();
    QDir().mkpath(d.temp("G60410.PRN"));   // a folder in the file's place
    takeBoxes(d.p);
    d.p.fkey(7);
    EXPECT_EQ(takeBoxes(d.p), QStringList{"G60410.PRN"});
    EXPECT_FALSE(QFile::exists(d.log()));
    EXPECT_EQ(current(d.p), QStringLiteral("G60410"));
}

TEST(PlovDiagramPrint, APictureThatCannotBeCopiedPrintsNothing)
{
    DiagramPrint d;
    ASSERT_TRUE(d.p.start());
    handOver({kE01});
    CommonData::instance()->plovDiagramImagePath = d.p.plov() + QStringLiteral("PC001/E01/BE019.jpg");
    d.p.open("G60410");
    ASSERT_EQ(current(d.p), QStringLiteral("G60410"));
    EXPECT_EQ(d.p.w<ScaledImage>("G60410", "IM001_NOBG")->text(), QStringLiteral("<No image>"));
    takeBoxes(d.p);
    d.p.fkey(7);
    EXPECT_TRUE(takeBoxes(d.p).isEmpty());
    EXPECT_FALSE(QFile::exists(d.temp("G60410.PRN")));
    EXPECT_FALSE(QFile::exists(d.temp("G60410.bmp")));
}

TEST(PlovDiagramPrint, PrintGoesThroughQemPrnIntoAPdf)
{
    DiagramPrint d;
    ASSERT_TRUE(d.open({kE01}));
    const QString pdfs = d.p.input.demo.path(QStringLiteral("../pdf"));
    QDir().mkpath(pdfs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QEM_PRN_PATH), d.p.input.demo.dovo() + QStringLiteral("/qem_prn")));
    QFile::setPermissions(d.p.input.demo.dovo() + QStringLiteral("/qem_prn"),
                          QFile::permissions(QStringLiteral(QEM_PRN_PATH)));
    qputenv("KALDOR_PRINT_TO_PDF", pdfs.toLocal8Bit());
    qputenv("KALDOR_AUTO_ANSWER", "ok");
    d.answer(true);
    d.p.fkey(7);
    const testpdf::PdfText printed = testpdf::waitForPdfText(pdfs, QStringLiteral("冷凍機ユニット"));
    ASSERT_FALSE(printed.path.isEmpty()) << "no PDF came";
    ASSERT_TRUE(printed.text.contains(QStringLiteral("冷凍機ユニット"))) << printed.text.toStdString();
    const QString& pdf = printed.path;
    qunsetenv("KALDOR_PRINT_TO_PDF");
    qunsetenv("KALDOR_AUTO_ANSWER");
    // The picture went on the page with the title.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    images.waitForFinished(30000);
    EXPECT_GE(QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size(), 3);
}

// ---- the ordering notes G60510 and the screens without behaviour ---------------------------

TEST(PlovOrderingNotes, ShowsTheNotesOfTheCatalogueAndGoesBackOnEnter)
{
    struct Case {
        const char* catalogue;
        bool picture;
    };
    for (const Case& c : {Case{"PC001", true}, Case{"PC004", false}}) {
        SCOPED_TRACE(c.catalogue);
        PlovDemo p;
        ASSERT_TRUE(p.start());
        PlovDemo::choose(demoCatalog(c.catalogue));
        p.open("G60510");
        ASSERT_EQ(current(p), QStringLiteral("G60510"));
        EXPECT_EQ(p.message("G60510"), PlovDemo::text("MG605100"));
        auto* image = p.w<ScaledImage>("G60510", "IM001_NOBG");
        EXPECT_EQ(!image->image().isNull(), c.picture);
        if (!c.picture) {
            EXPECT_EQ(image->text(), QStringLiteral("<No image>"));
        }
        press(p, "G60510", Qt::Key_Return);
        EXPECT_EQ(current(p), QStringLiteral("G10100"));
    }
}

TEST(PlovOrderingNotes, WithoutACatalogueGoesBackAtOnce)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    CommonData::instance()->plovCatalogs.clear();
    p.open("G60510");
    EXPECT_EQ(current(p), QStringLiteral("G10100"));
}

TEST(PlovEmptyScreens, OpenWithAnEmptyFormAndIgnoreTheirKeys)
{
    PlovDemo p;
    ASSERT_TRUE(p.start());
    for (const char* id : {"G60600", "G60700", "G60710"}) {
        SCOPED_TRACE(id);
        p.open(id);
        ASSERT_EQ(current(p), QLatin1String(id));
        EXPECT_EQ(p.ctrl(id)->form()->windowTitle(), QStringLiteral("Form1"));
        EXPECT_TRUE(p.ctrl(id)->form()->findChildren<QWidget*>().isEmpty());
        press(p, id, Qt::Key_Escape);
        press(p, id, Qt::Key_F10);
        EXPECT_EQ(current(p), QLatin1String(id));
    }
}

// ---- one car after the other ----------------------------------------------------------

namespace {

// What a screen shows: its labels, line edits and table cells, and the page
// picture of a diagram view.
QStringList shown(PlovDemo& p, const char* id)
{
    QStringList out{QLatin1String(id)};
    WindowBaseController* c = p.ctrl(id);
    if (!c || !c->form())
        return out;
    for (QLabel* l : c->form()->findChildren<QLabel*>())
        out << l->objectName() + QLatin1Char('=') + l->text();
    for (QLineEdit* e : c->form()->findChildren<QLineEdit*>())
        out << e->objectName() + QLatin1Char('=') + e->text();
    for (Table2* t : c->form()->findChildren<Table2*>())
        for (int r = 0; r < t->numRows(); ++r)
            for (int col = 0; col < t->numCols(); ++col)
                out << QStringLiteral("%1[%2,%3]=%4").arg(t->objectName()).arg(r).arg(col).arg(t->text(r, col));
    for (ScrollView* v : c->form()->findChildren<ScrollView*>())
        out << QStringLiteral("view=") + v->imageFile();
    return out;
}

// One car through the PLOV line from the vehicle input, as far as its
// catalogue goes: the model code, F6, the catalogue of `row` when a list is
// offered, F10, the first contents entry, F10, components 1, 4 and 7, F3.
// What each screen showed on arrival.
QList<QStringList> walkCar(PlovDemo& p, const char* model, int row)
{
    QList<QStringList> seen;
    p.input.ctrl = qobject_cast<G3010XCtrl*>(p.input.demo.controller(p.input.id));
    if (!p.input.ctrl || !p.input.activate()) {
        ADD_FAILURE() << "no vehicle input for " << model;
        return seen;
    }
    p.input.edit("IN010")->setText(QLatin1String(model));
    p.input.fkey(6);
    if (current(p) == QLatin1String("G60100")) {
        seen << shown(p, "G60100");
        p.clickRow("G60100", "table1", row);
        p.fkey(10);
    }
    if (current(p) != QLatin1String("G60200")) {
        ADD_FAILURE() << model << " ends on " << current(p).toStdString();
        return seen;
    }
    seen << shown(p, "G60200");
    p.fkey(10);
    if (current(p) != QLatin1String("G60300"))
        return seen;
    seen << shown(p, "G60300");
    if (!p.w<QPushButton>("G60300", "BT001")->isEnabled())
        return seen;
    p.click("G60300", "BT001");
    p.fkey(10);
    if (current(p) != QLatin1String("G60400"))
        return seen;
    seen << shown(p, "G60400");
    for (int r : {1, 4, 7})
        if (r < table(p)->numRows())
            click(p, r);
    p.fkey(3);
    if (current(p) == QLatin1String("G60500"))
        seen << shown(p, "G60500");
    return seen;
}

} // namespace

// Each car after Home sees what a fresh start shows for it, screen by
// screen: nothing of the car before, its catalogue, contents, picks or order.
// One car of two candidates, then one whose only catalogue is taken at once,
// then the first model again with its other catalogue.
TEST(PlovTwoCars, EachCarAfterHomeSeesWhatAFreshStartShows)
{
    const struct {
        const char* model;
        int row;
        const char* catalog;
    } cars[] = {{"PKA10A", 0, "PC001"}, {"PKC30G", -1, "PC003"}, {"PKA10A", 1, "PC004"}};
    QList<QList<QStringList>> fresh;
    for (int n = 1; n < 3; ++n) {
        CommonData::destroy();
        PlovDemo p;
        ASSERT_TRUE(p.openInput());
        fresh << walkCar(p, cars[n].model, cars[n].row);
        ASSERT_FALSE(fresh.last().isEmpty());
    }
    CommonData::destroy();
    PlovDemo p;
    ASSERT_TRUE(p.openInput());
    ASSERT_FALSE(walkCar(p, cars[0].model, cars[0].row).isEmpty());
    for (int n = 1; n < 3; ++n) {
        SCOPED_TRACE(cars[n].catalog);
        // Home where the focus is (on G60400 without components: the picture).
        p.key(Qt::Key_Home);
        ASSERT_EQ(current(p), QStringLiteral("G10100")) << VehicleInput::focusName().toStdString();
        p.key(Qt::Key_F2);
        ASSERT_EQ(current(p), p.input.id);
        const QList<QStringList> seen = walkCar(p, cars[n].model, cars[n].row);
        QStringList chosen;
        for (const PlovCatalogRecord& r : CommonData::instance()->plovCatalogs)
            chosen << r.text[PlovCatalogRecord::Code];
        EXPECT_EQ(chosen, QStringList{QLatin1String(cars[n].catalog)});
        const QList<QStringList>& expected = fresh.at(n - 1);
        ASSERT_EQ(seen.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(seen.at(i), expected.at(i)) << expected.at(i).value(0).toStdString();
    }
}
