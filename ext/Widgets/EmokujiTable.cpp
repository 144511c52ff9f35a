/*
 * Shows a scrolling window of at most 15 cells over a longer list of figures. Everything is drawn
 * by showFromLine, which maps cell i to list entry line * columns + i and takes each picture from
 * loadImage; slider, keys and paging all end there. The list holds the lasting selection, because
 * a cell is refilled with another figure when the lines move. Pictures are looked up in memory,
 * then in a cache file, then in the archive, with the archive's file state as part of the key. The
 * figures have to be added and counted before the first page is shown.
 */
#include "EmokujiTable.h"

#include "CellEmokuji.h"
#include "EMKIndexReader.h"
#include "MiscUtil.h"
#include "PictureLook.h"

#include <Paths.h>

#include <QApplication>
#include <QCache>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Rounds up: 16 figures in 5 columns give (16 + 4) / 5 = 4 lines. A divisor of zero or less gives
// 0.
int ceilDiv(int a, int b)
{
    return b > 0 ? (a + b - 1) / b : 0;
}

// The state of an archive's files as a text that tells it from any other.
QString stateText(const CEMKArchiveState& state)
{
    QString text;
    // The separators keep neighbouring numbers apart, so that 1 and 23 do not read the same as 12
    // and 3.
    for (const kaldor::FileState* f : {&state.picture, &state.index})
        text += QStringLiteral("%1:%2:%3:%4.%5:%6.%7;")
                    .arg(f->device)
                    .arg(f->inode)
                    .arg(f->size)
                    .arg(f->mtimeSec)
                    .arg(f->mtimeNsec)
                    .arg(f->ctimeSec)
                    .arg(f->ctimeNsec);
    return text;
}

// The pictures of the picture indexes of the process, by the archive they
// came from and the state its files had then ("archive stem\nstate"): the
// decoded pictures in memory (a clerk opens the picture index again after
// every return to the business menu, which empties the cache folder), and
// which cache file holds the picture of which archive state. Created on
// first use, never destroyed; the GUI thread only.
struct PictureCache {
    static PictureCache& instance()
    {
        static auto* cache = new PictureCache;
        return *cache;
    }

    // The archive seen in a state: the cache files of its other states go.
    void follow(const QString& stem, const QString& source)
    {
        // An archive not seen before gets a null text here, which differs from the source, so its
        // first state is recorded as well.
        QString& last = lastSource[stem];
        if (last == source)
            return;
        last = source;
        // The line feed ends the stem, so that the files of a stem "a/b2" are not taken for those
        // of "a/b".
        const QString prefix = stem + QLatin1Char('\n');
        for (auto it = written.begin(); it != written.end();) {
            if (it.value().startsWith(prefix) && it.value() != source) {
                QFile::remove(it.key());
                it = written.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Pictures of an older archive state are not removed by follow(); their keys no longer match
    // the current state, and they leave when newer pictures need the room.
    QCache<QString, QImage> decoded{32 * 1024 * 1024};   // cost: bytes
    QHash<QString, QString> written;      // cache file -> the archive state its picture came from
    QHash<QString, QString> lastSource;   // archive stem -> the state it was last seen in
};

} // namespace

// Column and row counts of zero or less fall back to 5 and 3, which keeps the later divisions by
// m_cols free of a zero divisor.
EmokujiTable::EmokujiTable(const QString& archiveStem, int cols, int rows, QWidget* parent,
                           const QString& dataFileId, const QString& fileArg1, const QString& fileArg2)
    : CEmokujiTable(parent), m_cols(cols > 0 ? cols : 5), m_rows(rows > 0 ? rows : 3), m_dataFileId(dataFileId),
      m_fileArg1(fileArg1), m_fileArg2(fileArg2), m_archiveStem(archiveStem)
{
    // 1. The cells in reading order (the form's positions).
    scrollBar1 = formSlider();
    for (int i = 0; i < cellCount; ++i) {
        m_cells[i] = formCell(i + 1);
        // A hidden cell past the last figure keeps its place in the grid.
        QSizePolicy policy = m_cells[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        m_cells[i]->setSizePolicy(policy);
        connect(m_cells[i], &CellEmokuji::clicked, this, &EmokujiTable::cellClicked);
        connect(m_cells[i], &CellEmokuji::keypress, this, &EmokujiTable::cellKeypress);
        connect(m_cells[i], &CellEmokuji::focusEvent, this, &EmokujiTable::cellFocusEvent);
    }

    // 2. Size: at most this, and no larger than the frame it is put in
    // leaves it (a small window's frame is narrower than the table), so
    // that the slider beside the cells shows.
    if (PictureLook::isSmallScreen()) {
        setMaximumSize(1064, 580);
        const int widths[] = {153, 153, 154, 154, 154};
        for (int c = 0; c < 5; ++c)
            formLayout()->setColumnMinimumWidth(c, widths[c]);
    } else {
        setMaximumSize(1015, 600);
    }
    resize(maximumSize());
    // The table is not told when its frame changes size, so it watches the frame's events and fits
    // itself in eventFilter.
    if (parent)
        parent->installEventFilter(this);

    // 3. Focus: only the first cell is a Tab stop.
    setFocusPolicy(Qt::NoFocus);
    // This is only the starting state: cellFocusEvent moves the Tab stop to whichever cell gets
    // the focus.
    for (int i = 0; i < cellCount; ++i)
        m_cells[i]->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);

    // 4. The archive.
    m_reader = new CEMKIndexReader(archiveStem, dataFileId, fileArg1, fileArg2, QStringLiteral(".ia0"));

    // 5. Slider and line counter.
    scrollBar1->setRange(0, 0);
    m_pageLabel = new QLabel(QString(), this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setMinimumSize(10, 10);
    m_pageLabel->setFixedSize(50, 20);
    PictureLook::setBackground(m_pageLabel, Qt::yellow);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->hide();

    // 6.
    connect(scrollBar1, &QScrollBar::valueChanged, this, &EmokujiTable::sliderMoved);
    connect(scrollBar1, &QScrollBar::sliderPressed, this, &EmokujiTable::verticalSliderPressed);
    connect(scrollBar1, &QScrollBar::sliderReleased, this, &EmokujiTable::verticalSliderReleased);
}

EmokujiTable::~EmokujiTable()
{
    // The definitions and the reader are plain objects without a Qt parent, so nothing else
    // deletes them.
    qDeleteAll(m_defs);
    delete m_reader;
}

int EmokujiTable::positions() const
{
    // There are only 15 cell widgets, so a larger grid is cut to them and indexing m_cells by
    // position stays in range.
    return qMin(m_cols * m_rows, int(cellCount));
}

void EmokujiTable::setImageDir(const QString& folder)
{
    m_imageDir = folder;
}

void EmokujiTable::addImage(const QString& figureNumber, const QString& imageKey, const QString& tooltip,
                            const QString& name)
{
    // The order of the calls is the order in the grid. The table owns the definition until its
    // destructor.
    auto* def = new EmokujiImageDef;
    def->figureNumber = figureNumber;
    def->imageKey = imageKey;
    def->tooltip = tooltip;
    def->name = name;
    m_defs.append(def);
}

void EmokujiTable::setExpectedCount(int count)
{
    m_count = count;
    m_pages = ceilDiv(count, m_cols * m_rows);
    const int lines = ceilDiv(count, m_cols);
    scrollBar1->setMinimum(0);
    scrollBar1->setMaximum(lines > m_rows ? lines - m_rows : 0);
    scrollBar1->setSingleStep(1);
    scrollBar1->setPageStep(m_rows);
    qDebug("nbexpected: %d cols:%d", count, m_cols);
    qDebug("######### nblines : %d    nbPages:%d", lines, m_pages);
}

QString EmokujiTable::cacheFile(const QString& key) const
{
    if (m_imageDir.isNull())
        return QString();
    // The archive's whole path names the cache, so that pictures of two
    // archives never share a file.
    const QString name = QStringLiteral("em") + QString::number(uint(textKey(m_archiveStem)), 16) + key;
    // An empty path only means that this picture gets no cache file; loadImage still reads it from
    // the archive.
    if (!kaldor::isSafeName(name))
        return QString();
    return kaldor::insidePath(kaldor::resolvePath(m_imageDir), name);
}

QString EmokujiTable::pictureSource()
{
    // The archive has to be opened again before its state is read, or new pictures would be filed
    // under the old state.
    m_reader->reopenIfChanged();
    const CEMKArchiveState& state = m_reader->openedState();
    PictureCache& cache = PictureCache::instance();
    // With the archive missing (the CD taken out) the pictures read from
    // it last stay.
    if (!state.present())
        return cache.lastSource.value(m_archiveStem);
    const QString source = m_archiveStem + QLatin1Char('\n') + stateText(state);
    cache.follow(m_archiveStem, source);
    return source;
}

QImage* EmokujiTable::loadImage(const QString& key, bool* asked, bool* retry)
{
    // Without an image folder the pictures in memory are passed over too, and asked and retry stay
    // untouched.
    if (m_imageDir.isNull()) {
        m_reader->reopenIfChanged();
        return m_reader->getPixmap(key);
    }
    PictureCache& cache = PictureCache::instance();
    QString source = pictureSource();
    // An empty source means the archive has not been seen yet, so there is no state to match a
    // kept picture against. The caller gets its own QImage, which shares the pixels until one of
    // the two is changed.
    if (!source.isEmpty())
        if (const QImage* kept = cache.decoded.object(source + QLatin1Char('\n') + key))
            return new QImage(*kept);
    // A cache file counts only where this process wrote it from the
    // archive in the state it has now.
    const QString file = cacheFile(key);
    QImage* image = nullptr;
    // The file is looked for on disk as well, because the cache folder may have been emptied since
    // the entry was made.
    if (!source.isEmpty() && !file.isEmpty() && cache.written.value(file) == source && QFileInfo(file).isFile()) {
        image = new QImage;
        // A cache file that cannot be decoded is dropped here, and the archive read below writes
        // it again.
        if (!image->load(file, "PNG")) {
            delete image;
            image = nullptr;
        }
    }
    if (!image) {
        // This has to be a copy: openedState() returns a reference to the reader's member, and
        // getImage may change that member by opening the archive again.
        const CEMKArchiveState before = m_reader->openedState();
        image = m_reader->getImage(key, asked, retry);
        if (!image)
            return nullptr;
        // Opened again on the way (the CD put in): the picture is the
        // archive's in its new state.
        if (m_reader->openedState() != before)
            source = pictureSource();
        if (!file.isEmpty()) {
            // A failed write costs only the cache file; the picture is still returned and kept in
            // memory.
            if (image->save(file, "PNG"))
                cache.written.insert(file, source);
            else
                qWarning("EmokujiTable::loadImage : cannot write %s", qPrintable(file));
        }
    }
    // The cache owns the copy it is given and may delete it at once, so the caller's image has to
    // be a separate object.
    if (!source.isEmpty())
        cache.decoded.insert(source + QLatin1Char('\n') + key, new QImage(*image), image->sizeInBytes());
    return image;
}

void EmokujiTable::showPage(int page)
{
    m_page = page;
    showFromLine(page * m_rows);
}

void EmokujiTable::showFromLine(int line, const QString& onlyFigure)
{
    m_line = line;
    const int first = line * m_cols;
    const int shown = positions();
    // Taken before the loop, since hiding the focused cell makes Qt move the focus away.
    const int focused = focusedCell();
    for (int i = 0; i < shown; ++i) {
        CellEmokuji* cell = m_cells[i];
        const int k = first + i;
        if (k >= m_defs.size()) {
            cell->hide();
            continue;
        }
        const EmokujiImageDef* def = m_defs.at(k);
        if (!onlyFigure.isNull() && onlyFigure != def->figureNumber)
            continue;
        if (cell->isHidden())
            cell->show();
        cell->setValue(def->imageKey, def->figureNumber, def->tooltip, def->name);
        bool asked = false;
        bool retry = true;
        QImage* image = loadImage(def->imageKey, &asked, &retry);
        if (asked) {
            // The CD dialog took the mouse from a slider drag: end it.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(scrollBar1, &release);
        }
        if (image)
            cell->setImage(*image);
        else
            cell->showNoIllust();
        // loadImage handed the picture over, so it is freed here; deleting null does nothing.
        delete image;
        cell->setSelected(def->selected);
    }
    // A grid smaller than 15 positions leaves cells over: with 4 columns and 3 rows, cells 12 to
    // 14 are hidden.
    for (int i = shown; i < cellCount; ++i)
        m_cells[i]->hide();

    if (focused < 0)
        return;
    // m_current is an index into the list, not a cell number, so the focus follows its figure when
    // the lines move, and keeps its column when the figure leaves the grid.
    const int c = m_current % m_cols;
    if (m_current < first) {
        m_current = first + c;
        m_cells[c]->setFocus();
    } else if (m_current >= first + shown) {
        for (int r = m_rows - 1; r >= 0; --r) {
            const int i = r * m_cols + c;
            if (i < shown && m_cells[i]->isVisible()) {
                m_current = first + i;
                m_cells[i]->setFocus();
                break;
            }
        }
    } else {
        m_cells[m_current - first]->setFocus();
    }
}

// Changes the first definition with this number and emits no signal. Without redraw the cell shows
// the change only when it is next filled.
void EmokujiTable::selectFigno(const QString& figureNumber, bool selected, bool redraw)
{
    bool found = false;
    for (EmokujiImageDef* def : qAsConst(m_defs)) {
        if (def->figureNumber == figureNumber) {
            def->selected = selected;
            found = true;
            break;
        }
    }
    if (!found)
        qWarning("EmokujiTable::selectFigno : figno not found : %s", qPrintable(figureNumber));
    if (redraw)
        showFromLine(m_line, figureNumber);
}

void EmokujiTable::focusFirstCell()
{
    focusCellNum(0);
}

bool EmokujiTable::focusCellNum(int position)
{
    if (position < 0 || position >= positions()) {
        qDebug("focusCellNum : cell invalid : %d", position);
        return false;
    }
    CellEmokuji* cell = m_cells[position];
    // isHidden looks at the cell's own flag, so a cell is not refused merely because the window
    // around it is not on the screen yet.
    if (cell->isHidden())
        return false;
    cell->setFocus(Qt::OtherFocusReason);
    return true;
}

CellEmokuji* EmokujiTable::getCell(int position)
{
    if (position < 0 || position >= cellCount) {
        qDebug("EmokujiTable::getCell:invalid num:%d", position);
        return nullptr;
    }
    return m_cells[position];
}

void EmokujiTable::setCellTextLayout(bool nameLabel, int alignment, int width)
{
    for (CellEmokuji* cell : m_cells)
        (nameLabel ? cell->nameLabel() : cell->numberLabel())->setAlignment(Qt::Alignment(alignment));
    if (width != 0)
        CellEmokuji::setTextWidth(width);
}

// The table widget itself is not disabled, so the slider goes on working; the flag makes
// cellClicked and cellKeypress return early.
void EmokujiTable::setEnabled(bool enabled)
{
    m_enabled = enabled;
    for (CellEmokuji* cell : m_cells)
        cell->setEnabled(enabled);
}

bool EmokujiTable::eventFilter(QObject* watched, QEvent* event)
{
    // The frame already has its new size when the event arrives. The event is only observed and
    // goes on to the base class.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitIntoParent();
    return CEmokujiTable::eventFilter(watched, event);
}

void EmokujiTable::fitIntoParent()
{
    // A maximum of 1015 x 600 in a frame with 900 x 640 inside gives 900 x 600. Without a parent
    // the size stays.
    if (QWidget* frame = parentWidget())
        resize(maximumSize().boundedTo(frame->contentsRect().size()));
}

void EmokujiTable::resizeEvent(QResizeEvent* event)
{
    CEmokujiTable::resizeEvent(event);
    // The cells keep their frames; where the table is lower than three
    // rows of them and their spacing, the spacing between the rows gives
    // way.
    const int cellHeight = m_cells[0] ? m_cells[0]->sizeHint().height() : 0;
    const int spare = height() - m_rows * cellHeight;
    // The spacing stays between 0 and 2 pixels: 580 pixels of height with three cells of 192 leave
    // 4, shared by two gaps. A single row has no gap, and the test avoids a division by zero.
    formLayout()->setVerticalSpacing(qBound(0, m_rows > 1 ? spare / (m_rows - 1) : 0, 2));
}

// The table has no focus policy of its own, so it gets here when code sets the focus on it, and
// passes it to the first cell.
void EmokujiTable::focusInEvent(QFocusEvent* event)
{
    CEmokujiTable::focusInEvent(event);
    focusCellNum(0);
}

int EmokujiTable::cellIndex(const CellEmokuji* cell) const
{
    for (int i = 0; i < cellCount; ++i)
        if (m_cells[i] == cell)
            return i;
    return -1;
}

int EmokujiTable::focusedCell() const
{
    for (int i = 0; i < cellCount; ++i)
        if (m_cells[i]->hasFocus())
            return i;
    return -1;
}

void EmokujiTable::updatePageLabel()
{
    const int value = scrollBar1->value();
    m_pageLabel->setText(QStringLiteral("%1/%2").arg(value + 1).arg(ceilDiv(m_count, m_cols)));
    // The maximum plus the rows is the number of lines once the list is longer than the grid. With
    // 47 figures and value 3 the text is "4/10", and on a slider 500 pixels high the label sits
    // 500 * 3 / 10 = 150 below its top.
    const int y = scrollBar1->y() + int(qint64(scrollBar1->height()) * value / (scrollBar1->maximum() + m_rows));
    m_pageLabel->move(scrollBar1->x() - m_pageLabel->width(), y);
}

void EmokujiTable::sliderMoved(int value)
{
    qDebug("slider moved:%d (max:%d)", value, scrollBar1->maximum());
    updatePageLabel();
    // During a drag only the counter and this line follow the slider; the pictures are loaded
    // once, in verticalSliderReleased, which draws from the line stored here.
    m_line = value;
    if (!m_sliderPressed)
        showFromLine(value);
}

void EmokujiTable::verticalSliderPressed()
{
    updatePageLabel();
    m_sliderPressed = true;
    m_pageLabel->show();
    m_pageLabel->raise();
}

void EmokujiTable::verticalSliderReleased()
{
    m_sliderPressed = false;
    m_pageLabel->hide();
    showFromLine(m_line);
}

// Copies the cell's selection to the list, from which showFromLine restores it when the figure is
// shown again. The range check also covers a cell that is not in the grid, whose index is -1.
void EmokujiTable::cellClicked(CellEmokuji* cell)
{
    if (!m_enabled)
        return;
    emit clicked(cell->figNo(), cell->isSelected());
    const int k = m_line * m_cols + cellIndex(cell);
    if (k >= 0 && k < m_defs.size())
        m_defs[k]->selected = cell->isSelected();
}

void EmokujiTable::stepSlider(int value)
{
    // The grid was drawn already; the slider only follows.
    const QSignalBlocker block(scrollBar1);
    // With its signals on, the slider would call sliderMoved and the grid would be drawn a second
    // time.
    scrollBar1->setValue(value);
}

// The fallback is used when the wanted cell is hidden or lies outside the grid; if no cell can
// take the focus, it stays where it is.
void EmokujiTable::focusAt(int r, int c, int fallback)
{
    if (focusCellNum(r * m_cols + c))
        return;
    const int shown = positions();
    switch (fallback) {
    case 0:
        for (int i = shown - 1; i >= 0; --i)
            if (focusCellNum(i))
                return;
        break;
    case 1:
        for (int row = m_rows - 1; row >= 0; --row)
            if (focusCellNum(row * m_cols + c))
                return;
        break;
    case 2:
        focusCellNum(0);
        break;
    default:
        focusCellNum(c);
        break;
    }
}

void EmokujiTable::cellKeypress(QKeyEvent* event, CellEmokuji* cell)
{
    if (!m_enabled)
        return;
    const int index = cellIndex(cell);
    if (index < 0)
        return;
    int r = index / m_cols;
    int c = index % m_cols;
    const int absolute = m_line * m_cols + index;
    const int total = int(m_defs.size());
    // Read before a key moves the slider, so it describes the grid in which the key was pressed.
    const bool atMaximum = scrollBar1->value() >= scrollBar1->maximum();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cell->setSelected(!cell->isSelected());
        if (absolute < total)
            m_defs[absolute]->selected = cell->isSelected();
        emit clicked(cell->figNo(), cell->isSelected());
        break;
    case Qt::Key_Left:
        if (c > 0)
            --c;
        focusAt(r, c, 0);
        break;
    case Qt::Key_Up:
        if (r > 0) {
            --r;
        } else if (m_line > 0) {
            showFromLine(m_line - 1);
            stepSlider(m_line);
        }
        focusAt(r, c, 1);
        break;
    case Qt::Key_Right:
        // Right stops at the last column and does not go on to the next line. With the slider at
        // its end it also stops at the last figure, since the cell beside it is hidden.
        if (c + 1 < m_cols && !(atMaximum && absolute == total - 1))
            ++c;
        focusAt(r, c, 2);
        break;
    case Qt::Key_Down:
        if (r + 1 < m_rows) {
            // Within the grid the focus goes down only when there is a figure below; otherwise it
            // stays on its cell.
            if (absolute + m_cols < total)
                ++r;
        } else if (!atMaximum) {
            showFromLine(m_line + 1);
            stepSlider(m_line);
            const int lines = ceilDiv(m_count, m_cols);
            const int rest = m_count % m_cols;
            if (m_line + m_rows >= lines && rest != 0 && c >= rest)
                c = rest - 1;
        }
        focusAt(r, c, 3);
        break;
    default:
        break;
    }
}

void EmokujiTable::cellFocusEvent(CellEmokuji* cell, bool focused)
{
    if (!focused)
        return;
    const int index = cellIndex(cell);
    m_current = m_line * m_cols + index;
    // The cell that had the focus last becomes the only Tab stop, so Tab comes back to it and does
    // not walk through all the cells.
    for (int i = 0; i < cellCount; ++i)
        m_cells[i]->setFocusPolicy(i == index ? Qt::StrongFocus : Qt::ClickFocus);
}
