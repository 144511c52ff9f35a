// The re-search of the result list: F10 in re-search mode compares the
// corrected header with the state at F11, re-identifies the vehicle and
// rebuilds the list for it.
#include "G50100Ctrl.h"

#include "G50100Common.h"

#include "ButtonBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "CommonData.h"
#include "EraYear.h"
#include "MiscUtil.h"
#include "qem_src0.h"
#include "qem_src1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <climits>

using namespace g50100;

namespace {

// Reads back only the status code of the last QEM call; detail, source and text are dropped. The
// callers below ask for it directly after their call and treat 1000 as a failure.
int status()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}

// A text that, stripped, ends with ")" is cut before its first "(".
QString cutTail(const QString& t)
{
    const QString s = t.trimmed();
    // "AB(C)" gives "AB" and "A(B)(C)" gives "A", while "A(B)C" stays whole because it does not
    // end with the bracket.
    if (s.endsWith(QLatin1Char(')')) && s.contains(QLatin1Char('(')))
        return s.left(s.indexOf(QLatin1Char('('))).trimmed();
    return s;
}

// Builds the text that is compared with a full model code. "ABC1" with infixes "X" and "Y" and
// suffix "DEF(G)" gives "ABC1XY-DEF". The second infix is used only when the first one is not
// blank.
QString frameModelText(const QString& frameModel, const CSharyoKata& r)
{
    QString t = frameModel.trimmed();
    if (!r.modelInfix1.trimmed().isEmpty())
        t += r.modelInfix1.trimmed() + r.modelInfix2.trimmed();
    return t + QLatin1Char('-') + cutTail(r.modelSuffix);
}

} // namespace

// Raises a registration that lies before all the From values to the earliest of them. With From
// values 201004 and 201207, 200911 becomes 2010 and 04, while 201101 stays. The comparison is
// textual, so year and month must have four and two digits.
void G50100Ctrl::clampToFrom(const QStringList& fromDates, QString* year, QString* month)
{
    const QString t = year->trimmed() + month->trimmed();
    QString lowest;
    for (const QString& f : fromDates) {
        const QString e = f.trimmed();
        // One From value at or before the registration is enough to keep it. A blank From value
        // sorts before everything and so also keeps it.
        if (e <= t)
            return;
        if (lowest.isEmpty() || e < lowest)
            lowest = e;
    }
    // No From value at all leaves the registration as it is.
    if (lowest.isEmpty())
        return;
    *year = lowest.left(4);
    *month = lowest.mid(4, 2);
}

// Queries the models that fit the chosen features. On success m_modelNumbers and m_carCodes are
// replaced by parallel lists, one entry per model found, and both become empty when nothing is
// found. On status 1000 they keep their old content, though m_chosen1 and m_chosen2 have already
// been rewritten.
bool G50100Ctrl::lookupModelsByFeatures(QList<QEM_ShakataJohoRec>* out)
{
    m_chosen1.clear();
    m_chosen2.clear();
    // The query gets fixed positions: 2 entries padded to 10 characters here and 21 padded to 5
    // below. A missing or blank feature stays an empty entry, so that the later ones keep their
    // index.
    for (int i = 0; i < 2; ++i) {
        const QString v = m_features1.value(i).trimmed();
        m_chosen1 << (v.isEmpty() ? QString() : v.leftJustified(10));
    }
    for (int i = 0; i < 21; ++i) {
        const QString v = m_features2.value(i).trimmed();
        m_chosen2 << (v.isEmpty() ? QString() : v.leftJustified(5));
    }
    QString designation = m_vin.trimmed();
    if (!designation.isEmpty())
        designation = designation.leftJustified(9);
    QString model = m_model;
    QEM_GetShakataJoho(m_catalog.leftJustified(6), designation, model, m_chosen1, m_chosen2,
                       getDatasetComponents(false), *out);
    if (status() == 1000)
        return false;
    m_modelNumbers.clear();
    m_carCodes.clear();
    for (const QEM_ShakataJohoRec& r : *out) {
        m_modelNumbers << r.extraCode;
        m_carCodes << r.frameCode;
    }
    return true;
}

// Identifies the vehicle again from frame model and serial. It first looks in the frame datasets
// for a record that agrees with the current model; if that gives no match it falls back to the
// registration months known for the frame number. The record is handed to the caller only in the
// first case.
void G50100Ctrl::reidentifyByFrame(CSharyoKata* result)
{
    // The loop clears the member lists for each record it tests, so the entries to match against,
    // and to restore when nothing matches, must come from these copies.
    const QStringList keptNumbers = m_modelNumbers, keptCodes = m_carCodes;
    const QString model = m_model.trimmed();
    m_patern.clear();
    m_tokuKbn.clear();
    if (m_frameModel.isEmpty() || m_serial.isEmpty())
        return;
    const QString frameModel = m_frameModel.trimmed();
    bool found = false, lastNotEmpty = false, walked = false;
    QString candidate;
    CSharyoKata record;
    if (hasFrameDatasets()) {
        for (const QString& c : getDatasetComponents(false)) {
            if (!c.startsWith(QLatin1Char('F')))
                continue;
            const QString component = c.section(QLatin1Char(','), 0, 0);
            walked = true;
            m_frameModel = m_frameModel.leftJustified(7);
            // The serial is split after four characters: "@123456" with frame model "ABC" gives
            // the key "ABC/@123" and the rest "456".
            const QString head = m_serial.left(4);
            QString key = m_frameModel.trimmed() + QLatin1Char('/') + head;
            QList<CSharyoKata> list;
            const bool ok = QEM_GetFRwwwwww(key, head.toLatin1().constData(), m_serial.mid(4), component, list);
            if (!ok || status() == 1000) {
                // A failed read ends the walk, and the cleared flag sends control to the fallback
                // below.
                lastNotEmpty = false;
                break;
            }
            lastNotEmpty = !list.isEmpty();
            if (list.isEmpty())
                continue;
            record = list.first();
            m_modelNumbers.clear();
            m_carCodes.clear();
            const QString text = frameModelText(frameModel, record);
            const QString modelCut = cutTail(model);
            candidate.clear();
            // A record with an extra frame code that is not marked "1" keeps only the entries
            // whose car code agrees, where a blank on either side counts as agreeing. With record
            // code "A1" and kept codes "A1", "" and "B2", the first two stay.
            if (!record.extraFrameCode.trimmed().isEmpty() && record.frameMark.trimmed() != QLatin1String("1")) {
                candidate = record.extraFrameCode;
                bool anyCode = false;
                if (modelCut == text) {
                    for (int j = 0; j < keptCodes.size(); ++j) {
                        const QString kc = keptCodes.at(j).trimmed();
                        if (kc == record.frameCode.trimmed() || kc.isEmpty() || record.frameCode.trimmed().isEmpty()) {
                            m_modelNumbers << keptNumbers.value(j);
                            m_carCodes << keptCodes.at(j);
                            found = true;
                            anyCode = anyCode || !kc.isEmpty();
                        }
                    }
                }
                // The extra frame code is used only if an entry with a non-blank car code took
                // part in the match. A match through blank codes alone still counts as found, but
                // without the extra code.
                if (!anyCode || modelCut != text)
                    candidate.clear();
            } else if (modelCut == text && !keptCodes.isEmpty()) {
                // Without a usable extra frame code the model text alone decides, and the kept
                // entries stay together unfiltered.
                m_modelNumbers = keptNumbers;
                m_carCodes = keptCodes;
                found = true;
            }
            if (found) {
                if (record.frameMark.trimmed() == QLatin1String("1"))
                    candidate.clear();
                break;
            }
        }
    }
    QSpinBox* in3 = child<QSpinBox>("IN003");
    QSpinBox* in4 = child<QSpinBox>("IN004");
    if (lastNotEmpty && found) {
        m_patern = candidate;
        m_year = QString::number(record.productionYear);
        m_month = record.productionMonth;
        clampToFrom(CommonData::instance()->fromList, &m_year, &m_month);
        // A colour or trim already entered wins; the record only fills the empty ones.
        if (m_colour.isEmpty())
            m_colour = record.colorCode;
        if (m_trim.isEmpty())
            m_trim = record.trimCode;
        m_tokuKbn = record.frameMark;
        setSpin(in3, number(m_year) > 0 ? number(m_year) : -1, true);
        setSpin(in4, number(m_month) > 0 ? number(m_month) : -1, true);
        if (auto* e = child<QLineEdit>("IN005"))
            e->setText(m_colour);
        if (auto* e = child<QLineEdit>("IN006"))
            e->setText(m_trim);
        *result = record;
        return;
    }
    // No match: the lists emptied in the loop come back before the fallback, whose own failure
    // then leaves the registration as it was.
    m_modelNumbers = keptNumbers;
    m_carCodes = keptCodes;
    QStringList months;
    const QString fm = walked ? m_frameModel : m_frameModel.trimmed();
    QString fmArg = fm;
    const bool ok = QEM_GetFrameNoKanriInfo(fmArg, m_serial, months);
    if (!ok || status() == 1000)
        return;
    // Several months leave the registration open, so it is blanked. A single one such as 201004 is
    // split into 2010 and 04 and then clamped. With none, year and month stay unchanged.
    if (months.size() > 1) {
        m_year.clear();
        m_month.clear();
        setSpin(in3, -1, false);
        setSpin(in4, -1, false);
    } else if (months.size() == 1) {
        m_year = months.first().left(4).trimmed();
        m_month = months.first().mid(4, 2).trimmed();
        clampToFrom(CommonData::instance()->fromList, &m_year, &m_month);
        setSpin(in3, number(m_year), false);
        setSpin(in4, number(m_month), false);
    }
}

// Narrows the models found by features to those still in m_modelNumbers. With the serial unchanged
// the current model code must match; otherwise the text built from the new frame record must. If
// no record was identified, the key is empty and the code is not tested. Without a match the lists
// stay and only m_patern and m_tokuKbn are cleared.
bool G50100Ctrl::matchCandidates(const QList<QEM_ShakataJohoRec>& models, const CSharyoKata& frame,
                                 bool serialUnchanged)
{
    const QString key = serialUnchanged ? m_model.trimmed()
                                        : (frame.modelSuffix.isEmpty() && frame.modelInfix1.isEmpty()
                                               ? QString()
                                               : frameModelText(m_frameModel, frame));
    QStringList numbers, codes;
    for (const QEM_ShakataJohoRec& r : models) {
        if (!key.isEmpty() && r.modelCode.trimmed() != key)
            continue;
        const QString n = r.extraCode.trimmed();
        // The break adds a model once even if its number occurs twice in m_modelNumbers, and
        // numbers and codes stay parallel.
        for (const QString& current : m_modelNumbers)
            if (current.trimmed() == n) {
                numbers << n;
                codes << r.frameCode;
                break;
            }
    }
    if (!numbers.isEmpty()) {
        m_modelNumbers = numbers;
        m_carCodes = codes;
        return true;
    }
    m_patern.clear();
    m_tokuKbn.clear();
    return false;
}

// Runs the re-search: validate, compare with the snapshot, check the period, look up again, search
// the parts and rebuild the list. It returns true only after a new search; false also covers the
// case where nothing was changed and the old list is simply shown again.
bool G50100Ctrl::runReSearch()
{
    showMessage(QStringLiteral("MG501002"));
    // Must come before the lookup, which builds its query from m_features1 and m_features2.
    if (!m_chosen1.isEmpty()) {
        m_features1 = m_chosen1;
        m_features2 = m_chosen2;
    }
    if (!validateFields())
        return false;
    auto textOf = [this](const char* name) {
        if (auto* e = child<QLineEdit>(name))
            return e->text();
        if (auto* s = child<QSpinBox>(name))
            return s->text();
        if (auto* l = child<QLabel>(name))
            return l->text();
        return QString();
    };
    const char* inputs[] = {"IN002", "IN003", "IN004", "IN005", "IN006"};
    const char* labels[] = {"LB023_NOBG", "LB024_NOBG", "LB025_NOBG", "LB026_NOBG", "LB027_NOBG", "LB028_NOBG"};
    // The snapshot holds the five inputs in entries 0 to 4 and the six feature labels in 5 to 10,
    // in the order of the arrays above; LB025_NOBG, for example, is entry 7.
    const bool serialChanged = textOf("IN002") != m_snapshot.value(0);
    bool featuresChanged = false, anything = serialChanged;
    for (int i = 0; i < 5; ++i)
        anything = anything || textOf(inputs[i]) != m_snapshot.value(i);
    for (int i = 0; i < 6; ++i)
        featuresChanged = featuresChanged || textOf(labels[i]) != m_snapshot.value(5 + i);
    anything = anything || featuresChanged;
    // The common end of both ways out that show the list. Re-search mode is still set while the
    // list is built and is cleared before the function keys are updated.
    auto finish = [this](int column) {
        if (m_table)
            m_table->setColumnReadOnly(ColQuantity, false);
        m_snapRows = -1;
        buildResultList(&m_record);
        showResultRows(false);
        m_reSearchMode = false;
        updateFunctionKeys();
        if (m_table && m_table->numRows() > 0) {
            m_table->setFocus();
            m_table->setCurrentCell(0, column);
            m_table->scrollToTop();
        }
    };
    auto showInitial = [this]() {
        if (auto* l = child<QLabel>("LB031_NOBG"))
            l->setText(tr(conditionText(m_initialCondition == 3 ? 3 : 2)));
    };
    if (!anything) {
        m_condition = m_initialCondition;
        showInitial();
        finish(ColQuantity);
        for (const char* name : {"IN001", "IN003", "IN004", "IN005", "IN006"})
            if (QWidget* w = child(name))
                w->setEnabled(false);
        setSerialFieldLook(false);
        showMessage(QStringLiteral("MG501000"));
        return false;
    }
    // The registration against the production period.
    {
        auto* in3 = child<QSpinBox>("IN003");
        auto* in4 = child<QSpinBox>("IN004");
        const int y = in3 ? eraYearToYear(QString::number(in3->value()), m_domestic).toInt() : 0;
        const int m = in4 ? in4->value() : -1;
        CommonData* d = CommonData::instance();
        // The start values give way to the first real entry. A blank From value converts to 0 and
        // so removes the lower limit.
        int lower = 999999, upper = -1;
        bool on = !(d->periodFromList.isEmpty() && d->periodToList.isEmpty());
        for (const QString& s : d->periodFromList)
            lower = std::min(lower, s.trimmed().toInt());
        for (const QString& e : d->periodToList) {
            // A blank To value means the period has no end, which turns the whole check off,
            // including the test for a month without a year.
            if (e.trimmed().isEmpty())
                on = false;
            upper = std::max(upper, e.trimmed().toInt());
        }
        bool fails = false;
        if (on) {
            if (y < 1 && m > 0)
                fails = true;
            else if (y > 0 && (textOf("IN003") != m_snapshot.value(1) || textOf("IN004") != m_snapshot.value(2))) {
                // Year 2010 with month 4 gives 201004. Without a month it gives 201000, which
                // sorts before every month of that year.
                const int v = m < 1 ? y * 100 : y * 100 + m;
                fails = v < lower || v > upper;
            }
        }
        if (fails) {
            showMessage(QStringLiteral("ME501003"));
            if (in3) {
                in3->setFocus();
                in3->selectAll();
            }
            // Re-search mode is still on here, so the user can correct the date and try again.
            return false;
        }
    }
    // From here on there is no early return, so the override cursor is restored exactly once
    // below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_frameModel = textOf("IN001").trimmed();
    m_serial = textOf("IN002").trimmed();
    // A six-character serial such as "123456" becomes "@123456", the seven-character form that
    // reidentifyByFrame splits into four and three.
    if (m_serial.size() == 6)
        m_serial.prepend(QLatin1Char('@'));
    auto* in3 = child<QSpinBox>("IN003");
    auto* in4 = child<QSpinBox>("IN004");
    m_year = in3 && eraYearToYear(QString::number(in3->value()), m_domestic).toInt() > 0
                 ? eraYearToYear(in3->text(), m_domestic)
                 : QString();
    m_month = in4 && in4->value() > 0 ? in4->text().trimmed() : QString();
    m_colour = textOf("IN005").trimmed();
    m_trim = textOf("IN006").trimmed();
    QList<QEM_ShakataJohoRec> models;
    CSharyoKata frame;
    // The order matters: the feature lookup replaces the model lists, the frame lookup then
    // narrows them, and matchCandidates needs the results of both.
    if (featuresChanged)
        lookupModelsByFeatures(&models);
    if (serialChanged)
        reidentifyByFrame(&frame);
    if (featuresChanged)
        matchCandidates(models, frame, !serialChanged);
    for (const char* name : {"IN001", "IN003", "IN004", "IN005", "IN006"})
        if (QWidget* w = child(name))
            w->setEnabled(false);
    setKeysEnabled(false);
    // Condition 3 needs a non-empty m_patern, an m_tokuKbn that does not start with "1" and a
    // colour tag other than "1"; everything else gives 2.
    m_initialCondition =
        m_patern.isEmpty() || m_tokuKbn.startsWith(QLatin1Char('1')) || m_colourTag == QLatin1String("1") ? 2 : 3;
    m_condition = m_initialCondition;
    showInitial();
    setSerialFieldLook(false);
    QEM_PartNoInfoList kept;
    const bool tokuChanged = m_tokuKbn != m_tokuKbnCopy;
    // A changed m_tokuKbn needs a fresh part list. Entries with a non-zero entryFlag are set aside
    // and put back in front of the new result; with flags 0, 1, 0 only the second survives.
    // Re-search mode is off just while searchPartInfo runs and is set again for finish.
    if (tokuChanged) {
        for (const QEM_PartNoInfo& e : partList())
            if (e.entryFlag != 0)
                kept << e;
        partList().clear();
        m_reSearchMode = false;
    }
    searchPartInfo();
    if (tokuChanged) {
        QEM_PartNoInfoList merged = kept;
        merged.append(partList());
        partList() = merged;
        m_reSearchMode = true;
    }
    QApplication::restoreOverrideCursor();
    setKeysEnabled(true);
    finish(ColQuantity - 1);
    showMessage(QStringLiteral("MG501000"));
    return true;
}
