// What the vehicle input reads beside the catalogues:
//   EU/VIN9.INI                         the known VIN prefix "WK1" of the overseas area
//   root/kaldor/qemdata/MODEL.csv       the model table of the accessory data set Y1
//                                       ("F110") and of the technical data set T1
//                                       ("F213"), which lie in one folder: code,
//                                       vehicle model code
//   root/kaldor/qemdata/YOUHIN/syaryoulist.csv   accessory vehicles "F101"
//   root/kaldor/qemdata/PLOV/           the PLOV catalogues of the data set T1
//                                       (DemoPlov.cpp)
//   JP/JOHONK.DAT, EU/JOHONK.DAT        N-KOV model information ("NKOV")
// The M1 data set is not in DOZIRO.INI: a test or a tour step adds it. The
// technical data set T1 is (DemoSettings.cpp).
#include "DemoCatalogue.h"

namespace democat {

namespace {

QByteArray lines(std::initializer_list<const char*> rows)
{
    QByteArray out;
    for (const char* r : rows)
        out += QByteArray(r) + "\r\n";
    return out;
}

} // namespace

bool writeCatalogLines(const QString& root, const Area& jp, const Area& eu, QString* error)
{
    const QString data = root + QStringLiteral("/kaldor/qemdata/");
    // The accessory vehicles: a month range, an open end, and one of the
    // data set Y2, which is not installed.
    return writeText(dataFolder(root, eu) + QStringLiteral("VIN9.INI"), lines({"WK1"}), error)
           && writeText(data + QStringLiteral("MODEL.csv"),
                        lines({"PKA10A,KA10-ABCDF", "PKA10X,KA10-XYZ", "PKC30G,KC30-GH1", "PKB20P,KB20-LMP"}), error)
           && writeText(data + QStringLiteral("YOUHIN/syaryoulist.csv"),
                        lines({"1,PKA10A,ALPHA,KA10,202101,-,Y1", "2,PKA10X,ALPHA,KA10,202301,202312,Y1",
                               "3,PKC30G,GAMMA,KC30,202201,-,Y1", "4,PKB20P,BETA,KB20,201901,202312,Y2"}),
                        error)
           && writePlov(root, error)
           && writeNkovModels(root, jp, {{QStringLiteral("KA10-OLD"), QStringLiteral("N900")}}, error)
           && writeNkovModels(root, eu, {{QStringLiteral("KE30-EUA"), QStringLiteral("N001")}}, error);
}

} // namespace democat
