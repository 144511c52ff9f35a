// The print file G50100.PRN: against a golden file, through qem_prn into a
// PDF, and the failure when the file cannot be written.
#include "../common/PdfText.h"
#include "G50100Fixture.h"

#include "Codec.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

namespace {

using G50100Print = G50100Fixture;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(G50100Print, PrintFileOfAKnownPick)
{
    seedPicks();
    openList();
    clickRow(rowOf(QStringLiteral("11041-54G10")));
    clickRow(rowOf(QStringLiteral("43511-54G00")));
    fkey(1);
    const QByteArray written = readFile(temp("G50100.PRN"));
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(boxes.contains(QStringLiteral("MB501003")));
    const QString golden = QStringLiteral(KALDOR_G50100_DATA "/G50100.PRN");
    if (qEnvironmentVariableIsSet("KALDOR_WRITE_GOLDEN")) {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(written);
    }
    const QByteArray expected = readFile(golden);
    const QList<QByteArray> a = written.split('\n'), b = expected.split('\n');
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        EXPECT_EQ(a.at(i), b.at(i)) << "line " << i + 1;
    EXPECT_EQ(a.size(), b.size());
    // Shift-JIS throughout, as the first line says.
    EXPECT_TRUE(written.startsWith("encoding=Shift-JIS\n"));
    EXPECT_TRUE(written.contains(kaldor::toSjis(QString::fromUtf8("翻訳結果確認"))));
    EXPECT_TRUE(written.endsWith("</list>"));
}

TEST_F(G50100Print, PrintGoesThroughQemPrnIntoAPdf)
{
    seedPicks();
    const QString pdfs = fx.path(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QEM_PRN_PATH), fx.dovo() + QStringLiteral("/qem_prn")));
    QFile::setPermissions(fx.dovo() + QStringLiteral("/qem_prn"),
                          QFile::permissions(QStringLiteral(QEM_PRN_PATH)));
    qputenv("KALDOR_PRINT_TO_PDF", pdfs.toLocal8Bit());
    qputenv("KALDOR_AUTO_ANSWER", "ok");
    openList();
    clickRow(rowOf(QStringLiteral("11041-54G10")));
    clickRow(rowOf(QStringLiteral("43511-54G00")));
    fkey(1);
    const testpdf::PdfText printed = testpdf::waitForPdfText(pdfs, QStringLiteral("43511-54G00"));
    ASSERT_FALSE(printed.path.isEmpty()) << "no PDF came";
    ASSERT_TRUE(printed.text.contains(QStringLiteral("43511-54G00"))) << printed.text.toStdString();
    const QString& text = printed.text;
    qunsetenv("KALDOR_PRINT_TO_PDF");
    qunsetenv("KALDOR_AUTO_ANSWER");
    EXPECT_TRUE(text.contains(QStringLiteral("11041-54G10"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("ガスケット"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("ディスク"))) << text.toStdString();
}

// The silencer 14300-54G30 picked on figure 03-01 is a part number given
// directly; from 2023-01 it is procured as 14300-54G31. The list, the
// reference price screen and the print show that number, and the print
// gives the direct part number its own blank code, not the gasket's above.
TEST_F(G50100Print, ProcuredNumberAndTheCodeOfADirectPartNumber)
{
    seedPicks({"11041", "1430054G30"});
    openList();
    const int row = rowOf(QStringLiteral("14300-54G30"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(table->text(row, 4), QStringLiteral("14300-54G30\n14300-54G31"));
    EXPECT_EQ(table->text(row, 2), QString(6, ' '));
    const int gasket = rowOf(QStringLiteral("11041-54G10"));
    ASSERT_GE(gasket, 0);
    ASSERT_LT(gasket, row);
    clickRow(gasket);
    clickRow(row);

    fkey(2);
    ASSERT_EQ(current(), QStringLiteral("G50110"));
    auto* prices = screen("G50110")->form()->findChild<Table2*>(QStringLiteral("table1"));
    ASSERT_NE(prices, nullptr);
    QStringList numbers;
    for (int r = 0; r < prices->numRows(); ++r)
        numbers << prices->text(r, 3);
    EXPECT_TRUE(numbers.contains(QStringLiteral("14300-54G30\n14300-54G31"))) << numbers.join('|').toStdString();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    ASSERT_EQ(current(), QStringLiteral("G50100"));

    const QStringList lines = kaldor::fromSjis(ctrl->printFileBytes()).split('\n');
    int first = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(QStringLiteral("14300-54G30")))
            first = i;
    ASSERT_GT(first, 0);
    const QString code = lines.at(first).mid(4, 8);
    EXPECT_EQ(code, QString(8, ' ')) << lines.at(first).toStdString();
    ASSERT_LT(first + 1, lines.size());
    EXPECT_TRUE(lines.at(first + 1).contains(QStringLiteral(" 14300-54G31"))) << lines.at(first + 1).toStdString();
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("143-0054G31")));
}

// The dealer part DLR-A001 is listed as "DLRA001"; the reference price
// screen still finds its price in the dealer-parts file.
TEST_F(G50100Print, TheReferencePriceOfADealerPartListedWithoutItsHyphen)
{
    seedPicks({"11001", "11041"});
    openList();
    const int dealer = rowOf(QStringLiteral("DLRA001"));
    ASSERT_GE(dealer, 0);
    EXPECT_EQ(table->text(dealer, 2), QStringLiteral("(BRAXI)"));
    menu(26);
    fkey(2);
    ASSERT_EQ(current(), QStringLiteral("G50110"));
    auto* prices = screen("G50110")->form()->findChild<Table2*>(QStringLiteral("table1"));
    ASSERT_NE(prices, nullptr);
    int found = -1;
    for (int r = 0; r < prices->numRows(); ++r)
        if (prices->text(r, 3) == QLatin1String("DLRA001"))
            found = r;
    ASSERT_GE(found, 0);
    EXPECT_EQ(prices->text(found, 5), QStringLiteral("12,000"));
}

TEST_F(G50100Print, UnwritablePrintFileShowsTheMessageAndStartsNothing)
{
    seedPicks();
    openList();
    QDir().mkpath(temp("G50100.PRN"));   // a folder in the file's place
    boxes.clear();
    fkey(1);
    EXPECT_TRUE(boxes.contains(QStringLiteral("G50100.PRN"))) << boxes.join(',').toStdString();
    EXPECT_TRUE(QFileInfo(temp("G50100.PRN")).isDir());
    EXPECT_EQ(current(), QStringLiteral("G50100"));
}

} // namespace

// The registration typed as an era year prints as its western year; one
// the package cannot take prints as an error.
TEST_F(G50100Print, TheRegistrationPrintsItsWesternYear)
{
    seedPicks();
    mutateSeed = [] { CommonData::instance()->productionDates = QStringList{QStringLiteral("  2805")}; };
    openList();
    const QString text = kaldor::fromSjis(ctrl->printFileBytes());
    EXPECT_TRUE(text.contains(QStringLiteral("2016/5 "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("28/5 "))) << text.toStdString();
}

namespace {

using G50100OverseasPrint = G50100OverseasFixture;

// The first lines of the printed rows by running number, and the line
// after each.
struct PrintedRow {
    QString first, next;
};
QMap<QString, PrintedRow> printedRows(const QStringList& lines)
{
    QMap<QString, PrintedRow> rows;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).size() > 4 && lines.at(i).left(3).toInt() > 0 && lines.at(i).at(3) == ' ')
            rows.insert(lines.at(i).left(3), {lines.at(i), lines.value(i + 1)});
    return rows;
}
QString headingLine(const QStringList& lines)
{
    const qsizetype rule = lines.indexOf(QRegularExpression(QStringLiteral("^=+$")));
    return rule > 0 ? lines.at(rule - 1) : QString();
}

// Each printed row carries the code its group shows on screen: a row
// under a LOCAL row too, and a LOCAL row itself with its label on the
// line below, whether every row is printed or only picked ones.
TEST_F(G50100OverseasPrint, EachRowPrintsItsGroupsCodeAndTheHeadingFitsTheLayout)
{
    screenLanguage = QStringLiteral("01");
    seedFrontBrake();
    openList();
    const struct {
        const char* no;
        const char* partNo;
        const char* code;
        const char* label;   // on the line below
    } rows[] = {{"001", "43512-0L010", "43512", "(LOCAL)"}, {"002", "43512-0K010", "43512", ""},
                {"003", "47730-0K030", "47730", ""},        {"004", "04465-0L001", "04465", "(LOCAL)"},
                {"005", "04465-0K290", "04465", "NEW"}};
    for (bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "the maker parts picked" : "nothing picked");
        if (picked) {
            clickRow(rowOf(QStringLiteral("43512-0K010")));
            clickRow(rowOf(QStringLiteral("04465-0K290")));
        }
        const QStringList lines = kaldor::fromSjis(ctrl->printFileBytes()).split('\n');
        const QMap<QString, PrintedRow> printed = printedRows(lines);
        for (const auto& r : rows) {
            const bool wanted = !picked || QLatin1String(r.no) == QLatin1String("002")
                                || QLatin1String(r.no) == QLatin1String("005");
            ASSERT_EQ(printed.contains(r.no), wanted) << r.no;
            if (!wanted)
                continue;
            const PrintedRow& p = printed.value(r.no);
            EXPECT_EQ(p.first.mid(4, 8).trimmed(), QLatin1String(r.code)) << p.first.toStdString();
            EXPECT_EQ(p.first.mid(17, 16).trimmed(), QLatin1String(r.partNo)) << p.first.toStdString();
            EXPECT_EQ(p.next.mid(4, 8).trimmed(), QLatin1String(r.label)) << p.next.toStdString();
        }
        EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("(LOCAL) 01"))) << lines.join('\n').toStdString();

        // The heading line: within the 150 characters of the layout, each
        // heading over its column, the last one whole.
        const QString heading = headingLine(lines);
        EXPECT_LE(heading.size(), 150) << heading.toStdString();
        const struct {
            int at;
            const char* text;
        } columns[] = {{0, "No"}, {4, "Code"}, {12, "Qty"}, {33, "Pcs"}, {38, "FromTo"}, {78, "Applicability"}};
        for (const auto& c : columns)
            EXPECT_EQ(heading.mid(c.at, int(strlen(c.text))), QLatin1String(c.text)) << heading.toStdString();
        // The translated headings fit their fields whole.
        const struct {
            int column, at, width;
        } fields[] = {{3, 12, 5}, {4, 17, 16}, {5, 33, 5}, {7, 47, 31}, {8, 78, 46}};
        for (const auto& f : fields) {
            QString h = table->horizontalHeaderItem(f.column)->text();
            h.remove('\n').remove(' ');
            EXPECT_EQ(heading.mid(f.at, f.width).trimmed(), h) << heading.toStdString();
        }
        EXPECT_TRUE(heading.endsWith(QStringLiteral("Total amount"))) << heading.toStdString();
    }
}

} // namespace

// Domestic: a dealer-parts row prints the code of its group with its label
// below; a follow-on row the code above it; the heading fits the domestic
// layout.
TEST_F(G50100Print, EachRowPrintsItsGroupsCodeOnTheDomesticLayout)
{
    seedPicks();
    openList();
    const QStringList lines = kaldor::fromSjis(ctrl->printFileBytes()).split('\n');
    const QMap<QString, PrintedRow> printed = printedRows(lines);
    const struct {
        const char* no;
        const char* code;
        const char* label;
    } rows[] = {{"001", "11041", "代替新"}, {"002", "11041", ""}, {"003", "44122", "メイン"},
                {"004", "44122", "(BRAXI)"}, {"005", "43511", ""}};
    for (const auto& r : rows) {
        ASSERT_TRUE(printed.contains(r.no)) << r.no;
        const PrintedRow& p = printed.value(r.no);
        EXPECT_EQ(p.first.mid(4, 8).trimmed(), QString::fromUtf8(r.code)) << p.first.toStdString();
        EXPECT_TRUE(p.next.mid(4).startsWith(QString::fromUtf8(r.label))) << p.next.toStdString();
    }
    EXPECT_LE(kaldor::byteWidth(headingLine(lines)), 139) << headingLine(lines).toStdString();
}
