// The print file G50100.PRN: against a golden file, through qem_prn into a
// PDF, and the failure when the file cannot be written.
#include "../common/PdfText.h"
#include "G50100Fixture.h"

#include "Codec.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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
