// The steps of the tour, in the order of a look-up. Add a screen by adding
// its row: the area, the screen id and how to get there from the step
// before it.
#include "Tour.h"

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

} // namespace

const QList<TourStep>& tourSteps()
{
    static const QList<TourStep> steps = {
        {Area::JP, "G10100", businessMenu},
        {Area::JP, "G30100", vehicleInputDomestic},
        {Area::EU, "G30101", vehicleInputOverseas},
    };
    return steps;
}
