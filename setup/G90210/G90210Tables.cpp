// The data-set tables of the data environment G90210: rows, cell editors,
// their contents from DOZIRO.INI, the checks before saving and the writing
// of the rows back.
#include "G90210Ctrl.h"

#include "SetupDatasets.h"

#include "ButtonBar.h"
#include "Table2.h"
#include "WindowBase.h"

#include "EnvSettings.h"

#include "Codec.h"
#include "Paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <memory>

using namespace SetupDatasets;

namespace {

const QString kEnvSet = QStringLiteral("ENVSET");
const QString kDataFile = QStringLiteral("DataFile");
// Editor object names are the row's code plus this suffix, as "B3_NONE" for "B3". UnyoChanged cuts
// it off again by its length to find the row.
const QString kNone = QStringLiteral("_NONE");

// The context must stay "G90210Ctrl", as translations are looked up by context, text and comment
// together. A changed context or comment would leave the source text on the screen.
QString tr90210(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("G90210Ctrl", text, comment);
}

// These words are shown in the boxes and are also what the code compares to learn a row's mode, so
// filling and testing must go through the same function. They are looked up at each call because a
// constant set at program start would come before any translator is installed.
QString hardDisk() { return tr90210("ハードディスク"); }
QString cdRom() { return tr90210("CD-ROM"); }
QString server() { return tr90210("サーバー"); }
QString anyDrive() { return tr90210("任意"); }
// This text and the next one also serve as the row codes in column 0 of TBL003. isFileRow and
// editorName recognise the two file rows by them.
QString localFile() { return tr90210("ﾛｰｶﾙﾌｧｲﾙ", ":F"); }
QString priceFile() { return tr90210("価格ﾌｧｲﾙ", ":F"); }

void refill(QComboBox* box, const QStringList& items)
{
    if (!box)
        return;
    box->clear();
    box->addItems(items);
}

// An index outside the box falls back to the first entry, which is the empty one in the mode
// boxes. On a client the mode box has two entries, so index 2 for a stored "CD" shows as empty. A
// box without entries is left alone.
void showIndex(QComboBox* box, int index)
{
    if (box && index >= 0 && index < box->count())
        box->setCurrentIndex(index);
    else if (box && box->count() > 0)
        box->setCurrentIndex(0);
}

} // namespace

// ---- rows and editors ---------------------------------------------------------------------

QString G90210Ctrl::readDatasetField(const QString& code, int area, int index, int flag)
{
    if (code.isEmpty())
        return QStringLiteral("");
    // Resolving is turned off only for the source asked for with flag 1. fillValues asks that way
    // because it has to see a leading "*" to show the entry for any drive.
    const bool resolve = !(index == 0 && flag == 1);
    // Frame-number codes, those beginning with "F", have their own lookup and are passed whole.
    // Other codes are first turned into their key by keyOf.
    const QString value = code.startsWith(QLatin1Char('F')) ? getFDatasetValue(code, area, resolve)
                                                            : getDatasetValue(keyOf(code), area, resolve);
    return valueField(value, index);
}

void G90210Ctrl::fillRows(Table2* table, int family)
{
    if (!table)
        return;
    QStringList codes = componentCodes(family);
    // The two file rows must come last, after exactly three codes, because UnyoChanged addresses
    // them by the fixed rows 3 and 4. A longer or shorter family 4 list needs a change there too.
    if (family == 4)
        codes << localFile() << priceFile();
    table->setNumRows(0);
    table->setNumRows(int(codes.size()));
    for (int row = 0; row < codes.size(); ++row)
        table->setText(row, 0, codes.at(row));
}

// Fills the catalogue table and, for PkgKBN 0 with SystemKBN 1 or 2 outside a client (system
// environment 3), puts the satellite row on top. UnyoChanged expects that row at index 0. The row
// must be in place before createEditors runs, since editors are named from the text in column 0.
void G90210Ctrl::fillAreaRows()
{
    fillRows(tbl001, 1);
    const QString pkg = getValue(QStringLiteral("PkgKBN"), kEnvSet);
    const QString kbn = getValue(QStringLiteral("SystemKBN"), kEnvSet);
    if (tbl001 && pkg == QLatin1String("0") && (kbn == QLatin1String("1") || kbn == QLatin1String("2"))
        && getSystemEnv() != 3) {
        tbl001->insertRow(0);
        tbl001->setText(0, 0, satelliteCode());
    }
}

// The three special rows get fixed names instead of their column 0 text, as markChanged and
// UnyoChanged pick the table from how a name begins. Ordinary rows use their code.
QString G90210Ctrl::editorName(const QString& code) const
{
    if (code == satelliteCode())
        return QStringLiteral("QZ") + kNone;
    if (code == localFile())
        return QStringLiteral("LOCAL") + kNone;
    if (code == priceFile())
        return QStringLiteral("PRICE") + kNone;
    return code + kNone;
}

bool G90210Ctrl::isSatelliteRow(Table2* table, int row) const
{
    return table == tbl001 && table && table->text(row, 0) == satelliteCode();
}

bool G90210Ctrl::isFileRow(Table2* table, int row) const
{
    if (table != tbl003 || !table)
        return false;
    const QString code = table->text(row, 0);
    return code == localFile() || code == priceFile();
}

// Needs the rows filled beforehand. With areaOnly only the editors of TBL001 are made anew, so
// those of the other two tables keep their contents.
void G90210Ctrl::createEditors(bool areaOnly)
{
    for (Table2* t : {tbl001, tbl002, tbl003}) {
        if (!t || (areaOnly && t != tbl001))
            continue;
        for (int row = 0; row < t->numRows(); ++row)
            createRowEditors(t, row);
    }
}

// Builds the mode, source and destination editors of one row. All three carry the same object
// name, so a signal from any of them leads back to the row. The source and destination boxes start
// without drives; fillValues and UnyoChanged fill them to suit the mode.
void G90210Ctrl::createRowEditors(Table2* table, int row)
{
    const QString name = editorName(table->text(row, 0));
    const bool domestic = isDomesticPackage();
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 11);
    auto setUp = [&](QWidget* w) {
        w->setObjectName(name);
        w->installEventFilter(this);
        if (domestic)
            w->setFont(font);
    };
    // Editors left from an earlier build are taken out first, so a row can be set up repeatedly.
    for (int col = 1; col <= 3; ++col)
        table->removeCellWidget(row, col);

    auto* mode = new QComboBox;
    setUp(mode);
    mode->setFocusPolicy(Qt::WheelFocus);
    // The order of the entries is relied on by fillValues: 0 is empty, 1 is the hard disk or, on a
    // client, the server, and 2 is the CD-ROM.
    mode->addItem(QString());
    if (getSystemEnv() == 3)
        mode->addItem(server());
    else
        mode->addItems({hardDisk(), cdRom()});
    // textActivated comes only from a choice by the user, not from setCurrentIndex. Filling the
    // box therefore does not start UnyoChanged, and tableKey has to call it itself after an arrow
    // key.
    connect(mode, &QComboBox::textActivated, this, [this, mode](const QString& text) { UnyoChanged(mode, text); });
    table->setCellWidget(row, 1, mode);

    if (isSatelliteRow(table, row)) {
        auto* edit = new QLineEdit;
        setUp(edit);
        // A "," or a line break would shift the fields of the stored value.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,\\r\\n]*")), edit));
        // The source goes into DOZIRO.INI, which every program reads in the
        // file codec: a character it cannot hold is refused as it is typed.
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            // Unlike textActivated, textChanged is also sent when the program sets the text, so
            // loading a value must be told apart from typing or it would count as a change.
            if (m_filling)
                return;
            QStringList refused;
            const QString kept = kaldor::keepInCodec(text, kaldor::fileCodecName(), &refused);
            if (!refused.isEmpty()) {
                showMessage(QStringLiteral("ME902112"), refused.last());
                // setText moves the cursor to the end, so the position is taken before and put
                // back after, cut to the length of the shorter text. The blocker keeps this
                // setText from calling the handler again.
                const int cursor = edit->cursorPosition();
                const QSignalBlocker quiet(edit);
                edit->setText(kept);
                edit->setCursorPosition(qMin(cursor, int(kept.size())));
                return;
            }
            markChanged(edit->objectName());
        });
        table->setCellWidget(row, 2, edit);
    } else {
        auto* source = new QComboBox;
        setUp(source);
        source->setFocusPolicy(Qt::WheelFocus);
        source->addItem(QString());
        connect(source, &QComboBox::textActivated, this, [this, source] {
            if (!m_filling)
                markChanged(source->objectName());
        });
        table->setCellWidget(row, 2, source);
    }
    auto* target = new QComboBox;
    setUp(target);
    target->setFocusPolicy(Qt::WheelFocus);
    connect(target, &QComboBox::textActivated, this, [this, target] {
        if (!m_filling)
            markChanged(target->objectName());
    });
    table->setCellWidget(row, 3, target);
}

// Returns null when the cell holds another kind of editor. For column 2 of the satellite row, a
// line edit, that is the normal result, and callers must test for it.
QComboBox* G90210Ctrl::combo(Table2* table, int row, int col) const
{
    return table ? qobject_cast<QComboBox*>(table->cellWidget(row, col)) : nullptr;
}

// The counterpart of combo for column 2: a result other than null means that the row's source is
// typed text, so callers use it to tell the satellite row from the others.
QLineEdit* G90210Ctrl::satelliteEdit(Table2* table, int row) const
{
    return table ? qobject_cast<QLineEdit*>(table->cellWidget(row, 2)) : nullptr;
}

// Collects the drives offered as destination and as source. With A, C and D present on a machine
// that is no client, the destinations are "C:" and "D:" and the sources are "D:" and the entry for
// any drive.
void G90210Ctrl::buildDriveList()
{
    targetDrives.clear();
    sourceDrives.clear();
    for (const kaldor::Drive& d : kaldor::DriveTable::instance().drives()) {
        const QChar letter = d.letter.toUpper();
        if (letter == QLatin1Char('A'))
            continue;
        // The drives carry no volume names here: each is its letter and ":".
        const QString entry = QString(letter) + QLatin1Char(':');
        targetDrives << entry;
        if (letter != QLatin1Char('C'))
            sourceDrives << entry;
    }
    // A client's general source list has no entry for any drive. fillValues and UnyoChanged add it
    // there for the file rows alone.
    if (getSystemEnv() != 3)
        sourceDrives << anyDrive();
}

// Gives the area number used to read a table's values. For TBL002 it is 1 with the first entry of
// LS023 chosen and 0 otherwise. The other tables count the entries of LS001 from 1, and no
// selection counts as the first entry.
int G90210Ctrl::areaOf(Table2* table) const
{
    if (table == tbl002)
        return ls023 && ls023->currentRow() == 0 ? 1 : 0;
    return (ls001 ? qMax(0, ls001->currentRow()) : 0) + 1;
}

// With drives, an empty entry comes first, so a drive stands one place further down than in
// sourceDrives, and the former choice is dropped. Without drives the box ends up with no entries
// and its text reads as empty. On the satellite row nothing happens, as there is no box in that
// cell.
void G90210Ctrl::resetSource(Table2* table, int row, bool withDrives)
{
    if (QComboBox* source = combo(table, row, 2)) {
        source->clear();
        if (withDrives) {
            source->addItem(QString());
            source->addItems(sourceDrives);
        }
    }
}

// Works as resetSource does, with targetDrives; the empty first entry shifts the index by one here
// as well.
void G90210Ctrl::resetTarget(Table2* table, int row, bool withDrives)
{
    if (QComboBox* target = combo(table, row, 3)) {
        target->clear();
        if (withDrives) {
            target->addItem(QString());
            target->addItems(targetDrives);
        }
    }
}

// Loads the stored values of the current area into the editors of a table. In each row the mode
// comes first, as it decides which drive lists exist; only then can the stored source and
// destination be selected in them. The drive lists must have been built before.
void G90210Ctrl::fillValues(Table2* table)
{
    if (!table)
        return;
    // The former state is put back at the end rather than false, so a caller that is itself
    // filling stays guarded after this call.
    const bool wasFilling = m_filling;
    m_filling = true;
    const int area = areaOf(table);
    const bool client = getSystemEnv() == 3;
    for (int row = 0; row < table->numRows(); ++row) {
        const QString code = table->text(row, 0);
        const bool satellite = isSatelliteRow(table, row);
        const bool fileRow = isFileRow(table, row);
        const QString fileValue =
            fileRow ? getValue(code == localFile() ? QStringLiteral("LocalFileDrv") : QStringLiteral("PriceFileDrv"),
                               kDataFile)
                    : QString();
        QComboBox* mode = combo(table, row, 1);
        const QString m = readDatasetField(code, area, 2, 0);
        // 1: the mode.
        if (mode) {
            if (table == tbl003) {
                // The file rows store only a path, no mode. Hard disk is the one mode offered, and
                // it is shown when a path is stored.
                if (fileRow) {
                    refill(mode, {QString(), hardDisk()});
                    showIndex(mode, fileValue.isEmpty() ? 0 : 1);
                } else {
                    mode->clear();
                    mode->addItem(QString());
                    if (client)
                        mode->addItem(server());
                    else
                        mode->addItems({hardDisk(), cdRom()});
                }
            }
            if (satellite) {
                // The satellite row has no CD-ROM mode. The count is tested because this method
                // runs again on the same box, where the third entry may already be gone.
                if (mode->count() > 2)
                    mode->removeItem(2);
                showIndex(mode, m == QLatin1String("HD") ? 1 : 0);
            } else if (!fileRow) {
                // "HD" and "SV" share index 1 because a box holds just one of these two modes,
                // depending on the system environment.
                showIndex(mode, m == QLatin1String("HD") || m == QLatin1String("SV") ? 1 : m == QLatin1String("CD") ? 2 : 0);
            }
        }
        // 2: the lists of the source and the destination.
        QLineEdit* edit = satellite ? satelliteEdit(table, row) : nullptr;
        // Data operated from CD-ROM or from the server is not copied to a drive of its own, so
        // only a source can be chosen and the destination box is emptied.
        if (m == QLatin1String("CD") || m == QLatin1String("SV")) {
            resetTarget(table, row, false);
            resetSource(table, row, true);
        } else if (m == QLatin1String("HD")) {
            if (edit)
                edit->setReadOnly(false);
            else
                resetSource(table, row, true);
            resetTarget(table, row, true);
        } else if (edit) {
            // Without a mode the typed source is locked against input, which corresponds to the
            // emptied source box of the ordinary rows.
            edit->setReadOnly(true);
            resetTarget(table, row, false);
        } else if (!fileRow) {
            resetSource(table, row, false);
            resetTarget(table, row, false);
        }
        // The file rows do not go by the stored mode field, so their lists are filled here, on the
        // strength of the stored path.
        if (fileRow && !fileValue.isEmpty()) {
            resetTarget(table, row, true);
            resetSource(table, row, true);
            if (client)
                if (QComboBox* source = combo(table, row, 2); source && !sourceDrives.contains(anyDrive()))
                    source->addItem(anyDrive());
        }
        // 3: the source.
        if (!fileRow) {
            if (edit) {
                edit->setText(readDatasetField(code, area, 0, 0));
            } else if (QComboBox* source = combo(table, row, 2)) {
                QString s = readDatasetField(code, area, 0, 1);
                if (s.startsWith(QLatin1Char('*')))
                    s = anyDrive();
                const int at = s.isEmpty() ? -1 : findByPrefix(sourceDrives, s);
                // The shift by one skips the empty first entry. With the sources "D:" and "E:", a
                // stored "E" is found at index 1 and entry 2 is selected. The test against the
                // count covers a box that was emptied because the row has no mode.
                if (at >= 0 && at + 1 < source->count())
                    source->setCurrentIndex(at + 1);
            }
        }
        // 4: the destination.
        QComboBox* target = combo(table, row, 3);
        // Only the hard disk mode has a destination. For a file row the drive is taken from the
        // stored path: "D:/VEDAZUV3/qemdata/Local" gives "D:".
        if (target && mode && mode->currentText() == hardDisk()) {
            const QString d = fileRow ? (fileValue.isEmpty() ? QString() : fileValue.left(1) + QLatin1Char(':'))
                                      : readDatasetField(code, area, 1, 0);
            const int at = d.isEmpty() ? -1 : findByPrefix(targetDrives, d);
            if (at >= 0 && at + 1 < target->count())
                target->setCurrentIndex(at + 1);
        }
    }
    m_filling = wasFilling;
}

// Clears the clean flag of the group an editor belongs to, judged by the start of its name.
// "LOCAL_NONE" and "PRICE_NONE" match neither of the first two tests and so count with the common
// data sets. The flags are only ever cleared here, not set.
void G90210Ctrl::markChanged(const QString& name)
{
    if (name.startsWith(QLatin1String("QZ")) || name.startsWith(QLatin1Char('A')) || name.startsWith(QLatin1Char('B')))
        areaClean = false;
    else if (name.startsWith(QLatin1Char('F')))
        frameClean = false;
    else
        optionClean = false;
}

// Fits a row to a newly chosen mode: it finds the row from the sender's name, marks its table as
// changed and rebuilds the source and destination. Drives chosen before are lost, so they must be
// picked again after each change of mode. The stored values are not read.
void G90210Ctrl::UnyoChanged(QComboBox* sender, const QString& kind)
{
    if (m_filling || !sender)
        return;
    const QString name = sender->objectName();
    Table2* table = nullptr;
    int row = -1;
    if (name == QLatin1String("QZ_NONE")) {
        table = tbl001;
        row = 0;
    } else if (name == QLatin1String("LOCAL_NONE") || name == QLatin1String("PRICE_NONE")) {
        table = tbl003;
        // Fixed positions, valid only while fillRows puts three codes before the two file rows.
        row = name.startsWith(QLatin1Char('L')) ? 3 : 4;
    } else {
        const int family = tableOfCode(name);
        table = family == 1 ? tbl001 : family == 2 ? tbl002 : family == 3 ? tbl003 : nullptr;
        // "B3_NONE" becomes "B3", which is then looked for in column 0. A name without a table or
        // a matching row ends the method before anything is changed.
        const QString code = name.left(name.size() - kNone.size());
        for (int r = 0; table && r < table->numRows(); ++r)
            if (table->text(r, 0) == code)
                row = r;
    }
    if (!table || row < 0)
        return;
    if (table == tbl001)
        areaClean = false;
    else if (table == tbl002)
        frameClean = false;
    else
        optionClean = false;

    // Plain true and false are enough here, since the method returns at once when a filling is
    // under way. Without the flag, clearing the satellite text below would be taken for typing.
    m_filling = true;
    QLineEdit* edit = satelliteEdit(table, row);
    const bool fileRow = isFileRow(table, row);
    if (kind == cdRom() || kind == server()) {
        resetTarget(table, row, false);
        resetSource(table, row, true);
    } else if (kind == hardDisk()) {
        resetTarget(table, row, true);
        // The satellite text stays as it is and is only unlocked, while a source box gets a fresh
        // list.
        if (edit) {
            edit->setReadOnly(false);
        } else {
            resetSource(table, row, true);
            if (fileRow && getSystemEnv() == 3)
                if (QComboBox* source = combo(table, row, 2); source && !sourceDrives.contains(anyDrive()))
                    source->addItem(anyDrive());
        }
    } else {
        // The empty mode means the data set is not set up, so source and destination are both
        // cleared. Together with the empty mode this makes tableRowValues write an empty value for
        // an ordinary row.
        resetTarget(table, row, false);
        if (edit) {
            edit->clear();
            edit->setReadOnly(true);
        } else {
            resetSource(table, row, false);
        }
    }
    m_filling = false;
}

// Gives the source in the form of the drive entries, so it can be compared with the destination: a
// typed "d" becomes "D:". Longer text is returned unchanged.
QString G90210Ctrl::sourceText(Table2* table, int row) const
{
    if (QLineEdit* edit = satelliteEdit(table, row)) {
        const QString t = edit->text();
        return t.size() == 1 ? t.toUpper() + QLatin1Char(':') : t;
    }
    QComboBox* source = combo(table, row, 2);
    return source ? source->currentText() : QString();
}

// Checks the rows from the top and stops at the first one that fails, so one message is shown at a
// time. A row with an empty mode passes unless its source would break the stored format.
bool G90210Ctrl::validateTable(Table2* table)
{
    if (!table)
        return true;
    for (int row = 0; row < table->numRows(); ++row) {
        const QString source = sourceText(table, row);
        QComboBox* t = combo(table, row, 3);
        QComboBox* m = combo(table, row, 1);
        const QString target = t ? t->currentText() : QString();
        const QString kind = m ? m->currentText() : QString();
        QString id;
        if (source.contains(QLatin1Char(',')) || source.contains(QLatin1Char('\n'))
            || source.contains(QLatin1Char('\r'))) {
            // The stored value is comma-separated.
            id = QStringLiteral("ME902107");
        } else if (kind == hardDisk() && isFileRow(table, row)) {
            // The source of a file row is not written by tableRowValues, so only the destination
            // is required.
            if (target.isEmpty())
                id = QStringLiteral("ME902102");
        } else if (kind == hardDisk()) {
            // The hard disk mode copies between two drives, so both must be given and must differ.
            // The case of both missing is tested first, because it has a message of its own.
            if (source.isEmpty() && target.isEmpty())
                id = QStringLiteral("ME902103");
            else if (source.isEmpty())
                id = QStringLiteral("ME902101");
            else if (target.isEmpty())
                id = QStringLiteral("ME902102");
            else if (source == target)
                id = QStringLiteral("ME902104");
        } else if (kind == server() || kind == cdRom()) {
            if (source.isEmpty())
                id = QStringLiteral("ME902101");
        }
        if (!id.isEmpty()) {
            showMessage(id);
            return false;
        }
    }
    return true;
}

// On a client, compares the rows set to server mode with the server's own DOZIRO.INI and lists the
// data sets that have no entry there. Returns true when the check passes or the user accepts the
// list. Other system environments pass at once.
bool G90210Ctrl::ServerChechk()
{
    if (getSystemEnv() != 3)
        return true;
    const bool overseas = getValue(QStringLiteral("PkgKBN"), kEnvSet) == QLatin1String("1");
    // With server drive S this is "S:/VEDAZUV3/dovo/DOZIRO.INI" for PkgKBN 1 and
    // "S:/dovo/DOZIRO.INI" otherwise.
    const QString path = getServerDrive() + QLatin1Char(':') + (overseas ? QStringLiteral("/VEDAZUV3") : QString())
                         + QStringLiteral("/dovo/DOZIRO.INI");
    if (!CEnvSettings::fileExists(path)) {
        showMessageBox(getScreenTitle(), QStringLiteral("MB902103"), tr90210("OK"));
        return false;
    }
    const CEnvSettings serverIni(path);
    const int a = ls001 ? qMax(0, ls001->currentRow()) : 0;
    // The number follows areaOf: the first entry of LS001 gives "DatasetSV01".
    const QString section = QStringLiteral("DatasetSV0%1").arg(a + 1);
    // An entry under QZ in the server's section for this area ends the check with success; the
    // single data sets are then not compared.
    if (!serverIni.getValue(QStringLiteral("QZ"), section).isEmpty())
        return true;
    // The same 1 or 0 as areaOf gives for TBL002, so the server's section matches the destination
    // shown on the screen.
    const QString frameSection =
        QStringLiteral("FDatasetSV") + (ls023 && ls023->currentRow() == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    QStringList catalogue, frame, accessory, plov, nkov;
    for (Table2* t : {tbl001, tbl002, tbl003}) {
        for (int row = 0; t && row < t->numRows(); ++row) {
            QComboBox* m = combo(t, row, 1);
            if (!m || m->currentText() != server())
                continue;
            const QString code = t->text(row, 0);
            const QString key = keyOf(code);
            if (t == tbl002) {
                if (serverIni.getValue(key, frameSection).isEmpty())
                    frame << code;
            } else if (serverIni.getValue(key, section).isEmpty()) {
                // A missing data set outside the frame-number table is sorted by its table and,
                // within TBL003, by the first letter of its code, which goes through the
                // translation like the labels.
                if (t == tbl001)
                    catalogue << code;
                else if (code.startsWith(tr90210("Y")))
                    accessory << code;
                else if (code.startsWith(tr90210("T")))
                    plov << code;
                else
                    nkov << code;
            }
        }
    }
    // Accessory and PLOV data are reported only with the fourth entry of LS001, and N-KOV data
    // only with the others. Gaps that do not concern the chosen area are dropped before the text
    // is built.
    if (section != QLatin1String("DatasetSV04")) {
        accessory.clear();
        plov.clear();
    } else {
        nkov.clear();
    }
    const QString sep = QStringLiteral("  /  ");
    QString text;
    // Adds one headed paragraph to the message and nothing for an empty list, so an empty text
    // afterwards means that no gap is left to report.
    auto block = [&](const QStringList& list, const char* label, const QString& lead) {
        if (list.isEmpty())
            return;
        text += QLatin1Char('\n') + tr90210(label) + QStringLiteral("\n  ") + lead + list.join(sep) + QLatin1Char('\n');
    };
    block(catalogue, "[カタログ CD]",
          (ls001 && ls001->currentItem() ? ls001->currentItem()->text() : QString()) + QStringLiteral("  :  "));
    block(frame, "[フレームNo CD]",
          (ls023 && ls023->currentItem() ? ls023->currentItem()->text() : QString()) + QStringLiteral("  :  "));
    block(accessory, "[用品カタログ CD]", QString());
    block(plov, "[PLOVカタログ CD]", QString());
    block(nkov, "[N-KOV CD]", QString());
    if (text.isEmpty())
        return true;
    // Only the answer 1 makes the check fail; with any other answer the missing entries are
    // accepted.
    return showMessageBox(getScreenTitle(), QStringLiteral("MB902104"), tr90210("OK"), tr90210("キャンセル"), QString(), 0,
                          text)
           != 1;
}

// Appends the new values to the caller's list and writes nothing itself. The section and area must
// belong together, because the old value is read by area while the new one is filed under the
// section.
void G90210Ctrl::tableRowValues(const QString& section, Table2* table, int area, QList<CEnvSettings::KeyValue>* out)
{
    if (!table)
        return;
    for (int row = 0; row < table->numRows(); ++row) {
        const QString code = table->text(row, 0);
        QComboBox* t = combo(table, row, 3);
        QComboBox* m = combo(table, row, 1);
        const QString targetText = t ? t->currentText() : QString();
        // 1: the local-parts and price files.
        if (isFileRow(table, row)) {
            const bool local = code == localFile();
            // The choice "D:" becomes "D:/VEDAZUV3/qemdata/Local" or the same path ending in
            // "Price". With no drive chosen an empty value is appended, which fillValues later
            // shows as no mode. These entries go into the section of the data files, not into the
            // one passed in.
            QString value = targetText.left(2);
            if (!value.isEmpty())
                value += QStringLiteral("/VEDAZUV3") + QStringLiteral("/qemdata/")
                         + (local ? QStringLiteral("Local") : QStringLiteral("Price"));
            out->append({kDataFile, local ? QStringLiteral("LocalFileDrv") : QStringLiteral("PriceFileDrv"), value});
            continue;
        }
        // 2, 3: the new value.
        const QString key = keyOf(code);
        const bool satellite = isSatelliteRow(table, row);
        QString source;
        if (QLineEdit* edit = satelliteEdit(table, row))
            source = edit->text();
        else if (QComboBox* s = combo(table, row, 2))
            source = s->currentText() == anyDrive() ? QStringLiteral("*") : s->currentText();
        // Drives are stored as the bare letter, so "E:" becomes "E"; the destination is treated
        // likewise.
        if (source.size() >= 2 && source.at(1) == QLatin1Char(':'))
            source = source.left(1);
        QString target = targetText;
        if (target.size() >= 2 && target.at(1) == QLatin1Char(':'))
            target = target.left(1);
        const QString mode = m ? m->currentText() : QString();
        const QString kind = mode == server()     ? QStringLiteral("SV")
                             : mode == hardDisk() ? QStringLiteral("HD")
                             : mode == cdRom()    ? QStringLiteral("CD")
                                                  : QString();
        // Source "E:", destination "D:" and hard disk give "E,D,HD,". The last comma opens the
        // fourth field, where the date stands once there is one.
        const QString fresh = source + QLatin1Char(',') + target + QLatin1Char(',') + kind + QLatin1Char(',');
        // 4: nothing chosen.
        if (fresh == QLatin1String(",,,")) {
            out->append({section, key, QString()});
            continue;
        }
        // 5: never set up.
        const QString date = readDatasetField(code, area, 3, 0);
        // Without a date there is nothing to preserve, so the value is appended without a
        // comparison.
        if (date.isEmpty()) {
            out->append({section, key, fresh});
            continue;
        }
        // 6: the date stays only with an unchanged value.
        QString old = code.startsWith(QLatin1Char('F')) ? getFDatasetValue(code, area, true)
                                                        : getDatasetValue(key, area, true);
        if (satellite) {
            // The stored source as it stands (a drive letter without ":").
            const QString stored = old.section(QLatin1Char(','), 0, 0);
            old = source + old.mid(stored.size());
            out->append({section, key, old == fresh + date ? fresh + date : fresh});
            continue;
        }
        // Taking the date out of the old value leaves the form of the new one, such as "E,D,HD,".
        // If both agree, nothing is appended and the stored entry keeps its date; if they differ,
        // the new value goes out without a date.
        old.remove(date);
        if (old != fresh)
            out->append({section, key, fresh});
    }
}

// ---- the key chain ------------------------------------------------------------------------

QWidget* G90210Ctrl::lastEditor(Table2* table) const
{
    if (!table || table->numRows() == 0)
        return table;
    return table->cellWidget(table->numRows() - 1, 3);
}

// The order of the focus ring. With the lists hidden only the three tables remain. chainKey relies
// on a table being the last member, so nothing may be added after TBL003 without a change there.
QList<QWidget*> G90210Ctrl::chain() const
{
    QList<QWidget*> out;
    if (!m_listsHidden)
        out << ls001;
    out << tbl001;
    if (!m_listsHidden)
        out << ls023;
    out << tbl002;
    if (!m_listsHidden)
        out << in001;
    out << tbl003;
    return out;
}

// Tab and Shift+Tab between the lists, the tables, IN001 and the keys.
bool G90210Ctrl::chainKey(QObject* watched, bool forward)
{
    ButtonBar* bar = getButtonBar();
    QWidget* f2 = bar ? bar->getButton(2) : nullptr;
    QWidget* f10 = bar ? bar->getButton(10) : nullptr;
    const QList<QWidget*> widgets = chain();
    auto enterTable = [](Table2* t) {
        if (t->numRows() > 0)
            t->setCurrentCell(0, 0);
        t->setFocus();
    };
    // Reports the key as handled even if there is no widget to go to, so the focus then stays
    // where it is.
    auto go = [&](QWidget* w) {
        if (auto* t = qobject_cast<Table2*>(w))
            enterTable(t);
        else if (w)
            w->setFocus();
        return true;
    };
    const int at = int(widgets.indexOf(qobject_cast<QWidget*>(watched)));
    if (watched == f10 && forward)
        return go(widgets.first());
    if (watched == f2 && !forward)
        return go(lastEditor(tbl003));
    if (at < 0)
        return false;
    if (forward) {
        // Going forward from a table is left to tableKey, which leads through the rows first. As
        // the last member is a table, the access to the next member below stays within the list.
        if (qobject_cast<Table2*>(widgets.at(at)))
            return false;
        return go(widgets.at(at + 1));
    }
    if (at == 0)
        return go(f10);
    // Going backward enters a table at its last editor, so that Shift+Tab walks the rows in
    // reverse.
    if (auto* prev = qobject_cast<Table2*>(widgets.at(at - 1)))
        return go(lastEditor(prev));
    return go(widgets.at(at - 1));
}

// Keys on a table or one of its editors.
bool G90210Ctrl::tableKey(Table2* table, QObject* watched, int key)
{
    // Without a current row the index is below zero; the first row is used then.
    const int row = qMax(0, table->currentRow());
    if (watched == table) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) {
            if (QWidget* w = table->cellWidget(row, 1))
                w->setFocus();
            return true;
        }
        if (key == Qt::Key_Tab) {
            if (QWidget* w = table->cellWidget(row, 1))
                w->setFocus();
            return true;
        }
        // Shift+Tab on the table goes to the destination editor of the row above. From row 0 it
        // leaves the table for the previous member of the chain.
        if (key == Qt::Key_Backtab) {
            if (row > 0) {
                table->setCurrentCell(row - 1, 0);
                if (QWidget* w = table->cellWidget(row - 1, 3))
                    w->setFocus();
                return true;
            }
            return chainKey(table, false);
        }
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    int col = -1, at = -1;
    // Finds the cell of the editor by comparing widgets, because the shared object name would give
    // the row but not the column.
    for (int r = 0; r < table->numRows() && col < 0; ++r)
        for (int c = 1; c <= 3; ++c)
            if (table->cellWidget(r, c) == w) {
                at = r;
                col = c;
            }
    if (col < 0)
        return false;
    // The table's current row follows the editor in use, so a later move back to the table starts
    // from the same row.
    table->setCurrentCell(at, 0);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // In the typed source the arrows first move the cursor. They change the cell only when it
        // already stands at the start or the end of the text.
        if (key == Qt::Key_Left && edit->cursorPosition() > 0)
            return false;
        if (key == Qt::Key_Right && edit->cursorPosition() < edit->text().size())
            return false;
    }
    if (key == Qt::Key_Left) {
        if (col == 1)
            table->setFocus();
        else if (QWidget* prev = table->cellWidget(at, col - 1))
            prev->setFocus();
        return true;
    }
    if (key == Qt::Key_Right) {
        // The column is capped at 3, so Right on the destination stays there and the key is still
        // used up.
        if (QWidget* next = table->cellWidget(at, qMin(3, col + 1)))
            next->setFocus();
        return true;
    }
    // Only the last editor of the table needs this step to the next chain member, or to F2 after
    // the last table. Tab on other editors falls through to the end, where the method reports the
    // key as not handled.
    if (key == Qt::Key_Tab && col == 3 && at == table->numRows() - 1) {
        const QList<QWidget*> widgets = chain();
        const int i = int(widgets.indexOf(table));
        if (i + 1 < widgets.size()) {
            QWidget* next = widgets.at(i + 1);
            if (auto* t = qobject_cast<Table2*>(next)) {
                if (t->numRows() > 0)
                    t->setCurrentCell(0, 0);
            }
            next->setFocus();
        } else if (ButtonBar* bar = getButtonBar()) {
            if (QWidget* b = bar->getButton(2))
                b->setFocus();
        }
        return true;
    }
    if (key == Qt::Key_Backtab && col == 1 && at == 0) {
        table->setCurrentCell(0, 0);
        table->setFocus();
        return true;
    }
    // The arrows change the entry of the closed box. As setCurrentIndex sends no textActivated,
    // the change has to be reported by hand. At the first or last entry nothing changes, but the
    // key is used up all the same.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && qobject_cast<QComboBox*>(w)) {
        auto* box = static_cast<QComboBox*>(w);
        const int next = box->currentIndex() + (key == Qt::Key_Up ? -1 : 1);
        if (next >= 0 && next < box->count()) {
            box->setCurrentIndex(next);
            // A mode chosen by the keyboard refills the row as a click does.
            if (col == 1)
                UnyoChanged(box, box->currentText());
            else if (!m_filling)
                markChanged(box->objectName());
        }
        return true;
    }
    return false;
}

// Keeps the row highlight in step with the focus and hands keys first to tableKey, then to the
// chain. What neither of them uses goes on to the base class.
bool G90210Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (Table2* t : {tbl001, tbl002, tbl003})
            if (t && watched == t) {
                const bool in = event->type() == QEvent::FocusIn;
                // Runs over all three tables, so at most one is highlighted. When the focus leaves
                // a table, even for one of its own editors, its highlight goes off.
                for (Table2* other : {tbl001, tbl002, tbl003})
                    if (other)
                        other->setHighlightCurrentLine(in && other == t);
            }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (Table2* t : {tbl001, tbl002, tbl003}) {
            if (!t)
                continue;
            // A key belongs to a table if it was pressed on the table itself or on one of its cell
            // editors.
            bool mine = watched == t;
            for (int r = 0; !mine && r < t->numRows(); ++r)
                for (int c = 1; c <= 3; ++c)
                    if (t->cellWidget(r, c) == watched)
                        mine = true;
            // Keys of a table end here and do not reach the chain step below; tableKey calls
            // chainKey itself where Shift+Tab leaves the first row.
            if (mine)
                return tableKey(t, watched, key) || SetupScreenCtrl::eventFilter(watched, event);
        }
        // Qt reports Shift+Tab as a key of its own, Backtab, so the key alone gives the direction.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            if (chainKey(watched, key == Qt::Key_Tab))
                return true;
    }
    return SetupScreenCtrl::eventFilter(watched, event);
}
