// A part picked on the exploded diagram: the figure it was picked on, its
// element key, its name, its quantity and its element kind (3 part number,
// 4 part-name key, as the illustration book numbers them).
#pragma once

#include <QString>

struct SelectedElement {
    QString prefix;     // figure number (four characters) or ""
    QString key;
    QString name;
    int quantity = 1;
    int kind = 3;
};
