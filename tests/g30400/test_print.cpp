// F1 of the exploded diagram on a work folder that cannot take the job, and
// the figure work files on a full work folder: the window shown and active,
// keys typed where the focus is. A failed job leaves none of its files and
// starts nothing; a work file that cannot be written is told as such.
#include "DiagramFixture.h"
#include "../common/LiveWindow.h"
#include "../common/SysFault.h"
#include "../qemsetup/SmallDisk.h"

#include "FigureSearch.h"
#include "KeyTimer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct PrintCase {
    const char* name;
    DemoInstall::Area area;
    Hand hand;
    qint64 workFolderBytes;   // a work folder that takes the diagram's own work files
};

void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

// (The raster diagram expands its pictures into bitmaps of the work folder.)
const PrintCase kPrintCases[] = {{"vector", DemoInstall::Area::JP, jpHand(), 300 * 1024},
                                 {"raster", DemoInstall::Area::EU, euHand(), 16 * 1024 * 1024}};

class G30400PrintTest : public DiagramFixture, public ::testing::WithParamInterface<PrintCase> {
protected:
    G30400PrintTest() : DiagramFixture(GetParam().area) {}

    QString temp() const { return fx.path(QStringLiteral("kaldor/TEMP")); }
    // The files of the diagram's print job in the work folder, under
    // their names or hidden ones.
    QStringList tempFiles() const
    {
        QStringList out;
        for (const QFileInfo& fi : QDir(temp()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (fi.fileName().contains(QLatin1String("G30400")))
                out << fi.fileName();
        return out;
    }

    // The diagram of the case in front, its window shown and active, the
    // drawing ready to print; the print program a stand-in that counts its
    // starts.
    void openShown()
    {
        QDir().mkpath(fx.dovo() + QStringLiteral("/../log"));
        QFile prn(fx.dovo() + QStringLiteral("/qem_prn"));
        ASSERT_TRUE(prn.open(QIODevice::WriteOnly));
        prn.write("#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/../log/qem_prn.starts\"\n");
        prn.close();
        prn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        open(GetParam().hand);
        ASSERT_TRUE(livewindow::showActive(screen("G30400")->getWindow()));
        settle();
        ASSERT_TRUE(QTest::qWaitFor([this] { return button(1)->isEnabled(); }, 3000)) << "no drawing to print";
    }
    int starts() const
    {
        QFile f(fx.dovo() + QStringLiteral("/../log/qem_prn.starts"));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

    // A function key pressed where the focus is, as the keyboard gives it.
    // (The window gives the focus back only on the clerk's click once it
    // started the print program; the test gives it back in its place.)
    void press(Qt::Key k)
    {
        resetKeyTimer();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k);
        settle();
        if (!QApplication::focusWidget())
            screen("G30400")->restoreFocus();
        QCoreApplication::processEvents();
    }

    QByteArray read(const QString& name) const
    {
        QFile f(temp() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // F1, "はい": the whole job written and the print program started, or
    // ME304004 with no file of the job left (or, where the old bitmap could
    // not be removed, the old job as it was).
    void expectPrintedOrRefused(bool* printed)
    {
        const QStringList oldFiles = tempFiles();
        const QByteArray oldBitmap = read(QStringLiteral("G30400.BMP")), oldJob = read(QStringLiteral("G30400.PRN"));
        boxes.clear();
        screen("G30400")->showMessage(QStringLiteral("MG304000"));
        press(Qt::Key_F1);
        ASSERT_TRUE(boxes.contains(QStringLiteral("MB304001")))
            << qPrintable(boxes.join(QLatin1Char(' '))) << " " << qPrintable(livewindow::focusName());
        *printed = message() != messageOf("ME304004");
        if (*printed) {
            ++printedJobs;
            EXPECT_EQ(tempFiles(), QStringList({QStringLiteral("G30400.BMP"), QStringLiteral("G30400.PRN")}));
            QFile bmp(temp() + QStringLiteral("/G30400.BMP"));
            ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
            const QByteArray bytes = bmp.readAll();
            ASSERT_GE(bytes.size(), 14);
            EXPECT_TRUE(bytes.startsWith("BM"));
            // The size the header gives is the file's.
            EXPECT_EQ(quint32(quint8(bytes[2])) | quint32(quint8(bytes[3])) << 8 | quint32(quint8(bytes[4])) << 16
                          | quint32(quint8(bytes[5])) << 24,
                      quint32(bytes.size()));
            EXPECT_TRUE(read(QStringLiteral("G30400.PRN")).endsWith("<list>\n</list>"));
        } else if (!tempFiles().isEmpty()) {
            EXPECT_EQ(tempFiles(), oldFiles);
            EXPECT_EQ(read(QStringLiteral("G30400.BMP")), oldBitmap);
            EXPECT_EQ(read(QStringLiteral("G30400.PRN")), oldJob);
        }
    }
    // Every job written started the print program, and no other.
    void expectStartsOfPrintedJobs()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return starts() >= printedJobs; }, 10000));
        EXPECT_EQ(starts(), printedJobs);
    }

    int printedJobs = 0;
};

} // namespace

// A work folder full to the byte: "はい" gives ME304004, and neither a cut
// bitmap nor a job file stays.
TEST_P(G30400PrintTest, AFullWorkFolderPrintsNothingAndKeepsNoFileOfTheJob)
{
    SmallDisk disk;
    if (const QString why = disk.mountTmpfs(temp(), GetParam().workFolderBytes); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    openShown();
    ASSERT_TRUE(SmallDisk::fillUpTo(temp(), 0));
    bool printed = true;
    expectPrintedOrRefused(&printed);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(button(1)->isEnabled());
    expectStartsOfPrintedJobs();
}

// Each call of the job below the work folder failed in turn (those of a
// clean job after an earlier one, counted: the old bitmap's removal, the
// temporary files' creation, emptying, writes, closing and renames of the
// bitmap and the job; every one of them, as they are few): the job is
// whole or gone.
TEST_P(G30400PrintTest, EachFailedCallOfTheJobLeavesNoneOfItsFiles)
{
    kaldor::test::SysFaultInProcess fault;
    if (!fault.loaded())
        GTEST_SKIP() << "runs with the fault library preloaded (ctest)";
    openShown();
    // A job of an earlier F1 is there, as the clerk's next one finds it.
    bool printed = false;
    expectPrintedOrRefused(&printed);
    ASSERT_TRUE(printed);
    ASSERT_TRUE(fault.set(QLatin1Char('@') + temp()));
    expectPrintedOrRefused(&printed);
    ASSERT_TRUE(printed);
    QMap<QString, long> counts;
    for (const QString& call : kaldor::test::sysFaultCalls())
        if (const long n = fault.count(call); n > 0)
            counts[call] = n;
    fault.clear();
    EXPECT_GE(counts.value(QStringLiteral("rename")), 2) << "the bitmap and the job, each put in place whole";
    EXPECT_GE(counts.value(QStringLiteral("unlink")), 1) << "the old bitmap";

    int refused = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (int n : kaldor::test::sysFaultPlaces(it.value(), 12)) {
            SCOPED_TRACE(QStringLiteral("%1#%2").arg(it.key()).arg(n).toStdString());
            if (tempFiles().isEmpty()) {
                expectPrintedOrRefused(&printed);   // the earlier job again
                ASSERT_TRUE(printed);
            }
            ASSERT_TRUE(fault.set(kaldor::test::sysFault(it.key(), n, QStringLiteral("ENOSPC"), temp())));
            expectPrintedOrRefused(&printed);
            EXPECT_TRUE(fault.hit());
            fault.clear();
            refused += printed ? 0 : 1;
        }
    }
    EXPECT_GT(refused, 0);
    expectStartsOfPrintedJobs();
}

INSTANTIATE_TEST_SUITE_P(Canvases, G30400PrintTest, ::testing::ValuesIn(kPrintCases),
                         [](const ::testing::TestParamInfo<PrintCase>& i) { return std::string(i.param.name); });

// The picture index hands over its figures while the work folder is full
// to the byte: the diagram says that its work file cannot be written, and
// no empty work file is left to read as "no data".
TEST_F(DiagramFixture, AWorkFileThatCannotBeWrittenIsToldAsSuch)
{
    SmallDisk disk;
    const QString temp = fx.path(QStringLiteral("kaldor/TEMP"));
    if (const QString why = disk.mountTmpfs(temp, 300 * 1024); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    // Filled once the business menu has emptied the work folder at the start.
    beforeDiagram = [&temp] { ASSERT_TRUE(SmallDisk::fillUpTo(temp, 0)); };
    open();
    const QString folder = CFigureSearch::workFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(message(), messageOf("ME304005", QStringLiteral("1201A1_0101.fwk")));
    // The message whole on its line, in the program's font.
    auto* line = screen("G30400")->getWindow()->findChild<QLabel*>(QStringLiteral("MessageLabel"));
    ASSERT_NE(line, nullptr);
    EXPECT_LE(line->sizeHint().width(), line->width());
    EXPECT_LE(line->sizeHint().height(), line->height());
}
