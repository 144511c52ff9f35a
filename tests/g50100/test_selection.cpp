// What the result list shows selected is what it keeps: quantities typed
// and confirmed with Enter in the shown list, then the save (.HIN export),
// the print file and the selected-part list of the hand-overs compared
// with the rows painted selected.
#include "G50100Fixture.h"
#include "../common/LiveWindow.h"

#include "G50100Common.h"

#include "Codec.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

using G50100Selection = G50100Fixture;

QByteArray selectionFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One quantity typed over the row's editor and confirmed with Enter; an
// empty text empties the editor, a null text leaves it as it is.
struct Step {
    QString typed;
    bool accepted;
};

struct Case {
    const char* name;
    QList<Step> steps;
};

TEST_F(G50100Selection, EnterOnAQuantityChangesTheSelectionOnceAndOnlyWhenItPasses)
{
    using namespace livewindow;
    const Case cases[] = {
        {"00 then 02", {{"00", false}, {"02", true}}},
        {"05 alone", {{"05", true}}},
        {"Enter on the quantity as it stands", {{QString(), true}}},
        {"an emptied quantity", {{"", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedPicks();
        openList();
        ASSERT_TRUE(showActive(screen("G50100")->getWindow()));
        settle();
        const int row = rowOf(QStringLiteral("11041-54G10"));
        const int other = rowOf(QStringLiteral("43511-54G00"));
        ASSERT_GE(row, 0);
        ASSERT_GE(other, 0);
        clickRow(other);
        clickRow(row);
        SpecialTableHandler* h = handler();
        ASSERT_TRUE(h->isSelected(row));
        bool selected = true;
        for (const Step& s : c.steps) {
            if (s.typed.isNull()) {
                ASSERT_TRUE(QTest::qWaitFor([h] { return h->currentEditor && h->currentEditor->hasFocus(); }, 2000))
                    << focusName().toStdString();
            } else {
                ASSERT_TRUE(overwriteInCellEditor(h, s.typed)) << focusName().toStdString();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            if (s.accepted) {
                selected = !selected;
            } else {
                // Refused: the row keeps its selection, and the editor
                // stays on it with the message.
                EXPECT_EQ(message(), messageOf("ME501005")) << s.typed.toStdString();
                EXPECT_EQ(table->currentRow(), row);
                EXPECT_TRUE(h->editing);
            }
            EXPECT_EQ(h->isSelected(row), selected) << s.typed.toStdString();
            EXPECT_EQ(ctrl->selectedParts().contains(QStringLiteral("11041-54G10")), selected)
                << ctrl->selectedParts().join(',').toStdString();
        }
        EXPECT_TRUE(h->isSelected(other));

        // The rows painted selected, the hand-overs' list, the saved lines
        // and the printed rows are the same rows.
        QSet<QString> painted;
        for (int r = 0; r < table->numRows(); ++r)
            if (h->isSelected(r))
                painted << g50100::lineOf(table->text(r, 4));
        EXPECT_EQ(QSet<QString>(ctrl->selectedParts().cbegin(), ctrl->selectedParts().cend()), painted);

        const bool refusedLast = !c.steps.last().accepted;
        QDir(fx.path("kaldor/HOZON")).removeRecursively();
        menu(28);
        const QStringList hin = QDir(fx.path("kaldor/HOZON")).entryList({"*.HIN"}, QDir::Files);
        if (refusedLast) {
            // The bad quantity of a selected row stops the save.
            EXPECT_EQ(message(), messageOf("ME501005"));
            EXPECT_TRUE(hin.isEmpty());
        } else {
            ASSERT_EQ(hin.size(), 1) << message().toStdString();
            const QByteArray lines = selectionFileBytes(fx.path("kaldor/HOZON/") + hin.first());
            for (int r = 0; r < table->numRows(); ++r) {
                const QString p = g50100::lineOf(table->text(r, 4));
                if (table->text(r, 0).toInt() < 1 || p.isEmpty())
                    continue;
                EXPECT_EQ(lines.contains(QString(p).remove('-').toLatin1()), painted.contains(p)) << p.toStdString();
            }

            QFile::remove(temp("G50100.PRN"));
            fkey(1);
            const QStringList printed = kaldor::fromSjis(selectionFileBytes(temp("G50100.PRN"))).split('\n');
            ASSERT_GT(printed.size(), 1);
            QSet<QString> rows;
            for (const QString& l : printed)
                if (l.size() > 33 && l.left(3).toInt() > 0 && l.at(3) == ' ')
                    rows << l.mid(17, 16).trimmed();
            EXPECT_EQ(rows, painted);
        }
        TearDown();
        SetUp();
    }
}

// Every other way the selection changes keeps the painted rows and the
// hand-overs' list together: clicks, 全選択, Clear, the re-search and its
// Escape, the condition switch.
TEST_F(G50100Selection, EveryPathKeepsThePaintedRowsAndTheSelectedParts)
{
    seedPicks();
    openList();
    auto same = [this](const char* step) {
        QSet<QString> painted;
        for (int r = 0; r < table->numRows(); ++r)
            if (handler()->isSelected(r))
                painted << g50100::lineOf(table->text(r, 4));
        EXPECT_EQ(QSet<QString>(ctrl->selectedParts().cbegin(), ctrl->selectedParts().cend()), painted) << step;
        return painted.size();
    };
    clickRow(rowOf(QStringLiteral("11041-54G10")));
    clickRow(rowOf(QStringLiteral("43511-54G00")));
    EXPECT_EQ(same("clicks"), 2);
    clickRow(rowOf(QStringLiteral("43511-54G00")));
    EXPECT_EQ(same("a click again"), 1);
    menu(26);
    EXPECT_GT(same("全選択"), 2);
    menu(14);
    EXPECT_EQ(same("Clear"), 0);
    clickRow(rowOf(QStringLiteral("44122-54G00")));
    fkey(11);
    ASSERT_TRUE(ctrl->isReSearchMode());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : table, Qt::Key_Escape);
    settle();
    ASSERT_FALSE(ctrl->isReSearchMode());
    EXPECT_EQ(same("re-search and Escape"), 1);
    fkey(12);
    same("condition switch");
}

} // namespace
