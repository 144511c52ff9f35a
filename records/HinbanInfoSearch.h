// The part-number information search shared by the diagram, part-name and
// result-list screens: part-name codes or part numbers become part-number
// information records of the current vehicle.
//
//   1. qem_src8's part-number search (QEM_HinbanKensaku2) fills the list;
//   2. in result-list mode each record of kind 1 or 2 gets today's
//      procurement part numbers (QEM_GetChohinList) or, failing those, its
//      substitutes valid today (QEM_GetDaihinAList); a run of equal part
//      numbers asks the library once;
//   3. qem_src8's narrowing (QEM_HinbanSiborikomi2) judges the records by
//      the vehicle's conditions.
#pragma once

#include "PartNoInfo.h"

#include <QString>
#include <QStringList>

#include <functional>

struct QEM_ChohinRec;
struct QEM_DaihinRec;

// The arguments of one narrowing call.
class HinbanSiborikomiArgs {
public:
    // Stores the ten texts stripped of white space and the three flags; the
    // pairs (list A entry, list B entry at the same index) are stored once
    // each, in first-seen order. True when texts 1 and 2 are both set.
    bool set(QString text1, QString text2, QString text3, QString text4, QString text5, QString text6,
             QString text7, QString text8, QString text9, QString text10, QStringList listA, QStringList listB,
             quint8 flag1, quint8 flag2, quint8 flag3);
    // QEM_HinbanSiborikomi2 over the list with the stored arguments.
    void narrow(QEM_PartNoInfoList* list);

    QString text(int i) const { return i >= 1 && i <= 10 ? m_texts[i - 1] : QString(); }
    const QStringList& listA() const { return m_listA; }
    const QStringList& listB() const { return m_listB; }

private:
    QString m_texts[10];
    QStringList m_listA;
    QStringList m_listB;
    quint8 m_flags[3] = {0, 0, 0};
};

// The look-ups of the annotation step; by default those of qem_src6.
struct HinbanLookups {
    std::function<bool(const QString& partNo, const QString& distributorNo, QList<QEM_ChohinRec>& out)>
        procurements;
    std::function<bool(const QString& partNo, const QString& salesCode, int domestic, QList<QEM_DaihinRec>& out)>
        substitutes;
    static HinbanLookups library();
};

// Step 2 alone: procurement texts and substitutes of the records of kind 1
// and 2. mode: "0" both, "1" substitutes only, "2" procurement only, any
// other value neither.
void annotateHinbanInfo(QEM_PartNoInfoList* list, const QString& mode, const QString& distributorNo,
                        const QString& salesCode, bool domestic, const HinbanLookups& lookups);

// The whole search. conditions 1 to 10 are the caller's vehicle and
// catalogue conditions (1 and 2 select the part-number file and go with 10
// to the search; all ten go to the narrowing). Input names (in result-list
// mode) and quantities are filled up to the number of codes with "" and
// "01" in the operation's own copies. Always true.
bool searchHinbanInfo(const QString& condition1, const QString& condition2, const QString& condition3,
                      const QString& condition4, const QString& condition5, const QString& condition6,
                      const QString& condition7, const QString& condition8, const QString& condition9,
                      const QString& condition10, const QString& salesCode, const QString& distributorNo,
                      const QString& daiChoMode, quint8 domestic, const QStringList& listA,
                      const QStringList& listB, QStringList* inputCodes, QStringList inputNames,
                      QStringList inputQuantities, QEM_PartNoInfoList* result, quint8 narrowingOption,
                      quint8 commonSearchFlag, quint8 resultListMode);
