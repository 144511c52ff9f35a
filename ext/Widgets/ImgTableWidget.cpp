/*
 * Lays out a fixed set of cells once and lets them slide over a longer list of entries: cell i
 * stands for entry m_line * entriesPerLine() + i. Drawing comes together in showFromLine(), where
 * scrolling, selection, marker and refresh calls end. Slider, keys and makeVisible() change the
 * line through scrollSliderMoved(), the latter two by way of moveSlider(), which keeps m_line
 * equal to the slider's value. Mouse and focus signals of the cells are passed on with the entry
 * behind the cell. Adding entries draws nothing: the owner also has to give their number to
 * setExpectedCount() for the slider's range and call refresh().
 */
#include "ImgTableWidget.h"

#include "CViewRegistry.h"

#include "BitmapImgCell.h"
#include "CellImageDef.h"
#include "PictureLook.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

namespace {

// Rounds up, so that a partly filled line or page counts as a whole one: 10 entries at 4 a line
// give 13 / 4 = 3 lines. No entries give 0, and so does a divisor of 0 or less.
int ceilDiv(int a, int b)
{
    return b > 0 ? (a + b - 1) / b : 0;
}

template <class Cell>
ImgTableWidget::CellMaker maker()
{
    return [](QWidget* parent, int margin, int spacing) -> ImgCellBase* { return new Cell(parent, margin, spacing); };
}

// The position in the list is the cell type, so it needs maxCellType + 1 slots in this order; the
// empty last one keeps type 6 invalid until a maker is set. As a local static the list is built on
// first use, so a registration during static initialisation finds it ready.
QList<ImgTableWidget::CellMaker>& makers()
{
    static QList<ImgTableWidget::CellMaker> table = {
        maker<BitmapImgCell0>(), maker<BitmapImgCell1>(), maker<BitmapImgCell1_2>(), maker<BitmapImgCell1_3>(),
        maker<BitmapImgCell2>(), maker<BitmapImgCell5>(), ImgTableWidget::CellMaker()};
    return table;
}

const QColor selectionColour(Qt::yellow);
const QColor markerColour(Qt::cyan);

} // namespace

void ImgTableWidget::setCellMaker(int cellType, CellMaker maker)
{
    // A type out of range is ignored without a message. A new maker counts for tables constructed
    // afterwards, as the cells are made in the constructor.
    if (cellType >= 0 && cellType <= maxCellType)
        makers()[cellType] = std::move(maker);
}

bool ImgTableWidget::hasCellMaker(int cellType)
{
    return cellType >= 0 && cellType <= maxCellType && bool(makers().at(cellType));
}

// Rows and columns are raised to at least 1, so that entriesPerLine() and m_linesPerPage can serve
// as divisors. An invalid cell type leaves a table without cells but with its slider and counter.
ImgTableWidget::ImgTableWidget(int rows, int cols, int cellType, QWidget* parent, const char* name,
                               Qt::WindowFlags flags)
    : QWidget(parent, flags), m_cellType(cellType), m_rows(qMax(rows, 1)), m_cols(qMax(cols, 1))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // 1. The table fills its parent.
    if (parent) {
        if (parent->layout()) {
            parent->layout()->addWidget(this);
        } else {
            auto* outer = new QGridLayout(parent);
            outer->setContentsMargins(0, 0, 0, 0);
            outer->addWidget(this, 0, 0);
            // Held in a QPointer because a parent that is destroyed first deletes its layout
            // before its children; the pointer is then null and the delete in the destructor does
            // nothing.
            m_outerLayout = outer;
        }
    }
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    PictureLook::setBackground(this, Qt::white);

    // 2. The cells, counted along the lines.
    const int total = m_rows * m_cols;
    for (int i = 0; i < total; ++i) {
        ImgCellBase* cell = createNewCell(cellType);
        if (!cell)
            continue;
        // The position in m_cells and the place in the grid have to agree, since key navigation
        // converts between them by arithmetic.
        m_grid->addWidget(cell, rowOf(i), colOf(i));
        m_cells.append(cell);
        connect(cell, &ImgCellBase::keypress, this, &ImgTableWidget::cellKeypress);
        connect(cell, &ImgCellBase::mouseOver, this, &ImgTableWidget::cellMouseOver);
        connect(cell, &ImgCellBase::clicked, this, &ImgTableWidget::cellClicked);
        connect(cell, &ImgCellBase::focusEvent, this, &ImgTableWidget::cellGotFocus);
    }

    // 3. The slider.
    if (isVertical()) {
        m_slider = new QScrollBar(Qt::Vertical, this);
        m_slider->setMaximumWidth(20);
        m_grid->addWidget(m_slider, 0, m_cols, m_rows, 1);
        m_linesPerPage = m_rows;
    } else {
        m_slider = new QScrollBar(Qt::Horizontal, this);
        m_slider->setMaximumHeight(20);
        m_grid->addWidget(m_slider, m_rows, 0, 1, m_cols);
        m_linesPerPage = m_cols;
    }
    m_slider->setRange(0, 0);

    // 4. The line counter.
    m_lineLabel = new QLabel(QString(), this);
    m_lineLabel->setObjectName(QStringLiteral("TOOLTIP_NOBG"));
    m_lineLabel->setMinimumSize(10, 10);
    m_lineLabel->setFixedSize(50, 20);
    PictureLook::setBackground(m_lineLabel, Qt::yellow);
    m_lineLabel->setAlignment(Qt::AlignCenter);
    m_lineLabel->hide();

    // 5.
    connect(m_slider, &QScrollBar::valueChanged, this, &ImgTableWidget::scrollSliderMoved);
    connect(m_slider, &QScrollBar::sliderPressed, this, &ImgTableWidget::scrollSliderPressed);
    connect(m_slider, &QScrollBar::sliderReleased, this, &ImgTableWidget::scrollSliderReleased);

    // 6. One Tab stop, on the first cell.
    setFocusPolicy(Qt::NoFocus);
    // Tab passes over cells with ClickFocus; cellGotFocus() later moves the stop along with the
    // focus.
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

ImgTableWidget::~ImgTableWidget()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    // The table owns its entries, also those handed in through addImageDef(), so pointers to them
    // kept elsewhere end here.
    qDeleteAll(m_entries);
    // The parent's layout made for the table goes with the table.
    delete m_outerLayout.data();
}

ImgCellBase* ImgTableWidget::createNewCell(int cellType)
{
    // The vector picture cell registers itself with the illustration kinds.
    if (cellType == 6 && !hasCellMaker(cellType))
        CViewRegistry::instance();
    // Asked a second time because the registry call above may just have filled the slot of type 6.
    if (!hasCellMaker(cellType)) {
        qWarning("ImgTableWidget::createNewCell: celltype invalid : %d", cellType);
        return nullptr;
    }
    return makers().at(cellType)(this, 2, 0);
}

// Example for cell 7: with 4 rows and 3 columns it is row 7 / 3 = 2, column 7 % 3 = 1; with 2 rows
// and 5 columns it is row 7 % 2 = 1, column 7 / 2 = 3. indexAt() turns both back into 7.
int ImgTableWidget::rowOf(int index) const
{
    return isVertical() ? index / m_cols : index % m_rows;
}

int ImgTableWidget::colOf(int index) const
{
    return isVertical() ? index % m_cols : index / m_rows;
}

int ImgTableWidget::indexAt(int r, int c) const
{
    return isVertical() ? r * m_cols + c : c * m_rows + r;
}

int ImgTableWidget::cellIndex(const ImgCellBase* cell) const
{
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells.at(i) == cell)
            return i;
    return -1;
}

CCellImageDef* ImgTableWidget::entryOf(const ImgCellBase* cell) const
{
    const int i = cellIndex(cell);
    if (i < 0 || cell->isBlank())
        return nullptr;
    // Worked out from line and position, not stored: with 4 entries a line and m_line 2, cell 3
    // stands for entry 11.
    const int k = m_line * entriesPerLine() + i;
    return k < m_entries.size() ? m_entries.at(k) : nullptr;
}

bool ImgTableWidget::isCellBlank(int index) const
{
    // An index outside the table counts as blank, so that callers need no range check of their
    // own.
    return index < 0 || index >= m_cells.size() || m_cells.at(index)->isBlank();
}

bool ImgTableWidget::addImage(const QString& imageKey, const QString& text1, const QString& text2,
                              const QString& text3, const QString& text4, const QString& text5)
{
    m_entries.append(new CCellImageDef(imageKey, text1, text2, text3, text4, text5));
    return true;
}

bool ImgTableWidget::addImageDef(CCellImageDef* def)
{
    // Null is left out because the other methods use the pointers in the list without a check.
    if (def)
        m_entries.append(def);
    return true;
}

void ImgTableWidget::setExpectedCount(int count)
{
    m_count = count;
    const int perLine = entriesPerLine();
    m_pages = ceilDiv(count, perLine * m_linesPerPage);
    const int lines = ceilDiv(count, perLine);
    m_slider->setMinimum(0);
    // If the new maximum lies below the present value, the slider lowers the value and its
    // valueChanged signal redraws from there.
    m_slider->setMaximum(lines > m_linesPerPage ? lines - m_linesPerPage : 0);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(m_linesPerPage);
}

void ImgTableWidget::clearImages()
{
    for (CCellImageDef* def : qAsConst(m_entries))
        def->selected = false;
    // Has to happen before the entries are deleted. A marker that is not in the list stays set.
    if (m_marker && m_entries.contains(m_marker))
        m_marker = nullptr;
    qDeleteAll(m_entries);
    m_entries.clear();
    m_current = -1;
    m_pages = 0;
    m_line = 0;
    {
        // Blocked so that the return to 0 does not draw by itself; the call at the end blanks the
        // cells once.
        const QSignalBlocker block(m_slider);
        m_slider->setMaximum(0);
        m_slider->setValue(0);
    }
    showFromLine(0, false);
}

void ImgTableWidget::setCellValue(ImgCellBase* cell, CCellImageDef* def)
{
    if (m_cellType < 0 || m_cellType > maxCellType) {
        qWarning("ImgTableWidget::setCellValue: celltype invalid : %d", m_cellType);
        return;
    }
    cell->fill(def);
}

void ImgTableWidget::paintCell(ImgCellBase* cell, CCellImageDef* def)
{
    if (m_cellType < 0 || m_cellType > maxCellType) {
        qWarning("ImgTableWidget::cellClicked: celltype invalid : %d", m_cellType);
        return;
    }
    // The marker goes before the selection: an entry that is both is painted cyan.
    if (def && def == m_marker)
        cell->paintSelection(true, markerColour);
    else
        cell->paintSelection(def && def->selected, selectionColour);
}

// Draws the page that starts at the given line and makes it the current one; the slider is not
// moved, so callers that need both use moveSlider(). Cells beyond the last entry go blank.
void ImgTableWidget::showFromLine(int line, bool forceRepaint)
{
    m_line = line;
    const int first = line * entriesPerLine();
    for (int i = 0; i < m_cells.size(); ++i) {
        ImgCellBase* cell = m_cells.at(i);
        const int k = first + i;
        if (k < 0 || k >= m_entries.size()) {
            cell->showBlank();
            continue;
        }
        CCellImageDef* def = m_entries.at(k);
        cell->showContent();
        // A cell that already shows this key keeps its content, which spares a new picture
        // request. Two empty keys say nothing about being the same entry, so they count as
        // changed.
        const bool changed = def->imageKey != cell->imageKey()
                             || (def->imageKey.isEmpty() && cell->imageKey().isEmpty());
        if (changed || forceRepaint) {
            setCellValue(cell, def);
            // Sent after the fill, so that a picture set by a directly connected owner is not
            // overwritten by it.
            emit imageNeeded(cell, def);
        }
        // Done even for unchanged cells, because selection and marker can change while the key
        // stays the same.
        paintCell(cell, def);
    }
    m_resizePass = false;
}

void ImgTableWidget::showPage(int page)
{
    m_page = page;
    showFromLine(page * m_linesPerPage);
}

void ImgTableWidget::placeLineLabel()
{
    const int value = m_slider->value();
    m_lineLabel->setText(QStringLiteral("%1/%2").arg(value + 1).arg(ceilDiv(m_count, entriesPerLine())));
    // The span is the number of lines, or one page if there are fewer, and thus at least 1. With
    // maximum 5, 3 lines a page and a slider 400 high, value 5 puts the counter 400 * 5 / 8 = 250
    // below the slider's top and reads "6/8". The product is taken in 64 bits so that it cannot
    // overflow.
    const int span = m_slider->maximum() + m_linesPerPage;
    if (isVertical()) {
        const int y = m_slider->y() + int(qint64(m_slider->height()) * value / span);
        m_lineLabel->move(m_slider->x() - m_lineLabel->width(), y);
    } else {
        const int x = m_slider->x() + int(qint64(m_slider->width()) * value / span);
        m_lineLabel->move(x, m_slider->y() - m_lineLabel->height());
    }
}

void ImgTableWidget::scrollSliderMoved(int value)
{
    placeLineLabel();
    m_line = value;
    // While the slider is dragged just the counter and m_line follow; the cells are drawn on
    // release, so the lines passed on the way request no pictures.
    if (!m_sliderPressed)
        showFromLine(value);
}

void ImgTableWidget::scrollSliderPressed()
{
    placeLineLabel();
    m_sliderPressed = true;
    m_lineLabel->show();
    m_lineLabel->raise();
}

void ImgTableWidget::scrollSliderReleased()
{
    m_sliderPressed = false;
    m_lineLabel->hide();
    showFromLine(m_line);
}

void ImgTableWidget::moveSlider(int value)
{
    {
        // The signal is blocked and the slot called by hand, so that there is one draw even when
        // the value stays the same. Reading the value back gives the one the slider has limited to
        // its range: 9 with maximum 5 becomes 5.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(value);
    }
    scrollSliderMoved(m_slider->value());
}

void ImgTableWidget::scrollLineBack()
{
    // Stops at the first line, whereas scrollLineForward() starts again at 0 after the last.
    moveSlider(qMax(0, m_slider->value() - m_slider->singleStep()));
}

void ImgTableWidget::scrollLineForward()
{
    const int next = m_slider->value() + m_slider->singleStep();
    moveSlider(next > m_slider->maximum() ? 0 : next);
}

// --- selection ---------------------------------------------------------------

int ImgTableWidget::selectedCount() const
{
    int n = 0;
    for (const CCellImageDef* def : m_entries)
        n += def->selected ? 1 : 0;
    return n;
}

int ImgTableWidget::firstSelected() const
{
    // With multiple selection there is no single entry to step from; the -1 makes
    // selectPreviousEntry() and selectNextEntry() do nothing.
    if (!m_singleSelection)
        return -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i)->selected)
            return i;
    return -1;
}

int ImgTableWidget::selectImage(int index)
{
    if (index >= 0 && index < m_entries.size()) {
        // Single selection clears the others first, so that at most one entry is selected
        // afterwards. An index out of range changes nothing.
        if (m_singleSelection)
            for (CCellImageDef* def : qAsConst(m_entries))
                def->selected = false;
        m_entries.at(index)->selected = true;
        m_current = index;
        showFromLine(m_line);
    }
    return selectedCount();
}

int ImgTableWidget::unselectImage(int index)
{
    if (index >= 0 && index < m_entries.size()) {
        m_entries.at(index)->selected = false;
        showFromLine(m_line);
    }
    return selectedCount();
}

int ImgTableWidget::clearSelection()
{
    for (CCellImageDef* def : qAsConst(m_entries))
        def->selected = false;
    showFromLine(m_line);
    return 0;
}

void ImgTableWidget::setMarker(CCellImageDef* def)
{
    // The marker is not owned, and null removes it. Redrawing the page also gives the former
    // marker its normal colour back.
    m_marker = def;
    showFromLine(m_line);
}

void ImgTableWidget::makeVisible(int index)
{
    const int perLine = entriesPerLine();
    const int first = m_line * perLine;
    if (index >= first && index < first + perLine * m_linesPerPage)
        return;
    const int l = index / perLine;
    if (l > m_line)
        moveSlider(qBound(0, l - (m_linesPerPage - 1), m_slider->maximum()));
    else
        moveSlider(l);
}

// The cell to focus is taken after the scroll, so that the focus follows
// the selection.
void ImgTableWidget::selectPreviousEntry(bool focus)
{
    const int s = firstSelected();
    if (s < 0)
        return;
    makeVisible(s);
    if (s - m_line * entriesPerLine() - 1 < 0)
        scrollLineBack();
    if (s > 0)
        selectImage(s - 1);
    if (focus)
        focusCellNum(qMax(s - 1, 0) - m_line * entriesPerLine());
}

void ImgTableWidget::selectNextEntry(bool focus)
{
    const int s = firstSelected();
    if (s < 0)
        return;
    makeVisible(s);
    if (s >= m_entries.size() - 1)
        return;
    if (s + 1 - m_line * entriesPerLine() >= entriesPerLine() * m_linesPerPage)
        scrollLineForward();
    selectImage(s + 1);
    if (focus)
        focusCellNum(s + 1 - m_line * entriesPerLine());
}

// --- focus -------------------------------------------------------------------

bool ImgTableWidget::focusCellNum(int cell)
{
    if (cell < 0 || cell >= m_cells.size()) {
        qWarning("focusCellNum : cell invalid : %d", cell);
        return false;
    }
    // A blank cell is refused without a warning, since key navigation tries cells this way and
    // goes on to a fallback.
    if (m_cells.at(cell)->isBlank())
        return false;
    m_cells.at(cell)->setFocus(Qt::OtherFocusReason);
    return true;
}

bool ImgTableWidget::focusImage(int index)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    // Scrolling comes first because the cell number depends on the m_line it sets.
    makeVisible(index);
    return focusCellNum(index - m_line * entriesPerLine());
}

// --- look ----------------------------------------------------------------------

void ImgTableWidget::setCellSize(int width, int height)
{
    // That size where the table has room for its lines of cells; where it
    // has less, the cells share what it has rather than lie over each
    // other or out of the table.
    for (ImgCellBase* cell : qAsConst(m_cells)) {
        cell->setMinimumSize(0, 0);
        cell->setMaximumSize(width, height);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
}

void ImgTableWidget::setCellTextLayout(int label, int alignment, int width)
{
    // Labels count from 0 here and from 1 in the cell: 2 means label 3, and a number outside 0 to
    // 3 means label 5. Width 0 keeps the present text width.
    const int n = label >= 0 && label <= 3 ? label + 1 : 5;
    for (ImgCellBase* cell : qAsConst(m_cells)) {
        if (QLabel* l = cell->label(n))
            l->setAlignment(Qt::Alignment(alignment));
        if (width != 0)
            cell->setTextWidth(width);
    }
    // Forced, because the keys are unchanged and the cells would otherwise not be filled with the
    // new width.
    showFromLine(m_line, true);
}

void ImgTableWidget::showSlider(bool show)
{
    m_slider->setVisible(show);
}

void ImgTableWidget::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_slider->setEnabled(enabled);
    for (ImgCellBase* cell : qAsConst(m_cells))
        cell->setEnabled(enabled);
}

void ImgTableWidget::changeEvent(QEvent* event)
{
    // Kept from QWidget's handler, which would repaint the table for the change.
    if (event->type() != QEvent::EnabledChange)
        QWidget::changeEvent(event);
}

void ImgTableWidget::resizeTimeout()
{
    // Just the first call redraws; later ones return here.
    if (m_resizedOnce)
        return;
    m_resizedOnce = true;
    m_resizePass = true;
    showFromLine(m_line);
}

// --- cell events -----------------------------------------------------------------

void ImgTableWidget::cellClicked(ImgCellBase* cell)
{
    if (!m_enabled)
        return;
    const int i = cellIndex(cell);
    CCellImageDef* def = entryOf(cell);
    if (i < 0 || !def) {
        qWarning("ImgTableWidget::cellClicked : cell not found");
        return;
    }
    // With single selection a click on the selected entry leaves it selected; otherwise the click
    // toggles. Either way clicked() goes out at the end, when the selection is settled. Return and
    // Enter take this path too.
    if (!(m_singleSelection && def->selected)) {
        def->selected = !def->selected;
        if (def->selected)
            m_current = m_entries.indexOf(def);
        paintCell(cell, def);
        if (m_singleSelection) {
            for (CCellImageDef* other : qAsConst(m_entries))
                if (other != def)
                    other->selected = false;
            // Repaints the selection alone; showFromLine() would also refill cells with empty keys
            // and request their pictures again.
            for (ImgCellBase* c : qAsConst(m_cells))
                if (c != cell && !c->isBlank())
                    paintCell(c, entryOf(c));
        }
    }
    emit clicked(def);
}

void ImgTableWidget::cellMouseOver(ImgCellBase* cell, bool over)
{
    if (cellIndex(cell) < 0) {
        qWarning("ImgTableWidget::cellMouseOver : cell not found");
        return;
    }
    emit mouseOver(cell, entryOf(cell), over);
}

void ImgTableWidget::cellGotFocus(ImgCellBase* cell, bool focused)
{
    if (!m_enabled)
        return;
    const int i = cellIndex(cell);
    if (i < 0) {
        qWarning("ImgTableWidget::cellGotFocus : cell not found");
        return;
    }
    // The focused cell becomes the one Tab stop, so that Tab comes back to it later. Losing the
    // focus leaves the stop in place.
    if (focused)
        for (int j = 0; j < m_cells.size(); ++j)
            m_cells.at(j)->setFocusPolicy(j == i ? Qt::StrongFocus : Qt::ClickFocus);
    emit cellFocusEvent(cell, entryOf(cell), focused);
}

void ImgTableWidget::cellKeypress(QKeyEvent* event, ImgCellBase* cell)
{
    const int key = event->key();
    qDebug("--qdebug:16:11:31:%d", key);
    // Stops Escape and the function keys as well, which a disabled cell still reports.
    if (!m_enabled)
        return;
    const int i = cellIndex(cell);
    if (i < 0)
        return;
    int r = rowOf(i);
    int c = colOf(i);
    const int perLine = entriesPerLine();
    const int total = int(m_entries.size());
    // All entries fit with cells to spare; Right and Down then stay put where no entry follows.
    const bool lessThanPage = total < perLine * m_linesPerPage;
    const int k = m_line * perLine + i;
    const bool vertical = isVertical();
    const bool atMaximum = m_slider->value() >= m_slider->maximum();

    // Focuses the cell at r and c, which are captured by reference and so count as changed by the
    // key. If that cell is blank, the fallback picks another. At an edge without scrolling r and c
    // are unchanged and the same cell keeps the focus.
    auto focusOr = [&](int fallback) {
        if (focusCellNum(indexAt(r, c)))
            return;
        switch (fallback) {
        case 0:   // the last cell that is not blank
            for (int j = m_cells.size() - 1; j >= 0; --j)
                if (focusCellNum(j))
                    return;
            break;
        case 1:   // the lowest cell of column c that is not blank
            for (int row = m_rows - 1; row >= 0; --row)
                if (!isCellBlank(indexAt(row, c))) {
                    focusCellNum(indexAt(row, c));
                    return;
                }
            break;
        case 2:
            focusCellNum(0);
            break;
        default:  // the top cell of column c
            focusCellNum(indexAt(0, c));
            break;
        }
    };
    auto scrollBy = [&](int step) { moveSlider(m_line + step); };

    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        emit fkeyEvent(key - Qt::Key_F1 + 1);
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
        emit escapePressed();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cellClicked(cell);
        break;
    case Qt::Key_Home:
        emit homePressed();
        break;
    case Qt::Key_Left:
        if (c > 0)
            --c;
        else if (!vertical && m_line > 0)
            scrollBy(-1);
        focusOr(0);
        break;
    case Qt::Key_Up:
        if (r > 0)
            --r;
        else if (vertical && m_line > 0)
            scrollBy(-1);
        focusOr(1);
        break;
    case Qt::Key_Right:
        if (lessThanPage && k == total - 1)
            break;
        if (c + 1 < m_cols) {
            ++c;
        } else if (!vertical && !atMaximum) {
            // The focus stays in the last column while the entries move one line under it, so the
            // same cell now stands for the next line.
            c = m_cols - 1;
            scrollBy(1);
        }
        focusOr(2);
        break;
    case Qt::Key_Down: {
        // The entry under the focused one, with the row kept inside the grid. With 6 entries in 3
        // rows of 4, cell 3 gives 7 and stays, cell 1 gives 5 and moves down.
        const int below = m_line * perLine + indexAt(qMin(r + 1, m_rows - 1), c);
        if (lessThanPage && (r + 1 >= m_rows || below >= total))
            break;
        if (r + 1 < m_rows) {
            ++r;
        } else if (vertical && !atMaximum) {
            r = m_rows - 1;
            scrollBy(1);
            const int lines = ceilDiv(m_count, perLine);
            const int rest = m_count % perLine;
            // The last line may be shorter than the column in use. With 30 entries at 4 a line the
            // rest is 2, so from column 3 the focus goes to column 1, entry 29.
            if (m_line + m_linesPerPage >= lines && rest != 0 && c >= rest)
                c = rest - 1;
        }
        focusOr(3);
        break;
    }
    default:
        break;
    }
}
