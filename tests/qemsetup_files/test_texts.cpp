// The screen text set-up G90900 and its edit screen G90910: the groups of
// the translation source, an edited text, and what F10 writes: the TS
// file, the ini text file and the compiled translation.
#include "FileIo.h"
#include "FilesFixture.h"

#include "TranslationSource.h"

#include "LanguageFileConverter.h"
#include "Table2.h"

#include "CommonData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTranslator>

namespace {

class TextTest : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        ensureHelpDisplay();
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=0\nSystemENV=1\nSystemKBN=1\nScreenLANG=02\nAreaLang=1\n");
        write(QStringLiteral("translations/pelkora_02.ts"), golden("pelkora_02.in.ts"));
    }
    void openScreen()
    {
        start();
        ctrl()->gotoscreen(QStringLiteral("G90900"), 1, 0);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90900"));
    }
    Table2* table() const { return widget<Table2>("table1"); }
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < table()->numRows(); ++r)
            out << table()->text(r, 0) + QLatin1Char('|') + table()->text(r, 1);
        return out;
    }
    void chooseGroup(int index)
    {
        QComboBox* combo = widget<QComboBox>("CB001");
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        settle();
    }
    // Enter on a row of the table, the new text typed on G90910 and F8.
    void edit(int row, const QString& text)
    {
        table()->setFocus();
        table()->setCurrentCell(row, 1);
        QTest::keyClick(table(), Qt::Key_Return);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90910"));
        typeText(widget<QLineEdit>("IN001"), text);
        ctrl()->fkeyEvent(8);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90900"));
    }
};

} // namespace

TEST_F(TextTest, GroupsFollowFlagsAndPackage)
{
    openScreen();
    QComboBox* combo = widget<QComboBox>("CB001");
    // G91000 is a screen of the overseas package only.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("共通（ファンクションキー）"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("画面テキスト更新"));
    // The key text flagged "B" of the screen's context is a common one.
    // Rows in the order of the file, whose first context is G90910.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("|F8実行"), QStringLiteral("|F2メニュー"), QStringLiteral("|F1クリア")}));
    chooseGroup(1);
    // Two messages of one text make one row; "F" (overseas only) and the
    // unfinished message are not listed; the controller's context joins.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("|旧テキスト"), QStringLiteral("|A & <B> \"q\" 'a'")}));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG909000")));
}

TEST_F(TextTest, EditedTextIsSavedCompiledAndShown)
{
    openScreen();
    chooseGroup(1);
    edit(0, QStringLiteral("新テキスト"));
    EXPECT_EQ(rows().value(0), QStringLiteral("*|新テキスト"));
    // The group keeps its rows and marks when the combo moves on and back.
    chooseGroup(0);
    widget<QComboBox>("CB001")->setFocus();
    QTest::keyClick(widget<QComboBox>("CB001"), Qt::Key_Down);
    settle();
    EXPECT_EQ(rows().value(0), QStringLiteral("*|新テキスト"));

    ctrl()->fkeyEvent(10);
    settle();
    expectGolden("pelkora_02.ts", read(QStringLiteral("translations/pelkora_02.ts")));
    expectGolden("trans02.ini", read(QStringLiteral("translations/trans02.ini")));
    EXPECT_FALSE(rows().value(0).startsWith(QLatin1Char('*')));

    if (TranslationSource::lreleaseProgram().isEmpty())
        GTEST_SKIP() << "Qt's lrelease is not installed (Debian package qt6-l10n-tools): the .qm file is not checked";
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG909000")));
    QTranslator qm;
    ASSERT_TRUE(qm.load(path(QStringLiteral("translations/pelkora_02.qm"))));
    EXPECT_EQ(qm.translate("G90910", "画面テキスト（旧）", "G90910"), QStringLiteral("新テキスト"));
    EXPECT_EQ(qm.translate("G90910", "画面テキスト（新）", "G90910"), QStringLiteral("新テキスト"));
    EXPECT_EQ(qm.translate("CFButtons", "F2メニュー", "G90900"), QStringLiteral("F2メニュー"));
    // The running program uses the new translation at once.
    EXPECT_EQ(QCoreApplication::translate("G90910", "画面テキスト（旧）", "G90910"), QStringLiteral("新テキスト"));
}

TEST_F(TextTest, FilesThatCannotBeWrittenStayAsTheyWere)
{
    write(QStringLiteral("translations/trans02.ini"), "old\n");
    openScreen();
    chooseGroup(1);
    edit(0, QStringLiteral("新"));
    // The ini file's temporary file cannot be made (the drive is full once
    // the source file's is written).
    kaldor::io::setFault({kaldor::io::Call::Open, 2, ENOSPC, path(QStringLiteral("translations"))});
    ctrl()->fkeyEvent(10);
    settle();
    EXPECT_TRUE(kaldor::io::faultHit());
    kaldor::io::clearFault();
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME909001")));
    EXPECT_EQ(read(QStringLiteral("translations/trans02.ini")), QByteArray("old\n"));
    EXPECT_EQ(read(QStringLiteral("translations/pelkora_02.ts")), golden("pelkora_02.in.ts"));
}

TEST_F(TextTest, EditScreenHandsBackOnlyF8WithText)
{
    openScreen();
    chooseGroup(1);
    table()->setFocus();
    table()->setCurrentCell(1, 1);
    QTest::keyClick(table(), Qt::Key_Return);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90910"));
    EXPECT_EQ(widget<QLineEdit>("LB002")->text(), QStringLiteral("A & <B> \"q\" 'a'"));
    QTest::keyClicks(widget<QLineEdit>("IN001"), QStringLiteral("   "));
    ctrl()->fkeyEvent(8);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90910"));
    // Enter does not confirm; blanks around a text stay.
    QTest::keyClicks(widget<QLineEdit>("IN001"), QStringLiteral("x "));
    QTest::keyClick(widget<QLineEdit>("IN001"), Qt::Key_Return);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90910"));
    ctrl()->fkeyEvent(8);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90900"));
    EXPECT_EQ(rows().value(1), QStringLiteral("*|   x "));

    // Esc and F2 leave the row as it is.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        table()->setFocus();
        table()->setCurrentCell(0, 1);
        QTest::keyClick(table(), Qt::Key_Return);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90910"));
        QTest::keyClicks(widget<QLineEdit>("IN001"), QStringLiteral("zz"));
        if (escape)
            QTest::keyClick(widget<QLineEdit>("IN001"), Qt::Key_Escape);
        else
            ctrl()->fkeyEvent(2);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90900"));
    }
    EXPECT_EQ(rows().value(0), QStringLiteral("|旧テキスト"));
}

TEST_F(TextTest, ConversionReadsWhatTheSetupWrites)
{
    // The source file of the conversion for two of the contexts.
    write(QStringLiteral("translations/src02-sjis.ini"),
          QStringLiteral("[SECTION=G90910]\nSRC1=画面テキスト（旧）\nCOMMENT1=G90910\nSRC2=画面テキスト（新）\nCOMMENT2=G90910\n"
                         "SRC3=F8実行\nCOMMENT3=G90910:B\nSRC4=Y\nCOMMENT4=G90910\n[SECTION=CFButtons]\nSRC1=F2メニュー\n"
                         "COMMENT1=G90900\n")
              .toUtf8());
    TranslationSource source;
    ASSERT_TRUE(source.load(path(QStringLiteral("translations/pelkora_02.ts"))));
    TsMessage changed = source.messages().at(0);
    ASSERT_EQ(changed.source, QStringLiteral("画面テキスト（旧）"));
    changed.translation = QStringLiteral("一行目\n二行目");
    source.insert(changed);
    ASSERT_TRUE(source.save(path(QStringLiteral("translations/pelkora_02.ts")), path(QStringLiteral("translations/trans02.ini")),
                            "UTF-8"));
    // The line feed cannot start a line of its own in the ini file.
    EXPECT_TRUE(read(QStringLiteral("translations/trans02.ini")).contains("TRANS1=一行目&#xa;二行目\r\n"));

    Ini2TsConverter converter(path(QStringLiteral("translations/src02-sjis.ini")), "UTF-8",
                              path(QStringLiteral("translations/trans02.ini")), "UTF-8");
    ASSERT_TRUE(converter.writeTsFile(path(QStringLiteral("translations/converted.ts"))));
    TranslationSource converted;
    ASSERT_TRUE(converted.load(path(QStringLiteral("translations/converted.ts"))));
    ASSERT_EQ(converted.messages().size(), 5);
    EXPECT_EQ(converted.messages().at(0).translation, QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(converted.messages().at(1).translation, QStringLiteral("旧テキスト"));
    EXPECT_EQ(converted.messages().at(2).translation, QStringLiteral("F8実行"));
    // The unfinished message keeps its place; its empty value converts as an
    // empty translation.
    EXPECT_TRUE(converted.messages().at(3).translation.isEmpty());
    EXPECT_EQ(converted.messages().at(4).translation, QStringLiteral("F2メニュー"));

    // The older form "[CONTEXT=...]" is read as well.
    write(QStringLiteral("translations/trans02.ini"), "\r\n[CONTEXT=CFButtons]\r\nTRANS1=F2Menu\r\n");
    Ini2TsConverter older(path(QStringLiteral("translations/src02-sjis.ini")), "UTF-8",
                          path(QStringLiteral("translations/trans02.ini")), "UTF-8");
    ASSERT_TRUE(older.writeTsFile(path(QStringLiteral("translations/converted.ts"))));
    ASSERT_TRUE(converted.load(path(QStringLiteral("translations/converted.ts"))));
    EXPECT_EQ(converted.messages().at(4).translation, QStringLiteral("F2Menu"));
}
