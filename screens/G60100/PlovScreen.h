// What the screens of the technical (PLOV) catalogue line share: their
// menu numbers, the common menu items (back, business menu, hard copy,
// help), the path look-up of the catalogue files with the data set in
// use, the data-set filter of catalog.csv rows, the line breaking of table
// cells, and the fatal error of a catalogue list that cannot be located.
#pragma once

#include "WindowBaseController.h"

#include <QString>
#include <QStringList>

struct PlovCatalogRecord;

class PlovScreenCtrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit PlovScreenCtrl(WindowBase* window);

    enum MenuId { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 10 };
    enum CommonItem { ItemPrevious = 34, ItemStart = 35, ItemHardCopy = 55, ItemHelp = 74 };

    // Breaks the text into lines so that the part of a line before each of
    // its characters holds at most limit bytes of the 8-bit text (a line of
    // single-byte characters thus takes limit + 1 of them); existing line
    // breaks stay, empty lines and a final line break go.
    static QString wrapCellText(const QString& text, int limit);
    static int lineCount(const QString& wrapped) { return int(wrapped.count(QLatin1Char('\n'))) + 1; }
    // Index 0, 1 or 2 of a catalog.csv data-set key ("T1" ... "T3", any
    // case); -1 for any other text.
    static int datasetIndex(const QString& key);
    // True when the row's data set (field 9) is one of the configured ones.
    static bool offered(const QStringList& row, const int flags[3]);

protected:
    // The menu bar's "戻る" and "印刷" and "ヘルプ" menus with the items
    // the screen has (back, and the business menu when withStart).
    void addCommonMenus(bool withStart);
    // Items 34, 35, 55 and 74; false for any other item.
    bool commonMenuItem(int itemId);
    // The function key and the menu item of the same action.
    void setKeyEnabled(int key, int itemId, bool on);

    // The path of a catalogue file of the data set in use ("" when it is
    // not available).
    static QString plovFile(const QString& id, const QString& catalogue = QString(),
                            const QString& entry = QString(), int number = 0);
    // The first chosen catalogue; null when none was handed over.
    static const PlovCatalogRecord* firstCatalog();
    // A catalogue list cannot be located: the program's fatal error.
    [[noreturn]] static void missingList(int line);
};
