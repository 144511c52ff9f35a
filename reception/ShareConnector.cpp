/*
 * Connects and disconnects network shares through a replaceable connector and reports failed
 * connections in a message box. Calls go to the connector last installed or, when there is none,
 * to one that looks the share up in the drive table as a folder of this machine. Results are
 * Windows network error numbers, with 0 for success, and the message texts are chosen by the same
 * numbers. The fallback connector remembers one share, the last connected, and disconnecting works
 * on that one.
 */
#include "ShareConnector.h"

#include "MiscUtil.h"

#include "Paths.h"

#include <QFileInfo>

#include <memory>

namespace {

std::unique_ptr<ShareConnector>& installed()
{
    // Never destroyed: still there for a call from an exit handler.
    static std::unique_ptr<ShareConnector>& connector = *new std::unique_ptr<ShareConnector>;
    return connector;
}

// "box/share" of "\\box\share\..." (lower case); "" when it is no UNC name.
QString uncRoot(const QString& name)
{
    // Case, slash direction and anything below the share drop out, so "\\BOX\Data\x" and
    // "//box/data" both give "box/data" and can be compared.
    QString p = name;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.startsWith(QLatin1String("//")))
        return QString();
    const QStringList parts = p.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return QString();
    return (parts.at(0) + QLatin1Char('/') + parts.at(1)).toLower();
}

} // namespace

ShareConnector::~ShareConnector() = default;

// A reference to an installed connector lasts until the next install, which deletes that
// connector.
ShareConnector& ShareConnector::current()
{
    // Never destroyed: still there for a call from an exit handler.
    static MountedShareConnector& mounted = *new MountedShareConnector;
    return installed() ? *installed() : static_cast<ShareConnector&>(mounted);
}

// Takes ownership of connector; a null pointer brings the mounted one back into use.
void ShareConnector::install(ShareConnector* connector) { installed().reset(connector); }

// Makes no connection of its own: access is judged by what this process may do with the folder, so
// user and password play no part.
int MountedShareConnector::addConnection(const QString& remoteName, const QString& user, const QString& password)
{
    Q_UNUSED(user);
    Q_UNUSED(password);
    const QString root = uncRoot(remoteName);
    if (root.isEmpty())
        return 67;                                  // ERROR_BAD_NET_NAME
    const QString folder = kaldor::DriveTable::instance().shareFolder(root);
    if (folder.isEmpty())
        return 67;
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        return 1203;                                // ERROR_NO_NET_OR_BAD_PATH
    if (!info.isReadable() || !info.isExecutable())
        return 5;                                   // ERROR_ACCESS_DENIED
    // Compared after the folder checks, so a share whose folder has gone reports 1203 even when it
    // is still remembered as connected.
    if (m_connected == root)
        return 85;                                  // ERROR_ALREADY_ASSIGNED
    m_connected = root;
    return 0;
}

int MountedShareConnector::cancelConnection(const QString& name)
{
    const QString root = uncRoot(name);
    if (root.isEmpty() || root != m_connected)
        return 2250;                                // ERROR_NOT_CONNECTED
    m_connected.clear();
    return 0;
}

// A number without a text here, such as 2250, gives an empty string, for which connectShare
// returns false without showing a box.
QString shareErrorText(int code)
{
    switch (code) {
    case 5:
        return QStringLiteral("ネットワーク資源へのアクセスが拒否されました。");
    case 66:
        return QStringLiteral("ローカルデバイスの種類とネットワーク資源の種類が一致しません");
    case 67:
        return QStringLiteral("lpRemoteName で指定した値を、どのネットワーク資源のプロバイダも受け付けません。\n"
                              "資源の名前が無効か、指定した資源が見つかりません。");
    case 86:
        return QStringLiteral("指定したパスワードが無効です。");
    case 170:
        return QStringLiteral("ルーターまたはプロバイダがビジー（ おそらく初期化中）です。\n"
                              "この関数をもう一度呼び出してください。");
    case 1200:
        return QStringLiteral("lpLocalName で指定した値が無効です。");
    case 1202:
        return QStringLiteral("lpLocalName で指定したデバイスのエントリは既にユーザープロファイル内に存在します。");
    case 1203:
        return QStringLiteral("ネットワークコンポーネントが開始されていないか、指定した名前が利用できないために、"
                              "操作を行えませんでした。");
    case 1204:
        return QStringLiteral("lpProvider で指定した値がどのプロバイダとも一致しません");
    case 1205:
        return QStringLiteral("恒久的な接続を処理するためのユーザープロファイルを開くことができません。");
    case 1206:
        return QStringLiteral("ユーザープロファイルの形式が正しくありません。");
    case 1208:
        return QStringLiteral("ネットワーク固有のエラーが発生しました。エラーの説明を取得するには、"
                              "WNetGetLastError 関数を使います。");
    case 1219:
        return QStringLiteral("信任状の供給されたセットと既存のものと対立しています。");
    case 1222:
        return QStringLiteral("ネットワークに接続されていません");
    case 1223:
        return QStringLiteral("ネットワーク資源のプロバイダのいずれかでユーザーがダイアログボックスを\n"
                              "使って接続操作を取り消したか、接続先の資源が接続操作を取り消しました。");
    default:
        return QString();
    }
}

bool connectShare(const QString& share, const QString& user, const QString& password)
{
    const int code = ShareConnector::current().addConnection(share, user, password);
    // 85 means the share is already connected, so connecting twice in a row succeeds both times.
    if (code == 0 || code == 85)
        return true;
    const QString text = shareErrorText(code);
    if (!text.isEmpty())
        MiscUtil::messageBox(QMessageBox::Critical, QStringLiteral("Error"), text);
    return false;
}

// With the mounted connector a second call for the same share gives false, because the first one
// made it forget the share.
bool disconnectShare(const QString& name) { return ShareConnector::current().cancelConnection(name) == 0; }
