/*
 * Fills a table of error texts once, when the catalogue object is made, and builds the fatal-error
 * box's texts from it. An exception's numeric code is turned into a key, the key is looked up in
 * the hash, and the result is joined with the exception's other fields as rich text. A single heap
 * object is shared through a file-level pointer, which the accessor, the explicit deletion and the
 * destructor keep in step, so a later request after deletion builds a fresh catalogue.
 */
#include "ExceptionMessages.h"

#include "QemException.h"

#include <QCoreApplication>

namespace {
ExceptionMessages* g_catalogue = nullptr;

QString trText(const char* text) { return QCoreApplication::translate("ExceptionMessages", text); }
} // namespace

ExceptionMessages* ExceptionMessages::instance()
{
    if (!g_catalogue)
        g_catalogue = new ExceptionMessages();
    return g_catalogue;
}

bool ExceptionMessages::exists() { return g_catalogue != nullptr; }

void ExceptionMessages::deleteInstance()
{
    delete g_catalogue;
    g_catalogue = nullptr;
}

// The text is translated here and stored in its final form, so a translator installed after the
// first instance() call changes no entry. A key entered twice would keep its last text in the hash
// but stand twice in m_order, and count() would then differ from the length of keys().
void ExceptionMessages::add(const char* key, const char* text)
{
    const QString k = QString::fromLatin1(key);
    m_texts.insert(k, trText(text));
    m_order.append(k);
}

ExceptionMessages::ExceptionMessages() : QObject(nullptr)
{
    add("EX00000", "サンプルエラー");
    add("EX01234", "(1234)サンプルエラー");
    // This key has no "EX" prefix, so keyOf() cannot produce it; it is reached by passing the key
    // itself to lookup(). The next entry gives the same text to code 9000.
    add("SYS9000", "システム異常です。");
    add("EX09000", "システム異常です。");
    // The data-file engine.
    add("EX05001", "データファイルをオープンできない(CD-ROM装置等異常の可能性もある).");
    add("EX05002", "データファイルをクローズできない.");
    add("EX05003", "データファイルをリードできない(CD-ROM装置等異常の可能性もある).");
    add("EX05004", "インデックスファイルをオープンできない(CD-ROM装置等異常の可能性もある).");
    add("EX05005", "インデックスファイルをクローズできない.");
    add("EX05006", "インデックスファイルをリードできない(CD-ROM装置等異常の可能性もある).");
    add("EX05007", "イメージファイルをオープンできない(CD-ROM装置等異常の可能性もある).");
    add("EX05008", "イメージファイルをクローズできない.");
    add("EX05009", "イメージファイルをリードできない(CD-ROM装置等異常の可能性もある).");
    add("EX05010", "イメージファイルの読込み位置が不正.");
    add("EX05011", "指定されたファイルを作成できない.");
    add("EX05012", "指定されたファイルに全件書込めない.");
    add("EX05013", "出力バッファのサイズが不足している.");
    add("EX05014", "データファイルとインデックスファイルが一致しない.");
    add("EX05015", "レコード長が不正.");
    add("EX05016", "キー位置が不正.");
    add("EX05017", "インデックスの種類が不正.");
    add("EX05018", "キー長が不正.");
    add("EX05019", "キーの範囲が不正.");
    add("EX05020", "イメージバッファのサイズが不足している.");
    add("EX05021", "コードテーブルのサイズが不足している.");
    add("EX05022", "オープンできるファイルの数を超えた.");
    add("EX05023", "ファイルをオープンできない(CD-ROM装置等異常の可能性もある).");
    add("EX05024", "ファイルをクローズできない.");
    add("EX05025", "ファイルハンドルが不正.");
    add("EX05026", "ファイルをリードできない(CD-ROM装置等異常の可能性もある).");
    add("EX05027", "ファイルをシークできない.");
    add("EX05028", "ファイルの終わりを越えてシークした.");
    add("EX05029", "シークの起点が不正.");
    add("EX05030", "レコード件数が不正.");
    add("EX05031", "イラスト番号が不正.");
    add("EX05032", "ドライブが不正.");
    add("EX05033", "セクタ数が不正.");
    add("EX05034", "ＣＤ－ＲＯＭを読み込めない(CD-ROM装置等異常の可能性もある).");
    add("EX05035", "メモリの確保に失敗しました。");
    add("EX05036", "ライブラリをロードできない.");
    add("EX05037", "キーの種類が不正.");
    // The catalogue CD checks.
    add("EX01001", "ＣＤドライブに最新のＣＤをセットして下さい。");
    add("EX01002", "データが更新されています。業務メニューに戻り，セットアップ処理をして下さい。");
    add("EX01003", "ＣＤドライブにＣＤがセットされていません。");
    add("EX01004", "ＣＤドライブにセットされているＣＤが違います。");
    add("EX01005", "このＣＤには収録されていません。");
    add("EX01006", "最新のデータをセットアップして下さい。");
    add("EX01007", "ＣＤドライブに最新のフレームＣＤをセットして下さい。");
    add("EX01008", "フレームデータが更新されています。業務メニューに戻り，セットアップ処理をして下さい。");
    add("EX01009", "ＣＤドライブにセットされているフレームＣＤが違います。");
    add("EX01010", "このフレームＣＤには収録されていません。");
    add("EX01011", "最新のフレームデータをセットアップして下さい。");
    add("EX02000", "セットアップミスです。セットアップ処理を行って下さい。");
    // Missing input.
    add("EX06000", "指定類別(VIN)が入力されていません。");
    add("EX06001", "カタログコードが入力されていません。");
    add("EX06002", "品名コード・品名どちらも入力されていません。");
}

ExceptionMessages::~ExceptionMessages()
{
    // Keeps exists() truthful when the object is destroyed by another way than deleteInstance().
    if (g_catalogue == this)
        g_catalogue = nullptr;
}

// Pads with zeros to five digits: 5001 gives "EX05001" and 0 gives "EX00000". A longer code is not
// cut, so 123456 gives "EX123456", which has no entry.
QString ExceptionMessages::keyOf(int code) { return QString::asprintf("EX%05d", code); }

QString ExceptionMessages::lookup(const QString& key) const
{
    qDebug("msgid: %s", qPrintable(key));
    // constFind leaves the table unchanged for an unknown key, so a failed look-up does not alter
    // count().
    const auto it = m_texts.constFind(key);
    return it == m_texts.constEnd() ? QStringLiteral("*UNKNOWN ERRID*") : it.value();
}

QString ExceptionMessages::detailText(const QEM_Exception& e) const
{
    // The four values go in with one arg() call, so a "%1" inside the file name or message is not
    // taken for a placeholder.
    return QStringLiteral("<B>code</B>=%1<br><B>filename</B>=%2 (<B>line=</B>%3)<br>%4")
               .arg(QString::number(e.code), e.file, QString::number(e.line), e.message)
           + QStringLiteral("<br>") + lookup(keyOf(e.code));
}

QString ExceptionMessages::userText(const QEM_Exception& e) const
{
    return QStringLiteral("<B>code</B>=%1<br>").arg(e.code) + QStringLiteral("<br>")
           + trText("画面を印刷し、問合せ窓口へお問い合せください。");
}

QString ExceptionMessages::printButtonText() { return trText("画面印刷"); }

QString ExceptionMessages::endButtonText() { return trText("終了"); }
