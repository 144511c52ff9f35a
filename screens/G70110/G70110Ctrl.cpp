/*
 * Fills the model code table from a CSV file whose first row holds the headings, marks the row of
 * the grade already chosen or of the known model code, and passes the chosen line on to the next
 * screen. Table row r is file row r + 1 throughout. F10 chooses the lowest marked row, while Enter
 * and a double click choose the current one; both ways end in choose(), which stores the grade
 * before the next screen opens.
 */
#include "G70110Ctrl.h"

#include "G70110.h"

#include "AccessoryScreens.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "MiscUtil.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G70110, G70110, G70110Ctrl)

namespace {

const char kGuidance[] = "MG701100";
const char kNoLine[] = "ME701101";

enum ItemId { ItemClear = 14, ItemComplete = 15 };

// Replaces the whole list with one record: the grade and its table row as text, which the
// constructor reads back to restore the mark.
void setGrade(const QString& grade, int row)
{
    CommonData* d = CommonData::instance();
    d->accessoryGradeList.clear();
    TextRecord<2> r;
    r.text[0] = grade;
    r.text[1] = QString::number(row);
    d->accessoryGradeList << r;
}

} // namespace

G70110Ctrl::G70110Ctrl(WindowBase* window) : WindowBaseController(window)
{
    using namespace accessory;
    // choose() uses this name later to decide between G70500 and G70200.
    m_caller = currentScreenName();
    showMessage(QLatin1String(kGuidance));
    addMenus(this, {{"MN101", ItemClear}, {"MN102", ItemComplete}}, false);
    auto* f = qobject_cast<G70110*>(form());
    if (f)
        f->LB001_NOBG->setText(carTitle());
    table1 = f ? f->table1 : nullptr;

    const QString path = carFile("F102");
    if (path.isEmpty() || !table1) {
        prevscreen(0);
        return;
    }
    m_models = std::make_unique<CCSVReader>(path, 0, QStringList(), true, 0);
    const CCSVReader& m = *m_models;
    const int columns = int(m.columnCount());
    table1->setNumCols(columns);
    table1->setFitLinesToCells(true);
    QStringList labels;
    for (int c = 0; c < columns; ++c)
        labels << tr(m.at(0, unsigned(c)).toUtf8().constData());
    table1->setColumnLabels(labels);
    for (int c = 0; c < columns; ++c) {
        table1->setColumnWidth(c, c == 0 ? 150 : c == 1 ? 100 : 150);
        table1->setColumnStretchable(c, false);
        table1->setColumnReadOnly(c, true);
    }
    // The heading row is not counted: a file of 5 rows gives 4 table rows, an empty one gives 0
    // instead of -1.
    const int rows = m.rowCount() > 0 ? int(m.rowCount()) - 1 : 0;
    table1->setNumRows(rows);
    const int normal = table1->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < rows; ++r) {
        int lines = 1;
        for (int c = 0; c < columns; ++c) {
            const QString text = wrapCellText(m.at(unsigned(r + 1), unsigned(c)), 16);
            table1->setText(r, c, text);
            // The cell with the most lines sets the row height: two line breaks make 3 lines, so
            // the row becomes three times the normal height.
            lines = qMax(lines, int(text.count(QLatin1Char('\n'))) + 1);
        }
        if (lines > 1)
            table1->setRowHeight(r, normal * lines);
    }
    SpecialTableHandler* h = createSpecialTableHandler(table1, SpecialTableHandler::SingleSelection);

    CommonData* d = CommonData::instance();
    if (!d->accessoryGradeList.isEmpty()) {
        const int row = d->accessoryGradeList.first().text[1].toInt();
        // The stored row number may not fit the table now loaded, so it is used only within its
        // rows.
        if (row >= 0 && row < rows) {
            h->selectRow(row);
            table1->setCurrentCell(row, 1);
        }
    } else {
        if (!d->accessoryModelKey.isEmpty())
            for (int l = 1; l <= rows; ++l)
                if (m.at(unsigned(l), 0) == d->accessoryModelKey) {
                    // Every line of the model code is marked, the mode's
                    // single-row rule notwithstanding.
                    if (!h->isSelected(l - 1))
                        h->selectedRows << l - 1;
                    h->addRowSelection(l - 1);
                    // Each match replaces the stored record, so with several marked lines the last
                    // one stays as the grade.
                    setGrade(table1->text(l - 1, 1), l - 1);
                }
        if (rows > 0)
            table1->setCurrentCell(0, 1);
    }
    MiscUtil::enableIfRows(table1);
    table1->installEventFilter(this);
}

// Defined here because the unique_ptr needs the complete CCSVReader, which the header only
// declares.
G70110Ctrl::~G70110Ctrl() = default;

void G70110Ctrl::choose(int row)
{
    if (row < 0 || row >= table1->numRows())
        return;
    setGrade(table1->text(row, 1), row);
    openKmainScreen(this, m_caller == QLatin1String("G70500") ? QStringLiteral("G70500") : QStringLiteral("G70200"),
                    1, 0);
}

// Marks the current row before choosing it. The lowest marked row loses its mark first if it is a
// different row.
void G70110Ctrl::chooseCurrent()
{
    const int row = table1 ? table1->currentRow() : -1;
    if (row < 0)
        return;
    if (SpecialTableHandler* h = getSpecialTableHandler(table1)) {
        if (!h->selectedRows.isEmpty()) {
            const int first = *std::min_element(h->selectedRows.begin(), h->selectedRows.end());
            if (first != row)
                h->unselectRow(first);
        }
        if (!h->isSelected(row))
            h->selectRow(row);
    }
    choose(row);
}

void G70110Ctrl::fkeyEvent(int key)
{
    SpecialTableHandler* h = table1 ? getSpecialTableHandler(table1) : nullptr;
    if (key == 1) {
        if (h)
            h->clearSelection();
    } else if (key == 10) {
        // Without a marked line the screen stays open and shows a message. With rows 2 and 4
        // marked, row 2 is chosen.
        if (!h || h->selectedRows.isEmpty()) {
            showMessage(QLatin1String(kNoLine));
            return;
        }
        choose(*std::min_element(h->selectedRows.begin(), h->selectedRows.end()));
    }
}

void G70110Ctrl::menuEvent(int itemId)
{
    accessory::menuItem(this, itemId, {{ItemClear, 1}, {ItemComplete, 10}});
}

void G70110Ctrl::escapePressed() { prevscreen(0); }

void G70110Ctrl::enterPressed() { chooseCurrent(); }

void G70110Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}

void G70110Ctrl::tableDoubleClicked(QTable& table, int row, int, int, const QPoint&)
{
    if (&table != table1 || row < 0)
        return;
    // chooseCurrent() reads the table's current row, so the clicked row has to become current
    // first.
    table1->setCurrentCell(row, 1);
    chooseCurrent();
}

bool G70110Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    accessory::highlightOnFocus(table1, watched, event);
    // False lets the table go on handling the event itself.
    return false;
}
