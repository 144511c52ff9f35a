// Value records of the part-name route: a part-name code found by the
// part-name searches, and a part picked on an exploded diagram.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One part-name code: code, name, the figures (four characters each) in
// which it occurs, in the order found, and the two-digit quantity that the
// part-name input shows for it.
struct LCG307001 {
    QString code;
    QString name;
    QList<QByteArray> figures;
    QString quantity;
};

// A part picked on the exploded diagram. kind 3: the reference is a
// part-name code; any other kind: a part number (a standard part).
struct DiagramSelectionRow {
    QString figureNo;
    QString reference;
    QString name;
    int quantity = 0;
    int kind = 0;
};
