// The vehicle information input: its life cycle (construction, the
// reset) and its keys, menus and buttons. The other files of the screen
// are named in G3010XCtrl.h.
#include "G3010XCtrl.h"
#include "G3010XShared.h"

#include "G30100.h"

#include "ButtonBar.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "RegistrationBox.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EraYear.h"
#include "FileSettings.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src2.h"

#include "Codec.h"
#include "Paths.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

KALDOR_KMAIN_SCREEN(G30100, G30100, G30100Ctrl)
KALDOR_KMAIN_SCREEN(G30101, G30101, G30101Ctrl)

namespace {

const char kSource[] = "G3010XCtrl";
const char kGuidance[] = "MG301000";
// Digits with at most one letter before them: "1004567" and "A123" match, "AB12" does not.
const char kSerialPattern[] = "(([A-Z]|[a-z])[0-9]+)|([0-9]+)";
using g3010x::kCodePattern;

// IN003 takes the blank too: a designation padded before its frame serial
// ("JK1KA10AC 1004567"), a VIN with a blank before a six-digit serial. What
// is built from it for searches and file names drops the blanks, and the
// file names are checked where they are built.
const char kDesignationPattern[] = "[A-Za-z0-9@ -]*";

} // namespace

// ---- construction ---------------------------------------------------------------------------

QLineEdit* G3010XCtrl::edit(const char* name) const { return widget<QLineEdit>(name); }

// Prepares the form in a fixed order: shared flags, validators and boxes, the datasets present,
// then the menus and keys that depend on them. The restore of an earlier state or the link
// handover comes last, because both work on the finished inputs.
G3010XCtrl::G3010XCtrl(WindowBase* window, const char* className)
    : WindowBaseController(window), m_className(className)
{
    CommonData* data = CommonData::instance();
    // The state is taken over from the common data, since a new controller has none of its own.
    inputState = data->selectedModelIndex;
    for (const char* id : {"G50100", "G30110", "G30130", "G30200", "G20500", "G30700"})
        deleteScreen(QLatin1String(id));

    // These shared values outlive the controller, so a new input screen has to put them back
    // itself; resetScreen sets the date list and the three true flags in the same way.
    data->compareDateList.clear();
    data->frameFlag = true;
    data->modelCandidatesNarrowed = true;
    data->modelListNoFixedDesignation = true;
    data->recalledSearchActive = false;

    if (QLineEdit* serial = edit("IN002"))
        serial->setValidator(CRegExpValidatorFactory::instance()->validator(QLatin1String(kSerialPattern)));
    for (const char* name : {"IN001", "IN010"})
        if (QLineEdit* e = edit(name))
            e->setValidator(CRegExpValidatorFactory::instance()->validator(QLatin1String(kCodePattern)));
    if (QLineEdit* e = edit("IN003"))
        e->setValidator(CRegExpValidatorFactory::instance()->validator(QLatin1String(kDesignationPattern)));
    auto* year = widget<QSpinBox>("LS003");
    auto* month = widget<QSpinBox>("LS004");
    MiscUtil::setLineEditMode(year, 4);
    MiscUtil::setLineEditMode(month, 2);
    // Both boxes are made even if the form lacks the spin box, because clearRegistration uses them
    // without a test. They must exist before it is called below.
    yearBox = new RegistrationBox(year, RegistrationBox::Year, this);
    monthBox = new RegistrationBox(month, RegistrationBox::Month, this);
    // The typed text is watched on the line edit inside the spin box; the box's valueChanged is
    // connected separately further down.
    if (year)
        for (QLineEdit* e : year->findChildren<QLineEdit*>()) {
            connect(e, &QLineEdit::textChanged, this, &G3010XCtrl::LS003_textChanged);
            MiscUtil::setImeMode(e, 0);
        }
    if (month)
        for (QLineEdit* e : month->findChildren<QLineEdit*>()) {
            connect(e, &QLineEdit::textChanged, this, &G3010XCtrl::LS004_textChanged);
            MiscUtil::setImeMode(e, 0);
        }

    for (const char* name : {"IN001", "IN002", "IN003", "IN004", "IN006", "IN007", "IN008", "IN009", "IN010", "BT001",
                             "BT002", "BT003", "BT004", "BT005"})
        if (QWidget* w = widget(name))
            w->installEventFilter(this);

    // The package and dataset flags are read before the menus are built, as they decide which
    // entries, inputs and function keys appear. readVinPrefixes needs domestic as well.
    domestic = isDomesticPackage();
    hasFrameData = hasFrameDatasets() != 0;
    int flags[3] = {0, 0, 0};
    getAccessoryDatasets(flags);
    // One dataset out of the three is enough; the same holds for the technical data below.
    hasAccessoryData = flags[0] || flags[1] || flags[2];
    int tech[3] = {0, 0, 0};
    getTechDatasets(tech);
    hasTechData = tech[0] || tech[1] || tech[2];
    hasM1Data = hasM1Dataset();
    data->frameSearchFound = false;

    // The menus of the screen before are removed first. Each top menu is added before its entries,
    // which name it as their parent.
    if (MenuBar* mb = getMenuBar())
        mb->clear(true);
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    if (domestic)
        addMenu(QStringLiteral("MN400"), KeyboardMenu);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemCatalog);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemFeatures);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemModel);

    if (QWidget* w = widget("LS001"))
        w->setEnabled(false);
    // Without frame data a search by frame number has nothing to look in, so both of its inputs
    // and its button are shut.
    if (!hasFrameData) {
        setInputEditable(edit("IN001"), false);
        setInputEditable(edit("IN002"), false);
        if (QWidget* b = widget("BT001"))
            b->setEnabled(false);
    }

    if (domestic) {
        // The focus starts on the first input that can be used: IN001 is locked without frame
        // data, so IN003 takes its place.
        if (QWidget* w = widget(hasFrameData ? "IN001" : "IN003"))
            w->setFocus();
        if (QWidget* w = widget("LS002"))
            w->hide();
        if (hasAccessoryData)
            addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemAccessory);
        if (hasTechData)
            addSubmenu(QStringLiteral("MN106"), FunctionMenu, ItemPlov);
        addSubmenu(QStringLiteral("MN108"), FunctionMenu, ItemRecall);
        addSubmenu(QStringLiteral("MN109"), FunctionMenu, ItemComplete);
    } else {
        // The overseas form starts at the designation, offers the report languages and hides the
        // inputs for the Plov conversion. File call and file save are offered here only, and
        // fkeyEvent tests for the same package.
        if (QWidget* w = widget("IN003"))
            w->setFocus();
        fillReportLanguages();
        for (const char* name : {"LB028", "LB013", "IN010", "BT005"})
            if (QWidget* w = widget(name))
                w->hide();
        if (hasM1Data)
            addSubmenu(QStringLiteral("MN107"), FunctionMenu, ItemCampaign);
        addSubmenu(QStringLiteral("MN108"), FunctionMenu, ItemRecall);
        addSubmenu(QStringLiteral("MN109"), FunctionMenu, ItemComplete);
        addSubmenu(QStringLiteral("MN110"), FunctionMenu, ItemFileCall);
        addSubmenu(QStringLiteral("MN111"), FunctionMenu, ItemFileSave);
    }
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemPrevious);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemBusinessMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    if (domestic)
        addSubmenu(QStringLiteral("MN401"), KeyboardMenu, ItemSoftKeyboard);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);

    // The domestic form also loses the conversion inputs when there is no technical data. Keys 5,
    // 6 and 7 are blanked by the same flags that fkeyEvent tests before it opens a screen.
    if (!hasTechData) {
        blankFunctionKey(6);
        for (const char* name : {"LB013", "IN010", "BT005", "LB028"})
            if (QWidget* w = widget(name))
                w->hide();
    }
    if (!hasAccessoryData)
        blankFunctionKey(5);
    if (!hasM1Data)
        blankFunctionKey(7);

    showMessage(QLatin1String(kGuidance));
    for (const char* name : {"IN001", "IN002", "IN003", "IN004", "IN006", "IN007", "IN008"})
        MiscUtil::setImeMode(widget(name), 0);

    for (QSpinBox* box : {year, month}) {
        if (!box)
            continue;
        // valueChanged can be overloaded in Qt, so qOverload picks the variant with the int.
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
                box == year ? &G3010XCtrl::LS003_valueChanged : &G3010XCtrl::LS004_valueChanged);
        // Qt shows the special text at the minimum of the box, so that value appears as a blank
        // instead of a number.
        box->setSpecialValueText(QStringLiteral(" "));
    }
    clearRegistration();
    // The registration boxes and the codes IN007 and IN008 start disabled, as they do after
    // resetScreen. enterPressed therefore asks whether the two codes are enabled before it moves
    // there.
    for (const char* name : {"LS003", "LS004", "IN007", "IN008"})
        if (QWidget* w = widget(name))
            w->setEnabled(false);

    readVinPrefixes();
    if (QLineEdit* memo = edit("IN009"))
        connect(memo, &QLineEdit::textChanged, this, &G3010XCtrl::IN009_textChanged);

    // A text here is used as the name of the screen to return from. processMode is 100 while the
    // state is being restored and 101 once that is done.
    if (!data->vehicleInputText.isEmpty()) {
        processMode = 100;
        inputState = data->selectedModelIndex;
        // The name is copied before the shared text is emptied. Emptying it first means that the
        // next controller does not repeat the return.
        const QString from = data->vehicleInputText;
        data->vehicleInputText = QStringLiteral("");
        deleteScreen(from);
        screenRestored(from);
        QLineEdit* in1 = edit("IN001");
        QLineEdit* in2 = edit("IN002");
        QLineEdit* in3 = edit("IN003");
        // When the frame, the serial and the designation are all fixed and IN003 holds at most ten
        // characters, it is extended for display. A saved VIN text has precedence and is used
        // once; otherwise designation and serial are joined.
        if (isFixedInput(in1) && isFixedInput(in2) && isFixedInput(in3) && in3->text().trimmed().size() <= 10) {
            if (!data->replayVinText.trimmed().isEmpty()) {
                in3->setText(data->replayVinText);
                data->replayVinText = QStringLiteral("");
            } else {
                in3->setText(designationWithSerial(in3->text(), in2->text()));
            }
        }
        processMode = 101;
    } else {
        const int mode = getStartMode();
        // Start mode 100 is a link call by itself; mode 200 is one only with kind "1" or "3". Even
        // then nothing is taken over unless link data is pending.
        const bool linkCall = mode == 100
                              || (mode == 200
                                  && (data->linkCallKind == QLatin1String("1") || data->linkCallKind == QLatin1String("3")));
        if (linkCall && data->linkDataPending) {
            processMode = 100;
            // The order counts: the data is taken, handed over, and only then cleared, because
            // clearLinkData empties the link fields and the vehicle file path.
            takeLinkData();
            runLinkHandover();
            clearLinkData();
            processMode = 101;
        }
    }
}

// The name is printed through the stored pointer, so the string given to the constructor must live
// at least as long as the controller.
G3010XCtrl::~G3010XCtrl() { qDebug("~%s", m_className); }

// Disables a function key and removes its label, for a function whose data is not installed.
// Without a button bar nothing happens.
void G3010XCtrl::blankFunctionKey(int key)
{
    if (ButtonBar* bar = getButtonBar()) {
        bar->setButtonEnabled(key, false);
        bar->setButtonText(key, QString(), false);
    }
}

// Passes -1 to both registration boxes to take back the date. The constructor and resetScreen
// share it, and both boxes must have been created.
void G3010XCtrl::clearRegistration()
{
    yearBox->set(-1);
    monthBox->set(-1);
}

void G3010XCtrl::openScreen(const QString& id, int permanent, int flags)
{
    openKmainScreen(this, id, permanent, flags);
}

// Fills vinPrefixList from a VIN9 file, whose place depends on the system environment. It adds to
// the list without clearing it, so it is meant to run once for each controller.
void G3010XCtrl::readVinPrefixes()
{
    QString name;
    if (getSystemEnv() != 3) {
        file_settings_getmstfilename(&name, QStringLiteral("F001"), QString(), QString());
        // The file lies beside the master file F001: "data/shamei.dat" becomes "data/VIN9.INI",
        // whatever the case of the name.
        name.replace(QStringLiteral("SHAMEI.DAT"), QStringLiteral("VIN9.INI"), Qt::CaseInsensitive);
    } else {
        QString message, area;
        FileSettings().cdRequestMessage(&message, &area);
        // No separator is put between area and file name, so area has to bring its own: drive "D"
        // and area "X/" give "D:/qemdata/X/VIN9.ini" in the domestic package.
        name = getServerDrive() + QLatin1Char(':') + (domestic ? QStringLiteral("/qemdata/") : QStringLiteral("/VEDAZUV3/qemdata/"))
               + area + QStringLiteral("VIN9.ini");
    }
    if (name.isEmpty())
        return;
    QFile f(kaldor::resolvePath(name));
    // A file that cannot be opened leaves the list empty, without a message.
    if (!f.open(QIODevice::ReadOnly))
        return;
    while (!f.atEnd())
        vinPrefixList << kaldor::decode8(f.readLine(256)).trimmed();
}

// ---- menus, keys and buttons ----------------------------------------------------------------

void G3010XCtrl::menuEvent(int itemId)
{
    // Entries that have a function key go through fkeyEvent, so menu and key share the same tests
    // for data and package and the same guidance message.
    switch (itemId) {
    case ItemClear: fkeyEvent(1); break;
    case ItemCatalog: fkeyEvent(2); break;
    case ItemFeatures: fkeyEvent(3); break;
    case ItemModel: fkeyEvent(4); break;
    case ItemAccessory: fkeyEvent(5); break;
    case ItemPlov: fkeyEvent(6); break;
    case ItemCampaign: fkeyEvent(7); break;
    case ItemRecall: fkeyEvent(8); break;
    case ItemComplete: fkeyEvent(10); break;
    case ItemFileCall: fkeyEvent(11); break;
    case ItemFileSave: fkeyEvent(12); break;
    case ItemPrevious: escapePressed(); break;
    case ItemBusinessMenu: gotoStartScreen(); break;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        break;
    case ItemSoftKeyboard: showSoftKeyboard(edit("IN009"), 0); break;
    case ItemHelp: openScreen(QStringLiteral("G80400"), 0, 0); break;
    default: break;
    }
}

// Runs the function of a key. The guidance replaces an old message first, except for key 1, where
// resetScreen shows it, and key 9, which has no function here and leaves the message standing.
void G3010XCtrl::fkeyEvent(int key)
{
    if (key != 1 && key != 9)
        showMessage(QLatin1String(kGuidance));
    // Calls buttonClicked directly, so keys, menu entries and the Enter key take the same path as
    // the button and start with a cleared search state.
    auto click = [this](const char* name) {
        if (auto* b = widget<QPushButton>(name))
            buttonClicked(*b);
    };
    switch (key) {
    case 1: resetScreen(true); break;
    case 2: click("BT003"); break;
    case 3: click("BT006"); break;
    case 4: click("BT004"); break;
    case 5:
        if (hasAccessoryData)
            openAccessoryCatalog();
        break;
    case 6:
        if (hasTechData)
            openPlovCatalog();
        break;
    case 7:
        if (hasM1Data)
            openCampaignSelection();
        break;
    case 8:
        // The state is set before the screen opens, so that it already stands at recall when
        // control passes to G20500.
        inputState = StateRecall;
        openScreen(QStringLiteral("G20500"), 1, 0);
        break;
    case 10: completeSettings(); break;
    case 11:
        if (!domestic)
            callVehicleFile();
        break;
    case 12:
        if (!domestic) {
            // The inputs are committed before the file is chosen. The link data goes last, since
            // clearing it also empties the vehicle file path.
            inputState = StateFileSave;
            commitInputs(true);
            selectListFile();
            clearLinkData();
        }
        break;
    default: break;
    }
}

// Checks that the registration year can be converted, by the rules of the package in use. If not,
// it shows the message and selects the text for retyping. A form without the box counts as valid.
bool G3010XCtrl::yearIsValid()
{
    auto* year = widget<QSpinBox>("LS003");
    if (!year || eraYearToYear(year->text(), domestic) != QLatin1String("ERR"))
        return true;
    showMessage(QStringLiteral("ME301004"));
    year->selectAll();
    year->setFocus();
    return false;
}

void G3010XCtrl::buttonClicked(QPushButton& button)
{
    // Every search starts from the screen and the catalogue, never from what
    // the search before it computed for itself.
    clearSearchState();
    const QString name = button.objectName();
    showMessage(QLatin1String(kGuidance));
    if (name == QLatin1String("BT001")) {
        // The year is checked before the searches by frame number and by model code; the other
        // buttons do not ask for it.
        if (!yearIsValid())
            return;
        // A locked designation, catalogue or model code already narrows the vehicle, so the frame
        // search may then run without a serial. With no serial and nothing locked the button does
        // nothing.
        const bool lockedOther = (edit("IN003") && edit("IN003")->isReadOnly())
                                 || (edit("IN004") && edit("IN004")->isReadOnly())
                                 || (edit("IN006") && edit("IN006")->isReadOnly());
        if ((edit("IN002") && !edit("IN002")->text().isEmpty()) || lockedOther) {
            // The state must be set before the search: loadCatalog looks at it to decide whether
            // candidates, production data and serial are shown as well.
            inputState = StateFrameNo;
            searchByFrameNo();
        }
    } else if (name == QLatin1String("BT002")) {
        searchByDesignationOrVin();
    } else if (name == QLatin1String("BT003")) {
        searchByCatalogCode();
    } else if (name == QLatin1String("BT004")) {
        if (!yearIsValid())
            return;
        inputState = StateModelCode;
        searchByModelCode();
    } else if (name == QLatin1String("BT005")) {
        convertPlovModel();
    } else if (name == QLatin1String("BT006")) {
        showFeatureSymbolList();
    }
}

// Gives Enter its meaning by the input that has the focus: it starts the search of that input, or
// moves on when there is nothing to search with. Without a focus it does nothing.
void G3010XCtrl::enterPressed()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // The line edit inside a spin box stands for the spin box.
    for (const char* box : {"LS003", "LS004"})
        if (QWidget* w = widget(box); w && (focus == w || w->isAncestorOf(focus)))
            focus = w;
    const QString name = focus->objectName();
    auto click = [this](const char* n) {
        if (auto* b = widget<QPushButton>(n))
            buttonClicked(*b);
    };
    auto asDown = [this]() {
        // The key event is local and handed straight to moveFocusByArrow, so Enter on an empty
        // input moves the way the Down key does.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        moveFocusByArrow(&down);
    };
    auto readOnly = [this](const char* n) { return edit(n) && edit(n)->isReadOnly(); };
    auto hasText = [this](const char* n) { return edit(n) && !edit(n)->text().isEmpty(); };
    auto focusSelected = [this](const char* n) {
        if (QLineEdit* e = edit(n)) {
            e->setFocus();
            e->selectAll();
        }
    };
    auto enabled = [this](const char* n) { return widget(n) && widget(n)->isEnabled(); };

    if (name == QLatin1String("IN001")) {
        if (QWidget* w = widget("IN002"))
            w->setFocus();
    } else if (name == QLatin1String("IN002")) {
        if (hasText("IN002") || (!readOnly("IN001") && hasText("IN001")) || readOnly("IN003") || readOnly("IN004")
            || readOnly("IN006")) {
            // Set before the click because the search runs within that call; resetScreen takes it
            // back.
            suppressInputMessage = true;
            click("BT001");
        } else {
            asDown();
        }
    } else if (name == QLatin1String("IN003")) {
        if (hasText("IN003"))
            click("BT002");
        else
            asDown();
    } else if (name == QLatin1String("IN004")) {
        click("BT003");
    } else if (name == QLatin1String("IN006")) {
        // An empty model code still starts the search when the catalogue code or the designation
        // is locked, as these already limit the vehicle.
        if (hasText("IN006") || readOnly("IN004") || readOnly("IN003"))
            click("BT004");
        else
            asDown();
    } else if (name == QLatin1String("IN010")) {
        if (hasText("IN010"))
            click("BT005");
        else
            asDown();
    } else if (name == QLatin1String("LS003")) {
        if (auto* m = widget<QSpinBox>("LS004")) {
            m->setFocus();
            m->selectAll();
        }
    } else if (name == QLatin1String("LS004")) {
        // Goes to the first code that is enabled and otherwise to the memo: with IN007 disabled
        // and IN008 enabled the focus lands on IN008.
        focusSelected(enabled("IN007") ? "IN007" : enabled("IN008") ? "IN008" : "IN009");
    } else if (name == QLatin1String("IN007")) {
        focusSelected(enabled("IN008") ? "IN008" : "IN009");
    } else if (name == QLatin1String("IN008")) {
        focusSelected("IN009");
    }
}

// Leaving for the start screen drops the whole common data, so the next look-up does not begin
// with this vehicle.
void G3010XCtrl::escapePressed()
{
    CommonData::instance()->clear();
    gotoStartScreen();
}

// Half a second after a return the clerk may have gone on: to another
// screen, or into an input of this one. Only a focus nobody took is given
// back.
void G3010XCtrl::delayedRestoreFocus()
{
    QWidget* page = form();
    if (!page || !page->isVisible())
        return;
    // isAncestorOf is false for the page itself, so a focus on the bare page counts as taken by no
    // input and is given back.
    QWidget* focus = QApplication::focusWidget();
    if (focus && page->isAncestorOf(focus))
        return;
    if (WindowBase* w = getWindowBase())
        w->restoreFocus();
}

// ---- reset ----------------------------------------------------------------------------------

void G3010XCtrl::resetScreen(bool clearLink)
{
    // Returns the inputs and the shared lists to an empty look-up. With clearLink false the link
    // fields and the vehicle file path survive, for a caller that still needs them.
    CommonData* data = CommonData::instance();
    showMessage(QLatin1String(kGuidance));
    clearSearchState();
    data->compareDateList.clear();
    setInputEditable(edit("IN001"), true);
    clearInputFields();
    clearRegistration();
    for (const char* name : {"LS003", "LS004", "IN007", "IN008"})
        if (QWidget* w = widget(name))
            w->setEnabled(false);
    if (clearLink)
        clearLinkData();

    data->productionDateList.clear();
    data->frameModelList.clear();
    data->clearVehicleLists();
    // These are the nine lists that storeCatalog fills; emptied together, they cannot describe a
    // mixture of two catalogues.
    for (QStringList* l : {&data->catalogCodeList, &data->carNameList, &data->representativeModelList,
                           &data->catalogPeriodFromList, &data->catalogPeriodToList, &data->cdNumberList,
                           &data->catalogIssueList, &data->catalogRestrictionList, &data->partNarrowingClassList})
        l->clear();
    data->modelCandidates.clear();
    data->frameFlag = true;
    data->modelListNoFixedDesignation = true;
    data->modelCandidatesNarrowed = true;

    if (domestic) {
        if (QWidget* w = widget(hasFrameData ? "IN001" : "IN003"))
            w->setFocus();
    } else {
        if (QWidget* w = widget("IN003"))
            w->setFocus();
        fillReportLanguages();
    }
    // Comes after IN001 has been made editable above, so that the lock for missing frame data has
    // the last word.
    lockFrameInputsWithoutData();
    suppressInputMessage = false;
    modelListGuidanceShown = false;
}

// Drops what a search worked out for itself. buttonClicked calls it before each search and
// resetScreen on a reset, so no period or year of an earlier vehicle carries over.
void G3010XCtrl::clearSearchState()
{
    periodEndMatched = false;
    productionYearShown = false;
    earliestStartMonth.clear();
}

// Empties the inputs and labels and opens IN003, IN004 and IN006, which a search may have locked.
// IN001 is opened by resetScreen, and the registration boxes are handled by clearRegistration.
void G3010XCtrl::clearInputFields()
{
    for (const char* name : {"IN001", "IN002", "IN003", "IN004", "IN006"})
        if (QLineEdit* e = edit(name))
            e->clear();
    for (const char* name : {"IN003", "IN004", "IN006"})
        setInputEditable(edit(name), true);
    for (const char* name : {"IN007", "IN008", "IN009", "IN010"})
        if (QLineEdit* e = edit(name))
            e->clear();
    for (const char* name : {"LB001_NOBG", "LB002_NOBG", "LB003_NOBG", "LB004_NOBG", "LB005_NOBG", "LB006_NOBG",
                             "LB007_NOBG", "LB008_NOBG", "LB030_NOBG"})
        if (auto* l = widget<QLabel>(name))
            l->clear();
    // An empty narrowing class takes back the colour that showCatalog set for the last catalogue.
    setCatalogLabelColour(QString());
    if (auto* list = widget<QListWidget>("LS001")) {
        list->clear();
        // The list stays disabled until showFeatureSymbols fills and enables it again.
        list->setEnabled(false);
    }
}

// Forgets the data of a link call, including the vehicle file path in the common data. It runs
// after the handover, after a file save and on a full reset.
void G3010XCtrl::clearLinkData()
{
    for (QString* s : {&linkModelField, &linkFrameSerial, &linkFramePrefix, &linkCatalogCode, &linkModelCode,
                       &linkRegistrationDate, &linkColourCode, &linkTrimCode, &linkMemo})
        s->clear();
    linkFeatureList.clear();
    CommonData::instance()->vehicleFilePath.clear();
}
