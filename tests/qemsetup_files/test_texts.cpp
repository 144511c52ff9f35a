// The screen text set-up G90900 and its edit screen G90910: the groups of
// the translation source, an edited text, and what F10 writes: the TS
// file, the ini text file and the compiled translation.
#include "FileIo.h"
#include "FilesFixture.h"
#include "../common/SysFault.h"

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

    if (TranslationSource::lreleaseProgram().isEmpty()) {
        // Without the compiler nothing is saved: the three files go together.
        ctrl()->fkeyEvent(10);
        settle();
        EXPECT_EQ(message(), messageOf(QStringLiteral("ME909002")));
        EXPECT_EQ(read(QStringLiteral("translations/pelkora_02.ts")), golden("pelkora_02.in.ts"));
        GTEST_SKIP() << "Qt's lrelease is not installed (Debian package qt6-l10n-tools): nothing is saved";
    }
    ctrl()->fkeyEvent(10);
    settle();
    expectGolden("pelkora_02.ts", read(QStringLiteral("translations/pelkora_02.ts")));
    expectGolden("trans02.ini", read(QStringLiteral("translations/trans02.ini")));
    EXPECT_FALSE(rows().value(0).startsWith(QLatin1Char('*')));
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
    // A file of the save cannot be made (the drive is full once the first
    // one is written).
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

namespace {

// The overseas package in English with the build's own translation source
// and compiled translation of the language, as installed.
class OverseasTextTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=1\nSystemENV=1\nSystemKBN=1\nScreenLANG=01\n");
        const QString from = QStringLiteral(KALDOR_PROGRAM_DIR) + QStringLiteral("/translations/");
        for (const char* n : {"pelkora_01.ts", "pelkora_01.qm"}) {
            QFile::remove(path(QStringLiteral("translations/") + QLatin1String(n)));
            QFile::copy(from + QLatin1String(n), path(QStringLiteral("translations/") + QLatin1String(n)));
        }
        write(QStringLiteral("translations/trans01.ini"), "old\n");
        for (const char* f : {"pelkora_01.ts", "pelkora_01.qm", "trans01.ini"})
            before[QLatin1String(f)] = read(QStringLiteral("translations/") + QLatin1String(f));
    }
    void TearDown() override
    {
        for (const char* v : {"KALDOR_SYSFAULT", "KALDOR_SYSFAULT_PROGRAM", "KALDOR_SYSFAULT_COUNT"})
            qunsetenv(v);
        TextTest::TearDown();
    }
    // The three files of the language as they stand now.
    QMap<QString, QByteArray> now() const
    {
        QMap<QString, QByteArray> out;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            out[it.key()] = read(QStringLiteral("translations/") + it.key());
        return out;
    }
    // What else the translations folder holds than the files it held.
    QStringList strays() const
    {
        QStringList names = QDir(path(QStringLiteral("translations"))).entryList(QDir::Files | QDir::Hidden);
        for (const QString& n : QDir(QStringLiteral(KALDOR_PROGRAM_DIR) + QStringLiteral("/translations")).entryList(QDir::Files))
            names.removeAll(n);
        for (const char* n : {"pelkora_03.qm", "pelkora_04.qm", "pelkora_05.qm", "trans01.ini"})
            names.removeAll(QLatin1String(n));
        return names;
    }
    QMap<QString, QByteArray> before;
};

} // namespace

// F10 with lrelease failing at its writes of the compiled translation (the
// drive full under it; each write at its first, last and two places
// between, sysFaultPlaces of a clean run's counts of lrelease's writes
// with a limit of 4): ME909002, the source, the ini text and the .qm as
// they were byte for byte, no working file left, the edit still marked.
TEST_F(OverseasTextTest, ACompiledTranslationThatCannotBeWrittenWholeKeepsTheOldFiles)
{
    if (TranslationSource::lreleaseProgram().isEmpty())
        GTEST_SKIP() << "Qt's lrelease is not installed (Debian package qt6-l10n-tools)";
    const QString folder = path(QStringLiteral("translations"));
    const QString countFile = root + QStringLiteral("/lrelease.counts");
    qputenv("KALDOR_SYSFAULT", ("@" + folder).toUtf8());
    qputenv("KALDOR_SYSFAULT_PROGRAM", "lrelease");
    qputenv("KALDOR_SYSFAULT_COUNT", countFile.toUtf8());
    openScreen();
    edit(0, QStringLiteral("Changed"));
    ctrl()->fkeyEvent(10);
    settle();
    ASSERT_EQ(message(), messageOf(QStringLiteral("MG909000")));
    const long writes = kaldor::test::sysFaultCounts(countFile, QStringLiteral("lrelease")).value(QStringLiteral("write"));
    ASSERT_GE(writes, 2);
    qunsetenv("KALDOR_SYSFAULT_COUNT");
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        write(QStringLiteral("translations/") + it.key(), it.value());
    delete app;
    app = nullptr;
    openScreen();
    edit(0, QStringLiteral("Changed"));
    // Each F10 fails and keeps the edit for the next.
    for (const int n : kaldor::test::sysFaultPlaces(writes, 4)) {
        SCOPED_TRACE(n);
        qputenv("KALDOR_SYSFAULT", kaldor::test::sysFault(QStringLiteral("write"), n, QStringLiteral("ENOSPC"), folder).toUtf8());
        ctrl()->fkeyEvent(10);
        settle();
        EXPECT_EQ(message(), messageOf(QStringLiteral("ME909002")));
        EXPECT_TRUE(now() == before);
        EXPECT_EQ(strays(), QStringList());
        EXPECT_TRUE(rows().value(0).startsWith(QLatin1Char('*')));
    }
}

// F10 with each call that qemsetup makes below the translations folder
// failed in turn beneath it (every write, flush, rename, folder flush and
// file creation at its first, last and two places between, sysFaultPlaces
// of a clean run's counts with a limit of 4): all three files new with
// MG909000, or all three as they were with a message that says so.
TEST_F(OverseasTextTest, TheSourceItsIniTextAndItsCompiledTranslationLandTogether)
{
    if (TranslationSource::lreleaseProgram().isEmpty())
        GTEST_SKIP() << "Qt's lrelease is not installed (Debian package qt6-l10n-tools)";
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    const QString folder = path(QStringLiteral("translations"));
    // The old files each time; the screen, which after a failure keeps the
    // edit for F10 again, is opened anew after a save.
    const auto run = [&](const QString& spec) {
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            write(QStringLiteral("translations/") + it.key(), it.value());
        if (!app || !rows().value(0).startsWith(QLatin1Char('*'))) {
            delete app;
            app = nullptr;
            openScreen();
            edit(0, QStringLiteral("Changed"));
        }
        EXPECT_TRUE(fault.set(spec));
        ctrl()->fkeyEvent(10);
        settle();
        EXPECT_TRUE(spec.startsWith(QLatin1Char('@')) || fault.hit());
    };
    run(QStringLiteral("@") + folder);
    const QMap<QString, long> counts = fault.counts(kaldor::test::sysFaultMainCalls());
    fault.clear();
    const QMap<QString, QByteArray> fresh = now();
    ASSERT_EQ(message(), messageOf(QStringLiteral("MG909000")));
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
        EXPECT_NE(it.value(), before.value(it.key())) << qPrintable(it.key());
    EXPECT_GE(counts.value(QStringLiteral("rename")), 3);
    for (const QString& spec : kaldor::test::sysFaultSpecs(counts, QStringLiteral("EIO"), folder, 4)) {
        SCOPED_TRACE(spec.toStdString());
        run(spec);
        fault.clear();
        const QMap<QString, QByteArray> files = now();
        EXPECT_TRUE(files == before || files == fresh);
        EXPECT_EQ(strays(), QStringList());
        if (files == before) {
            EXPECT_TRUE(message() == messageOf(QStringLiteral("ME909001"))
                        || message() == messageOf(QStringLiteral("ME909002")))
                << qPrintable(message());
            EXPECT_TRUE(rows().value(0).startsWith(QLatin1Char('*')));
        } else {
            EXPECT_EQ(message(), messageOf(QStringLiteral("MG909000")));
        }
    }
}
