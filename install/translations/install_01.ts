<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CTitles</name>
    <message>
        <source>カルドル電子カタログシステム インストール</source>
        <translation>Kaldor Electronic Parts Catalogue Installation</translation>
    </message>
</context>
<context>
    <name>CMessages</name>
    <message>
        <source>このプログラムは、カルドル電子カタログシステムをコンピュータにインストールします。
続行するには、[次へ]をクリックしてください。

インストールを中止するには、[キャンセル]をクリックしてください。</source>
        <translation>This program installs the Kaldor electronic parts catalogue system on this computer.
Click [Next] to continue.

Click [Cancel] to stop the installation.</translation>
    </message>
    <message>
        <source>ただいま、構成確認中です。&#xd;
しばらくお待ちください。</source>
        <translation>Checking the configuration.
Please wait.</translation>
    </message>
    <message>
        <source>インストールするシステム区分を選択し、[次へ]をクリックしてください。</source>
        <translation>Choose the system kind to install, then click [Next].</translation>
    </message>
    <message>
        <source>インストールするシステム環境を選択し、[次へ]をクリックしてください。</source>
        <translation>Choose the system environment to install, then click [Next].</translation>
    </message>
    <message>
        <source>次のドライブにインストールします。
このドライブへインストールするには[次へ]をクリックしてください。
別のドライブへインストールする場合は、ドライブを変更し[次へ]をクリックしてください。</source>
        <translation>The system will be installed on the drive below.
Click [Next] to install on this drive.
To install on another drive, change the drive and click [Next].</translation>
    </message>
    <message>
        <source>ただいま、ファイルのコピー中です。しばらくお待ちください。</source>
        <translation>Copying files. Please wait.</translation>
    </message>
    <message>
        <source>ただいま、ショートカットアイコンを登録中です。
しばらくお待ちください。</source>
        <translation>Creating the shortcut icons.
Please wait.</translation>
    </message>
    <message>
        <source>セットアップファイルコピーを行いますか？
コピーを行う場合は[はい]、行わない場合は[いいえ]を選択し
[次へ]をクリックしてください。</source>
        <translation>Copy the set-up files?
Choose [Yes] to copy them or [No] not to copy them,
then click [Next].</translation>
    </message>
    <message>
        <source>セットアップファイルが格納されたドライブを選択し
[次へ]をクリックしてください。</source>
        <translation>Choose the drive that holds the set-up files,
then click [Next].</translation>
    </message>
    <message>
        <source>背景画像を選択しますか？
（サポート形式　JPEG、BMP、PNG）</source>
        <translation>Choose your own background images?
(Supported formats: JPEG, BMP, PNG)</translation>
    </message>
    <message>
        <source>[参照]ボタンをクリックし、背景画像を選択してください。</source>
        <translation>Click [Browse] and choose the background images.</translation>
    </message>
    <message>
        <source>カルドル電子カタログシステムのインストールが完了しました。</source>
        <translation>The Kaldor electronic parts catalogue system has been installed.</translation>
    </message>
    <message>
        <source>既にカルドル電子カタログシステムがインストールされています。
上書きインストールを実行するには、[次へ]をクリックしてください。

インストールを中止するには、[ｷｬﾝｾﾙ]をクリックしてください。</source>
        <translation>The Kaldor electronic parts catalogue system is already installed.
Click [Next] to install over it.

Click [Cancel] to stop the installation.</translation>
    </message>
    <message>
        <source>ディスクの空き容量が不足しています。
（インストールを行うには最低%1MB必要です）

インストールを中止するには、[ｷｬﾝｾﾙ]をクリックしてください。</source>
        <translation>There is not enough free disk space.
(The installation needs at least %1 MB.)

Click [Cancel] to stop the installation.</translation>
    </message>
    <message>
        <source>インストールするＷＥＸシステムを選択し、[次へ]をクリックしてください。</source>
        <translation>Choose the WEX system to install, then click [Next].</translation>
    </message>
    <message>
        <source>※現在は「%1」が選択されています。</source>
        <translation>"%1" is chosen now.</translation>
    </message>
    <message>
        <source>     インストールを中止しますか？          </source>
        <translation>Stop the installation?</translation>
    </message>
    <message>
        <source>     該当ファイルが見つかりません。          </source>
        <translation>No set-up files were found.</translation>
    </message>
    <message>
        <source>サーバの設定が参照できません。
インストールをキャンセルして、ネットワークドライブの
設定を確認してください。</source>
        <translation>The server settings cannot be read.
Cancel the installation and check the settings
of the network drive.</translation>
    </message>
    <message>
        <source>旧システムの退避ができません。
退避フォルダが使用中の可能性があります。</source>
        <translation>The previous system cannot be moved aside.
The backup folder may be in use.</translation>
    </message>
    <message>
        <source>ファイルコピーエラー
"%1" が見つかりません。</source>
        <translation>File copy error
"%1" was not found.</translation>
    </message>
    <message>
        <source>     インストールに失敗しました。          </source>
        <translation>The installation failed.</translation>
    </message>
    <message>
        <source>"%1" が見つかりません。</source>
        <translation>"%1" was not found.</translation>
    </message>
    <message>
        <source>     ショートカットの作成に失敗しました。          </source>
        <translation>The shortcuts could not be created.</translation>
    </message>
</context>
<context>
    <name>G91300</name>
    <message>
        <source>KALDOR ELECTRONIC PARTS CATALOG SYSTEM</source>
        <translation>KALDOR ELECTRONIC PARTS CATALOG SYSTEM</translation>
    </message>
    <message>
        <source>Initializing...</source>
        <translation>Initializing...</translation>
    </message>
</context>
<context>
    <name>G91310</name>
    <message>
        <source>インストール先</source>
        <translation>Install to</translation>
    </message>
    <message>
        <source>カルドル電子カタログシステム　インストールドライブ(サーバー)</source>
        <translation>Kaldor electronic catalogue system installation drive (server)</translation>
    </message>
    <message>
        <source>格納元ドライブ</source>
        <translation>Source drive</translation>
    </message>
    <message>
        <source>選択された画像</source>
        <translation>Chosen images</translation>
    </message>
    <message>
        <source>1.メニュー</source>
        <translation>1. Menu</translation>
    </message>
    <message>
        <source>2.共通（メニュー以外）</source>
        <translation>2. Common (all but the menu)</translation>
    </message>
    <message>
        <source>kp58・電子カタログ単独</source>
        <translation>kp58 / electronic catalogue only</translation>
    </message>
    <message>
        <source>共販店</source>
        <translation>Joint sales dealer</translation>
    </message>
    <message>
        <source>部品商</source>
        <translation>Parts dealer</translation>
    </message>
    <message>
        <source>スタンドアロン</source>
        <translation>Stand-alone</translation>
    </message>
    <message>
        <source>クライアント</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>サーバー</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
    <message>
        <source>はい（ユーザ独自）</source>
        <translation>Yes (own images)</translation>
    </message>
    <message>
        <source>いいえ（カルドル標準）</source>
        <translation>No (Kaldor standard)</translation>
    </message>
    <message>
        <source>現ＷＥＸ(ＢＳＣ版)</source>
        <translation>Current WEX (BSC)</translation>
    </message>
    <message>
        <source>新ＷＥＸ(ＴＣＰ／ＩＰ版)</source>
        <translation>New WEX (TCP/IP)</translation>
    </message>
    <message>
        <source>&lt; 戻る</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>次へ &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>完了</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Browse</translation>
    </message>
</context>
</TS>
