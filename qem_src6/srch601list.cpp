// Where a part number is used (QEM_Hinbantekiyou) and the part numbers of a
// part-name code in every catalogue (QEM_Hinbanitichan), each entry with
// the replacement that applies today.
#include "qem_src6.h"

#include "Catalogs.h"
#include "QemLookup.h"
#include "qem_src2.h"
#include "qem_src8.h"

#include <Clock.h>
#include <Codec.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QMap>

#include <algorithm>

namespace {

const char kSource[] = ".\\srch601";
const char kCatalogSource[] = "..\\qem_src1\\srch102";

constexpr int kPartNoOffset = 10;
constexpr int kQuantityOffset = 22;
constexpr int kFromOffset = 24;
constexpr int kToOffset = 30;
constexpr int kEntryFlag = 121;

// Reads and clears the error record.
int errorCode()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}

QString recordText(const QEM_PartNoInfo& e, int offset, int length)
{
    return kaldor::decode8(QByteArray(e.partRecord + offset, length));
}

bool inUse(const QEM_PartNoInfo& e)
{
    return e.partRecord[kEntryFlag] == '0' || e.partRecord[kEntryFlag] == ' ';
}

bool endsWith(const QString& s, char c)
{
    return s.endsWith(QLatin1Char(c));
}

// A text as a number; a text that is not one counts as 0.
int number(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// "0" and the number, its last two characters (7 gives 07, 12 gives 12).
QString twoDigits(int n)
{
    return (QStringLiteral("0") + QString::number(n)).right(2);
}

QString product(int n)
{
    return n > 99 ? QStringLiteral(" Y") : twoDigits(n);
}

// The caller's labels and keys of one call.
struct Settings {
    QString kindOther, kind01, kind02First, kind02Next;
    QString distributorCode, distributorNo, switchValue;
    int passOn = 0;
    bool substitutesOnlyBySwitch = false;   // QEM_Hinbantekiyou asks for substitutes only when the switch allows them
    QString month;                          // this month, yyyyMM
    QString today;                          // yyyyMMdd

    bool procurementOn() const { return switchValue == QLatin1String("0") || switchValue == QLatin1String("2"); }
    bool substitutesOn() const { return switchValue == QLatin1String("0") || switchValue == QLatin1String("1"); }
};

Settings settingsOf(const QString& kindOther, const QString& kind01, const QString& kind02First,
                    const QString& kind02Next, const QString& distributorCode, const QString& distributorNo,
                    const QString& switchValue, int passOn)
{
    Settings s;
    s.kindOther = kindOther;
    s.kind01 = kind01;
    s.kind02First = kind02First;
    s.kind02Next = kind02Next;
    s.distributorCode = distributorCode;
    s.distributorNo = distributorNo;
    s.switchValue = switchValue;
    s.passOn = passOn;
    const QDate day = kaldor::today();
    s.month = day.toString(QStringLiteral("yyyyMM"));
    s.today = day.toString(QStringLiteral("yyyyMMdd"));
    return s;
}

// Today's replacement of a part number: the replacing part numbers in
// display form, the kind texts and the quantity lines.
struct Replacement {
    QStringList partNos;
    QStringList kinds;
    QStringList quantityLines;
};

// What the substitute and procurement files say of one part number in one
// call: the texts "to,from,part" of the procurement parts current this
// month, sorted, and the substitutes that apply by today. The same for every
// row of the part, so looked up once per part number within a call.
struct Lookups {
    QStringList procurement;
    QEM_DaihinList substitutes;
};

Lookups lookupsOf(const Settings& s, const QString& partNo12)
{
    Lookups l;

    // Procurement alternatives current this month. A file that is not set up
    // leaves code 1000, read here so that it means "none" and nothing else.
    QEM_ChohinList procurement;
    bool found = QEM_GetChohinList(partNo12, s.distributorNo, procurement);
    if (errorCode() == QEM_NOT_AVAILABLE)
        found = false;
    QStringList& texts = l.procurement;
    if (found && s.procurementOn()) {
        for (const QEM_ChohinRec& c : procurement) {
            const QString from = c.startDate.left(6).trimmed();
            const QString to = c.endDate.left(6).trimmed();
            if (from <= s.month && (to.isEmpty() || to >= s.month))
                texts << (to.isEmpty() ? QStringLiteral("999999") : to) + QLatin1Char(',') + from + QLatin1Char(',')
                             + c.procurementPartNo;
        }
    }
    std::sort(texts.begin(), texts.end());

    // Substitutes that apply by today, only when no procurement part does.
    if (texts.isEmpty() && (!s.substitutesOnlyBySwitch || s.substitutesOn())) {
        QEM_DaihinList substitutes;
        found = QEM_GetDaihinAList(partNo12, s.distributorCode, s.passOn, substitutes);
        if (errorCode() == QEM_NOT_AVAILABLE)
            found = false;
        if (found && s.substitutesOn()) {
            for (const QEM_DaihinRec& d : substitutes) {
                if (d.date.trimmed() <= s.today)
                    l.substitutes << d;
            }
        }
    }
    return l;
}

// The look-ups of the part numbers met so far in one call.
using LookupMemo = QHash<QString, Lookups>;

Replacement replacementOf(const Settings& s, LookupMemo& memo, const QString& partNo12, const QString& q)
{
    Replacement r;
    auto it = memo.constFind(partNo12);
    if (it == memo.constEnd())
        it = memo.insert(partNo12, lookupsOf(s, partNo12));
    const QStringList& texts = it->procurement;
    const QEM_DaihinList& kept = it->substitutes;

    if (!texts.isEmpty() && s.procurementOn()) {
        const QString& last = texts.last();
        r.partNos << qem6::displayPartNo(last.mid(last.lastIndexOf(QLatin1Char(',')) + 1));
        r.quantityLines << q;
        return r;
    }
    if (kept.isEmpty() || !s.substitutesOn())
        return r;

    const QString kind = kept.first().kind;
    if (kind == QLatin1String("01")) {
        int chosen = 0;
        for (int i = 1; i < kept.size(); ++i) {
            if (kept[i].date > kept[chosen].date)
                chosen = i;
        }
        const QEM_DaihinRec& d = kept[chosen];
        r.partNos << qem6::displayPartNo(d.substitutePartNo);
        r.kinds << s.kind01;
        if (endsWith(q, 'X') || endsWith(q, 'Y') || endsWith(d.quantity, 'X'))
            r.quantityLines << q;
        else if (!d.quantity.trimmed().isEmpty())
            r.quantityLines << product(number(d.quantity) * number(q));
    } else if (kind == QLatin1String("02")) {
        for (int i = 0; i < kept.size(); ++i) {
            const QEM_DaihinRec& d = kept[i];
            r.partNos << qem6::displayPartNo(d.substitutePartNo);
            r.kinds << (i == 0 ? s.kind02First : s.kind02Next);
            if (endsWith(q, 'X'))
                r.quantityLines << QStringLiteral(" X");
            else if (endsWith(q, 'Y'))
                r.quantityLines << QStringLiteral(" Y");
            else if (endsWith(d.quantity, 'X'))
                r.quantityLines << twoDigits(number(q));
            else if (d.quantity.trimmed().isEmpty())
                r.quantityLines << QStringLiteral("  ");
            else
                r.quantityLines << product(number(d.quantity) * number(q));
        }
    } else {
        r.kinds << s.kindOther;
    }
    return r;
}

QString withLines(QString first, const QStringList& lines)
{
    for (const QString& l : lines)
        first += QLatin1Char('\n') + l;
    return first;
}

// The first remark text, a line break and the second (the second alone
// when the first is empty), stripped.
QString joinedRemarks(const QEM_PartNoInfo& e)
{
    const QString joined =
        e.remarksText1.isEmpty() ? e.remarksText2 : e.remarksText1 + QLatin1Char('\n') + e.remarksText2;
    return joined.trimmed();
}

QString partNo12(const QEM_PartNoInfo& e)
{
    return recordText(e, kPartNoOffset, 12).trimmed().leftJustified(12, QLatin1Char(' '));
}

// Rows of one figure-index match: the entries of part number p (12
// characters) under part-name code c in the catalogue.
void appendTekiyouRows(const Settings& s, LookupMemo& memo, const qem6::Catalog& cat, const QString& p,
                       const QString& c, const QString& component, TekiyouRowList* rows)
{
    QEM_PartNoInfoList entries;
    const bool ok = QEM_GetHinbanList2(cat.code, c, 2, p, &entries, component, true, -1, nullptr, nullptr);
    if (errorCode() == QEM_NOT_AVAILABLE || !ok)
        return;
    for (const QEM_PartNoInfo& e : entries) {
        if (!inUse(e))
            continue;
        const QString q = recordText(e, kQuantityOffset, 2);
        const Replacement r = replacementOf(s, memo, partNo12(e), q);
        TekiyouRow row;
        row.partNo = partNo12(e);
        row.hinmeiCode = c;
        row.catalogCode = cat.code;
        row.remarks = joinedRemarks(e);
        row.carName = cat.carName;
        row.fromYm = recordText(e, kFromOffset, 6).trimmed();
        const QString to = recordText(e, kToOffset, 6).trimmed();
        row.toYm = to == QLatin1String("999999") ? QString() : to;
        row.quantity = withLines(q, r.quantityLines);
        row.replacementPartNo = r.partNos.join(QLatin1Char('\n'));
        row.replacementKind = r.kinds.join(QLatin1Char('\n'));
        row.remarks2 = e.remarksText2;
        rows->append(row);
    }
}

// Set while QEM_Hinbanitichan runs: the events it lets through must not
// start it again.
bool g_listRunning = false;

struct RunningFlag {
    RunningFlag() { g_listRunning = true; }
    ~RunningFlag() { g_listRunning = false; }
};

} // namespace

extern "C" {

bool QEM_Hinbantekiyou(const QStringList* components, const QStringList* partNos, const QString&,
                       const QString& kindOther, const QString& kind01, const QString& kind02First,
                       const QString& kind02Next, const QString& distributorCode, const QString& distributorNo,
                       const QString& switchValue, int passOn, char includeHidden, TekiyouRowList* rows)
{
    // Without part numbers the figure search has no bounds: no rows.
    if (!components || !partNos || partNos->isEmpty() || !rows)
        return true;
    Settings s = settingsOf(kindOther, kind01, kind02First, kind02Next, distributorCode, distributorNo,
                            switchValue, passOn);
    s.substitutesOnlyBySwitch = true;
    LookupMemo memo;

    QMap<QString, QString> codes;   // stripped code -> the code as found
    for (const QString& component : *components) {
        if (!component.contains(QLatin1Char('A')) && !component.contains(QLatin1Char('B')))
            continue;
        // "F001" not set up leaves code 1000 for the caller and no catalogue.
        QList<qem6::Catalog> catalogs;
        qem6::readCatalogs(component.left(2), includeHidden != 0, kSource, __LINE__, &catalogs);

        qem6::setRequestedPartNumbers(*partNos);
        const QStringList requested = qem6::requestedPartNumbers();
        const QString lowest = *std::min_element(requested.begin(), requested.end());
        const QString highest = *std::max_element(requested.begin(), requested.end());

        for (const qem6::Catalog& cat : catalogs) {
            QEM_FigHinmeiList figures;
            const bool ok = QEM_GetHinmeicodeFromFigkensaku(cat.code, lowest, highest, component, figures);
            if (errorCode() == QEM_NOT_AVAILABLE || !ok)
                return false;
            for (int k = 0; k < requested.size(); ++k) {
                const QString wanted = requested[k].trimmed();
                for (const QEM_FigHinmeiRec& f : figures) {
                    const bool match = wanted.size() == 10 ? f.partNo.left(10) == wanted : f.partNo == requested[k];
                    if (match)
                        appendTekiyouRows(s, memo, cat, f.partNo.leftJustified(12, QLatin1Char(' ')), f.hinmeiCode,
                                          component, &rows[k]);
                }
            }
            for (const QEM_FigHinmeiRec& f : figures) {
                if (!codes.contains(f.hinmeiCode.trimmed()))
                    codes.insert(f.hinmeiCode.trimmed(), f.hinmeiCode);
            }
        }
    }

    QStringList sorted = codes.values();
    std::sort(sorted.begin(), sorted.end());
    for (const QString& code : sorted) {
        QString name;
        const bool ok = QEM_GetHinmei(code, name);
        if (errorCode() == QEM_NOT_AVAILABLE || !ok)
            return false;
        const QString key = code.trimmed();
        for (int k = 0; k < partNos->size(); ++k) {
            for (TekiyouRow& row : rows[k]) {
                if (row.hinmeiCode.trimmed() == key)
                    row.hinmei = name;
            }
        }
    }
    return true;
}

bool QEM_Hinbanitichan(const QStringList* components, const QString& hinmeiCode, const QString& kindOther,
                       const QString& kind01, const QString& kind02First, const QString& kind02Next,
                       const QString& distributorCode, const QString& distributorNo, const QString& switchValue,
                       int passOn, bool includeHidden, HinbanItiranRowList* rows, RemarksPairList* remarks)
{
    if (g_listRunning)
        return false;
    if (!components || !rows || !remarks)
        return true;
    RunningFlag running;
    const Settings s = settingsOf(kindOther, kind01, kind02First, kind02Next, distributorCode, distributorNo,
                                  switchValue, passOn);
    LookupMemo memo;

    for (const QString& component : *components) {
        // Keep the screen painted during a long look-up, but hold back the
        // user's input until the list is complete.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        QList<qem6::Catalog> catalogs;
        qem6::readCatalogs(component, includeHidden, kCatalogSource, __LINE__, &catalogs);
        if (errorCode() == QEM_NOT_AVAILABLE)
            return false;

        for (const qem6::Catalog& cat : catalogs) {
            QEM_PartNoInfoList entries;
            const bool ok =
                QEM_GetHinbanList2(cat.code, hinmeiCode, 1, QString(), &entries, component, true, -1, nullptr, nullptr);
            if (errorCode() == QEM_NOT_AVAILABLE || !ok || entries.isEmpty())
                continue;
            for (const QEM_PartNoInfo& e : entries) {
                if (!inUse(e))
                    continue;
                const QString from = recordText(e, kFromOffset, 6).trimmed();
                const QString to = recordText(e, kToOffset, 6).trimmed();
                HinbanItiranRow row;
                row.period = to == QLatin1String("999999") ? from + QLatin1Char('-')
                                                            : from + QStringLiteral("-\n ") + to;
                remarks->append({e.remarksText1, e.remarksText2});
                row.remarks = joinedRemarks(e).replace(QLatin1Char(';'), QLatin1Char('\n'));

                const QString q = recordText(e, kQuantityOffset, 2);
                const Replacement r = replacementOf(s, memo, partNo12(e), q);
                row.hinmeiCodeText = withLines(recordText(e, 0, 6), r.kinds);
                row.partNoText = withLines(qem6::displayPartNo(recordText(e, kPartNoOffset, 12)), r.partNos);
                row.catalogCode = cat.code;
                row.carName = cat.carName;
                row.quantity = withLines(q, r.quantityLines);
                row.lineCount = int(std::max(row.period.count(QLatin1Char('\n')),
                                             row.partNoText.count(QLatin1Char('\n')))) + 1;
                rows->append(row);
            }
        }
    }
    return true;
}

} // extern "C"
