/*
 * Turns constant tables of packed strings into the function-key bars and menus of the screens and
 * adjusts the screen titles. The two builders split each row at "|", take the translation comment
 * off each entry, look the caption up in the current translation and insert the result under the
 * screen's id. Captions are translated while the tables are built and stored as finished text, so
 * another language shows only after a new build. That is why the build function itself is handed
 * to CScreensDefinition, and not a finished set of tables.
 */
#include "SetupTables.h"

#include "ScreensDefinition.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// One function-key set: the number of keys the bar shows, the translation
// comment of its captions, and the captions separated by "|". Each caption
// begins with the name of its key ("F2戻る"); "F9=　" gives the key F9 the
// caption behind "=". A caption with a comment of its own ends in
// "@comment".
struct KeySet {
    // The id under which the set is inserted; it is read as Latin-1, while the comment and the
    // captions are read as UTF-8.
    const char* screen;
    // At most 12, the number of labels that buildKeys has room for; a caption for a key above this
    // number is dropped.
    int keys;
    const char* comment;
    // Each caption is also the source text of its translation, key name included: "F2戻る" is looked
    // up as a whole. When a character is changed here, the lookup misses and the caption appears
    // untranslated until the translation has the same source text.
    const char* captions;
};

// A key that no caption names stays blank: G30710 has eight keys and captions for F1, F2, F6 and
// F8, so F3, F4, F5 and F7 are empty. The row of G91200 has no captions and gives twelve blank
// keys.
const KeySet kKeySets[] = {
    {"G30710", 8, "G30710", "F1クリア|F2戻る|F6全選択|F8設定完了"},
    {"G80400", 8, "G80400", "F8閉じる"},
    {"G90100", 12, "G90100",
     "F2業務メニュー|F3環境設定|F4セットアップ|F5エリア･言語|F6Gコード|F7スクリーン|F8Fコピー|F9=　"
     "|F10Price@G90100:F|F11Intf@G90100:F"},
    {"G90200", 12, "G90200", "F2メニュー|F4データ受信|F10実行"},
    {"G90210", 12, "G90210", "F2メニュー|F8システム環境|F10設定完了"},
    {"G90220", 8, "G90220", "F2キャンセル|F8設定完了"},
    {"G90300", 8, "G90300", "F2メニュー|F8設定完了"},
    {"G90400", 8, "G90400", "F2メニュー|F6反映|F8抜出"},
    {"G90500", 8, "G90500:F", "F1Clear|F2Menu|F8Exec"},
    {"G90510", 8, "G90510:F", "F2戻る|F6Image|F8Exec"},
    {"G90600", 8, "G90600:F", "F1Clear|F2Menu|F8Exec"},
    {"G90800", 12, "G90800", "F1クリア|F2メニュー|F10更新"},
    {"G90810", 8, "G90810", "F2戻る|F8設定完了"},
    {"G90900", 12, "G90900", "F2メニュー|F10更新"},
    {"G90910", 8, "G90910", "F1クリア|F2キャンセル|F8実行"},
    {"G91000", 12, "G91000:F", "F2メニュー|F5Edit|F6Add|F7Delete|F8Display|F9Release|F10Exec"},
    {"G91010", 12, "G91010:F", "F1Clear|F10Fix"},
    // The dealer-link screens of the main program and the screens of the
    // reception and restore programs: rows that no screen of this program uses.
    {"G91020", 8, "G91020:J", "F2発注|F3見積|F4在庫|F6緊急発注|F7緊急見積|F8緊急在庫"},
    {"G91030", 4, "G91030:J", "F2売上|F3見積|F4在庫"},
    {"G91100", 8, "G91100:J", "F6印刷|F8閉じる"},
    {"G91200", 12, "", ""},
    {"G91210", 12, "G91210", "F2戻る|F8ＣＤリカバリ|F10データ受信"},
    {"G91220", 12, "G91220", "F2キャンセル|F10実行"},
    {"G91400", 12, "G91400", "F2戻る|F10実行"},
    {"G91500", 8, "G91500", "F2メニュー|F8設定完了"},
};

// The menu entries of one screen: "id caption" separated by "|", in the
// order they are entered; an entry with a comment of its own ends in
// "@comment". Menu 1 (functions), 2 (back), 3 (print), 4 or 5 (help).
struct MenuSet {
    const char* screen;
    // The default comment for the lookup of the row's entries. It need not be the screen's own id:
    // G91220 names G91210, so the entries the two screens share use the same translations, and its
    // three differing entries carry "@G91220".
    const char* comment;
    // The id ends at the first blank, so an id cannot contain one, while a caption can.
    const char* entries;
};

// First the rows of G30710, then those of G80400, then all the rest.
const MenuSet kMenuSets[] = {
    {"G30710", "G30710",
     "MN100 機能|MN101 クリア(F1)|MN102 戻る(F2)|MN103 全選択(F6)|MN104 設定完了(F8)|MN105 入力車両情報確認"
     "|MN200 戻る|MN201 前画面へ戻る(ESC)|MN202 業務メニューへ戻る|MN300 印刷|MN302 画面ハードコピー"
     "|MN500 ヘルプ|MN501 ヘルプ"},
    {"G80400", "G80400",
     "MN100 機能|MN101 閉じる(F8)|MN200 戻る|MN201 前画面に戻る(ESC)|MN300 印刷|MN301 帳票印刷|MN302 画面ハードコピー"},
    {"G90100", "G90100",
     "MN100 機能|MN101 業務メニュー(F2)|MN102 エリア･言語(F5)|MN103 環境設定(F3)|MN104 セットアップ(F4)"
     "|MN105 Gコード(F6)|MN106 スクリーン(F7)|MN107 Fコピー(F8)|MN108 プリンタ区分(F9)@G90100:J"
     "|MN109 LOCAL(F9)@G90100:F|MN110 Price(F10)@G90100:F|MN111 Intf(F11)@G90100:F"
     "|MN200 戻る|MN201 業務メニューへ戻る(ESC)|MN300 印刷|MN301 画面ハードコピー"
     "|MN400 ヘルプ|MN401 ヘルプ|MN402 ログ表示"},
    {"G90200", "G90200",
     "MN100 機能|MN101 メニュー(F2)|MN102 データ受信(F4)|MN103 実行(F10)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90210", "G90210",
     "MN100 機能|MN101 メニュー(F2)|MN102 システム環境(F8)|MN103 設定完了(F10)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90220", "G90220",
     "MN100 機能|MN101 キャンセル(F2)|MN102 設定完了(F8)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90300", "G90300",
     "MN100 機能|MN101 メニュー(F2)|MN102 設定完了(F8)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90400", "G90400",
     "MN100 機能|MN101 メニュー(F2)|MN102 反映(F6)|MN103 抜出(F8)|MN200 戻る|MN201 セットアップメニューへ戻る(ESC)"
     "|MN300 印刷|MN301 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90500", "G90500:F",
     "MN100 機能|MN101 クリア(F1)|MN102 メニュー(F2)|MN103 実行(F8)|MN200 戻る|MN201 セットアップメニューへ戻る(ESC)"
     "|MN300 印刷|MN301 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90510", "G90510:F",
     "MN100 機能|MN101 戻る(F2)|MN102 イメージセットアップ(F6)|MN103 完了(F8)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN301 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90600", "G90600:F",
     "MN100 機能|MN101 クリア(F1)|MN102 メニュー(F2)|MN103 実行(F8)|MN200 戻る|MN201 セットアップメニューへ戻る(ESC)"
     "|MN300 印刷|MN301 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90800", "G90800",
     "MN100 機能|MN101 クリア(F1)|MN102 メニュー(F2)|MN103 更新(F10)|MN200 戻る|MN201 セットアップメニュー(ESC)"
     "|MN300 印刷|MN301 画面ハードコピー|MN400 ヘルプ"},
    {"G90810", "G90810",
     "MN100 機能|MN101 戻る(F2)|MN102 設定完了(F8)|MN200 戻る|MN201 前画面に戻る(ESC)"
     "|MN300 印刷|MN301 画面ハードコピー|MN400 ヘルプ"},
    {"G90900", "G90900",
     "MN100 機能|MN101 メニュー(F2)|MN102 更新(F10)|MN200 戻る|MN201 セットアップメニューへ戻る(ESC)"
     "|MN300 印刷|MN301 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G90910", "G90910",
     "MN100 機能|MN101 クリア(F1)|MN102 キャンセル(F2)|MN103 実行(F8)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN301 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
    {"G91000", "G91000:F",
     "MN100 機能|MN101 編集(F5)|MN102 追加(F6)|MN103 削除(F7)|MN104 表示(F8)|MN105 設定解除(F9)|MN106 設定完了(F10)"
     "|MN107 メニュー(F2)|MN200 戻る|MN201 前画面へ戻る(ESC)|MN202 セットアップメニューへ戻る"
     "|MN300 印刷|MN302 画面ハードコピー|MN500 ヘルプ|MN501 ヘルプ"},
    {"G91010", "G91010:F",
     "MN100 機能|MN101 クリア(F1)|MN102 レイアウト確定(F10)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN500 ヘルプ|MN501 ヘルプ"},
    {"G91020", "G91020:J",
     "MN100 機能@G91020|MN101 発注(F2)|MN102 見積(F3)|MN103 在庫(F4)|MN104 緊急発注(F6)|MN105 緊急見積(F7)"
     "|MN106 緊急在庫(F8)|MN200 戻る|MN201 前画面へ戻る(ESC)|MN300 印刷|MN302 画面ハードコピー"
     "|MN500 ヘルプ|MN501 ヘルプ"},
    {"G91030", "G91030:J",
     "MN100 機能|MN101 売上(F2)|MN102 見積(F3)|MN103 在庫(F4)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN500 ヘルプ|MN501 ヘルプ"},
    {"G91100", "G91100",
     "MN100 機能@G91100:J|MN102 閉じる(F8)|MN200 戻る|MN201 前画面に戻る(ESC)|MN300 印刷|MN301 印刷(F6)"
     "|MN302 画面ハードコピー|MN500 ヘルプ|MN501 ヘルプ|MN502 メール"},
    {"G91210", "G91210",
     "MN100 機能|MN101 戻る(F2)|MN102 ＣＤリカバリ(F8)|MN103 データ受信(F10)|MN200 戻る|MN201 終了(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN500 ヘルプ|MN501 ヘルプ"},
    {"G91220", "G91210",
     "MN100 機能@G91220|MN101 キャンセル(F2)@G91220|MN102 実行(F10)@G91220|MN200 戻る|MN201 終了(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN500 ヘルプ|MN501 ヘルプ"},
    {"G91400", "G91400",
     "MN100 機能|MN101 戻る(F2)|MN102 実行(F10)|MN200 戻る|MN201 終了(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN500 ヘルプ|MN501 ヘルプ"},
    {"G91500", "G91500:J",
     "MN100 機能|MN101 メニュー(F2)|MN102 設定完了(F8)|MN200 戻る|MN201 前画面へ戻る(ESC)"
     "|MN300 印刷|MN302 画面ハードコピー|MN400 ヘルプ|MN401 ヘルプ"},
};

// The text in the current translation; the text itself without an
// application object.
QString translated(const char* context, const QString& text, const QString& comment)
{
    // Without an application object no translator is installed, so the source text is the right
    // answer, and an empty caption has nothing to look up.
    if (text.isEmpty() || !QCoreApplication::instance())
        return text;
    // Both byte arrays are named variables because translate takes bare pointers into them, which
    // must stay valid during the call.
    const QByteArray source = text.toUtf8();
    const QByteArray note = comment.toUtf8();
    // A null comment means that the message has none. When no translation is found, translate
    // returns the source text.
    return QCoreApplication::translate(context, source.constData(), note.isEmpty() ? nullptr : note.constData());
}

// Splits "text@comment" into the text and its comment (the default when
// there is none).
QString splitComment(const QString& entry, const QString& fallback, QString* comment)
{
    // The last "@" counts, so a caption may hold an earlier one as text. "F10Price@G90100:F" gives
    // "F10Price" with the comment "G90100:F"; "F2戻る" has no "@" and gets the row's comment.
    const int at = int(entry.lastIndexOf(QLatin1Char('@')));
    *comment = at < 0 ? fallback : entry.mid(at + 1);
    return at < 0 ? entry : entry.left(at);
}

// Builds one bar for each row of kKeySets. The place of a caption within the row does not matter,
// since its key name alone decides which label it fills.
void buildKeys(CFButtons& fbuttons)
{
    for (const KeySet& set : kKeySets) {
        // Made anew for each row, so that no label of the previous screen is left on a key without
        // a caption.
        QString labels[12];
        const QString comment = QString::fromUtf8(set.comment);
        // Skipping empty parts makes an empty caption string yield no entry at all, rather than
        // one entry without a key.
        for (const QString& entry : QString::fromUtf8(set.captions).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            QString own;
            QString caption = splitComment(entry, comment, &own);
            // Counts the length of the key name: the first character is taken as the "F" and the
            // digits after it are passed over. "F10Price" stops at 3, so the key is mid(1, 2) =
            // 10. The text after the key name must not begin with a digit, as it would be read as
            // part of the number.
            int digits = 1;
            while (digits < caption.size() && caption.at(digits).isDigit())
                ++digits;
            const int key = caption.mid(1, digits - 1).toInt();
            if (caption.mid(digits, 1) == QLatin1String("="))
                caption = caption.mid(digits + 1);
            // Keeps the index inside labels: an entry without a number gives key 0 and is ignored.
            if (key >= 1 && key <= set.keys)
                labels[key - 1] = translated("CFButtons", caption, own);
        }
        // All twelve labels are passed whatever the number of keys; those beyond it are empty.
        fbuttons.insert(QString::fromLatin1(set.screen),
                        new CFButtonDefinition(set.keys, labels[0], labels[1], labels[2], labels[3], labels[4],
                                               labels[5], labels[6], labels[7], labels[8], labels[9], labels[10],
                                               labels[11]));
    }
}

// Adds the entries in table order, each heading (MN100, MN200) before its own items; moving an
// entry within a row changes the order in which it is added.
void buildMenus(CMenus& menus)
{
    for (const MenuSet& set : kMenuSets) {
        const QString screen = QString::fromLatin1(set.screen);
        const QString comment = QString::fromUtf8(set.comment);
        for (const QString& entry : QString::fromUtf8(set.entries).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            QString own;
            const QString item = splitComment(entry, comment, &own);
            // "MN101 クリア(F1)" has its blank at index 5: the id is "MN101" and the caption
            // "クリア(F1)". The caption alone is translated.
            const int blank = int(item.indexOf(QLatin1Char(' ')));
            menus.add(screen, item.left(blank), new QString(translated("CMenus", item.mid(blank + 1), own)));
        }
    }
}

} // namespace

namespace SetupTables {

// The keys and menus are filled from the tables above, but the titles are only amended.
void build(CFButtons& fbuttons, CTitles& titles, CMenus& menus)
{
    buildKeys(fbuttons);
    // The old title of G91220 is taken out before the new one goes in, so the two never stand side
    // by side.
    titles.remove(QStringLiteral("G80500"));
    titles.remove(QStringLiteral("G91220"));
    titles.insert(QStringLiteral("G91220"),
                  new QString(translated("CTitles", QStringLiteral("リカバリ"), QStringLiteral("G91220"))));
    buildMenus(menus);
}

// Nothing is built or translated at this point; the captions take the language in force when build
// is called.
void install() { CScreensDefinition::setTableBuilder(&build); }

} // namespace SetupTables
