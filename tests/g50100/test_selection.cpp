// What the result list shows selected is what it keeps: quantities typed
// and confirmed with Enter in the shown list, then the save (.HIN export),
// the print file and the selected-part list of the hand-overs compared
// with the rows painted selected.
#include "G50100Fixture.h"
#include "../common/LiveWindow.h"
#include "../common/PdfText.h"

#include "G50100Common.h"

#include "Codec.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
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

// Figure 01-01 of KA10 1004567 with its first four part rows picked: row
// 001 is the cylinder block 11001-54G00, row 005 the same part number given
// directly. A row is picked by a click, by Enter on it or by 全選択, and
// MB501005 (the part is picked already) is answered はい or いいえ. After
// the picks, the rows painted selected are the rows the program takes: the
// print (through qem_prn into a PDF), the save's .HIN lines (which hold
// the catalogue's own part rows, not the directly given numbers) and the
// RUX hand-over file.
struct PickAnswerCase {
    const char* name;
    QStringList picks;   // "click 001", "enter 005", "all"
    kaldor::Dialogs::Answer answer;
    QStringList painted; // the numbers of the rows left painted selected
};

TEST_F(G50100Selection, TheRowsPaintedSelectedAreTheRowsPrintedSavedAndHandedOver)
{
    using namespace livewindow;
    using A = kaldor::Dialogs::Answer;
    const PickAnswerCase cases[] = {
        {"click, はい", {"click 001", "click 005"}, A::Yes, {"001", "005"}},
        {"click, いいえ", {"click 001", "click 005"}, A::No, {"001"}},
        {"Enter, はい", {"click 001", "enter 005"}, A::Yes, {"001", "005"}},
        {"Enter, いいえ", {"click 001", "enter 005"}, A::No, {"001"}},
        {"a click refused, then Enter on the same row refused",
         {"click 005", "click 003", "click 001", "enter 001"}, A::No, {"003", "005"}},
        {"全選択 asks nothing", {"click 001", "all"}, A::No, {"001", "002", "003", "004", "005", "006"}},
        {"Enter off and on again after 全選択, いいえ", {"all", "enter 005", "enter 005"}, A::No,
         {"001", "002", "003", "004", "006"}},
        {"Enter off and on again after 全選択, はい", {"all", "enter 005", "enter 005"}, A::Yes,
         {"001", "002", "003", "004", "005", "006"}},
    };
    for (const PickAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The RUX link (SystemKBN 2) hands the picked parts over in F5.
        fx.editIni("SystemKBN=1", "SystemKBN=2");
        const QString pdfs = fx.path(QStringLiteral("pdf"));
        QDir(pdfs).removeRecursively();
        QDir().mkpath(pdfs);
        if (!QFile::exists(fx.dovo() + QStringLiteral("/qem_prn"))) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(QEM_PRN_PATH), fx.dovo() + QStringLiteral("/qem_prn")));
            QFile::setPermissions(fx.dovo() + QStringLiteral("/qem_prn"), QFile::permissions(QStringLiteral(QEM_PRN_PATH)));
        }
        qputenv("KALDOR_PRINT_TO_PDF", pdfs.toLocal8Bit());
        qputenv("KALDOR_AUTO_ANSWER", "ok");
        kaldor::Dialogs::setHandler([this, &c](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            kaldor::Dialogs::Reply reply;
            reply.answer = r.kind != kaldor::Dialogs::Kind::Question ? A::Ok
                           : r.id == QLatin1String("MB501005")      ? c.answer
                                                                     : A::Yes;
            return reply;
        });
        boxes.clear();
        seedPicks({"11001", "11041", "08901", "1100154G00"});
        conditionsOff = false;
        openList();
        ASSERT_TRUE(showActive(screen("G50100")->getWindow()));
        settle();
        auto rowNumbered = [this](const QString& no) {
            for (int r = 0; r < table->numRows(); ++r)
                if (table->text(r, 1) == no)
                    return r;
            return -1;
        };
        for (const QString& pick : c.picks) {
            const QString no = pick.section(QLatin1Char(' '), 1);
            const int row = rowNumbered(no);
            if (pick == QLatin1String("all")) {
                menu(26);
                continue;
            }
            ASSERT_GE(row, 0) << no.toStdString();
            if (pick.startsWith(QLatin1String("click"))) {
                clickRow(row);
                continue;
            }
            // Enter: the clerk goes to the row with the cursor keys.
            if (!QApplication::focusWidget() || !table->isAncestorOf(QApplication::focusWidget()))
                table->setFocus();
            for (int i = 0; i < 12 && table->currentRow() != row; ++i) {
                QTest::keyClick(QApplication::focusWidget(), table->currentRow() < row ? Qt::Key_Down : Qt::Key_Up);
                settle();
            }
            ASSERT_EQ(table->currentRow(), row) << focusName().toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
        }

        // The rows painted selected and the rows the program holds marked.
        QStringList painted, marked;
        QMap<QString, int> paintedParts, paintedOwnParts;
        for (int r = 0; r < table->numRows(); ++r) {
            if (table->text(r, 1).isEmpty())
                continue;
            if (table->selectionModel()->isRowSelected(r, QModelIndex())) {
                painted << table->text(r, 1);
                const QString p = g50100::lineOf(table->text(r, 4)).remove(QLatin1Char('-'));
                ++paintedParts[p];
                const QString code = table->text(r, 2).trimmed();
                if (!code.isEmpty() && !code.startsWith(QLatin1Char('(')))
                    ++paintedOwnParts[p];
            }
            if (handler()->isSelected(r))
                marked << table->text(r, 1);
        }
        EXPECT_EQ(painted, c.painted) << boxes.join(',').toStdString();
        EXPECT_EQ(marked, painted);
        // A dealer's number is written with its hyphen ("DLR-A001").
        auto counts = [&paintedParts](QByteArray text) {
            text.replace('-', QByteArray());
            QMap<QString, int> found;
            for (auto it = paintedParts.cbegin(); it != paintedParts.cend(); ++it)
                found[it.key()] = int(text.count(it.key().toLatin1()));
            return found;
        };
        const auto only = [](QMap<QString, int> m) {
            for (auto it = m.begin(); it != m.end();)
                it = it.value() == 0 ? m.erase(it) : std::next(it);
            return m;
        };

        // F1: the print, row by row.
        fkey(1);
        const testpdf::PdfText printed = testpdf::waitForPdfText(pdfs, QString::fromUtf8("翻訳結果確認"));
        QStringList printedRows;
        static const QRegularExpression rowLine(QStringLiteral("^(\\d{3}) "));
        for (const QString& line : printed.text.split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch m = rowLine.match(line); m.hasMatch())
                printedRows << m.captured(1);
        EXPECT_EQ(printedRows, painted) << printed.text.toStdString();

        // 保存: the .HIN lines.
        QDir(fx.path("kaldor/HOZON")).removeRecursively();
        menu(28);
        const QStringList hin = QDir(fx.path("kaldor/HOZON")).entryList({"*.HIN"}, QDir::Files);
        ASSERT_EQ(hin.size(), 1) << message().toStdString();
        EXPECT_EQ(only(counts(selectionFileBytes(fx.path("kaldor/HOZON/") + hin.first()))), paintedOwnParts);

        // F5: the hand-over file of the RUX link.
        QFile::remove(fx.path("kaldor/WORK/INTFACE.FIL"));
        fkey(5);
        EXPECT_EQ(counts(selectionFileBytes(fx.path("kaldor/WORK/INTFACE.FIL"))), paintedParts);

        qunsetenv("KALDOR_PRINT_TO_PDF");
        qunsetenv("KALDOR_AUTO_ANSWER");
        TearDown();
        SetUp();
    }
}

} // namespace
