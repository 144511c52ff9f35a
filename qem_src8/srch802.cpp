// Narrowing of part-number hits against the identified vehicle, and the
// model-code tables it reads.
#include "qem_src8.h"

#include "PartFile.h"
#include "StepSearch.h"
#include "qem_src0.h"

#include <QHash>
#include <QSet>

#include <functional>

using namespace qem8;

namespace {

// Grades the entries of a part list by how well they suit one vehicle, leaving a level from '0' to
// '3' in matchLevel and a switch-over verdict in switchOverResult. Narrowing::run() gives out the
// first levels and then applies its tests in a fixed order, because the code, boundary and option
// tests look for entries still at '3'. Switch-over records are kept in the entries' own caches,
// which the switch-over and boundary tests share, and qemSwitchOverRanges() turns them into
// frame-number ranges. Entries of one part-name code must stand next to each other, since the
// option and period comparisons work on runs of equal codes.
const char kSource[] = ".\\srch802";

// Switch-over file "F037".
constexpr int kKrkRecord = 68;
// The record holds the key in bytes 0 to 3, the kind in byte 4, the first value in 8 to 14, the
// lower limit in 16 to 27, the second value in 28 to 34 and the upper limit in 36 to 47. The
// second value and limit lie exactly 20 bytes behind the first pair.
constexpr int kKrkKey = 4;
constexpr int kKrkKind = 4;
constexpr int kKrkValue1 = 8;
constexpr int kKrkValue2 = 28;
constexpr int kKrkValueBytes = 7;
constexpr int kKrkLow = 16;
constexpr int kKrkHigh = 36;
constexpr int kKrkLimitBytes = 12;

// Option file "F012".
constexpr int kOptRecord = 12;
// The key is two four-character parts, and the four-character value follows at once, so 8 + 4
// fills the 12-byte record.
constexpr int kOptKey = 8;
constexpr int kOptValue = 8;

// Model-code table "F031".
constexpr int kKptRecord = 9;

// An empty master name is the sign that the file kind is not set up; the index name is not tested.
// The tests that get false here leave the levels as they stand instead of counting the missing
// file as a failed test.
bool openFiles(qem::StepSearch& search, const QString& kind, const QString& catalogue, const QString& component)
{
    QString master, index;
    file_settings_getmstfilename(&master, kind, catalogue, component);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    file_settings_getIDXfilename(&index, kind, catalogue, component);
    search.setFiles(master, index);
    return true;
}

QString krkText(const QByteArray& r, int offset, int length)
{
    return kaldor::decode8(r.mid(offset, length));
}

// A limit whose first seven characters are blank or begin with "*" is not set.
bool limitSet(const QByteArray& r, int offset)
{
    const QString seven = krkText(r, offset, 7);
    return !seven.trimmed().isEmpty() && !seven.startsWith(QLatin1Char('*'));
}

// Trimming turns a blank limit into an empty text, which sorts before every other text. A blank
// lower limit therefore admits all values below the upper one, while a blank upper limit admits no
// frame number that has characters.
FrameRange rangeOf(const QByteArray& r)
{
    return FrameRange{krkText(r, kKrkLow, kKrkLimitBytes).trimmed(), krkText(r, kKrkHigh, kKrkLimitBytes).trimmed()};
}

// Both ends belong to a range, so ranges that merely touch overlap: "1000000" to "2000000" and
// "2000000" to "3000000" share the single value "2000000". The comparison is by text, which gives
// number order only for values of equal length.
bool overlaps(const FrameRange& a, const FrameRange& b)
{
    return a.start <= b.end && b.start <= a.end;
}

// Meaningful only for ranges that overlap; for others the start would come out behind the end. The
// callers in qemSwitchOverRanges() test overlaps() first.
FrameRange intersection(const FrameRange& a, const FrameRange& b)
{
    return FrameRange{qMax(a.start, b.start), qMin(a.end, b.end)};
}

bool inRange(const QString& value, const FrameRange& r)
{
    return r.start <= value && value <= r.end;
}

struct Months {
    int start = 0;
    int end = 0;
};

// Text that is not a number gives 0, which is how monthsOf() recognises a blank end year.
int number(const char* r, int offset, int length)
{
    return field(r, offset, length).trimmed().toInt();
}

// Start and end of the period as year * 100 + month; a blank end year is open.
Months monthsOf(const char* r)
{
    Months m;
    m.start = number(r, kStartOffset, 4) * 100 + number(r, kStartOffset + 4, 2);
    const int endYear = number(r, kEndOffset, 4);
    // A blank end and a written "999999" come out alike, as 9999 * 100 + 99 is also 999999, so
    // later comparisons need no special case for open periods. A period from "199804" to "200203"
    // becomes 199804 and 200203, and a blank start becomes 0, before every vehicle.
    m.end = endYear == 0 ? 999999 : endYear * 100 + number(r, kEndOffset + 4, 2);
    return m;
}

class Narrowing {
public:
    // The frame number and three-character code are trimmed once here, so a value of blanks counts
    // as not given in the tests. The selection value keeps its form, because readSwitchOvers()
    // pads it and the other users trim it themselves. The part list and both code lists belong to
    // the caller and must outlive the object.
    Narrowing(QEM_PartNoInfoList& parts, const QString& catalogue, const QString& component, const QString& value,
              const QString& frameNo, const QString& year, const QString& month, const QString& code3,
              const QString& codeText, const QString& optionKey, const QString& skipBoundary,
              QStringList* modelCodes, QStringList* optionCodes, bool zzzzRuleOff, bool comparePeriods)
        : parts(parts), catalogue(catalogue), component(component), value(value), frameNo(frameNo.trimmed()),
          year(year), month(month), code3(code3.trimmed()), codeText(codeText), optionKey(optionKey),
          skipBoundary(skipBoundary), modelCodes(modelCodes), optionCodes(optionCodes), zzzzRuleOff(zzzzRuleOff),
          comparePeriods(comparePeriods)
    {
    }

    // The order matters: a test that lowers an entry takes it out of the later tests that ask for
    // '3', so the first failure decides its level. The options test follows the boundary test
    // because it also weighs entries that have already dropped. The exclusion comes after both, as
    // it judges the '2' they leave behind.
    void run()
    {
        start();
        if (!parts.isEmpty()) {
            periodTest();
            modelCodeTest();
            tenCodesTest();
            fifteenCodesTest();
            switchOverTest();
            if (skipBoundary != QLatin1String("1")) {
                boundaryTest();
                if (!optionKey.isEmpty())
                    optionsTest();
            }
        }
        exclusion();
        if (comparePeriods)
            periodComparison();
    }

private:
    static const char* rec(const QEM_PartNoInfo& e) { return e.partRecord; }
    static bool kind1(const QEM_PartNoInfo& e) { return e.entryKind == 1; }
    static QString code(const QEM_PartNoInfo& e) { return field(e.partRecord, kCodeOffset, kCodeBytes); }

    // A failed test: "1", or "0" for an entry other than a ZZZZ entry of a
    // code that has some while the ZZZZ rule is on.
    void doesNotFit(QEM_PartNoInfo& e) const
    {
        if (zzzzRuleOff || e.hasZzzzEntries == 0 || isZzzz(rec(e)))
            e.matchLevel = '1';
        else
            e.matchLevel = '0';
    }
    bool zzzzRuleApplies(const QEM_PartNoInfo& e) const { return !zzzzRuleOff && e.hasZzzzEntries == 1; }

    void start()
    {
        for (QEM_PartNoInfo& e : parts) {
            e.switchOverResult = '1';
            e.matchLevel = '3';
            // With the ZZZZ rule off, the ordinary entries of a code that has ZZZZ entries begin
            // at '0', which keeps them out of the period test and of the tests that ask for '3'.
            if (zzzzRuleOff && !isZzzz(rec(e)) && e.hasZzzzEntries == 1)
                e.matchLevel = '0';
            e.clearSelection();
        }
    }

    void periodTest()
    {
        if (year.isEmpty())
            return;
        const int y = year.trimmed().toInt();
        const bool withMonth = !month.isEmpty();
        // The month is filled to two digits so that year and month form one comparable number:
        // "1998" and "4" give 199804, where plain joining would give 19984.
        const int ym = (year + month.rightJustified(2, QLatin1Char('0'))).toInt();
        for (QEM_PartNoInfo& e : parts) {
            if (!kind1(e) || e.matchLevel == '0')
                continue;
            const Months m = monthsOf(rec(e));
            bool fits;
            if (withMonth)
                fits = !(m.start > ym || m.end < ym);
            else
                fits = !(m.start / 100 > y || m.end / 100 < y);
            if (!fits)
                doesNotFit(e);
        }
    }

    void modelCodeTest()
    {
        // No model codes, or no "F031" file, means the test cannot judge anything, so the levels
        // stay as they are.
        if (!modelCodes || modelCodes->isEmpty())
            return;
        ModelCodeTableList tables;
        if (!QEM_GetKatashikiNoAll3(catalogue, modelCodes, component, &tables))
            return;
        QSet<QString> vehicle;
        for (const QString& c : *modelCodes)
            vehicle.insert(c.trimmed());
        for (QEM_PartNoInfo& e : parts) {
            if (!kind1(e) || e.matchLevel != '3')
                continue;
            const QByteArray group(rec(e) + kModelGroupOffset, kModelGroupBytes);
            // An entry without a model group is not tied to any model and passes.
            if (allBlank(rec(e), kModelGroupOffset, kModelGroupBytes))
                continue;
            bool fits = false;
            for (const ModelCodeTable& t : tables) {
                for (const QByteArray& r : t.records) {
                    // A table record counts only when both sides agree: it starts with the entry's
                    // model group, and the prefix its table was read for is among the vehicle's
                    // trimmed codes. One such record in any table is enough.
                    if (r.left(kModelGroupBytes) == group && vehicle.contains(t.prefix.trimmed())) {
                        fits = true;
                        break;
                    }
                }
                if (fits)
                    break;
            }
            if (!fits)
                doesNotFit(e);
        }
    }

    void tenCodesTest()
    {
        if (codeText.size() <= 2)
            return;
        // The characters from the third on are what is compared. For "ABCD" the one-character form
        // is "C" and the two-character form "CD"; a text of three characters has only the first
        // form.
        const QString one = codeText.mid(2, 1);
        const QString two = codeText.size() >= 4 ? codeText.mid(2, 2) : QString();
        for (QEM_PartNoInfo& e : parts) {
            if (!kind1(e) || e.matchLevel != '3')
                continue;
            if (allBlank(rec(e), kTenCodesOffset, 20))
                continue;
            bool fits = false;
            for (int i = 0; i < 10 && !fits; ++i) {
                QString pair = field(rec(e), kTenCodesOffset + 2 * i, 2);
                // "#" stands for an unused place within a pair: "C#" becomes "C" and is compared
                // with the one-character form. A pair with nothing left ends the list, so codes
                // behind it are not looked at.
                pair.remove(QLatin1Char('#'));
                if (pair.isEmpty())
                    break;
                if (pair.size() == 1 || codeText.size() < 4)
                    fits = pair == one;
                else
                    fits = pair == two;
            }
            if (!fits)
                doesNotFit(e);
        }
    }

    void fifteenCodesTest()
    {
        if (code3.isEmpty())
            return;
        for (QEM_PartNoInfo& e : parts) {
            if (!kind1(e) || e.matchLevel != '3')
                continue;
            // A blank list and a "*" in the mark byte both mean no restriction, so the entry
            // passes without a comparison.
            if (allBlank(rec(e), kFifteenCodesOffset, 45) || rec(e)[kAllCodesMark] == '*')
                continue;
            bool fits = false;
            // All fifteen places of three characters are tried. A blank place does not end the
            // search, and it cannot match either, because the vehicle's code is not empty here.
            for (int i = 0; i < 15 && !fits; ++i)
                fits = field(rec(e), kFifteenCodesOffset + 3 * i, 3).trimmed() == code3;
            if (!fits)
                doesNotFit(e);
        }
    }

    // The records of a switch-over key that take part: the general ones and
    // those of the vehicle's selection value. False when "F037" is not set up.
    bool readSwitchOvers(const QByteArray& key, QList<QByteArray>* out)
    {
        qem::StepSearch search(kSource);
        if (!openFiles(search, QStringLiteral("F037"), catalogue, component))
            return false;
        search.setLayout(kKrkRecord, 0, kKrkKey);
        search.setKey(key);
        const int found = search.runOrThrow(100, 100, __LINE__);
        // The record text is compared untrimmed, so the selection value is filled with blanks to
        // the seven characters of the field. Records of kind '1' are taken whatever their value.
        const QString wanted = value.leftJustified(kKrkValueBytes);
        for (int i = 0; i < found; ++i) {
            const QByteArray r = search.recordBytes(i);
            if (r.at(kKrkKind) == '1' || krkText(r, kKrkValue1, kKrkValueBytes) == wanted)
                out->append(r);
        }
        return true;
    }

    // The cached records of the entry's first or second key, read on first use.
    bool records(QEM_PartNoInfo& e, int which, QList<QByteArray>** out)
    {
        // The result points into the entry itself, so it holds only as long as the part list is
        // not resized. A blank key succeeds with an empty list. An empty cache is not remembered
        // as read, so a key without matching records is searched again on the next call. A filled
        // cache is also what the part list in srch803 uses for its notes.
        QList<QByteArray>& cache = which == 1 ? e.switchOverRecords1 : e.switchOverRecords2;
        *out = &cache;
        if (!cache.isEmpty())
            return true;
        const int offset = which == 1 ? kSwitchKey1Offset : kSwitchKey2Offset;
        if (allBlank(rec(e), offset, kSwitchKeyBytes))
            return true;
        return readSwitchOvers(QByteArray(rec(e) + offset, kSwitchKeyBytes), &cache);
    }

    static bool hasGeneral(const QList<QByteArray>& list)
    {
        for (const QByteArray& r : list) {
            if (r.at(kKrkKind) == '1')
                return true;
        }
        return false;
    }

    // The frame-number check over the records of the keys that take part.
    bool frameCheck(const QList<const QList<QByteArray>*>& keys) const
    {
        const QString wanted = value.trimmed();
        for (const QList<QByteArray>* list : keys) {
            bool usable = false;
            for (const QByteArray& r : *list) {
                if (r.at(kKrkKind) == '0' && krkText(r, kKrkValue1, kKrkValueBytes).trimmed() == wanted
                    && krkText(r, kKrkValue2, kKrkValueBytes).trimmed() == wanted && limitSet(r, kKrkLow)
                    && limitSet(r, kKrkHigh)) {
                    usable = true;
                    break;
                }
            }
            if (!usable)
                return false;
        }
        for (const QList<QByteArray>* list : keys) {
            QList<FrameRange> ranges;
            for (const QByteArray& r : *list)
                ranges.append(rangeOf(r));
            bool inside = false;
            for (const FrameRange& r : qemSwitchOverRanges(ranges)) {
                if (inRange(frameNo, r)) {
                    inside = true;
                    break;
                }
            }
            if (!inside)
                return false;
        }
        return true;
    }

    void switchOverTest()
    {
        // Without a frame number nothing can be decided, and switchOverResult keeps the '1' from
        // start() for the whole list.
        if (frameNo.isEmpty())
            return;
        for (QEM_PartNoInfo& e : parts) {
            if (!kind1(e) || allBlank(rec(e), kCodeOffset, kCodeBytes)
                || allBlank(rec(e), kPartNoOffset, kPartNoBytes))
                continue;
            const bool key1 = !allBlank(rec(e), kSwitchKey1Offset, kSwitchKeyBytes);
            const bool key2 = !allBlank(rec(e), kSwitchKey2Offset, kSwitchKeyBytes);
            const bool open = field(rec(e), kEndOffset, kMonthBytes) == QLatin1String("999999");
            QList<QByteArray>* list1 = nullptr;
            QList<QByteArray>* list2 = nullptr;
            // The verdict is '1' when the frame number passes, '3' when it does not but a kind '1'
            // record exists, and '2' when there is no such record or no key at all. If "F037" is
            // not set up, the entry keeps '1'.
            if (!key1 && !key2) {
                e.switchOverResult = '2';
            } else if (key1 && key2) {
                if (!records(e, 1, &list1) || !records(e, 2, &list2))
                    continue;
                if (!list1->isEmpty() && !list2->isEmpty() && frameCheck({list1, list2}))
                    e.switchOverResult = '1';
                else
                    e.switchOverResult = hasGeneral(*list1) || hasGeneral(*list2) ? '3' : '2';
            } else if (key1 && open) {
                if (!records(e, 1, &list1))
                    continue;
                if (frameCheck({list1}))
                    e.switchOverResult = '1';
                else
                    e.switchOverResult = hasGeneral(*list1) ? '3' : '2';
            } else {
                if (!records(e, key1 ? 1 : 2, &list1))
                    continue;
                e.switchOverResult = hasGeneral(*list1) ? '3' : '2';
            }
        }
        // Levels of '2' that the boundary and option tests set afterwards are not caught here;
        // exclusion() repeats the rule for them.
        for (QEM_PartNoInfo& e : parts) {
            if (e.matchLevel != '3' && !isZzzz(rec(e)) && zzzzRuleApplies(e))
                e.matchLevel = '0';
        }
    }

    void boundaryTest()
    {
        const QString ym = year + month;
        const QString wanted = value.trimmed();
        for (QEM_PartNoInfo& e : parts) {
            if (e.matchLevel != '3')
                continue;
            // The first key belongs to the start month and the second to the end month. The month
            // alone cannot decide when the vehicle was built in exactly that month: for a period
            // starting "199804" and a vehicle of 1998/04, the frame number must lie in a range of
            // the first key's records.
            for (int which = 1; which <= 2; ++which) {
                const int offset = which == 1 ? kStartOffset : kEndOffset;
                if (field(rec(e), offset, kMonthBytes) != ym)
                    continue;
                QList<QByteArray>* list = nullptr;
                if (!records(e, which, &list))
                    continue;
                bool any = false;
                bool inside = false;
                for (const QByteArray& r : *list) {
                    if (krkText(r, kKrkValue1, kKrkValueBytes).trimmed() != wanted)
                        continue;
                    any = true;
                    if (inRange(frameNo, rangeOf(r)))
                        inside = true;
                }
                // Without a record for the vehicle's selection value there is nothing to measure
                // against, and the entry keeps its level.
                if (any && !inside)
                    e.matchLevel = '2';
            }
        }
    }

    // The option values of a code and option key from "F012" (each its two
    // two-character parts joined). False when the file is not set up.
    bool optionValues(const QString& group, const QString& option, QStringList* out)
    {
        qem::StepSearch search(kSource);
        if (!openFiles(search, QStringLiteral("F012"), group.trimmed(), component))
            return false;
        search.setLayout(kOptRecord, 0, kOptKey);
        search.setKey(qem::fixedKey(group, 4) + qem::fixedKey(option, 4));
        const int found = search.runOrThrow(100, 100, __LINE__);
        for (int i = 0; i < found; ++i)
            out->append(search.text(i, kOptValue, 4));
        return true;
    }

    bool inVehicleCodes(const QString& groupMark) const
    {
        if (!optionCodes)
            return false;
        for (const QString& c : *optionCodes) {
            if (c.trimmed() == groupMark)
                return true;
        }
        return false;
    }

    // An empty list counts as fully contained, so callers that need a real match test for
    // emptiness as well.
    static bool allAmong(const QStringList& values, const QSet<QString>& vehicle)
    {
        for (const QString& v : values) {
            if (!vehicle.contains(v))
                return false;
        }
        return true;
    }

    void optionsTest()
    {
        // (a) the vehicle's option values
        QSet<QString> vehicle;
        if (optionCodes) {
            for (const QString& c : *optionCodes) {
                QStringList values;
                if (!optionValues(c, optionKey, &values))
                    return;
                for (const QString& v : values)
                    vehicle.insert(v);
            }
        }
        // (b) a count per entry of kind 1
        QList<int> counted;   // indexes of the kind-1 entries
        // The count is -2 for an entry that arrived below '3', -1 for one without an option key, 0
        // when its option values are missing or not all on the vehicle, and otherwise the number
        // of its values, all of which the vehicle has.
        QHash<int, int> count;
        for (int i = 0; i < parts.size(); ++i) {
            QEM_PartNoInfo& e = parts[i];
            if (!kind1(e))
                continue;
            counted.append(i);
            if (e.matchLevel != '3') {
                count[i] = -2;
                continue;
            }
            // A ZZZZ entry falls to '2' here but is still counted, so it can set the best count of
            // its group.
            if (!zzzzRuleOff && isZzzz(rec(e)))
                e.matchLevel = '2';
            if (allBlank(rec(e), kOptionOffset, kOptionBytes)) {
                count[i] = -1;
                continue;
            }
            QStringList values;
            if (!optionValues(groupMark(rec(e)), field(rec(e), kOptionOffset, kOptionBytes), &values))
                return;
            count[i] = !values.isEmpty() && allAmong(values, vehicle) ? values.size() : 0;
        }
        // (c) ... (e) per part-name code group
        for (int g = 0; g < counted.size();) {
            int h = g;
            // Only runs of equal codes form a group. Entries of other kinds in between do no harm,
            // because the run is taken over the collected indexes.
            while (h < counted.size() && code(parts[counted[h]]) == code(parts[counted[g]]))
                ++h;
            if (!judgeGroup(counted.mid(g, h - g), count, vehicle))
                return;
            g = h;
        }
    }

    // False when a read of "F012" failed (the options test ends).
    bool judgeGroup(const QList<int>& group, const QHash<int, int>& count, const QSet<QString>& vehicle)
    {
        int best = 0;
        for (int i : group)
            best = qMax(best, count.value(i));
        QList<int> bestEntries;
        if (best > 0) {
            for (int i : group) {
                QEM_PartNoInfo& e = parts[i];
                if (count.value(i) == best) {
                    if (marked(rec(e), kExclusionMark))
                        e.matchLevel = '0';
                    else
                        bestEntries.append(i);
                } else if (e.matchLevel == '3') {
                    e.matchLevel = '2';
                }
            }
        } else {
            bool keptThree = false;
            for (int i : group) {
                QEM_PartNoInfo& e = parts[i];
                if (e.matchLevel != '3')
                    continue;
                if (count.value(i) < 0 && allBlank(rec(e), kOptionOffset, kOptionBytes)
                    && inVehicleCodes(groupMark(rec(e)))) {
                    keptThree = true;
                } else {
                    e.matchLevel = '2';
                }
            }
            if (!keptThree) {
                bool blankMark = false;
                for (int i : group) {
                    if (count.value(i) < 0 && groupMark(rec(parts[i])).isEmpty())
                        blankMark = true;
                }
                if (blankMark) {
                    for (int i : group) {
                        QEM_PartNoInfo& e = parts[i];
                        if (count.value(i) < 0 && groupMark(rec(e)).isEmpty() && e.matchLevel == '2')
                            e.matchLevel = '3';
                    }
                }
            }
            return true;
        }

        // (e) the boundary rule
        if (bestEntries.isEmpty())
            return true;
        // The best entry may end in the month in which another begins, and a vehicle of that month
        // can carry either. If the best one ends in that month, entries starting in it are looked
        // for; if it starts in that month, entries ending in it.
        const QString ym = year + month;
        const char* first = rec(parts[bestEntries.first()]);
        int compared;
        int firstField;
        if (field(first, kEndOffset, kMonthBytes) == ym) {
            compared = kStartOffset;
            firstField = kEndOffset;
        } else if (field(first, kStartOffset, kMonthBytes) == ym) {
            compared = kEndOffset;
            firstField = kStartOffset;
        } else {
            return true;
        }
        // Several best entries must all touch the month on the same side, and none may begin and
        // end in one and the same month; otherwise it is unclear which side the neighbours are on.
        bool applies = bestEntries.size() == 1;
        if (!applies) {
            applies = true;
            for (int i : bestEntries) {
                const char* r = rec(parts[i]);
                if (field(r, firstField, kMonthBytes) != ym
                    || field(r, kStartOffset, kMonthBytes) == field(r, kEndOffset, kMonthBytes)) {
                    applies = false;
                    break;
                }
            }
        }
        if (!applies)
            return true;
        for (int i : group) {
            QEM_PartNoInfo& e = parts[i];
            if (e.matchLevel != '2' || field(rec(e), compared, kMonthBytes) != ym || !inVehicleCodes(groupMark(rec(e))))
                continue;
            const int c = count.value(i);
            // A neighbour with some matching options or with no option key is raised. One counted
            // 0 is not, since its options do not suit the vehicle. One counted -2 was never
            // compared, so its options are looked up now.
            bool raise = (c >= 1 && c < best) || c == -1;
            if (c == -2) {
                if (allBlank(rec(e), kOptionOffset, kOptionBytes)) {
                    raise = true;
                } else {
                    QStringList values;
                    if (!optionValues(groupMark(rec(e)), field(rec(e), kOptionOffset, kOptionBytes), &values))
                        return false;
                    raise = !values.isEmpty() && allAmong(values, vehicle);
                }
            }
            if (raise)
                e.matchLevel = '3';
        }
        return true;
    }

    // The exclusion mark overrides every test result. After it, ordinary entries at '2' give way
    // to '0' where their code has ZZZZ entries and the rule is on.
    void exclusion()
    {
        for (QEM_PartNoInfo& e : parts) {
            if (marked(rec(e), kExclusionMark))
                e.matchLevel = '0';
        }
        for (QEM_PartNoInfo& e : parts) {
            if (e.matchLevel == '2' && !isZzzz(rec(e)) && zzzzRuleApplies(e))
                e.matchLevel = '0';
        }
    }

    void periodComparison()
    {
        for (int g = 0; g < parts.size();) {
            int h = g;
            while (h < parts.size() && code(parts[h]) == code(parts[g]))
                ++h;
            QList<Months> switched;
            for (int i = g; i < h; ++i) {
                // These periods are the measure for the group's entries with the verdict '2'. If
                // there are none, all such entries at '3' fall to '1'.
                if (parts[i].matchLevel == '3' && parts[i].switchOverResult == '1')
                    switched.append(monthsOf(rec(parts[i])));
            }
            for (int i = g; i < h; ++i) {
                QEM_PartNoInfo& e = parts[i];
                if (e.matchLevel != '3' || e.switchOverResult != '2')
                    continue;
                const Months m = monthsOf(rec(e));
                bool overlapsOne = false;
                for (const Months& s : switched) {
                    // Both end months count as inside, so one shared month is enough. Periods
                    // 199001 to 199412 and 199501 to 999999 do not meet, and the entry falls to
                    // '1'.
                    if (m.start <= s.end && s.start <= m.end) {
                        overlapsOne = true;
                        break;
                    }
                }
                if (!overlapsOne)
                    e.matchLevel = '1';
            }
            g = h;
        }
    }

    QEM_PartNoInfoList& parts;
    const QString catalogue;
    const QString component;
    const QString value;
    const QString frameNo;
    const QString year;
    const QString month;
    const QString code3;
    const QString codeText;
    const QString optionKey;
    const QString skipBoundary;
    QStringList* modelCodes;
    QStringList* optionCodes;
    const bool zzzzRuleOff;
    const bool comparePeriods;
};

} // namespace

// Starts from the whole number range and lays ranges on it: one that overlaps ranges in the set
// narrows them, one that meets none is added. Overlapping records contribute their common part, a
// record apart from the others its own range. So 1000000-3000000 and 2000000-4000000 give
// 2000000-3000000, while 1000000-2000000 and 3000000-4000000 give both. No records give the whole
// range.
QList<FrameRange> qemSwitchOverRanges(const QList<FrameRange>& records)
{
    QList<FrameRange> set = {FrameRange{QStringLiteral("0000000"), QStringLiteral("Z999999")}};
    auto lay = [&set](const FrameRange& laid) {
        bool any = false;
        for (FrameRange& s : set) {
            if (overlaps(s, laid)) {
                s = intersection(s, laid);
                any = true;
            }
        }
        if (!any)
            set.append(laid);
    };
    for (int i = 0; i < records.size(); ++i) {
        bool overlapsOther = false;
        for (int j = 0; j < records.size(); ++j) {
            if (j != i && overlaps(records[i], records[j]))
                overlapsOther = true;
        }
        for (int j = i + 1; j < records.size(); ++j) {
            if (overlaps(records[i], records[j]))
                lay(intersection(records[i], records[j]));
        }
        if (!overlapsOther)
            lay(records[i]);
    }
    return set;
}

extern "C" {

// The result is written into the entries of the list; the return value is false in every case and
// says nothing about success. The two switches count as on only for the number 1, not for the
// character '1'.
bool QEM_HinbanSiborikomi2(QEM_PartNoInfoList* parts, const QString& catalogue, const QString& component,
                           const QString& selectionValue, const QString& frameNo, const QString& year,
                           const QString& month, const QString& vehicleCode3, const QString& vehicleCodeText,
                           const QString& optionKey, const QString& skipBoundary, QStringList* modelCodes,
                           QStringList* optionCodes, char /*unused*/, char zzzzRuleOff, char comparePeriods)
{
    if (!parts)
        return false;
    Narrowing n(*parts, catalogue, component, selectionValue, frameNo, year, month, vehicleCode3, vehicleCodeText,
                optionKey, skipBoundary, modelCodes, optionCodes, zzzzRuleOff == 1, comparePeriods == 1);
    n.run();
    return false;
}

// Reads one table for each different three-character prefix of the model codes, the prefix being
// the key at byte 6 of the records. "AB" is padded to "AB ", and repeated prefixes are read once.
// A prefix without records adds no table, so true can come with an empty result. Tables are
// appended to what the caller's list already holds.
bool QEM_GetKatashikiNoAll3(const QString& namePart1, QStringList* modelCodes, const QString& namePart2,
                            ModelCodeTableList* tables)
{
    QStringList prefixes;
    if (modelCodes) {
        for (const QString& c : *modelCodes) {
            const QString p = c.left(3).leftJustified(3);
            if (!prefixes.contains(p))
                prefixes.append(p);
        }
    }
    qem::StepSearch search(kSource);
    if (!openFiles(search, QStringLiteral("F031"), namePart1, namePart2))
        return false;
    search.setLayout(kKptRecord, 6, 3);
    for (const QString& p : prefixes) {
        search.setKey(qem::fixedKey(p, 3));
        const int found = search.runOrThrow(5000, 100, __LINE__);
        if (found == 0)
            continue;
        ModelCodeTable t;
        t.prefix = p;
        for (int i = 0; i < found; ++i)
            t.records.append(search.recordBytes(i));
        if (tables)
            tables->append(t);
    }
    return true;
}

} // extern "C"
