/*
 * Manages the lifetime of the process-wide look-up record and empties it in two independent parts.
 * instance() makes the object on demand and destroy() deletes it, after which the next instance()
 * starts with a fresh one. clear() resets the vehicle and catalogue look-up, and clearLineData()
 * resets what the catalogue and tool screens left; neither calls the other, so a full reset needs
 * both. Many members are references to other members, so emptying one name empties the list under
 * its other names as well.
 */
#include "CommonData.h"

#include <QDebug>

namespace {
CommonData* g_commonData = nullptr;
}

void comListTrace(const char* text)
{
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    qDebug("%s", text);
}

CommonData::CommonData()
{
    qDebug("CommonData");
}

CommonData::~CommonData() = default;

CommonData* CommonData::instance()
{
    if (!g_commonData)
        g_commonData = new CommonData;
    return g_commonData;
}

CommonData* CommonData::create()
{
    // Makes nothing new while an object exists; the result is the same pointer as from instance().
    return instance();
}

void CommonData::destroy()
{
    // Pointers and references taken from instance() before this are invalid afterwards. Calling it
    // with no object made does nothing.
    delete g_commonData;
    g_commonData = nullptr;
}

void CommonData::clear()
{
    // The picked parts in partDataList are not emptied by this method and outlive the look-up.
    recordList01.clear();
    recordList02.clear();
    recordList03.clear();
    recordList04.clear();
    recordList05.clear();
    recordList06.clear();
    recordList07.clear();
    recordList08.clear();
    recordList09.clear();
    recordList10.clear();
    recordList11.clear();
    recordList12.clear();

    catalogueCodeList.clear();
    carNameList.clear();
    catalogueText4List.clear();
    catalogueText5List.clear();
    catalogueText6List.clear();
    cdNumberList.clear();
    catalogueText8List.clear();
    hiddenFlagList.clear();

    modelCandidates.clear();
    productionList.clear();
    frameModelList.clear();
    // vinList stands for designationList, and the link-order lists are also the order and
    // dealer-link lists, so those are emptied too. linkOrderList07 to linkOrderList10 are left out
    // and keep their contents.
    for (QStringList* l : {&list04, &list05, &list07, &list08, &list09, &list10, &list11, &list12,
                           &frameNoFromList, &frameNoToList, &list13, &list14, &list15, &list16, &list17,
                           &list18, &list19, &list20, &list21, &list23, &vinList, &linkOrderList01,
                           &linkOrderList02, &linkOrderList03, &linkOrderList04, &linkOrderList05,
                           &linkOrderList06, &linkOrderList11, &linkOrderList12, &linkOrderList13,
                           &linkOrderList14, &linkOrderList15, &linkOrderList16, &linkOrderList17,
                           &linkOrderList18, &list25, &list27, &list28, &list29, &list30})
        l->clear();
    recordList13.clear();
    recordList14.clear();
    sectionEntries.clear();
    clearVehicleLists();
    for (QStringList* l : {&fromList, &toList, &carCDList, &modelNoList})
        l->clear();
    // The picture index's and the exploded diagram's hand-overs.
    for (QStringList* l : {&figureNoList, &figureKeyList, &figureNameList})
        l->clear();
    // The diagram's kept selection goes together with the figure lists it was made from.
    savedSelection.clear();
    for (QStringList* l : {&handoverCodes, &handoverNames, &handoverQuantities, &diagramFigures, &typedParts,
                           &refPriceList, &refDealerPartNumbers})
        l->clear();
}

void CommonData::clearLineData()
{
    // The PLOV technical catalogue.
    plovCandidateCodes.clear();
    plovCatalogs.clear();
    plovNameSearchDone = 0;
    plovContentsCodes.clear();
    plovContentsTitles.clear();
    plovContentsRefs.clear();
    plovOrderLines.clear();
    // Entries count from 1, so the reset value is 1, unlike the counters that go back to 0.
    plovContentsIndex = 1;
    plovDiagramImagePath.clear();
    // The accessory catalogue.
    accessoryCarList.clear();
    accessoryGradeList.clear();
    accessoryDataset.clear();
    selectedAccessories.clear();   // not owned: the picture table deletes the entries
    accessoryOrderList.clear();
    componentRequestList.clear();
    componentResultList.clear();
    // The part-number tools and their side screens (the data sets chosen on
    // G20110 stay: that screen shows them again).
    remarksText.clear();
    catalogListCancelled = false;
    // The group and LOCAL screens.
    groupCode.clear();
    groupName.clear();
    groupLineCount = 0;
    groupNameCodeCount = 0;
    localFigureCount = 0;
    localCatalogCode.clear();
    localCarName.clear();
    localFigureNumbers.clear();
    // The N-KOV screens.
    nkovCampaignName.clear();
    nkovCampaignDate.clear();
    nkovCampaignFile.clear();
    nkovPhotoList.clear();
}
