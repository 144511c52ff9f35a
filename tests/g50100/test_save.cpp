// "保存" of the result list where the files cannot be written: the window
// shown and active, the item chosen from the menu bar with the mouse. A
// save is one change (export files, vehicle file, part-number file and the
// entry of SAVEINF.WRK): it lands whole or leaves every file as it was, and
// a failure is a message while the list keeps its pages and picks.
#include "G50100Fixture.h"
#include "../common/LiveWindow.h"
#include "../common/SysFault.h"
#include "../qemsetup/SmallDisk.h"

#include "G50100Common.h"

#include "MenuBar.h"
#include "SavedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

namespace {

class G50100Save : public G50100Fixture {
protected:
    QString hozon() const { return fx.path(QStringLiteral("kaldor/HOZON")); }
    QString save() const { return fx.path(QStringLiteral("kaldor/SAVE")); }

    // The list with the oil filter and the brake pads picked, its window
    // shown and active.
    void openPicked()
    {
        seedPicks();
        openList();
        ASSERT_TRUE(livewindow::showActive(screen("G50100")->getWindow()));
        settle();
        pick();
    }
    // The oil filter and the brake pads picked (a click on a row that is
    // picked would let it go).
    void pick()
    {
        for (const QString& part : kPicked)
            if (const int row = rowOf(part); !handler()->isSelected(row))
                clickRow(row);
        ASSERT_EQ(ctrl->selectedParts(), kPicked);
    }

    // "保存" chosen from the window's menu bar, as the clerk does.
    void chooseSave()
    {
        QMenuBar* bar = screen("G50100")->getWindowMenuBar();
        ASSERT_NE(bar, nullptr);
        QMenu* popup = ctrl->getMenuBar()->popup(g50100::FunctionMenu);
        QAction* item = ctrl->getMenuBar()->itemAction(g50100::FunctionMenu, g50100::ItemSave);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(popup->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000));
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(item).center());
        settle();
    }

    // Every file below the export and save folders, hidden ones too, with
    // its bytes.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& folder : {hozon(), save()}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path.endsWith(QLatin1String("/.filler")))
                    continue;
                QFile f(path);
                out.insert(path.mid(fx.path(QStringLiteral("kaldor")).size()),
                           f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
            }
        }
        return out;
    }

    // The save did not happen: the message names the file, every file is
    // as it was, and the list is still the clerk's.
    void expectNotSaved(const QMap<QString, QByteArray>& before)
    {
        EXPECT_EQ(current(), QStringLiteral("G50100"));
        EXPECT_FALSE(boxes.contains(QStringLiteral("MB501004"))) << qPrintable(boxes.join(QLatin1Char(' ')));
        const QString prefix = messageOf("ME501009").section(QStringLiteral("%1"), 0, 0);
        EXPECT_TRUE(!prefix.isEmpty() && message().startsWith(prefix)) << qPrintable(message());
        // The message whole on its line, in the program's font.
        auto* line = screen("G50100")->getWindow()->findChild<QLabel*>(QStringLiteral("MessageLabel"));
        ASSERT_NE(line, nullptr);
        EXPECT_LE(line->sizeHint().width(), line->width()) << qPrintable(message());
        EXPECT_LE(line->sizeHint().height(), line->height());
        EXPECT_EQ(files().keys(), before.keys());
        EXPECT_TRUE(files() == before);
        EXPECT_EQ(ctrl->selectedParts(), kPicked);
        EXPECT_EQ(label("LB033_NOBG"), QStringLiteral("1"));
    }

    // The save landed: the box, a new entry in SAVEINF.WRK whose vehicle,
    // part-number and export files are all there.
    void expectSaved(const QMap<QString, QByteArray>& before)
    {
        EXPECT_TRUE(boxes.contains(QStringLiteral("MB501004"))) << qPrintable(boxes.join(QLatin1Char(' ')));
        const QMap<QString, QByteArray> after = files();
        const QList<QByteArray> lines = savedfiles::readKanri(save() + QStringLiteral("/SAVEINF.WRK"));
        const QList<QByteArray> earlier = [&] {
            QList<QByteArray> l;
            const QByteArray b = before.value(QStringLiteral("/SAVE/SAVEINF.WRK"));
            for (qsizetype at = 0; at + 102 <= b.size(); at += 102)
                l << b.mid(at, 102);
            return l;
        }();
        ASSERT_EQ(lines.size(), earlier.size() + 1);
        for (const QByteArray& line : lines) {
            if (earlier.contains(line))
                continue;
            const QString stem = QString::fromLatin1(line.left(14)) + QLatin1Char('_') + QString::fromLatin1(line.mid(14, 2));
            const QString number = QString::fromLatin1(line.mid(16, 5));
            QStringList made = {QStringLiteral("/SAVE/") + stem + QStringLiteral(".swk"),
                                QStringLiteral("/SAVE/") + stem + QStringLiteral(".hwk"),
                                QStringLiteral("/HOZON/") + number + QStringLiteral(".NYU"),
                                QStringLiteral("/HOZON/") + number + QStringLiteral(".HIN")};
            for (const QString& f : made) {
                EXPECT_FALSE(before.contains(f)) << qPrintable(f);
                EXPECT_FALSE(after.value(f).isEmpty()) << qPrintable(f);
            }
            made << QStringLiteral("/SAVE/SAVEINF.WRK");
            QStringList expected = before.keys();
            for (const QString& f : made)
                if (!expected.contains(f))
                    expected << f;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(after.keys(), expected);
        }
    }

    const QStringList kPicked = {QStringLiteral("11041-54G10"), QStringLiteral("43511-54G00")};
};

} // namespace

// The save folder full to the byte: a message, not the fatal box; the export
// folder keeps no export file of the save, and the list its picks. With room
// again the same list saves, and the recall lists it with its export files.
TEST_F(G50100Save, AFullSaveFolderIsAMessageAndTheNextSaveLands)
{
    SmallDisk disk;
    if (const QString why = disk.mountTmpfs(save(), 1024 * 1024); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    openPicked();
    ASSERT_TRUE(QDir().mkpath(hozon()));
    ASSERT_TRUE(SmallDisk::fillUpTo(save(), 0));
    const QMap<QString, QByteArray> before = files();
    boxes.clear();
    chooseSave();
    expectNotSaved(before);
    EXPECT_EQ(message(), messageOf("ME501009", QStringLiteral("SAVE/20240615101112_01.swk")));

    ASSERT_TRUE(QFile::remove(save() + QStringLiteral("/.filler")));
    boxes.clear();
    chooseSave();
    expectSaved(before);
    EXPECT_TRUE(QFile::exists(hozon() + QStringLiteral("/00001.NYU")));
    EXPECT_TRUE(QFile::exists(hozon() + QStringLiteral("/00001.HIN")));

    menu(g50100::ItemBusinessMenu);
    ASSERT_EQ(current(), QStringLiteral("G10100"));
    QTest::mouseClick(screen("G10100")->getButtonBar()->getButton(7), Qt::LeftButton);
    settle();
    ASSERT_EQ(current(), QStringLiteral("G20500"));
    auto* saved = screen("G20500")->form()->findChild<Table2*>(QStringLiteral("table1"));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->numRows(), 1);
    EXPECT_EQ(saved->text(0, 1), QStringLiteral("20240615101112"));
    EXPECT_EQ(saved->text(0, 3), QStringLiteral("00001"));
}

// Each call of a save below the installation's folders failed in turn
// (those of a clean save, counted: the creation, emptying, writes, flushes,
// closing and renames of the hidden files that take the new contents of
// the export files, the vehicle and part-number files and SAVEINF.WRK, the
// renames that put them in place, the folders' flushes, the removal of the
// old SAVEINF.WRK; for each kind its first, last and a spread of places):
// the save lands whole or leaves every file as it was.
TEST_F(G50100Save, EachFailedCallOfASaveLeavesEveryFileAsItWas)
{
    kaldor::test::SysFaultInProcess fault;
    if (!fault.loaded())
        GTEST_SKIP() << "runs with the fault library preloaded (ctest)";
    openPicked();
    const QString root = fx.path(QStringLiteral("kaldor"));
    // An earlier save, so that SAVEINF.WRK is replaced as well.
    chooseSave();
    ASSERT_TRUE(boxes.contains(QStringLiteral("MB501004")));
    pick();

    QMap<QString, QByteArray> before = files();
    boxes.clear();
    ASSERT_TRUE(fault.set(QLatin1Char('@') + root));
    chooseSave();
    QMap<QString, long> counts;
    for (const QString& call : kaldor::test::sysFaultCalls())
        if (const long n = fault.count(call); n > 0)
            counts[call] = n;
    fault.clear();
    expectSaved(before);
    EXPECT_GE(counts.value(QStringLiteral("rename")), 5) << "five files, each put in place";
    EXPECT_GE(counts.value(QStringLiteral("fsync")), 7) << "each file and its folders flushed";

    int failed = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (int n : kaldor::test::sysFaultPlaces(it.value(), 6)) {
            SCOPED_TRACE(QStringLiteral("%1#%2").arg(it.key()).arg(n).toStdString());
            pick();
            before = files();
            boxes.clear();
            ASSERT_TRUE(fault.set(kaldor::test::sysFault(it.key(), n, QStringLiteral("EIO"), root)));
            chooseSave();
            const bool hit = fault.hit();
            fault.clear();
            if (!hit)
                continue;
            if (boxes.contains(QStringLiteral("MB501004"))) {
                expectSaved(before);
            } else {
                ++failed;
                expectNotSaved(before);
            }
        }
    }
    EXPECT_GT(failed, 10);
}
