/*
 * Runs the search-route form: the user chooses a way to look for parts, the entry is checked, the
 * result goes into CommonData and the next screen is opened. Route buttons and route menu items
 * are turned into function-key numbers and meet in fkeyEvent, which starts the route. The
 * constructor fills the form and loads the section pictures once; resetScreen later only clears
 * the entries and selections. The routes read their state from the widgets themselves, down to the
 * frame colours, so changes made by program must be followed by updateControls. screenRestored
 * clears the shared lists when another screen returns here.
 */
#include "G30200Ctrl.h"

#include "G30200.h"

#include "BitmapImgCell.h"
#include "ButtonBar.h"
#include "CellImageDef.h"
#include "EMKIndexReader.h"
#include "Fonts.h"
#include "ImgTableWidget.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "QemException.h"

#include "qem_src0.h"
#include "qem_src2.h"
#include "qem_src5.h"
#include "qem_src7.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>

KALDOR_KMAIN_SCREEN(G30200, G30200, G30200Ctrl)

namespace {

const char kSource[] = "..\\screens\\G30200\\G30200Ctrl";

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
enum Item {
    ItemClear = 14, ItemPartNames = 15, ItemGroups = 16, ItemLocal = 17, ItemPictureIndex = 18,
    ItemExplodedDiagram = 19, ItemSectionSearch = 20, ItemTranslation = 21, ItemVehicle = 22,
    ItemBack = 34, ItemStart = 35, ItemHardCopy = 55, ItemHelp = 94
};

const QColor kChecked(255, 170, 255);
const QColor kUnchecked(212, 208, 200);
// These two colours also carry state: isGroupSelected compares a frame's palette with
// kGroupSelected, so the two must stay different from each other.
const QColor kGroupSelected(0, 0, 255);
const QColor kGroupFree(255, 255, 255);

// One row per section group. paintGroup colours the whole row, while isGroupSelected reads only
// the first frame of it.
const char* const kGroupFrames[3][4] = {
    {"groupBox1_NOBG", "groupBox11_NOBG", "groupBox111_NOBG", "groupBox1111_NOBG"},
    {"groupBox2_NOBG", "groupBox22_NOBG", "groupBox222_NOBG", "groupBox2222_NOBG"},
    {"groupBox3_NOBG", "groupBox33_NOBG", "groupBox333_NOBG", "groupBox3333_NOBG"},
};
const char* const kPanelHosts[3] = {"SV001BASE", "SV002BASE", "SV003BASE"};

void setBackground(QWidget* w, const QColor& colour)
{
    // Null is accepted, so callers can pass the result of a child lookup straight in.
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    // Qt does not fill a child widget with its Window colour unless this is on, so the new palette
    // alone might not show.
    w->setAutoFillBackground(true);
}

QString name(const char* text) { return QString::fromLatin1(text); }

} // namespace

// ---- helpers -------------------------------------------------------------------------------

QString G30200Ctrl::breakAtSlashes(const QString& text)
{
    // Breaks the text after each slash and indents every further line by one more space, like a
    // staircase: "A/B/C" becomes the lines "A/", " B/" and "  C".
    QString out = text;
    QString insert = QStringLiteral("\n ");
    int at = 0;
    while ((at = out.indexOf(QLatin1Char('/'), at)) >= 0) {
        // A slash at the very end gets no break, otherwise an empty line would follow the text.
        if (at == out.size() - 1)
            break;
        out.insert(at + 1, insert);
        // Steps over the slash and the inserted text, for the first break 1 + 2 characters, so the
        // search goes on in the original text.
        at += 1 + insert.size();
        insert += QLatin1Char(' ');
    }
    return out;
}

// Turns the path of a BEM picture file into the path of its BES counterpart without extension:
// "pics/BEM01.x" gives "pics/BES01". Only the file part is changed, so a folder name that contains
// BEM stays as it is. Without any slash lastIndexOf gives -1, the folder is empty and the whole
// text counts as the file.
QString G30200Ctrl::sectionPictureBase(const QString& pictureFile)
{
    const int slash = qMax(pictureFile.lastIndexOf(QLatin1Char('/')), pictureFile.lastIndexOf(QLatin1Char('\\')));
    const QString folder = pictureFile.left(slash + 1);
    QString file = pictureFile.mid(slash + 1);
    file.replace(QStringLiteral("BEM"), QStringLiteral("BES"));
    const int dot = file.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        file.truncate(dot);
    return folder + file;
}

QString G30200Ctrl::partNumberOf(const QString& first, const QString& second, const QString& suffix)
{
    // The suffix always fills two places, cut or padded with blanks: "12345", "67890" and an empty
    // suffix give "1234567890" followed by two blanks, twelve characters in all.
    return first + second + suffix.left(2).leftJustified(2, QLatin1Char(' '));
}

// The number is padded to three digits, so 3 finds "IN003". The category and option lookups below
// build their names in the same way.
QLineEdit* G30200Ctrl::input(int n) const { return child<QLineEdit>(QStringLiteral("IN%1").arg(n, 3, 10, QLatin1Char('0'))); }
QCheckBox* G30200Ctrl::category(int n) const
{
    return child<QCheckBox>(QStringLiteral("CH%1_NOBG").arg(n, 3, 10, QLatin1Char('0')));
}
QRadioButton* G30200Ctrl::option(int n) const
{
    return child<QRadioButton>(QStringLiteral("OP%1").arg(n, 3, 10, QLatin1Char('0')));
}

// Hands over the three error members to be filled along with the status. The routes call it
// directly after a query and test it before the query's own result.
int G30200Ctrl::errorStatus() { return QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText); }

void G30200Ctrl::openScreen(const QString& id) { openKmainScreen(this, id, 1, 0); }

// ---- construction --------------------------------------------------------------------------

G30200Ctrl::G30200Ctrl(WindowBase* window) : WindowBaseController(window)
{
    CommonData* data = CommonData::instance();
    deleteScreen(QStringLiteral("G50100"));
    // The flag is set by F2 just before G30700 opens. It is cleared here and in screenRestored so
    // that another route does not start with it still set.
    data->routePartNameSearch = false;

    // The field number is captured by value; a reference to the loop variable would be dangling by
    // the time a text changes.
    for (int n = 1; n <= 7; ++n)
        if (QLineEdit* e = input(n))
            connect(e, &QLineEdit::textChanged, this, [this, n](const QString& t) { inputChanged(n, t); });
    connect(category(1), &QCheckBox::clicked, this, &G30200Ctrl::CH001_clicked);
    connect(category(2), &QCheckBox::clicked, this, &G30200Ctrl::CH002_clicked);
    connect(category(3), &QCheckBox::clicked, this, &G30200Ctrl::CH003_clicked);
    connect(category(4), &QCheckBox::clicked, this, &G30200Ctrl::CH004_clicked);
    if (auto* group = form() ? form()->findChild<QButtonGroup*>(QStringLiteral("btnGrpButtons")) : nullptr)
        connect(group, &QButtonGroup::idClicked, this, [this](int id) {
            // The button ids 0, 1 and 2 lead to the first field of their option: IN001, IN003 and
            // IN004.
            if (QLineEdit* e = input(id == 0 ? 1 : id == 1 ? 3 : 4))
                e->setFocus();
            updateControls();
        });

    if (QLabel* local = child<QLabel>(QStringLiteral("LB013")))
        local->setText(tr("LOCAL", ":F"));

    catalogCode = data->catalogCodeList.value(0);
    cdNumber = data->cdNumberList.value(0);
    // Makes the loadSectionGroups call further down do the full load; that call takes the flag
    // back once it starts loading.
    loadPending = true;

    short status = 0;
    CEnvSettings* env = getDOZIroSettings();
    // Decides for the whole life of the screen whether the section search exists; the panels, F8
    // and the arrow-key order all depend on it.
    sectionDataAvailable = env && env->hasFigureNameFile(catalogCode, cdNumber, &status);
    // Without settings or with status -1 the screen goes back at once, and the menus, validators
    // and event filters below are not set up.
    if (!env || status == -1) {
        prevscreen(0);
        return;
    }

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemPartNames);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemGroups);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemLocal);
    addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemPictureIndex);
    addSubmenu(QStringLiteral("MN106"), FunctionMenu, ItemExplodedDiagram);
    addSubmenu(QStringLiteral("MN107"), FunctionMenu, ItemSectionSearch);
    addSubmenu(QStringLiteral("MN108"), FunctionMenu, ItemTranslation);
    addSubmenu(QStringLiteral("MN109"), FunctionMenu, ItemVehicle);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);

    // Lower-case letters must pass here, because inputChanged turns them into capitals only after
    // the field has accepted them.
    const QRegularExpression letters(QStringLiteral("([a-z]|[A-Z]|[0-9])+"));
    for (int n = 1; n <= 7; ++n) {
        auto* v = new QRegularExpressionValidator(letters, this);
        inputValidators << v;
        if (QLineEdit* e = input(n))
            e->setValidator(v);
    }

    // The order matters: resetInputs ends with everything unchecked and the focus on the first
    // category, and the steps further down then tick the categories and move the focus to BT001.
    resetInputs();
    loadSectionGroups(true);

    if (sectionDataAvailable) {
        for (int g = 0; g < 3; ++g)
            paintGroup(g, kGroupFree);
        // Chains the tab order from BT006 through the cells that exist to BT007. "previous" moves
        // along with each cell, so a missing panel is skipped without breaking the chain.
        QWidget* previous = child<QPushButton>(QStringLiteral("BT006"));
        for (int g = 0; g < 3; ++g)
            if (ImgCellBase* cell = panelCell(g)) {
                if (previous)
                    QWidget::setTabOrder(previous, cell);
                previous = cell;
                // The cells need the filter as well, since the arrow keys also lead from one panel
                // to the next.
                cell->installEventFilter(this);
            }
        if (previous)
            if (QPushButton* bt = child<QPushButton>(QStringLiteral("BT007")))
                QWidget::setTabOrder(previous, bt);
        if (QLabel* l = child<QLabel>(QStringLiteral("LB015")))
            l->setText(breakAtSlashes(tr("エクステリア/インテリア/エレクトリカル")));
        if (QLabel* l = child<QLabel>(QStringLiteral("LB016")))
            l->setText(breakAtSlashes(tr("エンジン/ドライブトレイン")));
        if (QLabel* l = child<QLabel>(QStringLiteral("LB017")))
            l->setText(breakAtSlashes(tr("ステアリング/ブレーキ/サスペンション")));
    } else if (!(isDomesticPackage() && env->hasQZDataset())) {
        // The notice textNone keeps its text only for a domestic package with a QZ dataset; in the
        // other cases without section data it is blanked.
        if (QLabel* none = child<QLabel>(QStringLiteral("textNone")))
            none->setText(QString());
    }

    // resetInputs has just unchecked the categories, so the starting state with all four ticked
    // has to be set after it.
    checkAllCategories();
    if (QPushButton* bt = child<QPushButton>(QStringLiteral("BT001")))
        bt->setFocus();

    for (int n = 1; n <= 4; ++n)
        if (QCheckBox* c = category(n))
            c->installEventFilter(this);
    for (int n = 1; n <= 7; ++n)
        if (QLineEdit* e = input(n))
            e->installEventFilter(this);

    // With this object as the context, Qt drops the call if the controller is destroyed within the
    // second.
    QTimer::singleShot(1000, this, &G30200Ctrl::SVGrefresh);
}

G30200Ctrl::~G30200Ctrl()
{
    // The panels go before the picture reader, because imgNeeded uses the reader to fill their
    // cells.
    for (ImgTableWidget*& p : groupPanels) {
        delete p;
        p = nullptr;
    }
    delete pictureReader;
    // The validators are also children of this object. Deleting a child takes it off its parent's
    // list, so the base destructor does not delete them again.
    qDeleteAll(inputValidators);
}

void G30200Ctrl::SVGrefresh()
{
    // Runs once, one second after construction: enables the window again and forces a fresh
    // drawing of the frame and then of the whole window.
    if (WindowBase* w = getWindowBase())
        w->setEnabled(true);
    if (QWidget* frame = child<QWidget>(QStringLiteral("frame6"))) {
        frame->repaint();
        frame->update();
    }
    if (WindowBase* w = getWindowBase())
        w->repaint(true);
}

// ---- the inputs and the section groups ----------------------------------------------------

void G30200Ctrl::setRouteEnabled(const char* button, int key, int item, bool enabled)
{
    // One route can be started from the button, the function-key bar and the function menu, so the
    // three are switched together and cannot disagree. Each is skipped if it does not exist.
    if (QPushButton* b = child<QPushButton>(name(button)))
        b->setEnabled(enabled);
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonEnabled(key, enabled);
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(FunctionMenu, item, enabled);
}

void G30200Ctrl::resetInputs()
{
    // setChecked does not emit clicked, so the boxes keep their old colour until updateControls
    // repaints them at the end.
    for (int n = 1; n <= 4; ++n)
        if (QCheckBox* c = category(n))
            c->setChecked(false);
    if (auto* group = form() ? form()->findChild<QButtonGroup*>(QStringLiteral("btnGrpButtons")) : nullptr) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for the moment in which the three options are cleared.
        group->setExclusive(false);
        for (int n = 1; n <= 3; ++n)
            if (QRadioButton* o = option(n))
                o->setChecked(false);
        group->setExclusive(true);
    }
    for (int n = 1; n <= 7; ++n)
        if (QLineEdit* e = input(n)) {
            // Clearing emits textChanged, but inputChanged returns at once for an empty text, so
            // the reset does not make the focus jump between fields.
            e->clear();
            MiscUtil::setImeMode(e, 0);
        }
    setRouteEnabled("BT002", 7, ItemExplodedDiagram, false);
    setRouteEnabled("BT003", 10, ItemTranslation, false);
    // Lasting only without section data: with it, the updateControls call at the end of this
    // method enables F8 again.
    setRouteEnabled("BT007", 8, ItemSectionSearch, false);

    // The domestic package has no local-parts route, so its label, button, key and menu item all
    // disappear.
    if (isDomesticPackage()) {
        if (QWidget* w = child<QLabel>(QStringLiteral("LB013")))
            w->hide();
        if (QWidget* w = child<QPushButton>(QStringLiteral("BT006")))
            w->hide();
        if (ButtonBar* bar = getButtonBar()) {
            bar->setButtonText(4, QString(), false);
            bar->setButtonEnabled(4, false);
        }
        if (MenuBar* mb = getMenuBar())
            mb->setItemVisible(FunctionMenu, ItemLocal, false);
    }
    // Without section data the stack turns to its other page, and F8 loses its caption and its
    // menu item.
    if (!sectionDataAvailable) {
        if (auto* stack = child<QStackedWidget>(QStringLiteral("imgWidgetStack")))
            stack->setCurrentIndex(1);
        if (ButtonBar* bar = getButtonBar()) {
            bar->setButtonText(8, QString(), false);
            bar->setButtonEnabled(8, false);
        }
        if (MenuBar* mb = getMenuBar())
            mb->removeItem(FunctionMenu, ItemSectionSearch);
    }
    if (QCheckBox* c = category(1))
        c->setFocus();
    updateControls();
    showMessage(QStringLiteral("MG302000"));
}

// Works in two stages. The first call with section data reads the groups, builds the panels and
// loads the pictures; every later call only clears the selection. leaveOnMissing is true from the
// constructor, where missing data sends the user back to the previous screen, and false from
// resetScreen, where the screen simply stays.
void G30200Ctrl::loadSectionGroups(bool leaveOnMissing)
{
    CommonData* data = CommonData::instance();
    catalogCode = data->catalogCodeList.value(0);
    cdNumber = data->cdNumberList.value(0);
    blockRecords.clear();
    groupImageKeys.clear();
    sectionGroupCount = 0;

    if (loadPending) {
        // The flag stays set here, but sectionDataAvailable does not change after construction, so
        // later calls return at this point too.
        if (!sectionDataAvailable)
            return;
        loadPending = false;
        // Cleared only on the loading pass, unlike the lists above: routeSectionSearch still needs
        // the group codes after a reset, when nothing is read again.
        groupCodes.clear();
        const bool found = QEM_GetBlockNo(catalogCode, blockRecords);
        if (errorStatus() == QEM_NOT_AVAILABLE || !found) {
            if (leaveOnMissing)
                prevscreen(0);
            return;
        }
        for (const QEM_BlockNoRec& r : qAsConst(blockRecords)) {
            if (sectionGroupCount >= 3)
                break;
            // Characters 0 to 3 of the record are the group code and 4 to 10 the picture key. Both
            // lists grow in step, so the same index means the same group in each.
            const QString key = QString::fromLatin1(r.raw.mid(4, 7));
            groupImageKeys << key;
            groupCodes << QString::fromLatin1(r.raw.left(4));
            QList<QEM_BuiImgRec> pictures;
            QEM_GetBuiImgInfo(catalogCode, key, pictures);
            if (errorStatus() == QEM_NOT_AVAILABLE) {
                if (leaveOnMissing)
                    prevscreen(0);
                return;
            }
            if (!pictures.isEmpty()) {
                if (ButtonBar* bar = getButtonBar())
                    bar->setButtonEnabled(8, true);
                if (MenuBar* mb = getMenuBar())
                    mb->setItemEnabled(FunctionMenu, ItemSectionSearch, true);
                ++sectionGroupCount;
            }
        }
        // Fills up to three codes with a blank, so that every panel index has an entry.
        while (groupCodes.size() < 3)
            groupCodes << QStringLiteral(" ");
        // Every panel has a key; a missing group shows no picture.
        while (groupImageKeys.size() < 3)
            groupImageKeys << QString();

        const bool domestic = isDomesticPackage();
        const bool small = Fonts::isSmallScreen();
        for (int g = 0; g < 3; ++g) {
            delete groupPanels[g];
            groupPanels[g] = nullptr;
            // The panels are built inside fixed host widgets of the form. A missing host leaves
            // the pointer null, and the exception below stops the load, so the later loops can use
            // each panel untested.
            QWidget* host = child<QWidget>(name(kPanelHosts[g]));
            groupPanels[g] = host ? new ImgTableWidget(1, 1, 0, host) : nullptr;
            if (!groupPanels[g])
                throw QEM_Exception(5035, __LINE__, QString::fromLatin1(kSource), QString());
            if (small)
                groupPanels[g]->setCellSize(283, domestic ? 177 : 176);
            else
                groupPanels[g]->setCellSize(284, domestic ? 185 : 186);
        }

        QStringList files;
        const bool listed = QEM_GetEmokujiImageIndex(QStringLiteral("F086"), catalogCode, cdNumber, &files);
        if (errorStatus() == QEM_NOT_AVAILABLE || !listed || files.isEmpty()) {
            if (leaveOnMissing)
                prevscreen(0);
            return;
        }
        delete pictureReader;
        // The index names a BEM file; sectionPictureBase derives the BES name from it, and that
        // index is read before a panel is asked to show anything.
        pictureReader = new CEMKIndexReader(sectionPictureBase(files.first()), QStringLiteral(".ia0"));
        pictureReader->readIndexData();

        // The clicked signal carries the cell definition but not the panel, so each panel gets a
        // slot of its own that knows its group number.
        void (G30200Ctrl::*const clicks[3])(CCellImageDef*) = {&G30200Ctrl::cellClicked1, &G30200Ctrl::cellClicked2,
                                                                &G30200Ctrl::cellClicked3};
        for (int g = 0; g < 3; ++g) {
            ImgTableWidget* panel = groupPanels[g];
            connect(panel, &ImgTableWidget::clicked, this, clicks[g]);
            connect(panel, &ImgTableWidget::fkeyEvent, this, &G30200Ctrl::fkeyEvent);
            connect(panel, &ImgTableWidget::escapePressed, this, &G30200Ctrl::escapePressed);
            connect(panel, &ImgTableWidget::imageNeeded, this, &G30200Ctrl::imgNeeded);
            panel->setExpectedCount(1);
            panel->showSlider(false);
            panel->addImage(groupImageKeys.at(g), QString(), QString(), QString(), QString(), QString());
        }
        // Shown only after all panels are connected and filled and the reader is ready, so a
        // picture request from here on finds both imgNeeded and its data.
        for (ImgTableWidget* panel : groupPanels)
            panel->showPage(0);
    }
    // Reached by the first load and by each reset: the cell selection and the frame colour both
    // mark a chosen group and have to be cleared together.
    if (sectionDataAvailable) {
        for (ImgTableWidget* panel : groupPanels)
            if (panel)
                panel->clearSelection();
        for (int g = 0; g < 3; ++g)
            paintGroup(g, kGroupFree);
    }
}

void G30200Ctrl::resetScreen()
{
    resetInputs();
    loadSectionGroups(false);
}

void G30200Ctrl::imgNeeded(ImgCellBase* cell, CCellImageDef* definition)
{
    // Only bitmap cells can take a picture; for another cell type the cast gives null and the
    // request is ignored.
    auto* bitmap = qobject_cast<BitmapImgCell*>(cell);
    if (!bitmap || !definition)
        return;
    const bool domestic = isDomesticPackage();
    // On a large screen the picture area is 8 pixels smaller than the cell both ways, 276 x 177
    // against 284 x 185 for the domestic package, which leaves a margin.
    const QSize target = Fonts::isSmallScreen() ? QSize(213, domestic ? 129 : 128) : QSize(276, domestic ? 177 : 178);
    // An empty key, as given to a panel without a group, does not reach the reader and ends in the
    // "<No illust>" branch.
    QImage* image = pictureReader && !definition->imageKey.isEmpty() ? pictureReader->getPixmap(definition->imageKey)
                                                                     : nullptr;
    if (image && !image->isNull()) {
        bitmap->setPixmap(image->scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        bitmap->setEnabled(true);
    } else {
        bitmap->setText(QStringLiteral("<No illust>"));
        // A disabled cell takes no clicks or keys, so a group without a picture cannot be chosen
        // through it.
        bitmap->setEnabled(false);
    }
    // The image from the reader belongs to this method; the cell got a scaled copy. Deleting null
    // does nothing.
    delete image;
}

ImgCellBase* G30200Ctrl::panelCell(int group) const
{
    // Gives null for a group outside 0 to 2 and for a panel that was not built, so callers can use
    // it without section data.
    return group >= 0 && group < 3 && groupPanels[group] ? groupPanels[group]->cell(0) : nullptr;
}

void G30200Ctrl::paintGroup(int group, const QColor& colour)
{
    for (const char* frame : kGroupFrames[group])
        setBackground(child<QGroupBox>(name(frame)), colour);
}

bool G30200Ctrl::isGroupSelected(int group) const
{
    // The selection has no flag of its own: a group is selected exactly when its first frame is
    // painted in kGroupSelected. Whoever repaints the frames therefore changes the selection too.
    const QGroupBox* outer = child<QGroupBox>(name(kGroupFrames[group][0]));
    return outer && outer->palette().color(QPalette::Window) == kGroupSelected;
}

void G30200Ctrl::toggleGroup(int group)
{
    showMessage(QStringLiteral("MG302000"));
    updateControls();
    // Each group is switched on its own, so several can be selected at once; a second click frees
    // the group again.
    paintGroup(group, isGroupSelected(group) ? kGroupFree : kGroupSelected);
}

void G30200Ctrl::cellClicked1(CCellImageDef*) { toggleGroup(0); }
void G30200Ctrl::cellClicked2(CCellImageDef*) { toggleGroup(1); }
void G30200Ctrl::cellClicked3(CCellImageDef*) { toggleGroup(2); }

void G30200Ctrl::paintCategory(QCheckBox* box)
{
    // The colour follows the check state, so this must run after every change of it. The box must
    // not be null.
    setBackground(box, box->isChecked() ? kChecked : kUnchecked);
}

void G30200Ctrl::checkAllCategories()
{
    for (int n = 1; n <= 4; ++n)
        if (QCheckBox* c = category(n)) {
            // setChecked does not emit clicked, so the click slots do not run and the colour has
            // to be set here.
            c->setChecked(true);
            paintCategory(c);
        }
}

// Brings the colours and the route controls in line with the current check states. It is safe to
// call repeatedly because it only reads those states, and it is needed after each setChecked made
// by program.
void G30200Ctrl::updateControls()
{
    for (int n = 1; n <= 4; ++n)
        if (QCheckBox* c = category(n))
            paintCategory(c);
    if (sectionDataAvailable)
        setRouteEnabled("BT007", 8, ItemSectionSearch, true);
    const bool figure = option(1) && option(1)->isChecked();
    const bool code = option(2) && option(2)->isChecked();
    const bool part = option(3) && option(3)->isChecked();
    // The exploded diagram works with any of the three options, the translation only with the
    // second, whose entry is the part name code.
    setRouteEnabled("BT002", 7, ItemExplodedDiagram, figure || code || part);
    setRouteEnabled("BT003", 10, ItemTranslation, code);
}

void G30200Ctrl::inputChanged(int n, const QString& text)
{
    // An empty text has nothing to convert and must not move the focus; resetInputs relies on
    // this.
    if (text.isEmpty())
        return;
    QLineEdit* e = input(n);
    if (!e)
        return;
    const QString upper = text.toUpper();
    if (upper != text) {
        // setText puts the cursor at the end, so its position is kept and restored for typing in
        // the middle of a text. The nested call has done the focus step by then, hence the return.
        const int cursor = e->cursorPosition();
        e->setText(upper);   // comes back here with the upper-case text
        e->setCursorPosition(cursor);
        return;
    }
    switch (n) {
    case 1:
        // Moves on when a field is full: typing "ab" into IN001 ends as "AB", and the focus goes
        // to IN002. IN004 and IN005 do the same at five characters.
        if (upper.size() == 2 && input(2))
            input(2)->setFocus();
        break;
    case 4:
        if (upper.size() == 5 && input(5))
            input(5)->setFocus();
        break;
    case 5:
        if (upper.size() == 5 && input(6))
            input(6)->setFocus();
        break;
    case 7:
        // Goes by the cursor and not by the length: the focus moves to BT005 once the cursor
        // stands behind the third character.
        if (e->cursorPosition() > 2)
            if (QPushButton* bt = child<QPushButton>(QStringLiteral("BT005")))
                bt->setFocus();
        break;
    default:
        break;
    }
}

void G30200Ctrl::IN001_textChanged(const QString& text) { inputChanged(1, text); }
void G30200Ctrl::IN002_textChanged(const QString& text) { inputChanged(2, text); }
void G30200Ctrl::IN003_textChanged(const QString& text) { inputChanged(3, text); }
void G30200Ctrl::IN004_textChanged(const QString& text) { inputChanged(4, text); }
void G30200Ctrl::IN005_textChanged(const QString& text) { inputChanged(5, text); }
void G30200Ctrl::IN006_textChanged(const QString& text) { inputChanged(6, text); }
void G30200Ctrl::IN007_textChanged(const QString& text) { inputChanged(7, text); }

void G30200Ctrl::CH001_clicked() { category(1)->setFocus(); updateControls(); }
void G30200Ctrl::CH002_clicked() { category(2)->setFocus(); updateControls(); }
void G30200Ctrl::CH003_clicked() { category(3)->setFocus(); updateControls(); }
void G30200Ctrl::CH004_clicked() { category(4)->setFocus(); updateControls(); }

void G30200Ctrl::focusChanged(QWidget* widget, bool gained)
{
    // Only gaining the focus counts, and a disabled form is left alone so that its options do not
    // change.
    if (!gained || !widget || !form() || !form()->isEnabled())
        return;
    const QString n = widget->objectName();
    // 0 means that the widget belongs to no option, as with IN007. Entering IN005 gives 3, the
    // same as its neighbours IN004 and IN006.
    int opt = 0;
    if (n == QLatin1String("IN001") || n == QLatin1String("IN002"))
        opt = 1;
    else if (n == QLatin1String("IN003"))
        opt = 2;
    else if (n == QLatin1String("IN004") || n == QLatin1String("IN005") || n == QLatin1String("IN006"))
        opt = 3;
    if (opt == 0)
        return;
    // setChecked does not emit idClicked, so the constructor's handler does not run and cannot
    // pull the focus from, say, IN005 back to IN004. updateControls must therefore be called here.
    if (QRadioButton* o = option(opt))
        o->setChecked(true);
    updateControls();
}

// ---- keys, buttons and menus ------------------------------------------------------------------

void G30200Ctrl::buttonClicked(QPushButton& button)
{
    // Maps each button to the function key with the same effect, so the work is written only once,
    // in fkeyEvent. A button outside the table only refreshes the controls.
    static const struct { const char* name; int key; } keys[] = {
        {"BT001", 6}, {"BT002", 7}, {"BT003", 10}, {"BT004", 2}, {"BT005", 3}, {"BT006", 4}, {"BT007", 8}};
    for (const auto& k : keys)
        if (button.objectName() == QLatin1String(k.name)) {
            fkeyEvent(k.key);
            return;
        }
    updateControls();
}

void G30200Ctrl::escapePressed()
{
    openScreen(isDomesticPackage() ? QStringLiteral("G30100") : QStringLiteral("G30101"));
}

void G30200Ctrl::homePressed() { menuEvent(ItemStart); }

void G30200Ctrl::enterPressed()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    const QString n = focus->objectName();
    // Matches exactly IN001 to IN006. Enter only moves the focus to the button of the route; the
    // search starts when that button is pressed.
    if (n.startsWith(QLatin1String("IN00")) && n.size() == 5 && n.at(4) >= QLatin1Char('1') && n.at(4) <= QLatin1Char('6')) {
        if (QPushButton* bt = child<QPushButton>(QStringLiteral("BT002")))
            bt->setFocus();
        return;
    }
    if (n == QLatin1String("IN007")) {
        if (QPushButton* bt = child<QPushButton>(QStringLiteral("BT005")))
            bt->setFocus();
        return;
    }
    for (int c = 1; c <= 4; ++c) {
        QCheckBox* box = category(c);
        // The focus widget is not null here, so a category that does not exist can never match.
        if (focus != box)
            continue;
        // Enter flips the box and moves on to the next one, from the fourth to BT001. As this is
        // not a click, updateControls has to repaint the box.
        box->setChecked(!box->isChecked());
        updateControls();
        if (c < 4)
            category(c + 1)->setFocus();
        else if (QPushButton* bt = child<QPushButton>(QStringLiteral("BT001")))
            bt->setFocus();
        return;
    }
}

void G30200Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    // Route items go through fkeyEvent so that menu, button and key behave alike, including the
    // message reset at its start.
    case ItemClear: fkeyEvent(1); break;
    case ItemPartNames: fkeyEvent(2); break;
    case ItemGroups: fkeyEvent(3); break;
    case ItemLocal: fkeyEvent(4); break;
    case ItemPictureIndex: fkeyEvent(6); break;
    case ItemExplodedDiagram: fkeyEvent(7); break;
    case ItemSectionSearch: fkeyEvent(8); break;
    case ItemTranslation: fkeyEvent(10); break;
    case ItemVehicle: openKmainScreen(this, QStringLiteral("G80200"), 0, 0); break;
    case ItemBack: escapePressed(); break;
    case ItemStart: gotoStartScreen(); break;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        break;
    case ItemHelp: openKmainScreen(this, QStringLiteral("G80400"), 0, 0); break;
    default: break;
    }
}

bool G30200Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Home is taken before the field sees it, so in an input it leaves for the start screen
        // and does not move the cursor.
        if (key == Qt::Key_Home) {
            menuEvent(ItemStart);
            return true;
        }
        // True swallows the key. When arrowPressed finds no target it returns false, and the
        // widget handles the arrow itself.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return arrowPressed(key);
    }
    return WindowBaseController::eventFilter(watched, event);
}

bool G30200Ctrl::arrowPressed(int key)
{
    qDebug() << "G30200Ctrl::arrowPressed 開始";
    // Works from the widget that has the focus and walks one fixed column: the four categories,
    // IN001, IN003, IN004, IN007, then the three panels. Fields that belong together count as one
    // stop, so from IN005 Up goes to IN003 and Down to IN007.
    QWidget* focus = QApplication::focusWidget();
    const QString n = focus ? focus->objectName() : QString();
    const bool up = key == Qt::Key_Up;
    QWidget* target = nullptr;
    auto w = [this](const char* s) { return child<QWidget>(name(s)); };
    if (n == QLatin1String("CH001_NOBG"))
        target = up ? w("CH001_NOBG") : w("CH002_NOBG");
    else if (n == QLatin1String("CH002_NOBG"))
        target = up ? w("CH001_NOBG") : w("CH003_NOBG");
    else if (n == QLatin1String("CH003_NOBG"))
        target = up ? w("CH002_NOBG") : w("CH004_NOBG");
    else if (n == QLatin1String("CH004_NOBG"))
        target = up ? w("CH003_NOBG") : w("IN001");
    else if (n == QLatin1String("IN001") || n == QLatin1String("IN002"))
        target = up ? w("CH004_NOBG") : w("IN003");
    else if (n == QLatin1String("IN003"))
        target = up ? w("IN001") : w("IN004");
    else if (n == QLatin1String("IN004") || n == QLatin1String("IN005") || n == QLatin1String("IN006"))
        target = up ? w("IN003") : w("IN007");
    else if (n == QLatin1String("IN007"))
        target = up ? w("IN004") : (sectionDataAvailable ? panelCell(0) : nullptr);
    else if (sectionDataAvailable && focus) {
        for (int g = 0; g < 3; ++g)
            if (focus == panelCell(g) || (panelCell(g) && panelCell(g)->isAncestorOf(focus))) {
                if (up)
                    target = g == 0 ? w("IN007") : panelCell(g - 1);
                else
                    target = g < 2 ? panelCell(g + 1) : nullptr;
                break;
            }
    }
    if (target)
        target->setFocus();
    qDebug() << "G30200Ctrl::arrowPressed 終了";
    return target != nullptr;
}

void G30200Ctrl::fkeyEvent(int key)
{
    // Puts the standard prompt back first, so an error from an earlier attempt does not stay
    // beside a new one.
    showMessage(QStringLiteral("MG302000"));
    CommonData* data = CommonData::instance();
    switch (key) {
    case 1:
        resetScreen();
        break;
    case 2:
        // Must be set before the screen opens, since it tells the new screen by which route it was
        // reached.
        data->routePartNameSearch = true;
        openScreen(QStringLiteral("G30700"));
        break;
    case 3:
        checkGroupCode();
        break;
    case 4: {
        CEnvSettings* env = getDOZIroSettings();
        if (env && env->hasLocalPartsFiles()) {
            data->clearLineData();
            openScreen(QStringLiteral("G40300"));
        }
        else
            showMessage(QStringLiteral("ME302010"));
        break;
    }
    case 6:
        routePictureIndex();
        break;
    case 7:
        routeExplodedDiagram();
        break;
    case 8:
        routeSectionSearch();
        break;
    case 10:
        routePartNumberTranslation();
        break;
    default:
        break;
    }
}

// ---- the routes -------------------------------------------------------------------------------------

bool G30200Ctrl::isPictureIndexAvailable()
{
    // The index counts as available when a master file name is found for the current catalogue and
    // CD number.
    QString name;
    file_settings_getmstfilename(&name, QStringLiteral("F032"), catalogCode, cdNumber);
    return !name.isEmpty();
}

void G30200Ctrl::routePictureIndex()
{
    CommonData* data = CommonData::instance();
    bool any = false;
    // At least one category is needed; a box that does not exist counts as unchecked.
    for (int n = 1; n <= 4; ++n)
        any = any || (category(n) && category(n)->isChecked());
    if (!any) {
        showMessage(QStringLiteral("ME302001"));
        return;
    }
    data->pictureIndexTabOrder.clear();
    // Two passes put the checked categories first and the others after them, each in ascending
    // order. With 2 and 4 checked the list is "2", "4", "1", "3", so all four numbers are always
    // in it.
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 1; n <= 4; ++n)
            if ((category(n) && category(n)->isChecked()) == (pass == 0))
                data->pictureIndexTabOrder << QString::number(n);
    if (isPictureIndexAvailable())
        openScreen(QStringLiteral("G30300"));
}

void G30200Ctrl::routeExplodedDiagram()
{
    // The checked option decides which fields count. Each branch empties both result lists first,
    // tells a missing entry from an incomplete one by separate messages, runs its query, and opens
    // G30400 with the figures and codes it stored.
    CommonData* data = CommonData::instance();
    auto text = [this](int n) { return input(n) ? input(n)->text() : QString(); };
    if (option(1) && option(1)->isChecked()) {
        data->figureNoList.clear();
        data->partNameCodeList.clear();
        if (text(1).isEmpty() && text(2).isEmpty()) {
            showMessage(QStringLiteral("ME302005"));
            return;
        }
        // With one field filled and the other empty the text is incomplete, not missing, so it
        // ends here and not in the message above.
        if (text(1).size() < 2 || text(2).size() < 2) {
            showMessage(QStringLiteral("ME302012"));
            return;
        }
        QList<QEM_BunkaizuInfoRec> records;
        const bool ok = QEM_GetBunkaizuInfo(catalogCode, cdNumber, text(1) + text(2), records);
        if (errorStatus() == QEM_NOT_AVAILABLE || !ok)
            return;
        // Only the first record is used, so this option passes on one figure at most; its number
        // is the first four characters.
        if (!records.isEmpty())
            data->figureNoList << QString::fromLatin1(records.first().raw.left(4));
        if (data->figureNoList.isEmpty())
            showMessage(QStringLiteral("ME302002"));
        else
            openScreen(QStringLiteral("G30400"));
    } else if (option(2) && option(2)->isChecked()) {
        data->figureNoList.clear();
        data->partNameCodeList.clear();
        if (text(3).isEmpty()) {
            showMessage(QStringLiteral("ME302007"));
            return;
        }
        if (text(3).size() < 5) {
            showMessage(QStringLiteral("ME302013"));
            return;
        }
        QEM_HinmeiCodeList records;
        const bool ok = QEM_GetHinmeiCodeList(catalogCode, text(3), records, cdNumber, QString(), QString());
        if (errorStatus() == QEM_NOT_AVAILABLE || !ok)
            return;
        if (records.isEmpty()) {
            showMessage(QStringLiteral("ME302003"));
            return;
        }
        // Passes on the code as typed, not the codes of the records found, which is what the
        // translation route does.
        data->partNameCodeList << text(3);
        // The figures of every record found, each figure once.
        for (const QEM_HinmeiCodeRec& r : qAsConst(records))
            for (const QByteArray& fig : r.figNos) {
                // Blank and repeated figures are dropped. If the first record has 1110 and 1120
                // and the second 1120 and 1130, the list becomes 1110, 1120, 1130, with 1120
                // coming from the second record.
                const QString f = QString::fromLatin1(fig.left(4));
                if (!f.trimmed().isEmpty() && !data->figureNoList.contains(f))
                    data->figureNoList << f;
                // Comparing addresses works because the loop walks the list by reference, without
                // copying the records.
                if (&r == &records.constFirst())
                    break;   // the first record gives its first figure only
            }
        openScreen(QStringLiteral("G30400"));
    } else if (option(3) && option(3)->isChecked()) {
        data->figureNoList.clear();
        data->partNameCodeList.clear();
        if (text(4).isEmpty() && text(5).isEmpty() && text(6).isEmpty()) {
            showMessage(QStringLiteral("ME302009"));
            return;
        }
        // The third field may stay empty or short, since partNumberOf pads it; only the two
        // five-character parts are required.
        if (text(4).size() < 5 || text(5).size() < 5) {
            showMessage(QStringLiteral("ME302014"));
            return;
        }
        QList<QEM_FigNoInfoRec> records;
        const bool ok = QEM_GetFigNoInfo(catalogCode, partNumberOf(text(4), text(5), text(6)), records, cdNumber);
        if (errorStatus() == QEM_NOT_AVAILABLE || !ok)
            return;
        for (const QEM_FigNoInfoRec& r : qAsConst(records)) {
            // The part name code is at characters 12 to 17 and the figure at 18 to 21. Several
            // records can share either one, so each list takes a value only once.
            const QString code = QString::fromLatin1(r.raw.mid(12, 6));
            const QString figure = QString::fromLatin1(r.raw.mid(18, 4));
            if (!data->partNameCodeList.contains(code))
                data->partNameCodeList << code;
            if (!data->figureNoList.contains(figure))
                data->figureNoList << figure;
        }
        if (data->figureNoList.isEmpty())
            showMessage(QStringLiteral("ME302004"));
        else
            openScreen(QStringLiteral("G30400"));
    } else {
        showMessage(QStringLiteral("ME302006"));
    }
}

void G30200Ctrl::routePartNumberTranslation()
{
    // fkeyEvent does not look at whether the button is enabled, so the option is tested here
    // again.
    if (!option(2) || !option(2)->isChecked())
        return;
    CommonData* data = CommonData::instance();
    data->partNameCodeList.clear();
    const QString code = input(3) ? input(3)->text() : QString();
    if (code.isEmpty()) {
        showMessage(QStringLiteral("ME302007"));
        return;
    }
    if (code.size() < 5) {
        showMessage(QStringLiteral("ME302013"));
        return;
    }
    QEM_HinmeiCodeList records;
    const bool ok = QEM_GetHinmeiCodeList(catalogCode, code, records, cdNumber, QString(), QString());
    if (errorStatus() == QEM_NOT_AVAILABLE || !ok)
        return;
    if (records.isEmpty()) {
        showMessage(QStringLiteral("ME302003"));
        return;
    }
    // The entry may match several codes, and the whole set is handed over in the order found.
    for (const QEM_HinmeiCodeRec& r : qAsConst(records))
        data->partNameCodeList << r.hinmeiCode;
    openScreen(QStringLiteral("G50100"));
}

void G30200Ctrl::routeSectionSearch()
{
    CommonData* data = CommonData::instance();
    // Emptied before the check, so a refused start leaves no old order behind.
    data->sectionGroupOrder.clear();
    bool any = false;
    for (int g = 0; g < 3; ++g)
        any = any || isGroupSelected(g);
    if (!any) {
        showMessage(QStringLiteral("ME302008"));
        return;
    }
    // Selected groups come first, then the rest, so the next screen gets all three codes. With
    // codes A, B, C and only the second group selected the order is B, A, C.
    for (int pass = 0; pass < 2; ++pass)
        for (int g = 0; g < 3; ++g)
            if (isGroupSelected(g) == (pass == 0))
                data->sectionGroupOrder << groupCodes.value(g, QStringLiteral(" "));
    openScreen(QStringLiteral("G30500"));
}

void G30200Ctrl::checkGroupCode()
{
    qDebug() << "G30200Ctrl::checkGroupCode 開始";
    CommonData* data = CommonData::instance();
    // An empty entry opens the group list G40100. A typed code opens G40200, but only after it has
    // passed three tests: it is in the catalogue's list, it has a group line, and at least one of
    // its part name codes yields a name.
    const QString typed = input(7) ? input(7)->text() : QString();
    const QString code = typed.trimmed();
    const QString catalogue = catalogCode.trimmed();
    // Returns nothing, so "return leave()" logs the end and leaves the method in one statement.
    auto leave = [] { qDebug() << "G30200Ctrl::checkGroupCode 終了"; };

    qDebug() << "chk1";
    QStringList entries;
    // Asks with the first three characters of the trimmed catalogue code; an empty list means that
    // there are no groups to choose from, whatever was typed.
    const bool listed = QEM_GetGroupList(catalogue.left(3), &entries);
    if (errorStatus() == QEM_NOT_AVAILABLE || !listed)
        return leave();
    if (entries.isEmpty()) {
        showMessage(QStringLiteral("ME302011"));
        return leave();
    }
    if (code.isEmpty()) {
        data->clearLineData();
        openScreen(QStringLiteral("G40100"));
        return leave();
    }
    QStringList matching;
    for (const QString& e : qAsConst(entries))
        if (e.left(3).trimmed() == code)
            matching << e;
    if (matching.isEmpty()) {
        showMessage(QStringLiteral("ME302015"));
        return leave();
    }
    qDebug() << "chk2";
    QString line;
    const bool found = QEM_GetGroupLine(code, &line);
    if (errorStatus() == QEM_NOT_AVAILABLE || !found)
        return leave();
    if (line.isEmpty()) {
        showMessage(QStringLiteral("ME302015"));
        return leave();
    }
    qDebug() << "chk3";
    QString codes;
    const bool read = QEM_GetGroupHinmeiCodes(code, &codes);
    if (errorStatus() == QEM_NOT_AVAILABLE || !read)
        return leave();
    QStringList names;
    // The codes stand one after another in units of six characters: a text of 12 gives two units.
    // The loop ends at the first blank unit or at the end of the text, where left(6) is empty.
    while (!codes.left(6).simplified().isEmpty()) {
        const QString unit = codes.left(6);
        const bool exists = QEM_HinmeiCode(catalogue, unit, cdNumber);
        if (errorStatus() == QEM_NOT_AVAILABLE)
            return leave();
        // Units that the catalogue does not contain are passed over; only a failed query ends the
        // check.
        if (exists) {
            QString partName;
            const bool named = QEM_GetHinmei(unit, partName);
            if (errorStatus() == QEM_NOT_AVAILABLE || !named)
                return leave();
            // The names serve only to find out whether there is at least one; they are not passed
            // on.
            names << partName;
        }
        // Must run for skipped units too, otherwise the loop would test the same unit for ever.
        codes.remove(0, 6);
    }
    if (names.isEmpty()) {
        showMessage(QStringLiteral("ME302016"));
        return leave();
    }
    data->clearLineData();
    // Set after clearLineData, so the clearing cannot touch it. The typed text is stored, not the
    // trimmed copy used for the checks.
    data->groupCode = typed;
    openScreen(QStringLiteral("G40200"));
    leave();
}

void G30200Ctrl::screenRestored(QString from)
{
    CommonData* data = CommonData::instance();
    // The prompt comes first, so that one of the messages below can replace it when the screen
    // just left had nothing to show.
    showMessage(QStringLiteral("MG302000"));
    data->figureNoList.clear();
    data->partNameCodeList.clear();
    data->routePartNameSearch = false;
    if (from == QLatin1String("G40100") && data->groupListCount == 0)
        showMessage(QStringLiteral("ME302011"));
    else if (from == QLatin1String("G40200") && data->groupPartNameCount == -1)
        showMessage(QStringLiteral("ME302015"));
    else if (from == QLatin1String("G40200") && data->groupPartNameCount == 0)
        showMessage(QStringLiteral("ME302016"));
    else if (from == QLatin1String("G40300") && data->localFigureCount == 0)
        showMessage(QStringLiteral("ME302010"));
    if (from == QLatin1String("G50100") && data->savedDataState == 3 && data->routeResetRequest) {
        // The request is taken back before the reset, so it works once and a later return from
        // G50100 keeps the entries.
        data->routeResetRequest = false;
        resetScreen();
        // resetScreen unchecks the categories, so they are ticked again and BT001 gets the focus,
        // as after construction.
        checkAllCategories();
        if (QPushButton* bt = child<QPushButton>(QStringLiteral("BT001")))
            bt->setFocus();
    }
}
