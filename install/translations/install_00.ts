<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>CTitles</name>
    <message>
        <source>カルドル電子カタログシステム インストール</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMessages</name>
    <message>
        <source>このプログラムは、カルドル電子カタログシステムをコンピュータにインストールします。
続行するには、[次へ]をクリックしてください。

インストールを中止するには、[キャンセル]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ただいま、構成確認中です。&#xd;
しばらくお待ちください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>インストールするシステム区分を選択し、[次へ]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>インストールするシステム環境を選択し、[次へ]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次のドライブにインストールします。
このドライブへインストールするには[次へ]をクリックしてください。
別のドライブへインストールする場合は、ドライブを変更し[次へ]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ただいま、ファイルのコピー中です。しばらくお待ちください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ただいま、ショートカットアイコンを登録中です。
しばらくお待ちください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>セットアップファイルコピーを行いますか？
コピーを行う場合は[はい]、行わない場合は[いいえ]を選択し
[次へ]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>セットアップファイルが格納されたドライブを選択し
[次へ]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景画像を選択しますか？
（サポート形式　JPEG、BMP、PNG）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[参照]ボタンをクリックし、背景画像を選択してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カルドル電子カタログシステムのインストールが完了しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>既にカルドル電子カタログシステムがインストールされています。
上書きインストールを実行するには、[次へ]をクリックしてください。

インストールを中止するには、[ｷｬﾝｾﾙ]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ディスクの空き容量が不足しています。
（インストールを行うには最低%1MB必要です）

インストールを中止するには、[ｷｬﾝｾﾙ]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>インストールするＷＥＸシステムを選択し、[次へ]をクリックしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>※現在は「%1」が選択されています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>     インストールを中止しますか？          </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>     該当ファイルが見つかりません。          </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サーバの設定が参照できません。
インストールをキャンセルして、ネットワークドライブの
設定を確認してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>旧システムの退避ができません。
退避フォルダが使用中の可能性があります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルコピーエラー
"%1" が見つかりません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>     インストールに失敗しました。          </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>"%1" が見つかりません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>     ショートカットの作成に失敗しました。          </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>G91300</name>
    <message>
        <source>KALDOR ELECTRONIC PARTS CATALOG SYSTEM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initializing...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>G91310</name>
    <message>
        <source>インストール先</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>カルドル電子カタログシステム　インストールドライブ(サーバー)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>格納元ドライブ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選択された画像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.メニュー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2.共通（メニュー以外）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kp58・電子カタログ単独</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共販店</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>部品商</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スタンドアロン</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クライアント</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>サーバー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>はい</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>はい（ユーザ独自）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>いいえ（カルドル標準）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>現ＷＥＸ(ＢＳＣ版)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新ＷＥＸ(ＴＣＰ／ＩＰ版)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; 戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次へ &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参照</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
