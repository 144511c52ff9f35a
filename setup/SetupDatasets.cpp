/*
 * Supplies component codes, splits data-set values into fields and keeps the area and destination
 * lists in step. The first functions hold no state; ListPairing carries two flags between its
 * calls, each handler raising the other's flag so that a selection made by code is not answered
 * with another.
 */
#include "SetupDatasets.h"

#include <QListWidget>

namespace SetupDatasets {

QStringList componentCodes(int family)
{
    switch (family) {
    case 1:
        return {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
                QStringLiteral("B3"), QStringLiteral("B4"), QStringLiteral("B5"), QStringLiteral("B6"),
                QStringLiteral("B7"), QStringLiteral("B8"), QStringLiteral("B9")};
    case 2: {
        QStringList out;
        for (int i = 1; i <= 9; ++i)
            out << QStringLiteral("F%1").arg(i);
        return out;
    }
    case 3:
        return {QStringLiteral("Y1"), QStringLiteral("Y2"), QStringLiteral("Y3"),
                QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")};
    case 4: return {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")};
    default: return {};
    }
}

QString valueField(const QString& value, int index)
{
    if (value.isEmpty())
        return QStringLiteral("");
    const QStringList fields = value.split(QLatin1Char(','));
    if (index < 0 || index >= fields.size())
        return QStringLiteral("");
    QString f = fields.at(index);
    // For "D,E,1" index 0 gives "D:" and index 2 gives "1", as only the first two fields are
    // drive-like.
    if (index <= 1 && f.size() == 1)
        f += QLatin1Char(':');
    return f;
}

QString satelliteCode() { return QStringLiteral("衛星"); }

QString keyOf(const QString& code) { return code == satelliteCode() ? QStringLiteral("QZ") : code; }

void swapDestinationTexts(QListWidget* destinations)
{
    // Any count other than two leaves the list alone. A second call undoes the first.
    if (!destinations || destinations->count() != 2)
        return;
    const QString first = destinations->item(0)->text();
    destinations->item(0)->setText(destinations->item(1)->text());
    destinations->item(1)->setText(first);
}

void ListPairing::areaSelected(QListWidget* areas, QListWidget* destinations)
{
    destEcho = true;
    if (areaEcho) {
        areaEcho = false;
        return;
    }
    areaEcho = true;
    // Area row 3 selects destination row 1, all others row 0. With area row 2 chosen, an
    // unsuppressed answer from the destination list would move the area back to row 0.
    if (areas && destinations)
        destinations->setCurrentRow(areas->currentRow() == 3 ? 1 : 0);
    areaEcho = false;
}

void ListPairing::destinationSelected(QListWidget* areas, QListWidget* destinations)
{
    areaEcho = true;
    // Raised by areaSelected: this call is the echo, so it uses up the flag and leaves the area as
    // chosen.
    if (destEcho) {
        destEcho = false;
        return;
    }
    if (areas && destinations)
        areas->setCurrentRow(destinations->currentRow() != 0 ? 3 : 0);
    destEcho = false;
}

} // namespace SetupDatasets
