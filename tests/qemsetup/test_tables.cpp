// The settings program's screen table, function-key and menu tables.
#include "SetupFixture.h"

#include "KmainScreens.h"
#include "ScreensDefinition.h"

#include <QTranslator>

namespace {

// Answers every look-up with a marked text and records its context,
// source and comment.
class RecordingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* comment, int) const override
    {
        const QString entry = QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source)
                              + QLatin1Char('|') + QString::fromUtf8(comment ? comment : "");
        seen << entry;
        return QStringLiteral("<") + QString::fromUtf8(source) + QLatin1Char('>');
    }
    bool isEmpty() const override { return false; }
    mutable QStringList seen;
};

} // namespace

TEST(SetupTables, KeySetsAndMenusAreTheSettingsProgramsOwn)
{
    CScreensDefinition::deleteInstance();
    const CScreensDefinition* d = CScreensDefinition::instance();

    // G90100: twelve keys, F1 without caption, F9 a full-width blank.
    EXPECT_EQ(d->getButtonBarNbButtons(QStringLiteral("G90100")), 12);
    const QStringList menu = d->getButtonBar(QStringLiteral("G90100"));
    EXPECT_EQ(menu.at(0), QString());
    EXPECT_EQ(menu.at(1), QStringLiteral("F2業務メニュー"));
    EXPECT_EQ(menu.at(8), QStringLiteral("　"));
    EXPECT_EQ(menu.at(10), QStringLiteral("F11Intf"));
    EXPECT_EQ(menu.at(11), QString());
    // Rows that differ from the main program's table.
    EXPECT_EQ(d->getButtonBar(QStringLiteral("G90510")).at(1), QStringLiteral("F2戻る"));
    EXPECT_EQ(d->getButtonBarNbButtons(QStringLiteral("G91030")), 4);
    EXPECT_EQ(d->getButtonBar(QStringLiteral("G91030")).mid(0, 5),
              QStringList({QString(), QStringLiteral("F2売上"), QStringLiteral("F3見積"), QStringLiteral("F4在庫"), QString()}));
    EXPECT_EQ(d->getButtonBarNbButtons(QStringLiteral("G91200")), 12);
    EXPECT_EQ(d->getButtonBar(QStringLiteral("G91200")).join(QString()), QString());
    // Every screen of the program has a key set; the main program's own
    // screens have none here.
    for (const QString& id : WindowFactoryQemsetup::screenIds())
        EXPECT_NE(d->fbuttons().find(id), nullptr) << qPrintable(id);
    EXPECT_EQ(d->fbuttons().find(QStringLiteral("G10100")), nullptr);
    EXPECT_EQ(d->fbuttons().count(), 25);

    // Menus: G91100 closes with MN102 and has no MN101; G80400 has no help menu.
    EXPECT_EQ(d->menuText(QStringLiteral("G91100"), QStringLiteral("MN102")), QStringLiteral("閉じる(F8)"));
    EXPECT_EQ(d->menuText(QStringLiteral("G91100"), QStringLiteral("MN101")), QStringLiteral("~~~NOTFOUND~~~"));
    for (const char* id : {"MN400", "MN401", "MN500", "MN501"})
        EXPECT_EQ(d->menuText(QStringLiteral("G80400"), QLatin1String(id)), QStringLiteral("~~~NOTFOUND~~~")) << id;
    EXPECT_EQ(d->menuText(QStringLiteral("G90100"), QStringLiteral("MN108")), QStringLiteral("プリンタ区分(F9)"));
    EXPECT_EQ(d->menuText(QStringLiteral("G91000"), QStringLiteral("MN107")), QStringLiteral("メニュー(F2)"));
    EXPECT_EQ(d->menuText(QStringLiteral("G91200"), QStringLiteral("MN100")), QStringLiteral("~~~NOTFOUND~~~"));
    EXPECT_EQ(d->menuText(QStringLiteral("G10100"), QStringLiteral("MN100")), QStringLiteral("~~~NOTFOUND~~~"));

    // Titles: the framework's, without G80500, and G91220 "リカバリ".
    EXPECT_EQ(d->getTitle(QStringLiteral("G80500")), nullptr);
    ASSERT_NE(d->getTitle(QStringLiteral("G91220")), nullptr);
    EXPECT_EQ(*d->getTitle(QStringLiteral("G91220")), QStringLiteral("リカバリ"));
    ASSERT_NE(d->getTitle(QStringLiteral("G90100")), nullptr);
    EXPECT_EQ(*d->getTitle(QStringLiteral("G90100")), QStringLiteral("電子カタログセットアップメニュー"));

    // Nothing is loaded later.
    const int keys = d->fbuttons().count();
    const int menus = d->menus().count();
    CScreensDefinition::instance()->loadAll();
    EXPECT_EQ(d->fbuttons().count(), keys);
    EXPECT_EQ(d->menus().count(), menus);
}

TEST(SetupTables, CaptionsAreTranslatedWithTheirCommentsAndAnewAfterALanguageChange)
{
    RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    CScreensDefinition::deleteInstance();
    const CScreensDefinition* d = CScreensDefinition::instance();
    const QStringList seen = translator.seen;
    QCoreApplication::removeTranslator(&translator);

    for (const char* entry :
         {"CFButtons|F2業務メニュー|G90100", "CFButtons|　|G90100", "CFButtons|F10Price|G90100:F", "CFButtons|F11Intf|G90100:F",
          "CFButtons|F1Clear|G90500:F", "CMenus|プリンタ区分(F9)|G90100:J", "CMenus|LOCAL(F9)|G90100:F",
          "CMenus|機能|G91020", "CMenus|発注(F2)|G91020:J", "CMenus|機能|G91100:J", "CMenus|閉じる(F8)|G91100",
          "CMenus|キャンセル(F2)|G91220", "CMenus|終了(ESC)|G91210", "CMenus|メニュー(F2)|G91500:J",
          "CTitles|リカバリ|G91220"}) {
        EXPECT_TRUE(seen.contains(QString::fromUtf8(entry))) << entry;
    }
    EXPECT_FALSE(seen.contains(QStringLiteral("CFButtons|F10Price|G90100")));
    // Empty captions and the keys behind a short bar are not looked up.
    EXPECT_FALSE(seen.contains(QStringLiteral("CFButtons||G91200")));
    EXPECT_EQ(d->getButtonBar(QStringLiteral("G90100")).at(9), QStringLiteral("<F10Price>"));
    EXPECT_EQ(d->menuText(QStringLiteral("G90100"), QStringLiteral("MN101")), QStringLiteral("<業務メニュー(F2)>"));

    // The language switch builds the definitions anew: the new language's
    // captions come back.
    CScreensDefinition::deleteInstance();
    EXPECT_EQ(CScreensDefinition::instance()->getButtonBar(QStringLiteral("G90100")).at(9), QStringLiteral("F10Price"));
}

TEST(SetupScreenTable, OnlyTheProgramsScreensEachInAWindowOfItsOwn)
{
    // The main program's help display comes in as soon as its folder
    // registers it (a stand-in here when it does not exist yet).
    SetupFixture::ensureHelpDisplay();
    WindowFactoryQemsetup factory;
    const QStringList ids = factory.ids();
    for (const char* id : {"G80400", "G90100", "G90300", "G91500"}) {
        ASSERT_TRUE(factory.contains(QLatin1String(id))) << id;
        EXPECT_EQ(factory.creator(QLatin1String(id))->factType(), 1) << id;
        EXPECT_TRUE(WindowFactoryQemsetup::isAvailable(QLatin1String(id))) << id;
    }
    EXPECT_FALSE(factory.contains(QStringLiteral("G10100")));
    EXPECT_FALSE(WindowFactoryQemsetup::isAvailable(QStringLiteral("G10100")));
    EXPECT_FALSE(WindowFactoryQemsetup::addCreator("G10100", nullptr));
    // Registration follows the table's order.
    QStringList expected;
    for (const QString& id : WindowFactoryQemsetup::screenIds())
        if (WindowFactoryQemsetup::isAvailable(id))
            expected << id;
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(ids.first(), QStringLiteral("G30710"));
}
