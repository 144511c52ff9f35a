// The N-KOV campaigns of the overseas area, in the folder of the M1 data
// set (root/VEDAZUV3/qemdata/NKOV/M1/, data-file id "F301"):
//   <car code>_<n>.csv   campaign files: one production range a row (option
//                        file name parts in fields 0 and 2, the campaign
//                        name in field 3, start and end in fields 4 and 5)
//   OPT<car code>_<n>.csv  option files: option number (1), production
//                        start and end (4, 5), part name (6), SE and OE part
//                        numbers (7, 8), quantity (9), notes (10), models
//                        (11), photo (12); field 2 stays empty, so that a
//                        listing of every file of the folder skips them
//   NK_*.png             option photos
//   cdinfo.ini           the data set's label
// Car code N001 is the one the N-KOV model information gives model
// KE30-EUA; N002 is listed only when the vehicle has no car code.
#include "DemoCatalogue.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace democat {

namespace {

QByteArray csv(std::initializer_list<const char*> rows)
{
    QByteArray out;
    for (const char* r : rows)
        out += QByteArray(r) + "\r\n";
    return out;
}

bool writePhoto(const QString& path, const QString& label, const QColor& colour, QString* error)
{
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 230));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        p.setBrush(colour);
        // A car seen from the side, the option marked by the label.
        p.drawRoundedRect(60, 150, 360, 90, 30, 30);
        p.drawRoundedRect(140, 90, 200, 80, 25, 25);
        p.setBrush(Qt::darkGray);
        p.drawEllipse(100, 210, 70, 70);
        p.drawEllipse(310, 210, 70, 70);
        QFont f;
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 300, 480, 50), Qt::AlignCenter, label);
    }
    if (image.save(path, "PNG"))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

} // namespace

bool writeNkovCampaigns(const QString& root, QString* error)
{
    const QString folder = root + QStringLiteral("/VEDAZUV3/qemdata/NKOV/M1/");
    return writeText(folder + QStringLiteral("cdinfo.ini"), csv({"[CD_label]", "CdNo=M1"}), error)
           // Two production ranges.
           && writeText(folder + QStringLiteral("N001_01.csv"),
                        csv({"OPTN001,1,01,WINTER PACK,202101,202106", "OPTN001,2,01,WINTER PACK,202107,202112"}),
                        error)
           // The later range has no end yet.
           && writeText(folder + QStringLiteral("N001_02.csv"),
                        csv({"OPTN001,1,02,SPORT LINE,202203,202212", "OPTN001,2,02,SPORT LINE,202201,"}), error)
           && writeText(folder + QStringLiteral("N002_01.csv"), csv({"OPTN002,1,01,CITY PACK,201901,202012"}),
                        error)
           // Photos A, A, B, none, C, B; one OE part number of 16
           // characters, one part name of 40.
           && writeText(folder + QStringLiteral("OPTN001_01.csv"),
                        csv({"W,1,,,202101,202112,HEATED SEAT,99W01-0K001,880100K010,2,FRONT SEATS,KE30-EUA,NK_SEAT.png",
                             "W,2,,,202101,202112,SEAT SWITCH,99W02-0K001,880200K010,2,,KE30-EUA,NK_SEAT.png",
                             "W,3,,,202101,202112,WINTER TYRE SET 15 INCH ALLOY RIMS TPMS1,99W03-0K001,"
                             "4260A0K01012345A,4,WITH VALVES AND BALANCING WEIGHTS,KE30-EUA KE30-EUB KE30-EUC,"
                             "NK_TYRE.png",
                             "W,4,,,202101,202112,MUD FLAP,99W04-0K001,766210K010,1,,KE30-EUA,",
                             "W,5,,,202107,202112,ENGINE HEATER,99W05-0K001,190100K010,1,COLD AREAS,KE30-EUA,"
                             "NK_HEATER.png",
                             "W,6,,,202101,202112,TYRE BAG,99W06-0K001,990600K010,4,,KE30-EUA,NK_TYRE.png"}),
                        error)
           // The photo named is not in the folder.
           && writeText(folder + QStringLiteral("OPTN001_02.csv"),
                        csv({"S,1,,,202201,,SPORT SPOILER,99S01-0K001,762000K010,1,,KE30-EUA,NK_SPOILER.png",
                             "S,2,,,202201,,SIDE SKIRT,99S02-0K001,762100K010,2,,KE30-EUA,"}),
                        error)
           && writeText(folder + QStringLiteral("OPTN002_01.csv"),
                        csv({"C,1,,,201901,202012,ROOF RACK,99C01-0K001,637000K010,1,,KE20-EUA,"}), error)
           && writePhoto(folder + QStringLiteral("NK_SEAT.png"), QStringLiteral("HEATED SEAT"), QColor(200, 60, 50),
                         error)
           && writePhoto(folder + QStringLiteral("NK_TYRE.png"), QStringLiteral("WINTER TYRES"), QColor(60, 90, 180),
                         error)
           && writePhoto(folder + QStringLiteral("NK_HEATER.png"), QStringLiteral("ENGINE HEATER"),
                         QColor(70, 150, 80), error);
}

} // namespace democat
