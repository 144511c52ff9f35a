// The part of the common data that the vehicle input, its side screens and
// the dealer-link start share: what the clerk fixed about the vehicle, the
// dealer system's vehicle data, and the flags by which the screens tell one
// another how a side screen ended. CommonData derives from it, so the
// screens reach these members as CommonData members.
#pragma once

#include <QString>
#include <QStringList>

struct VehicleLookupData {
    // ---- the vehicle, one entry or one entry per candidate model (emptied
    // by a new look-up)
    QStringList designationList;        // designation and class numbers (9)
    QStringList modelCodeList;          // vehicle model codes (20)
    QStringList frameSerialList;        // frame serial
    QStringList frameExtraCodeList;     // the frame-number record's second four-character code
    QStringList frameFlagList;          // the frame-number record's flag character
    QStringList colourCodeList, trimCodeList, memoList;
    QStringList featureCodeList;        // the vehicle's feature symbols
    QStringList featureCodeListShown;   // the symbols handed to the feature-symbol list
    QStringList featureSelectableList;  // 23 entries "1"/"0"
    QStringList periodFromList, periodToList;          // per candidate, "999999" open end
    QStringList modelCodeSuffixList, modelVariantList; // per candidate: 4- and 3-character codes
    QStringList compareDateList;        // production month raised to the catalogue's first month
    QStringList partNameCodeList, partQuantityList;    // part-name codes and two-digit quantities

    // ---- the dealer system's vehicle data (read once at program start)
    QString linkCallKind;               // "1", "2" or "3"
    bool linkDataPending = false;
    QStringList linkModelCodeLines, linkDesignationLines, linkFrameSerialLines, linkRegistrationLines,
        linkColourLines, linkTrimLines, linkPartNameLines, linkPartQuantityLines;

    // ---- state between the vehicle input and its side screens
    QString vehicleFilePath;            // the vehicle file chosen on the vehicle input
    QString reportLanguage;             // overseas: two-character report language, "" the data language
    QString replayVinText;
    bool frameFlag = false;
    bool frameSearchFound = false;
    bool autoConfirmFeatures = false;
    bool modelListNoFixedDesignation = false;
    bool modelCandidatesNarrowed = false;
    bool recalledSearchActive = false;
    bool catalogListEscaped = false, featureListEscaped = false, modelListEscaped = false;
    bool searchResultPending = false;
    bool vinModelYearMatched = false;

    // Empties the vehicle lists of a new look-up.
    void clearVehicleLists()
    {
        for (QStringList* l : {&designationList, &modelCodeList, &frameSerialList, &frameExtraCodeList,
                               &frameFlagList, &colourCodeList, &trimCodeList, &memoList, &featureCodeList,
                               &featureCodeListShown, &featureSelectableList, &periodFromList, &periodToList,
                               &modelCodeSuffixList, &modelVariantList, &compareDateList, &partNameCodeList,
                               &partQuantityList})
            l->clear();
    }
};
