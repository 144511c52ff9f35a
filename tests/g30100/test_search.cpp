// The searches of the vehicle input on the demonstration catalogue: frame
// numbers, model codes, catalogues, and the pieces they are built of.
#include "VehicleInputFixture.h"

#include "AppController.h"
#include "CommonData.h"
#include "PooledWindowFactory.h"

#include <QFile>
#include <QLabel>

namespace {

using Area = DemoScreens::Area;

// Presses a button by its object name, then waits up to five seconds for the input grab to end, so
// that callers can read the fields straight after the call. The result of the wait is dropped: a
// search that takes longer does not fail here but in the caller's expectations.
void click(VehicleInput& v, const char* button)
{
    QTest::mouseClick(v.w<QPushButton>(button), Qt::LeftButton);
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    // Work still queued when the grab ends is handled here, before the caller looks at the screen.
    QCoreApplication::processEvents();
}

// The texts are set directly, not typed, so no key handling comes between: the blank in "101 234"
// reaches the field, and a field needs no focus to be filled. Both fields are overwritten each
// time, so a second call on the same screen keeps nothing of the first input.
void searchFrame(VehicleInput& v, const QString& model, const QString& serial)
{
    v.edit("IN001")->setText(model);
    v.edit("IN002")->setText(serial);
    click(v, "BT001");
}

// A candidate built by hand for the tests of the search pieces. The codes are padded with blanks
// to a fixed width: "KA10-XYZ" gets twelve to reach 20, the frame model "KA10" three to reach 7. A
// longer text would not be cut.
QEM_ShakataJohoRec model(const char* code, const char* catalogue, const char* frame = "KA10")
{
    QEM_ShakataJohoRec m;
    m.modelCode = QString::fromLatin1(code).leftJustified(20);
    m.catalogCode = QString::fromLatin1(catalogue);
    m.frameModel = QString::fromLatin1(frame).leftJustified(7);
    m.productionFrom = QStringLiteral("202001");
    m.productionTo = QStringLiteral("999999");
    m.codes10 = QStringList{QString(), QString()};
    // The symbols must exist before a test can replace one by its index; NarrowingAndDifferences
    // writes to index 6, which would be out of range in an empty list.
    for (int i = 0; i < 21; ++i)
        m.featureSymbols << QString();
    return m;
}

} // namespace

// Each case opens its own screen, because a search that succeeds fixes the fields, and because the
// area changes between the rows.
TEST(FrameNumberSearch, EveryFrameNumberOfTheCatalogueResolvesToItsVehicle)
{
    struct Case {
        Area area;
        const char* frame;
        const char* serial;
        const char* modelCode;
        const char* catalogue;
        int year, month;
        const char* colour;
        const char* trim;
        const char* shownSerial;
        // Differs from the shown serial only for six digits: "101 234" loses its blank and is
        // shown as "101234", but is kept as "@101234", seven characters like the other serials.
        const char* storedSerial;
    };
    const Case cases[] = {
        // F2 holds this serial too, with another colour; F2 is searched first.
        {Area::JP, "KA10", "1004567", "KA10-ABCDF", "1201A1", 2023, 3, "9Z9", "FB20", "1004567", "1004567"},
        {Area::JP, "KA10", "1004568", "KA10-XYZ", "1201A1", 2023, 3, "3R3", "FB20", "1004568", "1004568"},
        {Area::JP, "KA10", "1026010", "KA10-XYZ", "1201A1", 2024, 2, "1E7", "FC10", "1026010", "1026010"},
        {Area::JP, "KA10", "1850123", "KA10-ABCDF", "1201A1", 2024, 1, "040", "FD30", "1850123", "1850123"},
        // Six digits, typed with blanks: searched under "@" and shown again as typed.
        {Area::JP, "KB20", "101 234", "KB20-LMP", "1305B2", 2019, 2, "202", "EA10", "101234", "@101234"},
        {Area::JP, "KB20", "112500", "KB20-LMP", "1305B2", 2020, 1, "202", "EA20", "112500", "@112500"},
        {Area::JP, "KC30", "2003100", "KC30-GH1", "1410C1", 2022, 5, "W09", "GA10", "2003100", "2003100"},
        // Only the second frame-number data set holds this serial head.
        {Area::JP, "KA10", "1100050", "KA10-ABCDF", "1201A1", 2023, 6, "A31", "FB21", "1100050", "1100050"},
        {Area::EU, "KE30", "3001234", "KE30-EUA", "5501E1", 2021, 2, "LA7", "AB12", "3001234", "3001234"},
        {Area::EU, "KF40", "501200", "KF40-EUC", "5602E1", 2020, 3, "LB4", "CD34", "501200", "@501200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " " + c.serial);
        VehicleInput v(c.area);
        ASSERT_TRUE(v.open());
        searchFrame(v, QString::fromLatin1(c.frame), QString::fromLatin1(c.serial));
        EXPECT_EQ(v.edit("IN006")->text().trimmed(), QLatin1String(c.modelCode));
        EXPECT_EQ(v.edit("IN004")->text().trimmed(), QLatin1String(c.catalogue));
        EXPECT_FALSE(v.w<QLabel>("LB030_NOBG")->text().trimmed().isEmpty());
        EXPECT_EQ(v.edit("IN002")->text(), QLatin1String(c.shownSerial));
        for (const char* n : {"IN001", "IN002", "IN004", "IN006"})
            EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit(n))) << n;
        EXPECT_EQ(v.w<QSpinBox>("LS003")->value(), c.year);
        EXPECT_EQ(v.w<QSpinBox>("LS004")->value(), c.month);
        EXPECT_EQ(v.edit("IN007")->text(), QLatin1String(c.colour));
        EXPECT_EQ(v.edit("IN008")->text(), QLatin1String(c.trim));
        CommonData* data = CommonData::instance();
        // One candidate means that the vehicle is settled without a choice from a list. The
        // assertion leaves the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(data->modelCandidates.size(), 1);
        // The whole list is compared, so a serial left over from an earlier search would fail the
        // case as well.
        EXPECT_EQ(data->frameSerialList, QStringList{QLatin1String(c.storedSerial)});
        EXPECT_EQ(v.message(), VehicleInput::text("MG301000"));
    }
}

TEST(FrameNumberSearch, InputFaultsEndWithTheirMessage)
{
    struct Case {
        const char* frame;
        const char* serial;
        const char* message;
        const char* focus;
    };
    // A missing or short input puts the focus on the field at fault; a search without a result
    // goes back to IN001, whichever part was wrong. In the last row the tail is "0x0": a failed
    // number conversion in Qt yields 0, which would pass for tail 000 if the failure went
    // unchecked.
    const Case cases[] = {
        {"", "1004567", "ME301002", "IN001"},
        {"KA10", "12345", "ME301003", "IN002"},
        {"KA10", "1999999", "ME301004", "IN001"},   // no record
        {"KA9", "1004567", "ME301004", "IN001"},    // no such frame model
        // Characters that a file name must not hold find nothing.
        {"KA/0", "1004567", "ME301004", "IN001"},
        {"..", "1004567", "ME301004", "IN001"},
        {"KA10", "10/4567", "ME301004", "IN001"},
        // A serial tail that is no number does not match tail 000.
        {"KA10", "10040x0", "ME301004", "IN001"},
    };
    // One screen serves all the rows. That works only while a failed search leaves IN001 open for
    // input and IN006 empty, which is checked at the end of each row.
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " " + c.serial);
        searchFrame(v, QString::fromLatin1(c.frame), QString::fromLatin1(c.serial));
        EXPECT_EQ(v.message(), VehicleInput::text(c.message));
        // Without a focused widget the next line would follow a null pointer, so the test stops
        // here.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
        EXPECT_FALSE(v.edit("IN001")->isReadOnly());
        EXPECT_TRUE(v.edit("IN006")->text().trimmed().isEmpty());
    }
}

TEST(FrameNumberSearch, F10HandsTheResolvedVehicleOnAndRewritesTheHardCopyFile)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    // Removed first, so that the file found after F10 can only come from this run.
    QFile::remove(v.demo.path(QStringLiteral("../TEMP/HARDCOPY.PRN")));
    searchFrame(v, QStringLiteral("KC30"), QStringLiteral("2003100"));
    ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006")));
    v.fkey(10);
    EXPECT_TRUE(QFile::exists(v.demo.path(QStringLiteral("../TEMP/HARDCOPY.PRN"))));
    CommonData* data = CommonData::instance();
    // value(0) gives an empty string for an empty list, so a vehicle that was not handed on fails
    // the comparison instead of ending the program.
    EXPECT_EQ(data->catalogCodeList.value(0).trimmed(), QStringLiteral("1410C1"));
    EXPECT_EQ(data->modelCodeList.value(0).trimmed(), QStringLiteral("KC30-GH1"));
    const bool opened = v.demo.screen(QStringLiteral("G30200")) != nullptr;
    // Either outcome proves the route: the screen is there, or the message names it.
    EXPECT_TRUE(opened || v.message().contains(QStringLiteral("G30200"))) << v.message().toStdString();
}

TEST(ModelCodeSearch, RoutesAndMessages)
{
    struct Case {
        const char* code;
        const char* message;          // "" : the guidance stays
        const char* catalogue;        // IN004 afterwards
        bool locked;                  // IN006 locked
    };
    // Two characters are too few, three are searched as a prefix: "KA" is refused, "KB2" finds its
    // catalogue. "ALL" is refused here, though IN004 accepts it in the catalogue search.
    const Case cases[] = {
        {"KA", "ME301003", "", false},
        {"ALL", "ME301002", "", false},
        {"KZ99-NONE", "ME301004", "", false},
        {"KC30-GH1", "", "1410C1", true},       // exact
        {"KC30-GH1(X)", "", "1410C1", true},    // reduced to its base form
        {"KB2", "", "1305B2", true},            // prefix of one catalogue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new screen for each row, since a hit locks IN006 and the next code needs it open.
        VehicleInput v(Area::JP);
        ASSERT_TRUE(v.open());
        v.edit("IN006")->setText(QString::fromLatin1(c.code));
        click(v, "BT004");
        // An empty message in the table stands for the guidance text MG301000, the same text that
        // a successful frame search leaves.
        EXPECT_EQ(v.message(), VehicleInput::text(*c.message ? c.message : "MG301000"));
        EXPECT_EQ(v.edit("IN004")->text().trimmed(), QLatin1String(c.catalogue));
        EXPECT_EQ(G3010XCtrl::isFixedInput(v.edit("IN006")), c.locked);
    }
}

TEST(ModelCodeSearch, SeveralCatalogueOrModelsGoToTheirListScreens)
{
    struct Case {
        const char* code;
        int searchState;
        const char* screen;
        int candidates;
    };
    const Case cases[] = {
        {"KA1", 5, "G30110", 4},     // prefix over the catalogues 1201A1, 1410C1, 1999Z9
        {"KB20-#", 0, "G30130", 3},  // range: every KB20 model
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VehicleInput v(Area::JP);
        ASSERT_TRUE(v.open());
        v.edit("IN006")->setText(QString::fromLatin1(c.code));
        click(v, "BT004");
        CommonData* data = CommonData::instance();
        EXPECT_EQ(data->vehicleSearchState, c.searchState);
        // A lower bound only: further models in the demonstration catalogue do not break the test.
        EXPECT_GE(data->modelCandidates.size(), c.candidates);
        const bool opened = v.demo.screen(QLatin1String(c.screen)) != nullptr;
        EXPECT_TRUE(opened || v.message().contains(QLatin1String(c.screen))) << v.message().toStdString();
    }
}

TEST(CatalogueSearch, TheTextOfIn004DecidesTheKind)
{
    struct Case {
        const char* text;
        int state;
        bool listed;   // several catalogues: the catalogue list stays; else it left at once
    };
    // "1201A1" and "120101" give state 11; "12011", one character shorter, and "1201AB", with a
    // letter at the end, give 10, as the katakana name does. State 10 therefore does not tell
    // whether the list stays, and the third value is checked separately.
    const Case cases[] = {{"1201A1", 11, false}, {"120101", 11, false}, {"12011", 10, false}, {"1201AB", 10, false},
                          {"アルファ", 10, true}, {"ALL", 12, true}, {"", 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VehicleInput v(Area::JP);
        ASSERT_TRUE(v.open());
        // The table holds a katakana text, which fromLatin1 would garble.
        v.edit("IN004")->setText(QString::fromUtf8(c.text));
        click(v, "BT003");
        EXPECT_EQ(CommonData::instance()->vehicleSearchState, c.state);
        EXPECT_EQ(v.demo.app()->pool()->currentName(), c.listed ? QStringLiteral("G30110") : v.id);
    }
}

TEST(CatalogueSearch, ALockedCatalogueRefusesAndTheFeatureListNeedsOne)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    // This click has to come before the frame search, while IN004 is still empty. Once the search
    // has fixed the catalogue, the same button answers with ME301001 instead.
    click(v, "BT006");
    EXPECT_EQ(v.message(), VehicleInput::text("ME301002"));
    searchFrame(v, QStringLiteral("KC30"), QStringLiteral("2003100"));
    click(v, "BT003");
    EXPECT_EQ(v.message(), VehicleInput::text("ME301001"));
    click(v, "BT006");
    EXPECT_EQ(v.message(), VehicleInput::text("ME301001"));
}

TEST(SearchPieces, BaseModelCodesAndUniqueStrings)
{
    // The code is cut at its second hyphen or at an opening bracket, whichever comes first, and
    // the bracket may be full-width. "KA10-ABC(X)-D" thus loses everything from the bracket on; a
    // code with one hyphen or none stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"KA10-ABC-DE", "KA10-ABC"}, {"KA10-ABC(X)-D", "KA10-ABC"}, {"KA10-ABC", "KA10-ABC"},
        {"KA10-AB（Z）", "KA10-AB"},  {"KA10", "KA10"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(G3010XCtrl::baseModelCode(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
    // The first occurrence of each string keeps its place; a sorted result would begin with "a"
    // and fail.
    EXPECT_EQ(G3010XCtrl::uniqueStrings({"b", "a", "b", "c", "a"}), (QStringList{"b", "a", "c"}));
}

TEST(SearchPieces, NarrowingAndDifferences)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    G3010XCtrl* c = v.ctrl;
    QList<QEM_ShakataJohoRec> list = {model("KA10-XYZ", "1201A1"), model("KA10-GAM", "1410C1")};
    // No link value: the list stays; a value no candidate has empties it.
    c->linkCatalogCode.clear();
    c->narrowCandidates(list, 2);
    EXPECT_EQ(list.size(), 2);
    c->linkCatalogCode = QStringLiteral("1410C1");
    // The list is narrowed in place: of the two candidates only KA10-GAM of 1410C1 remains, and
    // the next call starts from that one.
    c->narrowCandidates(list, 2);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().catalogCode, QStringLiteral("1410C1"));
    c->linkCatalogCode = QStringLiteral("9999X9");
    c->narrowCandidates(list, 2);
    EXPECT_TRUE(list.isEmpty());
    c->linkCatalogCode.clear();

    QList<QEM_ShakataJohoRec> same = {model("KA10-XYZ", "1201A1"), model("KA10-XYZ", "1201A1")};
    EXPECT_FALSE(G3010XCtrl::modelsDifferInModel(same));
    // The model codes stay equal, so a single feature symbol is enough to make two candidates
    // differ.
    same[1].featureSymbols[6] = QStringLiteral("CVT");
    EXPECT_TRUE(G3010XCtrl::modelsDifferInModel(same));
    // An empty list has nothing to compare and counts as no difference.
    EXPECT_FALSE(G3010XCtrl::modelsDifferInModel({}));
}
