// The designation-number and VIN search of the vehicle input, the VIN log,
// and the hand-overs to the accessory, PLOV and campaign screens, on the
// demonstration catalogue.
#include "VehicleInputFixture.h"

#include "CommonData.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using Area = DemoScreens::Area;
using kaldor::Dialogs;

// Data sets that the demonstration settings leave out.
const QByteArray kJpTech = "[DatasetSA04]\r\nT1=,C,HD,20240401\r\n";
// The campaign test hands this fragment to the fixture and then requires button 7 to be enabled;
// the PLOV test does the same with the fragment above and button 6.
const QByteArray kEuM1 = "[DatasetSA01]\r\nM1=,C,HD,20240301\r\n";

// Presses a button and returns once the input grab has ended, or after five seconds at the latest.
// The result of the wait is dropped, so a search that takes longer does not fail here but in the
// expectations of the calling test.
void click(VehicleInput& v, const char* button)
{
    QTest::mouseClick(v.w<QPushButton>(button), Qt::LeftButton);
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    // Handles what is still queued after the grab has ended, so that the checks that follow see
    // the finished screen.
    QCoreApplication::processEvents();
}

// Serves both kinds of input: a bare designation such as "JK1KA10AB" and a 17-character VIN go
// into the same field and start with the same button.
void searchDesignation(VehicleInput& v, const QString& text)
{
    v.edit("IN003")->setText(text);
    click(v, "BT002");
}

void searchFrame(VehicleInput& v, const QString& model, const QString& serial)
{
    v.edit("IN001")->setText(model);
    v.edit("IN002")->setText(serial);
    click(v, "BT001");
}

// Accepts either an open screen or a message that names it. The name is looked for as a substring,
// so an empty name would match whatever the message says; callers must pass a real one.
bool reached(VehicleInput& v, const char* screen)
{
    return v.demo.screen(QLatin1String(screen)) != nullptr || v.message().contains(QLatin1String(screen));
}

// Without a focused widget the result is an empty string, so a lost focus fails the comparison
// instead of dereferencing null.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// A log that cannot be opened reads as empty. Tests that expect no log entry therefore accept a
// missing file as well as an empty one.
QByteArray vinLog(VehicleInput& v)
{
    QFile f(v.demo.path(QStringLiteral("../log/QEM_G30100_log.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each row needs a fresh screen: a hit fixes the fields, and the last step of the loop shows that
// a further search is then refused. The serial is the one part a designation cannot give, so IN002
// must stay open and take the focus.
TEST(DesignationSearch, DesignationsFindTheirVehicleAndWaitForTheSerial)
{
    struct Case {
        Area area;
        const char* input;
        const char* catalogue;
        const char* frame;
        const char* model;
    };
    const Case cases[] = {
        // The domestic area knows every prefix: nine characters are the key.
        {Area::JP, "JK1KA10AB", "1201A1", "KA10", "KA10-ABCDE"},
        // The tenth character never reaches the search.
        {Area::JP, "JK1KA10ABX", "1201A1", "KA10", "KA10-ABCDE"},
        // "WK1" is listed: nine characters first, then eight and a blank.
        {Area::EU, "WK1KE30EA", "5501E1", "KE30", "KE30-EUA"},
        {Area::EU, "WK1KF40DQ", "5602E1", "KF40", "KF40-EUD"},
        {Area::EU, "WK1KF40D", "5602E1", "KF40", "KF40-EUD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        VehicleInput v(c.area);
        // A fatal assertion leaves the whole test function, so a screen that fails to open also
        // skips the rows after it.
        ASSERT_TRUE(v.open());
        searchDesignation(v, QString::fromLatin1(c.input));
        EXPECT_EQ(v.message(), VehicleInput::text("MG301000"));
        EXPECT_EQ(v.edit("IN004")->text().trimmed(), QLatin1String(c.catalogue));
        EXPECT_EQ(v.edit("IN001")->text().trimmed(), QLatin1String(c.frame));
        EXPECT_EQ(v.edit("IN006")->text().trimmed(), QLatin1String(c.model));
        // IN002 is missing from this list on purpose; it is checked below as still editable.
        for (const char* n : {"IN001", "IN003", "IN004", "IN006"})
            EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit(n))) << n;
        // The clerk completes the frame number.
        EXPECT_FALSE(v.edit("IN002")->isReadOnly());
        EXPECT_EQ(focusName(), QStringLiteral("IN002"));
        for (const char* n : {"LS003", "LS004", "IN007", "IN008"})
            EXPECT_TRUE(v.w(n)->isEnabled()) << n;
        // State 3 goes with a designation whose serial is still to come; a VIN that resolves
        // completely ends in state 6, as the VIN test below expects.
        EXPECT_EQ(v.ctrl->inputState, 3);
        // Settled: a second search asks for a reset first.
        click(v, "BT002");
        EXPECT_EQ(v.message(), VehicleInput::text("ME301001"));
    }
}

// The second step of the designation path: the first search supplies the frame model, the typed
// serial then picks the single vehicle. The month found, 2023/3, is the same one that the complete
// VIN "JK1KA10ACP1004567" yields in the next test.
TEST(DesignationSearch, ThenTheSerialResolvesTheVehicle)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    searchDesignation(v, QStringLiteral("JK1KA10AC"));
    // Only the serial is typed, because the designation search has already filled and fixed IN001.
    v.edit("IN002")->setText(QStringLiteral("1004567"));
    click(v, "BT001");
    EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KA10-ABCDF"));
    EXPECT_EQ(v.w<QSpinBox>("LS003")->value(), 2023);
    EXPECT_EQ(v.w<QSpinBox>("LS004")->value(), 3);
}

// One input does the work of both steps above. In "JK1KA10ACP1004567" the first nine characters
// "JK1KA10AC" are the designation, "P" is the tenth character, and the last seven, "1004567", are
// the serial that leads to model, month and colour.
TEST(VinSearch, VinsResolveThroughTheirFrameNumberRecord)
{
    struct Case {
        Area area;
        const char* vin;
        const char* catalogue;
        const char* model;
        const char* shownSerial;
        const char* storedSerial;
        int year, month;
        const char* colour;
    };
    const Case cases[] = {
        {Area::JP, "JK1KA10ACP1004567", "1201A1", "KA10-ABCDF", "1004567", "1004567", 2023, 3, "9Z9"},
        {Area::EU, "WK1KE30EAM3001234", "5501E1", "KE30-EUA", "3001234", "3001234", 2021, 2, "LA7"},
        // A blank before a six-digit serial: the serial is "@" and the six
        // digits; nine characters find nothing, eight and a blank do.
        {Area::EU, "WK1KF40DZL 501300", "5602E1", "KF40-EUD", "501300", "@501300", 2020, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vin);
        VehicleInput v(c.area);
        ASSERT_TRUE(v.open());
        searchDesignation(v, QString::fromLatin1(c.vin));
        EXPECT_EQ(v.message(), VehicleInput::text("MG301000"));
        EXPECT_EQ(v.edit("IN004")->text().trimmed(), QLatin1String(c.catalogue));
        EXPECT_EQ(v.edit("IN006")->text().trimmed(), QLatin1String(c.model));
        // IN003 keeps the whole VIN, not just the nine characters used as the key.
        EXPECT_EQ(v.edit("IN003")->text().trimmed(), QLatin1String(c.vin).trimmed());
        // The field shows a six-digit serial without its "@"; the stored list, checked further
        // down, keeps it: "501300" here, "@501300" there.
        EXPECT_EQ(v.edit("IN002")->text(), QLatin1String(c.shownSerial));
        // Unlike after a bare designation, IN002 is fixed too, since the VIN has already supplied
        // the serial.
        for (const char* n : {"IN001", "IN002", "IN003", "IN004", "IN006"})
            EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit(n))) << n;
        EXPECT_EQ(v.w<QSpinBox>("LS003")->value(), c.year);
        EXPECT_EQ(v.w<QSpinBox>("LS004")->value(), c.month);
        EXPECT_EQ(v.edit("IN007")->text(), QLatin1String(c.colour));
        EXPECT_EQ(v.ctrl->inputState, 6);
        CommonData* data = CommonData::instance();
        // Must be fatal: the hand-over below is only meaningful when the search left exactly one
        // candidate.
        ASSERT_EQ(data->modelCandidates.size(), 1);
        EXPECT_EQ(data->frameSerialList, QStringList{QLatin1String(c.storedSerial)});
        // F10 hands the vehicle on as found.
        v.fkey(10);
        // value(0) gives an empty string for an empty list, so a missing hand-over shows as a
        // failed comparison and not as an index error.
        EXPECT_EQ(data->modelCodeList.value(0).trimmed(), QLatin1String(c.model));
        EXPECT_TRUE(reached(v, "G30200")) << v.message().toStdString();
    }
}

// With two candidates the search itself moves on to the model list, without a function key. The
// states tell the next screen whether a serial was given: the bare designation leaves 3 and 0, the
// full VIN 5 and 3.
TEST(VinSearch, CandidatesOfSeveralFrameModelsGoToTheModelList)
{
    struct Case {
        const char* input;
        int inputState;
        int searchState;
    };
    const Case cases[] = {{"WK1KF40EC", 3, 0}, {"WK1KF40ECL0501200", 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        VehicleInput v(Area::EU);
        ASSERT_TRUE(v.open());
        searchDesignation(v, QString::fromLatin1(c.input));
        CommonData* data = CommonData::instance();
        EXPECT_EQ(v.ctrl->inputState, c.inputState);
        EXPECT_EQ(data->vehicleSearchState, c.searchState);
        EXPECT_EQ(data->modelCandidates.size(), 2);
        EXPECT_TRUE(reached(v, "G30130")) << v.message().toStdString();
    }
}

// Wrong length or a misplaced blank gives "ME301003", a well-formed input without a match
// "ME301004". In "JK1KA10ACP10 4567" the length of 17 is right, but the last six characters are "
// 4567" with the 0 before the blank, so it is refused before any lookup result matters.
TEST(VinSearch, InputFaultsAreRejectedOnIn003)
{
    struct Case {
        const char* input;
        const char* message;
    };
    const Case cases[] = {
        {"", "ME301002"},
        {"JK1KA10", "ME301003"},              // 7
        {"JK1KA10ABXY", "ME301003"},          // 11
        {"JK1KA10ACP100456", "ME301003"},     // 16
        {"JK1KA10ACP10 4567", "ME301003"},    // a blank among the last six
        {"JK1ZZ99ZZ", "ME301004"},
        {"JK1ZZ99ZZP1004567", "ME301004"},
    };
    // One screen serves all the rows, because a rejected input must leave it ready for the next
    // attempt.
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        searchDesignation(v, QString::fromLatin1(c.input));
        EXPECT_EQ(v.message(), VehicleInput::text(c.message));
        EXPECT_EQ(focusName(), QStringLiteral("IN003"));
        // The next row relies on this: a fixed field would mean the screen had settled on a
        // vehicle.
        EXPECT_FALSE(v.edit("IN003")->isReadOnly());
    }
}

// The second VIN finds no vehicle and is logged all the same, so an entry must not depend on the
// outcome of the search. The third has an unlisted prefix and must add nothing.
TEST(VinLog, ListedPrefixesAreLoggedBeforeTheSearch)
{
    VehicleInput v(Area::EU);
    ASSERT_TRUE(v.open());
    // Listed and found, listed and not found, not listed.
    for (const char* vin : {"WK1KE30EAM3001234", "WK1ZZZZZZM3005678", "VK2KE30EAM3009999"}) {
        // Needed between the searches: the first VIN settles the screen, which would answer the
        // next search with "ME301001" instead of running it.
        v.fkey(1);
        searchDesignation(v, QString::fromLatin1(vin));
    }
    const QList<QByteArray> lines = vinLog(v).split('\n');
    // Two entries, each ending in a line feed, split into three parts with an empty last one. The
    // fatal check also guards the index accesses below.
    ASSERT_EQ(lines.size(), 3);
    // A line of another form does not match, and captured(1) is then empty, so the format is
    // checked along with the serial.
    const QRegularExpression line(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d,sInVinD7 = (\\d{7})$"));
    EXPECT_EQ(line.match(QString::fromLatin1(lines.at(0))).captured(1), QStringLiteral("3001234"));
    EXPECT_EQ(line.match(QString::fromLatin1(lines.at(1))).captured(1), QStringLiteral("3005678"));
    EXPECT_TRUE(lines.at(2).isEmpty());
    EXPECT_EQ(v.message(), VehicleInput::text("ME301004"));
    // Not on the root of the drive.
    EXPECT_FALSE(QFile::exists(v.demo.root() + QStringLiteral("/QEM_G30100_log.txt")));
}

// The domestic VIN is logged although it finds nothing. In the European part "WK1KF40DQ" is looked
// up as "WK1KF40D " and found, while "WK1KE30EA" becomes "WK1KE30E " and fails, although the
// listed prefix finds it by its nine characters in the designation test.
TEST(VinLog, TheDomesticAreaLogsEveryVinAndAnUnlistedPrefixSearchesEightCharacters)
{
    {
        VehicleInput v(Area::JP);
        ASSERT_TRUE(v.open());
        searchDesignation(v, QStringLiteral("JK1ZZ99ZZP1004567"));
        // Only the end of the entry is compared, as the time in front of it changes with each run.
        EXPECT_TRUE(vinLog(v).endsWith(",sInVinD7 = 1004567\n"));
    }
    // Without "WK1" in VIN9.INI the key is eight characters and a blank.
    struct Case {
        const char* input;
        const char* message;
    };
    const Case cases[] = {{"WK1KF40DQ", "MG301000"}, {"WK1KE30EA", "ME301004"}, {"WK1KE30EAM3001234", "ME301004"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        VehicleInput v(Area::EU);
        QFile prefixes(v.demo.root() + QStringLiteral("/VEDAZUV3/qemdata/EU/VIN9.INI"));
        // The list is replaced and closed before the screen opens, so the screen cannot meet the
        // old contents.
        ASSERT_TRUE(prefixes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        prefixes.write("XXX\r\n");
        prefixes.close();
        ASSERT_TRUE(v.open());
        searchDesignation(v, QString::fromLatin1(c.input));
        EXPECT_EQ(v.message(), VehicleInput::text(c.message));
        EXPECT_EQ(v.edit("IN003")->text(), QLatin1String(c.input));
        // Holds for the full VIN in the last row too: outside the domestic area an unlisted prefix
        // is not logged.
        EXPECT_TRUE(vinLog(v).isEmpty());
    }
}

// The serial is taken from the last seven characters. A blank at their front turns into "@", so "
// 501300" gives "@501300"; a blank further in is dropped, so "5 01300" gives "501300".
TEST(VinPieces, SerialAndLogLine)
{
    EXPECT_EQ(G3010XCtrl::vinSerial(QStringLiteral("WK1KE30EAM3001234")), QStringLiteral("3001234"));
    EXPECT_EQ(G3010XCtrl::vinSerial(QStringLiteral("WK1KF40DZL 501300")), QStringLiteral("@501300"));
    EXPECT_EQ(G3010XCtrl::vinSerial(QStringLiteral("WK1KF40DZL5 01300")), QStringLiteral("501300"));
    const QDateTime t(QDate(2024, 5, 6), QTime(7, 8, 9, 12));
    // The milliseconds are padded to three digits, 12 becoming "012", and the line brings its own
    // line feed.
    EXPECT_EQ(G3010XCtrl::vinLogLine(t, QStringLiteral("3001234")), QStringLiteral("07:08:09.012,sInVinD7 = 3001234\n"));
}

// ---- hand-overs to the other catalogue lines -------------------------------------------------------

TEST(CatalogLines, AccessoryKeyHandsTheModelAndRegistrationMonthOver)
{
    struct Case {
        const char* frame;
        const char* serial;
        const char* model;    // catalogLineModelCode
        const char* month;    // registrationMonth
        bool opens;
    };
    const Case cases[] = {
        {"KA10", "1004567", "KA10-ABCDF", "202303", true},
        // The vehicle's month lies after the accessory vehicle's last month.
        {"KA10", "1026010", "KA10-XYZ", "202402", false},
        // A trailing digit is cut off; the model table has no "KC30-GH".
        {"KC30", "2003100", "KC30-GH", "202205", false},
        {"", "", "", "", true},   // no vehicle: the catalogue opens by itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        VehicleInput v(Area::JP);
        ASSERT_TRUE(v.open());
        if (*c.frame)
            searchFrame(v, QString::fromLatin1(c.frame), QString::fromLatin1(c.serial));
        v.fkey(5);
        CommonData* data = CommonData::instance();
        EXPECT_EQ(data->catalogLineModelCode, QLatin1String(c.model));
        // An empty month in the table means that the value is not checked, not that it has to be
        // empty.
        if (*c.month) {
            EXPECT_EQ(data->registrationMonth, QLatin1String(c.month));
        }
        EXPECT_EQ(reached(v, "G70100"), c.opens) << v.message().toStdString();
        if (!c.opens) {
            EXPECT_EQ(v.message(), VehicleInput::text("ME301004"));
        }
    }
}

// The note is the part in brackets. Answering No drops it and opens the catalogue with "KC30-GH1";
// answering Yes keeps the screen from being reached.
TEST(CatalogLines, AnAccessoryModelWithANoteIsAskedAboutAndTriedWithoutIt)
{
    for (const Dialogs::Answer answer : {Dialogs::Answer::Yes, Dialogs::Answer::No}) {
        VehicleInput v(Area::JP);
        ASSERT_TRUE(v.open());
        v.edit("IN006")->setText(QStringLiteral("KC30-GH1(X)"));
        click(v, "BT004");
        // F5 is meant to act on a settled model here, so the model search has to succeed first.
        ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006")));
        QStringList asked;
        v.demo.answer = [&asked, answer](const Dialogs::Request& r) {
            asked << r.id;
            Dialogs::Reply reply;
            reply.answer = answer;
            return reply;
        };
        v.fkey(5);
        // Comparing the whole list also proves that the question came exactly once.
        EXPECT_EQ(asked, QStringList{QStringLiteral("MB301001")});
        const bool opened = reached(v, "G70100");
        EXPECT_EQ(opened, answer == Dialogs::Answer::No);
        if (opened) {
            EXPECT_EQ(CommonData::instance()->catalogLineModelCode, QStringLiteral("KC30-GH1"));
        }
    }
}

// A one-digit month gets a leading zero and a blank month counts as January, so "2024" and " "
// give "202401". A year that is not complete, such as "24", gives an empty result whatever the
// month.
TEST(CatalogLines, RegistrationMonths)
{
    struct Case {
        const char* year;
        const char* month;
        const char* result;
    };
    const Case cases[] = {{"2024", "11", "202411"}, {"2024", "3", "202403"}, {"2024", " ", "202401"},
                          {"24", "3", ""},          {"", "", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(G3010XCtrl::registrationMonthOf(QLatin1String(c.year), QLatin1String(c.month)),
                  QLatin1String(c.result))
            << c.year << "/" << c.month;
}

// The hand-over works in both directions: the vehicle KA10 1004567 leads to "PKA10A", and "PKA10A"
// typed into IN010 leads to the model "KA10-ABCDF". An empty model list in the table stands for a
// refusal, whereas the last row expects a list holding one empty name and an opened screen.
TEST(CatalogLines, PlovKeyHandsTheModelsOfItsDataSetOver)
{
    struct Case {
        const char* frame;      // a frame search first ("" none)
        const char* serial;
        const char* plov;       // IN010
        QStringList models;     // plovModelList; empty: "ME301004"
        const char* model;      // catalogLineModelCode
        const char* screen;     // the candidate list, or the confirmation of its one catalogue
    };
    const Case cases[] = {
        {"KA10", "1004567", "", {"PKA10A"}, "KA10-ABCDF", "G60100"},
        {"", "", "PKA10A", {"PKA10A"}, "KA10-ABCDF", "G60100"},
        // Its catalogue names the data set in lower case; the digit goes.
        {"", "", "PKC30G", {"PKC30G"}, "KC30-GH", "G60200"},
        // Its catalogue lies in T2, which is not installed.
        {"", "", "PKA10X", {}, "", ""},
        {"", "", "NOSUCH", {}, "", ""},
        {"", "", "", {""}, "", "G60100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + c.plov);
        VehicleInput v(Area::JP, kJpTech);
        ASSERT_TRUE(v.open());
        ASSERT_TRUE(v.fbutton(6)->isEnabled());
        if (*c.frame)
            searchFrame(v, QString::fromLatin1(c.frame), QString::fromLatin1(c.serial));
        v.edit("IN010")->setText(QString::fromLatin1(c.plov));
        CommonData* data = CommonData::instance();
        // CommonData is a shared instance; clearing both values ensures that what is checked below
        // was set by F6 and not by an earlier row or the frame search.
        data->plovModelList.clear();
        data->catalogLineModelCode.clear();
        v.fkey(6);
        // The data set key is expected in the refused rows too, so it is checked before they
        // branch off.
        EXPECT_EQ(data->plovDatasetKey, QStringLiteral("T1"));
        QStringList handed;
        for (const NamedItem& item : data->plovModelList)
            handed << item.name;
        if (c.models.isEmpty()) {
            EXPECT_EQ(v.message(), VehicleInput::text("ME301004"));
            EXPECT_FALSE(reached(v, "G60100"));
            // The refused rows have an empty screen name, which reached() would find in any
            // message, so they must not get to the last check.
            continue;
        }
        EXPECT_EQ(handed, c.models);
        EXPECT_EQ(data->catalogLineModelCode, QLatin1String(c.model));
        EXPECT_TRUE(reached(v, c.screen)) << v.message().toStdString();
    }
}

// The codes depend on the month: 2021 yields "N001" with or without a month, 2020 yields none. An
// empty code list does not stop the hand-over; the catalogue code is passed and G40510 is reached
// in all four rows.
TEST(CatalogLines, CampaignKeyCollectsTheFourCharacterCodes)
{
    // The model records have no four-character code: the N-KOV model
    // information gives it, for the registration month typed.
    struct Case {
        int year, month;
        QStringList codes;
    };
    const Case cases[] = {{2021, 2, {"N001"}}, {2021, 0, {"N001"}}, {2020, 12, {}}, {2020, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 100 + c.month);
        VehicleInput v(Area::EU, kEuM1);
        ASSERT_TRUE(v.open());
        ASSERT_TRUE(v.fbutton(7)->isEnabled());
        // Without a vehicle the key is refused, and the same screen must still accept the frame
        // search that follows.
        v.fkey(7);
        EXPECT_EQ(v.message(), VehicleInput::text("ME301002"));
        searchFrame(v, QStringLiteral("KE30"), QStringLiteral("3001234"));
        // The search has filled in the vehicle's own month, so the month of the row has to be set
        // after it.
        v.w<QSpinBox>("LS003")->setValue(c.year);
        // A 0 in the table stands for no month, which the spin box is given as -1.
        v.w<QSpinBox>("LS004")->setValue(c.month > 0 ? c.month : -1);
        v.fkey(7);
        CommonData* data = CommonData::instance();
        EXPECT_EQ(data->modelCodeSuffixList, c.codes);
        EXPECT_EQ(data->catalogCodeList, QStringList{QStringLiteral("5501E1")});
        EXPECT_TRUE(reached(v, "G40510")) << v.message().toStdString();
    }
}

// Types real keys because setText() would bypass any validator on the field, and a blank refused
// during typing would go unnoticed. The vehicle found by frame number serves as the reference, so
// no expected values are written out here.
TEST(VinSearch, AVinWithABlankTypedKeyByKeyFindsTheVehicleOfItsFrameNumber)
{
    struct Case {
        Area area;
        const char* vin;
        const char* frame;
        const char* serial;
    };
    const Case cases[] = {
        // As the screen shows a designation with its serial.
        {Area::JP, "JK1KA10AC 1004567", "KA10", "1004567"},
        // A blank before a six-digit serial.
        {Area::EU, "WK1KF40D0L 501300", "KF40", "501300"},
    };
    // IN003 is left out, as only the second run types into it.
    const char* shown[] = {"IN001", "IN002", "IN004", "IN006", "IN007", "IN008"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vin);
        QStringList byFrame;
        int year = 0, month = 0;
        {
            // The inner block ends the reference screen before the second one is built; its field
            // contents live on as copies.
            VehicleInput v(c.area);
            ASSERT_TRUE(v.open());
            searchFrame(v, QLatin1String(c.frame), QLatin1String(c.serial));
            ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006"))) << qPrintable(v.message());
            for (const char* n : shown)
                byFrame << v.edit(n)->text();
            year = v.w<QSpinBox>("LS003")->value();
            month = v.w<QSpinBox>("LS004")->value();
        }
        VehicleInput v(c.area);
        ASSERT_TRUE(v.open());
        // The window has to be active, or no widget would hold the focus that the check and the
        // Return key below depend on.
        ASSERT_TRUE(v.activate());
        QLineEdit* in003 = v.edit("IN003");
        QTest::mouseClick(in003, Qt::LeftButton, Qt::NoModifier, QPoint(4, in003->height() / 2));
        ASSERT_EQ(focusName(), QStringLiteral("IN003"));
        for (const char ch : std::string(c.vin))
            QTest::keyClick(in003, ch);
        EXPECT_EQ(in003->text(), QLatin1String(c.vin));
        // Return takes the place of the search button here and has to start the same search from
        // IN003.
        VehicleInput::pressKey(Qt::Key_Return);
        EXPECT_EQ(v.message(), VehicleInput::text("MG301000"));
        ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006"))) << qPrintable(v.message());
        QStringList byVin;
        for (const char* n : shown)
            byVin << v.edit(n)->text();
        // For "WK1KF40D0L 501300" this means that the eight-character key and the serial with its
        // blank lead to the same vehicle as KF40 with 501300.
        EXPECT_EQ(byVin, byFrame);
        EXPECT_EQ(v.w<QSpinBox>("LS003")->value(), year);
        EXPECT_EQ(v.w<QSpinBox>("LS004")->value(), month);
    }
}
