/*
 * Builds the result list of a vehicle and keeps its header, keys and menus in step with the page
 * shown. The constructor copies the vehicle from the common data, settles page and saved state,
 * and then fills the part list by the calling screen: G20500 loads a saved page, G40400 adds the
 * parts of a work file, the others run the part-number search. buildResultList and showResultRows
 * then make the table rows from the list. updateFunctionKeys comes after that, as it depends on
 * page, page count and re-search mode. m_filling is up while the program itself writes the header
 * fields.
 */
#include "G50100Ctrl.h"

#include "G50100.h"
#include "G50100Common.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "RegistrationBox.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EraYear.h"
#include "HinbanInfoSearch.h"
#include "MiscUtil.h"
#include "QemException.h"
#include "RegExpValidatorFactory.h"
#include "qem_src2.h"

#include "Codec.h"
#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QTextStream>

#include <cmath>

KALDOR_KMAIN_SCREEN(G50100, G50100, G50100Ctrl)

using namespace g50100;

namespace g50100 {

QString tr(const char* text, const char* comment) { return QCoreApplication::translate("G50100Ctrl", text, comment); }

// Several entries mean that the value is still open between candidates, so copyVehicle leaves the
// field empty instead of taking one of them.
QString first(const QStringList& list) { return list.size() == 1 ? list.first().trimmed() : QString(); }

QString lineOf(const QString& text)
{
    const qsizetype n = text.indexOf(QLatin1Char('\n'));
    return n < 0 ? text : text.left(n);
}

// The later hyphen goes in first, so that position 5 is not shifted by it and 10 still counts in
// the bare number. "123456789012" becomes "12345-67890-12"; a number of ten characters gets only
// the first hyphen, one of five none.
QString hyphenated(const QString& partNo)
{
    QString p = partNo;
    if (p.size() > 10)
        p.insert(10, QLatin1Char('-'));
    if (p.size() > 5)
        p.insert(5, QLatin1Char('-'));
    return p;
}

// Text that is no number gives 0, just as "0" does; a caller that has to tell the two apart must
// pass ok.
int number(const QString& text, bool* ok)
{
    bool good = false;
    const int n = text.trimmed().toInt(&good, 10);
    if (ok)
        *ok = good;
    return good ? n : 0;
}

// The edit type Never keeps the cell shut even in the quantity column, which is otherwise open for
// input.
ColoredTableItem::ColoredTableItem(QTable* table, const QString& text, const QColor& colour, int alignment)
    : FormattedTableItem(table, Never, text, alignment), m_colour(colour)
{
}

// Only the background is answered here; text, alignment and the other roles stay with the base
// item.
QVariant ColoredTableItem::data(int role) const
{
    if (role == Qt::BackgroundRole)
        return QBrush(m_colour);
    return FormattedTableItem::data(role);
}

DealerPartTableItem::DealerPartTableItem(QTable* table, const QString& text, int alignment)
    : FormattedTableItem(table, Never, text, alignment)
{
}

QVariant DealerPartTableItem::data(int role) const
{
    if (role == Qt::ForegroundRole)
        return QBrush(Qt::blue);
    return FormattedTableItem::data(role);
}

} // namespace g50100

namespace {

// Single-byte input of the header: ASCII and the overline that the
// catalogue data writes for a tilde.
const char kAsciiPattern[] = "[\\x{0000}-\\x{007F}\\x{203E}]+";
// One letter followed by digits, or digits alone: "A123" and "123" pass, "AB123" is refused.
const char kSerialPattern[] = "(([A-Z]|[a-z])[0-9]+)|([0-9]+)";
constexpr int kFocusRequestEvent = 1001;

const char* const kValueLabels[] = {"LB019_NOBG", "LB020_NOBG", "LB021_NOBG", "LB022_NOBG", "LB023_NOBG",
                                    "LB024_NOBG", "LB025_NOBG", "LB026_NOBG", "LB027_NOBG", "LB028_NOBG",
                                    "LB031_NOBG", "LB032_NOBG", "LB033_NOBG", "LB034_NOBG"};

} // namespace

// ---- construction ------------------------------------------------------------------------

G50100Ctrl::G50100Ctrl(WindowBase* window) : WindowBaseController(window)
{
    CommonData* data = CommonData::instance();
    showMessage(QStringLiteral("MG501002"));
    data->resultListMark = QStringLiteral("1");
    data->resultListFlag = 0;
    m_caller = currentScreenName();

    // 2, 3: price labels hidden; the part-number work file.
    for (const char* name : {"LB050", "LB051", "LB052", "LB053", "LB054", "LB055"})
        if (QWidget* w = child(name))
            w->hide();
    m_record.setSaveDir(QStringLiteral("../TEMP/"));
    m_record.setPartsFilePath(partFilePath());

    // 4-9: keys, validators, connections, the empty header.
    setKeysEnabled(false);
    m_domestic = isDomesticPackage();
    QRegularExpressionValidator* ascii = CRegExpValidatorFactory::instance()->validator(QLatin1String(kAsciiPattern));
    for (const char* name : {"IN001", "IN005", "IN006"})
        if (auto* e = child<QLineEdit>(name))
            e->setValidator(ascii);
    if (auto* e = child<QLineEdit>("IN002"))
        e->setValidator(CRegExpValidatorFactory::instance()->validator(QLatin1String(kSerialPattern)));
    auto* in3 = child<QSpinBox>("IN003");
    auto* in4 = child<QSpinBox>("IN004");
    if (in3)
        MiscUtil::setLineEditMode(in3, 4);
    if (in4)
        MiscUtil::setLineEditMode(in4, 2);
    // Both guards have to exist before the first guarded setSpin further down, which picks one of
    // them by its box.
    m_yearBox = new RegistrationBox(in3, RegistrationBox::Year, this);
    m_monthBox = new RegistrationBox(in4, RegistrationBox::Month, this);
    if (m_domestic)
        for (const char* name : {"IN001", "IN002", "IN005", "IN006"})
            if (QWidget* w = child(name))
                MiscUtil::setImeMode(w, 0);
    if (in3) {
        connect(in3, &QSpinBox::valueChanged, this, &G50100Ctrl::IN003_valueChanged);
        // The line edit inside the spin box also reports typed text that has not become a value,
        // which valueChanged does not.
        for (QLineEdit* e : in3->findChildren<QLineEdit*>()) {
            connect(e, &QLineEdit::textChanged, this, &G50100Ctrl::IN003_textChanged);
            MiscUtil::setImeMode(e, 0);
        }
    }
    if (in4) {
        connect(in4, &QSpinBox::valueChanged, this, &G50100Ctrl::IN004_valueChanged);
        for (QLineEdit* e : in4->findChildren<QLineEdit*>()) {
            connect(e, &QLineEdit::textChanged, this, &G50100Ctrl::IN004_textChanged);
            MiscUtil::setImeMode(e, 0);
        }
    }
    if (auto* e = child<QLineEdit>("IN002"))
        connect(e, &QLineEdit::textChanged, this, &G50100Ctrl::IN002_textChanged);
    if (auto* e = child<QLineEdit>("IN005"))
        connect(e, &QLineEdit::textChanged, this, &G50100Ctrl::IN005_textChanged);
    if (auto* e = child<QLineEdit>("IN006"))
        connect(e, &QLineEdit::textChanged, this, &G50100Ctrl::IN006_textChanged);
    if (auto* e = child<QLineEdit>("IN007"))
        connect(e, &QLineEdit::textChanged, this, &G50100Ctrl::IN007_textChanged);
    m_table = child<Table2>("table1");
    if (m_table) {
        // The bar reports only its own value, so the handler is given the table's two content
        // offsets instead.
        connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this](int) { tableScrolled(m_table->contentsX(), m_table->contentsY()); });
        connect(m_table, &Table2::valueChanged, this, &G50100Ctrl::valueChanged);
        m_table->installEventFilter(this);
    }
    // The serial's palette is kept before copyVehicle calls applyCatalogColour. IN002 is also left
    // out of the loop below that greys and disables the vehicle fields.
    if (auto* e = child<QLineEdit>("IN002"))
        m_serialPalette = e->palette();
    for (const char* name : {"IN001", "IN003", "IN004", "IN005", "IN006"})
        if (QWidget* w = child(name)) {
            // Disabled, the vehicle values stay readable: grey on white.
            QPalette p = w->palette();
            p.setColor(QPalette::Disabled, QPalette::Text, kGreyText);
            p.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
            p.setColor(QPalette::Disabled, QPalette::WindowText, kGreyText);
            w->setPalette(p);
            // A spin box draws its text through the inner line edit, so that needs the palette as
            // well.
            for (QLineEdit* e : w->findChildren<QLineEdit*>())
                e->setPalette(p);
            w->setEnabled(false);
        }
    // The connections made above already fire when the fields are cleared; the flag marks these
    // changes as the program's own and not as input.
    m_filling = true;
    for (const char* name : kValueLabels)
        if (auto* l = child<QLabel>(name))
            l->clear();
    for (const char* name : {"IN001", "IN002", "IN005", "IN006", "IN007"})
        if (auto* e = child<QLineEdit>(name))
            e->clear();
    for (QSpinBox* b : {in3, in4})
        if (b) {
            // A spin box shows its special text in place of its minimum, and -1 stands for no year
            // or month. The text is a blank because an empty one would switch the special text
            // off.
            b->setSpecialValueText(QStringLiteral(" "));
            setSpin(b, -1, true);
        }
    m_filling = false;

    // 10: the table and its columns.
    if (m_table) {
        m_handler = createSpecialTableHandler(m_table, SpecialTableHandler::ToggleSelection);
        // A double click means nothing here: clicks are delivered at once.
        m_handler->immediateClicks = true;
        // Enter changes a row's selection only once its quantity passes
        // (enterPressed); the handler keeps the marks.
        m_handler->enterSelects = false;
        m_table->setNumCols(ColumnCount);
        m_table->setNumRows(0);
        const int widths[] = {0, 30, 60, 30, 130, 25, 70, 250, 420, 40, 0};
        for (int c = 0; c < ColumnCount; ++c) {
            m_table->setColumnWidth(c, widths[c]);
            m_table->setColumnStretchable(c, false);
            // Only the quantity can be typed. updateFunctionKeys shuts this column as well when
            // the page shown is not the last.
            m_table->setColumnReadOnly(c, c != ColQuantity);
        }
        m_table->setColumnHidden(ColIndex, true);
        m_table->setColumnHidden(ColKey, true);
        // The narrow number columns need headings of two lines: "数量" is broken after its first
        // character and "個数" before its second, while a translation with an apostrophe, such as
        // "Q'TY", is broken after it.
        QString quantity = tr("数量");
        quantity.replace(QLatin1String("'"), QLatin1String("'\n")).replace(QString::fromUtf8("数"), QString::fromUtf8("数\n"));
        QString count = tr("個数");
        count.replace(QLatin1String("'"), QLatin1String("'\n")).replace(QString::fromUtf8("数"), QString::fromUtf8("\n数"));
        QString period = tr("始期-  終期");
        period.replace(QLatin1Char(' '), QLatin1Char('\n'));
        period.replace(QLatin1Char('-'), QLatin1String("-\n  "));
        m_table->setColumnLabels({tr("Index"), tr("No"), tr("品名C(代替)").replace(QLatin1Char('('), QLatin1String("\n(")),
                                  quantity, tr("品番(代替品番)").replace(QLatin1Char('('), QLatin1String("\n(")), count,
                                  period, tr("品名(切替内容)"), tr("適用型式/備考"), tr("略語"), QString()});
        // The widths are fitted only now because fitColumns measures the headings set just above
        // and passes over the columns hidden before.
        fitColumns();
        m_baseRowHeight = QFontMetrics(m_table->font()).lineSpacing();
    }

    // 11: menus.
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    // The order of this list is the order in the menu; the ids do not follow it. The items of all
    // systems are added here, and updateFunctionKeys hides those that do not apply.
    const std::pair<const char*, int> functionItems[] = {
        {"MN117", ItemPrint}, {"MN102", ItemPrice}, {"MN1031", ItemVehicleInput}, {"MN1032", ItemFeatureList},
        {"MN104", ItemRoute}, {"MN1051", ItemWex}, {"MN1052", ItemRux}, {"MN1053", ItemKp58},
        {"MN1054", ItemHistoryF5}, {"MN1061", ItemPartsDealer}, {"MN1062", ItemOtherSystem},
        {"MN1063", ItemHistoryF6}, {"MN107", ItemPreviousPage}, {"MN108", ItemNextPage}, {"MN109", ItemDiagram},
        {"MN1101", ItemPartInput}, {"MN1102", ItemTranslate}, {"MN111", ItemReSearch}, {"MN112", ItemCondition},
        {"MN101", ItemClear}, {"MN113", ItemSelectAll}, {"MN114", ItemVehicleCheck}, {"MN115", ItemSave},
        {"MN116", ItemHistory}};
    for (const auto& [caption, id] : functionItems)
        addSubmenu(QLatin1String(caption), FunctionMenu, id);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemBusinessMenu);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemListPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    // This menu exists only in the domestic package, so later calls on it have to test m_domestic
    // too.
    if (m_domestic) {
        addMenu(QStringLiteral("MN400"), SoftKeyMenu);
        addSubmenu(QStringLiteral("MN401"), SoftKeyMenu, ItemSoftKeyboard);
    }
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);

    // 12: the saved-data state and the vehicle.
    m_savedState = data->savedDataState;
    m_savedName = data->savedDataName;
    m_savedNumber = data->savedDataNumber;
    // The vehicle has to be copied before the flags of step 13, which test the fields it fills.
    copyVehicle();
    // Only the way from G20500 may arrive without a catalogue code, since it loads a saved page;
    // for any other caller the constructor ends with the exception.
    if (m_caller != QLatin1String("G20500") && data->catalogCodes.isEmpty())
        throw QEM_Exception(6001, __LINE__, QStringLiteral("..\\screens\\G50100\\G50100Ctrl"), QString());

    // 13: flags and settings.
    m_serialEmpty = m_serial.isEmpty() && !m_frameModel.isEmpty();
    // The flags keep which values were missing on arrival, whatever is typed into the header
    // later. m_modelEmpty, for one, decides whether F3 works in the re-search.
    m_yearEmpty = m_year.isEmpty();
    m_monthEmpty = m_month.isEmpty();
    m_colourEmpty = m_colour.isEmpty();
    m_trimEmpty = m_trim.isEmpty();
    m_modelEmpty = m_model.isEmpty();
    m_systemKind = getSystemKbn();
    m_startMode = getStartMode();
    m_patternSet = !getValue(QStringLiteral("Pattern"), QStringLiteral("ENVSET")).isEmpty();
    m_priceKind = priceFileKind();
    // The || belongs wholly to the condition: no Patern, or a TokuKbn that begins with 1, gives
    // mode 2, and everything else mode 3.
    m_initialCondition = m_patern.isEmpty() || m_tokuKbn.startsWith(QLatin1Char('1')) ? 2 : 3;
    m_condition = m_initialCondition;
    m_reSearchMode = false;

    // 14: the vehicle page. A new look-up starts without the colour tags
    // of an earlier one in the selection file. The recall screen hands the
    // page it recalls as the saved number of a new look-up.
    const int recalledPage = m_savedNumber;
    if (m_savedState == 1) {
        QFile::remove(kaldor::resolvePath(selectionFilePath()));
        m_page = 1;
        m_savedNumber = 1;
    } else if (m_savedState == 2) {
        // A further page behind the saved number: 2 opens page 3.
        m_page = m_savedNumber + 1;
    } else {
        // The flag is up for this load only and comes down again after the branches. The page
        // number goes out with two digits, 3 as "03".
        data->workCopyFlag = 1;
        loadPage(m_savedName, QStringLiteral("%1").arg(m_savedNumber, 2, 10, QLatin1Char('0')), false, &partList());
        m_page = m_savedNumber;
    }
    // The work copy that F4 left for the way back through the search route
    // has served: every later save of this look-up goes to the saved data
    // (its files, SAVEINF.WRK and the export number box).
    data->workCopyFlag = 0;
    // The page just opened counts as the last one, so at this point there is a page before it at
    // most and none after it.
    m_pageCount = m_page;

    // 15: by the calling screen.
    auto showPages = [this]() {
        if (auto* l = child<QLabel>("LB033_NOBG"))
            l->setText(QString::number(m_page));
        if (auto* l = child<QLabel>("LB034_NOBG"))
            l->setText(QString::number(m_pageCount));
    };
    auto showCondition = [this]() {
        if (auto* l = child<QLabel>("LB031_NOBG"))
            l->setText(tr(conditionText(m_initialCondition == 3 ? 3 : 2)));
    };
    if (m_caller == QLatin1String("G20500")) {
        m_condition = 1;
        if (auto* l = child<QLabel>("LB031_NOBG"))
            l->setText(tr(conditionText(1)));
        QEM_PartNoInfoList loaded;
        // A new look-up has set m_savedNumber to 1 by now. If page 4 was recalled, only
        // recalledPage still holds the 4.
        loadPage(m_savedName, QStringLiteral("%1").arg(recalledPage, 2, 10, QLatin1Char('0')), true, &loaded);
        partList() = loaded;
        buildResultList(&m_record);
        showResultRows(true);
        // The entry flags are cleared after the rows are built, so buildResultList and
        // showResultRows still see them as loaded.
        for (QEM_PartNoInfo& e : partList())
            e.entryFlag = 0;
        showPages();
        if (m_table && m_table->numRows() > 0)
            m_table->setCurrentCell(0, 0);
    } else if (m_caller == QLatin1String("G40400")) {
        if (m_savedState != 3)
            showVehicleHeader(true);
        // The work file is read through a record of its own, so m_record keeps its path and its
        // list. A missing file simply adds no parts.
        CG501310 local;
        local.setSaveDir(QStringLiteral("../TEMP/"));
        local.setPartsFilePath(QStringLiteral("../TEMP/").replace(QLatin1Char('\\'), QLatin1Char('/'))
                               + QStringLiteral("/FW41.csv"));
        if (QFile::exists(kaldor::resolvePath(local.partsFilePath())))
            local.load(false);
        for (QEM_PartNoInfo& e : local.partList()) {
            // The parts arrive unselected, whatever the file says, and stand behind those already
            // in the list.
            e.selected = 0;
            partList().append(e);
        }
        showCondition();
        buildResultList(&m_record);
        showResultRows(false);
        showPages();
        if (m_table && m_table->numRows() > 0)
            m_table->setCurrentCell(0, 0);
    } else {
        if (m_savedState != 3)
            showVehicleHeader(false);
        showPages();
        showCondition();
        // Parts that loadPage has already put in the list are set aside, so that the search starts
        // with an empty one, and are appended behind its hits. With A and B loaded and C found the
        // list becomes C, A, B.
        const QEM_PartNoInfoList aside = partList();
        partList().clear();
        searchPartInfo();
        partList().append(aside);
        buildResultList(&m_record);
        showResultRows(false);
    }

    // 17
    showMessage(QStringLiteral("MG501000"));
    // Connected only after the rows are filled, so that no signal raised by the filling is taken
    // for the start of an input.
    if (m_handler)
        connect(m_handler, &SpecialTableHandler::inputStart, this, &G50100Ctrl::tblInputstart);
    updateFunctionKeys();
    // The part file is written once the list is complete, whichever branch filled it.
    writePartFile();
    addEarlierPageParts();
    if (ButtonBar* keys = getButtonBar())
        for (int k : {1, 12})
            if (QPushButton* b = keys->getButton(k))
                b->installEventFilter(this);
    for (const char* name : {"IN001", "IN002", "IN003", "IN004", "IN005", "IN006", "IN007"})
        if (QWidget* w = child(name))
            w->installEventFilter(this);
}

G50100Ctrl::~G50100Ctrl() = default;

// The table holds 23 values per candidate, value p of candidate c at c * 23 + p. A position keeps
// its value only if all candidates agree after trimming: with two of them, entries 5 and 28 must
// be equal for position 5. The result has 23 entries even for an empty table, all of them empty
// then, and an incomplete last candidate is ignored.
QStringList G50100Ctrl::sharedFeatures(const QStringList& table)
{
    QStringList out;
    const int candidates = int(table.size()) / 23;
    for (int p = 0; p < 23; ++p) {
        QString v;
        for (int c = 0; c < candidates; ++c) {
            const QString x = table.at(c * 23 + p).trimmed();
            if (c == 0)
                v = x;
            else if (x != v) {
                v.clear();
                break;
            }
        }
        out << v;
    }
    return out;
}


QString G50100Ctrl::tr5(const char* text, const char* comment) const { return g50100::tr(text, comment); }

// Returns the source text, only marked for translation, so the caller has to pass it through tr.
// Any mode other than 1 and 3 counts as 2.
const char* G50100Ctrl::conditionText(int mode)
{
    switch (mode) {
    case 1:
        return QT_TRANSLATE_NOOP("G50100Ctrl", "条件無効");
    case 3:
        return QT_TRANSLATE_NOOP("G50100Ctrl", "仕様有効");
    default:
        return QT_TRANSLATE_NOOP("G50100Ctrl", "型式有効");
    }
}

QString G50100Ctrl::partFilePath()
{
    return QStringLiteral("../TEMP/").replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral("/Hinban.wk");
}

QString G50100Ctrl::selectionFilePath() { return QStringLiteral("../TEMP/QEM_G50100_select.txt"); }

void G50100Ctrl::copyVehicle()
{
    CommonData* d = CommonData::instance();
    m_vin = first(d->designationList);
    // Unlike the fields taken with first(), the catalogue code is the first of the list even when
    // there are several.
    m_catalog = d->catalogCodes.isEmpty() ? QString() : d->catalogCodes.first().trimmed();
    m_frameModel = first(d->frameModelCodes);
    m_serial = first(d->frameSerialList);
    // A serial of six characters is brought to seven with "@": "123456" is kept as "@123456".
    // showVehicleHeader takes the mark off again.
    if (m_serial.size() == 6)
        m_serial.prepend(QLatin1Char('@'));
    m_memo = first(d->memoList);
    m_carName = first(d->carNameList);
    m_periodStart = first(d->periodFromList);
    m_periodEnd = first(d->periodToList);
    m_model = first(d->modelCodeList);
    m_colour = first(d->colourCodeList);
    m_trim = first(d->trimCodeList);
    m_from = first(d->fromList);
    m_to = first(d->toList);
    m_patern = first(d->paternList);
    m_tokuKbn = first(d->tokuKbnList);
    // The year stands right-justified in its four characters ("   5" for an
    // era year): split first, then convert.
    const QString registration = d->productionDates.isEmpty() ? QString() : d->productionDates.first();
    // The first four characters are the year and the rest is the month: "200307" splits into
    // "2003" and "07", "   512" into "   5" and "12". Trimming before the split would move the
    // month into the year. Four characters or fewer mean that there is no month.
    m_year = eraYearToYear(registration.left(4), m_domestic);
    m_month = registration.size() > 4 ? registration.mid(4).trimmed() : QString();
    m_featureTable = d->featureCodeList;
    // The header gets only what all candidates share: the first two values and the other 21 apart,
    // as showFeatureLabels expects them. m_featureTable keeps the full table.
    const QStringList shared = sharedFeatures(m_featureTable);
    m_features1 = shared.mid(0, 2);
    m_features2 = shared.mid(2);
    m_carCodes = d->carCDList;
    m_modelNumbers = d->modelNoList;
    // The colour after the whole vehicle: the serial's lock depends on the
    // frame serial, Patern and TokuKbn.
    applyCatalogColour(m_catalog);
}

// A guarded value goes through the RegistrationBox of the spin box, an unguarded one straight into
// it. Whatever is not the year box is taken for the month box, so no third box may be passed with
// guarded set.
void G50100Ctrl::setSpin(QSpinBox* box, int value, bool guarded)
{
    if (!box)
        return;
    if (guarded)
        (box == m_yearBox->box() ? m_yearBox : m_monthBox)->set(value);
    else
        box->setValue(value);
}

// The first two values share one label, the next four have one each, and the remaining 17 are
// lined up in LB028_NOBG. Short lists are fine, since value() gives an empty string past the end.
void G50100Ctrl::showFeatureLabels(const QStringList& first1, const QStringList& second)
{
    auto set = [this](const char* name, const QString& text) {
        if (auto* l = child<QLabel>(name))
            l->setText(text);
    };
    set("LB023_NOBG", first1.value(0) + first1.value(1));
    set("LB024_NOBG", second.value(0));
    set("LB025_NOBG", second.value(1));
    set("LB026_NOBG", second.value(2));
    set("LB027_NOBG", second.value(3));
    QStringList rest;
    for (int i = 4; i < 21; ++i)
        rest << second.value(i).leftJustified(5);
    QString others = rest.join(QLatin1Char(' '));
    // With no value at all the padding still leaves 101 blanks (17 times 5 and 16 between them),
    // so the text is emptied.
    if (others.trimmed().isEmpty())
        others.clear();
    // Each value takes five characters and a blank, so 60 is the place after the tenth value: ten
    // stand on the first line and seven on the second. This holds as long as no value is longer
    // than five characters.
    if (others.size() > 60)
        others.insert(60, QLatin1Char('\n'));
    set("LB028_NOBG", others);
}

void G50100Ctrl::showVehicleHeader(bool fromG40400)
{
    m_filling = true;
    // Takes a label or an edit field by its name, so the calls below need not tell them apart; a
    // name the form does not have is passed over.
    auto set = [this](const char* name, const QString& text) {
        if (auto* l = child<QLabel>(name))
            l->setText(text);
        else if (auto* e = child<QLineEdit>(name))
            e->setText(text);
    };
    set("LB019_NOBG", m_vin);
    set("LB020_NOBG", m_catalog);
    set("LB021_NOBG", kaldor::padToBytes(m_carName, 20) + QLatin1Char('(') + m_periodStart.leftJustified(6)
                          + QLatin1Char('-') + m_periodEnd.leftJustified(6) + QLatin1Char(')'));
    set("LB022_NOBG", m_model);
    set("IN001", m_frameModel);
    set("IN002", m_serial.startsWith(QLatin1Char('@')) ? m_serial.right(6) : m_serial);
    const int year = number(m_year);
    // -1 is the blank of the spin box; it stays when the year is missing or is no number.
    int shownYear = -1;
    if (year > 0) {
        if (fromG40400) {
            shownYear = year;
        } else {
            // The year is shown as it was handed over, not as converted: a domestic "   5" appears
            // as 5, while m_year holds the converted year for the search. If those four characters
            // hold no positive number, m_year is shown after all.
            const QStringList& dates = CommonData::instance()->productionDates;
            shownYear = dates.isEmpty() ? year : number(dates.first().left(4));
            if (shownYear <= 0)
                shownYear = year;
        }
    }
    setSpin(child<QSpinBox>("IN003"), shownYear, true);
    const int month = number(m_month);
    // Month 0, which also stands for text that is no number, is shown as blank.
    setSpin(child<QSpinBox>("IN004"), month > 0 ? month : -1, true);
    set("IN005", m_colour);
    set("IN006", m_trim);
    set("IN007", m_memo);
    showFeatureLabels(m_features1, m_features2);
    m_filling = false;
}

// The part-number information search for the picked parts, or (re-search)
// the narrowing of the list for the corrected vehicle.
void G50100Ctrl::searchPartInfo()
{
    CommonData* d = CommonData::instance();
    MiscUtil::setWaitCursor(true);
    QString daiCho = getDaiChoSearch();
    if (daiCho.isEmpty())
        daiCho = QStringLiteral("0");
    const QString qualifier = d->cdNumberList.value(0);
    if (!m_reSearchMode) {
        // The search gets a pointer to the codes, so it works on a copy and the common data keeps
        // its own list.
        QStringList codes = d->handoverCodes;
        searchHinbanInfo(m_catalog, qualifier, m_frameModel, m_serial, m_year, m_month, m_colour, m_trim, m_patern,
                         m_tokuKbn, getHanbaiCode(), getDistributorNo(), daiCho, m_domestic ? 1 : 0,
                         d->narrowingListA, d->narrowingListB, &codes, d->handoverNames, d->handoverQuantities,
                         &partList(), 1, d->hinbanSearchFlag, 1);
    } else {
        // The re-search passes no part codes: it works on the parts already in the list and
        // changes that list in place, so the list must have been filled before.
        HinbanSiborikomiArgs args;
        args.set(m_catalog, qualifier, m_frameModel, m_serial, m_year, m_month, m_colour, m_trim, m_patern, m_tokuKbn,
                 d->narrowingListA, d->narrowingListB, 1, d->hinbanSearchFlag, 1);
        args.narrow(&partList());
    }
    MiscUtil::setWaitCursor(false);
}

void G50100Ctrl::writePartFile()
{
    // The path is set again on every write, so the list goes to the work file whatever path the
    // record had in between.
    m_record.setPartsFilePath(partFilePath());
    QDir().mkpath(kaldor::resolvePath(QStringLiteral("../TEMP")));
    m_record.save(true);
}

// "*" and the part numbers of the earlier pages of the same saved data.
void G50100Ctrl::addEarlierPageParts()
{
    const bool workCopy = CommonData::instance()->workCopyFlag != 0;
    // Page 3 looks at pages "01" and "02"; page 1 has none before it.
    for (int p = 1; p < m_page; ++p) {
        CG501310 r;
        // setDefaultSaveDir and makePartsFilePath take no arguments and work from the record, so
        // the work-copy mark, the name and the page number have to be set first.
        r.setWorkCopy(workCopy);
        r.setHeader3(m_savedName);
        r.setHeader4(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')));
        r.setDefaultSaveDir();
        r.makePartsFilePath();
        // A page whose file is missing or does not load is left out, and the pages after it are
        // still read.
        if (!QFile::exists(kaldor::resolvePath(r.partsFilePath())) || !r.load(false))
            continue;
        for (const QEM_PartNoInfo& e : r.partList()) {
            const QString p12 = QString::fromLatin1(e.partNumberBytes()).trimmed();
            if (p12.isEmpty())
                continue;
            const QString marked = QLatin1Char('*') + hyphenated(p12);
            // A part found on several earlier pages is entered once. The star belongs to the
            // compared text, so the same number without it does not count as present.
            if (!m_selectedParts.contains(marked))
                m_selectedParts << marked;
        }
    }
}

// ---- key state ------------------------------------------------------------------------------

void G50100Ctrl::setKeysEnabled(bool on)
{
    // The constructor shuts all twelve keys this way at its start, and updateFunctionKeys opens
    // the fitting ones at its end.
    if (ButtonBar* keys = getButtonBar())
        for (int k = 1; k <= 12; ++k)
            keys->setButtonEnabled(k, on);
}

void G50100Ctrl::updateFunctionKeys()
{
    ButtonBar* keys = getButtonBar();
    MenuBar* mb = getMenuBar();
    // An empty caption switches the key off whatever enabled says. The branches below rely on it
    // when they leave f5 or f6 empty.
    auto key = [keys](int k, const QString& caption, bool enabled) {
        if (!keys)
            return;
        keys->setButtonText(k, caption, true);
        keys->setButtonEnabled(k, enabled && !caption.isEmpty());
    };
    auto show = [mb](std::initializer_list<int> items, bool visible) {
        if (mb)
            for (int i : items)
                mb->setItemVisible(FunctionMenu, i, visible);
    };
    if (m_reSearchMode) {
        if (m_table)
            m_table->setHighlightCurrentLine(false);
        // All keys from F2 on are emptied first and F3 and F10 are then set again, so no caption
        // of the normal list stays behind. F1 is not touched.
        for (int k = 2; k <= 12; ++k)
            key(k, QString(), false);
        // F3 keeps its caption but works only if the vehicle came without a model code.
        key(3, tr("F3特徴記号一覧", ":B"), m_modelEmpty);
        key(10, tr("F10品番翻訳", ":B"), true);
        show({ItemPrice, ItemVehicleInput, ItemRoute, ItemWex, ItemRux, ItemKp58, ItemHistoryF5, ItemPartsDealer,
              ItemOtherSystem, ItemHistoryF6, ItemPreviousPage, ItemNextPage, ItemDiagram, ItemPartInput,
              ItemReSearch, ItemCondition, ItemSelectAll, ItemVehicleCheck, ItemSave, ItemHistory},
             false);
        show({ItemFeatureList}, m_modelEmpty);
        if (mb)
            mb->setItemEnabled(FunctionMenu, ItemFeatureList, m_modelEmpty);
        show({ItemTranslate}, true);
    } else {
        if (m_table) {
            m_table->setColumnReadOnly(ColQuantity, false);
            m_table->setHighlightCurrentLine(true);
        }
        // The first branch that fits wins, so start mode 100 counts only for system kinds other
        // than 1 and 2. Each branch sets all eight items of the group, shown or hidden, because
        // the method may run again after another state. f5 stays empty in the last domestic branch
        // and f6 in the last one of all, which turns that key off.
        QString f5, f6;
        if (m_domestic && m_systemKind == 1) {
            f5 = tr("F5RUX", ":J1B");
            f6 = tr("F6代替調達検索", ":J1B");
            show({ItemRux, ItemHistoryF6}, true);
            show({ItemWex, ItemKp58, ItemHistoryF5, ItemPartsDealer, ItemOtherSystem, ItemHistory}, false);
        } else if (m_domestic && m_systemKind == 2) {
            f5 = tr("F5WEX", ":J2B");
            f6 = tr("F6部品商", ":J2B");
            show({ItemWex, ItemPartsDealer, ItemHistory}, true);
            show({ItemRux, ItemKp58, ItemHistoryF5, ItemOtherSystem, ItemHistoryF6}, false);
        } else if (m_domestic && m_startMode == 100) {
            f5 = tr("F5kp58", ":J0B");
            f6 = tr("F6代替調達検索", ":J1B");
            show({ItemKp58, ItemHistoryF6}, true);
            show({ItemWex, ItemRux, ItemHistoryF5, ItemPartsDealer, ItemOtherSystem, ItemHistory}, false);
        } else if (m_domestic) {
            f6 = tr("F6代替調達検索", ":J1B");
            show({ItemHistoryF6}, true);
            show({ItemWex, ItemRux, ItemKp58, ItemHistoryF5, ItemPartsDealer, ItemOtherSystem, ItemHistory}, false);
        } else if (m_patternSet) {
            f5 = tr("F5代替調達検索", ":J1B");
            f6 = tr("F6Intf", ":FB");
            show({ItemHistoryF5, ItemOtherSystem}, true);
            show({ItemWex, ItemRux, ItemKp58, ItemPartsDealer, ItemHistoryF6, ItemHistory}, false);
        } else {
            f5 = tr("F5代替調達検索", ":J1B");
            show({ItemHistoryF5}, true);
            show({ItemWex, ItemRux, ItemKp58, ItemPartsDealer, ItemOtherSystem, ItemHistoryF6, ItemHistory}, false);
        }
        key(5, f5, true);
        key(6, f6, true);
        // With three pages, page 1 offers only F8, page 2 both keys and page 3 only F7. With a
        // single page both captions are empty.
        const bool several = m_pageCount > 1;
        key(7, several ? tr("F7前車種", ":B") : QString(), several && m_page > 1);
        key(8, several ? tr("F8次車種", ":B") : QString(), several && m_page < m_pageCount);
        show({ItemPreviousPage}, several && m_page > 1);
        show({ItemNextPage}, several && m_page < m_pageCount);
        if (keys)
            keys->setButtonEnabled(1, true);
        key(2, tr("F2参考価格", ":B"), true);
        key(3, tr("F3車両情報入力", ":B"), true);
        key(4, tr("F4検索ルート", ":B"), true);
        key(9, tr("F9分解図", ":B"), true);
        key(10, tr("F10品番入力", ":B"), true);
        key(11, tr("F11再検索", ":B"), true);
        key(12, tr("F12条件切替", ":B"), true);
        show({ItemClear, ItemPrice, ItemVehicleInput, ItemRoute, ItemDiagram, ItemPartInput, ItemReSearch,
              ItemCondition, ItemSelectAll, ItemVehicleCheck, ItemSave},
             true);
        show({ItemFeatureList, ItemTranslate}, false);
    }
    // This has to come last, as it takes back for an earlier page what was opened above. Such a
    // page can be read but not changed: quantity and memo are shut.
    if (isLastPage()) {
        if (QWidget* w = child("IN007"))
            w->setEnabled(true);
        if (m_domestic && mb)
            mb->setItemVisible(SoftKeyMenu, ItemSoftKeyboard, true);
    } else {
        if (m_table) {
            m_table->setColumnReadOnly(ColQuantity, true);
            m_table->setHighlightCurrentLine(false);
        }
        if (QWidget* w = child("IN007"))
            w->setEnabled(false);
        show({ItemClear, ItemVehicleInput, ItemFeatureList, ItemRoute, ItemWex, ItemRux, ItemKp58, ItemPartsDealer,
              ItemOtherSystem, ItemDiagram, ItemPartInput, ItemTranslate, ItemReSearch, ItemCondition, ItemSelectAll,
              ItemVehicleCheck, ItemSave},
             false);
        if (m_domestic && mb)
            mb->setItemVisible(SoftKeyMenu, ItemSoftKeyboard, false);
        // F2, F7 and F8 are not in the list and keep their state, so reference prices and paging
        // still work on an earlier page.
        if (keys)
            for (int k : {1, 3, 4, 5, 6, 9, 10, 11, 12})
                keys->setButtonEnabled(k, false);
    }
}

// Each column takes at least the widest text it can show, in the font and
// style the table shows it in: its heading in the screen language, the
// labels and codes of the code column, the widest number of the number
// columns. The designed widths are the least.
void G50100Ctrl::fitColumns()
{
    if (!m_table)
        return;
    const QFontMetricsF fm(m_table->font());
    // the text margins on both sides and the grid line
    const int frame = 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1)
                      + (m_table->showGrid() ? 1 : 0);
    // Measures each line of a text by itself, so a text of several lines counts with its widest
    // one. The fraction is rounded up, as rounding down could cut the last character: 40.2 pixels
    // with a margin of 2 and a grid line need 41 + 2 * (2 + 1) + 1 = 48.
    auto widest = [&](const QStringList& texts) {
        qreal w = 0;
        for (const QString& t : texts)
            for (const QString& line : t.split(QLatin1Char('\n')))
                w = std::max(w, fm.horizontalAdvance(line));
        return int(std::ceil(w)) + frame;
    };
    const QStringList codes = {QStringLiteral("888888"), tr("(BRAXI)", ":J"), tr("(LOCAL)", ":F"), tr("特殊代"),
                               tr("代替新"),           tr("メイン"),         tr("子部品"),         tr("素地品")};
    QHeaderView* header = m_table->horizontalHeader();
    for (int c = 0; c < ColumnCount; ++c) {
        // Hidden columns and those of width 0 are passed over; the index column would otherwise
        // get the width of its heading.
        if (m_table->isColumnHidden(c) || m_table->columnWidth(c) <= 0)
            continue;
        // The heading sets the first need, and the samples of the column can only raise it.
        int need = header->sectionSizeHint(c);
        if (c == ColCode)
            need = std::max(need, widest(codes));
        else if (c == ColNo)
            need = std::max(need, widest({QStringLiteral("888")}));
        else if (c == ColQuantity || c == ColCount)
            need = std::max(need, widest({QStringLiteral("88")}));
        else if (c == ColPeriod)
            need = std::max(need, widest({QStringLiteral("202001-")}));
        else if (c == ColAbbreviation)   // the button of a row with abbreviations, its frame counted
            need = std::max(need, widest({tr("略語")}) + 4);
        if (need > m_table->columnWidth(c))
            m_table->setColumnWidth(c, need);
    }
}
