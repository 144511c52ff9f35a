// The result list's hand-over to the dealer systems: F5 (kp58 system, WEX
// ordering, RUX) and F6 (parts-dealer start file, pattern export).
//
// The result list G50100 does the screen's own part first: the quantity
// check (ME501005), ending an open cell editor and storing the table state
// into its embedded saved-data record (ME501001 when there is nothing to
// take over). It then describes itself in a ResultListState and calls
//
//     F5:  dealerlink::handOverToDealer(*this, state)
//     F6:  dealerlink::handOverToPartsDealer(*this, state)
//
// which gather the part lines of every vehicle page of the look-up (the
// earlier pages from their saved files) into the link-order lines of the
// common data, ask the colour questions (F5), and call the writer of
// Tasystem or open the link screen G91020 / G91030. Both return false when
// the user answered "いいえ" or a page's files are missing, true otherwise.
#pragma once

#include "G501310Record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CommonData;
class Tasystem;
class WindowBaseController;

namespace dealerlink {

// What the result list hands over.
struct ResultListState {
    bool domestic = true;       // domestic package
    int systemKind = 0;         // 1 RUX link, 2 WEX link, other: none
    int startMode = 0;          // 100: started by the kp58 system
    int priceFileValue = 0;     // the price file kind (2 and 3 give prices in the pattern export)
    int pageCount = 1;          // vehicle pages of the look-up; the last one is on the screen
    QString saveId;             // the look-up's save id (the files of earlier pages)
    CG501310 lastPage;          // a copy of the embedded saved-data record (part list of the last page)
    SavedVehicleInfo vehicle;   // the vehicle strings of the page on the screen
    // The selected part numbers, and the coloured part numbers with their
    // colour tags ("2" pink, "3" green) of the list build.
    QStringList selectedPartNumbers, colouredPartNumbers, colourTags;
    QString memoInput;          // the memo input IN007
    // G50100Ctrl::priceText(part number, kind, "") of the result list.
    std::function<QString(const QString& partNo, int kind)> priceText;
    // The result list's selection file (its second field a colour tag).
    QString selectionFile = QStringLiteral("../TEMP/QEM_G50100_select.txt");
};

// One vehicle page as the hand-over reads it.
struct Page {
    CG501310 record;
    SavedVehicleInfo vehicle;
};

// The pages 1 ... pageCount: earlier pages from "../SAVE/" (or the work
// copies in "../TEMP/"), the last one from the state. False when the files
// of an earlier page are found in neither folder; *missingPage names it.
bool loadPages(const ResultListState& state, QList<Page>* pages, int* missingPage);

// The colour question before F5 ("MB501008" pink and green, "MB501006"
// pink, "MB501007" green, "" none).
QString colourQuestion(const ResultListState& state);

// The gatherers: each clears the lists it fills and appends the lines of
// every page; the number of part lines gathered.
int gatherKp58(const QList<Page>& pages, const ResultListState& state, CommonData& data);
int gatherOrder(const QList<Page>& pages, bool rux, CommonData& data);
int gatherPartsDealer(const QList<Page>& pages, CommonData& data);
int gatherPatternExport(const QList<Page>& pages, const ResultListState& state, CommonData& data);

// The frame number of a vehicle entry: model part left-justified to 7, "-"
// (a blank without serial), serial ("@" + 6 characters becomes a blank and
// the 6).
QString linkFrameNo(const QString& frameModel, const QString& frameSerial);
// The period of a detail entry from its start and end months (YYMM).
QString detailPeriod(const QString& startMonth, const QString& endMonth);

// What the hand-over needs of the screen; the result list's is made from
// its controller, tests give their own.
class Host {
public:
    virtual ~Host() = default;
    // A question box with "はい" and "いいえ": 0 for "はい".
    virtual int ask(const QString& messageId) = 0;
    virtual void message(const QString& messageId, const QString& arg = QString()) = 0;
    virtual void openScreen(const QString& screenId) = 0;
    virtual Tasystem& link() = 0;
};

// F5 and F6 after the screen's own checks.
bool handOverToDealer(Host& host, const ResultListState& state);
bool handOverToPartsDealer(Host& host, const ResultListState& state);
// The same on a screen controller (the result list).
bool handOverToDealer(WindowBaseController& screen, const ResultListState& state);
bool handOverToPartsDealer(WindowBaseController& screen, const ResultListState& state);

} // namespace dealerlink
