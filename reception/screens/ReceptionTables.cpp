/*
 * Holds the captions of the reception and restore screens as plain constant rows and turns them
 * into key, title and menu tables on demand. installMbox or installBack only hands a builder to
 * CScreensDefinition; the work is done when that builder is called. Each builder first copies the
 * help display's rows from the full viewer tables, then adds the rows of its own program. Captions
 * are translated while the tables are built, so building them anew picks up the translation in
 * force at that time.
 */
#include "ReceptionTables.h"

#include "ScreensDefinition.h"

#include <QCoreApplication>

namespace {

// A screen's row: its title, the number of keys, the key captions as
// "key=caption" pairs, and the menu entries as "id=caption" pairs.
struct Row {
    const char* screen;
    const char* title;
    int keys;
    const char* const* captions;   // null-terminated
    const char* const* menus;      // null-terminated
};

// A lone null ends the loop in addRows at once: the screen still gets its row of twelve keys, all
// with empty captions, and no menu entries.
const char* const kG91200Keys[] = {nullptr};
const char* const kG91200Menus[] = {nullptr};
const char* const kG91210Keys[] = {"2=F2戻る", "8=F8ＣＤリカバリ", "10=F10データ受信", nullptr};
const char* const kG91210Menus[] = {"MN100=機能", "MN101=戻る(F2)", "MN102=ＣＤリカバリ(F8)", "MN103=データ受信(F10)",
                                    "MN200=戻る", "MN201=終了(ESC)", "MN300=印刷", "MN302=画面ハードコピー",
                                    "MN500=ヘルプ", "MN501=ヘルプ", nullptr};
const char* const kG91220Keys[] = {"2=F2キャンセル", "10=F10実行", nullptr};
const char* const kG91220Menus[] = {"MN100=機能", "MN101=キャンセル(F2)", "MN102=実行(F10)", "MN200=戻る",
                                    "MN201=終了(ESC)", "MN300=印刷", "MN302=画面ハードコピー", "MN500=ヘルプ",
                                    "MN501=ヘルプ", nullptr};
const char* const kG91400Keys[] = {"2=F2戻る", "10=F10実行", nullptr};
const char* const kG91400Menus[] = {"MN100=機能", "MN101=戻る(F2)", "MN102=実行(F10)", "MN200=戻る",
                                    "MN201=終了(ESC)", "MN300=印刷", "MN302=画面ハードコピー", "MN500=ヘルプ",
                                    "MN501=ヘルプ", nullptr};

const Row kMboxRows[] = {
    {"G91200", "データ受信", 12, kG91200Keys, kG91200Menus},
    {"G91210", "データ受信", 12, kG91210Keys, kG91210Menus},
    {"G91220", "ＣＤリカバリ", 12, kG91220Keys, kG91220Menus},
};
const Row kBackRows[] = {
    {"G91400", "リカバリ", 12, kG91400Keys, kG91400Menus},
};

// Looks up the caption with the screen id as the disambiguation, so that one caption can be
// translated differently on two screens. Without a translation Qt gives the source text back;
// before there is an application object the text is returned as it is.
QString tr8(const char* context, const QString& text, const QString& screen)
{
    if (text.isEmpty() || !QCoreApplication::instance())
        return text;
    const QByteArray source = text.toUtf8();
    const QByteArray note = screen.toUtf8();
    return QCoreApplication::translate(context, source.constData(), note.constData());
}

// The help display's rows as the viewer carries them.
void addHelpRows(CFButtons& fbuttons, CMenus& menus)
{
    const QString help = QStringLiteral("G80400");
    CFButtons viewerKeys;
    viewerKeys.loadAll();
    // A new definition is made from the labels, as the one found comes from the local viewerKeys
    // table. value() gives an empty text for a label beyond the end of the list.
    if (const CFButtonDefinition* set = viewerKeys.find(help)) {
        const QStringList& l = set->labels();
        fbuttons.insert(help, new CFButtonDefinition(set->nbButtons(), l.value(0), l.value(1), l.value(2), l.value(3),
                                                     l.value(4), l.value(5), l.value(6), l.value(7), l.value(8),
                                                     l.value(9), l.value(10), l.value(11)));
    }
    CMenus viewerMenus;
    viewerMenus.loadAll();
    for (int menu = 1; menu <= 5; ++menu)
        for (int item = 0; item <= 9; ++item) {
            // Tries each id from MN100 to MN509, the item padded to two digits: menu 3 and item 2
            // give MN302. Ids without a caption in the viewer are passed over.
            const QString id = QStringLiteral("MN%1%2").arg(menu).arg(item, 2, 10, QLatin1Char('0'));
            if (const QString* caption = viewerMenus.find(help, id))
                menus.add(help, id, new QString(*caption));
        }
}

template <size_t N>
void addRows(const Row (&rows)[N], CFButtons& fbuttons, CTitles& titles, CMenus& menus)
{
    for (const Row& row : rows) {
        const QString screen = QString::fromLatin1(row.screen);
        QString labels[12];
        for (const char* const* c = row.captions; *c; ++c) {
            const QString entry = QString::fromUtf8(*c);
            // The first "=" splits the entry: "10=F10実行" is key 10 and goes to labels[9]. A key
            // outside 1 to 12 is dropped, since it would index past the array.
            const int eq = int(entry.indexOf(QLatin1Char('=')));
            const int key = entry.left(eq).toInt();
            if (key >= 1 && key <= 12)
                labels[key - 1] = tr8("CFButtons", entry.mid(eq + 1), screen);
        }
        fbuttons.insert(screen, new CFButtonDefinition(row.keys, labels[0], labels[1], labels[2], labels[3], labels[4],
                                                       labels[5], labels[6], labels[7], labels[8], labels[9],
                                                       labels[10], labels[11]));
        // Taking the old title out first lets this program's title stand in place of one the table
        // already holds for the screen.
        titles.remove(screen);
        titles.insert(screen, new QString(tr8("CTitles", QString::fromUtf8(row.title), screen)));
        for (const char* const* m = row.menus; *m; ++m) {
            const QString entry = QString::fromUtf8(*m);
            const int eq = int(entry.indexOf(QLatin1Char('=')));
            menus.add(screen, entry.left(eq), new QString(tr8("CMenus", entry.mid(eq + 1), screen)));
        }
    }
}

void buildMbox(CFButtons& fbuttons, CTitles& titles, CMenus& menus)
{
    addHelpRows(fbuttons, menus);
    addRows(kMboxRows, fbuttons, titles, menus);
}

void buildBack(CFButtons& fbuttons, CTitles& titles, CMenus& menus)
{
    addHelpRows(fbuttons, menus);
    addRows(kBackRows, fbuttons, titles, menus);
}

} // namespace

namespace ReceptionTables {

void installMbox() { CScreensDefinition::setTableBuilder(&buildMbox); }
void installBack() { CScreensDefinition::setTableBuilder(&buildBack); }

} // namespace ReceptionTables
