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
    // The accessory vehicles: a month range, an open end, one of the data
    // set Y2, which is not installed, car names of several kana rows (one
    // under ヴ, one with a full-width Latin letter) and one long enough to
    // take two lines.
    return writeText(dataFolder(root, eu) + QStringLiteral("VIN9.INI"), lines({"WK1"}), error)
           && writeText(data + QStringLiteral("MODEL.csv"),
                        lines({"PKA10A,KA10-ABCDF", "PKA10X,KA10-XYZ", "PKC30G,KC30-GH1", "PKB20P,KB20-LMP"}), error)
           && writeText(data + QStringLiteral("YOUHIN/syaryoulist.csv"),
                        sjis(QString::fromUtf8(
                            lines({"1,PKA10A,アルファ,KA10,202101,-,Y1", "2,PKA10X,アルファ,KA10,202301,202312,Y1",
                                   "3,PKC30G,ガンマ,KC30,202201,-,Y1", "4,PKB20P,ベータ,KB20,201901,202312,Y2",
                                   "5,PKD50V,ヴィオラ,KD50,202001,-,Y1", "6,PKE60T,ツヅキ,KE60,201801,202212,Y1",
                                   "7,PKZ70S,Ｚスポーツ,KZ70,202205,-,Y1",
                                   "8,PKL80W,ロングボディワゴンカスタムエディション,KL80,202105,-,Y1"}))),
                        error)
           && writePlov(root, error)
           && writeNkovModels(root, jp, {{QStringLiteral("KA10-OLD"), QStringLiteral("N900")}}, error)
           && writeNkovModels(root, eu, {{QStringLiteral("KE30-EUA"), QStringLiteral("N001")}}, error);
}

} // namespace democat
