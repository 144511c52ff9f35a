#include "GroupScreens.h"

#include "CommonData.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBaseController.h"

#include "qem_src0.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace groupscreens {

void setUpListTable(WindowBaseController& ctrl, Table2* table, int selectionMode, const QStringList& labels,
                    int widthFirst)
{
    table->setNumRows(0);
    table->setNumCols(labels.size());
    ctrl.createSpecialTableHandler(table, selectionMode);
    table->setColumnLabels(labels);
    for (int c = 0; c < labels.size(); ++c) {
        table->setColumnReadOnly(c, true);
        table->setColumnStretchable(c, c == labels.size() - 1);
    }
    table->setColumnWidth(0, widthFirst);
}

void appendRow(Table2* table, const QStringList& texts, int alignment)
{
    const int r = table->numRows();
    table->setNumRows(r + 1);
    for (int c = 0; c < texts.size() && c < table->numCols(); ++c) {
        table->setItem(r, c, new FormattedTableItem(table, QTableItem::WhenCurrent, QString(), alignment));
        table->setText(r, c, texts.at(c));
    }
}

void followFocus(Table2* table, QObject* watched, QEvent* event)
{
    if (!table)
        return;
    if (event->type() == QEvent::FocusIn && watched == table)
        table->setHighlightCurrentLine(true);
    else if (event->type() == QEvent::FocusOut && (watched == table || qobject_cast<QLineEdit*>(watched)))
        table->setHighlightCurrentLine(false);
}

bool partNameCodeDataExists()
{
    const CommonData* d = CommonData::instance();
    QString name;
    file_settings_getmstfilename(&name, QStringLiteral("F041"), d->catalogCDList.value(0), d->cdNoList.value(0));
    return !name.isEmpty();
}

QList<int> selectedRows(WindowBaseController& ctrl, Table2* table)
{
    SpecialTableHandler* h = ctrl.getSpecialTableHandler(table);
    QList<int> rows = h ? h->selectedRows : QList<int>();
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace groupscreens
