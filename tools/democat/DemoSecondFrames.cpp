// A second frame-number data set F2 of the JP area on its own drive E:
// (root/F2, named in the program folder's drives.ini). It holds a KA10
// serial head that F1 lacks, and one serial that F1 holds too with another
// colour: the data sets are searched newest first (F2 before F1), and the
// first that has a record counts.
#include "DemoCatalogue.h"

#include <QFile>

namespace democat {

bool writeSecondFrameData(const QString& root, const Area& jp, QString* error)
{
    Area f2 = jp;
    f2.catalogues.clear();
    FrameModel ka10 = jp.frames.first();
    FrameVehicle head = ka10.vehicles.first();
    FrameVehicle onlyHere = head;
    onlyHere.serial = QStringLiteral("1100050");
    onlyHere.year = 2023;
    onlyHere.month = 6;
    onlyHere.colour = QStringLiteral("A31");
    onlyHere.trim = QStringLiteral("FB21");
    FrameVehicle shadowed = head;
    shadowed.colour = QStringLiteral("9Z9");
    ka10.vehicles = {onlyHere, shadowed};
    f2.frames = {ka10};
    const QString drive = root + QStringLiteral("/F2");
    if (!writeFrames(drive, f2, error)
        || !writeText(drive + QStringLiteral("/kaldor/qemdata/info.ini"),
                      "[Information]\r\nDate=" + jp.date.toLatin1() + "\r\n", error)
        || !writeText(root + QStringLiteral("/kaldor/dovo/drives.ini"), "[Drives]\nE=../../F2\n", error))
        return false;
    QFile ini(root + QStringLiteral("/kaldor/dovo/DOZIRO.INI"));
    if (!ini.open(QIODevice::Append) || ini.write("F2=,E,HD," + jp.date.toLatin1() + "\r\n") < 0) {
        *error = QStringLiteral("cannot extend ") + ini.fileName();
        return false;
    }
    return true;
}

} // namespace democat
