/*
 * Looks up the catalogues that fit the search held in CommonData and either stores the result at
 * once or lists it for the user to choose a row. The constructor picks the query from the calling
 * screen and vehicleSearchState, then passes on through judgResultDisp, which can show the table,
 * or judgResultSet, which only stores records. Chosen catalogues reach other screens through
 * parallel lists in CommonData, where one index stands for one catalogue. Table rows match
 * catalogList by index, so the two have to change together. Enter, double click and the function
 * keys end in takeRow or openSideScreen.
 */
#include "G30110Ctrl.h"

#include "G30110.h"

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

#include "Clock.h"
#include "Codec.h"

#include <QEvent>
#include <QLineEdit>

KALDOR_KMAIN_SCREEN(G30110, G30110, G30110Ctrl)

namespace {

const char kGuidance[] = "MG301100";
const char kScreenId[] = "G30110";


// Both names count as the same caller; the constructor falls back to one or the other depending on
// the package.
bool isVehicleInput(const QString& id)
{
    return id == QLatin1String("G30100") || id == QLatin1String("G30101");
}

// A cell of the catalogue-code column with a background of its own.
class ColoredTableItem : public QTableItem {
public:
    // The text goes to the base item, while colour and alignment stay here and are handed out
    // through the overrides below.
    ColoredTableItem(QTable* table, EditType editType, const QColor& colour, int alignment, const QString& text)
        : QTableItem(table, editType, text), m_colour(colour), m_alignment(alignment) {}
    int alignment() const override { return m_alignment; }
    QVariant data(int role) const override
    {
        // Only the background is answered here; text and the other roles still come from the base
        // item.
        if (role == Qt::BackgroundRole)
            return QBrush(m_colour);
        return QTableItem::data(role);
    }
    // Copies as the derived type, since a plain base copy would lose the colour and the alignment.
    QTableWidgetItem* clone() const override { return new ColoredTableItem(*this); }

private:
    QColor m_colour;
    int m_alignment;
};

} // namespace

// Runs the whole search while the screen is being built. Several branches leave the screen again
// before it has shown a list, so each failed lookup returns directly after leaving and no later
// step fills the lists again.
G30110Ctrl::G30110Ctrl(WindowBase* window) : WindowBaseController(window)
{
    CommonData* data = CommonData::instance();
    // A filled vehicleInputText marks a replay: the earlier input screens are deleted first, and
    // leaveToVehicleInput later opens the input anew instead of going back.
    const bool replay = !data->vehicleInputText.isEmpty();
    if (replay)
        for (const char* id : {"G30100", "G30101", "G50100"})
            deleteScreen(QLatin1String(id));

    data->catalogListEscaped = false;
    table1 = form() ? form()->findChild<Table2*>(QStringLiteral("table1")) : nullptr;
    if (table1) {
        // The handler has to exist before rows are filled, because currentChanged asks for it to
        // select the row.
        createSpecialTableHandler(table1, SpecialTableHandler::KeepSelection);
        table1->setNumCols(6);
        table1->setColumnLabels({tr("ｶﾀﾛｸﾞｺｰﾄﾞ"), tr("車名"), tr("適用期間"), tr("代表型式"), tr("ｶﾀﾛｸﾞ発行年月"),
                                 tr("収録番号")});
        // The -1 leaves column 3 with the table's own width and stretch setting. The other five
        // columns are fixed and take 85 + 185 + 130 + 110 + 70 = 580 pixels.
        const int widths[6] = {85, 185, 130, -1, 110, 70};
        for (int c = 0; c < 6; ++c) {
            if (widths[c] > 0) {
                table1->setColumnWidth(c, widths[c]);
                table1->setColumnStretchable(c, false);
            }
            table1->setColumnReadOnly(c, true);
        }
        // Connected before the table is filled, so that the setCurrentCell call in setListTable
        // already selects the starting row through currentChanged.
        connect(table1, &QTableWidget::currentCellChanged, this,
                [this](int row, int col, int, int) { currentChanged(row, col); });
        table1->installEventFilter(this);
    }
    installEventFilter(this);

    // Kept in a member because clearItem and setList also depend on it, long after construction.
    caller = currentScreenName();
    // Without a name no branch below would match. The package picks the input screen that stands
    // in, so a replay takes the vehicle input path.
    if (replay && caller.isEmpty())
        caller = isDomesticPackage() ? QStringLiteral("G30100") : QStringLiteral("G30101");

    const int state = data->vehicleSearchState;
    // The items for keys 3 and 4 are left out for G20200, and for a vehicle input in state 1 or 3.
    const bool listKeys = caller != QLatin1String("G20200") && !(isVehicleInput(caller) && (state == 1 || state == 3));
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    if (listKeys) {
        addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemFeatures);
        addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemModels);
    }
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemComplete);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    showMessage(QLatin1String(kGuidance));

    // These are copies, so clearItem can empty the shared lists without changing the arguments of
    // the query.
    const QString code = data->catalogCodeList.value(0);
    const QStringList names = data->carNameList;
    const QStringList cds = data->cdNumberList;
    // Restricted catalogues can be taken on the domestic package and where
    // the environment names a known CD area.
    const int area = getCDAreaVer();
    // Has to be set before any result is judged: judgResultDisp, setListTable, takableRow and
    // currentChanged all read it to decide whether restricted rows count.
    cdAreaVersionValid = isDomesticPackage() || (area >= 1 && area <= 4);

    if (isVehicleInput(caller)) {
        if (state == 10 || state == 11 || state == 12) {
            // State 10 queries with kind 1, state 11 with kind 0 and state 12 with kind 2.
            const int kind = state == 10 ? 1 : state == 11 ? 0 : 2;
            if (!lookUp(code, names, cds, kind)) {
                clearAndLeave();
                return;
            }
            judgResultDisp();
        } else if (state == 5) {
            // The loop needs its own copies, because clearItem and judgResultSet change the shared
            // lists while it runs.
            const QStringList codes = data->catalogCodeList;
            const QStringList codeCds = data->cdNumberList;
            clearItem();
            for (int i = 0; i < codes.size(); ++i) {
                // Only the first six characters of each code go into the query, together with the
                // CD number at the same index.
                if (!lookUp(codes.at(i).left(6), QStringList(), QStringList{codeCds.value(i)}, 0)) {
                    clearAndLeave();
                    return;
                }
                judgResultSet();
            }
            catalogList = distinctListRecords();
            setListTable();
        } else if (state == 1 || state == 3) {
            QStringList codes, codeCds;
            // Drops repeated codes but keeps each remaining code paired with its CD number. For
            // codes A, B, A the CD numbers at index 0 and 1 are used and the one at index 2 is
            // ignored.
            for (int i = 0; i < data->catalogCodeList.size(); ++i)
                if (!codes.contains(data->catalogCodeList.at(i))) {
                    codes << data->catalogCodeList.at(i);
                    codeCds << data->cdNumberList.value(i);
                }
            // In these states setListfor appends, so the lists have to be emptied once before the
            // loop; otherwise the input codes would stay in front of the results.
            clearItem();
            for (int i = 0; i < codes.size(); ++i) {
                if (!lookUp(codes.at(i), QStringList(), QStringList{codeCds.at(i)}, 0)) {
                    clearAndLeave();
                    return;
                }
                judgResultSet();
            }
            if (data->catalogCodeList.isEmpty())
                clearItem();
            if (data->catalogCodeList.size() > 1) {
                // catalogList has to hold the gathered records before the table is drawn, because
                // takableRow later reads the chosen row from it.
                catalogList = distinctListRecords();
                setListTable();
                disableListKeys();
            }
        } else {
            if (!lookUp(code, names, cds, 0)) {
                clearAndLeave();
                return;
            }
            judgResultSet();
        }
    } else if (caller == QLatin1String("G20200")) {
        // Neither one catalogue nor one car name: every catalogue of the CDs.
        int kind = 2;
        // One code gives kind 0, and no code with one car name gives kind 1. Two codes, or no code
        // with three names, stay at kind 2.
        if (data->catalogCodeList.size() == 1)
            kind = 0;
        else if (data->catalogCodeList.isEmpty() && data->carNameList.size() == 1)
            kind = 1;
        if (!lookUp(code, names, cds, kind)) {
            // Goes straight back to the caller, whatever vehicleInputText holds, unlike
            // clearAndLeave.
            clearItem();
            prevscreen(0);
            return;
        }
        judgResultDisp();
        // More than one record means that judgResultDisp has drawn the table and the screen stays
        // open.
        if (catalogList.size() > 1)
            disableListKeys();
    } else if (caller == QLatin1String("G20100") || caller == QLatin1String("G20300")) {
        if (!lookUp(code, names, cds, 2)) {
            clearItem();
            prevscreen(0);
            return;
        }
        judgResultSet();
    } else if (caller == QLatin1String("G30130")) {
        if (!lookUp(code, names, cds, 0)) {
            clearAndLeave();
            return;
        }
        judgResultSet();
    }
}

G30110Ctrl::~G30110Ctrl() = default;

// Fills catalogList and returns false when the error status is 1000; the error details are then in
// the three error members. It does not leave the screen itself, so the caller has to act on false.
// An empty result is not a failure and is handled by the judging methods.
bool G30110Ctrl::lookUp(const QString& code, const QStringList& names, const QStringList& cds, int kind)
{
    // The encoded key needs a name of its own, because constData points into it and it must live
    // until the query returns.
    const QByteArray key = kaldor::encode8(code);
    QEM_GetCatalogList(key.constData(), names, cds, true, kind, catalogList);
    return QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) != 1000;
}

// Rebuilds records from the parallel lists, keeping the first entry of each code. Codes A, B, A
// give two records, from index 0 and 1. A list shorter than the code list yields empty strings,
// because value() tolerates an index past the end.
QList<CShamei> G30110Ctrl::distinctListRecords() const
{
    const CommonData* d = CommonData::instance();
    QList<CShamei> out;
    QStringList seen;
    for (int i = 0; i < d->catalogCodeList.size(); ++i) {
        const QString code = d->catalogCodeList.at(i);
        if (seen.contains(code))
            continue;
        seen << code;
        out << CShamei(QString(), d->carNameList.value(i), code, d->representativeModelList.value(i),
                       d->catalogPeriodFromList.value(i), d->catalogPeriodToList.value(i), d->cdNumberList.value(i),
                       d->catalogIssueList.value(i), d->catalogRestrictionList.value(i),
                       d->partNarrowingClassList.value(i));
    }
    return out;
}

// Takes away both ways to the side screens, the keys 3 and 4 and their menu items. Either bar may
// be absent and is then skipped.
void G30110Ctrl::disableListKeys()
{
    if (ButtonBar* bar = getButtonBar())
        for (int k : {3, 4}) {
            bar->setButtonEnabled(k, false);
            bar->setButtonText(k, QString(), false);
        }
    if (MenuBar* mb = getMenuBar()) {
        mb->setItemVisible(FunctionMenu, ItemFeatures, false);
        mb->setItemVisible(FunctionMenu, ItemModels, false);
    }
}

// ---- the catalogue lists of the common data ---------------------------------------------

void G30110Ctrl::clearItem()
{
    CommonData* d = CommonData::instance();
    for (QStringList* l : {&d->catalogCodeList, &d->carNameList, &d->representativeModelList,
                           &d->catalogPeriodFromList, &d->catalogPeriodToList, &d->cdNumberList,
                           &d->catalogIssueList, &d->catalogRestrictionList, &d->partNarrowingClassList})
        l->clear();
    // The new part-number list reads the period of the catalogue chosen
    // for it from the vehicle lists.
    if (caller == QLatin1String("G20200")) {
        d->periodFromList.clear();
        d->periodToList.clear();
    }
}

// Appends one record to each of the nine lists, so its fields share one index. A caller that wants
// this record alone has to call clearItem first. The record is read from catalogList, which
// clearItem leaves untouched, so the pointer outlives that call.
void G30110Ctrl::setList(const CShamei* r)
{
    CommonData* d = CommonData::instance();
    d->catalogCodeList << r->catalogCode;
    d->carNameList << r->carName;
    d->representativeModelList << r->representativeModel;
    d->catalogPeriodFromList << r->periodFrom;
    d->catalogPeriodToList << r->periodTo;
    d->cdNumberList << r->cdNumber;
    d->catalogIssueList << r->issueMonth;
    d->catalogRestrictionList << r->restrictionFlag;
    d->partNarrowingClassList << r->narrowingClass;
    // Matches the extra clearing in clearItem; for other callers the vehicle period lists are
    // neither cleared nor filled here.
    if (caller == QLatin1String("G20200")) {
        d->periodFromList << r->periodFrom;
        d->periodToList << r->periodTo;
    }
}

void G30110Ctrl::setListfor()
{
    const int state = CommonData::instance()->vehicleSearchState;
    // States 1 and 3 collect over several lookups and therefore append; the others replace what
    // was stored. In state 1, two codes with one record each leave two entries.
    if (state != 1 && state != 3)
        clearItem();
    for (const CShamei& r : qAsConst(catalogList))
        setList(&r);
}

// No record clears the lists and leaves, one record is taken without asking, and two or more are
// shown for a choice.
void G30110Ctrl::judgResultDisp()
{
    if (catalogList.isEmpty()) {
        clearAndLeave();
        return;
    }
    if (catalogList.size() == 1) {
        // A single restricted catalogue that may not be taken leaves the lists empty, so the next
        // screen finds no catalogue.
        if (!cdAreaVersionValid && catalogList.first().restrictionFlag == QLatin1String("1"))
            clearItem();
        else
            setListfor();
        leaveToVehicleInput();
        return;
    }
    setListTable();
}

// Stores all records found without letting the user choose, and goes back only when no collecting
// loop is running and no replay is under way.
void G30110Ctrl::judgResultSet()
{
    const CommonData* d = CommonData::instance();
    const int state = d->vehicleSearchState;
    const bool collecting = state == 1 || state == 3 || state == 5;
    if (catalogList.isEmpty()) {
        // While collecting, a code without records is passed over so that the loop can go on to
        // the next one.
        if (!collecting)
            clearAndLeave();
        return;
    }
    setListfor();
    if (collecting || !d->vehicleInputText.isEmpty())
        return;
    prevscreen(0);
}

// Draws catalogList with one row per record in the same order, then puts the cursor on a row that
// can be taken, if there is one.
void G30110Ctrl::setListTable()
{
    if (!table1)
        return;
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int leftTop = int(Qt::AlignLeft | Qt::AlignTop);
    table1->setNumRows(int(catalogList.size()));
    int remembered = -1;
    for (int row = 0; row < catalogList.size(); ++row) {
        const CShamei& r = catalogList.at(row);
        // The period is joined into one cell: 199801 and 200012 become 199801-200012, and an empty
        // end leaves 199801- with nothing after it.
        const QString texts[6] = {r.catalogCode, r.carName, r.periodFrom + QLatin1Char('-') + r.periodTo,
                                  r.representativeModel, r.issueMonth, r.cdNumber};
        for (int c = 0; c < 6; ++c)
            table1->setItem(row, c, new FormattedTableItem(table1, QTableItem::Never, texts[c], left));
        // Class 0 gets a yellow code cell and class 1 a white one, replacing the plain item just
        // set in column 0. Other values keep the plain item.
        if (r.narrowingClass == QLatin1String("0") || r.narrowingClass == QLatin1String("1")) {
            const QColor colour = r.narrowingClass == QLatin1String("0") ? QColor(Qt::yellow) : QColor(Qt::white);
            table1->setItem(row, 0, new ColoredTableItem(table1, QTableItem::Never, colour, leftTop, r.catalogCode));
        }
        // Looks for the first unrestricted row when restricted ones are barred. With flags 1, 1, 0
        // the cursor starts on row 2; if all are 1 it starts on row 0, which takableRow then
        // refuses.
        if (!cdAreaVersionValid && remembered < 0 && r.restrictionFlag != QLatin1String("1"))
            remembered = row;
    }
    table1->setFocus();
    if (!catalogList.isEmpty())
        table1->setCurrentCell(remembered >= 0 ? remembered : 0, 1);
}

// ---- leaving -------------------------------------------------------------------------------

void G30110Ctrl::leaveToVehicleInput()
{
    if (CommonData::instance()->vehicleInputText.isEmpty())
        prevscreen(0);
    else
        vehiclelists::openVehicleInput(this, true);
}

void G30110Ctrl::clearAndLeave()
{
    clearItem();
    leaveToVehicleInput();
}

// ---- taking a row -------------------------------------------------------------------------

const CShamei* G30110Ctrl::takableRow() const
{
    const int row = table1 ? table1->currentRow() : -1;
    if (row < 0 || row >= catalogList.size())
        return nullptr;
    const CShamei& r = catalogList.at(row);
    if (!cdAreaVersionValid && r.restrictionFlag == QLatin1String("1"))
        return nullptr;
    return &r;
}

void G30110Ctrl::takeRow()
{
    const CShamei* r = takableRow();
    if (!r)
        return;
    // Emptying first leaves exactly one catalogue at index 0, where later steps read it.
    clearItem();
    setList(r);
    CommonData* d = CommonData::instance();
    // With a search result pending, the model candidates are cut down to this catalogue. If those
    // left still differ, G30130 opens; otherwise there is nothing to choose and the screen is
    // left. Codes are trimmed so that padding does not prevent a match.
    if (d->searchResultPending) {
        QList<QEM_ShakataJohoRec> kept;
        for (const QEM_ShakataJohoRec& m : qAsConst(d->modelCandidates))
            if (m.catalogCode.trimmed() == r->catalogCode.trimmed())
                kept << m;
        d->modelCandidates = kept;
        if (checkShakataHitCount(d->modelCandidates)) {
            openKmainScreen(this, QStringLiteral("G30130"), 1, 0);
            return;
        }
    }
    leaveToVehicleInput();
}

// Needs the chosen catalogue at index 0 of the shared lists, so setList has to run first. The full
// candidate list is saved beforehand for screenRestored to put back.
void G30110Ctrl::narrowModelsToCatalog()
{
    CommonData* d = CommonData::instance();
    savedModelCandidates = d->modelCandidates;
    const QString code = d->catalogCodeList.value(0);
    QList<QEM_ShakataJohoRec> kept;
    for (const QEM_ShakataJohoRec& m : qAsConst(d->modelCandidates))
        if (m.catalogCode == code)
            kept << m;
    d->modelCandidates = kept;
    d->modelCandidatesNarrowed = true;
}

// Tests the selection, whereas takableRow goes by the current row; currentChanged keeps the two
// together by selecting the row the cursor moves to.
bool G30110Ctrl::rowSelected()
{
    if (table1 && table1->numSelectedRows() > 0)
        return true;
    showMessage(QStringLiteral("ME301101"));
    return false;
}

// Key 3 opens G30120 and key 4 opens G30130, both for the chosen catalogue. A barred row is
// refused without a message, before the shared lists are touched.
void G30110Ctrl::openSideScreen(int key)
{
    if (!rowSelected())
        return;
    const CShamei* r = takableRow();
    if (!r)
        return;
    clearItem();
    setList(r);
    CommonData* d = CommonData::instance();
    const bool state5 = d->vehicleSearchState == 5;
    if (state5)
        narrowModelsToCatalog();
    if (key == 3) {
        openKmainScreen(this, QStringLiteral("G30120"), 1, 0);
        return;
    }
    // State 5 already holds its candidates, now narrowed to the catalogue, so no query is made.
    // Other states fetch the models by code and CD number.
    if (state5) {
        if (!d->modelCandidates.isEmpty())
            openKmainScreen(this, QStringLiteral("G30130"), 1, 0);
        return;
    }
    QString pattern;
    QList<QEM_ShakataJohoRec> out;
    QEM_GetShakataJoho(d->catalogCodeList.value(0), QString(), pattern, QStringList(), QStringList(), d->cdNumberList,
                       out);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000)
        return;
    d->modelCandidates = out;
    if (!out.isEmpty())
        openKmainScreen(this, QStringLiteral("G30130"), 1, 0);
}

// Tells whether the candidates differ in model code, the first two entries of codes10 or one of 21
// feature symbols. Comparing each with the first is enough, since records that all equal the first
// equal one another. Model codes M, M, N give true at the third record; an empty list or a single
// record gives false.
bool G30110Ctrl::checkShakataHitCount(const QList<QEM_ShakataJohoRec>& list)
{
    for (int i = 1; i < list.size(); ++i) {
        const QEM_ShakataJohoRec& a = list.first();
        const QEM_ShakataJohoRec& b = list.at(i);
        if (a.modelCode != b.modelCode || a.codes10.value(0) != b.codes10.value(0)
            || a.codes10.value(1) != b.codes10.value(1))
            return true;
        for (int k = 0; k < 21; ++k)
            if (a.featureSymbols.value(k) != b.featureSymbols.value(k))
                return true;
    }
    return false;
}

// ---- slots -------------------------------------------------------------------------------

void G30110Ctrl::enterPressed() { takeRow(); }
void G30110Ctrl::buttonClicked(QPushButton&) {}
void G30110Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
// The clicked position is ignored; the row taken is the current one.
void G30110Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) { enterPressed(); }

void G30110Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 3:
    case 4: openSideScreen(key); break;
    // Key 10 first reports a missing selection, while Enter goes directly to takeRow, which
    // returns silently.
    case 10:
        if (rowSelected())
            enterPressed();
        break;
    default: break;
    }
}

// Menu items run through the same key handling, so the selection checks apply to them as well.
// Items not named here go to the shared print menu helper, which receives printText as a callback.
void G30110Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemFeatures: fkeyEvent(3); break;
    case ItemModels: fkeyEvent(4); break;
    case ItemComplete: fkeyEvent(10); break;
    case ItemBack: escapePressed(); break;
    default: vehiclelists::printMenuItem(this, itemId, QStringLiteral("MB301101"), [this] { printText(); }); break;
    }
}

// Does nothing in state 5 after G30120, G30130 or a vehicle input, nor in states 1 and 3 after a
// vehicle input. Otherwise it sets the flag that the constructor resets and empties the code list
// before going back.
void G30110Ctrl::escapePressed()
{
    CommonData* d = CommonData::instance();
    const QString previous = currentScreenName();
    const int state = d->vehicleSearchState;
    if (isVehicleInput(previous) && (state == 1 || state == 3 || state == 5))
        return;
    if ((previous == QLatin1String("G30120") || previous == QLatin1String("G30130")) && state == 5)
        return;
    d->catalogListEscaped = true;
    d->catalogCodeList.clear();
    prevscreen(0);
}

// Undoes the narrowing made for a side screen in state 5, so that another catalogue can be chosen
// from the full set of candidates.
void G30110Ctrl::screenRestored(QString from)
{
    CommonData* d = CommonData::instance();
    if ((from == QLatin1String("G30120") || from == QLatin1String("G30130")) && d->vehicleSearchState == 5)
        d->modelCandidates = savedModelCandidates;
}

void G30110Ctrl::currentChanged(int row, int)
{
    if (!table1 || row < 0)
        return;
    // Only needed when restricted rows are barred: such a row shows its own message, and moving on
    // to another row brings the normal guidance back.
    if (!cdAreaVersionValid && row < catalogList.size())
        showMessage(catalogList.at(row).restrictionFlag == QLatin1String("1") ? QStringLiteral("MG301102")
                                                                              : QLatin1String(kGuidance));
    if (SpecialTableHandler* h = getSpecialTableHandler(table1))
        h->selectRow(row);
}

// Only switches the highlight of the current line and returns false, so that the events still
// reach their widgets.
bool G30110Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (!table1)
        return false;
    if (event->type() == QEvent::FocusIn && watched == table1)
        table1->setHighlightCurrentLine(true);
    else if (event->type() == QEvent::FocusOut && (watched == table1 || qobject_cast<QLineEdit*>(watched)))
        table1->setHighlightCurrentLine(false);
    return false;
}

// ---- print -------------------------------------------------------------------------------

QByteArray G30110Ctrl::printContent()
{
    using partlists::field;
    QByteArray out = partlists::printHead(this, 121);
    const char* const labels[6] = {"ｶﾀﾛｸﾞｺｰﾄﾞ", "車名", "適用期間", "代表型式", "ｶﾀﾛｸﾞ発行年月", "収録番号"};
    // Each heading width equals the data width plus the gap written after it below: 6 + 6 = 12, 20
    // + 4 = 24, 6 + 1 + 6 + 4 = 17, 50 + 4 = 54, 6 + 8 = 14 and 2 + 8 = 10. Changing one side
    // alone shifts the columns.
    const int widths[6] = {12, 24, 17, 54, 14, 10};
    for (int c = 0; c < 6; ++c)
        out += field(tr(labels[c]), widths[c]);
    out += "\n</head>\n<list>\n";
    // Prints every record of catalogList, restricted ones included, whatever row is selected.
    for (const CShamei& r : qAsConst(catalogList)) {
        out += field(r.catalogCode, 6) + "      ";
        out += field(r.carName, 20) + "    ";
        // The end of the period is padded on the left after encoding, so the width counts bytes;
        // an empty end prints as six blanks and keeps the next column in place.
        out += field(r.periodFrom, 6) + "-" + kaldor::encode8(r.periodTo).rightJustified(6, ' ') + "    ";
        out += field(r.representativeModel, 50) + "    ";
        out += field(r.issueMonth, 6) + "        ";
        out += field(r.cdNumber, 2) + "        \n";
    }
    out += "</list>";
    return out;
}

void G30110Ctrl::printText()
{
    // The print program starts only once the whole file is written.
    partlists::printList(this, QLatin1String(kScreenId), printContent(), QStringLiteral("ME301102"));
}
