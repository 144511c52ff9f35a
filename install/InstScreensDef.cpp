/*
 * Supplies the wizard's titles, messages and window icon by id. The Japanese source texts sit in
 * static tables, and the table classes copy them into hashes when they are constructed,
 * translating each one on the way. Lookups after that read only the hashes, so a translator has to
 * be installed before the tables are built to have an effect. An unknown id gives an empty string
 * and a warning in the log instead of a failure.
 */
#include "InstScreensDef.h"

#include <QCoreApplication>

namespace {
CInstScreensDef* g_instance = nullptr;

struct Text {
    const char* id;
    const char* text;
};

// QT_TRANSLATE_NOOP only marks a literal for extraction and leaves it untranslated; the lookup
// happens in fill. The context named here must equal the one the constructor passes to fill, or
// the translation is not found.
const Text kTitles[] = {
    {"G91310", QT_TRANSLATE_NOOP("CTitles", "カルドル電子カタログシステム インストール")},
};

// The source text is itself the key into the translation files, so rewording an entry here
// detaches it from its existing translations. Texts with %1 are handed out with the placeholder
// still in place, and the caller has to fill it in, for example the megabytes needed in MG913014.
// Ids must be unique, as a later entry would replace an earlier one.
const Text kMessages[] = {
    {"MG913001", QT_TRANSLATE_NOOP("CMessages", "このプログラムは、カルドル電子カタログシステムをコンピュータにインストールします。\n"
                 "続行するには、[次へ]をクリックしてください。\n\n"
                 "インストールを中止するには、[キャンセル]をクリックしてください。")},
    {"MG913002", QT_TRANSLATE_NOOP("CMessages", "ただいま、構成確認中です。\r\nしばらくお待ちください。")},
    {"MG913003", QT_TRANSLATE_NOOP("CMessages", "インストールするシステム区分を選択し、[次へ]をクリックしてください。")},
    {"MG913004", QT_TRANSLATE_NOOP("CMessages", "インストールするシステム環境を選択し、[次へ]をクリックしてください。")},
    {"MG913005", QT_TRANSLATE_NOOP("CMessages", "次のドライブにインストールします。\n"
                 "このドライブへインストールするには[次へ]をクリックしてください。\n"
                 "別のドライブへインストールする場合は、ドライブを変更し[次へ]をクリックしてください。")},
    {"MG913006", QT_TRANSLATE_NOOP("CMessages", "ただいま、ファイルのコピー中です。しばらくお待ちください。")},
    {"MG913007", QT_TRANSLATE_NOOP("CMessages", "ただいま、ショートカットアイコンを登録中です。\nしばらくお待ちください。")},
    {"MG913008", QT_TRANSLATE_NOOP("CMessages", "セットアップファイルコピーを行いますか？\n"
                 "コピーを行う場合は[はい]、行わない場合は[いいえ]を選択し\n[次へ]をクリックしてください。")},
    {"MG913009", QT_TRANSLATE_NOOP("CMessages", "セットアップファイルが格納されたドライブを選択し\n[次へ]をクリックしてください。")},
    {"MG913010", QT_TRANSLATE_NOOP("CMessages", "背景画像を選択しますか？\n（サポート形式　JPEG、BMP、PNG）")},
    {"MG913011", QT_TRANSLATE_NOOP("CMessages", "[参照]ボタンをクリックし、背景画像を選択してください。")},
    {"MG913012", QT_TRANSLATE_NOOP("CMessages", "カルドル電子カタログシステムのインストールが完了しました。")},
    {"MG913013", QT_TRANSLATE_NOOP("CMessages", "既にカルドル電子カタログシステムがインストールされています。\n"
                 "上書きインストールを実行するには、[次へ]をクリックしてください。\n\n"
                 "インストールを中止するには、[ｷｬﾝｾﾙ]をクリックしてください。")},
    {"MG913014", QT_TRANSLATE_NOOP("CMessages", "ディスクの空き容量が不足しています。\n（インストールを行うには最低%1MB必要です）\n\n"
                 "インストールを中止するには、[ｷｬﾝｾﾙ]をクリックしてください。")},
    {"MG913023", QT_TRANSLATE_NOOP("CMessages", "インストールするＷＥＸシステムを選択し、[次へ]をクリックしてください。")},
    {"MG913024", QT_TRANSLATE_NOOP("CMessages", "※現在は「%1」が選択されています。")},
    {"MB913001", QT_TRANSLATE_NOOP("CMessages", "     インストールを中止しますか？          ")},
    {"MB913002", QT_TRANSLATE_NOOP("CMessages", "     該当ファイルが見つかりません。          ")},
    {"MB913003", QT_TRANSLATE_NOOP("CMessages", "サーバの設定が参照できません。\nインストールをキャンセルして、ネットワークドライブの\n"
                 "設定を確認してください。")},
    {"ME913001", QT_TRANSLATE_NOOP("CMessages", "旧システムの退避ができません。\n退避フォルダが使用中の可能性があります。")},
    {"ME913002", QT_TRANSLATE_NOOP("CMessages", "ファイルコピーエラー\n\"%1\" が見つかりません。")},
    {"ME913003", QT_TRANSLATE_NOOP("CMessages", "     インストールに失敗しました。          ")},
    {"ME913004", QT_TRANSLATE_NOOP("CMessages", "\"%1\" が見つかりません。")},
    {"ME913005", QT_TRANSLATE_NOOP("CMessages", "     ショートカットの作成に失敗しました。          ")},
};

// The source texts are UTF-8 literals, marked for the gathering of the
// installer's texts under the context they are translated in; the
// translation of the running language replaces them when it has them.
template <size_t N>
void fill(QHash<QString, QString>* table, const Text (&texts)[N], const char* context)
{
    // The array length is deduced from the table, so a new row is picked up without a count to
    // maintain. Without a matching translation, translate() returns the source text, so every id
    // gets an entry either way.
    for (const Text& t : texts)
        table->insert(QLatin1String(t.id), QCoreApplication::translate(context, t.text));
}

} // namespace

namespace inst {

CTitles::CTitles() { fill(&m_texts, kTitles, "CTitles"); }

// The flag tells an unknown id apart from an entry whose text is empty. It is written
// unconditionally, so the pointer must not be null.
QString CTitles::value(const QString& id, bool* found) const
{
    const auto it = m_texts.constFind(id);
    *found = it != m_texts.constEnd();
    return *found ? *it : QString();
}

CMessages::CMessages() { fill(&m_texts, kMessages, "CMessages"); }

QString CMessages::value(const QString& id, bool* found) const
{
    const auto it = m_texts.constFind(id);
    *found = it != m_texts.constEnd();
    return *found ? *it : QString();
}

} // namespace inst

CInstScreensDef* CInstScreensDef::instance()
{
    if (!g_instance)
        g_instance = new CInstScreensDef;
    return g_instance;
}

// Deleting a null pointer does nothing, so calling this before the first instance() is harmless.
// Pointers obtained from instance() earlier are invalid afterwards.
void CInstScreensDef::destroy()
{
    delete g_instance;
}

CInstScreensDef::~CInstScreensDef()
{
    // With the pointer cleared, the next instance() call builds a new object instead of returning
    // the deleted one.
    if (g_instance == this)
        g_instance = nullptr;
}

QString CInstScreensDef::getTitle(const QString& screenId) const
{
    bool found = false;
    const QString t = m_titles.value(screenId, &found);
    if (!found)
        qWarning("CInstScreensDef::getTitle: unknown screenName: %s", qPrintable(screenId));
    return t;
}

QString CInstScreensDef::getMessage(const QString& messageId) const
{
    bool found = false;
    const QString t = m_messages.value(messageId, &found);
    if (!found)
        qWarning("CInstScreensDef::getMessage: unknown msgID: %s", qPrintable(messageId));
    return t;
}

// The picture is drawn in code from a character grid, so no image file has to be loaded. Each of
// the 16 rows must hold 16 characters, because the loops index the full square.
QImage CInstScreensDef::windowIcon()
{
    // A disc with a downward arrow, one character a pixel.
    static const char* const rows[16] = {
        "................", ".....aaaaaa.....", "...aabbbbbbaa...", "..abbccrrccbba..",
        ".abbccdrrdccbba.", ".abccddrrddccba.", "abccddrrrrddccba", "abcdrrrrrrrrdcba",
        "abcddrrrrrrddcba", "abccddrrrrddccba", ".abccdderddccba.", ".abbccdeedccbba.",
        "..abbcccccccbba.", "...aabbbbbbaa...", ".....aaaaaa.....", "................",
    };
    // A character missing from this table yields 0, which is fully transparent, the same as '.'.
    static const QHash<char, QRgb> colours = {
        {'.', qRgba(0, 0, 0, 0)},        {'a', qRgb(0x10, 0x20, 0x60)}, {'b', qRgb(0x20, 0x40, 0xa0)},
        {'c', qRgb(0x40, 0x70, 0xd0)},   {'d', qRgb(0x80, 0xa8, 0xf0)}, {'e', qRgb(0xff, 0xc0, 0xc0)},
        {'r', qRgb(0xd0, 0x20, 0x20)},   {'f', qRgb(0x90, 0x10, 0x10)}, {'g', qRgb(0xff, 0xff, 0xff)},
    };
    // The lambda runs once, on the first call; later calls return the finished image, whose pixel
    // data QImage shares between copies.
    static const QImage icon = [] {
        // The format needs an alpha channel so that the corners around the disc stay transparent.
        // A new QImage has undefined content, which is why the loops write all 256 pixels, the '.'
        // ones too.
        QImage img(16, 16, QImage::Format_ARGB32);
        // y selects the string and x the character within it: at x 5, y 1 stands 'a', which gives
        // the dark blue rim colour 0x102060.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                img.setPixel(x, y, colours.value(rows[y][x]));
        return img;
    }();
    return icon;
}
