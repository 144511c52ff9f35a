/*
 * Shows the model candidates of the common data in two tables that act as one: the model columns
 * in table1, the 21 feature symbols in table2. The constructor picks the menus from the caller and
 * the search state, then dispTable fills both tables; the two currentChanged slots keep their rows
 * in step. rowCandidates maps the current row back to its candidates, which F10 writes into the
 * common data before returning to the vehicle input; F3 opens the feature-symbol list for the
 * first of them. That mapping needs hiding and rowKeys just as dispTable left them.
 */
#include "G30130Ctrl.h"

#include "G30130.h"

#include "ButtonBar.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "PartListCommon.h"
#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "VehicleLists.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"

#include "qem_src1.h"

#include "Codec.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

KALDOR_KMAIN_SCREEN(G30130, G30130, G30130Ctrl)

namespace {

const char kScreenId[] = "G30130";
// A productionTo with this value is shown and printed as blanks behind the dash.
const char kOpenEnd[] = "999999";

bool isVehicleInput(const QString& id)
{
    return id == QLatin1String("G30100") || id == QLatin1String("G30101");
}

QByteArray spaces(int n) { return QByteArray(n, ' '); }

} // namespace

G30130Ctrl::G30130Ctrl(WindowBase* window) : WindowBaseController(window)
{
    MiscUtil::setWaitCursor(true);
    CommonData* data = CommonData::instance();
    syncedRow = -1;
    callerName = currentScreenName();
    data->modelListEscaped = false;
    returnedFromFeatureList = false;

    table1 = form() ? form()->findChild<Table2*>(QStringLiteral("table1")) : nullptr;
    table2 = form() ? form()->findChild<Table2*>(QStringLiteral("table2")) : nullptr;
    if (!table1 || !table2) {
        MiscUtil::setWaitCursor(false);
        return;
    }
    table1->clearSelection(true);
    table2->clearSelection(true);
    table2->setRepaintOnScroll(true);
    table1->setMinimumWidth(520);
    table1->setColumnWidth(0, 90);
    table1->setColumnWidth(2, 105);
    table1->setColumnWidth(3, 130);
    for (int c = 0; c < 4; ++c) {
        table1->setColumnStretchable(c, false);
        table1->setColumnReadOnly(c, true);
    }
    for (int c = 0; c < 21; ++c) {
        table2->setColumnWidth(c, 50);
        table2->setColumnStretchable(c, false);
        table2->setColumnReadOnly(c, true);
    }
    if (QWidget* l = form()->findChild<QWidget*>(QStringLiteral("LB007")))
        l->hide();

    // Connected before the tables are filled, so that the first setCurrentCell at the end already
    // takes table2 along.
    connect(table1, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { currentChangedTable1(row, col); });
    connect(table2, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { currentChangedTable2(row, col); });
    for (Table2* t : {table1, table2}) {
        SpecialTableHandler* h = createSpecialTableHandler(t, SpecialTableHandler::KeepSelection);
        if (h)
            h->immediateClicks = true;
        // On the tables themselves, not on their viewports: the clicks on
        // the rows still reach the key catcher there.
        t->installEventFilter(this);
    }
    installEventFilter(this);

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    qDebug("G30130Ctrl::nState=[%d]---------------", data->vehicleSearchState);
    const int state = data->vehicleSearchState;
    // Back is barred while a search result is pending, and when a vehicle input opened the list in
    // state 3 or 6, or in state 1 without a frame hit. From G30100 in state 1 with
    // frameSearchFound set, only a pending result bars it; the same holds for callers other than
    // the vehicle inputs, whatever the state.
    backAllowed = !(data->searchResultPending
                    || (isVehicleInput(callerName)
                        && (state == 3 || state == 6 || (state == 1 && !data->frameSearchFound))));
    if (backAllowed)
        addMenu(QStringLiteral("MN200"), BackMenu);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    const bool fromFeatureList = callerName == QLatin1String("G30120");
    if (!fromFeatureList)
        addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemFeatures);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemComplete);
    if (backAllowed)
        addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    if (fromFeatureList)
        if (ButtonBar* bar = getButtonBar()) {
            bar->setButtonEnabled(3, false);
            bar->setButtonText(3, QString(), false);
        }
    showMessage(QStringLiteral("MG301300"));

    table1->setColumnLabels({tr("VIN"), tr("車両型式"), tr("搭載エンジン"), tr("生産期間")});
    QStringList numbers;
    for (int i = 1; i <= 21; ++i)
        numbers << QStringLiteral("(%1)").arg(i);
    table2->setColumnLabels(numbers);

    if (!data->modelCandidates.isEmpty())
        dispTable();
    table1->setFocus();
    if (table1->numRows() > 0)
        table1->setCurrentCell(0, 0);
    selectBoth(0);
    MiscUtil::setWaitCursor(false);
}

G30130Ctrl::~G30130Ctrl() { qWarning("~G30130Ctrl"); }

// Candidates with the same key share one row while hiding is on. Designation number, catalogue
// code, extraCode and production period are left out, so candidates that differ only in these fall
// together.
QString G30130Ctrl::rowKey(const QEM_ShakataJohoRec& m)
{
    return m.modelCode + m.frameCode + m.codes10.value(0) + m.codes10.value(1) + m.featureSymbols.join(QString());
}

void G30130Ctrl::selectBoth(int row)
{
    if (!table1 || !table2 || row < 0 || row >= table1->numRows())
        return;
    for (Table2* t : {table1, table2})
        if (SpecialTableHandler* h = getSpecialTableHandler(t))
            h->selectRow(row);
}

// Fills both tables from modelCandidates. With hiding on, a candidate whose key was seen before is
// skipped and row does not advance, so that rowKeys has one entry per row: keys A, A, B give two
// rows, with A at index 0 and B at index 1.
void G30130Ctrl::dispTable()
{
    if (!table1 || !table2)
        return;
    CommonData* d = CommonData::instance();
    // Read before the row count changes. A table without rows has no row height, and the default
    // of the header serves instead.
    const int baseHeight = table1->rowHeight(0) > 0 ? table1->rowHeight(0) : table1->verticalHeader()->defaultSectionSize();
    if (!d->catalogCodeList.isEmpty()) {
        const QStringList* lists[4] = {&d->catalogCodeList, &d->carNameList, &d->catalogPeriodFromList,
                                       &d->catalogPeriodToList};
        const char* const names[4] = {"LB001_NOBG", "LB002_NOBG", "LB003_NOBG", "LB004_NOBG"};
        for (int i = 0; i < 4; ++i)
            if (auto* l = form()->findChild<QLabel*>(QLatin1String(names[i])))
                l->setText(lists[i]->value(0));
    }
    hiding = d->modelListNoFixedDesignation;
    rowKeys.clear();
    const int n = int(d->modelCandidates.size());
    table1->setNumRows(n);
    table2->setNumRows(n);
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int leftTop = int(Qt::AlignLeft | Qt::AlignTop);
    int row = 0;
    for (const QEM_ShakataJohoRec& m : qAsConst(d->modelCandidates)) {
        if (hiding) {
            const QString key = rowKey(m);
            if (rowKeys.contains(key))
                continue;
            rowKeys << key;
        }
        QString engine = m.codes10.value(0).trimmed();
        QString tail;
        if (!m.codes10.value(1).trimmed().isEmpty()) {
            // A second engine code makes the row higher, 20 becoming 36. The other cells get an
            // empty second line, so that their text stays level with the first engine code.
            engine = m.codes10.value(0) + QLatin1Char('\n') + m.codes10.value(1);
            tail = QStringLiteral("\n");
            const int h = int(baseHeight * 1.8);
            table1->setRowHeight(row, h);
            table2->setRowHeight(row, h);
        } else {
            table1->setRowHeight(row, baseHeight);
            table2->setRowHeight(row, baseHeight);
        }
        const QString to = m.productionTo == QLatin1String(kOpenEnd) ? QString(6, QLatin1Char(' ')) : m.productionTo;
        // The designation number stays blank while hiding, as one row may stand for several.
        const QString texts[4] = {hiding ? QString() : m.designationNo, m.modelCode, engine,
                                  m.productionFrom + QLatin1Char('-') + to};
        for (int c = 0; c < 4; ++c)
            table1->setItem(row, c,
                            new FormattedTableItem(table1, QTableItem::Never, c == 2 ? texts[c] : texts[c] + tail, left));
        for (int k = 0; k < 21; ++k)
            table2->setItem(row, k,
                            new FormattedTableItem(table2, QTableItem::Never, m.featureSymbols.value(k) + tail, leftTop));
        ++row;
    }
    if (hiding) {
        table1->setNumRows(int(rowKeys.size()));
        table2->setNumRows(int(rowKeys.size()));
    }
}

// ---- the current rows of the two tables ---------------------------------------------------

void G30130Ctrl::currentChangedTable1(int row, int)
{
    if (row < 0)
        return;
    if (SpecialTableHandler* h = getSpecialTableHandler(table1))
        h->selectRow(row);
    // syncedRow is set before the other table moves, because setCurrentCell calls its slot at
    // once. Going to row 3, column 2 here runs currentChangedTable2 with row 3, which finds
    // syncedRow at 3 and stops. Without that, it would send table1 back to column 0.
    if (row != syncedRow) {
        syncedRow = row;
        table2->setCurrentCell(row, 0);
    }
}

void G30130Ctrl::currentChangedTable2(int row, int)
{
    if (row < 0)
        return;
    if (SpecialTableHandler* h = getSpecialTableHandler(table2))
        h->selectRow(row);
    if (row != syncedRow) {
        syncedRow = row;
        table1->setCurrentCell(row, 0);
    }
}

bool G30130Ctrl::rowChosen()
{
    if (table1 && table2 && table1->numSelectedRows() > 0 && table2->numSelectedRows() > 0)
        return true;
    showMessage(QStringLiteral("ME301301"));
    return false;
}

// With hiding off, row and candidate index are the same and one candidate comes back. With hiding
// on, the key of the row collects its candidates, so three with one key come back together. Empty
// when there is no current row.
QList<QEM_ShakataJohoRec> G30130Ctrl::rowCandidates() const
{
    const CommonData* d = CommonData::instance();
    const int row = table1 ? table1->currentRow() : -1;
    QList<QEM_ShakataJohoRec> out;
    if (row < 0)
        return out;
    if (!hiding) {
        if (row < d->modelCandidates.size())
            out << d->modelCandidates.at(row);
        return out;
    }
    const QString key = rowKeys.value(row);
    for (const QEM_ShakataJohoRec& m : d->modelCandidates)
        if (rowKey(m) == key)
            out << m;
    return out;
}

// ---- taking a model -------------------------------------------------------------------------

void G30130Ctrl::collectModelValues(const QEM_ShakataJohoRec& m, bool firstChosen, bool hide, ModelValues& v) const
{
    // Called for each candidate of the row in turn. Catalogue codes and extraCode values gather
    // over all of them without repeats: catalogues X, X, Y leave X and Y.
    if (!v.catalogs.contains(m.catalogCode))
        v.catalogs << m.catalogCode;
    if (!v.variants.contains(m.extraCode))
        v.variants << m.extraCode;
    if (!hide)
        v.designations << m.designationNo;
    // The remaining values are taken from the first candidate alone, so frameModel and the
    // production period are its own even when others in the row differ.
    if (!firstChosen)
        return;
    v.modelCodes << m.modelCode;
    v.frameModels << m.frameModel;
    v.suffixes << m.frameCode;
    v.from << m.productionFrom;
    v.to << m.productionTo;
    // Two engine codes and 21 symbols fill the 23 slots of featureCodeList in order. value() keeps
    // the count at 23 when a record has fewer.
    for (int i = 0; i < 2; ++i)
        v.symbols << m.codes10.value(i);
    for (int i = 0; i < 21; ++i)
        v.symbols << m.featureSymbols.value(i);
}

// Replaces the lists of the common data by the values of the current row. rowCandidates returns
// copies, so modelCandidates can be overwritten while chosen is still in use. Nothing changes when
// the row has no candidates.
void G30130Ctrl::setCommonData()
{
    CommonData* d = CommonData::instance();
    const QList<QEM_ShakataJohoRec> chosen = rowCandidates();
    if (chosen.isEmpty())
        return;
    ModelValues v;
    for (int i = 0; i < chosen.size(); ++i)
        collectModelValues(chosen.at(i), i == 0, hiding, v);
    d->modelCandidates = chosen;
    d->catalogCodeList = v.catalogs;
    d->designationList = v.designations;
    d->modelCodeList = v.modelCodes;
    d->frameModelList = v.frameModels;
    d->modelVariantList = v.variants;
    d->modelCodeSuffixList = v.suffixes;
    d->periodFromList = v.from;
    d->periodToList = v.to;
    d->featureCodeList = v.symbols;
}

void G30130Ctrl::fkeyEvent(int key)
{
    if (key == 3) {
        if (callerName != QLatin1String("G30120"))
            openFeatureList();
        return;
    }
    if (key != 10 || !rowChosen())
        return;
    setCommonData();
    // A vehicleInputText that is not empty chooses the way back with a rebuilt vehicle input;
    // otherwise the pooled one opens.
    vehiclelists::openVehicleInput(this, !CommonData::instance()->vehicleInputText.isEmpty());
}

// Opens G30120 for the first candidate of the row. That screen reads the catalogue and the CD
// number from the first entries of their lists and the symbols to mark from featureCodeList, so
// all three are set before it opens. Code 1000 from the CD lookup ends the attempt.
void G30130Ctrl::openFeatureList()
{
    if (!rowChosen())
        return;
    const QList<QEM_ShakataJohoRec> chosen = rowCandidates();
    if (chosen.isEmpty())
        return;
    const QEM_ShakataJohoRec m = chosen.first();
    CommonData* d = CommonData::instance();
    // Tells screenRestored to clear the catalogue and CD lists that are set here.
    returnedFromFeatureList = true;
    d->catalogCodeList = QStringList{m.catalogCode};
    QString cd;
    const QByteArray key = kaldor::encode8(m.catalogCode);
    QEM_GetCdNo(key.constData(), cd);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000)
        return;
    d->cdNumberList = QStringList{cd};
    QStringList symbols;
    for (int i = 0; i < 2; ++i)
        symbols << m.codes10.value(i);
    for (int i = 0; i < 21; ++i)
        symbols << m.featureSymbols.value(i);
    d->featureCodeList = symbols;
    openKmainScreen(this, QStringLiteral("G30120"), 1, 0);
}

// Selects the current row first, as F10 insists on a selection in both tables. A double click
// takes the same way.
void G30130Ctrl::enterPressed()
{
    if (table1 && table1->currentRow() >= 0)
        selectBoth(table1->currentRow());
    fkeyEvent(10);
}

// modelListEscaped makes G30120, when it is shown again, put back the candidates it saved. It is
// set even where going back is barred; the feature symbols are cleared only when the screen really
// goes back.
void G30130Ctrl::escapePressed()
{
    CommonData* d = CommonData::instance();
    d->modelListEscaped = true;
    if (!backAllowed)
        return;
    d->featureCodeList.clear();
    prevscreen(0);
}

void G30130Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemFeatures: fkeyEvent(3); break;
    case ItemComplete: fkeyEvent(10); break;
    case ItemBack: escapePressed(); break;
    default: vehiclelists::printMenuItem(this, itemId, QStringLiteral("MB301301"), [this] { printText(); }); break;
    }
}

void G30130Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) { enterPressed(); }
void G30130Ctrl::buttonClicked(QPushButton&) {}
void G30130Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}

void G30130Ctrl::screenRestored(QString)
{
    if (returnedFromFeatureList) {
        returnedFromFeatureList = false;
        CommonData* d = CommonData::instance();
        d->catalogCodeList.clear();
        d->cdNumberList.clear();
    }
    for (Table2* t : {table1, table2})
        if (t)
            t->viewport()->update();
}

// The arrows scroll the feature table sideways by the width of its first column, although the
// focus belongs to the model table. QScrollBar keeps the value within its range at either end.
void G30130Ctrl::arrowPressed(QKeyEvent* event)
{
    if (!table2)
        return;
    const int step = table2->columnWidth(0);
    QScrollBar* bar = table2->horizontalScrollBar();
    bar->setValue(bar->value() + (event->key() == Qt::Key_Left ? -step : step));
}

bool G30130Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (!table1 || !table2)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            arrowPressed(key);
            // Consumed here, so that the arrows do not also move the current cell of the model
            // table.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        table1->setHighlightCurrentLine(event->type() == QEvent::FocusIn);
        table2->setHighlightCurrentLine(event->type() == QEvent::FocusIn);
        break;
    default: break;
    }
    // The feature table takes no focus: whatever reaches it hands the
    // focus to the model table (only while this screen shows).
    if (watched == table2 && table1->isVisible() && !table1->hasFocus()
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::Wheel || event->type() == QEvent::Enter))
        table1->setFocus();
    return false;
}

// ---- print ---------------------------------------------------------------------------------

QByteArray G30130Ctrl::printContent()
{
    using partlists::field;
    auto labelText = [this](const char* name) {
        auto* l = form() ? form()->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return l ? l->text() : QString();
    };
    auto headerText = [this](int c) {
        QTableWidgetItem* h = table1 ? table1->horizontalHeaderItem(c) : nullptr;
        return h ? h->text() : QString();
    };
    QByteArray out = partlists::printHead(this, 121);
    out += field(labelText("LB005"), 22) + field(labelText("LB006"), 31) + kaldor::encode8(headerText(3)) + "\n";
    out += field(labelText("LB001_NOBG"), 22) + field(labelText("LB002_NOBG"), 31)
           + kaldor::encode8(labelText("LB003_NOBG")).rightJustified(6, ' ') + "-"
           + kaldor::encode8(labelText("LB004_NOBG")).rightJustified(6, ' ') + "\n\n";
    // The same four widths, 71 characters in all, return in the list below as text plus blanks: 9
    // + 5 = 14, 20 + 4 = 24, 10 + 5 = 15, and 18 for the period.
    const int widths[4] = {14, 24, 15, 18};
    for (int c = 0; c < 4; ++c)
        out += field(headerText(c), widths[c]);
    out += field(labelText("LB007"), 55) + "\n</head>\n<list>\n";
    // Goes over the candidates, not the table rows, so those that share a row print singly. Each
    // takes three lines.
    for (const QEM_ShakataJohoRec& m : qAsConst(CommonData::instance()->modelCandidates)) {
        out += field(m.designationNo, 9) + spaces(5);
        out += field(m.modelCode, 20) + spaces(4);
        out += field(m.codes10.value(0), 10) + spaces(5);
        // Both forms take 18 characters: 6 + 1 + 11 without an end, 6 + 1 + 6 + 5 with one.
        if (m.productionTo == QLatin1String(kOpenEnd))
            out += field(m.productionFrom, 6) + "-" + spaces(11);
        else
            out += field(m.productionFrom, 6) + "-" + kaldor::encode8(m.productionTo).rightJustified(6, ' ') + spaces(5);
        for (int k = 0; k < 21; ++k) {
            // The symbols print in sevens. The second and third lines start with 71 blanks to
            // reach the symbol columns; a second engine code goes 38 characters in (14 + 24),
            // under the first one, and its field of 33 makes up the 71.
            if (k == 7) {
                out += "\n";
                const QString second = m.codes10.value(1);
                out += second.trimmed().isEmpty() ? spaces(71) : spaces(38) + field(second, 33);
            } else if (k == 14) {
                out += "\n" + spaces(71);
            }
            out += field(m.featureSymbols.value(k), 5) + spaces(3);
        }
        out += "\n";
    }
    out += "</list>";
    return out;
}

void G30130Ctrl::printText()
{
    // The print program starts only once the whole file is written.
    partlists::printList(this, QLatin1String(kScreenId), printContent(), QStringLiteral("ME301302"));
}
