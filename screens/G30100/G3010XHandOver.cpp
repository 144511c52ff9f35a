// The vehicle information input: the hand-over of the vehicle, that is,
// F10's commit into the common data and the opening of the search route,
// and the vehicle data that the dealer link hands in.
#include "G3010XCtrl.h"

#include "CommonData.h"
#include "FileSettings.h"
#include "MiscUtil.h"

#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src2.h"

#include "Paths.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The text of a label or list row as committed: "" when blank.
QString shownOrEmpty(const QString& text) { return text.trimmed().isEmpty() ? QString() : text; }

} // namespace

// ---- F10: settings complete -----------------------------------------------------------------

void G3010XCtrl::completeSettings()
{
    // F10 has two ways on: a fixed catalogue is committed and handed over directly, while anything
    // else first goes through the frame-number search.
    if (!yearIsValid())
        return;
    // Set before the commit, because commitInputs looks at inputState to decide whether missing
    // candidates have to be read.
    inputState = StateComplete;
    QLineEdit* catalogue = edit("IN004");
    if (catalogue && catalogue->isReadOnly() && !catalogue->text().trimmed().isEmpty()) {
        commitInputs(false);
        // commitInputs returns nothing; commitSucceeded tells whether the models could be read.
        // Without them the hand-over must not start.
        if (!commitSucceeded)
            return;
        handOverCatalogue();
        return;
    }
    // The search needs at least one confirmed input among frame model, designation and model code;
    // text that is merely typed does not count.
    if (!isFixedInput(edit("IN001")) && !isFixedInput(edit("IN003")) && !isFixedInput(edit("IN006"))) {
        showMessage(QStringLiteral("ME301002"));
        return;
    }
    // A serial that was typed but never confirmed is removed, so the search below does not take it
    // as part of the vehicle.
    if (QLineEdit* serial = edit("IN002"); serial && !isFixedInput(serial))
        serial->clear();
    inputState = StateFrameNo;
    searchFromF10 = true;
    clearSearchState();
    searchByFrameNo();
}

void G3010XCtrl::handOverCatalogue()
{
    CommonData* data = CommonData::instance();
    clearLinkData();
    // Set after clearLinkData, so that nothing cleared there can undo it.
    data->linkCallKind = QStringLiteral("3");
    if (data->savedDataState == 3)
        copySavedSearch();
    QEM_GetHinmeiClear();
    // The old screen goes before the check for index data, so it does not stay behind with the
    // previous vehicle when the hand-over stops there.
    deleteScreen(QStringLiteral("G30200"));
    if (!hasFigureIndexData())
        return;
    // Written before the screen opens, so the new screen finds the present vehicle in the stored
    // data.
    data->write();
    openScreen(QStringLiteral("G30200"), 1, 0);
}

void G3010XCtrl::copySavedSearch()
{
    CommonData* data = CommonData::instance();
    QFile work(kaldor::resolvePath(QStringLiteral("../TEMP/Hinban.wk")));
    // Opening serves only as a test that the file can be read; it is closed again before the
    // removal, since an open file cannot be removed on every platform.
    if (work.exists() && work.open(QIODevice::ReadOnly)) {
        work.close();
        work.remove();
    }
    // The number is filled to two digits: name "ABC" and number 7 give "ABC_07", and 123 gives
    // "ABC_123".
    const QString name = data->savedDataName + QLatin1Char('_')
                         + QStringLiteral("%1").arg(data->savedDataNumber, 2, 10, QLatin1Char('0'));
    bool copied = true;
    // The second file is copied even when the first fails, and one failure is enough to keep the
    // state from changing.
    for (const char* suffix : {".hwk", ".swk"}) {
        const QString file = name + QLatin1String(suffix);
        if (MiscUtil::copyFile(QStringLiteral("../TEMP/") + file, QStringLiteral("../SAVE/") + file, 4096) != 0)
            copied = false;
    }
    // The saved search counts as saved only when both copies are there.
    if (copied)
        data->savedDataState = 2;
    else
        showFileError(QStringLiteral("ME301022"), QStringLiteral("../SAVE/") + name);
    // Cleared whether or not the copies succeeded.
    data->recalledSearchActive = false;
}

bool G3010XCtrl::hasFigureIndexData()
{
    const CommonData* data = CommonData::instance();
    // An empty file name means there is no such data. value(0) gives an empty entry for an empty
    // list, so a missing catalogue causes no access out of range.
    return !FileSettings().getmstfilename(QStringLiteral("F081"), data->catalogCodeList.value(0), data->cdNumberList.value(0),
                                          QString())
                .isEmpty();
}

// ---- dealer-link hand-over ------------------------------------------------------------------

void G3010XCtrl::runLinkHandover()
{
    CommonData* data = CommonData::instance();
    // While this is 200, settleFrameCandidates narrows the candidates further than in a search by
    // hand; it goes back to 0 at the end.
    linkCallState = 200;
    // Copied first, because commitInputs overwrites linkRegistrationDate with whatever the date
    // boxes hold.
    linkRegistrationCopy = linkRegistrationDate;
    restoreSavedInputs(true);
    // Runs the same handler as a real click, so the link values pass the same checks as typed
    // ones.
    auto click = [this](const char* n) {
        if (auto* b = widget<QPushButton>(n))
            buttonClicked(*b);
    };
    auto setText = [this](const char* n, const QString& t) {
        if (QLineEdit* e = edit(n))
            e->setText(t);
    };
    bool done = false;
    // The link values are tried from the most to the least specific: designation, frame number,
    // model code, catalogue. A designation ends the choice whatever its search gives, while a
    // frame number counts only if its serial was confirmed, and otherwise the next value has its
    // turn.
    if (!linkModelField.isEmpty()) {
        setText("IN003", linkModelField);
        click("BT002");
        done = true;
    } else if (!linkFramePrefix.isEmpty() && !linkFrameSerial.isEmpty()) {
        setText("IN001", linkFramePrefix);
        setText("IN002", linkFrameSerial);
        click("BT001");
        done = edit("IN002") && edit("IN002")->isReadOnly();
    }
    if (!done) {
        if (!linkModelCode.isEmpty()) {
            setText("IN006", linkModelCode);
            click("BT004");
            if (auto* l = widget<QLabel>("LB030_NOBG"))
                l->setText(data->carNameList.value(0));
            if (auto* l = widget<QLabel>("LB001_NOBG"))
                l->setText(data->catalogPeriodFromList.value(0));
            if (auto* l = widget<QLabel>("LB002_NOBG"))
                l->setText(data->catalogPeriodToList.value(0));
            setCatalogLabelColour(data->partNarrowingClassList.value(0));
            // A confirmed serial identifies the vehicle, so values that are still blank are locked
            // rather than offered for input.
            if (edit("IN002") && edit("IN002")->isReadOnly()) {
                for (const char* n : {"IN007", "IN008"})
                    if (QLineEdit* e = edit(n); e && e->text().trimmed().isEmpty())
                        e->setEnabled(false);
                for (const char* n : {"LS003", "LS004"})
                    if (auto* s = widget<QSpinBox>(n); s && s->text().trimmed().isEmpty())
                        s->setEnabled(false);
            }
        } else if (!linkCatalogCode.isEmpty()) {
            setText("IN004", linkCatalogCode);
            click("BT003");
            if (isFixedInput(edit("IN004"))) {
                QStringList engines, others;
                collectFeatureSymbols(engines, others);
                bool any = false;
                for (const QString& s : engines + others)
                    any = any || !s.trimmed().isEmpty();
                // The list opens only when at least one symbol is not blank. autoConfirmFeatures
                // has to be set before that.
                if (any) {
                    data->autoConfirmFeatures = true;
                    showFeatureSymbolList();
                }
            } else {
                // The catalogue was not accepted: the link values are put back and the code is
                // selected for correction.
                restoreSavedInputs(true);
                if (QLineEdit* e = edit("IN004")) {
                    e->selectAll();
                    e->setFocus();
                }
            }
        } else {
            showMessage(QStringLiteral("ME301006"));
        }
    }
    if (edit("IN004") && edit("IN004")->isReadOnly() && edit("IN003") && !edit("IN003")->isReadOnly())
        setInputEditable(edit("IN003"), false);
    // All traces of the link are removed last, since the steps above still read them. Left in
    // place, they would affect the next search by hand.
    clearLinkData();
    linkRegistrationCopy.clear();
    linkCallState = 0;
}

void G3010XCtrl::takeLinkData()
{
    CommonData* data = CommonData::instance();
    // Only the first line counts. An empty list leaves the member as it was rather than clearing
    // it.
    auto take = [](const QStringList& lines, QString* member) {
        if (!lines.isEmpty())
            *member = lines.first().trimmed();
    };
    take(data->linkDesignationLines, &linkModelField);
    take(data->linkFrameSerialLines, &linkFrameSerial);
    // The @ is only a filler for six-character serials: "@123456" becomes "123456", and
    // searchByFrameNo adds it again for the lookup.
    if (linkFrameSerial.startsWith(QLatin1Char('@')))
        linkFrameSerial.remove(QLatin1Char('@'));
    take(data->linkModelCodeLines, &linkModelCode);
    take(data->linkRegistrationLines, &linkRegistrationDate);
    take(data->linkColourLines, &linkColourCode);
    // "000" means no colour. Clearing it here matters because searchByFrameNo puts this value in
    // place of a "000" from the record.
    if (linkColourCode == QLatin1String("000"))
        linkColourCode.clear();
    take(data->linkTrimLines, &linkTrimCode);
    // Values that name files are taken only when they are codes.
    if (!isDesignationCode(linkModelField))
        linkModelField.clear();
    // The first four characters of the serial become part of a file name in findFrameRecordMarked.
    if (!isFileNameCode(linkFrameSerial))
        linkFrameSerial.clear();
    data->partNameCodeList.clear();
    data->partQuantityList.clear();
    // The names set the length: a missing quantity becomes an empty text, so both lists keep the
    // same positions.
    for (int i = 0; i < data->linkPartNameLines.size(); ++i) {
        data->partNameCodeList << data->linkPartNameLines.at(i).trimmed();
        data->partQuantityList << data->linkPartQuantityLines.value(i).trimmed();
    }
}

// ---- commit ---------------------------------------------------------------------------------

void G3010XCtrl::commitInputs(bool serialOnlyWhenFixed)
{
    CommonData* data = CommonData::instance();
    commitSucceeded = true;
    // The models are read by catalogue only when no search has left candidates, and not while
    // saving to a file. Failure here leaves before anything is committed.
    if (data->modelCandidates.isEmpty() && inputState != StateFileSave) {
        QString pattern;
        QList<QEM_ShakataJohoRec> models;
        QEM_GetShakataJoho(edit("IN004") ? edit("IN004")->text() : QString(), QString(), pattern, QStringList(),
                           QStringList(), getDatasetComponents(false), models);
        if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000) {
            commitSucceeded = false;
            return;
        }
        if (models.isEmpty()) {
            commitSucceeded = false;
            showMessage(QStringLiteral("ME301004"));
            return;
        }
        storeCandidateLists(models);
    }

    QLineEdit* frame = edit("IN001");
    // Read-only marks a confirmed input. An unconfirmed one leaves the list in the common data
    // alone but clears the value kept for restoring.
    if (frame && frame->isReadOnly()) {
        data->frameModelList = QStringList(frame->text());
        linkFramePrefix = frame->text();
    } else {
        linkFramePrefix.clear();
    }
    QLineEdit* serial = edit("IN002");
    if (serial && (!serialOnlyWhenFixed || serial->isReadOnly())) {
        // Fewer than six characters are no complete serial and are committed as empty. With
        // serialOnlyWhenFixed, a serial not yet confirmed is not committed at all.
        const QString s = serial->text().size() < 6 ? QString() : serial->text();
        data->frameSerialList = QStringList(s);
        linkFrameSerial = s;
        if (!s.isEmpty() && data->partNarrowingClassList.value(0) == QLatin1String("1"))
            data->frameExtraCodeList.clear();
    } else {
        linkFrameSerial.clear();
    }
    struct Key {
        const char* name;
        QStringList* list;
        QString* stored;
    };
    // The same rule as for the frame model: confirmed text goes into both places, anything else
    // only clears the stored one.
    for (const Key& k : {Key{"IN003", &data->designationList, &linkModelField},
                         Key{"IN006", &data->modelCodeList, &linkModelCode},
                         Key{"IN004", &data->catalogCodeList, &linkCatalogCode}}) {
        QLineEdit* e = edit(k.name);
        if (e && e->isReadOnly()) {
            *k.list = QStringList(e->text());
            *k.stored = e->text();
        } else {
            k.stored->clear();
        }
    }

    data->productionDateList.clear();
    auto* year = widget<QSpinBox>("LS003");
    auto* month = widget<QSpinBox>("LS004");
    if (year && year->value() >= 1) {
        // Year 1998 and month 5 give "199805", and the year alone "1998". A month without a year
        // is dropped, because the date always starts with the year.
        QString date = QStringLiteral("%1").arg(year->value(), 4, 10, QLatin1Char(' '));
        if (month && month->value() >= 1)
            date += QStringLiteral("%1").arg(month->value(), 2, 10, QLatin1Char('0'));
        data->productionDateList << date;
        linkRegistrationDate = date;
    } else {
        linkRegistrationDate.clear();
    }

    data->colourCodeList.clear();
    const QString colour = edit("IN007") ? edit("IN007")->text() : QString();
    // "000" is treated like an empty input and not committed as a colour.
    if (!colour.isEmpty() && colour != QLatin1String("000")) {
        data->colourCodeList << colour;
        linkColourCode = colour;
    } else {
        linkColourCode.clear();
    }
    data->trimCodeList.clear();
    const QString trim = edit("IN008") ? edit("IN008")->text() : QString();
    if (!trim.isEmpty()) {
        data->trimCodeList << trim;
        linkTrimCode = trim;
    } else {
        linkTrimCode.clear();
    }

    data->modelVariantList.clear();
    data->modelCodeSuffixList.clear();
    data->periodFromList.clear();
    data->periodToList.clear();
    if (isFixedInput(edit("IN004")) && !isScreenEmpty()) {
        // One entry per candidate in each of the four lists, so the same position belongs to the
        // same model. An open end is stored as 999999, as the period checks expect.
        for (const QEM_ShakataJohoRec& m : qAsConst(data->modelCandidates)) {
            data->modelVariantList << m.extraCode;
            data->modelCodeSuffixList << m.frameCode;
            data->periodFromList << m.productionFrom;
            data->periodToList << (m.productionTo.trimmed().isEmpty() ? QStringLiteral("999999") : m.productionTo);
        }
    }

    const QString memo = edit("IN009") ? edit("IN009")->text() : QString();
    data->memoList = QStringList(memo);
    linkMemo = memo;

    data->featureCodeList.clear();
    linkFeatureList.clear();
    // Blank symbols are stored as empty texts instead of being skipped, so the list has 23
    // entries, six labels and then 17 rows, and the position tells where each belongs.
    for (const char* name : {"LB003_NOBG", "LB004_NOBG", "LB005_NOBG", "LB006_NOBG", "LB007_NOBG", "LB008_NOBG"}) {
        const QString v = widget<QLabel>(name) ? shownOrEmpty(widget<QLabel>(name)->text()) : QString();
        data->featureCodeList << v;
        linkFeatureList << v;
    }
    auto* list = widget<QListWidget>("LS001");
    for (int row = 0; row < 17; ++row) {
        const QString v = list && row < list->count() ? shownOrEmpty(list->item(row)->text()) : QString();
        data->featureCodeList << v;
        linkFeatureList << v;
    }

    if (!domestic) {
        // No language chosen leaves the report language empty: the data
        // language applies.
        auto* languages = widget<QListWidget>("LS002");
        // currentRow is -1 without a selection, which the range check below turns into an empty
        // language.
        const int row = languages ? languages->currentRow() : -1;
        data->reportLanguage = row >= 0 && row < languageKindList.size() ? languageKindList.at(row).left(2) : QString();
    }
    // The flag is only raised here; searchByFrameNo lowers it when a record brings an extra code.
    if (data->frameFlagList.value(0).trimmed() == QLatin1String("1"))
        data->frameFlag = true;
}

void G3010XCtrl::restoreSavedInputs(bool withKeys)
{
    auto* year = widget<QSpinBox>("LS003");
    auto* month = widget<QSpinBox>("LS004");
    const QString storedYear = linkRegistrationDate.left(4).trimmed();
    const QString storedMonth = linkRegistrationDate.mid(4, 2).trimmed();
    // Only empty boxes are refilled, so a value that a search or the user has entered since then
    // stays.
    if (year && year->value() < 1) {
        if (!storedYear.isEmpty())
            year->setValue(storedYear.toInt());
        year->setEnabled(true);
    }
    // The month is restored only beside a year. The stored date is year and month in one text, so
    // "1998" alone gives no month and the box is merely opened.
    if (year && month && year->value() >= 1 && month->value() < 1) {
        if (!storedMonth.isEmpty())
            month->setValue(linkRegistrationDate.right(2).toInt());
        else
            month->setEnabled(true);
    }
    struct Optional {
        const char* name;
        const QString* stored;
    };
    for (const Optional& o : {Optional{"IN007", &linkColourCode}, Optional{"IN008", &linkTrimCode}}) {
        if (QLineEdit* e = edit(o.name); e && e->text().isEmpty()) {
            if (!o.stored->isEmpty())
                e->setText(*o.stored);
            e->setEnabled(true);
        }
    }
    if (QLineEdit* memo = edit("IN009"); memo && !linkMemo.isEmpty() && memo->text().isEmpty()) {
        memo->setText(linkMemo);
        memo->setEnabled(true);
    }
    if (!linkFeatureList.isEmpty()) {
        if (auto* list = widget<QListWidget>("LS001")) {
            list->setEnabled(true);
            if (list->count() == 0)
                showFeatureSymbols(linkFeatureList);
        }
    }
    // The key inputs follow only on request. Unlike the values above they replace the present
    // text, though an empty stored value leaves it alone.
    if (!withKeys)
        return;
    struct KeyInput {
        const char* name;
        const QString* stored;
    };
    for (const KeyInput& k : {KeyInput{"IN001", &linkFramePrefix}, KeyInput{"IN002", &linkFrameSerial},
                              KeyInput{"IN003", &linkModelField}, KeyInput{"IN004", &linkCatalogCode},
                              KeyInput{"IN006", &linkModelCode}})
        if (!k.stored->isEmpty())
            if (QLineEdit* e = edit(k.name))
                e->setText(*k.stored);
}

void G3010XCtrl::collectFeatureSymbols(QStringList& engines, QStringList& others)
{
    // Blanks keep their place here as well: two entries for the engines and 21 for the others,
    // whatever the screen shows.
    engines.clear();
    others.clear();
    for (const char* name : {"LB003_NOBG", "LB004_NOBG"})
        engines << (widget<QLabel>(name) ? shownOrEmpty(widget<QLabel>(name)->text()) : QString());
    for (const char* name : {"LB005_NOBG", "LB006_NOBG", "LB007_NOBG", "LB008_NOBG"})
        others << (widget<QLabel>(name) ? shownOrEmpty(widget<QLabel>(name)->text()) : QString());
    auto* list = widget<QListWidget>("LS001");
    for (int row = 0; row < 17; ++row)
        others << (list && row < list->count() ? shownOrEmpty(list->item(row)->text()) : QString());
}

bool G3010XCtrl::isScreenEmpty()
{
    // Only confirmed inputs count, and the catalogue is not among them: a screen with nothing but
    // a fixed catalogue is empty in this sense, and commitInputs then stores no model periods.
    for (const char* name : {"IN001", "IN002", "IN003", "IN006", "IN010"})
        if (isFixedInput(edit(name)))
            return false;
    QStringList engines, others;
    collectFeatureSymbols(engines, others);
    for (const QString& s : engines + others)
        if (!s.trimmed().isEmpty())
            return false;
    return true;
}
