#include "ScreenFixture.h"

#include "ScreensDefinition.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTranslator>

namespace {

// Texts of one translation, each for a context, source text and comment.
struct Entry {
    const char* context;
    const char* source;
    const char* comment;
    const char* translation;
};

class TranslationTest : public ScreenFixture {
protected:
    // Writes a .ts file of the entries and compiles it with lrelease.
    QString compile(const QList<Entry>& entries)
    {
        QByteArray ts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                        "<TS version=\"2.1\" language=\"en\">\n";
        for (const Entry& e : entries)
            ts += QByteArray("<context><name>") + e.context + "</name><message><source>" + e.source
                  + "</source><comment>" + e.comment + "</comment><translation>" + e.translation
                  + "</translation></message></context>\n";
        ts += "</TS>\n";
        const QString tsPath = root + "/test.ts";
        const QString qmPath = root + "/test.qm";
        write(tsPath, ts);
        QProcess lrelease;
        lrelease.start(QStringLiteral(LRELEASE_PATH), {QStringLiteral("-silent"), tsPath,
                                                     QStringLiteral("-qm"), qmPath});
        EXPECT_TRUE(lrelease.waitForFinished(30000));
        EXPECT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().toStdString();
        return qmPath;
    }
};

TEST_F(TranslationTest, QmFileChangesExactlyTheCaptionsOfItsComments)
{
#ifndef LRELEASE_PATH
    GTEST_SKIP() << "lrelease not found";
#else
    int argc = 1;
    char name[] = "screendefs_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    // lrelease stores the first entry of a source text without its comment,
    // so that it serves every comment without an entry of its own; a real
    // translation lists every row. Here the first entry of each source text
    // that is translated per comment keeps the source text.
    const QString qm = compile({
        {"CMenus", "機能", "G10100", "機能"},
        {"CMenus", "機能", "G30100:J", "Functions"},
        {"CMenus", "略語", "G30400", "Abbreviations"},
        {"CFButtons", "F10設定完了", "G30130", "F10設定完了"},
        {"CFButtons", "F10設定完了", "G30110", "F10 Done"},
        {"CTitles", "分解図", "G30400", "Exploded view"},
        {"CTitles", "業務メニュー", "G10100", "Business menu"},
    });
    QTranslator translator;
    ASSERT_TRUE(translator.load(qm));

    // The definitions built before the translation is installed keep the
    // source texts; a rebuilt singleton (as after a language change)
    // translates every table, the constructor's rows included.
    CScreensDefinition::instance()->loadAll();
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    EXPECT_EQ(*CScreensDefinition::instance()->getTitle("G10100"), "業務メニュー");
    CScreensDefinition::deleteInstance();
    CScreensDefinition* defs = CScreensDefinition::instance();
    defs->loadAll();

    EXPECT_EQ(*defs->getTitle("G10100"), "Business menu");

    // Menu title "機能" only where the row's comment is "G30100:J".
    EXPECT_EQ(*defs->getMenu("G30100", "MN100"), "Functions");
    EXPECT_EQ(*defs->getMenu("G30101", "MN100"), "機能");   // comment "G30101:F"
    EXPECT_EQ(*defs->getMenu("G10100", "MN100"), "機能");   // comment "G10100"
    EXPECT_EQ(*defs->getMenu("G30400", "MN100"), "機能");
    // G30401's rows take the translations written for "G30400".
    EXPECT_EQ(*defs->getMenu("G30400", "MN117"), "Abbreviations");
    EXPECT_EQ(*defs->getMenu("G30401", "MN117"), "Abbreviations");

    // "F10設定完了" of G30110 only.
    EXPECT_EQ(defs->getButtonBar("G30110")[9], "F10 Done");
    EXPECT_EQ(defs->getButtonBar("G30130")[9], "F10設定完了");
    EXPECT_EQ(defs->getButtonBar("G30100")[9], "F10設定完了");

    // G30401's title is translated with the comment "G30400".
    EXPECT_EQ(*defs->getTitle("G30400"), "Exploded view");
    EXPECT_EQ(*defs->getTitle("G30401"), "Exploded view");
    EXPECT_EQ(*defs->getTitle("G30600"), "部位分解図");

    QCoreApplication::removeTranslator(&translator);
    CScreensDefinition::deleteInstance();
#endif
}

} // namespace
