// The main program's part-name code list G30710 in the settings program,
// opened by its group-code screen G90800 (stood in for until it is built).
#include "SetupFixture.h"

#include "SpecialTableHandler.h"
#include "Table2.h"

#include "AppSettings.h"
#include "CommonData.h"
#include "QemLookup.h"

namespace {

// An empty screen that only gives G30710 a caller to return to. Its controller adds no behaviour,
// so what the tests see comes from G30710 and the shared data.
class GroupCodesStandIn : public QDialog {
public:
    explicit GroupCodesStandIn(QWidget* parent) : QDialog(parent) {}
};
class GroupCodesStandInCtrl : public WindowBaseController {
public:
    explicit GroupCodesStandInCtrl(WindowBase* w) : WindowBaseController(w) {}
};

class G30710SetupTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        // Registered only when no creator is there, so a real G90800 is used wherever the program
        // has one.
        if (!WindowFactoryQemsetup::isAvailable(QStringLiteral("G90800")))
            WindowFactoryQemsetup::addCreator("G90800", [](int kind) -> WindowFactoryBase* {
                return new WindowFactoryTemplate<GroupCodesStandIn, GroupCodesStandInCtrl>(kind);
            });
        // The demonstration catalogue's data beside the program folder.
        ASSERT_TRUE(kaldor::copyTree(demo(QStringLiteral("kaldor/qemdata")), root + QStringLiteral("/kaldor/qemdata")));
        useDemoIni();
        // The search libraries forget the settings of the tests before.
        setAppSettings(nullptr);
        // Both resets come before start(), so that the program begins with the settings file just
        // laid out and not with state from an earlier test.
        qem::resetLibraryState();
        start();
        ctrl()->gotoscreen(QStringLiteral("G90800"), 1, 0);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90800"));
    }
    // The request and the answer share CommonData: the code goes in through handoverCodes, and the
    // result comes back in the same list. The names are cleared so that any found afterwards
    // belong to this search. After settling, the front screen is G30710 or already G90800 again,
    // depending on the number of matches.
    void search(const QString& code)
    {
        CommonData* data = CommonData::instance();
        data->handoverCodes = QStringList{code};
        data->handoverNames.clear();
        ctrl()->gotoscreen(QStringLiteral("G30710"), 0, 2);
        settle();
    }
    Table2* table() const { return widget<Table2>("table1"); }
};

TEST_F(G30710SetupTest, TheChosenCodesGoBackInTableOrder)
{
    search(QStringLiteral("11*"));
    ASSERT_EQ(frontName(), QStringLiteral("G30710"));
    ASSERT_EQ(table()->numRows(), 4);
    // Row 2 is selected before row 0, yet 11001 is expected ahead of 11101: the order of selection
    // must not show in the result.
    ctrl()->getSpecialTableHandler(table())->selectRow(2);
    ctrl()->getSpecialTableHandler(table())->selectRow(0);
    ctrl()->fkeyEvent(8);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90800"));
    CommonData* data = CommonData::instance();
    EXPECT_EQ(data->handoverCodes, (QStringList{QStringLiteral("11001"), QStringLiteral("11101")}));
    EXPECT_EQ(data->handoverNames.size(), 2);

    search(QStringLiteral("11*"));
    // F6 selects all rows, so F8 hands back the four that "11*" finds.
    ctrl()->fkeyEvent(6);
    ctrl()->fkeyEvent(8);
    settle();
    EXPECT_EQ(data->handoverCodes.size(), 4);
}

TEST_F(G30710SetupTest, OneMatchOrNoneReturnsAtOnce)
{
    CommonData* data = CommonData::instance();
    search(QStringLiteral("11041"));
    EXPECT_EQ(frontName(), QStringLiteral("G90800"));
    EXPECT_EQ(data->handoverCodes, QStringList{QStringLiteral("11041")});
    EXPECT_EQ(data->handoverNames, QStringList{QStringLiteral("ガスケット,シリンダヘッド")});

    // No match: the request stays.
    search(QStringLiteral("ZZZZZ"));
    EXPECT_EQ(frontName(), QStringLiteral("G90800"));
    EXPECT_EQ(data->handoverCodes, QStringList{QStringLiteral("ZZZZZ")});
    EXPECT_TRUE(data->handoverNames.isEmpty());
}

} // namespace
