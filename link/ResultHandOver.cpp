/*
 * Turns the selected parts of a look-up of one or more pages into link lines in the shared
 * CommonData, then has a Tasystem write them or opens a link screen. loadPages collects the pages,
 * a gatherer picked by package, system kind and start mode refills the lists, and the Host carries
 * questions, messages, screens and the writer. Some lists get entries per page, others per part
 * line, and the page key ties the two together. A gatherer has to finish before the writer is
 * called, because the writers are handed no lines and take them from CommonData.
 */
#include "ResultHandOver.h"

#include "Tasystem.h"

#include "KmainScreens.h"
#include "WindowBaseController.h"

#include "CommonData.h"

#include "Codec.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QFile>

namespace dealerlink {

namespace {

// Page 7 gives "007". Callers count from 1, so key n belongs to index n - 1 of the lists filled
// once per page.
QString pageKey(int page) { return QStringLiteral("%1").arg(page, 3, 10, QLatin1Char('0')); }

// A field of a fixed record by byte offset, decoded; NUL bytes read as blanks.
QString recordField(const char* record, int size, int offset, int width)
{
    // An offset at or past the end gives an empty string, which keeps the pointer arithmetic below
    // inside the record. The offset must not be negative.
    if (offset >= size)
        return QString();
    // A field that runs past the end is cut: in a 20-byte record, offset 15 with width 12 gives
    // the 5 bytes that are left.
    QByteArray b(record + offset, qMin(width, size - offset));
    // Done on the bytes before decoding, so the text holds no NUL characters, which trimmed()
    // would not strip.
    b.replace('\0', ' ');
    return kaldor::decode8(b);
}
QString recordField(const QByteArray& record, int offset, int width)
{
    return recordField(record.constData(), int(record.size()), offset, width);
}
QString partField(const QEM_PartNoInfo& r, int offset, int width)
{
    return recordField(r.partRecord, QEM_PartNoInfo::PartRecordBytes, offset, width);
}

// For lists read by the index of another list: a missing entry gives an empty text here and "not
// selected" in flagAt, instead of an access out of range.
QString at(const QStringList& l, int i) { return i >= 0 && i < l.size() ? l.at(i) : QString(); }
bool flagAt(const QList<bool>& l, int i) { return i >= 0 && i < l.size() && l.at(i); }

// Does a file of the page exist in the save folder, else in the work folder?
// The path maker is called for the folder found.
bool locate(CG501310& rec, void (CG501310::*make)(), QString (CG501310::*path)() const)
{
    // The save folder is tried first and wins when both folders hold the file. The path is made
    // again after each change of folder, because it is read back from the record itself.
    rec.setWorkCopy(false);
    rec.setDefaultSaveDir();
    (rec.*make)();
    if (QFile::exists(kaldor::resolvePath((rec.*path)())))
        return true;
    rec.setWorkCopy(true);
    rec.setDefaultSaveDir();
    (rec.*make)();
    return QFile::exists(kaldor::resolvePath((rec.*path)()));
}

void clearLists(std::initializer_list<QStringList*> lists)
{
    for (QStringList* l : lists)
        l->clear();
}

// RUX quantities: "05" becomes " 5".
QString ruxQuantity(const QString& q)
{
    // The size test leaves a lone "0" alone, and "12" passes unchanged because only a leading zero
    // is replaced.
    if (q.size() > 1 && q.startsWith(QLatin1Char('0')))
        return QLatin1Char(' ') + q.right(1);
    return q;
}

QString yearMonth(const SavedVehicleInfo& v) { return v.Year + v.Month; }

} // namespace

// ---- pages -----------------------------------------------------------------------------

bool loadPages(const ResultListState& state, QList<Page>* pages, int* missingPage)
{
    // The caller's list is emptied first. After a false return it holds just the pages read before
    // the missing one, so it must not be taken for the whole look-up.
    pages->clear();
    // The loop stops short of pageCount: with 3 pages, 1 and 2 are read from files and the third
    // comes from the state. With one page no file is read.
    for (int p = 1; p < state.pageCount; ++p) {
        Page page;
        CG501310& rec = page.record;
        // Save id and page number go in before locate calls the path makers. Page 7 is "07" here,
        // two digits, not the three of pageKey.
        rec.setHeader3(state.saveId);
        rec.setHeader4(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')));
        // A page counts as found only with both its vehicle file and its parts file. When the
        // first is missing, the second is not looked for.
        if (!locate(rec, &CG501310::makeVehicleFilePath, &CG501310::vehicleFilePath)
            || !locate(rec, &CG501310::makePartsFilePath, &CG501310::partsFilePath)) {
            if (missingPage)
                *missingPage = p;
            return false;
        }
        rec.loadSyaryo();
        rec.load(true);
        // Copied out so that earlier pages look like the last one, whose vehicle comes from the
        // state. The gatherers read page.vehicle and use the record for its part list only.
        page.vehicle = rec.vehicle();
        *pages << page;
    }
    *pages << Page{state.lastPage, state.vehicle};
    return true;
}

// Colours are gathered from the selected part numbers and, on the domestic package, from the
// selection file as well. They are merged before the message is chosen, so at most one question
// results.
QString colourQuestion(const ResultListState& state)
{
    bool pink = false, green = false;
    for (const QString& partNo : state.selectedPartNumbers) {
        // The position of the first match also picks the tag, since colourTags runs parallel to
        // colouredPartNumbers. A part number without a colour is skipped.
        const int i = state.colouredPartNumbers.indexOf(partNo);
        if (i < 0)
            continue;
        const QString tag = at(state.colourTags, i);
        if (tag == QLatin1String("2"))
            pink = true;
        else if (tag == QLatin1String("3"))
            green = true;
    }
    // Once both colours are known the file cannot change the answer and is not read. If it cannot
    // be opened, the answer rests on the state alone.
    if (state.domestic && !(pink && green)) {
        QFile file(kaldor::resolvePath(state.selectionFile));
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList lines = kaldor::decode8(file.readAll()).split(QLatin1Char('\n'));
            for (const QString& line : lines) {
                // value(1) is empty for a line without a comma, and trimmed() drops a carriage
                // return left over from the split. A line "ABC,2" sets pink.
                const QString tag = line.split(QLatin1Char(',')).value(1).trimmed();
                if (tag == QLatin1String("2"))
                    pink = true;
                else if (tag == QLatin1String("3"))
                    green = true;
                if (pink && green)
                    break;
            }
        }
    }
    // Has to be tested first, because each single-colour test below would also hold when both are
    // set.
    if (pink && green)
        return QStringLiteral("MB501008");
    if (pink)
        return QStringLiteral("MB501006");
    if (green)
        return QStringLiteral("MB501007");
    return QString();
}

// "ABC" with "@123456" gives "ABC", four blanks, "-", a blank and "123456", 15 characters in all.
// A model longer than 7 is cut, so the separator stays in the eighth place.
QString linkFrameNo(const QString& frameModel, const QString& frameSerial)
{
    QString serial = frameSerial;
    if (serial.startsWith(QLatin1Char('@')))
        serial = QLatin1Char(' ') + serial.right(6);
    // Only the separator depends on this; a serial made of blanks is still appended at its own
    // length.
    const bool blank = serial.trimmed().isEmpty();
    return frameModel.leftJustified(7, QLatin1Char(' '), true) + (blank ? QStringLiteral(" ") : QStringLiteral("-"))
           + serial;
}

// Two YYMM months become two six-character halves: "9805" and "0203" give "199805200203".
QString detailPeriod(const QString& startMonth, const QString& endMonth)
{
    const QString start = startMonth.trimmed();
    // Without a start month the end month is ignored, and 12 blanks keep the width of a full
    // period.
    if (start.isEmpty())
        return QString(12, QLatin1Char(' '));
    auto century = [](const QString& yymm) {
        // The years 00 to 30 fall in 20xx and 31 to 99 in 19xx: "3012" becomes "203012", "3101"
        // becomes "193101".
        return (yymm.toInt() < 3100 ? QStringLiteral("20") : QStringLiteral("19")) + yymm;
    };
    const QString end = endMonth.trimmed();
    // An open end, blank or "9999", gets no century and is padded to six: "9805" with "9999" gives
    // "1998059999" and two blanks.
    const QString endText = !end.isEmpty() && end != QLatin1String("9999") ? century(end)
                                                                            : end.leftJustified(6, QLatin1Char(' '));
    return century(start) + endText;
}

// ---- gatherers -------------------------------------------------------------------------

int gatherKp58(const QList<Page>& pages, const ResultListState& state, CommonData& d)
{
    // The lists live in the shared CommonData, so without this the lines of an earlier hand-over
    // would go out again with the new ones.
    clearLists({&d.linkCatalogCodes, &d.linkGroupKeys, &d.linkModelCodes, &d.linkPartNameCodes, &d.linkPartNames,
                &d.linkQuantities, &d.linkPartKinds, &d.linkPartNumbers, &d.linkPrices});
    // The eight lists are filled together so that index i means the same part line in each. An
    // append to just one of them would shift it against the rest.
    auto line = [&d](const QString& key, const QString& model, const QString& qty, const QString& kind,
                     const QString& partNo, const QString& code, const QString& name, const QString& price) {
        d.linkGroupKeys << key;
        d.linkModelCodes << model;
        d.linkQuantities << qty;
        d.linkPartKinds << kind;
        d.linkPartNumbers << partNo;
        d.linkPartNameCodes << code;
        d.linkPartNames << name;
        d.linkPrices << price;
    };
    for (int p = 0; p < pages.size(); ++p) {
        const Page& page = pages.at(p);
        const QString key = pageKey(p + 1);
        // Added even when nothing on the page is selected, so that the page keys still match the
        // positions in this list.
        d.linkCatalogCodes << page.vehicle.CatalogCD;
        for (const QEM_PartNoInfo& r : page.record.partList()) {
            const QString code = partField(r, 0, 6);
            if (r.selected) {
                const QString partNo = partField(r, 10, 12);
                // Calling an empty std::function throws, so a state without priceText leaves the
                // price blank.
                line(key, page.vehicle.Model, r.quantity, QStringLiteral(" "), partNo, code, r.partName,
                     state.priceText ? state.priceText(partNo, 1) : QString());
            }
            // The entries are looked at whether or not the part itself is selected, so one part
            // can give no line, its own line, entry lines or both.
            for (int j = 0; j < r.braxiRecords.size(); ++j) {
                if (!flagAt(r.braxiSelected, j))
                    continue;
                const QByteArray& e = r.braxiRecords.at(j);
                // An entry takes the name code from its part, but number, name and price from its
                // own record, without asking priceText. Kind "X" tells it from a part's own line,
                // whose kind is a blank.
                line(key, page.vehicle.Model, at(r.braxiQuantities, j), QStringLiteral("X"), recordField(e, 21, 12),
                     code, recordField(e, 120, 60), recordField(e, 180, 7).trimmed());
            }
        }
    }
    return int(d.linkPartNumbers.size());
}

int gatherOrder(const QList<Page>& pages, bool rux, CommonData& d)
{
    clearLists({&d.linkCatalogCodes, &d.linkGroupKeys, &d.linkModelCodes, &d.linkQuantities, &d.linkPartKinds,
                &d.linkPartNumbers});
    auto quantity = [rux](const QString& q, bool entry) {
        // A blank quantity becomes "01" without rux. With rux an entry gets " 1" while a part
        // keeps its blank. A given "05" becomes " 5" with rux and stays "05" without.
        if (q.trimmed().isEmpty())
            return rux ? (entry ? QStringLiteral(" 1") : q) : QStringLiteral("01");
        return rux ? ruxQuantity(q) : q;
    };
    for (int p = 0; p < pages.size(); ++p) {
        const Page& page = pages.at(p);
        const QString key = pageKey(p + 1);
        d.linkCatalogCodes << page.vehicle.CatalogCD;
        for (const QEM_PartNoInfo& r : page.record.partList()) {
            if (r.selected) {
                // These five appends make up one line, as do the five for an entry below; a list
                // left out of either would fall out of step.
                d.linkGroupKeys << key;
                d.linkModelCodes << page.vehicle.Model;
                d.linkQuantities << quantity(r.quantity, false);
                d.linkPartKinds << QStringLiteral(" ");
                d.linkPartNumbers << partField(r, 10, 12);
            }
            for (int j = 0; j < r.braxiRecords.size(); ++j) {
                if (!flagAt(r.braxiSelected, j))
                    continue;
                d.linkGroupKeys << key;
                d.linkModelCodes << page.vehicle.Model;
                d.linkQuantities << quantity(at(r.braxiQuantities, j), true);
                d.linkPartKinds << QStringLiteral("X");
                d.linkPartNumbers << recordField(r.braxiRecords.at(j), 21, 12);
            }
        }
    }
    return int(d.linkPartNumbers.size());
}

int gatherPartsDealer(const QList<Page>& pages, CommonData& d)
{
    clearLists({&d.linkFrameNos, &d.linkMemos, &d.linkVins, &d.linkYearMonths, &d.linkGroupKeys, &d.linkModelCodes,
                &d.linkPartNumbers, &d.linkPartKinds, &d.linkQuantities});
    for (int p = 0; p < pages.size(); ++p) {
        const Page& page = pages.at(p);
        const QString key = pageKey(p + 1);
        // Trimmed before the cut, so that blanks around the memo use up none of its 10 bytes.
        d.linkMemos << kaldor::cutToBytes(page.vehicle.Memo.trimmed(), 10);
        d.linkVins << page.vehicle.VIN;
        d.linkYearMonths << yearMonth(page.vehicle);
        d.linkFrameNos << linkFrameNo(page.vehicle.FrameNoK, page.vehicle.FrameNo);
        // The part number is trimmed here, whereas gatherOrder passes the 12-byte field on with
        // its blanks.
        auto line = [&](const QString& partNo, const QString& kind, const QString& qty) {
            d.linkGroupKeys << key;
            d.linkModelCodes << page.vehicle.Model;
            d.linkPartNumbers << partNo.trimmed();
            d.linkPartKinds << kind;
            d.linkQuantities << qty;
        };
        for (const QEM_PartNoInfo& r : page.record.partList()) {
            if (r.selected)
                line(partField(r, 10, 12), QStringLiteral(" "), r.quantity);
            for (int j = 0; j < r.braxiRecords.size(); ++j)
                if (flagAt(r.braxiSelected, j))
                    line(recordField(r.braxiRecords.at(j), 21, 12), QStringLiteral("X"), at(r.braxiQuantities, j));
        }
    }
    return int(d.linkPartNumbers.size());
}

int gatherPatternExport(const QList<Page>& pages, const ResultListState& state, CommonData& d)
{
    clearLists({&d.linkCatalogCodes, &d.linkColorCodes, &d.linkCarNames, &d.linkTrimCodes, &d.linkFrameNos,
                &d.linkYearMonths, &d.linkVins, &d.linkMemos, &d.linkGroupKeys, &d.linkPartNumbers, &d.linkPartNames,
                &d.linkPartNameCodes, &d.linkModelCodes, &d.linkPartKinds, &d.linkPartTexts1, &d.linkQuantities,
                &d.linkPrices});
    // The kind asked for is one above the price file kind: 2 asks for 3, and 3 asks for 4.
    // Otherwise the price is empty, but it is still appended, which keeps linkPrices in step.
    auto price = [&state](const QString& partNo) {
        if (!state.priceText)
            return QString();
        if (state.priceFileValue == 2)
            return state.priceText(partNo, 3);
        if (state.priceFileValue == 3)
            return state.priceText(partNo, 4);
        return QString();
    };
    for (int p = 0; p < pages.size(); ++p) {
        const Page& page = pages.at(p);
        const SavedVehicleInfo& v = page.vehicle;
        const QString key = pageKey(p + 1);
        const bool last = p == pages.size() - 1;
        d.linkCatalogCodes << v.CatalogCD;
        d.linkColorCodes << v.Color;
        d.linkCarNames << v.CarName;
        d.linkTrimCodes << v.Trim;
        d.linkFrameNos << linkFrameNo(v.FrameNoK, v.FrameNo);
        d.linkYearMonths << yearMonth(v);
        d.linkVins << v.VIN;
        // The last page's memo comes from the input field, not from its vehicle data. A blank
        // input adds nothing, so linkMemos is then one shorter than the other page lists; the
        // earlier pages keep their positions.
        if (!last)
            d.linkMemos << v.Memo;
        else if (!state.memoInput.trimmed().isEmpty())
            d.linkMemos << state.memoInput;
        // Added once per page here, while the other three gatherers add the model once per part
        // line.
        d.linkModelCodes << v.Model;
        for (const QEM_PartNoInfo& r : page.record.partList()) {
            const QString code = partField(r, 0, 6).trimmed();
            auto line = [&](const QString& partNo, const QString& period, const QString& qty) {
                d.linkGroupKeys << key;
                d.linkPartNumbers << partNo;
                d.linkPartNames << r.partName;
                d.linkPartNameCodes << code;
                d.linkPartKinds << QStringLiteral(" ");
                d.linkPartTexts1 << period;
                d.linkQuantities << qty;
                d.linkPrices << price(partNo);
            };
            // Selected detail entries come before the part's own line and share its name and name
            // code. The braxi entries are not read in this export.
            for (int j = 0; j < r.localRecords.size(); ++j) {
                if (!flagAt(r.localSelected, j))
                    continue;
                const QByteArray& e = r.localRecords.at(j);
                line(recordField(e, 12, 12).trimmed(), detailPeriod(recordField(e, 24, 4), recordField(e, 28, 4)),
                     at(r.localQuantities, j));
            }
            // The start and end fields are six bytes wide here, so no century is added. Padding
            // the start keeps the end in the seventh place.
            if (r.selected)
                line(partField(r, 10, 12).trimmed(), partField(r, 24, 6).leftJustified(6, QLatin1Char(' ')) + partField(r, 30, 6),
                     r.quantity);
        }
    }
    return int(d.linkPartNumbers.size());
}

// ---- F5 and F6 ---------------------------------------------------------------------------

namespace {

// Both function keys load through here. A false return is passed straight on, before CommonData is
// touched.
bool pagesOrReport(Host& host, const ResultListState& state, QList<Page>* pages)
{
    int missing = 0;
    if (loadPages(state, pages, &missing))
        return true;
    host.message(QStringLiteral("ME910211"), QString::number(missing));
    return false;
}

} // namespace

bool handOverToDealer(Host& host, const ResultListState& state)
{
    // Asked before any page is loaded, so a refusal leaves the link lists as they were.
    const QString question = colourQuestion(state);
    if (!question.isEmpty() && host.ask(question) != 0)
        return false;
    const bool rux = state.systemKind == 1;
    // With neither a RUX or WEX link nor a kp58 start there is nothing to gather for; this counts
    // as done, not as a failure.
    if (!rux && state.systemKind != 2 && state.startMode != 100)
        return true;
    QList<Page> pages;
    if (!pagesOrReport(host, state, &pages))
        return false;
    CommonData& d = *CommonData::instance();
    // After the return above, only start mode 100 can get in here. A link system goes first: kind
    // 1 with start mode 100 takes the order path below.
    if (state.systemKind != 1 && state.systemKind != 2) {
        if (gatherKp58(pages, state, d) > 0) {
            host.link().writeHonyakuFile(QStringLiteral("G50100"));
            return true;
        }
        // gatherKp58 has just emptied these six lists, so each ends up with exactly one
        // placeholder. No file is written on this path, and the program is not asked to end.
        d.linkQuantities << QStringLiteral("0");
        d.linkPartKinds << QStringLiteral(" ");
        d.linkPartNumbers << QStringLiteral(" ");
        d.linkPartNameCodes << QStringLiteral(" ");
        d.linkPartNames << QStringLiteral(" ");
        d.linkPrices << QStringLiteral("0");
        return true;
    }
    if (gatherOrder(pages, rux, d) == 0) {
        host.message(QStringLiteral("ME501001"));
        return true;
    }
    // The file goes out before the screen opens. A failed write throws, so the screen is not
    // opened on lines that were never written.
    if (rux)
        host.link().writeIntfaceFile();
    else
        host.link().writeLinkFiles(QStringLiteral("G50100"));
    host.openScreen(rux ? QStringLiteral("G91030") : QStringLiteral("G91020"));
    return true;
}

bool handOverToPartsDealer(Host& host, const ResultListState& state)
{
    QList<Page> pages;
    if (!pagesOrReport(host, state, &pages))
        return false;
    CommonData& d = *CommonData::instance();
    // The same flag picks the gatherer here and the writer below; the two choices have to agree
    // because the gatherers fill different lists.
    const int lines = state.domestic ? gatherPartsDealer(pages, d) : gatherPatternExport(pages, state, d);
    if (lines == 0) {
        host.message(QStringLiteral("ME501001"));
        return true;
    }
    if (state.domestic) {
        host.link().writeBupkgFile();
        return true;
    }
    return host.link().exportByPattern();
}

namespace {

class ScreenHost : public Host {
public:
    explicit ScreenHost(WindowBaseController& screen) : m_screen(screen), m_own(&screen) {}
    int ask(const QString& id) override
    {
        // The result is the index of the button, so "はい" has to stay first for the callers' test
        // against 0.
        return m_screen.showMessageBox(m_screen.getScreenTitle(), id,
                                       QCoreApplication::translate("G50100", "はい"),
                                       QCoreApplication::translate("G50100", "いいえ"));
    }
    void message(const QString& id, const QString& arg) override { m_screen.showMessage(id, arg); }
    void openScreen(const QString& id) override { openKmainScreen(&m_screen, id, 0, 0); }
    // The screen's own Tasystem is preferred, and m_own steps in when there is none. m_own goes
    // away with this host at the end of the hand-over, so the reference must not be kept.
    Tasystem& link() override { return m_screen.getTasystem() ? *m_screen.getTasystem() : m_own; }

private:
    WindowBaseController& m_screen;
    Tasystem m_own;
};

} // namespace

bool handOverToDealer(WindowBaseController& screen, const ResultListState& state)
{
    ScreenHost host(screen);
    return handOverToDealer(host, state);
}

bool handOverToPartsDealer(WindowBaseController& screen, const ResultListState& state)
{
    ScreenHost host(screen);
    return handOverToPartsDealer(host, state);
}

} // namespace dealerlink
