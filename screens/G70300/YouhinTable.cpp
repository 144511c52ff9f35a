/*
 * Shows accessories in a scrolling grid of nine reused cells. allImages owns every entry,
 * modeImages holds those of the current mode, and shownImages is what a filter leaves of them.
 * Each change of shownImages is followed by setExpected(), which sets the scroll range, and then
 * by showFromLine(), which fills the cells from m_topLine on. A cell turns mouse, key and focus
 * events into signals; the table copies the cell's mark into the entry and emits selected() so
 * that the screen can follow.
 */
#include "YouhinTable.h"

#include "YouhinCellWidget.h"

#include "MiscUtil.h"

#include "Paths.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

namespace {

// The pictures and cells are smaller on a desktop 800 pixels wide.
bool narrowDesktop()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->size().width() <= 800;
}

const QString kNoImage = QStringLiteral("<No image>");

void paint(QWidget* w, const QBrush& brush)
{
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, brush);
    w->setPalette(p);
    // Without this a child widget does not fill its background, and the new colour would not show.
    w->setAutoFillBackground(true);
}

QList<QLabel*> textLabels(const YouhinCellWidget* w)
{
    return {w->timeLabel(), w->noLabel(), w->nameLabel(), w->priceLabel(), w->codeLabel()};
}

// The kana rows of the name filter, by their first kana.
const char* const kKanaRows[] = {"アイウエオ", "カキクケコガギグゲゴ", "サシスセソザジズゼゾ", "タチツテトダヂヅデド",
                                 "ナニヌネノ", "ハヒフヘホバビブベボパピプペポ", "マミムメモ", "ヤユヨ",
                                 "ラリルレロ", "ワヲン"};

} // namespace

// ---- the cell -----------------------------------------------------------------------------

YouhinCell::YouhinCell(YouhinCellWidget* widget) : QObject(widget), m_widget(widget)
{
    // The cell at least this large; its labels keep the height of their
    // font and the picture takes the room they leave.
    const QSize least = narrowDesktop() ? QSize(150, 70) : QSize(200, 90);
    // The table has set the maximum before, so bounding by it keeps the minimum from exceeding it.
    // A cell of 220 by 183 may now shrink to 200 by 90.
    widget->setMinimumSize(least.boundedTo(widget->maximumSize()));
    widget->pixLabel()->setMinimumSize(1, 1);
    // Ignored keeps the size of a pixmap out of the layout; otherwise a large picture would widen
    // the cell, and fitting it would trigger further resizing.
    widget->pixLabel()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    widget->pixLabel()->installEventFilter(this);
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(this);
    setEmpty(true);
}

// Fills in the texts and remembers the picture's file; drawing the picture is left to
// showPicture(), so the table can skip that when the file is unchanged.
void YouhinCell::setImageDef(const CYouhinImageDef* e)
{
    YouhinCellWidget* w = m_widget;
    w->nameLabel()->setToolTip(QString());
    if (!e) {
        m_empty = true;
        for (QLabel* l : textLabels(w))
            l->clear();
        w->pixLabel()->clear();
        return;
    }
    w->noLabel()->setText(e->no);
    w->timeLabel()->setText(e->time);
    // The label gets a shortened name, so the full one goes into the tool tip.
    w->nameLabel()->setText(MiscUtil::fitToWidth(e->name, 16));
    w->nameLabel()->setToolTip(e->name);
    w->priceLabel()->setText(e->price);
    w->codeLabel()->setText(e->code);
    m_file = e->imgfname;
}

void YouhinCell::showPicture(CYouhinImageDef* e)
{
    QLabel* pix = m_widget->pixLabel();
    if (e && !e->pictureRead && !e->imgfname.isEmpty()) {
        // Set before loading, so a file that fails is not tried again each time its entry scrolls
        // into view; its null picture then shows as text.
        e->pictureRead = true;
        QImage image;
        if (image.load(kaldor::resolvePath(e->imgfname))) {
            const QSize box = narrowDesktop() ? QSize(150, 70) : QSize(200, 95);
            // The aspect ratio is kept: an image of 400 by 100 becomes 200 by 50 in the larger
            // box.
            e->picture = QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    // Kept apart from what the label shows, so that each refit starts from this picture and not
    // from one already reduced.
    m_picture = e ? e->picture : QPixmap();
    if (!e || e->imgfname.isEmpty())
        pix->clear();
    else if (e->picture.isNull())
        pix->setText(kNoImage);
    else
        fitPicture();
}

// Reduces the picture to the label's room but does not enlarge it. A label without any room yet is
// left alone until its next resize.
void YouhinCell::fitPicture()
{
    // The picture as the table scaled it, smaller where the cell's texts
    // leave it less room.
    QLabel* pix = m_widget->pixLabel();
    const QSize room = pix->contentsRect().size();
    if (m_picture.isNull() || room.isEmpty())
        return;
    pix->setPixmap(m_picture.width() <= room.width() && m_picture.height() <= room.height()
                       ? m_picture
                       : m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void YouhinCell::paintLabels()
{
    const QColor back = m_selected ? QColor(Qt::yellow) : QColor(Qt::white);
    for (QLabel* l : textLabels(m_widget))
        paint(l, back);
}

void YouhinCell::setSelected(bool on)
{
    // A cell without a number counts as unfilled and takes no mark, so setImageDef() must run
    // before this.
    if (m_widget->noLabel()->text().isEmpty())
        return;
    m_selected = on;
    paintLabels();
    if (m_widget->hasFocus())
        setFocusFrame(true);
}

// The colour fills the cell widget behind its labels, so the focus shows as a red frame around
// them.
void YouhinCell::setFocusFrame(bool on)
{
    paint(m_widget, on ? QColor(Qt::red) : QColor(Qt::white));
}

void YouhinCell::setEmpty(bool on)
{
    YouhinCellWidget* w = m_widget;
    QList<QLabel*> labels = textLabels(w);
    labels << w->pixLabel();
    if (!on) {
        m_empty = false;
        w->setEnabled(true);
        w->frame4()->setFrameStyle(QFrame::Box | QFrame::Plain);
        for (QLabel* l : labels)
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        paint(w, Qt::white);
        paint(w->frame4(), Qt::white);
        for (QLabel* l : labels)
            paint(l, Qt::white);
        // The labels have just been painted white, so a marked cell needs its yellow back.
        if (m_selected)
            paintLabels();
        if (!m_savedTip.isEmpty())
            w->nameLabel()->setToolTip(m_savedTip);
        return;
    }
    m_empty = true;
    m_selected = false;
    m_savedTip = w->nameLabel()->toolTip();
    w->nameLabel()->setToolTip(QString());
    w->frame4()->setFrameStyle(QFrame::NoFrame);
    for (QLabel* l : labels) {
        l->setFrameStyle(QFrame::NoFrame);
        l->clear();
    }
    // Being disabled also keeps the cell out of keyboard movement: focusCellNum() and the searches
    // in focusCell() pass over it.
    w->setEnabled(false);
    // The parent's background shows through.
    const QWidget* parent = w->parentWidget();
    const QBrush back = parent ? parent->palette().brush(QPalette::Window) : QBrush(Qt::lightGray);
    paint(w, back);
    paint(w->frame4(), back);
    for (QLabel* l : labels)
        paint(l, back);
}

bool YouhinCell::eventFilter(QObject* watched, QEvent* event)
{
    // A null pixmap has cache key 0, so a label showing text is not overwritten by the refit.
    if (watched == m_widget->pixLabel() && event->type() == QEvent::Resize && !m_picture.isNull()
        && m_widget->pixLabel()->pixmap().cacheKey() != 0)
        fitPicture();
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (m_empty)
            return true;
        // The cell changes its own mark first; cellClicked() then reads it with isSelected() and
        // stores it in the entry.
        setSelected(!m_selected);
        m_widget->setFocus(Qt::MouseFocusReason);
        qDebug("youhincell clicked");
        emit clicked(this);
        return true;
    case QEvent::KeyPress: {
        qDebug("youhincell:key event");
        auto* e = static_cast<QKeyEvent*>(event);
        const int k = e->key();
        const bool handled = k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Home
                             || k == Qt::Key_Left || k == Qt::Key_Up || k == Qt::Key_Right || k == Qt::Key_Down
                             || (k >= Qt::Key_F1 && k <= Qt::Key_F12);
        // Other keys, Tab among them, keep their normal handling.
        if (!handled)
            return false;
        // The event belongs to Qt and is valid only during this call, so receivers must be
        // connected directly, not queued.
        emit keypress(e, this);
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool in = event->type() == QEvent::FocusIn;
        if (in)
            qDebug("focus change : %s", qPrintable(m_widget->objectName()));
        setFocusFrame(in);
        emit focusEvent(this, in);
        return false;
    }
    default:
        return false;
    }
}

// ---- the table ----------------------------------------------------------------------------

YouhinTable::YouhinTable(int columns, int rows, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : YouhinTableWidget(parent, name, flags), m_columns(columns > 0 ? columns : 3), m_rows(rows > 0 ? rows : 3)
{
    const bool narrow = narrowDesktop();
    for (int n = 1; n <= 9; ++n) {
        YouhinCellWidget* w = cellWidget(n);
        // Three rows of cells and the selection's labels fit the screen of
        // 1024 x 768 pixels.
        const QSize size = narrow ? QSize(220, 190) : QSize(220, 183);
        w->setMinimumSize(size);
        w->setMaximumSize(size);
    }
    // The cells come after the size limits because the YouhinCell constructor reads the maximum
    // size.
    for (int n = 1; n <= 9; ++n) {
        auto* c = new YouhinCell(cellWidget(n));
        connect(c, &YouhinCell::clicked, this, &YouhinTable::cellClicked);
        connect(c, &YouhinCell::keypress, this, &YouhinTable::cellKeypress);
        connect(c, &YouhinCell::focusEvent, this, &YouhinTable::cellFocusEvent);
        m_cells << c;
    }
    // At least this large, or as large as the cells at their least where
    // that is less: the screen beside the table keeps its kana keys and
    // name list in view on a small window.
    const QSize least = narrow ? QSize(880, 550) : QSize(700, 560);
    setMinimumSize(layout() ? least.boundedTo(layout()->totalMinimumSize()) : least);
    QScrollBar* bar = scrollBar1();
    bar->setRange(0, 0);
    connect(bar, &QScrollBar::valueChanged, this, &YouhinTable::sliderMoved);
    connect(bar, &QScrollBar::sliderPressed, this, &YouhinTable::verticalSliderPressed);
    connect(bar, &QScrollBar::sliderReleased, this, &YouhinTable::verticalSliderReleased);

    // The label lies outside the layout and is placed by hand beside the scroll bar while the
    // slider is held.
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    paint(m_pageLabel, Qt::yellow);
    m_pageLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pageLabel->hide();

    if (parent && !parent->layout()) {
        auto* grid = new QGridLayout(parent);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(this, 0, 0);
    }
    qDebug("youhintable: %p", static_cast<void*>(this));
    // Giving the focus to the table hands it to a cell; focusCellNum() later moves the proxy to
    // the cell used last.
    setFocusProxy(cellWidget(1));
}

// The entries die with the table, and with them the pointers given out by getSelected() and
// selected().
YouhinTable::~YouhinTable()
{
    qDeleteAll(allImages);
    allImages.clear();
}

int YouhinTable::cellIndex(const YouhinCell* c) const { return int(m_cells.indexOf(const_cast<YouhinCell*>(c))); }

// The table owns the new entry. It enters modeImages only with the next setTanpinMode(), so the
// filters do not see it before then.
void YouhinTable::addImage(QString tanpin, QString no, QString name, QString code, QString price, QString time,
                           QString imgfname)
{
    auto* e = new CYouhinImageDef;
    e->tanpin = tanpin;
    e->no = no;
    e->name = name;
    e->code = code;
    e->price = price;
    e->time = time;
    e->imgfname = imgfname;
    // The shown list lets go of the whole list first, which then grows in
    // place instead of being copied for every entry.
    shownImages.clear();
    allImages << e;
    shownImages = allImages;
}

void YouhinTable::setExpected(int n)
{
    m_expected = n;
    // With 20 entries in 3 columns and 3 rows this gives 3 pages and 7 lines, and the scroll bar
    // runs from 0 to 4.
    m_pages = (n + 8) / 9;
    m_lines = (n + m_columns - 1) / m_columns;
    qDebug("nbexpected: %d cols:%d", n, m_columns);
    qDebug("######### nblines : %d    nbPages:%d", m_lines, m_pages);
    const int max = m_lines > m_rows ? m_lines - m_rows : 0;
    qDebug("setMax: %d", max);
    QScrollBar* bar = scrollBar1();
    // A smaller range can change the bar's value; unblocked, that would redraw the cells before
    // the caller has set its new position.
    const QSignalBlocker block(bar);
    bar->setRange(0, max);
    bar->setSingleStep(1);
    bar->setPageStep(m_rows);
}

void YouhinTable::showPage(int numpage) { showPage(numpage, true); }

void YouhinTable::showPage(int numpage, bool keep)
{
    m_page = numpage;
    showFromLine(m_rows * numpage, keep);
}

void YouhinTable::showFromLine() { showFromLine(-1, true); }

void YouhinTable::showFromLine(int newLine) { showFromLine(newLine, true); }

// Fills the cells from the given line, or from the current one when it is negative. With keep set,
// a cell that already shows the right picture file does not draw it again.
void YouhinTable::showFromLine(int newLine, bool keep)
{
    if (newLine >= 0)
        m_topLine = newLine;
    {
        QScrollBar* bar = scrollBar1();
        // Otherwise setValue() would come back through sliderMoved() and draw everything twice.
        const QSignalBlocker block(bar);
        bar->setValue(m_topLine);
    }
    const int first = m_topLine * m_columns;
    const int last = first + m_columns * m_rows;
    qDebug(">>>>>show from line : %d --> %d", first, last);
    for (int i = first; i < last; ++i) {
        YouhinCell* c = m_cells.value(i - first);
        if (!c)
            continue;
        if (i < shownImages.size()) {
            CYouhinImageDef* e = shownImages.at(i);
            // This must be worked out before setEmpty() and setImageDef(), which overwrite the
            // state and the file name it compares.
            const bool same = keep && !c->isEmpty() && c->pictureFile() == e->imgfname;
            c->widget()->show();
            c->setEmpty(false);
            c->setImageDef(e);
            if (!same)
                c->showPicture(e);
            // The entry holds the true mark, while the cell may still carry that of the entry
            // shown before.
            c->setSelected(e->selected);
            qDebug("%d:::selected:%d", i, int(e->selected));
            emit selected(e, true);
        } else {
            c->setImageDef(nullptr);
            c->setEmpty(true);
            c->forgetPicture();
        }
    }
    // The anchor follows into the view; the focus moves with it while the
    // table holds the focus.
    int target = -1;
    const int column = m_anchor % m_columns;
    if (m_anchor >= first && m_anchor < last) {
        target = m_anchor - first;
    } else if (m_anchor < first) {
        target = column;
    } else {
        for (int row = m_rows - 1; row >= 0 && target < 0; --row)
            if (m_cells.at(row * m_columns + column)->widget()->isEnabled())
                target = row * m_columns + column;
        if (target < 0)
            target = column;
    }
    m_anchor = first + target;
    const QWidget* focus = QApplication::focusWidget();
    // The focus is moved only if it is already inside the table, so filtering with a button does
    // not take it away from that button.
    if (focus && (focus == this || isAncestorOf(focus)))
        focusCellNum(target);
}

// Returns false for a hidden or disabled cell and changes nothing then, which lets focusCell()
// look for another one.
bool YouhinTable::focusCellNum(int n)
{
    qDebug("focusCellNum %d", n);
    if (n < 0 || n > 8 || n >= m_cells.size()) {
        qWarning("focusCellNum : cell invalid : %d", n);
        return false;
    }
    YouhinCellWidget* w = m_cells.at(n)->widget();
    if (!w->isVisible() || !w->isEnabled())
        return false;
    w->setFocus(Qt::OtherFocusReason);
    setFocusProxy(w);
    m_anchor = getTopImgIndex() + n;
    return true;
}

// Tries the wanted cell and falls back by direction if it is empty: Up takes the lowest filled
// cell of the column, Left the last filled cell of all, Right the first cell, and Down starts
// again at the top row.
void YouhinTable::focusCell(int row, int column, int direction)
{
    qDebug("focusCell %d,%d", row, column);
    if (focusCellNum(row * m_columns + column))
        return;
    int target = -1;
    switch (direction) {
    case Up:
        for (int r = m_rows - 1; r >= 0 && target < 0; --r)
            if (m_cells.at(r * m_columns + column)->widget()->isEnabled())
                target = r * m_columns + column;
        break;
    case Down:
        // The row test ends the recursion: the second call is made with row 0 and goes no further.
        if (row != 0)
            focusCell(0, column, Down);
        return;
    case Left:
        for (int k = m_columns * m_rows - 1; k >= 0 && target < 0; --k)
            if (m_cells.at(k)->widget()->isEnabled())
                target = k;
        break;
    default:
        target = 0;
        break;
    }
    if (target >= 0)
        focusCellNum(target);
}

void YouhinTable::cellKeypress(QKeyEvent* event, YouhinCell* c)
{
    const int k = cellIndex(c);
    qDebug("emokujitable: keypress : cell=%d", k);
    if (k < 0)
        return;
    int row = k / m_columns;
    int column = k % m_columns;
    QScrollBar* bar = scrollBar1();
    switch (event->key()) {
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (c->isEmpty())
            return;
        const int index = getTopImgIndex() + k;
        if (index >= shownImages.size())
            return;
        m_busy = true;
        c->setSelected(!c->isSelected());
        CYouhinImageDef* e = shownImages.at(index);
        // The cell is toggled first and the entry takes over its state, the same order as with a
        // mouse click.
        e->selected = c->isSelected();
        emit selected(e, true);
        m_busy = false;
        return;
    }
    case Qt::Key_Home:
        emit homePressed();
        return;
    case Qt::Key_Left:
        column = qMax(0, column - 1);
        focusCell(row, column, Left);
        return;
    case Qt::Key_Up:
        // In the top row the view scrolls by one line and the focus stays in row 0; elsewhere only
        // the row changes.
        if (row == 0 && m_topLine > 0) {
            sliderMoved(m_topLine - 1);
            const QSignalBlocker block(bar);
            bar->setValue(m_topLine);
        } else {
            row = qMax(0, row - 1);
        }
        focusCell(row, column, Up);
        return;
    case Qt::Key_Right:
        if (column < m_columns - 1)
            ++column;
        focusCell(row, column, Right);
        return;
    case Qt::Key_Down:
        if (row == m_rows - 1 && m_topLine < bar->maximum()) {
            sliderMoved(m_topLine + 1);
            {
                const QSignalBlocker block(bar);
                bar->setValue(m_topLine);
            }
            // The last line may be partly filled: 20 entries in 3 columns leave 20 - 18 = 2 there,
            // so moving down from column 2 ends in column 1.
            const int inLast = shownImages.size() - (m_lines - 1) * m_columns;
            if (m_topLine == bar->maximum() && inLast < m_columns)
                column = qMin(column, inLast - 1);
        } else if (row < m_rows - 1) {
            ++row;
        }
        focusCell(row, column, Down);
        return;
    default:
        break;
    }
    const int key = event->key();
    // Qt's function keys are consecutive, so F1 becomes 1 and F12 becomes 12.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        emit fkeyEvent(key - Qt::Key_F1 + 1);
}

void YouhinTable::cellClicked(YouhinCell* c)
{
    const int k = cellIndex(c);
    qDebug("cellNum clicked = %d", k);
    const int index = getTopImgIndex() + k;
    if (k < 0 || index >= shownImages.size())
        return;
    m_busy = true;
    CYouhinImageDef* e = shownImages.at(index);
    e->selected = c->isSelected();
    // A click sets the focus without focusCellNum(), so the anchor has to be set here.
    m_anchor = index;
    emit selected(e, true);
    m_busy = false;
}

void YouhinTable::cellFocusEvent(YouhinCell*, bool) {}

// The label counts lines, not pages: it shows the top line from 1 on against the number of lines.
// With a maximum of 4, value 2 puts it halfway down the free travel; a maximum of 0 leaves it at
// the top and avoids a division by zero.
void YouhinTable::placePageLabel(int value)
{
    QScrollBar* bar = scrollBar1();
    m_pageLabel->setText(QStringLiteral("%1/%2").arg(value + 1).arg(m_lines));
    m_pageLabel->adjustSize();
    const int max = bar->maximum();
    const int travel = qMax(0, bar->height() - m_pageLabel->height());
    const int y = bar->y() + (max > 0 ? travel * value / max : 0);
    m_pageLabel->move(bar->x() - m_pageLabel->width(), y);
    m_pageLabel->raise();
}

void YouhinTable::sliderMoved(int value)
{
    qDebug("slider moved:%d (max:%d)", value, scrollBar1()->maximum());
    placePageLabel(value);
    m_topLine = value;
    // While the slider is held, only the label and m_topLine follow it. The cells, and any
    // pictures still to be loaded, wait for verticalSliderReleased().
    if (!m_sliderHeld)
        showFromLine(value, true);
}

void YouhinTable::verticalSliderPressed()
{
    placePageLabel(scrollBar1()->value());
    m_sliderHeld = true;
    m_pageLabel->show();
}

void YouhinTable::verticalSliderReleased()
{
    m_sliderHeld = false;
    m_pageLabel->hide();
    showFromLine(m_topLine, true);
}

// Rebuilds modeImages for the given flag, shows it from the top and returns its size. Pictures
// already in the cells are kept only if the mode is unchanged.
int YouhinTable::setTanpinMode(const QString& mode)
{
    const bool keep = mode == m_mode;
    m_mode = mode;
    for (int pass = 0; pass < 3; ++pass)
        for (const CYouhinImageDef* e : qAsConst(allImages))
            if (e->selected)
                qDebug("***isSelected:%d", int(e->selected));
    modeImages.clear();
    for (CYouhinImageDef* e : qAsConst(allImages))
        if (e->tanpin == mode)
            modeImages << e;
    shownImages = modeImages;
    setExpected(int(shownImages.size()));
    m_busy = true;
    // showFromLine() reports just the visible entries, so marked ones further down have to be
    // reported here for the name list.
    for (CYouhinImageDef* e : qAsConst(shownImages))
        if (e->selected) {
            qDebug("settanpinmode : isselected: %d", int(e->selected));
            emit selected(e, true);
        }
    m_busy = false;
    m_anchor = 0;
    showPage(0, keep);
    return m_expected;
}

int YouhinTable::filterByName(const QString& kana)
{
    if (m_filter) {
        qDebug("YouhinTable::filterByName filter already active");
        // Filters do not add up: each starts again from modeImages. False leaves out a redraw that
        // would be replaced at once.
        resetFilter(false);
    }
    m_filter = true;
    QString row;
    QString every;
    for (const char* r : kKanaRows) {
        const QString text = QString::fromUtf8(r);
        every += text;
        // A kana that begins no row, such as the last one passed by the screen, leaves row empty
        // and so asks for the remaining names.
        if (!kana.isEmpty() && text.at(0) == kana.at(0))
            row = text;
    }
    shownImages.clear();
    for (CYouhinImageDef* e : qAsConst(modeImages)) {
        const QChar first = e->name.isEmpty() ? QChar() : e->name.at(0);
        // With a row chosen, the name's first character must be in it. Otherwise names that are
        // empty or begin outside all the rows are kept.
        const bool inRow = !row.isEmpty() ? (!first.isNull() && row.contains(first))
                                          : (first.isNull() || !every.contains(first));
        if (inRow)
            shownImages << e;
    }
    qDebug("---After name filter : ----");
    for (const CYouhinImageDef* e : qAsConst(shownImages))
        qDebug("%s", qPrintable(e->name));
    setExpected(int(shownImages.size()));
    m_anchor = 0;
    showPage(0, true);
    return m_expected;
}

int YouhinTable::filterByPicNum(int from, int count)
{
    if (m_filter) {
        qDebug("YouhinTable::filterByPicNum filter already active");
        resetFilter(false);
    }
    m_filter = true;
    shownImages.clear();
    for (int i = 0; i < modeImages.size(); ++i) {
        CYouhinImageDef* e = modeImages.at(i);
        // A number that cannot be read becomes 0 and falls outside any range starting at 1.
        const int n = e->no.trimmed().toInt();
        qDebug("[Yohintable]No=%s", qPrintable(e->no));
        qDebug("[Yohintable]i=%d", i);
        // The upper end is exclusive: from 11 with a count of 5 keeps 11 to 15.
        if (n >= from && n < from + count)
            shownImages << e;
    }
    setExpected(int(shownImages.size()));
    qDebug("new expectedimgs:%d", m_expected);
    m_anchor = 0;
    showPage(0, true);
    return m_expected;
}

// Without an active filter nothing is redrawn and the scroll position stays; the current count is
// returned either way.
int YouhinTable::resetFilter(bool show)
{
    if (m_filter) {
        m_filter = false;
        shownImages = modeImages;
        setExpected(int(shownImages.size()));
        if (show) {
            m_anchor = 0;
            showPage(0, false);
        }
    }
    return m_expected;
}

// Lists the marked entries of both modes in the order they were added. The list receives pointers,
// not copies, so changes made through it show up in this table.
void YouhinTable::getSelected(QList<CYouhinImageDef*>& list) const
{
    list.clear();
    for (int i = 0; i < allImages.size(); ++i) {
        CYouhinImageDef* e = allImages.at(i);
        qDebug("getSelected: %d - %s", i, qPrintable(e->no));
        if (e->selected)
            list << e;
    }
}

void YouhinTable::selectByNumber(const QString& number, bool on, bool sync)
{
    m_busy = true;
    // The entry of the mode shown: single items and sets share numbers.
    CYouhinImageDef* found = nullptr;
    // The first match in the mode counts, even if a filter hides it; its mark is then stored and
    // reported without a cell being redrawn.
    for (CYouhinImageDef* e : qAsConst(modeImages))
        if (e->no == number) {
            found = e;
            break;
        }
    if (found) {
        found->selected = on;
        emit selected(found, sync);
        const int first = getTopImgIndex();
        for (int k = 0; k < m_cells.size(); ++k) {
            const int i = first + k;
            if (i < shownImages.size() && shownImages.at(i) == found) {
                m_cells.at(k)->setSelected(on);
                break;
            }
        }
    }
    m_busy = false;
}

// Searches both modes and returns how many entries matched, including those that already had the
// wanted mark. The redraw then reports the visible entries through selected().
int YouhinTable::selectByNumberAndName(const QString& number, const QString& name, bool on)
{
    int changed = 0;
    for (CYouhinImageDef* e : qAsConst(allImages))
        if (e->no == number && e->name == name) {
            e->selected = on;
            ++changed;
        }
    showFromLine();
    return changed;
}

void YouhinTable::clearModeSelection()
{
    // This runs over the mode's entries rather than the shown ones, so marks hidden by a filter
    // are removed as well.
    for (CYouhinImageDef* e : qAsConst(modeImages))
        e->selected = false;
    showFromLine();
}

void YouhinTable::selectByIndexList(const QList<int>& positions)
{
    // Positions count from 0 through all entries, independent of mode and filter; whatever is not
    // listed is unmarked.
    for (int i = 0; i < allImages.size(); ++i)
        allImages.at(i)->selected = positions.contains(i);
    showFromLine();
}
