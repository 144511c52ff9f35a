/*
 * Keeps a table of pictures and a list of names in step for one mode at a time, single items or
 * sets. Row r of the name list is row r of m_modeList, and the marking slots rely on that. Marks
 * made on pictures reach the names through selectImage(), and marks made on names reach the
 * pictures through yohinListSelected() or selectList(). Kana buttons and number ranges narrow the
 * pictures only. goOn() collects the marked entries of both modes before the next screen opens.
 */
#include "G70300Ctrl.h"

#include "G70300.h"

#include "AccessoryScreens.h"
#include "ButtonBar.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "WindowBase.h"
#include "YohinListBox.h"
#include "YouhinTable.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "QemException.h"

#include "qem_yohn.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

KALDOR_KMAIN_SCREEN(G70300, G70300, G70300Ctrl)

namespace {

const char kGuidance[] = "MG703000";
const char kNothingFound[] = "ME703001";
const char kNothingSelected[] = "ME703002";

enum ItemId { ItemClear = 14, ItemSingle = 15, ItemSets = 16, ItemSelected = 17, ItemConfirm = 18 };

// The kana given to the name filter by BT002 ... BT012.
const char* const kKana[] = {"ア", "カ", "サ", "タ", "ナ", "ハ", "マ", "ヤ", "ラ", "ワ", "他"};

// Reports mouse presses on the number ranges (the ranges are marked by the
// screen only).
class RangePressFilter : public QObject {
public:
    RangePressFilter(QListWidget* list, G70300Ctrl* ctrl) : QObject(list), m_list(list), m_ctrl(ctrl) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Swallowed so that the list cannot mark a range by itself while the pictures stay
            // unfiltered; Enter does this through enterPressed().
            return key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        QListWidgetItem* item = m_list->itemAt(e->position().toPoint());
        m_ctrl->updateYohinNoSelection(item ? m_list->row(item) : -1, item);
        // The press is consumed, even on an empty spot, so the list's own selection handling does
        // not undo the mark set by the controller.
        return true;
    }

private:
    QListWidget* m_list;
    G70300Ctrl* m_ctrl;
};

} // namespace

// A highest number of 12 gives three ranges, the last being 011 to 015: the end is not cut to the
// highest number, only to 999. Zero or less gives an empty list.
QStringList G70300Ctrl::numberRanges(int highest)
{
    QStringList out;
    highest = qMin(highest, 999);
    for (int low = 1; low <= highest; low += 5)
        out << QStringLiteral("%1～%2").arg(low, 3, 10, QLatin1Char('0')).arg(qMin(low + 4, 999), 3, 10,
                                                                              QLatin1Char('0'));
    return out;
}

G70300Ctrl::G70300Ctrl(WindowBase* window) : WindowBaseController(window)
{
    using namespace accessory;
    addMenus(this, {{"MN101", ItemClear}, {"MN102", ItemSingle}, {"MN103", ItemSets}, {"MN104", ItemSelected}, {"MN105", ItemConfirm}});
    showMessage(QLatin1String(kGuidance));

    auto* f = qobject_cast<G70300*>(form());
    const CommonData* d = CommonData::instance();
    if (!d->accessoryCarList.isEmpty()) {
        const TextRecord<4>& car = d->accessoryCarList.first();
        m_carCode = car.text[0];
        m_carName = car.text[1];
        m_start = car.text[2];
        m_end = car.text[3];
    }
    if (f) {
        f->LB001_NOBG->setText(carTitle());
        f->LB003_NOBG->setText(tr("用品品目一覧（単品）"));
    }

    m_listPath = carFile("F103");
    // Leaving here keeps m_table, m_names and m_ranges null, which is why slots such as
    // fkeyEvent() and screenRestored() test m_table first.
    if (m_listPath.isEmpty() || !f) {
        prevscreen(0);
        return;
    }
    m_dataPath = carFile("F104");
    if (m_dataPath.isEmpty())
        throw QEM_Exception(5001, __LINE__, QStringLiteral("..\\screens\\G70300\\G70300Ctrl"),
                            QStringLiteral("データファイルをオープンできない(CD-ROM装置等異常の可能性もある)."));
    QString folder = carFile("F111");
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    QEM_ImageListEntry* entries = nullptr;
    const int count = QEM_GetImageList(m_dataPath, m_listPath, folder, &entries);
    m_table = new YouhinTable(3, 3, f->dummy_NOBG, "youhinTable");
    m_table->setExpected(count);
    for (int i = 0; i < count; ++i) {
        const QEM_ImageListEntry& e = entries[i];
        // Fields 0 to 6 follow the parameters of addImage(): mode flag, number, name, code, price,
        // time and picture file. The price is formatted on the way.
        m_table->addImage(e[0], e[1], e[2], e[3], accessory::formatPrice(e[4]), e[5], e[6]);
    }
    QEM_DeleteImageList(entries);
    m_table->showPage(0);

    auto* grid = new QGridLayout(f->dummy2_NOBG);
    grid->setContentsMargins(2, 2, 2, 2);
    m_names = new CYohinListBox(f->dummy2_NOBG, "listBox2");
    m_names->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(m_names, 0, 0);
    QWidget::setTabOrder(m_table, m_names);
    QWidget::setTabOrder(m_names, f->BT001);

    connect(m_names, &CYohinListBox::fkeyEvent, this, &G70300Ctrl::fkeyEvent);
    connect(m_names, &CYohinListBox::escapePressed, this, &G70300Ctrl::escapePressed);
    connect(m_names, &CYohinListBox::homePressed, this, &G70300Ctrl::homePressed);
    connect(m_names, &CYohinListBox::yohinListBoxSelected, this,
            qOverload<int, bool, bool>(&G70300Ctrl::yohinListSelected));
    connect(m_table, &YouhinTable::selected, this, &G70300Ctrl::selectImage);
    connect(m_table, &YouhinTable::fkeyEvent, this, &G70300Ctrl::fkeyEvent);
    connect(m_table, &YouhinTable::escapePressed, this, &G70300Ctrl::escapePressed);
    connect(m_table, &YouhinTable::homePressed, this, &G70300Ctrl::homePressed);
    m_ranges = f->listBox1;
    auto* rangeFilter = new RangePressFilter(m_ranges, this);
    // Mouse presses arrive at the viewport and keys at the list itself, so the filter is needed on
    // both.
    m_ranges->viewport()->installEventFilter(rangeFilter);
    m_ranges->installEventFilter(rangeFilter);

    // setMode() uses the table, the names and the ranges without testing them, so all three must
    // be set by now.
    setMode(true);
    m_table->setFocus();
}

G70300Ctrl::~G70300Ctrl() = default;

// ---- the mode ----------------------------------------------------------------------------

void G70300Ctrl::setMode(bool single)
{
    showMessage(QLatin1String(kGuidance));
    m_single = single;
    m_names->clear();
    m_ranges->clear();
    const QString flag = single ? QStringLiteral("1") : QStringLiteral("0");
    m_modeList = std::make_unique<CCSVReader>(m_listPath, 2, QStringList{flag}, true, 0);
    const unsigned rows = m_modeList->rowCount();
    if (rows == 0) {
        showMessage(QLatin1String(kNothingFound));
    } else {
        // Items are added in reader order, so an item's row can be used directly as the row of
        // m_modeList.
        for (unsigned r = 0; r < rows; ++r)
            m_names->addItem(m_modeList->at(r, 1));
        bool ok = false;
        // The last row is taken to hold the highest number, so the file must be in ascending
        // order. A last number of 23 gives five ranges, up to 021 to 025.
        const int highest = m_modeList->at(rows - 1, 0).trimmed().toInt(&ok);
        if (ok && highest > 0)
            m_ranges->addItems(numberRanges(highest));
    }
    if (auto* f = qobject_cast<G70300*>(form()))
        f->LB003_NOBG->setText(single ? tr("用品品目一覧（単品）") : tr("用品品目一覧（セット品）"));
    // The table emits selected() for the marked entries of the new mode, and selectImage() then
    // marks their names. m_single, m_modeList and m_names must therefore be renewed before this
    // call.
    m_table->setTanpinMode(flag);
    if (ButtonBar* bar = getButtonBar()) {
        // Only the key of the other mode stays enabled: 3 while single items are shown, 2 while
        // sets are.
        bar->setButtonEnabled(2, !single);
        bar->setButtonEnabled(3, single);
    }
    if (MenuBar* mb = getMenuBar()) {
        mb->setItemEnabled(accessory::FunctionMenu, ItemSingle, !single);
        mb->setItemEnabled(accessory::FunctionMenu, ItemSets, single);
    }
    m_table->focusCellNum(0);
}

// ---- marks -------------------------------------------------------------------------------

void G70300Ctrl::selectImage(CYouhinImageDef* entry, bool sync)
{
    // A change with sync false began in the name list, which already shows it, so it is not sent
    // back there.
    if (!entry || !sync || !m_modeList || !m_names)
        return;
    // Number and name must both match, and the entry must belong to the mode shown, before its
    // name is marked.
    for (unsigned r = 0; r < m_modeList->rowCount(); ++r)
        if (m_modeList->at(r, 0) == entry->no && m_modeList->at(r, 1) == entry->name)
            if (QListWidgetItem* it = m_names->item(int(r)))
                it->setSelected(entry->selected && entry->tanpin == (m_single ? QLatin1String("1") : QLatin1String("0")));
}

void G70300Ctrl::yohinListSelected(int row, bool selected, bool sync)
{
    if (!m_modeList || row < 0 || unsigned(row) >= m_modeList->rowCount())
        return;
    if (QListWidgetItem* it = m_names->item(row))
        it->setSelected(selected);
    // The table finds the entry by its number and reports it through selected() with the same sync
    // value.
    m_table->selectByNumber(m_modeList->at(unsigned(row), 0), selected, sync);
}

void G70300Ctrl::yohinListSelected(int row, bool selected) { yohinListSelected(row, selected, false); }

void G70300Ctrl::selectList()
{
    const int row = m_names ? m_names->currentRow() : -1;
    if (!m_modeList || row < 0 || unsigned(row) >= m_modeList->rowCount())
        return;
    m_table->selectByNumberAndName(m_modeList->at(unsigned(row), 0), m_modeList->at(unsigned(row), 1),
                                   m_names->item(row)->isSelected());
}

// Positions count through the whole picture table, not the narrowed view, and entries not listed
// lose their mark.
void G70300Ctrl::selectList(QList<int> positions)
{
    if (m_table)
        m_table->selectByIndexList(positions);
}

void G70300Ctrl::enterPressed(QListWidgetItem* item)
{
    if (!item)
        return;
    item->setSelected(!item->isSelected());
    // selectList() works on the list's current row, so the toggled item is expected to be the
    // current one.
    selectList();
}

// ---- narrowing ---------------------------------------------------------------------------

void G70300Ctrl::showCount(int count)
{
    showMessage(QLatin1String(count == 0 ? kNothingFound : kGuidance));
}

// Toggles a range: choosing a marked one lifts the filter, choosing another one moves the mark and
// filters anew. A null item, as from a press beside the entries, is ignored.
void G70300Ctrl::updateYohinNoSelection(int index, QListWidgetItem* item)
{
    if (!item || index < 0)
        return;
    if (item->isSelected()) {
        item->setSelected(false);
        showMessage(QLatin1String(kGuidance));
        m_table->resetFilter(true);
    } else {
        m_ranges->clearSelection();
        item->setSelected(true);
        // Index 2 stands for 011 to 015, so it filters from 5 * 2 + 1 = 11 for 5 numbers.
        showCount(m_table->filterByPicNum(5 * index + 1, 5));
    }
    // NoUpdate moves the cursor without touching the mark that was just set or removed.
    m_ranges->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    m_ranges->setFocus();
}

void G70300Ctrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    if (!name.startsWith(QLatin1String("BT")) || !m_table)
        return;
    const int n = name.mid(2).toInt();
    if (n < 1 || n > 12)
        return;
    // A name filter replaces a range filter, so no range may stay marked.
    m_ranges->clearSelection();
    if (n == 1) {
        m_table->resetFilter(true);
        showCount(m_table->shownCount());
    } else {
        // BT002 takes the first kana, at index 0, and BT012 the last, at index 10.
        showCount(m_table->filterByName(QString::fromUtf8(kKana[n - 2])));
    }
    button.setFocus();
}

void G70300Ctrl::clearAll()
{
    m_ranges->clearSelection();
    m_names->clearSelection();
    // Only the marks of the mode shown are removed; those of the other mode remain and still count
    // in goOn().
    m_table->clearModeSelection();
    m_table->resetFilter(true);
    showCount(m_table->shownCount());
}

// ---- going on ----------------------------------------------------------------------------

void G70300Ctrl::goOn(const char* screen)
{
    CommonData* d = CommonData::instance();
    // This gathers from both modes and regardless of a filter, so marked entries that are out of
    // view go along too.
    m_table->getSelected(d->selectedAccessories);
    if (d->selectedAccessories.isEmpty()) {
        showMessage(QLatin1String(kNothingSelected));
        return;
    }
    if (qstrcmp(screen, "G70400") == 0 && accessory::carFile("F103").isEmpty())
        return;
    openKmainScreen(this, QLatin1String(screen), 1, 0);
}

void G70300Ctrl::fkeyEvent(int key)
{
    // The picture table and the name list forward their keys here directly, so the enabled state
    // has to be checked at this point.
    if (!m_table || !accessory::keyEnabled(this, key))
        return;
    switch (key) {
    case 1:
        clearAll();
        break;
    case 2:
        setMode(true);
        break;
    case 3:
        setMode(false);
        break;
    case 9:
        goOn("G70400");
        break;
    case 10:
        goOn("G70500");
        break;
    default:
        break;
    }
}

void G70300Ctrl::menuEvent(int itemId)
{
    accessory::menuItem(this, itemId,
                        {{ItemClear, 1}, {ItemSingle, 2}, {ItemSets, 3}, {ItemSelected, 9}, {ItemConfirm, 10}});
}

void G70300Ctrl::escapePressed() { prevscreen(0); }

void G70300Ctrl::homePressed()
{
    accessory::endCarOrder();
    gotoStartScreen();
}

void G70300Ctrl::enterPressed()
{
    if (m_focusName != QLatin1String("listBox1") || !m_ranges)
        return;
    const int row = m_ranges->currentRow();
    // Without a current row this passes -1 and a null item, which updateYohinNoSelection()
    // ignores.
    updateYohinNoSelection(row, m_ranges->item(row));
}

void G70300Ctrl::focusChanged(QWidget* widget, bool in)
{
    // Only gaining the focus is recorded, so the name of the last focused widget stays known after
    // it loses the focus.
    if (in && widget)
        m_focusName = widget->objectName();
}

void G70300Ctrl::screenRestored(QString from)
{
    if (from == QLatin1String("G70500") || from == QLatin1String("G70400"))
        showMessage(QLatin1String(kGuidance));
    if (m_table) {
        // The other screens hold pointers to the same entries, so the marks are drawn again from
        // them; -1 keeps the scroll position.
        m_table->showFromLine(-1, true);
        m_table->focusCellNum(0);
    }
}
