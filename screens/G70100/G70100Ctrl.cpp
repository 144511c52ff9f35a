/*
 * Lists the accessory cars, narrows them by kana row and stores the chosen one in the common data
 * for the next screen. The constructor finds the files of the installed data sets and reads the
 * car list, either whole or cut down to the searched model key and production month. fill turns
 * the lines read into table rows, and the kana buttons call it again with another class. Table
 * rows keep no link to their line, so the choose functions read the car file again to find the
 * car's code and data set. They must succeed before the next screen is opened, since that screen
 * works from the common data.
 */
#include "G70100Ctrl.h"

#include "G70100.h"

#include "AccessoryScreens.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "FileSettings.h"
#include "MiscUtil.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <iterator>

KALDOR_KMAIN_SCREEN(G70100, G70100, G70100Ctrl)

namespace {

const char kGuidance[] = "MG701000";
const char kNoCar[] = "ME701001";
const char kNoChoice[] = "ME701002";

enum ItemId { ItemClear = 14, ItemCover = 15, ItemModels = 16 };

// The first characters of the kana rows, classes 2 ... 11.
const char* const kClasses[] = {"アイウエオヴ", "カガキギクグケゲコゴ", "サザシジスズセゼソゾ", "タチツテトダヂヅデド",
                                "ナニヌネノ", "ハヒフヘホバビブベボパピプペポ", "マミムメモ", "ヤユヨ",
                                "ラリルレロ", "ワヲン"};

// Wrap limits for wrapCellText, in the order of the table columns: name, model, start, end.
const int kLimits[4] = {24, 52, 8, 8};

QString oneLine(QString text) { return text.remove(QLatin1Char('\n')); }

} // namespace

// A name that starts with ガ is found in the second string (c = 1) and gets class 3. An empty name
// and a first character in none of the ten strings, such as a Latin letter, go to class 12.
int G70100Ctrl::kanaClass(const QString& carName)
{
    if (carName.isEmpty())
        return 12;
    const QChar first = carName.at(0);
    for (int c = 0; c < 10; ++c)
        if (QString::fromUtf8(kClasses[c]).contains(first))
            return c + 2;
    return 12;
}

G70100Ctrl::G70100Ctrl(WindowBase* window) : WindowBaseController(window)
{
    using namespace accessory;
    table1 = form() ? form()->findChild<Table2*>(QStringLiteral("table1")) : nullptr;
    if (table1) {
        table1->setNumCols(4);
        table1->setFitLinesToCells(true);
        table1->setColumnLabels({tr("車名"), tr("型式"), tr("始期"), tr("終期")});
        const int widths[3] = {220, 450, 90};
        for (int c = 0; c < 3; ++c) {
            table1->setColumnWidth(c, widths[c]);
            table1->setColumnStretchable(c, false);
        }
        // The first three columns keep their fixed widths, and the last one takes up the remaining
        // space.
        table1->setColumnStretchable(3, true);
        for (int c = 0; c < 4; ++c)
            table1->setColumnReadOnly(c, true);
        createSpecialTableHandler(table1, SpecialTableHandler::SingleSelection);
    }
    addMenus(this, {{"MN101", ItemClear}, {"MN102", ItemCover}, {"MN103", ItemModels}});

    getAccessoryDatasets(m_installed);
    const QString key = accessoryDatasetKey(m_installed);
    FileSettings files;
    if (!key.isEmpty()) {
        m_modelPath = files.getAccessoryFileName(QStringLiteral("F110"), key, QString(), QString(), QString(),
                                                 QString(), 0);
        m_carPath = files.getAccessoryFileName(QStringLiteral("F101"), key, QString(), QString(), QString(),
                                               QString(), 0);
    }
    // The list needs a data set, both files and the table. If one of them is missing the screen is
    // left at once, before the earlier car's data is cleared and before the code below uses the
    // table.
    if (key.isEmpty() || m_modelPath.isEmpty() || m_carPath.isEmpty() || !table1) {
        prevscreen(0);
        return;
    }

    // A new car: nothing of an earlier car's choice and order stays.
    endCarOrder();
    CommonData* d = CommonData::instance();
    const QString searched = d->accessoryModelKey;
    if (searched.isEmpty()) {
        for (const QStringList& line : readCars(0, QStringList()))
            m_cars << Car{line, {}, 12};
        fill(0);
        showMessage(QLatin1String(kGuidance));
    } else {
        qDebug("検索キー=%s", qPrintable(searched));
        qDebug("ファイル名=%s", qPrintable(m_modelPath));
        // The search takes two steps: the model file gives the car codes (column 0) whose model
        // (column 1) starts with the searched key, then the car list is read by those codes. A
        // code found through several models is kept once.
        const CCSVReader models(m_modelPath, 0, QStringList(), false, 0);
        QStringList codes;
        for (unsigned i = 0; i < models.rowCount(); ++i)
            if (models.at(i, 1).trimmed().startsWith(searched) && !codes.contains(models.at(i, 0)))
                codes << models.at(i, 0);
        if (codes.isEmpty()) {
            emptyTable();
            showMessage(QLatin1String(kNoCar));
        } else {
            const QString month = d->accessoryProductionMonth;
            QList<QStringList> kept;
            for (const QStringList& line : readCars(1, codes)) {
                if (!month.isEmpty()) {
                    // An end of "-" means the car has no end month, so it is replaced by a month
                    // later than any real one. The comparison is on text, which gives the right
                    // order only while the months have the same year-month form. Both ends count
                    // as inside: start "200104" and end "-" accept "200104" and "200506" but not
                    // "200103".
                    const QString end = line.value(5) == QLatin1String("-") ? QStringLiteral("999912") : line.value(5);
                    if (!(line.value(4) <= month && month <= end))
                        continue;
                }
                // Only the cars of the installed data sets can be shown or chosen.
                if (installed(line.value(6)))
                    kept << line;
            }
            if (kept.isEmpty()) {
                emptyTable();
                showMessage(QLatin1String(kNoCar));
            } else if (kept.size() == 1) {
                // With one car left there is nothing to choose, so the table is not filled and the
                // rest of the setup is skipped.
                openCoverOfSingleCar(kept.first());
                return;
            } else {
                for (const QStringList& line : kept)
                    m_cars << Car{line, {}, 12};
                fill(0);
                showMessage(QLatin1String(kGuidance));
            }
        }
    }
    if (table1->numRows() > 0)
        table1->setCurrentCell(0, 1);
    MiscUtil::enableIfRows(table1);
    // Lets eventFilter see the table's focus changes and switch the current-line highlight.
    table1->installEventFilter(this);
}

G70100Ctrl::~G70100Ctrl() = default;

// The data set names are "Y1" to "Y3", one above the array index: "Y2" is accepted when
// m_installed[1] is set. Line breaks and outer blanks are dropped before the comparison.
bool G70100Ctrl::installed(const QString& dataset) const
{
    const QString set = oneLine(dataset).trimmed();
    for (int i = 0; i < 3; ++i)
        if (m_installed[i] && set == QStringLiteral("Y") + QString::number(i + 1))
            return true;
    return false;
}

// Reads the car list lines selected by the keys in keyColumn and keeps their first seven columns.
// The callers rely on this order: 1 car code, 2 name, 3 model, 4 start, 5 end, 6 data set.
QList<QStringList> G70100Ctrl::readCars(int keyColumn, const QStringList& keys) const
{
    const CCSVReader cars(m_carPath, keyColumn, keys, true, 0);
    QList<QStringList> out;
    for (unsigned r = 0; r < cars.rowCount(); ++r) {
        QStringList line;
        for (unsigned c = 0; c < 7; ++c)
            line << cars.at(r, c);
        out << line;
    }
    return out;
}

// Stores the car in the field order that carTitle and carCode expect: code, name, start, end. The
// model in column 3 is left out. The timer is bound to this controller, so the call is dropped if
// the controller is gone before it fires.
void G70100Ctrl::openCoverOfSingleCar(const QStringList& line)
{
    CommonData* d = CommonData::instance();
    TextRecord<4> car;
    car.text[0] = line.value(1);
    car.text[1] = line.value(2);
    car.text[2] = line.value(4);
    car.text[3] = line.value(5);
    // Element 0 is the car of every later screen: nothing before it.
    d->accessoryCarList = {car};
    d->accessoryDataset = oneLine(line.value(6));
    // The cover opens once this screen stands in the history, so that
    // Escape on the cover comes back to it.
    QTimer::singleShot(0, this, [this] { openKmainScreen(this, QStringLiteral("G70200"), 1, 0); });
}

void G70100Ctrl::emptyTable()
{
    // The selection goes before the rows do, so that the handler does not keep row numbers that no
    // longer exist.
    if (SpecialTableHandler* h = getSpecialTableHandler(table1))
        h->clearSelection();
    table1->setNumRows(0);
}

// Rebuilds the table for one kana class, or for all cars when wanted is 0. Lines of data sets that
// are not installed are neither counted nor shown.
void G70100Ctrl::fill(int wanted)
{
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
    // The pointers lead into m_cars, so that list must not be changed until the rows are written.
    QList<const Car*> rows;
    for (Car& car : m_cars) {
        if (!installed(car.fields.value(6)))
            continue;
        const int columns[4] = {2, 3, 4, 5};
        for (int i = 0; i < 4; ++i)
            car.texts[i] = wrapCellText(car.fields.value(columns[i]), kLimits[i]);
        car.kana = kanaClass(car.texts[0]);
        // Counted before the class filter, so the counts cover all classes whichever one is shown.
        // buttonClicked relies on this to see that a class is empty without filling the table.
        ++m_counts[car.kana];
        if (wanted == 0 || car.kana == wanted)
            rows << &car;
    }
    qDebug("cntDataA=%d", m_counts[2]);
    m_classShown = wanted;
    table1->setNumRows(int(rows.size()));
    const int normal = table1->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < rows.size(); ++r) {
        int lines = 1;
        for (int c = 0; c < 4; ++c) {
            table1->setText(r, c, rows.at(r)->texts[c]);
            lines = qMax(lines, int(rows.at(r)->texts[c].count(QLatin1Char('\n'))) + 1);
        }
        // The row is as high as its cell with the most lines: a name wrapped onto three lines
        // gives three times the normal height.
        table1->setRowHeight(r, lines > 1 ? normal * lines : normal);
    }
    // Until this is set, buttonClicked ignores the kana buttons.
    m_loaded = true;
}

// Wrapped cells contain line breaks that the fields of the car file need not have. They are
// removed so that the text can serve as a search key and be compared with those fields.
QString G70100Ctrl::rowText(int row, int col) const { return oneLine(table1->text(row, col)); }

// Returns the lowest selected row, whatever order the handler keeps them in, or -1 without a
// selection or a handler.
int G70100Ctrl::firstSelectedRow() const
{
    const SpecialTableHandler* h = getSpecialTableHandler(table1);
    if (!h || h->selectedRows.isEmpty())
        return -1;
    return *std::min_element(h->selectedRows.begin(), h->selectedRows.end());
}

// ---- kana buttons --------------------------------------------------------------------

void G70100Ctrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    // The number comes from the object name: "BT003" gives 3. Other names give 0 and are turned
    // away below, which also keeps n within m_counts.
    const int n = name.startsWith(QLatin1String("BT")) ? name.mid(2).toInt() : 0;
    if (n < 1 || n > 12 || !m_loaded)
        return;
    const int selectedRow = firstSelectedRow();
    // The selected car is noted by its texts before the table is rebuilt, since its row number
    // means nothing in another class. Without a selection the car noted earlier stays.
    if (selectedRow >= 0) {
        m_rememberedRow = selectedRow;
        m_rememberedName = rowText(selectedRow, 0);
        m_rememberedModel = rowText(selectedRow, 1);
        m_rememberedStart = rowText(selectedRow, 2);
        m_rememberedEnd = rowText(selectedRow, 3);
    }
    button.setFocus();
    // Repainting stays off while the rows change and is switched on again below; a return added in
    // between would leave the table frozen.
    table1->setUpdatesEnabled(false);
    SpecialTableHandler* h = getSpecialTableHandler(table1);
    // Button 1 shows all cars, which is class 0 for fill; buttons 2 to 12 carry the class number
    // itself.
    const int wanted = n == 1 ? 0 : n;
    const bool none = n == 1 ? m_cars.isEmpty() : m_counts[n] == 0;
    if (none) {
        emptyTable();
        showMessage(QLatin1String(kNoCar));
    } else {
        if (h)
            h->clearSelection();
        fill(wanted);
        showMessage(QLatin1String(kGuidance));
        if (!m_rememberedName.isEmpty())
            for (int r = 0; r < table1->numRows(); ++r)
                if (rowText(r, 0) == m_rememberedName && rowText(r, 2) == m_rememberedStart
                    && rowText(r, 3) == m_rememberedEnd) {
                    if (h)
                        h->selectRow(r);
                    // The selection in the table now stands for the car, so the note is dropped.
                    // If the car is not in the shown class the note stays, and chooseRemembered
                    // can still use it.
                    m_rememberedName.clear();
                    break;
                }
    }
    table1->setUpdatesEnabled(true);
    if (table1->numRows() > 0) {
        table1->setCurrentCell(0, 0);
        table1->setFocus();
    }
}

// ---- choosing ------------------------------------------------------------------------

bool G70100Ctrl::chooseRemembered()
{
    if (m_rememberedName.isEmpty()) {
        showMessage(QLatin1String(kNoChoice));
        return false;
    }
    CommonData* d = CommonData::instance();
    d->accessoryCarList.clear();
    const QList<QStringList> lines = readCars(2, {m_rememberedName});
    QStringList found;
    if (lines.size() < 2) {
        found = lines.value(0);
    } else {
        // Several lines can share a name, so model and period decide which one is meant.
        for (const QStringList& l : lines)
            if (l.value(3) == m_rememberedModel && l.value(4) == m_rememberedStart && l.value(5) == m_rememberedEnd) {
                found = l;
                break;
            }
    }
    TextRecord<4> car;
    car.text[0] = found.value(1);
    car.text[1] = m_rememberedName;
    car.text[2] = m_rememberedStart;
    car.text[3] = m_rememberedEnd;
    d->accessoryCarList << car;
    d->accessoryDataset = oneLine(found.value(6));
    return true;
}

bool G70100Ctrl::chooseForCover()
{
    if (firstSelectedRow() < 0)
        return chooseRemembered();
    // The current row goes before the selected one: with row 3 selected and the cursor on row 5,
    // row 5 is taken and the selection moves there. The selected row serves only when the table
    // has no current row.
    int row = table1->currentRow();
    if (row < 0)
        row = firstSelectedRow();
    qDebug("rowpos=%d", row);
    if (SpecialTableHandler* h = getSpecialTableHandler(table1)) {
        if (!h->isSelected(row)) {
            h->clearSelection();
            h->selectRow(row);
        }
    }
    CommonData* d = CommonData::instance();
    d->accessoryCarList.clear();
    const QString name = rowText(row, 0), model = rowText(row, 1), start = rowText(row, 2), end = rowText(row, 3);
    const QList<QStringList> lines = readCars(2, {name});
    TextRecord<4> car;
    QString dataset;
    if (lines.size() < 2) {
        car.text[0] = lines.value(0).value(1);
        dataset = lines.value(0).value(6);
        car.text[1] = name;
        car.text[2] = start;
        car.text[3] = end;
    } else {
        for (const QStringList& l : lines)
            if (l.value(3) == model && l.value(4) == start && l.value(5) == end) {
                car.text[0] = l.value(1);
                car.text[1] = l.value(2);
                car.text[2] = l.value(4);
                car.text[3] = l.value(5);
                dataset = l.value(6);
                break;
            }
    }
    d->accessoryCarList << car;
    d->accessoryDataset = oneLine(dataset);
    return true;
}

// Unlike chooseForCover, this goes by the selected row and ignores the current one. It searches
// the file by model and then checks name and period. The guidance replaces an earlier message
// first, so that an error from chooseRemembered stays visible.
bool G70100Ctrl::chooseForModels()
{
    showMessage(QLatin1String(kGuidance));
    const int row = firstSelectedRow();
    if (row < 0)
        return chooseRemembered();
    const QString name = rowText(row, 0), model = rowText(row, 1), start = rowText(row, 2), end = rowText(row, 3);
    qDebug("[%s]", qPrintable(name));
    qDebug("[%s]", qPrintable(model));
    qDebug("[%s]", qPrintable(start));
    qDebug("[%s]", qPrintable(end));
    CommonData* d = CommonData::instance();
    d->accessoryCarList.clear();
    TextRecord<4> car;
    car.text[1] = name;
    car.text[2] = start;
    car.text[3] = end;
    QString dataset;
    for (const QStringList& l : readCars(3, {model}))
        if (l.value(2) == name && l.value(4) == start && l.value(5) == end) {
            car.text[0] = l.value(1);
            dataset = l.value(6);
            break;
        }
    d->accessoryCarList << car;
    d->accessoryDataset = oneLine(dataset);
    return true;
}

// ---- keys ----------------------------------------------------------------------------

void G70100Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        if (SpecialTableHandler* h = getSpecialTableHandler(table1))
            h->clearSelection();
        showMessage(QLatin1String(kGuidance));
        break;
    case 10:
        // The next screen opens only after a car has been stored; otherwise this screen stays,
        // with the message from chooseRemembered.
        if (chooseForCover())
            openKmainScreen(this, QStringLiteral("G70200"), 1, 0);
        break;
    case 11:
        if (chooseForModels())
            openKmainScreen(this, QStringLiteral("G70110"), 0, 0);
        break;
    default:
        break;
    }
}

void G70100Ctrl::menuEvent(int itemId)
{
    accessory::menuItem(this, itemId, {{ItemClear, 1}, {ItemCover, 10}, {ItemModels, 11}});
}

void G70100Ctrl::escapePressed()
{
    // The constructor reads this key, so clearing it makes the next opening start with the whole
    // car list. The production month can stay, because it is looked at only together with a key.
    CommonData::instance()->accessoryModelKey.clear();
    prevscreen(0);
}

void G70100Ctrl::homePressed()
{
    accessory::endCarOrder();
    gotoStartScreen();
}

void G70100Ctrl::enterPressed()
{
    // The stored name tells which kana button had the focus last; hasFocus then confirms that it
    // still has it. If not, Enter counts only on the table and acts as F10.
    if (form() && m_focusName.startsWith(QLatin1String("BT")))
        if (auto* b = form()->findChild<QPushButton*>(m_focusName); b && b->hasFocus()) {
            buttonClicked(*b);
            return;
        }
    if (table1 && table1->hasFocus())
        fkeyEvent(10);
}

void G70100Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}

void G70100Ctrl::tableDoubleClicked(QTable& table, int row, int, int, const QPoint&)
{
    if (&table != table1 || row < 0 || row >= table1->numRows())
        return;
    if (SpecialTableHandler* h = getSpecialTableHandler(table1)) {
        // A row that is already selected is left alone; otherwise the selection is replaced, as
        // the table holds a single choice.
        if (!h->isSelected(row)) {
            h->clearSelection();
            h->selectRow(row);
        }
    }
    // chooseForCover takes the current row, so it has to be the clicked one before F10 is run.
    table1->setCurrentCell(row, table1->currentColumn() < 0 ? 0 : table1->currentColumn());
    fkeyEvent(10);
}

void G70100Ctrl::focusChanged(QWidget* widget, bool in)
{
    // Only gaining the focus is recorded, so the name may be out of date once the focus has gone
    // elsewhere; enterPressed checks for that.
    if (in && widget)
        m_focusName = widget->objectName();
}

bool G70100Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    accessory::highlightOnFocus(table1, watched, event);
    // False passes the event on, so the table still handles its own focus changes.
    return false;
}

void G70100Ctrl::screenRestored(QString from)
{
    // The grade belongs to the car chosen before, and another car may be chosen now.
    CommonData::instance()->accessoryGradeList.clear();
    if (table1)
        table1->setFocus();
    if (from == QLatin1String("G70200"))
        showMessage(QLatin1String(kGuidance));
}
