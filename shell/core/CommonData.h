// kmain's application-wide record of the current look-up: the candidate
// catalogues and vehicles that the vehicle input found, the chosen model,
// the lists that feed the result list and the dealer links, the parts
// picked, the saved-data state and a few start flags.
//
// One object per process, made on first use (instance()). Screens read and
// write the members directly; most members are string lists holding one
// value per candidate, in step with each other. clear() resets the
// look-up: the members marked "cleared" below are emptied, everything else
// (saved-data state, start flags, accessory selection, texts) survives.
//
// The members named only by a type and a number carry data that the screens
// put there; the screens of the vehicle input, illustration search, result
// list and dealer links give their meaning. Where a screen uses a
// descriptive name for a member, that name is declared right after it as a
// second name of the same member.
#pragma once

#include "AccessoryOrder.h"
#include "HardCopyFile.h"
#include "PartNameRecords.h"
#include "PartNoInfo.h"
#include "PlovCatalogRecord.h"
#include "Records.h"
#include "SectionEntry.h"
#include "SelectedElement.h"
#include "VehicleRecords.h"
#include "VehicleLookupData.h"

#include <QList>
#include <QString>
#include <QStringList>

// An accessory picture entry of the accessory selection screen; the
// picture table owns the entries, the common data only points at them.
class CYouhinImageDef;
using AccessoryItem = CYouhinImageDef;

// A record of N texts, every text empty at construction.
template <int N>
struct TextRecord {
    TextRecord()
    {
        for (QString& t : text)
            t = QStringLiteral("");
    }
    QString text[N];
};

// An option of an N-KOV campaign as the photo screen G40600 reads it.
struct NkovRec {
    QString number;       // option number
    QString sePartNo;     // SE part number
    QString quantity;
    QString photo;        // photo file name, "" none
};
using NkovRecList = QList<NkovRec>;

// Three texts and a number (0 when built).
struct TextNumberRecord {
    QString text1, text2, text3;
    int number = 0;
};

// Two texts, a list of texts and a text, all empty when built.
struct TextListRecord {
    QString text1 = QStringLiteral("");
    QString text2 = QStringLiteral("");
    QStringList items;
    QString text3 = QStringLiteral("");
};

// A list with a counter that starts at 0; writes "CComList" when made and
// "~CComList" when destroyed on the debug channel.
template <typename T>
class CComList : public QList<T> {
public:
    CComList();
    CComList(const CComList& other) : QList<T>(other), counter(other.counter) {}
    CComList& operator=(const CComList& other)
    {
        QList<T>::operator=(other);
        counter = other.counter;
        return *this;
    }
    ~CComList();
    int counter = 0;
};

void comListTrace(const char* text);

template <typename T>
CComList<T>::CComList()
{
    comListTrace("CComList");
}

template <typename T>
CComList<T>::~CComList()
{
    comListTrace("~CComList");
}

// The picked part-number records: each element is a QEM_PartNoInfo.
using CHinbanData = QEM_PartNoInfo;
class CHinbanDataList : public CComList<CHinbanData> {};

class CommonData : public HardCopyFile, public VehicleLookupData {
public:
    CommonData();
    ~CommonData();
    CommonData(const CommonData&) = delete;
    CommonData& operator=(const CommonData&) = delete;

    // The process-wide object, made by the first call.
    static CommonData* instance();
    static CommonData* create();
    // Deletes the process-wide object (program end; tests).
    static void destroy();

    // Empties the members of the current look-up.
    void clear();
    // Empties what a look-up in the catalogue and tool lines (PLOV and
    // accessory catalogues, part-number tools, group, LOCAL and N-KOV
    // screens) left for the screens of its line: chosen catalogues and
    // cars, candidate codes, marked entries, picks, orders, grades and the
    // lines' own hand-overs. Every line runs it when it is entered and the
    // business menu runs it on every return (Home), so that the next look-up
    // starts as after a fresh start. What the vehicle input hands to a line
    // (model code, month, candidate models, data set) is kept.
    void clearLineData();

    //                                                           cleared by clear()
    QList<TextRecord<11>> recordList01;                         // yes
    QList<QString> recordList02;                                // yes
    QString text01;
    QList<TextRecord<10>> recordList03;                         // yes
    QStringList list01, list02, list03;
    QList<TextRecord<4>> recordList04;                          // yes
    QString text02;
    QList<TextRecord<4>> recordList05;                          // yes
    QList<TextRecord<2>> recordList06;                          // yes
    QList<TextRecord<6>> recordList07;                          // yes
    QList<TextRecord<8>> recordList08;                          // yes
    QList<TextRecord<5>> recordList09;                          // yes
    QList<TextRecord<6>> recordList10;                          // yes
    QList<TextRecord<2>> recordList11;                          // yes
    QList<TextRecord<4>> recordList12;                          // yes
    QList<AccessoryItem*> selectedAccessories;                  // not owned
    int vehicleSearchState = 0;                                 // 0, 1 or 3
    bool flag01 = false;
    bool flag02 = true;
    QString vehicleInputText = QStringLiteral("");
    int selectedModelIndex = 999;                               // 999: none
    QString text03, text04;
    bool flag03 = false;

    // The catalogue lists, in step, one entry per candidate catalogue
    // (QEM_CatalogRec fields 3, 2, 4, 5, 6, 7, 8, 9 and 10).
    QStringList catalogueCodeList;                              // yes
    QStringList& catalogCodeList = catalogueCodeList;
    QStringList& catalogCDList = catalogueCodeList;
    QStringList& catalogCodes = catalogueCodeList;
    QStringList carNameList;                                    // yes
    QStringList catalogueText4List;                             // yes
    QStringList& representativeModelList = catalogueText4List;
    QStringList catalogueText5List;                             // yes
    QStringList& catalogPeriodFromList = catalogueText5List;
    QStringList catalogueText6List;                             // yes
    QStringList& catalogPeriodToList = catalogueText6List;
    QStringList cdNumberList;                                   // yes: data-set components
    QStringList& cdNoList = cdNumberList;
    QStringList catalogueText8List;                             // yes
    QStringList& catalogIssueList = catalogueText8List;
    QStringList hiddenFlagList;                                 // yes
    QStringList& catalogRestrictionList = hiddenFlagList;
    QStringList catalogueText10List;                            // no
    QStringList& partNarrowingClassList = catalogueText10List;

    QList<QEM_ShakataJohoRec> modelCandidates;                  // yes
    QStringList productionList;                                 // yes
    QStringList& productionDateList = productionList;
    QStringList& productionDates = productionList;
    QStringList frameModelList;                                 // yes
    QStringList& frameModelCodes = frameModelList;
    QStringList list04, list05;                                 // yes
    QStringList list06;
    QStringList list07, list08, list09, list10, list11, list12; // yes
    QStringList frameNoFromList, frameNoToList;                 // yes
    QStringList list13, list14, list15;                         // yes
    QList<TextNumberRecord> recordList13;                       // yes
    QStringList list16, list17, list18, list19, list20, list21; // yes
    QList<TextListRecord> recordList14;                         // yes
    QString text05, text06, text07, text08;
    QStringList list22;
    QStringList list23;                                         // yes
    QStringList list24;
    // The designation or VIN of the vehicle: one list under the name of the
    // saved-data recall and the hard copy and under the vehicle input's.
    QStringList& vinList = designationList;                     // yes
    QStringList linkOrderList01;                                // yes
    QString linkOrderText01;
    QStringList linkOrderList02;                                // yes
    QString linkOrderText02;
    QStringList linkOrderList03, linkOrderList04, linkOrderList05, linkOrderList06;   // yes
    QStringList linkOrderList07, linkOrderList08, linkOrderList09, linkOrderList10;
    QStringList linkOrderList11, linkOrderList12, linkOrderList13, linkOrderList14,   // yes
        linkOrderList15, linkOrderList16, linkOrderList17, linkOrderList18;
    QString text09, text10;
    QStringList list25;                                         // yes
    CHinbanDataList partDataList;
    QStringList list26;
    QStringList list27, list28;                                 // yes
    QString text11;
    int savedDataState = 1;                                     // 1 new, 2 changed, 3 recalled
    QString savedDataName = QStringLiteral("");
    int savedDataNumber = 1;
    QStringList list29;                                         // yes
    QString text12, text13, text14, text15, text16, text17, text18;
    QStringList list30;                                         // yes
    QString text19;
    QList<SectionEntry> sectionEntries;                         // yes
    QList<SectionEntry>& sectionSelection = sectionEntries;
    QString modelName, modelFrameNo, vin;
    bool flag04 = false, flag05 = false;
    QStringList list31;
    QString text20, text21, text22;
    QString errorCode;                                          // five-digit code of a fatal error
    QString text23, text24;
    bool startedWithArguments = false;
    bool overseasCall = false;
    bool versionOption = false;
    bool flag06 = false;
    QString text25 = QStringLiteral("");

    // Hand-overs between the part-number screens (not cleared).
    QStringList selectedDatasets;   // the data sets chosen on G20110
    QString remarksText;            // remarks for G80100, which reads and empties it

    // Part-name codes and names handed to and from the part-name list
    // (parallel; not cleared).
    // One list under the names of its screens: the part-name codes (or part
    // numbers) handed on, with their names and two-digit quantities.
    QStringList& selectedNameCodes = partNameCodeList;
    QStringList selectedPartNames;
    bool catalogListCancelled = false;   // the catalogue list was left without a choice
    // The saved-data recall: a recall filled the common data; the list had
    // saved look-ups to show.
    bool& savedDataRecalled = flag04;
    bool& savedDataAvailable = flag05;
    // The vehicle values of a recalled look-up that the vehicle input does
    // not keep under names of its own (cleared).
    QStringList fromList, toList, carCDList, modelNoList;
    // The specification pattern and the special-class flag of the vehicle
    // ("Patern" and "TokuKbn" of a saved look-up) are the frame-number
    // record's second code and its flag character, which the vehicle input
    // writes.
    QStringList& paternList = frameExtraCodeList;
    QStringList& tokuKbnList = frameFlagList;

    // Hand-overs of the search route G30200 and the picture index G30300
    // (not cleared).
    bool routePartNameSearch = false;      // the part-name input was opened from the search route
    QStringList pictureIndexTabOrder;      // category per tab, "1" ... "4", the checked ones first
    QStringList figureNoList;              // four-character figure numbers for the exploded diagram
    QStringList figureKeyList;             // their seven-character picture keys (picture index)
    QStringList figureNameList;            // their figure names (picture index)
    QStringList sectionGroupOrder;         // major-class codes of the section groups, selected first
    QString groupCode;                     // group code for the group part-name codes
    QString groupName;                     // its name, when the group-code list chose it
    int groupLineCount = 0;                // groups listed by the group-code list; 0 none
    int& groupListCount = groupLineCount;
    int groupNameCodeCount = 0;            // group part-name codes: -1 no group line, 0 none found
    int& groupPartNameCount = groupNameCodeCount;
    int localFigureCount = 0;              // LOCAL figures listed; 0 none
    // The LOCAL figure list G40300 for the LOCAL illustration G40400 (not
    // cleared): the catalogue code and car name the figures belong to, and
    // the four-character figure numbers chosen, in table order.
    QString localCatalogCode;
    QString localCarName;
    QStringList localFigureNumbers;
    // The result list sent a recalled search back to the route (F4); the
    // search route reads and clears it.
    bool routeResetRequest = false;
    // The vehicle input's restore and its list screens G30110, G30120 and
    // G30130 (not cleared): the campaign selection had nothing to list; the
    // accessory screens' working list, emptied on every restore; a saved
    // search was recalled on G20500.
    bool campaignNoticePending = false;
    QStringList accessoryWorkList;
    bool& savedSearchRecalled = flag04;

    // Hand-overs of the price and abbreviation screens.
    QString priceKind;      // price shown by the list-price screen: "1" list, "2" trade, "3" cost
    // The link-order lines under the names of the order screens.
    QStringList& orderMarks = linkOrderList04;
    QStringList& orderPartNumbers = linkOrderList03;
    QStringList& orderQuantities = linkOrderList05;
    QStringList& orderTexts = linkOrderList01;
    QStringList& orderGroupNumbers = linkOrderList02;

    // Hand-overs of the vehicle input G30100/G30101 to the other catalogue
    // lines: accessories G70100, PLOV catalogues G60100 (not cleared).
    NamedItemList plovModelList;        // PLOV model codes for G60100
    QString catalogLineModelCode;       // vehicle model code for G70100 and G60100
    QString plovDatasetKey;             // technical data set "T1", "T2" or "T3"
    QString registrationMonth;          // registration year and month (yyyymm) for G70100
    // ---- the accessory catalogue G70100, G70110, G70200 and G70300 (not
    // cleared). The vehicle input's model code and month under the names
    // of the accessory screens; the chosen car (car code, car name,
    // production start, production end; element 0 is the car of every
    // later accessory screen); the chosen grade (grade text, table row as
    // decimal text); the accessory data set "Y1", "Y2" or "Y3" of the car.
    QString& accessoryModelKey = catalogLineModelCode;
    QString& accessoryProductionMonth = registrationMonth;
    QList<TextRecord<4>> accessoryCarList;
    QList<TextRecord<2>> accessoryGradeList;
    QString accessoryDataset;
    // ---- the accessory part numbers G70500, the component selection G70600
    // and the order memo G70900 (not cleared): the accessory order list;
    // G70500's requests to G70600 (element 0 is read, then the list is
    // emptied) and G70600's answers (read and emptied by G70500).
    CYohinChumon accessoryOrderList;
    QList<ComponentRequest> componentRequestList;
    QList<ComponentResult> componentResultList;
    // The exploded diagram's selection kept across the part-name input (G30400).
    QList<SelectedElement> savedSelection;
    // ---- the section search G30500 and the section diagram G30600.
    // The same members as the result list's block declares (what G30600
    // hands to G50100 and G30400, and the part-number search's inputs);
    // one declaration stays when the blocks meet.
    QStringList& handoverCodes = selectedNameCodes;     // part-name codes or part numbers (cleared)
    QStringList& handoverNames = selectedPartNames;     // part names, parallel to them (cleared)
    QStringList& handoverQuantities = partQuantityList; // two-digit quantities, parallel to them (cleared)
    QStringList& diagramFigures = figureNoList;   // four-character figure numbers for G30400 (cleared)
    // The common search flag of every part-number search: the flag of the
    // frame-number record that the vehicle input sets.
    bool& hinbanSearchFlag = frameFlag;
    // ---- the result list G50100: what the diagram screens hand to it and
    // what it hands to its side screens.
    // Picked part-name codes (or part numbers), their names and two-digit
    // quantities, in step; each sender empties them before filling them.
    quint8 workCopyFlag = 0;         // saved-data records use "../TEMP/" while set
    QStringList typedParts;          // G50120: piece 1, piece 2, piece 3, quantity per part (cleared)
    QStringList refPriceList;        // six texts per row for G50110 (cleared)
    // Per G50110 row: a dealer-parts row's dealer part number as the
    // dealer-parts file keeps it (with its "-"), else "" (cleared).
    QStringList refDealerPartNumbers;
    QString& priceSelection = priceKind;
    QString catalogLang;             // two-digit language of the catalogue in use ("02" Japanese)
    QString& abbreviationRequest = remarksText;
    QString historyPartNo, historySubstitute;   // for G80500
    QString resultListMark;
    quint8 resultListFlag = 0;
    // The part-number narrowing's two lists: the three-character and the
    // four-character codes of the candidate models (cleared).
    QStringList& narrowingListA = modelVariantList;
    QStringList& narrowingListB = modelCodeSuffixList;
    // Hand-overs of the part-name input G30700, its code list G30710, the
    // reference price G50110 and the part-number input G50120 (not cleared).
    QList<LCG307001> pickedPartNames;                   // the codes chosen on G30710 for G30700
    QList<DiagramSelectionRow> diagramSelection;        // the parts picked on the exploded diagram
    QStringList& catalogQualifiers = cdNumberList;      // the second key of the catalogue's data files
    QStringList& frameSerials = frameSerialList;
    QStringList& colorCodes = colourCodeList;
    QStringList& trimCodes = trimCodeList;
    QStringList& paterns = paternList;
    QStringList& tokuKbns = tokuKbnList;
    QStringList& narrowingDates = compareDateList;      // equal to the registration: narrowing option
    // The dealer links (Tasystem, the result list's hand-over, G91020,
    // G91030): the link-order lines under their names. Part lines share an
    // index across the part-line lists, vehicle entries across the vehicle
    // lists; the record kind of RENKEI.FIL is linkCallKind.
    QStringList& linkModelCodes = linkOrderList01;       // per part line or per vehicle
    QString& linkFirstModelCode = linkOrderText01;
    QStringList& linkGroupKeys = linkOrderList02;        // page number "001" of a result-list line
    QStringList& linkPartNumbers = linkOrderList03;
    QStringList& linkPartKinds = linkOrderList04;        // " " catalogue part, "X" taken over unchanged
    QStringList& linkQuantities = linkOrderList05;
    QStringList& linkPrices = linkOrderList06;
    QStringList& linkPartNameCodes = linkOrderList07;
    QStringList& linkPartNames = linkOrderList08;
    QStringList& linkPartTexts1 = linkOrderList09;
    QStringList& linkPartTexts2 = linkOrderList10;
    QStringList& linkMemos = linkOrderList11;            // per vehicle from here on
    QStringList& linkVins = linkOrderList12;
    QStringList& linkFrameNos = linkOrderList13;
    QStringList& linkYearMonths = linkOrderList14;
    QStringList& linkCatalogCodes = linkOrderList15;
    QStringList& linkColorCodes = linkOrderList16;
    QStringList& linkTrimCodes = linkOrderList17;
    QStringList& linkCarNames = linkOrderList18;

    // ---- the settings program's system environment G90220: true when its
    // last visit ended with a cancel, false after a save; the data
    // environment G90210 reads it when it is shown again.
    bool systemEnvCancelled = false;
    // ---- the PLOV technical catalogue screens G60100 ... G60320 (not
    // cleared). The vehicle input's hand-over under the names of the
    // catalogue screens: the candidate model codes, one item each; the
    // model text entered is catalogLineModelCode.
    NamedItemList& plovCandidates = plovModelList;
    QStringList plovCandidateCodes;            // the candidates' texts, filled by G60100
    QList<PlovCatalogRecord> plovCatalogs;     // the chosen catalogue(s); screens read the first
    int plovNameSearchDone = 0;                // 1 when G60110 handed catalogues back
    // The contents entries marked on G60300, in entry order: entry code,
    // title and number of diagram pages.
    QStringList plovContentsCodes, plovContentsTitles, plovContentsRefs;
    // ---- the PLOV order form G60500 (not cleared): the order lines that
    // the component selection G60400 leaves with F3, one record each (part
    // number, part name, quantity, line kind: "1" a component, "2" a
    // component with a mark other than "※", "0" a "※" component with all
    // texts empty, which the order form leaves out).
    StringRec4List plovOrderLines;
    // ---- the PLOV component selection G60400 and the diagram print G60410
    // (not cleared): the current contents entry (from 1), the diagram page
    // picture to print, and the link-order lines of the dealer link under
    // the names of the catalogue screens (G60400 and the accessory part
    // numbers G70500 fill them for WEX and RUX; a flag " " or "" is a
    // catalogue part).
    int plovContentsIndex = 1;
    QString plovDiagramImagePath;
    QStringList& linkOrderPartNumbers = linkOrderList03;
    QStringList& linkOrderFlags = linkOrderList04;
    QStringList& linkOrderQuantities = linkOrderList05;
    QStringList& linkOrderTexts = linkOrderList01;
    // ---- the settings program's group codes G90800/G90810, screen texts
    // G90900/G90910 and link patterns G91000/G91010 (not cleared).
    QStringList& partNameCodes = handoverCodes;   // to G30710 the typed code; back the chosen codes
    QStringList& partNames = handoverNames;       // back from G30710: their part names, in step
    QString screenText = QStringLiteral("");      // the text edited on G90910 (old in, new out)
    int screenTextResult = 0;                     // 8 when G90910 confirmed a new text
    QString linkPatternName = QStringLiteral(""); // the pattern G91010 edits; "" a new one
    // ---- the N-KOV screens G40510, G40500 and G40600 (not cleared): the
    // campaign chosen on G40510 (name, production period, option file), the
    // options G40500 hands to the photo screen, and the flag G40510 leaves
    // when it had no campaign to list (the vehicle input shows ME405101).
    QString nkovCampaignName;
    QString nkovCampaignDate;
    QString nkovCampaignFile;
    NkovRecList nkovPhotoList;
    bool& nkovNoCampaign = campaignNoticePending;
    // ---- the substitute and procurement history G80500: the part number
    // the result list hands over and a second part number of its row (the
    // constructor empties both).
    QString& historyPartNumber = historyPartNo;
    QString& historyTargetPartNumber = historySubstitute;
};
