/*
 * Edits one link pattern: its name and header fields, and the items it holds with their lengths.
 * Tables 1 and 2 offer the vehicle and part items of the catalogue, tables 3 and 4 hold the chosen
 * ones. The name lists follow tables 3 and 4 row by row and keep chosen items out of the offer. A
 * typed length lives in the table or in an open cell editor, so checking and writing both go
 * through lengthAt(). confirmLayout() writes the file only when every check has passed.
 * Confirming, going back and Esc end in leaveEditor().
 */
#include "G91010Ctrl.h"

#include "G91010.h"
#include "LinkPattern.h"
#include "SetupScreens.h"

#include "ButtonBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "PatternFile.h"
#include "QemException.h"
#include "RegExpValidatorFactory.h"

#include "Codec.h"
#include "Dialogs.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <limits>

KALDOR_SETUP_SCREEN(G91010, G91010, G91010Ctrl)

namespace {

constexpr int kFunctions = 7;
constexpr int kClear = 14, kConfirm = 15, kBack = 34, kHardCopy = 55, kHelp = 94;

// Addressed by table number less one: table 3 is TBL003, at index 2.
const char* const kTables[] = {"TBL001", "TBL002", "TBL003", "TBL004"};
const char* const kInputs[] = {"IN001", "IN002", "IN003", "IN004", "IN005"};
const char* const kWatchedButtons[] = {"BT001", "BT002", "BT003", "BT004", "BT005", "BT006", "OP001", "OP002"};

// Any run of characters but the blank and \ / : , ; * ? " < > |.
const char kNamePattern[] = "[^ \\\\ / : , ; * ? \" < > |]*";

// The name can never be edited. The length opens for input when its cell is current, unless the
// column is read-only, as in tables 1 and 2.
void setRow(Table2* t, int row, const QString& name, const QString& length)
{
    t->setItem(row, 0, new FormattedTableItem(t, QTableItem::Never, name, 1));
    t->setItem(row, 1, new FormattedTableItem(t, QTableItem::WhenCurrent, length, 2));
}

// The validator on the name inputs holds back typing only. Text set from a loaded pattern does not
// pass through it, so confirmLayout() needs this test as well.
bool holdsForbidden(const QString& text)
{
    for (const QChar c : LinkPattern::forbiddenNameCharacters())
        if (text.contains(c))
            return true;
    return false;
}

} // namespace

G91010Ctrl::G91010Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    addMenu(QStringLiteral("MN100"), kFunctions);
    addSubmenu(QStringLiteral("MN101"), kFunctions, kClear);
    addSubmenu(QStringLiteral("MN102"), kFunctions, kConfirm);
    addMenu(QStringLiteral("MN200"), 8);
    addSubmenu(QStringLiteral("MN201"), 8, kBack);
    addMenu(QStringLiteral("MN300"), 9);
    addSubmenu(QStringLiteral("MN302"), 9, kHardCopy);
    addMenu(QStringLiteral("MN500"), 11);
    addSubmenu(QStringLiteral("MN501"), 11, kHelp);
    // Creates the table handlers, which the filling and the connections below already use.
    setUpTables();
    saveFolder = LinkPattern::saveFolder();

    const QString name = CommonData::instance()->linkPatternName;
    // An empty or blank name means a new pattern. patternFile then stays null, so the two load
    // methods may run only for an existing one.
    const bool existing = !name.isEmpty() && name != QLatin1String(" ");
    if (existing)
        patternFile = patternfile::open(LinkPattern::patternFile(name));
    // Must be open before the tables are filled, as the item names come from it in both branches.
    itemCatalogue = std::make_unique<CEnvSettings>(LinkPattern::catalogueFile());
    if (existing) {
        loadPatternHeader();
        loadPatternItems();
    } else {
        clearLayout();
    }

    connect(handler(3), &SpecialTableHandler::inputDone, this, &G91010Ctrl::changeKomokucho1);
    connect(handler(4), &SpecialTableHandler::inputDone, this, &G91010Ctrl::changeKomokucho2);
    connect(handler(3), &SpecialTableHandler::enterPressed, this, &G91010Ctrl::TBL003Clidked);
    connect(handler(4), &SpecialTableHandler::enterPressed, this, &G91010Ctrl::TBL004Clidked);
    connect(handler(3), &SpecialTableHandler::inputStart, this, &G91010Ctrl::tblInputstart);
    connect(handler(4), &SpecialTableHandler::inputStart, this, &G91010Ctrl::tblInputstart);
    // The format choice: the separator is typed only for separated values;
    // the radio button keeps the focus.
    for (const char* name : {"OP001", "OP002"})
        if (auto* op = qobject_cast<QRadioButton*>(child(name)))
            connect(op, &QRadioButton::clicked, this, [this, op] {
                showMessage(QStringLiteral("MG910100"));
                edit("IN003")->setEnabled(op->objectName() == QLatin1String("OP002"));
                op->setFocus();
            });
    showMessage(QStringLiteral("MG910100"));
    auto* names = CRegExpValidatorFactory::instance()->validator(QString::fromUtf8(kNamePattern));
    edit("IN001")->setValidator(names);
    edit("IN005")->setValidator(names);
    // The program, folder, file name and separator go into the pattern file
    // as typed, the name into DOZIRO.INI as well.
    for (const char* name : kInputs)
        connect(edit(name), &QLineEdit::textChanged, this, [this, name](const QString& text) { keepTyped(name, text); });

    // The bar buttons are watched so that eventFilter() notices when the focus goes from a table
    // to one of them.
    if (ButtonBar* bar = getButtonBar())
        for (int k = 1; k <= 12; ++k)
            if (QWidget* b = bar->getButton(k))
                b->installEventFilter(this);
    for (int n = 1; n <= 4; ++n)
        table(n)->installEventFilter(this);
    for (const char* name : kInputs)
        edit(name)->installEventFilter(this);
    for (const char* name : kWatchedButtons)
        if (QWidget* w = child(name))
            w->installEventFilter(this);
    focusedTable = 0;
    for (int n = 1; n <= 4; ++n)
        table(n)->setHighlightCurrentLine(false);
}

// Placed where CEnvSettings is complete, as the unique_ptr members require.
G91010Ctrl::~G91010Ctrl() = default;

// ---- widgets -----------------------------------------------------------------------------

QWidget* G91010Ctrl::child(const char* name) const
{
    QWidget* f = form();
    return f ? f->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

QLineEdit* G91010Ctrl::edit(const char* name) const { return qobject_cast<QLineEdit*>(child(name)); }

// Takes 1 to 4; any other number would read outside kTables.
Table2* G91010Ctrl::table(int n) const { return qobject_cast<Table2*>(child(kTables[n - 1])); }

// Works only after setUpTables() has created the handlers.
SpecialTableHandler* G91010Ctrl::handler(int n) const { return getSpecialTableHandler(table(n)); }

void G91010Ctrl::setUpTables()
{
    const char* headings[] = {QT_TRANSLATE_NOOP("G91010", "車両情報"), QT_TRANSLATE_NOOP("G91010", "品番情報"),
                              QT_TRANSLATE_NOOP("G91010", "選択車両情報"), QT_TRANSLATE_NOOP("G91010", "選択品番情報")};
    for (int n = 1; n <= 4; ++n) {
        Table2* t = table(n);
        t->setNumCols(2);
        t->setNumRows(0);
        t->setColumnLabels({QCoreApplication::translate("G91010", headings[n - 1]),
                            QCoreApplication::translate("G91010", "項目長")});
        // The item name is fixed in all four tables. The length is read-only in the catalogue
        // tables and can be typed in the chosen ones.
        t->setColumnReadOnly(0, true);
        t->setColumnWidth(0, n <= 2 ? 240 : 300);
        t->setColumnStretchable(0, false);
        t->setColumnStretchable(1, true);
        if (n <= 2)
            t->setColumnReadOnly(1, true);
        SpecialTableHandler* h = createSpecialTableHandler(t, 0);
        // The pattern asks for a whole number without a leading zero: "8" and "120" fit, "0" and
        // "08" do not.
        if (n > 2)
            h->setInputColumn(1, 3, CRegExpValidatorFactory::instance()->validator(QStringLiteral("[1-9]+[0-9]*")),
                              QString());
    }
}

// ---- filling -----------------------------------------------------------------------------

void G91010Ctrl::setFormat(bool separated)
{
    if (auto* op = qobject_cast<QRadioButton*>(child(separated ? "OP002" : "OP001")))
        op->setChecked(true);
    edit("IN003")->setEnabled(separated);
}

void G91010Ctrl::clearHeaderInputs()
{
    for (const char* name : kInputs)
        edit(name)->clear();
    setFormat(false);
}

// Empties the lists first, because both fill methods build the tables from them. With no names
// chosen, the whole catalogue is offered again. linkPatternName is left alone, so a cleared
// pattern can still be confirmed under its old name.
void G91010Ctrl::clearLayout()
{
    vehicleItemNames.clear();
    vehicleItemLengths.clear();
    partItemNames.clear();
    partItemLengths.clear();
    clearHeaderInputs();
    fillSelectedItems();
    fillItemCatalogue();
}

void G91010Ctrl::loadPatternHeader()
{
    const QString header = QStringLiteral("HEADER");
    // The name is not part of the header that is read; it comes from the list screen through
    // CommonData.
    edit("IN001")->setText(CommonData::instance()->linkPatternName);
    edit("IN002")->setText(patternFile->getValue(QStringLiteral("PGName"), header).replace(QLatin1Char('/'), QLatin1Char('\\')));
    // Everything other than "1" is taken as separated values, and only then is a separator loaded.
    if (patternFile->getValue(QStringLiteral("FKBN"), header) == QLatin1String("1")) {
        setFormat(false);
    } else {
        setFormat(true);
        edit("IN003")->setText(patternFile->getValue(QStringLiteral("TOKEN"), header));
    }
    edit("IN004")->setText(patternFile->getValue(QStringLiteral("Dir"), header));
    edit("IN005")->setText(patternFile->getValue(QStringLiteral("FileName"), header));
}

// Collects the items in the lists first and builds the tables afterwards, so that
// fillItemCatalogue() already knows which names to leave out.
void G91010Ctrl::loadPatternItems()
{
    for (int n = 1; n < 100; ++n) {
        const QString section = LinkPattern::itemSection(n);
        const QString id = patternFile->getValue(QStringLiteral("ID"), section);
        // The first number without an ID ends the pattern, so items behind a gap would not be
        // loaded.
        if (id.isEmpty())
            break;
        // The pattern keeps only the ID; the name shown comes from the catalogue.
        // writePatternFile() goes the opposite way, from name to ID.
        const QString name = itemCatalogue->getValue(QStringLiteral("Name"), id);
        const QString length = patternFile->getValue(QStringLiteral("LEN"), section);
        if (id.startsWith(QLatin1Char('S'))) {
            vehicleItemNames << name;
            vehicleItemLengths << length;
        } else if (id.startsWith(QLatin1Char('H'))) {
            partItemNames << name;
            partItemLengths << length;
        }
    }
    fillSelectedItems();
    fillItemCatalogue();
}

void G91010Ctrl::fillSelectedItems()
{
    // The names and lengths are references to the member lists, so nothing is copied. The button
    // beside each pair removes an item and is of use only while its table has rows.
    const struct {
        int table;
        const QStringList& names;
        const QStringList& lengths;
        const char* button;
    } sets[] = {{3, vehicleItemNames, vehicleItemLengths, "BT004"}, {4, partItemNames, partItemLengths, "BT006"}};
    for (const auto& s : sets) {
        Table2* t = table(s.table);
        t->setNumRows(int(s.names.size()));
        // value() gives an empty text where the list of lengths is shorter than that of the names.
        for (int r = 0; r < s.names.size(); ++r)
            setRow(t, r, s.names.at(r), s.lengths.value(r));
        child(s.button)->setEnabled(t->numRows() > 0);
        MiscUtil::enableIfRows(t);
    }
}

// Rebuilds both offers from scratch, which puts a removed item back in its catalogue place and
// takes an added one out.
void G91010Ctrl::fillItemCatalogue()
{
    const struct {
        int table;
        QChar family;
        const QStringList& chosen;
        const char* button;
    } sets[] = {{1, QLatin1Char('S'), vehicleItemNames, "BT003"}, {2, QLatin1Char('H'), partItemNames, "BT005"}};
    for (const auto& s : sets) {
        Table2* t = table(s.table);
        int row = 0;
        t->setNumRows(0);
        for (int k = 1; k < 100; ++k) {
            const QString section = LinkPattern::sectionName(s.family, k);
            const QString name = itemCatalogue->getValue(QStringLiteral("Name"), section);
            // Catalogue sections are numbered from 1, and the first one without a name ends the
            // family.
            if (name.isEmpty())
                break;
            // Chosen items are recognised by name. With A, B and C in the catalogue and B chosen,
            // A gets row 0 and C row 1, which is why the row is counted apart from k.
            if (s.chosen.contains(name))
                continue;
            t->setNumRows(row + 1);
            setRow(t, row, name, itemCatalogue->getValue(QStringLiteral("len"), section));
            ++row;
        }
        child(s.button)->setEnabled(row > 0);
        // The rows now stand for other items, so an old selection must not remain.
        handler(s.table)->clearSelection();
        MiscUtil::enableIfRows(t);
    }
}

// ---- items -------------------------------------------------------------------------------

void G91010Ctrl::addItem(bool vehicle)
{
    const int from = vehicle ? 1 : 2, to = vehicle ? 3 : 4;
    Table2* source = table(from);
    Table2* target = table(to);
    int selected = -1;
    for (int r = 0; r < source->numRows(); ++r)
        if (handler(from)->isSelected(r)) {
            selected = r;
            break;
        }
    // Name and length are copied out now, because fillItemCatalogue() empties the source table
    // further down.
    const QString name = selected < 0 ? QString() : source->text(selected, 0);
    if (name.isEmpty()) {
        showMessage(QLatin1String(vehicle ? "ME910101" : "ME910103"));
        target->setFocus();
        return;
    }
    const QString length = source->text(selected, 1);
    handler(to)->clearSelection();
    (vehicle ? vehicleItemNames : partItemNames) << name;
    (vehicle ? vehicleItemLengths : partItemLengths) << length;
    const int row = target->numRows();
    target->setNumRows(row + 1);
    setRow(target, row, name, length);
    MiscUtil::enableIfRows(target);
    fillItemCatalogue();
    child(vehicle ? "BT004" : "BT006")->setEnabled(true);
    target->setCurrentCell(row, vehicle ? 0 : 1);
    // The first remaining item is selected, so that pressing the button again adds the next one.
    handler(from)->selectRow(0);
    handler(to)->selectRow(row);
    target->setFocus();
}

// The reverse of addItem(): drops the row and its list entries, after which the catalogue offers
// the item again. A length typed for it is lost; adding it again brings the catalogue's length.
void G91010Ctrl::removeItem(bool vehicle)
{
    const int from = vehicle ? 3 : 4, to = vehicle ? 1 : 2;
    Table2* t = table(from);
    int selected = -1;
    for (int r = 0; r < t->numRows(); ++r)
        if (handler(from)->isSelected(r)) {
            selected = r;
            break;
        }
    // An open length editor is closed while its row still exists.
    if (selected >= 0 && handler(from)->currentEditor)
        handler(from)->endInput(true);
    const QString name = selected < 0 ? QString() : t->text(selected, 0);
    if (name.isEmpty()) {
        showMessage(QLatin1String(vehicle ? "ME910102" : "ME910104"));
    } else {
        handler(from)->clearSelection();
        QStringList& names = vehicle ? vehicleItemNames : partItemNames;
        QStringList& lengths = vehicle ? vehicleItemLengths : partItemLengths;
        // The selected row serves as index for the lists too, so lists and table must lose the
        // same position.
        names.removeAt(selected);
        if (selected < lengths.size())
            lengths.removeAt(selected);
        t->removeRow(selected);
        if (t->numRows() == 0)
            child(vehicle ? "BT004" : "BT006")->setEnabled(false);
        handler(from)->selectRow(0);
        fillItemCatalogue();
    }
    MiscUtil::enableIfRows(t);
    table(to)->setFocus();
}

// Prefers the text still being typed to the one in the table. If the cell holds "10" and the open
// editor "12", the result is "12".
QString G91010Ctrl::lengthAt(int tableNo, int row) const
{
    SpecialTableHandler* h = handler(tableNo);
    if (h->currentEditor && h->editing && table(tableNo)->currentRow() == row)
        return h->currentEditor->text();
    return table(tableNo)->text(row, 1);
}

// Accepts any length that is not blank. A blank one is put back to the length the item was loaded
// or added with, as the lists are not updated by typing: an item added with 8, changed to 12 and
// then emptied returns to 8.
void G91010Ctrl::lengthEdited(int tableNo, int row, const QString& text)
{
    if (!text.trimmed().isEmpty()) {
        showMessage(QStringLiteral("MG910100"));
        return;
    }
    showMessage(QStringLiteral("ME910111"));
    // value() returns an empty text for a row outside the list, including -1 for no current row.
    const QString stored = (tableNo == 3 ? vehicleItemLengths : partItemLengths).value(row);
    if (QLineEdit* editor = handler(tableNo)->currentEditor)
        editor->setText(stored);
    Table2* t = table(tableNo);
    if (row >= 0 && row < t->numRows())
        t->setItem(row, 1, new FormattedTableItem(t, QTableItem::WhenCurrent, stored, 2));
}

void G91010Ctrl::changeKomokucho1(int row, int, const QString text) { lengthEdited(3, row, text); }

void G91010Ctrl::changeKomokucho2(int row, int, const QString text) { lengthEdited(4, row, text); }

// Enter brings no row or text with it, so both are taken from the current row before the same
// check.
void G91010Ctrl::TBL003Clidked() { lengthEdited(3, table(3)->currentRow(), lengthAt(3, table(3)->currentRow())); }

void G91010Ctrl::TBL004Clidked() { lengthEdited(4, table(4)->currentRow(), lengthAt(4, table(4)->currentRow())); }

void G91010Ctrl::tblInputstart(QLineEdit* editor)
{
    // Lets eventFilter() see the keys and focus changes of the cell editor, which is not among the
    // inputs watched from the start.
    if (editor)
        editor->installEventFilter(this);
}

// ---- confirming and writing --------------------------------------------------------------

QStringList G91010Ctrl::existingPatternNames() const
{
    QStringList names;
    const QStringList files = QDir(kaldor::resolvePath(saveFolder)).entryList(QDir::Files);
    for (const QString& file : files)
        if (file.contains(QLatin1String(".pat")))
            names << (file.endsWith(QLatin1String(".pat")) ? file.chopped(4) : file);
    return names;
}

// Runs the checks in order and stops at the first that fails, with its message and before anything
// is written.
void G91010Ctrl::confirmLayout()
{
    const QString name = edit("IN001")->text().trimmed();
    if (name.isEmpty()) {
        showMessage(QStringLiteral("ME910105"));
        return;
    }
    if (holdsForbidden(name)) {
        showMessage(QStringLiteral("ME910109"));
        return;
    }
    const QString program = edit("IN002")->text().trimmed();
    const QString folder = edit("IN004")->text().trimmed();
    const QString file = edit("IN005")->text().trimmed();
    // A pattern needs a program to start, a file to write to, or both.
    if (program.isEmpty() && folder.isEmpty() && file.isEmpty()) {
        showMessage(QStringLiteral("ME910107"));
        return;
    }
    // Folder and file name belong together: one without the other is refused, both empty is
    // accepted.
    if (folder.isEmpty() != file.isEmpty()) {
        showMessage(QStringLiteral("ME910108"));
        return;
    }
    if (holdsForbidden(edit("IN005")->text())) {
        showMessage(QStringLiteral("ME910109"));
        return;
    }
    // An output file needs at least one item; a pattern with only a program may have none.
    if (table(3)->numRows() == 0 && table(4)->numRows() == 0 && !file.isEmpty()) {
        showMessage(QStringLiteral("ME910110"));
        return;
    }
    // Both sides in upper case: "b" is the same pattern as "B.pat".
    const QString typed = edit("IN001")->text().toUpper();
    // A pattern saved under the name it was opened with overwrites its own file, so the search for
    // duplicates is skipped. Opened as "abc", it may also be confirmed as "ABC".
    if (CommonData::instance()->linkPatternName.toUpper() != typed)
        for (const QString& existing : existingPatternNames())
            if (existing.toUpper() == typed) {
                showMessage(QStringLiteral("ME910106"));
                return;
            }
    for (int n : {3, 4})
        for (int r = 0; r < table(n)->numRows(); ++r)
            if (lengthAt(n, r).isEmpty()) {
                showMessage(QStringLiteral("ME910111"));
                return;
            }
    // A pattern loaded with a character its file cannot keep now.
    for (const char* input : kInputs) {
        // The loaded texts were set before keepTyped() was connected, so they have not been
        // through its check.
        QStringList refused;
        keptText(input, edit(input)->text(), &refused);
        if (!refused.isEmpty()) {
            showMessage(QStringLiteral("ME910112"), refused.first());
            edit(input)->setFocus();
            return;
        }
    }
    // Throws when the file cannot be written, so the message below appears only after a successful
    // write.
    writePatternFile();
    if (showMessageBox(getWindowBase()->caption(), QStringLiteral("MB910101"),
                       QCoreApplication::translate("G91010", "Yes"))
        == 0)
        leaveEditor();
}

// Returns the text without the characters that cannot be kept and adds those to refused. The
// callers differ in use: keepTyped() takes the reduced text, confirmLayout() only asks whether
// something was refused.
QString G91010Ctrl::keptText(const char* input, const QString& text, QStringList* refused)
{
    // The largest int means that the length is not limited here.
    const QString kept = kaldor::keepClerkText(text, std::numeric_limits<int>::max(), refused);
    return qstrcmp(input, "IN001") == 0 ? kaldor::keepInCodec(kept, kaldor::fileCodecName(), refused) : kept;
}

void G91010Ctrl::keepTyped(const char* input, const QString& text)
{
    QStringList refused;
    const QString kept = keptText(input, text, &refused);
    // Also ends the second pass: setText() below emits textChanged and brings the reduced text
    // here again.
    if (refused.isEmpty())
        return;
    showMessage(QStringLiteral("ME910112"), refused.last());
    QLineEdit* e = edit(input);
    // setText() moves the cursor to the end, so its position is remembered and held within the
    // shorter text: 5 becomes 4 when one of five characters is dropped.
    const int cursor = e->cursorPosition();
    e->setText(kept);
    e->setCursorPosition(qMin(cursor, int(kept.size())));
}

void G91010Ctrl::writePatternFile()
{
    LinkPattern::Header header;
    header.program = edit("IN002")->text();
    header.folder = edit("IN004")->text();
    header.fileName = edit("IN005")->text();
    auto* separated = qobject_cast<QRadioButton*>(child("OP002"));
    header.separated = separated && separated->isChecked();
    header.separator = edit("IN003")->text();
    // Vehicle items come first, then part items, each in table order.
    QList<LinkPattern::Item> items;
    for (int n : {3, 4})
        for (int r = 0; r < table(n)->numRows(); ++r)
            items << LinkPattern::Item{
                LinkPattern::idOfName(*itemCatalogue, QLatin1Char(n == 3 ? 'S' : 'H'), table(n)->text(r, 0)),
                lengthAt(n, r)};
    const QString path = LinkPattern::patternFile(edit("IN001")->text().trimmed());
    if (!LinkPattern::writeFile(path, LinkPattern::fileText(header, items)))
        throw QEM_Exception(5023, __LINE__, QStringLiteral("G91010Ctrl"), path);
}

void G91010Ctrl::leaveEditor()
{
    // Without this, adding a pattern on G91000 would open the last edited one instead of an empty
    // layout.
    CommonData::instance()->linkPatternName = QStringLiteral("");
    prevscreen(0);
}

// ---- keys, menus, buttons ----------------------------------------------------------------

void G91010Ctrl::fkeyEvent(int key)
{
    showMessage(QStringLiteral("MG910100"));
    if (key == 1) {
        clearLayout();
        edit("IN001")->setFocus();
    } else if (key == 10) {
        confirmLayout();
    }
}

void G91010Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG910100"));
    switch (item) {
    // Goes through the function key so that the focus returns to the name input as well.
    case kClear: fkeyEvent(1); break;
    case kConfirm: confirmLayout(); break;
    case kBack: leaveEditor(); break;
    case kHardCopy: hardCopy(); break;
    case kHelp: openHelp(); break;
    default: break;
    }
}

void G91010Ctrl::buttonClicked(QPushButton& button)
{
    showMessage(QStringLiteral("MG910100"));
    const QString name = button.objectName();
    if (name == QLatin1String("BT001")) {
        const QString path = kaldor::Dialogs::getOpenFileName(
            form(), QStringLiteral("get file"), QCoreApplication::translate("G91010", "ファイルを開く"),
            QDir::currentPath(), QCoreApplication::translate("G91010", "実行ファイル") + QStringLiteral("(*.exe)"));
        // An empty path means the dialog was cancelled, and the input keeps its text. The program
        // is shown with backslashes, as when a pattern is loaded.
        if (!path.isEmpty())
            edit("IN002")->setText(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')));
    } else if (name == QLatin1String("BT002")) {
        const QString folder = kaldor::Dialogs::getExistingDirectory(
            form(), QStringLiteral("get directory"), QCoreApplication::translate("G91010", "フォルダを開く"),
            QDir::currentPath());
        if (!folder.isEmpty())
            edit("IN004")->setText(folder);
    } else if (name == QLatin1String("BT003")) {
        addItem(true);
    } else if (name == QLatin1String("BT004")) {
        removeItem(true);
    } else if (name == QLatin1String("BT005")) {
        addItem(false);
    } else if (name == QLatin1String("BT006")) {
        removeItem(false);
    }
}

void G91010Ctrl::escapePressed() { leaveEditor(); }

// ---- focus -------------------------------------------------------------------------------

void G91010Ctrl::highlightFocusedTable(int tableNo)
{
    for (int n = 1; n <= 4; ++n)
        table(n)->setHighlightCurrentLine(n == tableNo);
}

// Steers Tab out of the length editors, tracks the table in use, and opens and closes length input
// as the focus moves. Tables 3 and 4 start input on entry, so the focus is soon in a line edit
// belonging to the table.
bool G91010Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool plainEdit = qobject_cast<QLineEdit*>(watched) != nullptr;
    if (event->type() == QEvent::KeyPress && plainEdit) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QWidget* target = nullptr;
        // From the length editor of table 3, Tab goes to table 2 and Shift+Tab to BT004; from that
        // of table 4, to the first bar button and to BT006.
        if (key == Qt::Key_Tab)
            target = lastFocusTable == 3 ? table(2)
                     : lastFocusTable == 4 && getButtonBar() ? static_cast<QWidget*>(getButtonBar()->getButton(1))
                                                             : nullptr;
        else if (key == Qt::Key_Backtab)
            target = lastFocusTable == 3 ? child("BT004") : lastFocusTable == 4 ? child("BT006") : nullptr;
        if (target) {
            target->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // The key is used up here; passed on, it would move the focus once more.
            return true;
        }
        return SetupScreenCtrl::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) {
        // Counts from 0, with -1 for no table, unlike lastFocusTable, which holds 1 to 4.
        focusedTable = -1;
        for (int n = 1; n <= 4; ++n)
            if (watched == table(n))
                focusedTable = n - 1;
    }
    if (event->type() == QEvent::FocusIn && widget) {
        int entered = 0;
        for (int n = 1; n <= 4; ++n)
            if (watched == table(n))
                entered = n;
        // A line edit gaining the focus leaves the value alone. The cell editor is one itself, and
        // the Tab handling above still has to know its table.
        if (entered)
            lastFocusTable = entered;
        else if (!plainEdit)
            lastFocusTable = -1;
        if (entered) {
            highlightFocusedTable(entered);
            // Input starts as soon as the table is entered. Without a current row (-1) it begins
            // in the first.
            if (entered > 2 && table(entered)->numRows() > 0)
                handler(entered)->startInput(qMax(0, table(entered)->currentRow()));
        } else {
            highlightFocusedTable(0);
        }
    } else if (event->type() == QEvent::FocusOut && widget) {
        if (plainEdit) {
            highlightFocusedTable(0);
            // Closes length input left open when another line edit loses the focus. The editor
            // that is itself losing it is excepted, so it is not closed from within its own event.
            for (int n : {3, 4})
                if (handler(n)->currentEditor && watched != handler(n)->currentEditor)
                    handler(n)->endInput(true);
        } else if (watched != table(3) && watched != table(4)) {
            highlightFocusedTable(0);
        }
    }
    return SetupScreenCtrl::eventFilter(watched, event);
}
