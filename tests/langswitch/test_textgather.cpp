// The gathering of the screen texts into the translation sources: which
// texts a form and the code hand to the translation, under which context
// and comment, and how the ini files follow them.
#include "TextGather.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the folders first: for ".../screens/G1/G1.ui" the section call leaves ".../screens/G1".
// The file is opened without text translation, so CR LF in a fixture reaches the disk as written.
// A failed open ends only this helper, not the test that called it.
void put(const QString& path, const QString& text)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// A file that cannot be opened reads as an empty string, so the comparison in the test fails and
// shows the expected text.
QString read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The last part appears only when the message has a comment, so the same text with and without one
// gives two different lines, such as "G1Ctrl|品名" and "G1Ctrl|品名|:F".
QString line(const textgather::Message& m)
{
    return m.context + QLatin1Char('|') + m.source + (m.hasComment ? QLatin1Char('|') + m.comment : QString());
}

} // namespace

TEST(TextGather, FindsTheTextsOfFormsAndCodeUnderTheContextsTheProgramAsksWith)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // The form's texts belong to its class G1, the heading of a table column included. The tool
    // tip is marked notr and must not turn up in the result.
    put(root + QStringLiteral("/screens/G1/G1.ui"), QStringLiteral(
        "<ui version=\"4.0\"><class>G1</class><widget class=\"QDialog\" name=\"G1\">"
        "<property name=\"windowTitle\"><string>業務</string></property>"
        "<widget class=\"QLabel\" name=\"LB001\"><property name=\"text\"><string comment=\":J\">品番</string></property>"
        "<property name=\"toolTip\"><string notr=\"true\">固定</string></property></widget>"
        "<widget class=\"QTableWidget\" name=\"table1\"><column><property name=\"text\"><string>数量</string></property>"
        "</column></widget></widget></ui>"));
    // G1Lines has no Q_OBJECT, so its tr() calls look up the context of its base class. That is
    // why the texts of its constructor and of fill() are expected under G1Ctrl.
    put(root + QStringLiteral("/screens/G1/G1Ctrl.h"), QStringLiteral(
        "class G1Ctrl : public WindowBaseController {\n    Q_OBJECT\npublic:\n"
        "    QString inlineText() const { return tr(\"内\"); }\n};\n"
        "class G1Lines : public G1Ctrl {\npublic:\n    G1Lines();\n    void fill();\n};\n"));
    // Covers the indirect ways to a translation. trG1 stands for the context G1, and setKey hands
    // its text on to trG1 with the comment ":B", so setKey(7, "F7一覧") must give "G1|F7一覧|:B". The
    // tr() inside a comment, the plain QStringLiteral texts and the unmarked "data" must not be
    // gathered.
    put(root + QStringLiteral("/screens/G1/G1Ctrl.cpp"), QStringLiteral(
        "#include \"G1Ctrl.h\"\n"
        "namespace {\n"
        "QString trG1(const char* text, const char* comment = nullptr) { return QCoreApplication::translate(\"G1\", text, comment); }\n"
        "const char* const kHeads[] = {QT_TRANSLATE_NOOP(\"G1Ctrl\", \"見出し\"), \"data\"};\n"
        "} // namespace\n"
        "KALDOR_KMAIN_SCREEN(G1, G1, G1Ctrl)\n"
        "G1Lines::G1Lines() : G1Ctrl(nullptr), m_caption(tr(\"初期\")) {}\n"
        "void G1Lines::setKey(int key, const char* text) { bar()->setButtonText(key, trG1(text, \":B\")); }\n"
        "void G1Lines::fill()\n{\n"
        "    // tr(\"comment\") is no call\n"
        "    label->setText(tr(\"品名\"));\n"
        "    other->setText(tr(\"品名\", \":F\"));\n"
        "    auto each = [&](const QString& x) { return x + tr(\"行\"); };\n"
        "    box->setText(QCoreApplication::translate(\"Box\", \"はい\"));\n"
        "    box->setText(QCoreApplication::translate(\"Box\", name));\n"
        "    setKey(7, \"F7一覧\");\n"
        "    table->setText(trG1(\"合計\") + QStringLiteral(\"計\"));\n"
        "    if (x) { head(QCoreApplication::translate(\"G1Ctrl\", kHeads[0])); }\n"
        "    raw->setText(QStringLiteral(\"翻訳されない\"));\n"
        "}\n"));

    const textgather::Gathered g = textgather::gatherTree(root, {QStringLiteral("screens")});
    QStringList found;
    for (const textgather::Message& m : g.messages)
        found << line(m);
    // Both lists are sorted, so the order of gathering is not tested, but a text gathered twice
    // would still fail.
    found.sort();
    QStringList expected = {
        QStringLiteral("Box|はい"),       QStringLiteral("G1|F7一覧|:B"),   QStringLiteral("G1|品番|:J"),
        QStringLiteral("G1|合計"),        QStringLiteral("G1|数量"),        QStringLiteral("G1|業務"),
        QStringLiteral("G1Ctrl|内"),      QStringLiteral("G1Ctrl|初期"),    QStringLiteral("G1Ctrl|品名"),
        QStringLiteral("G1Ctrl|品名|:F"), QStringLiteral("G1Ctrl|行"),      QStringLiteral("G1Ctrl|見出し"),
    };
    expected.sort();
    EXPECT_EQ(found, expected);
    // The context whose text the code computes keeps its texts.
    EXPECT_TRUE(g.openContexts.contains(QStringLiteral("Box")));
    // On failure the warnings themselves are printed.
    EXPECT_TRUE(g.warnings.isEmpty()) << g.warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(TextGather, UpdatesTheSourcesKeepingNumbersAndTranslationsAndAddsNewTextsAtTheEnd)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    // The number ties the files together: SRC3, COMMENT3 and TRANS3 of one section belong to the
    // same text. CMenus gets no gathered text below and still has to come out unchanged.
    put(f + QStringLiteral("/src-sjis.ini"), QStringLiteral(
        "# sources\n\n[SECTION=CMenus]\nSRC1=機能\nCOMMENT1=G10100\n\n"
        "[SECTION=G1]\nSRC1=品番\nSRC2=旧い\nSRC3=品名\nCOMMENT3=:J\n\n"
        "[SECTION=Box]\nSRC1=はい\nSRC2=計算\n"));
    put(f + QStringLiteral("/trans01.ini"), QStringLiteral(
        "# English\n\n[SECTION=CMenus]\nTRANS1=Functions\n\n"
        "[SECTION=G1]\nTRANS1=Part No.\nTRANS2=Old\nTRANS3=Part name\n\n[SECTION=Box]\nTRANS1=Yes\nTRANS2=Computed\n"));
    // As the screen-text set-up writes it: its own section lines, CR LF.
    put(f + QStringLiteral("/trans03.ini"), QStringLiteral(
        "\r\n[CONTEXT=CMenus]\r\nTRANS1=Functions\r\n[CONTEXT=G1]\r\nTRANS1=Part No.\r\nTRANS2=Old\r\n"
        "TRANS3=Part name\r\n[CONTEXT=Box]\r\nTRANS1=Yes\r\nTRANS2=\r\n"));
    // In the Japanese file each translation equals its source.
    put(f + QStringLiteral("/trans02.ini"), QStringLiteral(
        "# Japanese\n\n[SECTION=CMenus]\nTRANS1=機能\n\n[SECTION=G1]\nTRANS1=品番\nTRANS2=旧い\nTRANS3=品名\n\n"
        "[SECTION=Box]\nTRANS1=はい\nTRANS2=計算\n"));

    textgather::Gathered g;
    // Without a comment argument the message counts as having none, which is not the same as an
    // empty comment.
    auto add = [&](const char* context, const char* source, const char* comment = nullptr) {
        textgather::Message m;
        m.context = QString::fromUtf8(context);
        m.source = QString::fromUtf8(source);
        m.hasComment = comment != nullptr;
        m.comment = QString::fromUtf8(comment ? comment : "");
        g.add(m);
    };
    // Gathered before "品番", though the file lists it after. The expected files keep the old order,
    // so only new texts follow the order of these calls.
    add("G1", "品名", ":J");
    add("G1", "品番");
    add("G1", "数量");           // new, no translation anywhere
    add("G1", "VIN");            // new, no Japanese: its own translation
    add("G1", "はい");           // new, translated in another context
    add("G1", "二行\n目");       // new, a line break in it
    add("Box", "はい");
    add("G2", "品名");           // a new context
    // Marks Box as a context whose texts the code computes. "計算" is not gathered, yet it must stay
    // in the files and not count as dropped.
    g.openContexts << QStringLiteral("Box");

    const textgather::Update u = textgather::updateTranslations(f, g, true);
    // Four new texts in G1 ("数量", "VIN", "はい" and the one of two lines) and "品名" in the new
    // context G2.
    EXPECT_EQ(u.added, 5);
    EXPECT_EQ(u.dropped, 1); // "旧い" is written nowhere any more
    // With "旧い" gone, "品名" moves from 3 to 2 and takes its comment along. An entry has to fit on
    // one line, so the text with the line break is written encoded, its break as a byte element
    // and its Japanese characters as character references.
    EXPECT_EQ(read(f + QStringLiteral("/src-sjis.ini")),
              QStringLiteral("# sources\n\n[SECTION=CMenus]\nSRC1=機能\nCOMMENT1=G10100\n\n"
                             "[SECTION=G1]\nSRC1=品番\nSRC2=品名\nCOMMENT2=:J\nSRC3=数量\nSRC4=VIN\nSRC5=はい\n"
                             "SRC6=&#x4e8c;&#x884c;<byte value=\"xa\"/>&#x76ee;\n\n"
                             "[SECTION=Box]\nSRC1=はい\nSRC2=計算\n\n[SECTION=G2]\nSRC1=品名\n"));
    // Numbers 3 and 6 are left out because nothing translates those texts, and the later ones keep
    // their source's number. "はい" takes "Yes" from Box, and "品名" in G2 takes "Part name" from G1.
    EXPECT_EQ(read(f + QStringLiteral("/trans01.ini")),
              QStringLiteral("# English\n\n[SECTION=CMenus]\nTRANS1=Functions\n\n"
                             "[SECTION=G1]\nTRANS1=Part No.\nTRANS2=Part name\nTRANS4=VIN\nTRANS5=Yes\n\n"
                             "[SECTION=Box]\nTRANS1=Yes\nTRANS2=Computed\n\n[SECTION=G2]\nTRANS1=Part name\n"));
    // New texts serve as their own Japanese translation, so TRANS3 is filled here. The encoded
    // text of two lines gets no entry, and the list of untranslated texts below does not name it
    // for 02 either.
    EXPECT_EQ(read(f + QStringLiteral("/trans02.ini")),
              QStringLiteral("# Japanese\n\n[SECTION=CMenus]\nTRANS1=機能\n\n"
                             "[SECTION=G1]\nTRANS1=品番\nTRANS2=品名\nTRANS3=数量\nTRANS4=VIN\nTRANS5=はい\n\n"
                             "[SECTION=Box]\nTRANS1=はい\nTRANS2=計算\n\n[SECTION=G2]\nTRANS1=品名\n"));
    // The other English files take 01's text where they have none of their own.
    EXPECT_EQ(read(f + QStringLiteral("/trans03.ini")),
              QStringLiteral("\r\n[CONTEXT=CMenus]\r\nTRANS1=Functions\r\n\r\n[CONTEXT=G1]\r\nTRANS1=Part No.\r\n"
                             "TRANS2=Part name\r\nTRANS4=VIN\r\nTRANS5=Yes\r\n\r\n[CONTEXT=Box]\r\nTRANS1=Yes\r\n"
                             "TRANS2=\r\n\r\n[CONTEXT=G2]\r\nTRANS1=Part name\r\n"));
    // The empty TRANS2 of Box in trans03 stays empty and is reported, although 01 has "Computed"
    // for it.
    QStringList untranslated = u.untranslated;
    untranslated.sort();
    EXPECT_EQ(untranslated, QStringList({QStringLiteral("01: G1 / 二行\n目"), QStringLiteral("01: G1 / 数量"),
                                         QStringLiteral("03: Box / 計算"), QStringLiteral("03: G1 / 二行\n目"),
                                         QStringLiteral("03: G1 / 数量")}));

    // A second run finds everything in place.
    const textgather::Update again = textgather::updateTranslations(f, g, true);
    // The text with the line break has to be decoded when the file is read back. Otherwise it
    // would not match its gathered form and would be added again on each run.
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.dropped, 0);
    EXPECT_EQ(textgather::decodeSourceValue(textgather::encodeSourceValue(QStringLiteral("a\r\nb"))),
              QStringLiteral("a\r\nb"));
}

// The installer's and the updater's own files against their code: a text
// or key the code gained without its entry, an English entry left
// untranslated or in Japanese, and an entry no code reads any more.
TEST(TextGather, TheInstallersAndTheUpdatersOwnFilesFollowTheirCode)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // One statement part per line matters here, since the report names a place: "終了" stands on the
    // fifth line, hence "Texts.cpp:5" below.
    put(root + QStringLiteral("/install/Texts.cpp"), QStringLiteral(
        "const Text kMessages[] = {{\"MG1\", QT_TRANSLATE_NOOP(\"CMessages\", \"続行\")},\n"
        "                          {\"MG2\", QT_TRANSLATE_NOOP(\"CMessages\", \"中止\\r\\nします\")}};\n"
        "QString title() { return QCoreApplication::translate(\"G1\", \"導入\"); }\n"
        "QString plain() { return QCoreApplication::translate(\"G1\", \"Next\"); }\n"
        "QString end() { return QCoreApplication::translate(\"G1\", \"終了\"); }\n"));
    // Wraps the contexts in the frame of a Qt translation source file.
    auto ts = [](const char* language, const QString& body) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"")
               + QLatin1String(language) + QStringLiteral("\">\n") + body + QStringLiteral("</TS>\n");
    };
    // Source and translation go in without escaping, so callers write a carriage return as
    // "&#xd;". An XML reader turns a bare CR LF into LF, and the text would no longer match the
    // "\r\n" in the code.
    auto message = [](const char* source, const char* translation, bool finished = true) {
        return QStringLiteral("<message><source>") + QString::fromUtf8(source) + QStringLiteral("</source><translation")
               + (finished ? QString() : QStringLiteral(" type=\"unfinished\"")) + QLatin1Char('>')
               + QString::fromUtf8(translation) + QStringLiteral("</translation></message>\n");
    };
    // Domestic: every text listed, none translated; "古い" is no longer used.
    put(root + QStringLiteral("/install/translations/install_00.ts"),
        ts("ja", QStringLiteral("<context><name>CMessages</name>") + message("続行", "", false)
                     + message("中止&#xd;\nします", "", false) + message("古い", "", false)
                     + QStringLiteral("</context><context><name>G1</name>") + message("導入", "", false)
                     + message("終了", "", false) + QStringLiteral("</context>\n")));
    // English: "中止" untranslated, "導入" in Japanese, "終了" not listed
    // ("Next", without Japanese, needs no entry in either).
    put(root + QStringLiteral("/install/translations/install_01.ts"),
        ts("en", QStringLiteral("<context><name>CMessages</name>") + message("続行", "Continue")
                     + message("中止&#xd;\nします", "", false) + QStringLiteral("</context><context><name>G1</name>")
                     + message("導入", "導入する") + QStringLiteral("</context>\n")));
    // The order counts in this comparison. The unfinished entries of install_00 are not reported,
    // while the one in install_01 is. A line break in a text is shown as a single blank, and the
    // "not English" line quotes the translation, not the source.
    EXPECT_EQ(textgather::checkInstallerTranslations(root),
              QStringList({QStringLiteral("install_00: no longer used: CMessages / 古い"),
                           QStringLiteral("install_01: untranslated: CMessages / 中止 します"),
                           QStringLiteral("install_01: not English: G1 / 導入する"),
                           QStringLiteral("install_01: not listed: G1 / 終了 (install/Texts.cpp:5)")}));

    // Three different calls, each naming a message by its id.
    put(root + QStringLiteral("/refresh/Dlg.cpp"), QStringLiteral(
        "void f() { label->setText(message(\"IDC_LB001\")); setGuidance(\"MG921000\"); title(\"IDS_ABOUTMENU\"); }\n"));
    // IDD_ABOUTBOX is in this file but not in the code above. The check still asks for it in the
    // English file.
    put(root + QStringLiteral("/translations/binrefr_00.ini"),
        QStringLiteral("IDC_LB001=新しいプログラム\nMG921000=更新します\nIDS_ABOUTMENU=情報\nIDD_ABOUTBOX=情報\n"));
    // One entry for each kind of report: MG921000 still in Japanese, IDS_ABOUTMENU without text,
    // and IDD_ABOUTBOX left out.
    put(root + QStringLiteral("/translations/binrefr_01.ini"),
        QStringLiteral("IDC_LB001=Newer programs\nMG921000=更新します\nIDS_ABOUTMENU=\n"));
    EXPECT_EQ(textgather::checkUpdaterMessages(root),
              QStringList({QStringLiteral("binrefr_01: not English: MG921000"),
                           QStringLiteral("binrefr_01: no text for IDS_ABOUTMENU"),
                           QStringLiteral("binrefr_01: missing IDD_ABOUTBOX")}));

    // Both in order: nothing to report.
    put(root + QStringLiteral("/translations/binrefr_01.ini"),
        QStringLiteral("IDC_LB001=Newer programs\nMG921000=Update\nIDS_ABOUTMENU=About\nIDD_ABOUTBOX=About\n"));
    // Only the English file was rewritten, so the Japanese one was already in order before.
    EXPECT_TRUE(textgather::checkUpdaterMessages(root).isEmpty());
}

// Each message id stands once in each message file: the reader takes the
// last of two lines of one id, so a second message given the same id would
// silently put its text in place of the first.
TEST(MessageFiles, NameEachMessageIdOnce)
{
    for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"}) {
        SCOPED_TRACE(name);
        QFile f(QStringLiteral(KALDOR_SOURCE_DIR "/translations/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The id alone is the key, whatever section it stands in, so one id used in two sections
        // counts as a duplicate too.
        QMap<QByteArray, int> lineOf;
        int number = 0;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            // Counted before any line is skipped, so that the numbers reported match the lines of
            // the file, starting at 1.
            ++number;
            // Also removes the carriage return left by a CR LF line end.
            const QByteArray l = raw.trimmed();
            const int eq = l.indexOf('=');
            // An index of -1 means there is no equals sign, and 0 means there is no id before it.
            if (l.isEmpty() || l.startsWith('#') || l.startsWith(';') || l.startsWith('[') || eq <= 0)
                continue;
            // Cut at the first equals sign, so the text may hold more of them.
            const QByteArray id = l.left(eq).trimmed();
            EXPECT_FALSE(lineOf.contains(id)) << id.constData() << " on lines " << lineOf.value(id) << " and " << number;
            lineOf.insert(id, number);
        }
        // An empty file, or one whose lines are all skipped, would otherwise pass without a single
        // id checked.
        EXPECT_GT(lineOf.size(), 100);
    }
}
