/*
 * Gives the catalogue screens their shared table-text wrapping, data-set filter, common menu items
 * and access to the chosen catalogue. A screen handles its own item numbers and passes others to
 * commonMenuItem(), which ends in the virtual escapePressed() or homePressed(), so the screen
 * itself decides what leaving means. The chosen catalogues and the data-set key are read from the
 * CommonData singleton, which must be filled before plovFile() or firstCatalog() is used.
 */
#include "PlovScreen.h"

#include "ButtonBar.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"

#include "CommonData.h"
#include "FileSettings.h"
#include "QemException.h"

#include "Codec.h"

PlovScreenCtrl::PlovScreenCtrl(WindowBase* window) : WindowBaseController(window) {}

QString PlovScreenCtrl::wrapCellText(const QString& text, int limit)
{
    if (text.size() <= 1)
        return text;
    QString out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int l = 0; l < lines.size(); ++l) {
        const QString& line = lines.at(l);
        int start = 0;
        for (int i = 1; i < line.size(); ++i) {
            // Never between the two halves of a surrogate pair.
            if (line.at(i).isLowSurrogate())
                continue;
            // The width is tested without character i, so with limit 35 and single-byte text the
            // test first succeeds at i = 36, and the finished line holds 36 characters.
            if (kaldor::byteWidth(line.mid(start, i - start)) > limit) {
                out += line.mid(start, i - start) + QLatin1Char('\n');
                start = i;
            }
        }
        out += line.mid(start);
        if (l + 1 < lines.size())
            out += QLatin1Char('\n');
    }
    // One pass turns three breaks in a row into two, hence the loop.
    while (out.contains(QLatin1String("\n\n")))
        out.replace(QLatin1String("\n\n"), QLatin1String("\n"));
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

int PlovScreenCtrl::datasetIndex(const QString& key)
{
    const QString k = key.trimmed().toUpper();
    for (int n = 0; n < 3; ++n)
        if (k == QStringLiteral("T%1").arg(n + 1))
            return n;
    return -1;
}

// A row with fewer than ten fields yields an empty key and index -1; the n >= 0 test then keeps
// flags from being read out of range.
bool PlovScreenCtrl::offered(const QStringList& row, const int flags[3])
{
    const int n = datasetIndex(row.value(9));
    return n >= 0 && flags[n];
}

void PlovScreenCtrl::addCommonMenus(bool withStart)
{
    kmainmenus::addCommonMenus(*this, kmainmenus::WithHelp400 | (withStart ? kmainmenus::WithStart : 0));
}

bool PlovScreenCtrl::commonMenuItem(int itemId)
{
    switch (itemId) {
    case ItemPrevious:
        escapePressed();
        return true;
    case ItemStart:
        homePressed();
        return true;
    default:
        return kmainmenus::hardCopyOrHelp(*this, itemId, ItemHelp);
    }
}

void PlovScreenCtrl::setKeyEnabled(int key, int itemId, bool on)
{
    if (ButtonBar* keys = getButtonBar())
        keys->setButtonEnabled(key, on);
    if (MenuBar* menus = getMenuBar())
        menus->setItemEnabled(FunctionMenu, itemId, on);
}

QString PlovScreenCtrl::plovFile(const QString& id, const QString& catalogue, const QString& entry, int number)
{
    return FileSettings().getPlovFileName(id, CommonData::instance()->plovDatasetKey, catalogue, entry, number);
}

// The pointer leads into the shared list itself, so it must not be kept across a clear or append
// of plovCatalogs.
const PlovCatalogRecord* PlovScreenCtrl::firstCatalog()
{
    const QList<PlovCatalogRecord>& list = CommonData::instance()->plovCatalogs;
    return list.isEmpty() ? nullptr : &list.first();
}

void PlovScreenCtrl::missingList(int line)
{
    throw QEM_Exception(5001, line, QStringLiteral("PlovScreen"),
                        QStringLiteral("データファイルをオープンできない(CD-ROM装置等異常の可能性もある)."));
}
