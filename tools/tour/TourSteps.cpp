// The steps of the tour, in the order of a look-up. Add a screen by adding
// its row: the area, the screen id and how to get there from the step
// before it.
#include "Tour.h"

#include "EnvSettings.h"
#include "ShellEnv.h"
#include "WindowBaseController.h"

namespace {

using Area = DemoScreens::Area;

void businessMenu(Tour&) {}

void vehicleInputDomestic(Tour& t)
{
    t.key(Qt::Key_F2);
    t.type(QStringLiteral("G30100"), "IN001", QStringLiteral("KA10"));
    t.type(QStringLiteral("G30100"), "IN002", QStringLiteral("1004567"));
}

void vehicleInputOverseas(Tour& t)
{
    t.key(Qt::Key_F2);
    t.type(QStringLiteral("G30101"), "IN001", QStringLiteral("KE30"));
    t.type(QStringLiteral("G30101"), "IN002", QStringLiteral("3001234"));
}

void frameSearchDomestic(Tour& t)
{
    t.click(QStringLiteral("G30100"), "BT001");
    t.settle();
}

// A fresh screen (F1) and the model-code prefix of one catalogue.
void modelSearchDomestic(Tour& t)
{
    t.key(Qt::Key_F1);
    t.type(QStringLiteral("G30100"), "IN006", QStringLiteral("KB2"));
    t.click(QStringLiteral("G30100"), "BT004");
    t.settle();
}

void frameSearchOverseas(Tour& t)
{
    t.click(QStringLiteral("G30101"), "BT001");
    t.settle();
}

// Four part numbers typed in (one the catalogue does not know), then F10.
void whereUsedList(Tour& t)
{
    t.key(Qt::Key_F3);
    for (const char* p : {"1104154G10", "4412254G00", "0890110199", "9999999999"}) {
        const QString n = QLatin1String(p);
        t.type(QStringLiteral("G20100"), "IN001", n.left(5));
        t.type(QStringLiteral("G20100"), "IN002", n.mid(5));
        t.key(Qt::Key_Return);
    }
    t.key(Qt::Key_F10);
}

// The other part-number tools, each from the business menu.
void newPartNumberList(Tour& t)
{
    t.home();
    t.key(Qt::Key_F4);
}

void partNumberList(Tour& t)
{
    t.home();
    t.key(Qt::Key_F5);
}

void referencePrice(Tour& t)
{
    t.home();
    t.key(Qt::Key_F6);
}

void listPrice(Tour& t)
{
    t.key(Qt::Key_F6);
}

// The dealer links, from the reference price with two part numbers: the
// system kind set for the session (2 RUX link, 3 WEX link), then F5.
void dealerLink(Tour& t, const char* systemKbn)
{
    if (CEnvSettings* env = ShellEnv::settings())
        env->setValue(QStringLiteral("SystemKBN"), QLatin1String(systemKbn), QStringLiteral("ENVSET"), true);
    t.home();
    t.click(QStringLiteral("G10100"), "BT005");   // the reference price (F6)
    for (const char* p : {"1104154G00", "4412254G00"}) {
        const QString n = QLatin1String(p);
        t.type(QStringLiteral("G20400"), "IN001", n.left(5));
        t.type(QStringLiteral("G20400"), "IN002", n.mid(5));
        t.click(QStringLiteral("G20400"), "BT001");
    }
    // F5 of the reference price (its own window may not hold the focus).
    if (WindowBaseController* prices = t.demo().controller(QStringLiteral("G20400")))
        prices->fkeyEvent(5);
    t.settle();
}

void wexLink(Tour& t) { dealerLink(t, "3"); }

void ruxLink(Tour& t) { dealerLink(t, "2"); }

} // namespace

const QList<TourStep>& tourSteps()
{
    static const QList<TourStep> steps = {
        {Area::JP, "G10100", businessMenu},
        {Area::JP, "G30100", vehicleInputDomestic},
        {Area::JP, "G30100_frame", frameSearchDomestic},
        {Area::JP, "G30100_model", modelSearchDomestic},
        {Area::EU, "G30101", vehicleInputOverseas},
        {Area::EU, "G30101_frame", frameSearchOverseas},
        {Area::JP, "G20100", whereUsedList},
        {Area::JP, "G20200", newPartNumberList},
        {Area::JP, "G20300", partNumberList},
        {Area::JP, "G20400", referencePrice},
        {Area::EU, "G20401", listPrice},
        {Area::JP, "G91020", wexLink},
        {Area::JP, "G91030", ruxLink},
    };
    return steps;
}
