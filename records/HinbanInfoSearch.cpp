/*
 * Fills one QEM_PartNoInfoList with a part-number search and then reworks that same list in place.
 * searchHinbanInfo sets the order: the search first, then in result-list mode annotateHinbanInfo,
 * and last the narrowing through HinbanSiborikomiArgs. The annotation reaches the library only
 * through the two functions in HinbanLookups, so a caller can pass other look-ups and run that
 * step alone. It depends on the order of the records, because results are reused only between
 * neighbours with the same part number.
 */
#include "HinbanInfoSearch.h"

#include "qem_src6.h"
#include "qem_src8.h"

#include <Clock.h>
#include <Codec.h>

#include <QDebug>

// Texts and flags are replaced by each call, while the pairs are added to those already stored.
// searchHinbanInfo therefore builds a new object for every search.
bool HinbanSiborikomiArgs::set(QString text1, QString text2, QString text3, QString text4, QString text5,
                               QString text6, QString text7, QString text8, QString text9, QString text10,
                               QStringList listA, QStringList listB, quint8 flag1, quint8 flag2, quint8 flag3)
{
    const QString* texts[] = {&text1, &text2, &text3, &text4, &text5, &text6, &text7, &text8, &text9, &text10};
    for (int i = 0; i < 10; ++i)
        m_texts[i] = texts[i]->trimmed();
    m_flags[0] = flag1;
    m_flags[1] = flag2;
    m_flags[2] = flag3;
    for (int i = 0; i < listA.size(); ++i) {
        const QString& a = listA.at(i);
        // List A decides how many pairs there are. value() gives an empty string where list B is
        // shorter, so A = {x, x, y} with B = {1, 1} stores (x, 1) and (y, ""): the second pair is
        // a duplicate and the third has no partner.
        const QString b = listB.value(i);
        bool stored = false;
        for (int j = 0; j < m_listA.size() && !stored; ++j)
            stored = m_listA.at(j) == a && m_listB.at(j) == b;
        if (!stored) {
            m_listA.append(a);
            m_listB.append(b);
        }
    }
    // The test runs on the trimmed texts, so a text of blanks alone counts as not set.
    // searchHinbanInfo does not use this result and narrows in either case.
    return !m_texts[0].isEmpty() && !m_texts[1].isEmpty();
}

void HinbanSiborikomiArgs::narrow(QEM_PartNoInfoList* list)
{
    QEM_HinbanSiborikomi2(list, m_texts[0], m_texts[1], m_texts[2], m_texts[3], m_texts[4], m_texts[5],
                          m_texts[6], m_texts[7], m_texts[8], m_texts[9], &m_listA, &m_listB, char(m_flags[0]),
                          char(m_flags[1]), char(m_flags[2]));
}

HinbanLookups HinbanLookups::library()
{
    // The lambdas capture nothing, so the returned object can be copied and kept without tying it
    // to anything else.
    HinbanLookups l;
    l.procurements = [](const QString& partNo, const QString& distributorNo, QEM_ChohinList& out) {
        return QEM_GetChohinList(partNo, distributorNo, out);
    };
    l.substitutes = [](const QString& partNo, const QString& salesCode, int domestic, QEM_DaihinList& out) {
        return QEM_GetDaihinAList(partNo, salesCode, domestic, out);
    };
    return l;
}

void annotateHinbanInfo(QEM_PartNoInfoList* list, const QString& mode, const QString& distributorNo,
                        const QString& salesCode, bool domestic, const HinbanLookups& lookups)
{
    const bool withProcurement = mode == QLatin1String("0") || mode == QLatin1String("2");
    const bool withSubstitutes = mode == QLatin1String("0") || mode == QLatin1String("1");
    // The date is taken once before the loop, so all records of a list are judged by the same day
    // even when the run passes midnight.
    const QDate today = kaldor::today();
    const QString thisMonth = today.toString(QStringLiteral("yyyyMM"));
    const QString todayText = today.toString(QStringLiteral("yyyyMMdd"));

    // The results of the previous part number, for the records that repeat it.
    enum State { Nothing, Procurement, Substitutes };
    State state = Nothing;
    QStringList cachedTexts;
    QList<HinbanInfoRec> cachedSubstitutes;
    QString previous;
    bool first = true;

    for (QEM_PartNoInfo& info : *list) {
        // The number is trimmed and then filled to 12 characters, so the comparison with the
        // previous record and both look-ups use the same padded form.
        const QString partNo = kaldor::decode8(info.partRecord + 10, 12).trimmed().leftJustified(12);
        const bool repeat = !first && partNo == previous;
        first = false;
        previous = partNo;
        // A new part number drops the results of the run before it. Without this reset a later
        // repeat would receive another part's texts.
        if (!repeat) {
            cachedTexts.clear();
            cachedSubstitutes.clear();
            state = Nothing;
        }
        if (info.entryKind != 1 && info.entryKind != 2)
            continue;

        // Clearing first keeps a second annotation of the same list from doubling the entries.
        info.newPartNoTexts.clear();
        if (withProcurement && !repeat) {
            QEM_ChohinList found;
            if (lookups.procurements(partNo, distributorNo, found)) {
                for (const QEM_ChohinRec& p : found) {
                    const QString from = p.startDate.left(6).trimmed();
                    const QString to = p.endDate.left(6).trimmed();
                    QString text;
                    // Months are compared as yyyyMM text, which sorts like the dates. In 202405 a
                    // period from 202401 without an end gives "999999,202401,<number>", one from
                    // 202401 to 202404 gives nothing, and an empty start counts as already begun.
                    if (to.isEmpty()) {
                        if (from <= thisMonth)
                            text = QStringLiteral("999999,") + from + QLatin1Char(',') + p.procurementPartNo;
                    } else if (from <= thisMonth && thisMonth <= to) {
                        text = to + QLatin1Char(',') + from + QLatin1Char(',') + p.procurementPartNo;
                    }
                    if (text.isEmpty())
                        continue;
                    info.newPartNoTexts.append(text);
                    cachedTexts.append(text);
                    // The state changes only when a text was kept. If the look-up finds nothing
                    // but past or future periods, the substitutes below still get their turn.
                    state = Procurement;
                }
            }
        }

        info.substituteList.clear();
        if (state != Procurement && withSubstitutes && !repeat) {
            QEM_DaihinList found;
            if (lookups.substitutes(partNo, salesCode, domestic ? 1 : 0, found) && !found.isEmpty()) {
                for (const QEM_DaihinRec& s : found) {
                    // Only dates after today are passed over; an entry dated today, or one with an
                    // empty date, is kept.
                    if (s.date > todayText)
                        continue;
                    const HinbanInfoRec rec(s.partNo, s.distributorCode, s.substitutePartNo, s.quantity, s.date,
                                            s.kind);
                    info.substituteList.append(rec);
                    cachedSubstitutes.append(rec);
                }
                state = Substitutes;
            }
        }

        // Both lists of this record were cleared above, so adding the cached entries gives it the
        // same results as the first record of the run, without a library call.
        if (repeat) {
            if (state == Procurement)
                info.newPartNoTexts += cachedTexts;
            else if (state == Substitutes)
                info.substituteList += cachedSubstitutes;
        }
    }
}

bool searchHinbanInfo(const QString& condition1, const QString& condition2, const QString& condition3,
                      const QString& condition4, const QString& condition5, const QString& condition6,
                      const QString& condition7, const QString& condition8, const QString& condition9,
                      const QString& condition10, const QString& salesCode, const QString& distributorNo,
                      const QString& daiChoMode, quint8 domestic, const QStringList& listA,
                      const QStringList& listB, QStringList* inputCodes, QStringList inputNames,
                      QStringList inputQuantities, QEM_PartNoInfoList* result, quint8 narrowingOption,
                      quint8 commonSearchFlag, quint8 resultListMode)
{
    const qsizetype lines = inputCodes ? inputCodes->size() : 0;
    // Missing names are filled only for a result list, quantities in both modes. Without input
    // codes the line count is 0 and nothing is filled.
    if (resultListMode) {
        while (inputNames.size() < lines)
            inputNames.append(QString());
    }
    while (inputQuantities.size() < lines)
        inputQuantities.append(QStringLiteral("01"));

    // Names and quantities are passed as addresses of this function's own copies, so changes to
    // them stay here, whereas inputCodes and result are the caller's objects.
    QEM_HinbanKensaku2(condition1, condition2, condition10, inputCodes, &inputNames, &inputQuantities, result,
                       commonSearchFlag != 0, resultListMode != 0);

    if (resultListMode && result) {
        qDebug().noquote() << "<<品番情報検索>>";
        annotateHinbanInfo(result, daiChoMode, distributorNo, salesCode, domestic != 0, HinbanLookups::library());
    }

    HinbanSiborikomiArgs args;
    args.set(condition1, condition2, condition3, condition4, condition5, condition6, condition7, condition8,
             condition9, condition10, listA, listB, narrowingOption, commonSearchFlag, resultListMode);
    args.narrow(result);
    return true;
}
