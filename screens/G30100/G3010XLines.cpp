// The other catalogue lines of the vehicle input: the hand-over of the
// vehicle to the accessory catalogue (F5, G70100), the PLOV technical
// catalogue (F6, G60100) and the N-KOV campaign selection (F7, G40510).
#include "G3010XCtrl.h"
#include "G3010XShared.h"

#include "WindowBase.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "EraYear.h"
#include "FileSettings.h"

#include "qem_src0.h"
#include "qem_src1.h"

#include "Codec.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace {

using g3010x::kErrorNotSetUp;

bool endsWithDigit(const QString& text)
{
    return !text.isEmpty() && text.back() >= QLatin1Char('0') && text.back() <= QLatin1Char('9');
}

// Takes off one digit at most: "ABC12" becomes "ABC1", and a text ending in a letter or bracket is
// returned as it is.
QString withoutLastDigit(QString text)
{
    if (endsWithDigit(text))
        text.chop(1);
    return text;
}

// Turns a flag index into a data set name: 0 gives "T1", 2 gives "T3".
QString datasetName(int index) { return QStringLiteral("T") + QString::number(index + 1); }

// A catalogue-line table of the data files; quoted and plain fields both read.
CCSVReader readRows(const QString& path, int keyIndex, const QStringList& keys)
{
    return CCSVReader(path, keyIndex, keys, true, 0);
}

} // namespace

// Codes keep the order in which the candidates first show them, and repeats are dropped.
QStringList G3010XCtrl::distinctCatalogCodes(QList<QEM_ShakataJohoRec> candidates)
{
    QStringList codes;
    for (const QEM_ShakataJohoRec& m : candidates)
        if (!codes.contains(m.catalogCode))
            codes << m.catalogCode;
    return codes;
}

// Builds a six-character month: "2015" and "3" give "201503", and a blank month counts as January,
// "201501". A year that is not four characters long, or a month longer than two, gives an empty
// text, which openAccessoryCatalog treats as no restriction.
QString G3010XCtrl::registrationMonthOf(const QString& yearText, const QString& monthText)
{
    const QString year = yearText.trimmed();
    const QString month = monthText.trimmed();
    if (year.size() != 4)
        return QString();
    if (month.size() == 2)
        return year + month;
    if (month.size() == 1)
        return year + QLatin1Char('0') + month;
    if (month.isEmpty())
        return year + QStringLiteral("01");
    return QString();
}

void G3010XCtrl::handOverToCatalogLine(const QString& screen)
{
    // The line starts afresh: nothing of an earlier look-up in it stays.
    CommonData::instance()->clearLineData();
    // The shared data is written out before the other screen is opened, so the values a caller
    // wants to pass on must be set before this method is called.
    CommonData::instance()->write();
    openScreen(screen, 1, 0);
}

// ---- accessories (F5) --------------------------------------------------------------------------

void G3010XCtrl::openAccessoryCatalog()
{
    CommonData* data = CommonData::instance();
    // Cleared first, so that the early hand-over below does not carry the model of an earlier
    // call.
    data->catalogLineModelCode.clear();
    QLineEdit* modelEdit = edit("IN006");
    // Without a fixed model the accessory catalogue opens without a vehicle.
    if (!modelEdit || !modelEdit->isReadOnly())
        return handOverToCatalogLine(QStringLiteral("G70100"));
    auto* yearBox = widget<QSpinBox>("LS003");
    auto* monthBox = widget<QSpinBox>("LS004");
    data->registrationMonth =
        registrationMonthOf(yearBox ? yearBox->text() : QString(), monthBox ? monthBox->text() : QString());
    // The model is compared without its closing digit, so "ABC1" is looked up as "ABC".
    const QString model = withoutLastDigit(modelEdit->text().trimmed());
    data->catalogLineModelCode = model;

    int flags[3] = {0, 0, 0};
    getAccessoryDatasets(flags);
    FileSettings files;
    const QString key = accessoryDatasetKey(flags);
    const CCSVReader models = readRows(
        files.getAccessoryFileName(QStringLiteral("F110"), key, QString(), QString(), QString(), QString(), 0), 0,
        QStringList());
    QStringList installed;
    // Flags {1, 0, 1} give the keys "Y1" and "Y3". With no flag set, "-" is passed as the one key
    // in place of an empty list.
    for (int i = 0; i < 3; ++i)
        if (flags[i])
            installed << QStringLiteral("Y") + QString::number(i + 1);
    const CCSVReader vehicles = readRows(
        files.getAccessoryFileName(QStringLiteral("F101"), key, QString(), QString(), QString(), QString(), 0), 6,
        installed.isEmpty() ? QStringList{QStringLiteral("-")} : installed);
    const QString month = data->registrationMonth;
    // True when an accessory vehicle of the model text fits the month;
    // *known: the model table holds the text at all.
    auto matches = [&](const QString& text, bool* known) {
        *known = false;
        bool any = false;
        // Joins two tables: a model row with the text in column 1 names a vehicle in column 0, and
        // the rows of that vehicle hold its first and last month in columns 4 and 5.
        for (unsigned i = 0; i < models.rowCount(); ++i) {
            if (models.at(i, 1).trimmed() != text)
                continue;
            *known = true;
            const QString vehicle = models.at(i, 0).trimmed();
            for (unsigned j = 0; j < vehicles.rowCount(); ++j) {
                if (vehicles.at(j, 1).trimmed() != vehicle)
                    continue;
                // "-" as last month means an open end and becomes 999912. Months are compared as
                // text, which works because year and month have a fixed width: 201503 lies within
                // 201001 to 999912. With no month given, any row of the vehicle fits.
                QString last = vehicles.at(j, 5).trimmed();
                if (last == QLatin1String("-"))
                    last = QStringLiteral("999912");
                any = any || month.isEmpty() || (vehicles.at(j, 4).trimmed() <= month && month <= last);
            }
        }
        return any;
    };
    // The spelling that was found in the table is the one handed over, not the one on the screen.
    auto handOver = [&](const QString& text) {
        data->catalogLineModelCode = text;
        handOverToCatalogLine(QStringLiteral("G70100"));
    };
    auto none = [this] { showMessage(QStringLiteral("ME301004")); };

    bool known = false;
    if (matches(model, &known))
        return handOver(model);
    // The model is in the table but none of its vehicles fits the month. Another spelling is not
    // tried then; the search ends with the message.
    if (known)
        return none();
    // The model table may write the model's note the other way: "-" and
    // the note, or the note in brackets.
    QString variant = model;
    int changed = -1;
    // With two hyphens the second one starts the note: "AB-CDE-F" becomes "AB-CDE(F)", and changed
    // is 6. Otherwise "AB-CDE(F)" becomes "AB-CDE-F", the last character being dropped as the
    // closing bracket. A model with neither form has no variant and ends with the message.
    if (model.count(QLatin1Char('-')) == 2) {
        changed = int(model.indexOf(QLatin1Char('-'), model.indexOf(QLatin1Char('-')) + 1));
        variant[changed] = QLatin1Char('(');
        variant += QLatin1Char(')');
    } else {
        changed = int(model.indexOf(QLatin1Char('(')));
        if (changed < 0)
            return none();
        variant[changed] = QLatin1Char('-');
        variant.chop(1);
    }
    // A note at position 0 would leave no model in front of it, so that variant is not looked up.
    if (changed >= 1) {
        if (matches(variant, &known))
            return handOver(variant);
        if (known)
            return none();
    }
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    // Neither spelling is known, so the user is asked before the search is widened. An answer of 0
    // ends without a hand-over.
    if (showMessageBox(caption, QStringLiteral("MB301001"), QCoreApplication::translate("G30100Ctrl", "はい"),
                       QCoreApplication::translate("G30100Ctrl", "いいえ"))
        == 0)
        return;
    // The last attempt leaves the note out altogether: changed marks where it begins, so
    // "AB-CDE(F)" is looked up as "AB-CDE".
    const QString base = model.left(changed);
    if (matches(base, &known))
        return handOver(base);
    none();
}

// ---- PLOV catalogues (F6) ----------------------------------------------------------------------

QString G3010XCtrl::plovTable(const QString& kind, const QString& datasetKey)
{
    return FileSettings().getPlovFileName(kind, datasetKey, QString(), QString(), 0);
}

// Decides by the comma-separated settings of a data set: the first field is the drive, the third
// the medium. A data set without settings qualifies, and a medium other than "HD" or "CD" does
// not.
bool G3010XCtrl::techDatasetQualifies(const QString& key)
{
    const QString value = getDatasetValue(key, -1, false);
    if (value.isEmpty())
        return true;
    const QStringList fields = value.split(QLatin1Char(','));
    const QString medium = fields.value(2).trimmed();
    // A data set on hard disk qualifies when its fourth field is filled.
    if (medium == QLatin1String("HD"))
        return !fields.value(3).trimmed().isEmpty();
    if (medium != QLatin1String("CD"))
        return false;
    // The disc in the drive of the first field says which data set it holds.
    const QString drive = fields.value(0).trimmed();
    // The drive must be one ASCII letter, since it is put into a path. isLetter also accepts
    // letters of other scripts, hence the second test.
    if (drive.size() != 1 || !drive.at(0).isLetter() || drive.at(0).unicode() > 0x7f)
        return false;
    QFile info(kaldor::resolvePath(drive + QStringLiteral(":/CDINFO.INI")));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    const QString mark = QStringLiteral("CdNo=") + key;
    while (!info.atEnd()) {
        QByteArray line = info.readLine(1024);
        // Line ends are cut off in either form, CR LF or LF alone.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // For key "T2" a line beginning with "CdNo=T2" shows that the right disc is in the drive.
        if (kaldor::decode8(line).startsWith(mark))
            return true;
    }
    return false;
}

// True when at least one catalogue of the model belongs to an installed data set. The way leads
// from the model to its catalogue codes in F204, and from those to their data set in F201.
bool G3010XCtrl::plovCatalogOfModel(QString model)
{
    if (model.isEmpty())
        return false;
    int flags[3] = {0, 0, 0};
    getTechDatasets(flags);
    if (!flags[0] && !flags[1] && !flags[2])
        return false;
    // The key chosen by openPlovCatalog takes precedence, so both methods read the tables of the
    // same data set. The key made from the flags is used when none has been chosen.
    const QString chosen = CommonData::instance()->plovDatasetKey;
    const QString key = chosen.isEmpty() ? techDatasetKey(flags) : chosen;
    const QString types = plovTable(QStringLiteral("F204"), key);
    const QString catalogues = plovTable(QStringLiteral("F201"), key);
    if (types.isEmpty() || catalogues.isEmpty())
        return false;
    const CCSVReader typeRows = readRows(types, 1, QStringList{model});
    QStringList codes;
    // One model may lead to several catalogues; each code is kept once for the second look-up.
    for (unsigned i = 0; i < typeRows.rowCount(); ++i) {
        const QString code = typeRows.at(i, 0).trimmed();
        if (!codes.contains(code))
            codes << code;
    }
    if (codes.isEmpty())
        return false;
    const CCSVReader catalogueRows = readRows(catalogues, 0, codes);
    for (unsigned i = 0; i < catalogueRows.rowCount(); ++i) {
        // Column 9 names the data set of the catalogue. It is compared in upper case, so "t2"
        // matches "T2", and it counts only if the flag of that data set is set.
        const QString set = catalogueRows.at(i, 9).trimmed().toUpper();
        for (int n = 0; n < 3; ++n)
            if (set == datasetName(n) && flags[n])
                return true;
    }
    return false;
}

void G3010XCtrl::openPlovCatalog()
{
    CommonData* data = CommonData::instance();
    int flags[3] = {0, 0, 0};
    getTechDatasets(flags);
    QString key = techDatasetKey(flags);
    // The first installed data set that qualifies wins, in the order T1, T2, T3. If none does, the
    // key made from all the flags stays.
    for (int n = 0; n < 3; ++n)
        if (flags[n] && techDatasetQualifies(datasetName(n))) {
            key = datasetName(n);
            break;
        }
    // Must be set before plovCatalogOfModel is called below, which reads it to find its tables.
    data->plovDatasetKey = key;
    const QString table = plovTable(QStringLiteral("F213"), key);
    if (table.isEmpty())
        return;

    QStringList list;
    QString modelText;
    QLineEdit* plov = edit("IN010");
    QLineEdit* modelEdit = edit("IN006");
    if (plov && !plov->text().trimmed().isEmpty()) {
        const QString code = plov->text();
        const CCSVReader rows = readRows(table, 0, QStringList{code});
        // An unknown code stays in the field, selected and with the focus, so that it can be typed
        // over.
        if (rows.rowCount() == 0) {
            plov->selectAll();
            plov->setFocus();
            showMessage(QStringLiteral("ME301004"));
            return;
        }
        // A code that is in the table but has no installed catalogue leaves the list empty and
        // ends in the message further down.
        if (plovCatalogOfModel(code))
            list << code;
        // The model text is taken over when exactly one row matches; with several rows it would be
        // ambiguous and is left blank.
        modelText = rows.rowCount() == 1 ? rows.at(0, 1) : QString();
    } else {
        modelText = modelEdit ? modelEdit->text().trimmed() : QString();
        // A fixed model collects each code whose model column contains the text, provided a
        // catalogue for it is installed. Text that is merely typed in does not select anything.
        if (isFixedInput(modelEdit)) {
            const CCSVReader rows = readRows(table, 0, QStringList());
            for (unsigned i = 0; i < rows.rowCount(); ++i) {
                if (!rows.at(i, 1).contains(modelText))
                    continue;
                const QString code = rows.at(i, 0).trimmed();
                if (plovCatalogOfModel(code))
                    list << code;
            }
        } else {
            // No vehicle: the PLOV catalogue opens for a search of its own.
            list << QString();
            modelText.clear();
        }
    }
    if (list.isEmpty()) {
        showMessage(QStringLiteral("ME301004"));
        return;
    }
    // The list is emptied before it is refilled, so codes from an earlier call do not remain.
    data->plovModelList.clear();
    for (const QString& code : list)
        data->plovModelList.append(code);
    data->catalogLineModelCode = withoutLastDigit(modelText);
    handOverToCatalogLine(QStringLiteral("G60100"));
}

// ---- N-KOV campaigns (F7) ----------------------------------------------------------------------

int G3010XCtrl::collectCampaignCodes(QList<QEM_ShakataJohoRec>& candidates, bool filter)
{
    // Without the filter these stay empty, and an empty designation or date lets each candidate
    // through. The return value is the number of different codes, or -1 when the year cannot be
    // read.
    QString designation, year, date;
    if (filter) {
        // At most the first nine characters of IN003 count, and a shorter entry is compared as a
        // prefix.
        designation = edit("IN003") ? edit("IN003")->text().trimmed().left(9) : QString();
        auto* yearBox = widget<QSpinBox>("LS003");
        auto* monthBox = widget<QSpinBox>("LS004");
        // The year as typed may be an era year: the candidates' periods are
        // compared with the western year it stands for.
        year = eraYearToYear(yearBox ? yearBox->text() : QString(), domestic);
        // The message is shown and the year selected here, so the caller has just to stop. The
        // code list of an earlier call stays as it was.
        if (year == QLatin1String("ERR")) {
            showMessage(QStringLiteral("ME301004"));
            if (yearBox) {
                yearBox->selectAll();
                yearBox->setFocus();
            }
            return -1;
        }
        year = year.trimmed();
        const QString month = monthBox ? monthBox->text().trimmed() : QString();
        // Year 2015 and month 3 give "201503"; without a month the date is "2015". A month without
        // a year is ignored.
        if (!year.isEmpty())
            date = year + (month.isEmpty() ? QString() : month.rightJustified(2, QLatin1Char('0')));
    }
    // A date longer than the year alone must contain a month, which decides how the periods are
    // compared.
    const bool monthGiven = date.size() > year.size();
    QStringList codes;
    for (const QEM_ShakataJohoRec& m : candidates) {
        if (!designation.isEmpty() && m.designationNo.trimmed().left(int(designation.size())) != designation)
            continue;
        if (!date.isEmpty()) {
            const QString from = m.productionFrom.trimmed();
            // A blank end means the production still runs, so it is replaced by a value later than
            // any real month.
            const QString to = m.productionTo.trimmed().isEmpty() ? QStringLiteral("999999") : m.productionTo.trimmed();
            // With date 201503, a period from 201001 to 201502 is outside, because it ends a month
            // too early. With only 2015 given, the first four characters are compared and the same
            // period fits.
            const bool outside = monthGiven ? (from > date || to < date) : (from.left(4) > year || to.left(4) < year);
            if (outside)
                continue;
        }
        const QString code = m.frameCode.trimmed();
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    // Replaces the list of the previous call, so after a filtered run the list holds just the
    // filtered codes.
    CommonData::instance()->modelCodeSuffixList = codes;
    return int(codes.size());
}

// Fills in the frame codes of the candidates in place, from the N-KOV information file. False
// means that no file was found or that reading reported kErrorNotSetUp; candidates handled before
// such an error keep their new codes.
bool G3010XCtrl::applyNkovModelInfo(QList<QEM_ShakataJohoRec>& candidates)
{
    QString master, index;
    file_settings_getmstfilename(&master, QStringLiteral("NKOV"), QString(), QString());
    file_settings_getIDXfilename(&index, QStringLiteral("NKOV"), QString(), QString());
    if (master.isEmpty())
        return false;
    if (!QFile::exists(kaldor::resolvePath(master))) {
        // The information file may come as ".ACD" or in lower case; only the
        // file's own name is changed, never its folder.
        const int slash = int(std::max(master.lastIndexOf(QLatin1Char('/')), master.lastIndexOf(QLatin1Char('\\'))));
        QString name = master.mid(slash + 1).toUpper();
        name.replace(QStringLiteral(".ACD"), QStringLiteral(".DAT"));
        master = master.left(slash + 1) + name;
        if (!QFile::exists(kaldor::resolvePath(master)))
            return false;
    }
    QList<QEM_ShakataJohoRec> records;
    QString previous;
    bool first = true;
    for (QEM_ShakataJohoRec& m : candidates) {
        // The file is read again when the model code changes, so neighbouring candidates of one
        // model share the records. The first flag forces a read even if the first model code is
        // empty and so equals the initial value of previous.
        if (first || m.modelCode != previous) {
            records.clear();
            QEM_GetJOHONK(m.modelCode, master, index, records);
            if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
                return false;
        }
        first = false;
        previous = m.modelCode;
        // Catalogue code, designation and extra code must all agree. If several records do, the
        // last one sets the frame code.
        for (const QEM_ShakataJohoRec& r : records)
            if (r.catalogCode == m.catalogCode && r.designationNo == m.designationNo && r.extraCode == m.extraCode)
                m.frameCode = r.frameCode;
    }
    return true;
}

void G3010XCtrl::openCampaignSelection()
{
    CommonData* data = CommonData::instance();
    QLineEdit* catalogue = edit("IN004");
    // The catalogue must be settled before campaigns can be chosen; an IN004 that is still
    // editable brings a message instead.
    if (!catalogue || !catalogue->isReadOnly()) {
        showMessage(QStringLiteral("ME301002"));
        return;
    }
    QList<QEM_ShakataJohoRec> candidates;
    // With a fixed model the candidates already found are used, as a copy, so the frame codes
    // filled in below do not change the shared list. Otherwise they are looked up by the catalogue
    // code alone.
    if (edit("IN006") && edit("IN006")->isReadOnly()) {
        candidates = data->modelCandidates;
    } else {
        QString noModel;
        QEM_GetShakataJoho(catalogue->text(), QString(), noModel, QStringList(), QStringList(),
                           getDatasetComponents(false), candidates);
        if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
            return;
        if (candidates.isEmpty()) {
            showMessage(QStringLiteral("ME301004"));
            return;
        }
    }
    storeCandidateLists(candidates);
    // The steps depend on each other from left to right. The information file is read when the
    // candidates give no codes of their own, and the filtered run follows when that reading
    // succeeds. Only -1, an unreadable year, stops here; with no codes at all the selection still
    // opens.
    if (collectCampaignCodes(candidates, false) == 0 && applyNkovModelInfo(candidates)
        && collectCampaignCodes(candidates, true) == -1)
        return;
    // The selection gets exactly the one catalogue shown in IN004.
    data->catalogCodeList = QStringList{catalogue->text()};
    handOverToCatalogLine(QStringLiteral("G40510"));
}
