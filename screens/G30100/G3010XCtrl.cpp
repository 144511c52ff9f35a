#include "G3010XCtrl.h"

#include "G30100.h"

#include "ButtonBar.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "RegistrationBox.h"
#include "ScreenTexts.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EraYear.h"
#include "FileSettings.h"
#include "FixedFields.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src2.h"

#include "Clock.h"
#include "Codec.h"
#include "Dialogs.h"
#include "Paths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>

#include <initializer_list>

KALDOR_KMAIN_SCREEN(G30100, G30100, G30100Ctrl)
KALDOR_KMAIN_SCREEN(G30101, G30101, G30101Ctrl)

namespace {

const char kSource[] = "G3010XCtrl";
const char kGuidance[] = "MG301000";
const char kSerialPattern[] = "(([A-Z]|[a-z])[0-9]+)|([0-9]+)";
// Letters, digits, "-" and "@": the characters of values that become
// parts of file names (frame models, serials, catalogue codes, VINs).
const char kCodePattern[] = "[A-Za-z0-9@-]*";
// IN003 takes the blank too: a designation padded before its frame serial
// ("JK1KA10AC 1004567"), a VIN with a blank before a six-digit serial. What
// is built from it for searches and file names drops the blanks, and the
// file names are checked where they are built.
const char kDesignationPattern[] = "[A-Za-z0-9@ -]*";

const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
const QColor kPink(255, 153, 204);
const QColor kYellow(255, 255, 0);

// TXT widths of the 33 values of a vehicle file.
constexpr int kTxtWidths[] = {17, 7, 7, 6, 20, 3, 4, 30, 4, 2};
constexpr int kTxtLength = 225;
constexpr int kCsvValues = 33;
constexpr int kFeatureCount = 23;

void setBackground(QWidget* w, const QColor& c)
{
    if (!w)
        return;
    w->setStyleSheet(QStringLiteral("%1 { background-color: rgb(%2, %3, %4); }")
                         .arg(QLatin1String(w->metaObject()->className()))
                         .arg(c.red())
                         .arg(c.green())
                         .arg(c.blue()));
}


QString padRight(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

QLineEdit* innerEdit(QWidget* w) { return w ? w->findChild<QLineEdit*>() : nullptr; }

// The text of a label or list row as committed: "" when blank.
QString shownOrEmpty(const QString& text) { return text.trimmed().isEmpty() ? QString() : text; }

} // namespace

// ---- construction ----------------------------------------------------------------------

QLineEdit* G3010XCtrl::edit(const char* name) const { return widget<QLineEdit>(name); }

G3010XCtrl::G3010XCtrl(WindowBase* window, const char* className)
    : WindowBaseController(window), m_className(className)
{
    CommonData* data = CommonData::instance();
    inputState = data->selectedModelIndex;
    for (const char* id : {"G50100", "G30110", "G30130", "G30200", "G20500", "G30700"})
        deleteScreen(QLatin1String(id));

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
    yearBox = new RegistrationBox(year, RegistrationBox::Year, this);
    monthBox = new RegistrationBox(month, RegistrationBox::Month, this);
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

    domestic = isDomesticPackage();
    hasFrameData = hasFrameDatasets() != 0;
    int flags[3] = {0, 0, 0};
    getAccessoryDatasets(flags);
    hasAccessoryData = flags[0] || flags[1] || flags[2];
    int tech[3] = {0, 0, 0};
    getTechDatasets(tech);
    hasTechData = tech[0] || tech[1] || tech[2];
    hasM1Data = hasM1Dataset();
    data->frameSearchFound = false;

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
    if (!hasFrameData) {
        setInputEditable(edit("IN001"), false);
        setInputEditable(edit("IN002"), false);
        if (QWidget* b = widget("BT001"))
            b->setEnabled(false);
    }

    if (domestic) {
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
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
                box == year ? &G3010XCtrl::LS003_valueChanged : &G3010XCtrl::LS004_valueChanged);
        box->setSpecialValueText(QStringLiteral(" "));
    }
    clearRegistration();
    for (const char* name : {"LS003", "LS004", "IN007", "IN008"})
        if (QWidget* w = widget(name))
            w->setEnabled(false);

    readVinPrefixes();
    if (QLineEdit* memo = edit("IN009"))
        connect(memo, &QLineEdit::textChanged, this, &G3010XCtrl::IN009_textChanged);

    if (!data->vehicleInputText.isEmpty()) {
        processMode = 100;
        inputState = data->selectedModelIndex;
        const QString from = data->vehicleInputText;
        data->vehicleInputText = QStringLiteral("");
        deleteScreen(from);
        screenRestored(from);
        QLineEdit* in1 = edit("IN001");
        QLineEdit* in2 = edit("IN002");
        QLineEdit* in3 = edit("IN003");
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
        const bool linkCall = mode == 100
                              || (mode == 200
                                  && (data->linkCallKind == QLatin1String("1") || data->linkCallKind == QLatin1String("3")));
        if (linkCall && data->linkDataPending) {
            processMode = 100;
            takeLinkData();
            runLinkHandover();
            clearLinkData();
            processMode = 101;
        }
    }
}

G3010XCtrl::~G3010XCtrl() { qDebug("~%s", m_className); }

void G3010XCtrl::blankFunctionKey(int key)
{
    if (ButtonBar* bar = getButtonBar()) {
        bar->setButtonEnabled(key, false);
        bar->setButtonText(key, QString(), false);
    }
}

void G3010XCtrl::clearRegistration()
{
    yearBox->set(-1);
    monthBox->set(-1);
}

void G3010XCtrl::openScreen(const QString& id, int permanent, int flags)
{
    openKmainScreen(this, id, permanent, flags);
}

void G3010XCtrl::readVinPrefixes()
{
    QString name;
    if (getSystemEnv() != 3) {
        file_settings_getmstfilename(&name, QStringLiteral("F001"), QString(), QString());
        name.replace(QStringLiteral("SHAMEI.DAT"), QStringLiteral("VIN9.INI"), Qt::CaseInsensitive);
    } else {
        QString message, area;
        FileSettings().cdRequestMessage(&message, &area);
        name = getServerDrive() + QLatin1Char(':') + (domestic ? QStringLiteral("/qemdata/") : QStringLiteral("/VEDAZUV3/qemdata/"))
               + area + QStringLiteral("VIN9.ini");
    }
    if (name.isEmpty())
        return;
    QFile f(kaldor::resolvePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return;
    while (!f.atEnd())
        vinPrefixList << kaldor::decode8(f.readLine(256)).trimmed();
}

// ---- menus, keys and buttons ------------------------------------------------------------

void G3010XCtrl::menuEvent(int itemId)
{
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

void G3010XCtrl::fkeyEvent(int key)
{
    if (key != 1 && key != 9)
        showMessage(QLatin1String(kGuidance));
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
            inputState = StateFileSave;
            commitInputs(true);
            selectListFile();
            clearLinkData();
        }
        break;
    default: break;
    }
}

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
        if (!yearIsValid())
            return;
        const bool lockedOther = (edit("IN003") && edit("IN003")->isReadOnly())
                                 || (edit("IN004") && edit("IN004")->isReadOnly())
                                 || (edit("IN006") && edit("IN006")->isReadOnly());
        if ((edit("IN002") && !edit("IN002")->text().isEmpty()) || lockedOther) {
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
        focusSelected(enabled("IN007") ? "IN007" : enabled("IN008") ? "IN008" : "IN009");
    } else if (name == QLatin1String("IN007")) {
        focusSelected(enabled("IN008") ? "IN008" : "IN009");
    } else if (name == QLatin1String("IN008")) {
        focusSelected("IN009");
    }
}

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
    QWidget* focus = QApplication::focusWidget();
    if (focus && page->isAncestorOf(focus))
        return;
    if (WindowBase* w = getWindowBase())
        w->restoreFocus();
}

// ---- F10: settings complete ----------------------------------------------------------------

void G3010XCtrl::completeSettings()
{
    if (!yearIsValid())
        return;
    inputState = StateComplete;
    QLineEdit* catalogue = edit("IN004");
    if (catalogue && catalogue->isReadOnly() && !catalogue->text().trimmed().isEmpty()) {
        commitInputs(false);
        if (!commitSucceeded)
            return;
        handOverCatalogue();
        return;
    }
    if (!isFixedInput(edit("IN001")) && !isFixedInput(edit("IN003")) && !isFixedInput(edit("IN006"))) {
        showMessage(QStringLiteral("ME301002"));
        return;
    }
    if (QLineEdit* serial = edit("IN002"); serial && !isFixedInput(serial))
        serial->clear();
    inputState = StateFrameNo;
    searchFromF10 = true;
    clearSearchState();
    searchByFrameNo();
}

void G3010XCtrl::handOverCatalogue()
{
    CommonData* data = CommonData::instance();
    clearLinkData();
    data->linkCallKind = QStringLiteral("3");
    if (data->savedDataState == 3)
        copySavedSearch();
    QEM_GetHinmeiClear();
    deleteScreen(QStringLiteral("G30200"));
    if (!hasFigureIndexData())
        return;
    data->write();
    openScreen(QStringLiteral("G30200"), 1, 0);
}

void G3010XCtrl::copySavedSearch()
{
    CommonData* data = CommonData::instance();
    QFile work(kaldor::resolvePath(QStringLiteral("../TEMP/Hinban.wk")));
    if (work.exists() && work.open(QIODevice::ReadOnly)) {
        work.close();
        work.remove();
    }
    const QString name = data->savedDataName + QLatin1Char('_')
                         + QStringLiteral("%1").arg(data->savedDataNumber, 2, 10, QLatin1Char('0'));
    bool copied = true;
    for (const char* suffix : {".hwk", ".swk"}) {
        const QString file = name + QLatin1String(suffix);
        if (MiscUtil::copyFile(QStringLiteral("../TEMP/") + file, QStringLiteral("../SAVE/") + file, 4096) != 0)
            copied = false;
    }
    // The saved search counts as saved only when both copies are there.
    if (copied)
        data->savedDataState = 2;
    else
        showFileError(QStringLiteral("ME301022"), QStringLiteral("../SAVE/") + name);
    data->recalledSearchActive = false;
}

bool G3010XCtrl::hasFigureIndexData()
{
    const CommonData* data = CommonData::instance();
    return !FileSettings().getmstfilename(QStringLiteral("F081"), data->catalogCodeList.value(0), data->cdNumberList.value(0),
                                          QString())
                .isEmpty();
}

// ---- dealer-link hand-over and vehicle files -------------------------------------------------

void G3010XCtrl::runLinkHandover()
{
    CommonData* data = CommonData::instance();
    linkCallState = 200;
    linkRegistrationCopy = linkRegistrationDate;
    restoreSavedInputs(true);
    auto click = [this](const char* n) {
        if (auto* b = widget<QPushButton>(n))
            buttonClicked(*b);
    };
    auto setText = [this](const char* n, const QString& t) {
        if (QLineEdit* e = edit(n))
            e->setText(t);
    };
    bool done = false;
    if (!linkModelField.isEmpty()) {
        setText("IN003", linkModelField);
        click("BT002");
        done = true;
    } else if (!linkFramePrefix.isEmpty() && !linkFrameSerial.isEmpty()) {
        setText("IN001", linkFramePrefix);
        setText("IN002", linkFrameSerial);
        click("BT001");
        done = edit("IN002") && edit("IN002")->isReadOnly();
    }
    if (!done) {
        if (!linkModelCode.isEmpty()) {
            setText("IN006", linkModelCode);
            click("BT004");
            if (auto* l = widget<QLabel>("LB030_NOBG"))
                l->setText(data->carNameList.value(0));
            if (auto* l = widget<QLabel>("LB001_NOBG"))
                l->setText(data->catalogPeriodFromList.value(0));
            if (auto* l = widget<QLabel>("LB002_NOBG"))
                l->setText(data->catalogPeriodToList.value(0));
            setCatalogLabelColour(data->partNarrowingClassList.value(0));
            if (edit("IN002") && edit("IN002")->isReadOnly()) {
                for (const char* n : {"IN007", "IN008"})
                    if (QLineEdit* e = edit(n); e && e->text().trimmed().isEmpty())
                        e->setEnabled(false);
                for (const char* n : {"LS003", "LS004"})
                    if (auto* s = widget<QSpinBox>(n); s && s->text().trimmed().isEmpty())
                        s->setEnabled(false);
            }
        } else if (!linkCatalogCode.isEmpty()) {
            setText("IN004", linkCatalogCode);
            click("BT003");
            if (isFixedInput(edit("IN004"))) {
                QStringList engines, others;
                collectFeatureSymbols(engines, others);
                bool any = false;
                for (const QString& s : engines + others)
                    any = any || !s.trimmed().isEmpty();
                if (any) {
                    data->autoConfirmFeatures = true;
                    showFeatureSymbolList();
                }
            } else {
                restoreSavedInputs(true);
                if (QLineEdit* e = edit("IN004")) {
                    e->selectAll();
                    e->setFocus();
                }
            }
        } else {
            showMessage(QStringLiteral("ME301006"));
        }
    }
    if (edit("IN004") && edit("IN004")->isReadOnly() && edit("IN003") && !edit("IN003")->isReadOnly())
        setInputEditable(edit("IN003"), false);
    clearLinkData();
    linkRegistrationCopy.clear();
    linkCallState = 0;
}

void G3010XCtrl::callVehicleFile()
{
    CommonData* data = CommonData::instance();
    inputState = StateFileCall;
    selectListFile();
    const QString path = data->vehicleFilePath;
    if (path.isEmpty())
        return;
    resetScreen(true);
    data->vehicleFilePath = path;
    const QString ending = path.right(3).toUpper();
    bool read = false;
    if (ending == QLatin1String("CSV"))
        read = readVehicleCsvFile();
    else if (ending == QLatin1String("TXT"))
        read = readVehicleTxtFile();
    else
        showMessage(QStringLiteral("ME301006"));
    if (read)
        runLinkHandover();
}

void G3010XCtrl::showFileError(const QString& id, const QString& path)
{
    const QString text = WindowBase::fillMessage(ScreenTexts::current().message(id), QDir::toNativeSeparators(path),
                                                  QString(), QString(), QString());
    QWidget* parent = getWindowBase() ? static_cast<QWidget*>(getWindowBase()->getWindow()) : nullptr;
    kaldor::Dialogs::critical(parent, id, getScreenTitle(), text);
    showMessage(id, QDir::toNativeSeparators(path));
}

QByteArray G3010XCtrl::readFirstLines(const QString& path, int maxBytes, bool* twoLines, bool* ok)
{
    *ok = false;
    *twoLines = false;
    QFile f(kaldor::resolvePath(path));
    if (!f.exists())
        return QByteArray();
    if (!f.open(QIODevice::ReadOnly)) {
        // A vehicle file that is there but cannot be read: say so and stay.
        showFileError(QStringLiteral("ME301020"), path);
        return QByteArray();
    }
    *ok = true;
    QByteArray line = f.readLine(maxBytes + 1);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QByteArray second = f.readLine(maxBytes + 1);
    while (second.endsWith('\n') || second.endsWith('\r'))
        second.chop(1);
    *twoLines = !second.isEmpty();
    return line;
}

bool G3010XCtrl::clerkTextFits(const QString& text)
{
    const int refused = kaldor::clerkTextRefused(text);
    if (refused < 0)
        return true;
    const int n = text.at(refused).isHighSurrogate() ? 2 : 1;
    showMessage(QStringLiteral("ME301023"), text.mid(refused, n));
    return false;
}

bool G3010XCtrl::isFileNameCode(const QString& value)
{
    static const QRegularExpression code(QStringLiteral("^%1$").arg(QLatin1String(kCodePattern)));
    return code.match(value).hasMatch();
}

// A designation written with its frame serial keeps the blanks that pad the
// designation; apart from them it is a code like the others.
bool G3010XCtrl::isDesignationCode(const QString& value)
{
    return isFileNameCode(QString(value).remove(QLatin1Char(' ')));
}

bool G3010XCtrl::takeVehicleValues(const QStringList& values)
{
    if (inputState == 12 || inputState == StateRecall)
        resetScreen(true);
    QString serial = values.value(2).trimmed();
    if (serial.startsWith(QLatin1Char('@')))
        serial.remove(QLatin1Char('@'));
    const QString designation = values.value(0).trimmed();
    const QString prefix = values.value(1).trimmed();
    const QString catalogue = values.value(3).trimmed();
    if (!isDesignationCode(designation) || !isFileNameCode(prefix) || !isFileNameCode(serial)
        || !isFileNameCode(catalogue)) {
        showMessage(QStringLiteral("ME301006"));
        return false;
    }
    linkModelField = designation;
    linkFramePrefix = prefix;
    linkFrameSerial = serial;
    linkCatalogCode = catalogue;
    linkModelCode = values.value(4).trimmed();
    linkColourCode = values.value(5).trimmed();
    linkTrimCode = values.value(6).trimmed();
    linkMemo = values.value(7).trimmed();
    linkRegistrationDate = values.value(8) + values.value(9);
    linkFeatureList.clear();
    for (int i = 10; i < kCsvValues; ++i)
        linkFeatureList << values.value(i);
    return true;
}

bool G3010XCtrl::readVehicleTxtFile()
{
    bool twoLines = false, ok = false;
    const QByteArray line = readFirstLines(CommonData::instance()->vehicleFilePath, 300, &twoLines, &ok);
    if (!ok)
        return false;
    // The widths are bytes of the file's codec.
    if (line.size() != kTxtLength || twoLines) {
        showMessage(QStringLiteral("ME301006"));
        return false;
    }
    QStringList values;
    int pos = 0;
    for (int w : kTxtWidths) {
        values << kaldor::decodeClerkText(line.mid(pos, w));
        pos += w;
    }
    for (int i = 0; i < kFeatureCount; ++i) {
        const int w = i < 2 ? 10 : 5;
        values << kaldor::decodeClerkText(line.mid(pos, w));
        pos += w;
    }
    return takeVehicleValues(values);
}

bool G3010XCtrl::splitCsvLine(const QString& line, QStringList* values)
{
    // Each value stands in double quotes; a quote inside a value is doubled.
    // A quote that is neither doubled nor followed by the comma or the line
    // end belongs to the value, so files written before quotes were doubled
    // read as they always did.
    values->clear();
    int i = 0;
    const int n = int(line.size());
    while (values->size() < kCsvValues) {
        if (i >= n || line.at(i) != QLatin1Char('"'))
            return false;
        ++i;
        QString value;
        bool closed = false;
        while (i < n) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('"')) {
                if (i + 1 >= n || line.at(i + 1) == QLatin1Char(',')) {
                    closed = true;
                    ++i;
                    break;
                }
                if (line.at(i + 1) == QLatin1Char('"'))
                    ++i;
            }
            value += c;
            ++i;
        }
        if (!closed)
            return false;
        *values << value;
        if (values->size() < kCsvValues) {
            if (i >= n || line.at(i) != QLatin1Char(','))
                return false;
            ++i;
        }
    }
    return true;
}

bool G3010XCtrl::readVehicleCsvFile()
{
    bool twoLines = false, ok = false;
    const QString line =
        kaldor::decodeClerkText(readFirstLines(CommonData::instance()->vehicleFilePath, 1000, &twoLines, &ok));
    if (!ok)
        return false;
    QStringList values;
    if (twoLines || !splitCsvLine(line, &values)) {
        showMessage(QStringLiteral("ME301006"));
        return false;
    }
    return takeVehicleValues(values);
}

// ---- reset and locking ---------------------------------------------------------------------

void G3010XCtrl::resetScreen(bool clearLink)
{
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
    lockFrameInputsWithoutData();
    suppressInputMessage = false;
    modelListGuidanceShown = false;
}

void G3010XCtrl::clearSearchState()
{
    periodEndMatched = false;
    productionYearShown = false;
    earliestStartMonth.clear();
}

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
    setCatalogLabelColour(QString());
    if (auto* list = widget<QListWidget>("LS001")) {
        list->clear();
        list->setEnabled(false);
    }
}

void G3010XCtrl::clearLinkData()
{
    for (QString* s : {&linkModelField, &linkFrameSerial, &linkFramePrefix, &linkCatalogCode, &linkModelCode,
                       &linkRegistrationDate, &linkColourCode, &linkTrimCode, &linkMemo})
        s->clear();
    linkFeatureList.clear();
    CommonData::instance()->vehicleFilePath.clear();
}

void G3010XCtrl::setInputEditable(QLineEdit* e, bool editable)
{
    if (!e)
        return;
    if (editable) {
        e->setReadOnly(false);
        setBackground(e, kWhite);
        return;
    }
    e->setReadOnly(true);
    if (e->objectName() != QLatin1String("IN002")) {
        setBackground(e, kGrey);
        return;
    }
    const CommonData* data = CommonData::instance();
    const QString narrowing = data->partNarrowingClassList.value(0);
    qDebug("１品番絞込み区分：%s", qPrintable(narrowing));
    QColor colour = kGrey;
    if (narrowing != QLatin1String("0")) {
        QString serial = e->text().trimmed();
        if (serial.isEmpty())
            serial = data->frameSerialList.value(0);
        if (!serial.isEmpty()) {
            if (data->frameFlagList.value(0) == QLatin1String("1")) {
                qDebug("--- フレーム№(特設区分:1) 背景 薄赤色 確定 -----");
                colour = kPink;
            } else if (data->frameExtraCodeList.value(0).trimmed().isEmpty()) {
                qDebug("--- フレーム№(仕様パターン№ブランク) 背景 薄赤色 確定 -----");
                colour = kPink;
            }
        }
    }
    setBackground(e, colour);
}

void G3010XCtrl::setCatalogLabelColour(const QString& narrowingClass)
{
    if (auto* l = widget<QLabel>("LB030_NOBG"))
        l->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: rgb(0, 0, 0); }")
                             .arg(narrowingClass == QLatin1String("0") ? kYellow.name() : kWhite.name()));
}

void G3010XCtrl::openModelList(int mode)
{
    CommonData::instance()->modelListNoFixedDesignation = !isFixedInput(edit("IN003"));
    openScreen(QStringLiteral("G30130"), mode, 0);
}

// ---- field behaviour ---------------------------------------------------------------------------

void G3010XCtrl::LS003_valueChanged(int v) { yearBox->valueChanged(v); }

void G3010XCtrl::LS004_valueChanged(int v) { monthBox->valueChanged(v); }

void G3010XCtrl::LS003_textChanged(const QString& text)
{
    auto* box = widget<QSpinBox>("LS003");
    const QString trimmed = text.trimmed();
    if (text.contains(QLatin1Char(' '))) {
        if (QLineEdit* e = innerEdit(box); e && e->text() != trimmed)
            e->setText(trimmed);
    } else if (box && box->isEnabled() && trimmed.size() >= 4 && lastYearText.size() == 3) {
        const int n = trimmed.toInt();
        const int last = lastYearText.toInt();
        if (n != last - 1 && n != last + 1)
            if (QWidget* m = widget("LS004"))
                m->setFocus();
    }
    lastYearText = trimmed;
}

void G3010XCtrl::LS004_textChanged(const QString& text)
{
    auto* box = widget<QSpinBox>("LS004");
    const QString trimmed = text.trimmed();

    const bool invalid = RegistrationBox::isNoMonth(trimmed);
    if (text.contains(QLatin1Char(' '))) {
        if (QLineEdit* e = innerEdit(box); e && e->text() != trimmed)
            e->setText(trimmed);
    } else if (invalid) {
        // Blank again: not the month typed before the second digit.
        monthBox->clear();
    } else if (QWidget* colour = widget("IN007"); colour && colour->isEnabled() && trimmed.size() >= 2) {
        const int last = lastMonthText.toInt();
        const int n = trimmed.toInt();
        if ((last >= 1 && last <= 9 && n != last - 1 && n != last + 1) || (n >= 1 && n <= 9))
            colour->setFocus();
    }
    lastMonthText = invalid ? QString() : trimmed;
}

void G3010XCtrl::IN009_textChanged(const QString& text)
{
    QLineEdit* memo = edit("IN009");
    if (!memo)
        return;
    const int cursor = memo->cursorPosition();
    // The overseas package keeps the memo in its vehicle files as typed: a
    // character that their codec cannot keep is refused. The width is
    // counted in the bytes of that codec.
    QString cut = text;
    for (int i = domestic ? -1 : kaldor::clerkTextRefused(cut); i >= 0; i = kaldor::clerkTextRefused(cut)) {
        clerkTextFits(cut);
        cut.remove(i, cut.at(i).isHighSurrogate() ? 2 : 1);
    }
    while (kaldor::clerkTextWidth(cut) > 30)
        cut.chop(1);
    if (cut != text)
        memo->setText(cut);
    memo->setCursorPosition(qMin(cursor, int(cut.size())));
}

void G3010XCtrl::fillReportLanguages()
{
    languageKindList.clear();
    QEM_readLngkbnFile(languageKindList, getScreenLang().toInt());
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000) {
        prevscreen(0);
        return;
    }
    for (int i = 0; i < languageKindList.size(); ++i)
        if (languageKindList.at(i).left(2) == QLatin1String("02")) {
            languageKindList.removeAt(i);
            break;
        }
    if (languageKindList.isEmpty())
        return;
    auto* list = widget<QListWidget>("LS002");
    if (!list)
        return;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const QString dataLanguage = getDataLang();
    const bool fill = list->count() == 0;
    for (int i = 0; i < languageKindList.size(); ++i) {
        const QString& entry = languageKindList.at(i);
        if (fill)
            list->insertItem(i, entry.mid(2, 20).trimmed());
        if (entry.left(2) == dataLanguage && i < list->count())
            list->setCurrentRow(i);
    }
}

bool G3010XCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
        return false;
    Q_UNUSED(watched);
    return moveFocusByArrow(key);
}

bool G3010XCtrl::moveFocusByArrow(QKeyEvent* event)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    const QString name = focus->objectName();
    const bool down = event->key() == Qt::Key_Down;
    auto readOnly = [this](const QString& n) { return !edit(qPrintable(n)) || edit(qPrintable(n))->isReadOnly(); };
    auto hasText = [this](const char* n) { return edit(n) && !edit(n)->text().isEmpty(); };
    auto enabled = [this](const char* n) { return widget(n) && widget(n)->isEnabled(); };
    auto focusOn = [this](const char* n) {
        if (QWidget* w = widget(n))
            w->setFocus();
    };
    // The first of the inputs that is not read-only gets the focus; true
    // when one did.
    auto nextFree = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (!readOnly(QLatin1String(n))) {
                focusOn(n);
                return true;
            }
        return false;
    };
    auto enter = [this]() {
        enterPressed();
        return true;
    };
    auto is = [&name](const char* n) { return name == QLatin1String(n); };

    if (down) {
        if (auto* b = qobject_cast<QPushButton*>(focus); b && name.startsWith(QLatin1String("BT"))) {
            buttonClicked(*b);
            return true;
        }
        if (is("IN007")) {
            if (enabled("IN008"))
                focusOn("IN008");
            return false;
        }
        if (is("IN008")) {
            if (enabled("IN009"))
                focusOn("IN009");
            return false;
        }
        if (domestic) {
            if (is("IN001")) {
                nextFree({"IN003", "IN004", "IN006", "IN010"});
                return true;
            }
            if (is("IN002")) {
                if (hasText("IN002") || (!readOnly(QStringLiteral("IN001")) && hasText("IN001"))
                    || (readOnly(QStringLiteral("IN004")) && !hasText("IN004")))
                    return enter();
                if (!nextFree({"IN003", "IN004", "IN006"}))
                    focusOn("LS003");
                return true;
            }
            if (is("IN003")) {
                if (hasText("IN003"))
                    return enter();
                if (!nextFree({"IN004", "IN006"}) && hasTechData)
                    focusOn("IN010");
                return true;
            }
            if (is("IN004")) {
                if (hasText("IN004"))
                    return enter();
                if (!readOnly(QStringLiteral("IN006")))
                    focusOn("IN006");
                else if (hasTechData)
                    focusOn("IN010");
                return true;
            }
            if (is("IN006")) {
                if (hasText("IN006"))
                    return enter();
                if (hasTechData)
                    focusOn("IN010");
                return true;
            }
            if (is("IN010")) {
                if (hasText("IN010"))
                    enterPressed();
                return false;
            }
            return false;
        }
        if (is("IN003")) {
            if (hasText("IN003"))
                return enter();
            nextFree({"IN001", "IN004", "IN006"});
            return true;
        }
        if (is("IN001")) {
            nextFree({"IN004", "IN006"});
            return true;
        }
        if (is("IN002")) {
            if (hasText("IN002") || (!readOnly(QStringLiteral("IN001")) && hasText("IN001")))
                return enter();
            if (!nextFree({"IN004", "IN006"}))
                focusOn("LS003");
            return true;
        }
        if (is("IN004")) {
            if (hasText("IN004"))
                return enter();
            if (!readOnly(QStringLiteral("IN006")))
                focusOn("IN006");
            return true;
        }
        if (is("IN006")) {
            if (hasText("IN006"))
                return enter();
            return true;
        }
        return false;
    }

    // Up.
    if (is("IN009")) {
        if (enabled("IN008"))
            focusOn("IN008");
        return false;
    }
    if (is("IN008")) {
        if (enabled("IN007"))
            focusOn("IN007");
        return false;
    }
    if (is("IN007")) {
        if (enabled("LS003"))
            focusOn("LS003");
        return false;
    }
    if (domestic) {
        if (is("IN002"))
            return nextFree({"IN001"}), true;
        if (is("IN003"))
            return nextFree({"IN001", "IN002"}), true;
        if (is("IN004"))
            return nextFree({"IN003", "IN001", "IN002"}), true;
        if (is("IN006"))
            return nextFree({"IN004", "IN003", "IN001", "IN002"}), true;
        if (is("IN010"))
            return nextFree({"IN006", "IN004", "IN003", "IN001", "IN002"}), true;
        return false;
    }
    if (is("IN001"))
        return nextFree({"IN003"}), true;
    if (is("IN002"))
        return nextFree({"IN001", "IN003"}), true;
    if (is("IN004"))
        return nextFree({"IN001", "IN002", "IN003"}), true;
    if (is("IN006"))
        return nextFree({"IN004", "IN001", "IN002", "IN003"}), true;
    return false;
}

// ---- commit -----------------------------------------------------------------------------------

void G3010XCtrl::commitInputs(bool serialOnlyWhenFixed)
{
    CommonData* data = CommonData::instance();
    commitSucceeded = true;
    if (data->modelCandidates.isEmpty() && inputState != StateFileSave) {
        QString pattern;
        QList<QEM_ShakataJohoRec> models;
        QEM_GetShakataJoho(edit("IN004") ? edit("IN004")->text() : QString(), QString(), pattern, QStringList(),
                           QStringList(), getDatasetComponents(false), models);
        if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000) {
            commitSucceeded = false;
            return;
        }
        if (models.isEmpty()) {
            commitSucceeded = false;
            showMessage(QStringLiteral("ME301004"));
            return;
        }
        storeCandidateLists(models);
    }

    QLineEdit* frame = edit("IN001");
    if (frame && frame->isReadOnly()) {
        data->frameModelList = QStringList(frame->text());
        linkFramePrefix = frame->text();
    } else {
        linkFramePrefix.clear();
    }
    QLineEdit* serial = edit("IN002");
    if (serial && (!serialOnlyWhenFixed || serial->isReadOnly())) {
        const QString s = serial->text().size() < 6 ? QString() : serial->text();
        data->frameSerialList = QStringList(s);
        linkFrameSerial = s;
        if (!s.isEmpty() && data->partNarrowingClassList.value(0) == QLatin1String("1"))
            data->frameExtraCodeList.clear();
    } else {
        linkFrameSerial.clear();
    }
    struct Key {
        const char* name;
        QStringList* list;
        QString* stored;
    };
    for (const Key& k : {Key{"IN003", &data->designationList, &linkModelField},
                         Key{"IN006", &data->modelCodeList, &linkModelCode},
                         Key{"IN004", &data->catalogCodeList, &linkCatalogCode}}) {
        QLineEdit* e = edit(k.name);
        if (e && e->isReadOnly()) {
            *k.list = QStringList(e->text());
            *k.stored = e->text();
        } else {
            k.stored->clear();
        }
    }

    data->productionDateList.clear();
    auto* year = widget<QSpinBox>("LS003");
    auto* month = widget<QSpinBox>("LS004");
    if (year && year->value() >= 1) {
        QString date = QStringLiteral("%1").arg(year->value(), 4, 10, QLatin1Char(' '));
        if (month && month->value() >= 1)
            date += QStringLiteral("%1").arg(month->value(), 2, 10, QLatin1Char('0'));
        data->productionDateList << date;
        linkRegistrationDate = date;
    } else {
        linkRegistrationDate.clear();
    }

    data->colourCodeList.clear();
    const QString colour = edit("IN007") ? edit("IN007")->text() : QString();
    if (!colour.isEmpty() && colour != QLatin1String("000")) {
        data->colourCodeList << colour;
        linkColourCode = colour;
    } else {
        linkColourCode.clear();
    }
    data->trimCodeList.clear();
    const QString trim = edit("IN008") ? edit("IN008")->text() : QString();
    if (!trim.isEmpty()) {
        data->trimCodeList << trim;
        linkTrimCode = trim;
    } else {
        linkTrimCode.clear();
    }

    data->modelVariantList.clear();
    data->modelCodeSuffixList.clear();
    data->periodFromList.clear();
    data->periodToList.clear();
    if (isFixedInput(edit("IN004")) && !isScreenEmpty()) {
        for (const QEM_ShakataJohoRec& m : qAsConst(data->modelCandidates)) {
            data->modelVariantList << m.extraCode;
            data->modelCodeSuffixList << m.frameCode;
            data->periodFromList << m.productionFrom;
            data->periodToList << (m.productionTo.trimmed().isEmpty() ? QStringLiteral("999999") : m.productionTo);
        }
    }

    const QString memo = edit("IN009") ? edit("IN009")->text() : QString();
    data->memoList = QStringList(memo);
    linkMemo = memo;

    data->featureCodeList.clear();
    linkFeatureList.clear();
    for (const char* name : {"LB003_NOBG", "LB004_NOBG", "LB005_NOBG", "LB006_NOBG", "LB007_NOBG", "LB008_NOBG"}) {
        const QString v = widget<QLabel>(name) ? shownOrEmpty(widget<QLabel>(name)->text()) : QString();
        data->featureCodeList << v;
        linkFeatureList << v;
    }
    auto* list = widget<QListWidget>("LS001");
    for (int row = 0; row < 17; ++row) {
        const QString v = list && row < list->count() ? shownOrEmpty(list->item(row)->text()) : QString();
        data->featureCodeList << v;
        linkFeatureList << v;
    }

    if (!domestic) {
        // No language chosen leaves the report language empty: the data
        // language applies.
        auto* languages = widget<QListWidget>("LS002");
        const int row = languages ? languages->currentRow() : -1;
        data->reportLanguage = row >= 0 && row < languageKindList.size() ? languageKindList.at(row).left(2) : QString();
    }
    if (data->frameFlagList.value(0).trimmed() == QLatin1String("1"))
        data->frameFlag = true;
}

void G3010XCtrl::storeCandidateLists(const QList<QEM_ShakataJohoRec>& candidates)
{
    CommonData* data = CommonData::instance();
    for (QStringList* l : {&data->designationList, &data->modelCodeList, &data->periodFromList, &data->periodToList,
                           &data->frameModelList, &data->modelCodeSuffixList, &data->modelVariantList,
                           &data->featureCodeList})
        l->clear();
    for (const QEM_ShakataJohoRec& m : candidates) {
        data->designationList << m.designationNo;
        data->modelCodeList << m.modelCode;
        data->periodFromList << m.productionFrom;
        data->periodToList << m.productionTo;
        data->frameModelList << m.frameModel;
        data->modelCodeSuffixList << m.frameCode;
        data->modelVariantList << m.extraCode;
        data->featureCodeList << m.codes10 << m.featureSymbols;
    }
}

void G3010XCtrl::restoreSavedInputs(bool withKeys)
{
    auto* year = widget<QSpinBox>("LS003");
    auto* month = widget<QSpinBox>("LS004");
    const QString storedYear = linkRegistrationDate.left(4).trimmed();
    const QString storedMonth = linkRegistrationDate.mid(4, 2).trimmed();
    if (year && year->value() < 1) {
        if (!storedYear.isEmpty())
            year->setValue(storedYear.toInt());
        year->setEnabled(true);
    }
    if (year && month && year->value() >= 1 && month->value() < 1) {
        if (!storedMonth.isEmpty())
            month->setValue(linkRegistrationDate.right(2).toInt());
        else
            month->setEnabled(true);
    }
    struct Optional {
        const char* name;
        const QString* stored;
    };
    for (const Optional& o : {Optional{"IN007", &linkColourCode}, Optional{"IN008", &linkTrimCode}}) {
        if (QLineEdit* e = edit(o.name); e && e->text().isEmpty()) {
            if (!o.stored->isEmpty())
                e->setText(*o.stored);
            e->setEnabled(true);
        }
    }
    if (QLineEdit* memo = edit("IN009"); memo && !linkMemo.isEmpty() && memo->text().isEmpty()) {
        memo->setText(linkMemo);
        memo->setEnabled(true);
    }
    if (!linkFeatureList.isEmpty()) {
        if (auto* list = widget<QListWidget>("LS001")) {
            list->setEnabled(true);
            if (list->count() == 0)
                showFeatureSymbols(linkFeatureList);
        }
    }
    if (!withKeys)
        return;
    struct KeyInput {
        const char* name;
        const QString* stored;
    };
    for (const KeyInput& k : {KeyInput{"IN001", &linkFramePrefix}, KeyInput{"IN002", &linkFrameSerial},
                              KeyInput{"IN003", &linkModelField}, KeyInput{"IN004", &linkCatalogCode},
                              KeyInput{"IN006", &linkModelCode}})
        if (!k.stored->isEmpty())
            if (QLineEdit* e = edit(k.name))
                e->setText(*k.stored);
}

void G3010XCtrl::collectFeatureSymbols(QStringList& engines, QStringList& others)
{
    engines.clear();
    others.clear();
    for (const char* name : {"LB003_NOBG", "LB004_NOBG"})
        engines << (widget<QLabel>(name) ? shownOrEmpty(widget<QLabel>(name)->text()) : QString());
    for (const char* name : {"LB005_NOBG", "LB006_NOBG", "LB007_NOBG", "LB008_NOBG"})
        others << (widget<QLabel>(name) ? shownOrEmpty(widget<QLabel>(name)->text()) : QString());
    auto* list = widget<QListWidget>("LS001");
    for (int row = 0; row < 17; ++row)
        others << (list && row < list->count() ? shownOrEmpty(list->item(row)->text()) : QString());
}

bool G3010XCtrl::isScreenEmpty()
{
    for (const char* name : {"IN001", "IN002", "IN003", "IN006", "IN010"})
        if (isFixedInput(edit(name)))
            return false;
    QStringList engines, others;
    collectFeatureSymbols(engines, others);
    for (const QString& s : engines + others)
        if (!s.trimmed().isEmpty())
            return false;
    return true;
}

void G3010XCtrl::focusNextInput()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    if (periodEndMatched && productionYearShown) {
        if (QWidget* w = widget("IN007"))
            w->setFocus();
        return;
    }
    focusFirstInput();
}

// ---- candidates, features and the catalogue ---------------------------------------------------

void G3010XCtrl::showModelCandidates(const QList<QEM_ShakataJohoRec>& candidates)
{
    if (candidates.isEmpty())
        return;
    const QEM_ShakataJohoRec& head = candidates.first();
    QLineEdit* frame = edit("IN001");
    if (frame) {
        frame->setText(head.frameModel);
        setInputEditable(frame, false);
    }
    if (QLineEdit* designation = edit("IN003")) {
        bool series = false;
        for (const QEM_ShakataJohoRec& m : candidates)
            series = series || m.designationNo != head.designationNo;
        if (designation->text().isEmpty())
            designation->setText(head.designationNo);
        if (series) {
            designation->clear();
            setInputEditable(designation, true);
        } else if (designation->text().trimmed().size() < 10) {
            designation->setText(head.designationNo);
        }
        if (!designation->text().isEmpty())
            setInputEditable(designation, false);
    }
    bool sameModel = true;
    for (const QEM_ShakataJohoRec& m : candidates)
        sameModel = sameModel && m.modelCode == head.modelCode;
    if (QLineEdit* model = edit("IN006")) {
        model->setText(padRight(sameModel ? head.modelCode.trimmed() + modelNote : QString(), 20));
        setInputEditable(model, false);
    }
    modelNote.clear();

    QStringList symbols;
    auto shared = [&candidates](int i, bool engine) {
        const QStringList& h = engine ? candidates.first().codes10 : candidates.first().featureSymbols;
        const QString v = h.value(i);
        for (const QEM_ShakataJohoRec& m : candidates)
            if ((engine ? m.codes10 : m.featureSymbols).value(i) != v)
                return QString();
        return v;
    };
    for (int i = 0; i < 2; ++i)
        symbols << shared(i, true);
    for (int i = 0; i < 21; ++i)
        symbols << shared(i, false);
    showFeatureSymbols(symbols);
    CommonData::instance()->modelCandidates = candidates;
}

void G3010XCtrl::showFeatureSymbols(QStringList symbols)
{
    while (symbols.size() < kFeatureCount)
        symbols << QString();
    auto shown = [](const QString& s, int width) {
        return s.trimmed().isEmpty() ? QString() : s.leftJustified(width, QLatin1Char(' '));
    };
    const char* const labels[] = {"LB003_NOBG", "LB004_NOBG", "LB005_NOBG", "LB006_NOBG", "LB007_NOBG", "LB008_NOBG"};
    for (int i = 0; i < 6; ++i)
        if (auto* l = widget<QLabel>(labels[i]))
            l->setText(shown(symbols.at(i), i < 2 ? 10 : 5));
    if (auto* list = widget<QListWidget>("LS001")) {
        list->clear();
        list->setEnabled(true);
        for (int i = 6; i < kFeatureCount; ++i)
            list->addItem(shown(symbols.at(i), 5));
    }
}

void G3010XCtrl::takeLinkData()
{
    CommonData* data = CommonData::instance();
    auto take = [](const QStringList& lines, QString* member) {
        if (!lines.isEmpty())
            *member = lines.first().trimmed();
    };
    take(data->linkDesignationLines, &linkModelField);
    take(data->linkFrameSerialLines, &linkFrameSerial);
    if (linkFrameSerial.startsWith(QLatin1Char('@')))
        linkFrameSerial.remove(QLatin1Char('@'));
    take(data->linkModelCodeLines, &linkModelCode);
    take(data->linkRegistrationLines, &linkRegistrationDate);
    take(data->linkColourLines, &linkColourCode);
    if (linkColourCode == QLatin1String("000"))
        linkColourCode.clear();
    take(data->linkTrimLines, &linkTrimCode);
    // Values that name files are taken only when they are codes.
    if (!isDesignationCode(linkModelField))
        linkModelField.clear();
    if (!isFileNameCode(linkFrameSerial))
        linkFrameSerial.clear();
    data->partNameCodeList.clear();
    data->partQuantityList.clear();
    for (int i = 0; i < data->linkPartNameLines.size(); ++i) {
        data->partNameCodeList << data->linkPartNameLines.at(i).trimmed();
        data->partQuantityList << data->linkPartQuantityLines.value(i).trimmed();
    }
}

bool G3010XCtrl::loadCatalog(const QString& code)
{
    char key[7] = {0};
    const QString six = code.left(6);
    qstringToFixed(&six, key, 6);
    QEM_CatalogRecList records;
    const int area = getCDAreaVer();
    QEM_GetCatalogList(key, QStringList(), getDatasetComponents(false), area >= 1 && area <= 4, 0, records);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000)
        return false;
    if (records.isEmpty()) {
        showMessage(QStringLiteral("ME301004"));
        return false;
    }
    showCatalog(records.first());
    if (inputState == StateFrameNo) {
        CommonData* data = CommonData::instance();
        showModelCandidates(data->modelCandidates);
        showProductionData();
        QLineEdit* designation = edit("IN003");
        if (designation)
            setInputEditable(designation, designation->text().isEmpty());
        setInputEditable(edit("IN006"), false);
        if (QLineEdit* serial = edit("IN002"); serial && !serial->text().isEmpty()) {
            QString s = data->frameSerialList.value(0);
            if (s.startsWith(QLatin1Char('@')))
                s = s.right(6);
            serial->setText(s);
            setInputEditable(serial, data->productionDateList.isEmpty());
        }
    }
    return true;
}

void G3010XCtrl::showCatalog(const CShamei& record)
{
    if (QLineEdit* e = edit("IN004"))
        e->setText(record.catalogCode);
    if (auto* l = widget<QLabel>("LB030_NOBG"))
        l->setText(record.carName);
    setCatalogLabelColour(record.narrowingClass);
    if (auto* l = widget<QLabel>("LB001_NOBG"))
        l->setText(record.periodFrom);
    if (auto* l = widget<QLabel>("LB002_NOBG"))
        l->setText(record.periodTo);
    storeCatalog(record);
}

void G3010XCtrl::storeCatalog(const CShamei& r)
{
    CommonData* data = CommonData::instance();
    data->catalogCodeList = QStringList(r.catalogCode);
    data->carNameList = QStringList(r.carName);
    data->representativeModelList = QStringList(r.representativeModel);
    data->catalogPeriodFromList = QStringList(r.periodFrom);
    data->catalogPeriodToList = QStringList(r.periodTo);
    data->cdNumberList = QStringList(r.cdNumber);
    data->catalogIssueList = QStringList(r.issueMonth);
    data->catalogRestrictionList = QStringList(r.restrictionFlag);
    data->partNarrowingClassList = QStringList(r.narrowingClass);
}

void G3010XCtrl::takeCatalogFromList(CShamei& r)
{
    const CommonData* data = CommonData::instance();
    r = CShamei(QString(), data->carNameList.value(0), data->catalogCodeList.value(0), data->representativeModelList.value(0),
                data->catalogPeriodFromList.value(0), data->catalogPeriodToList.value(0), data->cdNumberList.value(0),
                data->catalogIssueList.value(0), data->catalogRestrictionList.value(0),
                data->partNarrowingClassList.value(0));
}

// ---- vehicle files and checks -------------------------------------------------------------------

bool G3010XCtrl::isFixedInput(const QLineEdit* e)
{
    // Disabled by the screen itself, not with its window: while a screen
    // change runs the window is disabled, and a dealer system's vehicle put
    // into the inputs then is still typed-in text, not a fixed value.
    return e && !e->text().trimmed().isEmpty() && (!e->isEnabledTo(e->window()) || e->isReadOnly());
}

QString G3010XCtrl::formatListLine()
{
    QString year, month;
    if (linkRegistrationDate.size() == 6) {
        year = linkRegistrationDate.left(4);
        month = linkRegistrationDate.right(2);
    } else if (linkRegistrationDate.size() == 4) {
        year = linkRegistrationDate;
    }
    QString* members[] = {&linkModelField, &linkFramePrefix, &linkFrameSerial, &linkCatalogCode, &linkModelCode,
                          &linkColourCode, &linkTrimCode, &linkMemo, &year, &month};
    // Widths in bytes of the vehicle file's codec.
    auto pad = [](const QString& text, int width) {
        return kaldor::decodeClerkText(kaldor::encodeClerkTextFixed(text, width));
    };
    QString line;
    for (int i = 0; i < 10; ++i) {
        *members[i] = pad(*members[i], kTxtWidths[i]);
        line += *members[i];
    }
    for (int i = 0; i < kFeatureCount; ++i)
        line += pad(linkFeatureList.value(i), i < 2 ? 10 : 5);
    return line;
}

QString G3010XCtrl::formatCsvLine() const
{
    QString year, month;
    if (linkRegistrationDate.size() == 6) {
        year = linkRegistrationDate.left(4);
        month = linkRegistrationDate.right(2);
    } else if (linkRegistrationDate.size() == 4) {
        year = linkRegistrationDate;
    }
    QStringList values = {linkModelField, linkFramePrefix, linkFrameSerial, linkCatalogCode, linkModelCode,
                          linkColourCode, linkTrimCode, linkMemo, year, month};
    for (int i = 0; i < kFeatureCount; ++i)
        values << linkFeatureList.value(i);
    for (int i = 0; i < 2; ++i)
        if (values.at(i).trimmed().isEmpty())
            values[i].clear();
    QStringList quoted;
    for (QString v : qAsConst(values))
        quoted << QLatin1Char('"') + v.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

void G3010XCtrl::selectListFile()
{
    CommonData* data = CommonData::instance();
    const QString folder = kaldor::resolvePath(QStringLiteral("../SAVE/"));
    const QString kind = QCoreApplication::translate("G3010XCtrl", "保存ファイル", ":F");
    if (inputState == StateFileCall) {
        const QString path = kaldor::Dialogs::getOpenFileName(
            nullptr, QStringLiteral("openFileDialog"), QCoreApplication::translate("G3010XCtrl", "ファイルを開く", ":F"),
            folder, kind + QStringLiteral(" (*.csv *.txt)"));
        if (!path.isEmpty())
            data->vehicleFilePath = path;
        return;
    }
    const QString txtFilter = kind + QStringLiteral(" (*.txt)");
    QString selected;
    QString path = kaldor::Dialogs::getSaveFileName(
        nullptr, QStringLiteral("saveFileDialog"), QCoreApplication::translate("G3010XCtrl", "名前を付けて保存", ":F"),
        folder, kind + QStringLiteral(" (*.csv);;") + txtFilter, &selected);
    if (path.isEmpty())
        return;
    if (selected.contains(QLatin1String("*.txt"))) {
        if (path.right(4).toUpper() != QLatin1String(".TXT"))
            path += QStringLiteral(".txt");
    } else if (path.right(4).toUpper() != QLatin1String(".CSV")) {
        path += QStringLiteral(".csv");
    }
    // What the file's codec cannot keep is refused, never replaced.
    if (!clerkTextFits(formatCsvLine()))
        return;
    const QString line = path.right(3).toUpper() == QLatin1String("TXT") ? formatListLine() : formatCsvLine();
    QFile f(path);
    // A file that cannot be written is reported; the screen stays as it is.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(kaldor::encodeClerkText(line)) < 0
        || !f.flush()) {
        showFileError(QStringLiteral("ME301021"), path);
        return;
    }
}

