// A search that finds nothing, then the right one, as the clerk types them:
// what the wrong search computed must not reach the vehicle found next.
#include "VehicleInputFixture.h"

#include "CommonData.h"

#include <QFile>

namespace {

using Area = DemoScreens::Area;
using kaldor::Dialogs;

// The text typed into a field over what it holds, then Enter.
void typeOver(VehicleInput& v, const char* name, const QString& keys)
{
    QLineEdit* e = v.edit(name);
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(4, e->height() / 2));
    ASSERT_EQ(VehicleInput::focusName(), QLatin1String(name));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    VehicleInput::type(keys);
    VehicleInput::pressKey(Qt::Key_Return);
}

// A search typed as the clerk types it: IN003 (designation or VIN), or a
// frame model and serial ("KA10/1004567").
void search(VehicleInput& v, const QString& input)
{
    if (input.contains(QLatin1Char('/'))) {
        typeOver(v, "IN001", input.section(QLatin1Char('/'), 0, 0));
        ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("IN002"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        VehicleInput::type(input.section(QLatin1Char('/'), 1));
        VehicleInput::pressKey(Qt::Key_Return);
    } else {
        typeOver(v, "IN003", input);
    }
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AfterAWrongSearch, TheNextVehicleShowsCommitsAndSavesItsOwnRegistration)
{
    struct Case {
        Area area;
        const char* wrong;
        const char* message;   // of the wrong search
        const char* right;
        int year, month;
    };
    const Case cases[] = {
        // The serial of the wrong VIN has a frame record of another model.
        {Area::JP, "JK1KA10ABP1004567", "ME301004", "JK1KA10ACP1004567", 2023, 3},
        {Area::JP, "JK1KA10ABP1004567", "ME301004", "KA10/1004567", 2023, 3},
        {Area::JP, "JK1ZZ99ZZ", "ME301004", "JK1KA10ACP1004567", 2023, 3},
        {Area::JP, "KA10/1999999", "ME301004", "JK1KA10ACP1004567", 2023, 3},
        {Area::EU, "WK1KE30EBM3005678", "ME301004", "WK1KE30EAM3001234", 2021, 2},
        {Area::EU, "WK1KE30EBM3005678", "ME301004", "KE30/3001234", 2021, 2},
        {Area::EU, "WK1ZZ99ZZ", "ME301004", "WK1KE30EAM3001234", 2021, 2},
        {Area::EU, "KE30/3999999", "ME301004", "WK1KE30EAM3001234", 2021, 2},
    };
    for (const Case& c : cases) {
        for (const bool afterF1 : {false, true}) {
            SCOPED_TRACE(std::string(c.wrong) + " then " + c.right + (afterF1 ? " after F1" : " typed over"));
            VehicleInput v(c.area);
            ASSERT_TRUE(v.open());
            ASSERT_TRUE(v.activate());
            search(v, QLatin1String(c.wrong));
            EXPECT_EQ(v.message(), VehicleInput::text(c.message));
            if (afterF1)
                v.fkey(1);
            search(v, QLatin1String(c.right));
            ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006"))) << qPrintable(v.message());
            EXPECT_EQ(v.w<QSpinBox>("LS003")->value(), c.year);
            EXPECT_EQ(v.w<QSpinBox>("LS004")->value(), c.month);

            const QString month = QString::number(c.month).rightJustified(2, QLatin1Char('0'));
            // Saved as found (the overseas package keeps vehicle files).
            if (c.area == Area::EU) {
                const QString csv = v.demo.path(QStringLiteral("../SAVE/retry.csv"));
                QFile::remove(csv);
                v.demo.answer = [csv](const Dialogs::Request&) {
                    Dialogs::Reply reply;
                    reply.answer = Dialogs::Answer::Ok;
                    reply.path = csv;
                    reply.selectedFilter = QStringLiteral("保存ファイル (*.csv)");
                    return reply;
                };
                v.fkey(12);
                const QString date = QStringLiteral("\"%1\",\"%2\"").arg(c.year).arg(month);
                EXPECT_TRUE(readFile(csv).contains(date.toLatin1())) << readFile(csv).constData();
            }

            // Committed as found.
            const QString hardCopy = v.demo.path(QStringLiteral("../TEMP/HARDCOPY.PRN"));
            QFile::remove(hardCopy);
            v.fkey(10);
            EXPECT_EQ(CommonData::instance()->productionList, QStringList{QString::number(c.year) + month});
            EXPECT_TRUE(readFile(hardCopy).contains("Production=" + (QString::number(c.year) + month).toLatin1()))
                << readFile(hardCopy).constData();
        }
    }
}
