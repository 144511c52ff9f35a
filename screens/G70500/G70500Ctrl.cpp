/*
 * Lists the part numbers of the selected accessories in one table and turns the marked rows into
 * an order memo or a dealer link hand-over. build takes the grade columns from tag.csv, and
 * fillRow puts each matching data row into the table as wrapped text and into m_records as read;
 * orders are made from m_records. The marks live in the table's SpecialTableHandler and are read
 * through markedRows. Data for other screens goes into lists in CommonData before the screen
 * opens, and screenRestored acts on the name of the screen that was left.
 */
#include "G70500Ctrl.h"

#include "G70500.h"

#include "AccessoryParts.h"
#include "AccessoryScreens.h"
#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "Tasystem.h"
#include "WindowBase.h"
#include "YouhinTable.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "MiscUtil.h"
#include "QemException.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>

#include <algorithm>
#include <vector>

KALDOR_KMAIN_SCREEN(G70500, G70500, G70500Ctrl)

namespace {

const char kGuidance[] = "MG705000";
const char kNothingToOrder[] = "ME600001";
const char kPriceTooLong[] = "ME705001";
const char kPriceNotANumber[] = "ME705002";
const char kMissingData[] = "データファイルをオープンできない(CD-ROM装置等異常の可能性もある).";

// Ids of the menu items; menuEvent pairs each with the function key that does the same work.
enum ItemId { ItemClear = 14, ItemMemo = 15, ItemLink = 16, ItemModels = 17 };

// The fixed columns. Grade j stands in ColFirstGrade + j and the remarks follow the last grade:
// with 5 grades in columns 9 to 13 the remarks are column 14.
enum Column {
    ColSet = 0,
    ColNo = 1,
    ColItem = 2,
    ColKind = 3,
    ColPartNo = 4,
    ColColour = 5,
    ColCodePrice = 6,
    ColMark = 7,
    ColButton = 8,
    ColFirstGrade = 9
};

// Pixel widths of a grade column, and of one with a mark of more than one character.
// giveBackRemarksWidth measures the widening against kGradeWidth.
constexpr int kGradeWidth = 21;
constexpr int kWideGradeWidth = 35;

const Qt::Alignment kLeft = Qt::AlignLeft;
const Qt::Alignment kRight = Qt::AlignRight;
const Qt::Alignment kCentre = Qt::AlignHCenter;

// An empty text counts as one line.
int lineCount(const QString& text) { return int(text.count(QLatin1Char('\n'))) + 1; }

// Works on its own copy, so the record it is given from keeps its line feeds.
QString withoutLineFeeds(QString text) { return text.remove(QLatin1Char('\n')); }

// A grade cell once a grade was highlighted: no alignment of its own, so
// a mark that reads as a number stands right, any other left, both
// vertically centred; the highlighted column has a yellow ground.
class GradeItem : public QTableItem {
public:
    GradeItem(QTable* table, const QString& text, bool highlighted) : QTableItem(table, Never, text)
    {
        if (highlighted)
            setBackground(QColor(Qt::yellow));
    }
    int alignment() const override
    {
        bool number = false;
        text().trimmed().toDouble(&number);
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
};

// Puts a new item in the cell each time, so a caller that changes a cell has to give the alignment
// again.
void setCell(QTable* t, int row, int col, const QString& text, Qt::Alignment align)
{
    t->setItem(row, col, new FormattedTableItem(t, QTableItem::Never, text, int(align)));
}

// Throws, so callers need no return after it. They pass the line of their own call, which tells
// the different missing files apart.
[[noreturn]] void missingFile(int line)
{
    throw QEM_Exception(5001, line, QStringLiteral("G70500Ctrl"), QString::fromUtf8(kMissingData));
}

} // namespace

G70500Ctrl::G70500Ctrl(WindowBase* window) : WindowBaseController(window)
{
    m_systemKind = getSystemKbn();
    // The link item follows the system kind: WEX (2), RUX (1), none else.
    if (m_systemKind == 2)
        accessory::addMenus(this, {{"MN101", ItemClear}, {"MN102", ItemMemo}, {"F051", ItemLink}, {"MN104", ItemModels}});
    else if (m_systemKind == 1)
        accessory::addMenus(this, {{"MN101", ItemClear}, {"MN102", ItemMemo}, {"F052", ItemLink}, {"MN104", ItemModels}});
    else
        accessory::addMenus(this, {{"MN101", ItemClear}, {"MN102", ItemMemo}, {"MN104", ItemModels}});
    auto* f = qobject_cast<G70500*>(form());
    if (!f)
        return;
    m_table = f->table1_NODC;
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { currentChanged(row, col); });
    m_table->setNumCols(9);
    m_table->setFitLinesToCells(true);
    // Eight characters of the 追工 code do not fit the 68 pixels of its column
    // in every font: the cell's font is made to fit them.
    m_table->setColumnLineLength(ColCodePrice, 8);
    // The other columns broken after more than n bytes (n + 1 single-byte
    // characters) likewise.
    m_table->setColumnLineLength(ColNo, 5);
    // Each length is one more than the break length fillRow passes for the same column, such as 18
    // here and 17 there. The two have to be changed together.
    m_table->setColumnLineLength(ColItem, 18);
    m_table->setColumnLineLength(ColKind, 10);
    m_table->setColumnLineLength(ColPartNo, 16);
    m_table->setColumnLineLength(ColColour, 7);
    f->LB001_NOBG->setText(accessory::carTitle());

    m_datPath = accessory::carFile("F104");
    // Without the data file the screen goes back and builds nothing, whereas a missing tag file
    // raises the error.
    if (m_datPath.isEmpty()) {
        prevscreen(0);
        return;
    }
    m_tagPath = accessory::carFile("F105");
    if (m_tagPath.isEmpty())
        missingFile(__LINE__);
    qDebug("datファイル名：%s", qPrintable(m_datPath));
    qDebug("tagファイル名：%s", qPrintable(m_tagPath));
    build();

    // The F5 label by the system kind.
    QString f5;
    if (m_systemKind == 2) {
        qDebug("部品商版でセットアップした場合");
        f5 = tr("F5WEX", ":J2B");
    } else if (m_systemKind == 1) {
        f5 = tr("F5RUX", ":J1B");
    }
    if (ButtonBar* bar = getButtonBar()) {
        // For other system kinds f5 is still empty, so the button loses its label and is disabled;
        // dealerLink refuses those kinds as well.
        bar->setButtonText(5, f5, false);
        bar->setButtonEnabled(5, m_systemKind == 1 || m_systemKind == 2);
    }
    showMessage(QLatin1String(kGuidance));
    // A table without rows has no cell to make current.
    if (m_rows > 0)
        m_table->setCurrentCell(0, ColNo);
    m_table->installEventFilter(this);
}

G70500Ctrl::~G70500Ctrl()
{
    delete m_tooltip.data();
}

ChumonListItem* G70500Ctrl::gradeTooltip() const { return m_tooltip.data(); }

// ---- building the table ------------------------------------------------------------------

void G70500Ctrl::build()
{
    using namespace accessoryparts;
    // Kept as a member, because highlightGrade reads the grade rows again after build is done.
    m_tag = std::make_unique<CCSVReader>(m_tagPath, 0, QStringList(), true, 0);
    const GradeRows grades = gradeRows(*m_tag);
    m_gradeKey = grades.key;
    m_grades = int(grades.names.size());
    m_remarksColumn = ColFirstGrade + m_grades;
    // A head of more lines than tag.csv has head rows is damaged data; its
    // grid would be built before anything is shown.
    m_headLines = accessoryparts::headLines(*m_tag, m_grades);
    if (m_headLines > headRows(*m_tag, m_grades)) {
        qWarning("tag.csv %s: %d head lines, %d head rows", qPrintable(m_tagPath), m_headLines,
                 headRows(*m_tag, m_grades));
        missingFile(__LINE__);
    }

    Table2* t = m_table;
    t->setNumCols(ColFirstGrade + m_grades + 1);
    t->setReadOnly(true);
    // QT_TR_NOOP only marks the headings for translation; the loop below looks them up with tr.
    const struct {
        const char* head;
        int width;
    } columns[] = {{QT_TR_NOOP("区\n分"), 18}, {"No.", 30}, {QT_TR_NOOP("品目名"), 145}, {QT_TR_NOOP("種類"), 90},
                   {QT_TR_NOOP("品番"), 113}, {QT_TR_NOOP("色"), 60}, {QT_TR_NOOP("追工\n価格\n取付時間"), 68},
                   {"　", 18}, {QT_TR_NOOP("構成\n部品"), 38}};
    QStringList heads;
    // A heading of the screen language wider than its column widens it;
    // the remarks give the room back.
    const QFontMetrics headFont(t->horizontalHeader()->font());
    int widened = 0;
    for (int c = 0; c < ColFirstGrade; ++c) {
        heads << tr(columns[c].head);
        int width = columns[c].width;
        // Each line of a heading is measured by itself. A longest line of 22 pixels needs 24, so a
        // column of 18 grows by 6, and these 6 are added to widened.
        for (const QString& line : heads.last().split(QLatin1Char('\n')))
            width = std::max(width, headFont.horizontalAdvance(line.trimmed()) + 2);
        widened += width - columns[c].width;
        t->setColumnWidth(c, width);
        t->setColumnStretchable(c, false);
        t->setColumnReadOnly(c, true);
    }
    for (int j = 0; j < m_grades; ++j) {
        const int c = ColFirstGrade + j;
        qDebug("グレード列：%d", c);
        qDebug("読み込みデータ=%s", qPrintable(grades.names.at(j)));
        t->setColumnWidth(c, kGradeWidth);
        t->setColumnStretchable(c, false);
        t->setColumnReadOnly(c, true);
        heads << grades.names.at(j);
    }
    heads << tr("備考");
    t->setColumnReadOnly(m_remarksColumn, true);
    t->setColumnStretchable(m_remarksColumn, false);
    const int g = m_grades;
    int remarksWidth = 149;
    // Fewer grades leave more room for the remarks. With 5 grades the large screen gives 149 + 7 *
    // 21 = 296 pixels and the small one 149 + 241 - 100 = 290; with 10 grades the small one gives
    // 149 + 2 * 20 = 189.
    if (g < 12) {
        if (!Fonts::isSmallScreen())
            remarksWidth += (12 - g) * 21;
        else if (g <= 9)
            remarksWidth += 241 - 20 * g;
        else
            remarksWidth += (12 - g) * 20;
    } else if (Fonts::isSmallScreen()) {
        remarksWidth = 146;
    }
    // Wide headings are paid for here, but the remarks keep at least 60 pixels.
    t->setColumnWidth(m_remarksColumn, std::max(remarksWidth - widened, 60));
    t->setColumnLabels(heads);
    // Must be in place before markedRows or clearAll can find any marks.
    createSpecialTableHandler(t, SpecialTableHandler::ToggleSelection);

    // The rows: the part numbers of every selected accessory, accessory by
    // accessory in the order of the list, each in file order.
    const QList<AccessoryItem*>& selected = CommonData::instance()->selectedAccessories;
    // The readers are kept for two passes: the first counts the rows so that the table can be
    // sized, the second fills them. Both passes must use the same test, or the rows filled would
    // not agree with the rows made.
    std::vector<std::unique_ptr<CCSVReader>> perAccessory;
    m_rows = 0;
    for (const AccessoryItem* a : selected) {
        perAccessory.push_back(std::make_unique<CCSVReader>(m_datPath, 0, QStringList{a->no}, true, 0));
        const CCSVReader& dat = *perAccessory.back();
        // The accessory number alone does not decide: column 3 must agree with tanpin too, which
        // keeps a single item and a set of the same number apart.
        for (unsigned r = 0; r < dat.rowCount(); ++r)
            if (dat.at(r, 3) == a->tanpin)
                ++m_rows;
    }
    t->setNumRows(m_rows);
    // fillRow appends one entry per row to both lists, so their index is the table row. They start
    // empty to keep it so.
    m_lineCounts.clear();
    m_records.clear();
    int row = 0;
    for (int i = 0; i < selected.size(); ++i) {
        const CCSVReader& dat = *perAccessory.at(size_t(i));
        for (unsigned r = 0; r < dat.rowCount(); ++r)
            if (dat.at(r, 3) == selected.at(i)->tanpin)
                fillRow(row++, dat, int(r), selected.at(i)->tanpin);
    }
    // Waits until all rows are filled, since any row can still widen a grade column.
    giveBackRemarksWidth();

    m_tips = gradeHeadTips(*m_tag, m_grades, m_headLines);
    m_tooltip = new ChumonListItem(t, m_tips, ColFirstGrade, m_grades, m_rows);

    // The grade of the chosen full model code.
    const QString modelsPath = accessory::carFile("F102");
    if (modelsPath.isEmpty())
        missingFile(__LINE__);
    const CCSVReader models(modelsPath, 0, QStringList(), true, 0);
    CommonData* d = CommonData::instance();
    // A grade that is already in the list is kept. Otherwise the model key is looked up from row 1
    // on, and text[1] gets the position counted from 0: a match in row 4 gives "3".
    if (d->accessoryGradeList.isEmpty() && !d->accessoryModelKey.isEmpty())
        for (unsigned r = 1; r < models.rowCount(); ++r)
            if (models.at(r, 0) == d->accessoryModelKey) {
                TextRecord<2> grade;
                grade.text[0] = models.at(r, 1);
                grade.text[1] = QString::number(r - 1);
                d->accessoryGradeList << grade;
            }
    // Only the first grade is highlighted, even when several rows matched the key.
    if (!d->accessoryGradeList.isEmpty())
        highlightGrade(d->accessoryGradeList.first().text[0]);
}

// Columns 11 and up of the data are the marks of the grades, followed by the remarks: with 5
// grades the marks are 11 to 15 and the remarks 16.
void G70500Ctrl::fillRow(int row, const CCSVReader& dat, int line, const QString& tanpin)
{
    Table2* t = m_table;
    QStringList record;
    for (int col = 0; col <= 11 + m_grades; ++col)
        record << dat.at(unsigned(line), unsigned(col));
    m_records << record;
    auto value = [&record](int col) { return record.value(col); };
    // Three is the least, one line each for code, price and fitting time. put raises it to the
    // line count of the tallest cell, so every cell that can need more lines has to go through
    // put.
    int lines = 3;
    auto put = [&](int col, const QString& text, Qt::Alignment align) {
        setCell(t, row, col, text, align);
        lines = qMax(lines, lineCount(text));
    };
    setCell(t, row, ColSet, tanpin == QLatin1String("0") ? tr("セ") : QString(), kLeft);
    put(ColNo, wrapCellText(value(0), 4), kCentre);
    put(ColItem, wrapCellText(value(4), 17), kLeft);
    put(ColKind, wrapCellText(value(5), 9), kLeft);
    put(ColPartNo, wrapCellText(value(6), 15), kLeft);
    put(ColColour, wrapCellText(value(7), 6), kLeft);
    // 追工 code, price and fitting time one under the other: the row shows
    // every line of the three, however many a long code or price takes.
    // The code in lines of eight characters (a break after more than seven
    // bytes), each shown whole (the column's line length below).
    const QString code = wrapCellText(value(8).leftJustified(8, QLatin1Char(' ')), 7);
    const QString price = wrapCellText(value(9), 10);
    const QString time = wrapCellText(value(10), 6);
    put(ColCodePrice, code + QLatin1Char('\n') + price + QLatin1Char('\n') + time, kRight);
    setCell(t, row, ColMark, QString(), kCentre);
    // A row with -1 in column 2 gets no button. The others carry their row in the object name,
    // BT12 for row 12, from which buttonClicked reads it back.
    if (value(2) != QLatin1String("-1")) {
        auto* b = new QPushButton(tr("構成"));
        b->setObjectName(QStringLiteral("BT%1").arg(row));
        b->setFont(Fonts::defaultFont(b));
        b->setAutoDefault(false);
        // Not through the screen's key catcher: that would take the button's
        // mouse presses for the table's row marking.
        connect(b, &QPushButton::clicked, this, [this, b] { buttonClicked(*b); });
        t->setCellWidget(row, ColButton, b);
    }
    for (int j = 0; j < m_grades; ++j) {
        const QString mark = value(11 + j);
        put(ColFirstGrade + j, wrapCellText(mark, 3), kCentre);
        // One long mark widens the column for the whole table. The width is made up for later in
        // giveBackRemarksWidth, not here.
        if (mark.trimmed().size() > 1)
            t->setColumnWidth(ColFirstGrade + j, kWideGradeWidth);
    }
    const int g = m_grades;
    // The break length shrinks as the grades take room: 25 - 10 + 16 = 31 with 5 grades, and 25 +
    // 18 = 43 with none.
    put(m_remarksColumn, wrapCellText(value(11 + g), (25 - 2 * g) + (g < 2 ? 18 : 16)), kLeft);
    m_lineCounts << lines;
    // Five pixels are added to the text: four lines of 16 pixels make a row of 69.
    t->setRowHeight(row, QFontMetrics(Fonts::listFont()).height() * lines + 5);
}

// A widened grade column takes its width from the remarks, whose lines are
// broken again at the narrower width; a row grows when they need more lines
// than the row has.
void G70500Ctrl::giveBackRemarksWidth()
{
    Table2* t = m_table;
    int gradesWidth = 0;
    for (int j = 0; j < m_grades; ++j)
        gradesWidth += t->columnWidth(ColFirstGrade + j);
    // No column was widened, so the line breaks made by fillRow stand.
    if (gradesWidth == kGradeWidth * m_grades)
        return;
    // With two of five grade columns widened their sum is 133 instead of 105, so remarks of 296
    // pixels shrink by 28 to 268 and are broken at 268 / 9 = 29.
    const int width = t->columnWidth(m_remarksColumn) + kGradeWidth * m_grades - gradesWidth;
    t->setColumnWidth(m_remarksColumn, width);
    const int lineHeight = QFontMetrics(Fonts::listFont()).height();
    for (int r = 0; r < m_rows; ++r) {
        // Starts from the record and not from the cell, whose text still has the breaks for the
        // old width.
        const QString remarks = wrapCellText(withoutLineFeeds(field(r, 11 + m_grades)), width / 9);
        setCell(t, r, m_remarksColumn, remarks, kLeft);
        // Each row against its own line count.
        if (lineCount(remarks) > m_lineCounts.value(r))
            t->setRowHeight(r, lineHeight * lineCount(remarks) + 5);
    }
}

// Finds the column by walking the grade rows in the order gradeRows used: c starts one before the
// first grade and moves on with each grade row, so the third one is column 11. A name that is not
// found changes nothing, and an earlier highlight stays. Of equal names the last one ends up
// highlighted.
void G70500Ctrl::highlightGrade(const QString& grade)
{
    Table2* t = m_table;
    int c = ColFirstGrade - 1;
    for (unsigned r = 0; m_tag && r < m_tag->rowCount(); ++r) {
        if (m_tag->at(r, 0) != m_gradeKey)
            continue;
        ++c;
        if (m_tag->at(r, 3) != grade)
            continue;
        qDebug("行=%d", c);
        // Every grade cell is replaced, not just those of column c, so that the yellow of an
        // earlier grade goes. The text is read from the old item before the new one takes its
        // place.
        for (int row = 0; row < m_rows; ++row)
            for (int j = ColFirstGrade; j < m_remarksColumn; ++j)
                t->setItem(row, j, new GradeItem(t, t->text(row, j), j == c));
    }
}

// ---- the keys ----------------------------------------------------------------------------

QString G70500Ctrl::field(int row, int col) const { return m_records.value(row).value(col); }

// Returns a sorted copy, so that orders follow the table from top to bottom whatever the order of
// marking, and the handler's own list is not touched. Without a table or handler the result is
// empty.
QList<int> G70500Ctrl::markedRows() const
{
    SpecialTableHandler* h = m_table ? getSpecialTableHandler(m_table) : nullptr;
    QList<int> rows = h ? h->selectedRows : QList<int>();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Drops the row marks and all collected order lines, those of components included, and with them
// the signs in ColMark that stand for chosen components.
void G70500Ctrl::clearAll()
{
    showMessage(QLatin1String(kGuidance));
    if (SpecialTableHandler* h = m_table ? getSpecialTableHandler(m_table) : nullptr)
        h->clearSelection();
    CommonData::instance()->accessoryOrderList.clear();
    for (int r = 0; r < m_rows; ++r)
        setCell(m_table, r, ColMark, QString(), kCentre);
}

// The lines are gathered locally and join the shared list only after every price has passed, so a
// refused price leaves the shared list as it was.
void G70500Ctrl::orderMemo()
{
    CYohinChumon& list = CommonData::instance()->accessoryOrderList;
    QList<AccessoryOrderLine> lines;
    for (int r : markedRows()) {
        const QString partNo = withoutLineFeeds(field(r, 6));
        const QString price = field(r, 9).trimmed();
        // The memo prints every price it takes: one that is no number, or
        // too long for the memo's price field, is refused here, by name.
        if (!accessory::isPlainPrice(price)) {
            showMessage(QLatin1String(kPriceNotANumber), partNo, price);
            return;
        }
        if (!accessory::memoPrice(accessory::formatPrice(price), nullptr)) {
            showMessage(QLatin1String(kPriceTooLong), partNo, price);
            return;
        }
        AccessoryOrderLine l;
        l.partNumber = partNo;
        l.partName = withoutLineFeeds(field(r, 4));
        l.kind = withoutLineFeeds(field(r, 5));
        l.tsuikoCode = withoutLineFeeds(field(r, 8)).trimmed();
        l.price = accessory::formatPrice(price);
        l.quantity = QStringLiteral("1");
        lines << l;
    }
    for (const AccessoryOrderLine& l : lines)
        list.append(l);
    // Tests the shared list and not the marked rows: component lines collected earlier are enough
    // to open the memo.
    if (list.isEmpty()) {
        showMessage(QLatin1String(kNothingToOrder));
        return;
    }
    openKmainScreen(this, QStringLiteral("G70900"), 1, 0);
}

void G70500Ctrl::dealerLink()
{
    if (m_systemKind != 1 && m_systemKind != 2)
        return;
    CommonData* d = CommonData::instance();
    // The four lists run in parallel. add appends to each of them, so that one index means the
    // same part in all four; a new kind of line should go through add too.
    for (QStringList* l : {&d->linkOrderQuantities, &d->linkOrderPartNumbers, &d->linkOrderFlags, &d->linkOrderTexts})
        l->clear();
    auto add = [d](const QString& quantity, const QString& partNo) {
        d->linkOrderQuantities << quantity;
        d->linkOrderPartNumbers << partNo;
        d->linkOrderFlags << QString();
        d->linkOrderTexts << QString();
    };
    // Marked rows come first, each with the quantity 01; the component lines after them bring
    // their own quantity.
    for (int r : markedRows())
        add(QStringLiteral("01"), withoutLineFeeds(field(r, 6)));
    for (const AccessoryOrderLine& l : d->accessoryOrderList)
        if (l.isComponentLine()) {
            qDebug("構成No=%s", qPrintable(l.componentNumber));
            add(l.quantity, l.componentNumber);
        }
    if (d->linkOrderPartNumbers.isEmpty()) {
        showMessage(QLatin1String(kNothingToOrder));
        return;
    }
    // The link files are written for this hand-over each time, so that the
    // link screen never sends those of an earlier one.
    Tasystem* link = getTasystem();
    if (m_systemKind == 2) {
        if (link)
            link->writeLinkFiles(QStringLiteral("G70500"));
        openKmainScreen(this, QStringLiteral("G91020"), 0, 0);
    } else {
        if (link)
            link->writeIntfaceFile();
        openKmainScreen(this, QStringLiteral("G91030"), 0, 0);
    }
}

// Asks G70600 for the components of one row. The row number travels in the request as text, and
// screenRestored reads a row number from the result to know which row to mark.
void G70500Ctrl::components(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    const QString item = withoutLineFeeds(field(row, 4));
    const QString kind = withoutLineFeeds(field(row, 5));
    const QString partNo = withoutLineFeeds(field(row, 6));
    m_dat = std::make_unique<CCSVReader>(m_datPath, 6, QStringList{partNo}, true, 0);
    ComponentRequest request;
    request.row = QString::number(row);
    request.itemName = item;
    request.kind = kind;
    request.partNumber = partNo;
    // Taken from the first row the reader gives for this part number; without such a row the flag
    // is empty.
    request.componentFlag = m_dat->rowCount() > 0 ? m_dat->at(0, 2) : QString();
    // One request at a time: one left by a visit that did not open the
    // component selection is not answered again.
    QList<ComponentRequest>& requests = CommonData::instance()->componentRequestList;
    requests.clear();
    requests << request;
    openKmainScreen(this, QStringLiteral("G70600"), 1, 0);
}

// The function keys and the menu items meet here. Without the form there is no table, and then no
// key acts. Keys not listed are ignored.
void G70500Ctrl::fkeyEvent(int key)
{
    if (!m_table)
        return;
    switch (key) {
    case 1:
        clearAll();
        break;
    case 3:
        orderMemo();
        break;
    case 5:
        dealerLink();
        break;
    case 11:
        openKmainScreen(this, QStringLiteral("G70110"), 0, 0);
        break;
    default:
        break;
    }
}

void G70500Ctrl::menuEvent(int itemId)
{
    accessory::menuItem(this, itemId, {{ItemClear, 1}, {ItemMemo, 3}, {ItemLink, 5}, {ItemModels, 11}});
}

void G70500Ctrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    if (!name.startsWith(QLatin1String("BT")))
        return;
    const int row = name.mid(2).toInt();
    qDebug("%s ボタン押下行=%d", qPrintable(name), row);
    components(row);
}

// Going back drops the component lines as well as the part lines, so the next visit starts with an
// empty order.
void G70500Ctrl::escapePressed()
{
    CommonData::instance()->accessoryOrderList.clear();
    prevscreen(0);
}

void G70500Ctrl::enterPressed() {}

void G70500Ctrl::homePressed()
{
    accessory::endCarOrder();
    gotoStartScreen();
}

void G70500Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}

void G70500Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

void G70500Ctrl::currentChanged(int row, int col) { qDebug("currentchanged:%d,%d", row, col); }

// Acts on the screen that was just left: G70600 may bring a component choice, G70110 another
// grade, and G70900 leaves the part lines of the memo behind. Other names change nothing.
void G70500Ctrl::screenRestored(QString from)
{
    CommonData* d = CommonData::instance();
    if (from == QLatin1String("G70600")) {
        showMessage(QLatin1String(kGuidance));
        if (d->componentResultList.isEmpty())
            return;
        const ComponentResult result = d->componentResultList.first();
        const int row = result.row.toInt();
        qDebug("選択フラグ=%s ラインナンバー=%d", qPrintable(result.flag), row);
        // TRUE sets the sign in ColMark and FALSE replaces it with a blank; any other flag leaves
        // the row as it is.
        const bool on = result.flag == QLatin1String("TRUE");
        if (!on && result.flag != QLatin1String("FALSE"))
            return;
        if (row >= 0 && row < m_rows)
            setCell(m_table, row, ColMark, on ? QStringLiteral("●") : QStringLiteral("　"), kCentre);
        // The result is used up here, so that a later return from G70600 without a choice does not
        // apply it again.
        d->componentResultList.clear();
    } else if (from == QLatin1String("G70110")) {
        showMessage(QLatin1String(kGuidance));
        if (!d->accessoryGradeList.isEmpty())
            highlightGrade(d->accessoryGradeList.first().text[0]);
    } else if (from == QLatin1String("G70900")) {
        showMessage(QLatin1String(kGuidance));
        // The part lines go; the component lines stay for the next F3.
        CYohinChumon& list = d->accessoryOrderList;
        // Runs from the end, because removing a line moves those behind it forward, and an upward
        // loop would skip one. The marked rows are still marked, so if their lines stayed, the
        // next orderMemo would append them a second time.
        for (int i = list.size() - 1; i >= 0; --i)
            if (!list.at(i).isComponentLine())
                list.remove(i);
    }
}

// Only looks at the event for the focus highlight; false lets it go on to the table.
bool G70500Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    accessory::highlightOnFocus(m_table, watched, event);
    return false;
}
