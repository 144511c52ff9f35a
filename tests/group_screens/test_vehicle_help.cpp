// The input-vehicle confirmation G80200, the help display G80400 and the
// empty screen G80300, opened from the search route.
#include "../common/FixedToday.h"
#include "GroupFixture.h"

#include "G80200Ctrl.h"
#include "G80300Ctrl.h"
#include "G80400Ctrl.h"

#include "Codec.h"
#include "KmainScreens.h"

#include <QListWidget>
#include <QTextEdit>

namespace {

// Item numbers passed to menuEvent: on the route, 22 leads to G80200 and 94 to G80400. G80200
// answers 94 with the help too.
constexpr int kRouteVehicleItem = 22;
constexpr int kRouteHelpItem = 94;

// A mark is the item's selection state. The lines come back in row order, whatever order they were
// selected in, so two results can be compared directly.
QStringList markedLines(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out << list->item(i)->text();
    return out;
}

// A stand-in print program that notes its arguments in ../log/qem_prn.txt.
void installPrintStandIn(Screens& v)
{
    // The script writes to a path relative to its working folder, while the test looks for the log
    // relative to the demo folder. The two meet only when the program is started from the demo
    // folder.
    const QString path = v.demo.path(QStringLiteral("qem_prn"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho \"$@\" >> ../log/qem_prn.txt\n");
    f.close();
    // A newly written file has no execute permission. The owner's bit is added to the existing
    // ones, so the file stays readable as well.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

TEST(VehicleConfirmation, ShowsTheVehicleAndMarksItsOwnFeatures)
{
    Screens v;
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    v.route->menuEvent(kRouteVehicleItem);
    auto* c = v.top<G80200Ctrl>("G80200");
    ASSERT_NE(c, nullptr);
    auto label = [c](const char* name) { return Screens::on<QLabel>(c, name)->text(); };
    EXPECT_EQ(label("LB023_NOBG"), QStringLiteral("1201A1"));
    EXPECT_EQ(label("LB024_NOBG"), data->carNameList.value(0).trimmed());
    EXPECT_EQ(label("LB026_NOBG"), QStringLiteral("KA10"));
    EXPECT_EQ(label("LB027_NOBG"), data->frameSerialList.value(0).trimmed());
    EXPECT_EQ(label("LB012_NOBG"), QStringLiteral("月"));
    EXPECT_FALSE(label("LB033_NOBG").isEmpty());
    EXPECT_EQ(Screens::messageOf(c), Route::text("MG802001"));

    QListWidget* list = Screens::on<QListWidget>(c, "LS001");
    ASSERT_GT(list->count(), 0);
    EXPECT_TRUE(list->item(0)->text().startsWith(QLatin1String(" ** "))) << list->item(0)->text().toStdString();
    const QStringList marked = markedLines(list);
    ASSERT_FALSE(marked.isEmpty());
    // The vehicle's codes are trimmed because the comparison below is made on trimmed text. A
    // feature line is one space, the code padded to ten characters, then the name, so mid(1, 10)
    // cuts out the code: " B         1.5L" gives "B". The check runs one way: each marked line
    // must belong to the vehicle, but a vehicle code without a line is no failure.
    QStringList own;
    for (const QString& s : data->featureCodeList)
        own << s.trimmed();
    for (const QString& line : marked)
        EXPECT_TRUE(own.contains(line.mid(1, 10).trimmed())) << line.toStdString();

    // A click changes no mark.
    const int unmarked = [&] {
        // Finds the first plain feature line, passing over marked lines, blank separators and " **
        // " titles. The result is -1 when there is none, and the assertion after it stops the test
        // before that value is used as a row.
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isSelected() && !list->item(i)->text().trimmed().isEmpty()
                && !list->item(i)->text().startsWith(QLatin1String(" ** ")))
                return i;
        return -1;
    }();
    ASSERT_GE(unmarked, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(unmarked)).center());
    EXPECT_EQ(markedLines(list), marked);

    // After the help the list takes no focus any more and F8 has it.
    c->menuEvent(94);
    ASSERT_NE(v.top<G80400Ctrl>("G80400"), nullptr);
    v.demo.controller(QStringLiteral("G80400"))->escapePressed();
    ASSERT_NE(v.top<G80200Ctrl>("G80200"), nullptr);
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
    // Switching the selection mode off must not clear the marks, since they are held as selection.
    EXPECT_EQ(markedLines(list), marked);

    Screens::key(c, 8);
    EXPECT_EQ(v.lastScreen(), QStringLiteral("G30200"));
}

TEST(VehicleConfirmation, FeatureLinesTitleEveryCategoryButTheSecond)
{
    // The stray blanks in "A ", " 1.3L", " BODY " and the symbol " X " are deliberate: the
    // expected lines show them trimmed before padding and matching.
    const QList<TokuchoItem> categories = {
        {QStringLiteral("01"), QStringLiteral("ENG"), {QStringLiteral("A "), QStringLiteral("B")}, {QStringLiteral(" 1.3L"), QStringLiteral("1.5L")}},
        {QStringLiteral("02"), QStringLiteral("SECOND"), {QStringLiteral("X")}, {QStringLiteral("TWO")}},
        {QStringLiteral("03"), QStringLiteral(" BODY "), {QStringLiteral("S")}, {QStringLiteral("SEDAN")}},
    };
    // The third argument replaces the first category's own title, so "Engine" appears and not
    // "ENG". The second category follows without title or gap, and the third gets a blank line and
    // its title. That makes seven lines, with B and X marked at indexes 2 and 3.
    const auto lines = G80200Ctrl::featureLines(categories, {QStringLiteral("B"), QStringLiteral(" X ")}, QStringLiteral("Engine"));
    const QStringList expected = {" ** Engine **", " A         1.3L", " B         1.5L", " X         TWO", "",
                                  " ** BODY **", " S         SEDAN"};
    QStringList texts;
    QList<bool> marks;
    for (const auto& l : lines) {
        texts << l.text;
        marks << l.marked;
    }
    EXPECT_EQ(texts, expected);
    // Category 3 has no vehicle symbol: nothing marked there.
    EXPECT_EQ(marks, QList<bool>({false, false, true, true, false, false, false}));
}

TEST(VehicleConfirmation, OverseasHasNoMonthUnit)
{
    Screens v(DemoScreens::Area::EU);
    ASSERT_TRUE(v.openRoute());
    v.route->menuEvent(kRouteVehicleItem);
    auto* c = v.top<G80200Ctrl>("G80200");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Screens::on<QLabel>(c, "LB012_NOBG")->text().isEmpty());
    // The catalogue label must be filled, so that the empty month unit cannot come from a screen
    // that was never filled in.
    EXPECT_FALSE(Screens::on<QLabel>(c, "LB023_NOBG")->text().isEmpty());
}

TEST(Help, TheNameFollowsTheCaller)
{
    struct Case {
        const char* caller;
        bool figureNames;
        const char* name;
    };
    // For G30200 a digit goes between caller and number: 0 with figure names, 1 without, so "02"
    // gives G30200002 or G30200102. G91220 uses the name of G91210, and G40100 simply gets "02"
    // appended.
    const Case cases[] = {
        {"G30200", true, "G30200002"}, {"G30200", false, "G30200102"}, {"G91220", false, "G9121002"},
        {"G40100", true, "G4010002"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G80400Ctrl::helpName(QLatin1String(c.caller), QStringLiteral("02"), c.figureNames),
                  QLatin1String(c.name))
            << c.caller;
    // Five double-width characters are padded to 83 characters.
    const QByteArray head = G80400Ctrl::printHead(QStringLiteral("ヘルプ表示"), QDate(2025, 3, 4), true, false);
    EXPECT_TRUE(head.startsWith("encoding=Shift-JIS\nprintsize=1\n<head>\n"));
    // The 7 skips "<head>\n" itself. Decoding first makes the padding count characters, not bytes:
    // five characters and 78 blanks make 83, though they take 88 bytes in Shift-JIS.
    const QString title = kaldor::decode8(head.mid(head.indexOf("<head>\n") + 7));
    EXPECT_TRUE(title.startsWith(QStringLiteral("ヘルプ表示").leftJustified(83) + QStringLiteral("2025/03/04\n</head>\n<list>\n")))
        << title.toStdString();
}

TEST(Help, ShowsTheCallersTextAndPrintsIt)
{
    // Fixes the date that the print head must show below, 2025/03/14. Declared before the screens,
    // it outlives them.
    const FixedToday today("20250314");
    Screens v;
    ASSERT_TRUE(v.openRoute());
    installPrintStandIn(v);
    v.route->menuEvent(kRouteHelpItem);
    auto* help = v.top<G80400Ctrl>("G80400");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->helpFileName().startsWith(QLatin1String("G30200")));
    EXPECT_TRUE(help->helpFileName().endsWith(QLatin1String("02")));
    EXPECT_EQ(Screens::messageOf(help), Route::text("MG804001"));
    const QString text = Screens::on<QTextEdit>(help, "LB001_NOBG")->toPlainText();
    // The file ends with a line break: the enquiry line stands on its own.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n    共販店にお問い合わせください。"))) << text.toStdString();

    // Print: the whole file first, then the print program.
    help->menuEvent(54);
    QFile prn(v.demo.path(QStringLiteral("../TEMP/G80400.PRN")));
    ASSERT_TRUE(prn.open(QIODevice::ReadOnly));
    const QByteArray job = prn.readAll();
    EXPECT_TRUE(job.startsWith("encoding=Shift-JIS\nprintsize=")) << job.left(40).toStdString();
    EXPECT_TRUE(job.contains("2025/03/14\n</head>\n<list>\n"));
    // The body must be exactly the displayed text in the 8-bit encoding, with the closing tag
    // straight after it.
    EXPECT_TRUE(job.endsWith(kaldor::encode8(text) + "</list>"));
    const QString log = v.demo.path(QStringLiteral("../log/qem_prn.txt"));
    // The print program runs as a separate process, so its log may appear only after menuEvent has
    // returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(log); }, 5000));

    // A print file that cannot be written: a message, and nothing started.
    QFile::remove(log);
    // The log is removed first, so that its absence afterwards shows that no program ran. A folder
    // in place of the print file makes opening it for writing fail whatever the user's
    // permissions.
    prn.close();
    QFile::remove(prn.fileName());
    QDir().mkpath(prn.fileName());
    help->menuEvent(54);
    EXPECT_EQ(Screens::messageOf(help), Route::text("ME804002"));
    EXPECT_FALSE(QFileInfo::exists(log));

    // Escape goes back to the route.
    help->escapePressed();
    EXPECT_EQ(v.lastScreen(), QStringLiteral("G30200"));
}

TEST(Help, AScreenWithoutHelpTextSaysSoAndCannotPrint)
{
    Screens v;
    ASSERT_TRUE(v.openRoute());
    // Both name variants go, because the figure-name setting decides which of them the route's
    // help would load.
    QFile::remove(v.demo.path(QStringLiteral("../help/G30200002.txt")));
    QFile::remove(v.demo.path(QStringLiteral("../help/G30200102.txt")));
    v.route->menuEvent(kRouteHelpItem);
    auto* help = v.top<G80400Ctrl>("G80400");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Screens::messageOf(help), Route::text("ME804001"));
    EXPECT_TRUE(Screens::on<QTextEdit>(help, "LB001_NOBG")->toPlainText().isEmpty());
    Screens::key(help, 8);
    EXPECT_EQ(v.lastScreen(), QStringLiteral("G30200"));
}

TEST(EmptyScreen, EscapeAndEnterDoNothing)
{
    Screens v;
    ASSERT_TRUE(v.openRoute());
    openKmainScreen(v.route, QStringLiteral("G80300"), 1, 0);
    auto* c = v.top<G80300Ctrl>("G80300");
    ASSERT_NE(c, nullptr);
    QWidget* w = c->getWindowBase()->getWindow();
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Return);
    // Lets queued events run, so that a screen change posted by either key would show in the
    // history before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(v.lastScreen(), QStringLiteral("G80300"));
}
