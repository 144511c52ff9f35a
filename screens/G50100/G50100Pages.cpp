// The vehicle pages of the result list: a finished page is saved under the
// look-up's save id with its page number; earlier pages are shown read-only
// from their files while the editable last page waits in a snapshot.
#include "G50100Ctrl.h"

#include "G50100Common.h"

#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"
#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src8.h"

#include "Clock.h"
#include "Codec.h"
#include "FileGroup.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

using namespace g50100;

namespace {

// Saves the page on the screen as a vehicle file and a parts file through a CG501310 record, and
// moves between saved pages and the editable last page. savePage() settles the save id and page
// number, fills the record and commits its files as one group. loadPage() reads such a pair back
// and builds its rows into m_rowBlock, which the two paging methods then show. previousPage() must
// have filled the m_snap lists before nextPage() can rebuild the last page from them. m_page,
// m_pageCount and m_savedName tie the methods together.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// The vehicle strings of the page on the screen, as a saved page holds them.
void G50100Ctrl::fillVehicleInfo(SavedVehicleInfo* vehicle)
{
    SavedVehicleInfo& v = *vehicle;
    // A blank value is skipped, so the record's field keeps whatever it held before instead of
    // being overwritten with blanks.
    auto put = [](QString* field, const QString& value) {
        if (!value.trimmed().isEmpty())
            *field = value;
    };
    put(&v.VIN, m_vin);
    put(&v.FrameNoK, m_frameModel);
    // "@123456" is stored as "123456 ". loadPage() turns this round: a trimmed serial of six
    // characters gets its '@' back.
    put(&v.FrameNo, m_serial.startsWith(QLatin1Char('@')) ? m_serial.right(6) + QLatin1Char(' ') : m_serial);
    put(&v.CatalogCD, m_catalog);
    // A fixed layout that loadPage() cuts apart by position: the name padded to 20 bytes, "(", six
    // characters, "-", six characters, ")". Changing a width here means changing the offsets
    // there.
    put(&v.CarName, kaldor::padToBytes(m_carName, 20) + QLatin1Char('(') + m_periodStart.leftJustified(6)
                        + QLatin1Char('-') + m_periodEnd.leftJustified(6) + QLatin1Char(')'));
    put(&v.Model, m_model);
    put(&v.Color, m_colour);
    put(&v.Trim, m_trim);
    // The memo is read from its field at save time, so m_memo also follows what was last typed.
    // Without the field the old m_memo is stored.
    if (auto* e = child<QLineEdit>("IN007"))
        m_memo = e->text();
    put(&v.Memo, m_memo);
    put(&v.From, m_from);
    put(&v.To, m_to);
    put(&v.Year, m_year);
    put(&v.Month, m_month);
    put(&v.Patern, m_patern);
    put(&v.TokuKbn, m_tokuKbn);
}

// Only the list of refused characters counts here; the memo itself is not changed. The first
// refused one is named in the message, and a screen without the memo field passes.
bool G50100Ctrl::memoCanBeSaved()
{
    QStringList refused;
    if (auto* e = child<QLineEdit>("IN007"))
        kaldor::keepClerkText(e->text(), 30, &refused);
    if (refused.isEmpty())
        return true;
    showMessage(QStringLiteral("ME501008"), refused.first());
    return false;
}

// State 1 starts a new save id with page 1, state 2 adds the next page, and any other state writes
// the current page again under its old number. With withExport the page joins the caller's file
// group, so the commit below covers the files already in that group too. False means that the page
// was not saved.
bool G50100Ctrl::savePage(kaldor::FileGroupReplacement* withExport)
{
    if (!memoCanBeSaved())
        return false;
    CommonData* d = CommonData::instance();
    storeTableState();
    // Kept so that a failed commit can put both back; otherwise the next try would count on from a
    // page that does not exist.
    const QString oldName = m_savedName;
    const int oldNumber = m_savedNumber;
    if (m_savedState == 1) {
        m_savedName = kaldor::now().toString(QStringLiteral("yyyyMMddhhmmss"));
        m_savedNumber = 1;
    } else if (m_savedState == 2) {
        ++m_savedNumber;
    }
    // A look-up holds at most 9 pages; a further one is not written and
    // the save fails.
    if (m_savedNumber >= 10) {
        // Takes back the increment above: a tenth page goes from 9 to 10, is refused and returns
        // to 9, so repeated tries do not run further up.
        if (m_savedState == 2)
            --m_savedNumber;
        return false;
    }
    // Declared before the record, which is given a pointer to the group, so that the group
    // outlives it.
    kaldor::FileGroupReplacement ownFiles;
    kaldor::FileGroupReplacement& files = withExport ? *withExport : ownFiles;
    CG501310 r;
    r.setFileGroup(&files);
    r.setWorkCopy(d->workCopyFlag != 0);
    r.setHeader1(QString::number(m_savedState));
    // Save id, page number and directory are set before the two paths are made; loadPage() keeps
    // the same order to arrive at the same files.
    r.setHeader3(m_savedName);
    r.setHeader4(twoDigits(m_savedNumber));
    r.setDefaultSaveDir();
    r.makeVehicleFilePath();
    r.makePartsFilePath();
    r.setHeader5(m_exportNumber);
    {
        fillVehicleInfo(&r.vehicle());
        r.setCharacteristics10(m_features1.mid(0, 2));
        r.setCharacteristics5(m_features2);
        // Limited to the length of carCDList and to 99 at most; a shorter list is stored whole.
        r.setCarCodes(m_carCodes.mid(0, std::min<qsizetype>(99, d->carCDList.size())));
        r.setModelNumbers(m_modelNumbers.mid(0, 99));
        QDir().mkpath(kaldor::resolvePath(r.saveDir()));
        r.saveSyaryo();
        // The id is read back from the record after saving, so the following pages and loadPage()
        // use the one the record ended up with.
        m_savedName = r.header3();
        // Two passes put the entries with entryFlag set first and keep the list order within each
        // group. With A(0), B(1), C(0), D(1) all selected, the saved order is B, D, A, C. Entries
        // whose selection kind is 0 or less are left out.
        for (int pass = 0; pass < 2; ++pass)
            for (const QEM_PartNoInfo& e : partList())
                if (e.selectionKind() > 0 && (e.entryFlag != 0) == (pass == 0))
                    r.partList().append(e);
        r.save(true);
        if (!d->workCopyFlag)
            r.saveKanri();
        // The save calls above are not checked one by one; the commit result decides whether the
        // page counts as saved.
        if (!files.commit()) {
            qWarning("G50100: the page was not saved: %s", qPrintable(files.errorText()));
            m_savedName = oldName;
            m_savedNumber = oldNumber;
            // The message names just the last directory and the file, so "a/b/c.dat" is shown as
            // its "b" and "c.dat" parts.
            const QFileInfo failed(files.failedTarget());
            showMessage(QStringLiteral("ME501009"),
                        QDir::toNativeSeparators(failed.dir().dirName() + QLatin1Char('/') + failed.fileName()));
            return false;
        }
        // Done only after the commit has succeeded, so a failed first save leaves this parts file
        // in place.
        if (m_savedState == 1)
            QFile::remove(kaldor::resolvePath(m_record.partsFilePath()));
    }
    if (!d->workCopyFlag) {
        // The message gets one blank in place of an empty number. A member that is itself a single
        // blank is then reset to empty.
        const QString number = m_exportNumber.isEmpty() ? QStringLiteral(" ") : m_exportNumber;
        showMessageBox(getScreenTitle(), QStringLiteral("MB501004"), tr("OK", "G50100"), QString(), QString(), 0,
                       number);
        if (m_exportNumber == QLatin1String(" "))
            m_exportNumber.clear();
    }
    if (m_table)
        m_table->setFocus();
    return true;
}

// The result tells whether rows were built into m_rowBlock. When partsOut takes the parts list no
// rows are built, so the result is false in that case as well.
bool G50100Ctrl::loadPage(const QString& saveId, const QString& page, bool apply, QEM_PartNoInfoList* partsOut)
{
    // Emptied before the files are looked for, so a missing page leaves no rows of the page before
    // it.
    m_rowBlock.clear();
    CG501310 r;
    r.setWorkCopy(CommonData::instance()->workCopyFlag != 0);
    r.setHeader3(saveId);
    r.setHeader4(page);
    r.setDefaultSaveDir();
    r.makeVehicleFilePath();
    r.makePartsFilePath();
    // Both files of the pair must exist. This is checked before any member is changed, so on
    // failure the vehicle data is untouched.
    if (!QFile::exists(kaldor::resolvePath(r.vehicleFilePath()))
        || !QFile::exists(kaldor::resolvePath(r.partsFilePath())))
        return false;
    r.loadSyaryo();
    r.load(true);
    const SavedVehicleInfo& v = r.vehicle();
    const QString carName = v.CarName;
    QString name = carName.trimmed(), start, end;
    // Finds the character position where 20 bytes are reached, since characters can be wider than
    // one byte. With 20 single-width characters k is 20, "(" stands at 20, the start at 21 to 26,
    // "-" at 27 and the end at 28 to 33. With ten double-width ones k is 10 and all positions move
    // down by ten. A text that never reaches 20 bytes is taken whole as the name, with empty
    // periods.
    for (int k = 1; k <= carName.size(); ++k)
        if (kaldor::byteWidth(carName.left(k)) >= 20) {
            name = carName.left(k).trimmed();
            start = carName.mid(k + 1, 6).trimmed();
            end = carName.mid(k + 8, 6).trimmed();
            break;
        }
    // The page's own vehicle, shown in the header; with apply it becomes
    // the list's vehicle.
    const QString saved[] = {m_vin, m_catalog, m_frameModel, m_serial, m_memo, m_carName, m_periodStart, m_periodEnd,
                             m_model, m_colour, m_trim, m_from, m_to, m_year, m_month, m_patern, m_tokuKbn};
    const QStringList savedLists[] = {m_features1, m_features2, m_carCodes, m_modelNumbers};
    m_vin = v.VIN.trimmed();
    m_catalog = v.CatalogCD.trimmed();
    m_frameModel = v.FrameNoK.trimmed();
    m_serial = v.FrameNo.trimmed();
    if (m_serial.size() == 6)
        m_serial.prepend(QLatin1Char('@'));
    m_memo = v.Memo.trimmed();
    m_carName = name;
    m_periodStart = start;
    m_periodEnd = end;
    m_model = v.Model.trimmed();
    m_colour = v.Color.trimmed();
    m_trim = v.Trim.trimmed();
    m_from = v.From.trimmed();
    m_to = v.To.trimmed();
    m_year = v.Year.trimmed();
    m_month = v.Month.trimmed();
    m_patern = v.Patern.trimmed();
    m_tokuKbn = v.TokuKbn.trimmed();
    m_features1 = r.characteristics10();
    m_features2 = r.characteristics5();
    m_carCodes = r.carCodes();
    m_modelNumbers = r.modelNumbers();
    // Called while the members hold the page's vehicle, so it has to stand before the restore
    // below.
    showVehicleHeader(false);
    // Copied out because the members may hold the list's own vehicle again by the time the rows
    // are built.
    const QString catalogue = m_catalog, frameModel = m_frameModel;
    if (apply) {
        // A missing serial is flagged only if there is a frame model for it to belong to.
        m_serialEmpty = m_serial.isEmpty() && !m_frameModel.isEmpty();
        m_yearEmpty = m_year.isEmpty();
        m_monthEmpty = m_month.isEmpty();
        m_colourEmpty = m_colour.isEmpty();
        m_trimEmpty = m_trim.isEmpty();
        m_modelEmpty = m_model.isEmpty();
    } else {
        QString* fields[] = {&m_vin, &m_catalog, &m_frameModel, &m_serial, &m_memo, &m_carName, &m_periodStart,
                             &m_periodEnd, &m_model, &m_colour, &m_trim, &m_from, &m_to, &m_year, &m_month,
                             &m_patern, &m_tokuKbn};
        for (int i = 0; i < 17; ++i)
            *fields[i] = saved[i];
        m_features1 = savedLists[0];
        m_features2 = savedLists[1];
        m_carCodes = savedLists[2];
        m_modelNumbers = savedLists[3];
    }
    if (m_table)
        m_table->setNumRows(0);
    bool built = false;
    if (partsOut) {
        *partsOut = r.partList();
    } else {
        QString cd;
        QEM_GetCdNo(catalogue.toLatin1().constData(), cd);
        int detail = 0;
        QString source, text;
        // Status 1000 ends the load here: no rows are built and the page labels keep their old
        // text.
        if (QEM_GetErrorStatus(&detail, &source, &text) == 1000)
            return false;
        // Read from the field, as m_serial may already be back at the list's own value. The '@'
        // form for six characters is the same as above.
        QString serial = child<QLineEdit>("IN002") ? child<QLineEdit>("IN002")->text().trimmed() : QString();
        if (serial.size() == 6)
            serial.prepend(QLatin1Char('@'));
        QStringList ranges;
        built = QEM_ListHinban2(&m_rowBlock, &r, serial, m_condition, m_domestic, hasBraxPartsFile(), false,
                                hasLocalPartsFile2(), hasLocalPartsFile1(), catalogue, cd, frameModel,
                                tr("該当品番無し"), tr("(LOCAL)", ":F"), QString(28, QLatin1Char(' ')),
                                tr("(BRAXI)", ":J"), tr("ﾀﾞｲﾚｸﾄ品番"), tr("入力品番"), tr("ﾌﾚｰﾑNo.確認"),
                                QStringLiteral("** Rev.Ref.No **"), tr("From"), tr("To"), tr("From "), tr("To   "),
                                tr("特殊代"), tr("代替新"), tr("メイン"), tr("子部品"), tr("素地品"), &ranges);
        QEM_GetErrorStatus(&detail, &source, &text);
    }
    if (auto* l = child<QLabel>("LB033_NOBG"))
        l->setText(QString::number(m_page));
    if (auto* l = child<QLabel>("LB034_NOBG"))
        l->setText(QString::number(m_pageCount));
    return built;
}

// Goes one page back, and refuses on the first page or while the quantities of the last page do
// not pass their check.
bool G50100Ctrl::previousPage()
{
    if (!m_table || !m_handler || m_page <= 1)
        return false;
    // Every way out after this point goes through updateFunctionKeys(); a new return has to do the
    // same.
    setKeysEnabled(false);
    setCurrentLineHighlight(false);
    // Only the last page needs a snapshot, as it is the one page that is not read back from files.
    if (isLastPage()) {
        if (!checkQuantities()) {
            updateFunctionKeys();
            return false;
        }
        storeTableState();
        m_snapRows = m_table->numRows();
        m_snapTexts.clear();
        m_snapHeights.clear();
        m_snapSelected.clear();
        m_snapEnabled.clear();
        m_snapReadOnly.clear();
        for (int r = 0; r < m_snapRows; ++r) {
            m_snapHeights << m_table->rowHeight(r);
            m_snapSelected << m_handler->isSelected(r);
            m_snapEnabled << m_handler->isRowEnabled(r);
            m_snapReadOnly << m_table->isRowReadOnly(r);
            // Cells are appended row by row, so cell (r, c) lies at r * ColumnCount + c. An
            // abbreviation cell may hold a widget instead of text; then its object name is kept,
            // which nextPage() uses as the abbreviation.
            for (int c = 0; c < ColumnCount; ++c) {
                QWidget* w = c == ColAbbreviation ? m_table->cellWidget(r, c) : nullptr;
                m_snapTexts << (w ? w->objectName() : m_table->text(r, c));
            }
        }
    }
    // m_selecting stays true while the marks are cleared and the rows are exchanged, and gets its
    // earlier value back on return.
    const QScopedValueRollback<bool> quiet(m_selecting, true);
    m_handler->clearSelection();
    m_table->setNumRows(0);
    // Lowered before loading, because loadPage() also writes m_page into the page label.
    --m_page;
    // Without apply the list's own vehicle stays in the members. The result is not looked at: if
    // the files are missing, the row block is empty.
    loadPage(m_savedName, twoDigits(m_page), false, nullptr);
    showResultRows(false);
    // Comes after the rows are built, so that it reaches every row of the page shown.
    for (int r = 0; r < m_table->numRows(); ++r)
        m_handler->setRowEnabled(r, false);
    updateFunctionKeys();
    if (m_table->numRows() > 0)
        m_table->setCurrentCell(0, 0);
    m_table->scrollToTop();
    return true;
}

// Goes one page forward. The last page is rebuilt from the snapshot; a page before it is read from
// its files as in previousPage().
bool G50100Ctrl::nextPage()
{
    if (!m_table || !m_handler || m_page >= m_pageCount)
        return false;
    // Switched off at the end of the method, with no return in between; an early return added here
    // would leave the wait cursor on.
    MiscUtil::setWaitCursor(true);
    setKeysEnabled(false);
    // The last page comes back with the marks it had: no question.
    const QScopedValueRollback<bool> quiet(m_selecting, true);
    m_handler->clearSelection();
    m_table->setNumRows(0);
    ++m_page;
    if (isLastPage()) {
        // Undoes the column-wide lock that the other branch sets; single rows are locked again
        // from the snapshot below.
        m_table->setColumnReadOnly(ColQuantity, false);
        // loadPage() is not called on this path, so the header and both page labels are brought up
        // to date here.
        showVehicleHeader(false);
        if (auto* l = child<QLabel>("LB033_NOBG"))
            l->setText(QString::number(m_page));
        if (auto* l = child<QLabel>("LB034_NOBG"))
            l->setText(QString::number(m_pageCount));
        // A row count of -1 means that there is no snapshot and gives an empty table.
        const int rows = std::max(0, m_snapRows);
        m_table->setNumRows(rows);
        // Indexed by column; entry 0 is a filler, since the loop below starts at column 1.
        const int aligns[] = {0,
                              int(Qt::AlignHCenter | Qt::AlignVCenter),
                              int(Qt::AlignLeft | Qt::AlignVCenter),
                              int(Qt::AlignRight | Qt::AlignVCenter),
                              int(Qt::AlignLeft | Qt::AlignTop),
                              int(Qt::AlignRight | Qt::AlignVCenter),
                              int(Qt::AlignLeft | Qt::AlignVCenter),
                              int(Qt::AlignLeft | Qt::AlignVCenter),
                              int(Qt::AlignLeft | Qt::AlignVCenter)};
        m_colouredParts.clear();
        m_colourTags.clear();
        for (int r = 0; r < rows; ++r) {
            // The slice belonging to this row: row 2 starts at 2 * ColumnCount. value() gives an
            // empty text for a missing entry.
            const QStringList t = m_snapTexts.mid(r * ColumnCount, ColumnCount);
            for (int c = 1; c <= 8; ++c)
                m_table->setItem(r, c, new AlignedTableItem(m_table, aligns[c]));
            for (int c = 0; c < ColumnCount; ++c)
                if (c != ColAbbreviation)
                    m_table->setText(r, c, t.value(c));
            if (!t.value(ColPartNo).isEmpty())
                placeColour(r, t.value(ColCode), t.value(ColPartNo), true);
            // These three cells get a new item in place of the one just set, so this has to follow
            // the filling of the row.
            if (t.value(ColCode).contains(tr("(BRAXI)", ":J")))
                for (int c : {ColNo, ColCode, ColPartNo})
                    m_table->setItem(r, c,
                                     new DealerPartTableItem(m_table, t.value(c),
                                                             c == ColNo ? int(Qt::AlignHCenter | Qt::AlignVCenter)
                                                                        : int(Qt::AlignLeft | Qt::AlignTop)));
            m_table->setRowHeight(r, m_snapHeights.value(r));
            // The row is enabled while its mark is put back; its final state is set right after.
            m_handler->setRowEnabled(r, true);
            if (m_snapSelected.value(r))
                m_handler->selectRow(r);
            // A marked row stays enabled even if the snapshot had it disabled.
            m_handler->setRowEnabled(r, m_snapEnabled.value(r) || m_snapSelected.value(r));
            m_table->setRowReadOnly(r, m_snapReadOnly.value(r));
            // Only rows that can be edited get the quantity input, whose pattern is two digits.
            if (!m_snapReadOnly.value(r))
                m_handler->setInputColumn(ColQuantity, -1,
                                          CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9][0-9]")),
                                          QString());
            const QString abbreviation = t.value(ColAbbreviation);
            if (!abbreviation.isEmpty()) {
                // Rows below kButtonRows go through placeAbbreviation(), later ones get plain
                // text; the snapshot reads back either form.
                if (r < kButtonRows)
                    placeAbbreviation(r, abbreviation);
                else
                    m_table->setText(r, ColAbbreviation, abbreviation);
            }
        }
        // The snapshot is used up; leaving the last page again takes a fresh one.
        m_snapRows = -1;
        m_snapTexts.clear();
        // The part count: the running number of the next-to-last row, or
        // of the only row.
        QString count = QStringLiteral("0");
        if (rows == 1)
            count = m_table->text(0, ColIndex);
        else if (rows > 1)
            count = m_table->text(rows - 2, ColIndex);
        if (auto* l = child<QLabel>("LB032_NOBG"))
            l->setText(count.isEmpty() ? QStringLiteral("0") : count);
        // previousPage() switched the highlight off; it comes back only with the last page.
        setCurrentLineHighlight(true);
    } else {
        loadPage(m_savedName, twoDigits(m_page), false, nullptr);
        showResultRows(false);
        m_table->setColumnReadOnly(ColQuantity, true);
        for (int r = 0; r < m_table->numRows(); ++r)
            m_handler->setRowEnabled(r, false);
        if (auto* l = child<QLabel>("LB033_NOBG"))
            l->setText(QString::number(m_page));
    }
    updateFunctionKeys();
    if (m_table->numRows() > 0)
        m_table->setCurrentCell(0, 0);
    m_table->scrollToTop();
    MiscUtil::setWaitCursor(false);
    return true;
}
