// The content of the demonstration catalogue.
#include "DemoCatalogue.h"

namespace democat {

namespace {

// Japanese literals must pass through here: the source strings are UTF-8, and fromLatin1, which
// serves for the ASCII codes and serials below, would turn each byte of a kana into a character of
// its own.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Month starts of a year: every month 2000 serials further on from first,
// for the months first ... last (1-based), blank elsewhere.
QStringList starts(qint64 first, int step, int firstMonth, int lastMonth, int digits)
{
    // The step is the argument, not a fixed 2000. starts(2000001, 3000, 4, 12, 7) leaves January
    // to March blank, gives April "2000001" and May "2003001", and ends with December at
    // "2024001".
    QStringList s;
    // Runs over all twelve months whatever the range, because a start's position in the list is
    // its month; a blank holds the place of a month without a start. A range whose first month
    // lies after its last gives twelve blanks.
    for (int m = 1; m <= 12; ++m) {
        if (m < firstMonth || m > lastMonth)
            s << QString();
        else
            s << QString::number(first + qint64(m - firstMonth) * step).rightJustified(digits, QLatin1Char('0'));
    }
    // Numbers shorter than digits get leading zeros; longer ones are not cut, so digits has to
    // match the serial length of the series, 6 or 7.
    return s;
}

// For a series whose starts follow no even step. The months given count from January on, so a
// later first month would need blanks in front of it.
QStringList monthList(std::initializer_list<const char*> months)
{
    QStringList s;
    for (const char* m : months)
        s << QString::fromLatin1(m);
    // Pads to the twelve entries a FrameYear expects: two starts are followed by ten blanks. More
    // than twelve would stay as they are, since nothing is cut.
    while (s.size() < 12)
        s << QString();
    return s;
}

// The symbols here are the strings the JP models name as engines and transmissions. The two are
// tied only by equal spelling, so a symbol renamed here must be renamed in the model() calls of
// jpArea too.
QList<Feature> jpFeatures()
{
    return {
        {QStringLiteral("01"), u("エンジン"),
         {{QStringLiteral("4G15"), u("1.5L ガソリン")}, {QStringLiteral("4G18"), u("1.8L ガソリン")},
          {QStringLiteral("2C"), u("2.0L ディーゼル")}}},
        {QStringLiteral("02"), u("エンジン(過給)"), {{QStringLiteral("4G15T"), u("1.5L ターボ")},
                                                    {QStringLiteral("2C-T"), u("2.0L ディーゼルターボ")}}},
        {QStringLiteral("05"), u("ミッション"),
         {{QStringLiteral("5MT"), u("5速マニュアル")}, {QStringLiteral("4AT"), u("4速オートマチック")},
          {QStringLiteral("CVT"), u("無段変速機")}}},
    };
}

// The overseas counterpart, tied to the models of euArea by spelling in the same way. It has no
// class "02": the turbo engines stand in class "01" with the others.
QList<Feature> euFeatures()
{
    return {
        {QStringLiteral("01"), QStringLiteral("ENGINE"),
         {{QStringLiteral("1.2TSI"), QStringLiteral("1.2 L PETROL TURBO")},
          {QStringLiteral("1.5D"), QStringLiteral("1.5 L DIESEL")},
          {QStringLiteral("1.0T"), QStringLiteral("1.0 L PETROL TURBO")}}},
        {QStringLiteral("05"), QStringLiteral("TRANSMISSION"),
         {{QStringLiteral("5MT"), QStringLiteral("5-SPEED MANUAL")},
          {QStringLiteral("6MT"), QStringLiteral("6-SPEED MANUAL")},
          {QStringLiteral("7DCT"), QStringLiteral("7-SPEED DUAL CLUTCH")}}},
    };
}

// transmission: the symbol of feature class "05" (slot 5, ATM/MTM); the
// slots of body and grade before it stay empty.
Model model(const char* code, const char* vin, const char* from, const char* to, const char* frame,
            QStringList engines, QStringList transmission, const char* frameCode = "", const char* extra = "")
{
    // frameCode and extra are left at their defaults by the calls in jpArea and euArea, so these
    // models carry an empty frame code and a derived extra code. The extra pointer must not be
    // null, as its first character is read below.
    Model m;
    m.modelCode = QString::fromLatin1(code);
    m.vinPrefix = QString::fromLatin1(vin);
    m.from = QString::fromLatin1(from);
    m.to = QString::fromLatin1(to);
    m.frameModel = QString::fromLatin1(frame);
    m.frameCode = QString::fromLatin1(frameCode);
    // The model number (the key of the model-code table) is the variant
    // after the dash unless the model names its own.
    m.extraCode = *extra ? QString::fromLatin1(extra) : m.modelCode.mid(m.modelCode.indexOf(QLatin1Char('-')) + 1, 3);
    m.engines = engines;
    // The two blanks put the transmission at index 2 of the list. Dropping one would move "5MT"
    // into the place of another feature class without any error.
    m.features = QStringList{QString(), QString()} + transmission;
    return m;
}

// A frame-number record of the vehicle of model code "model": the frame
// model, "-" and the suffix, so that the record resolves to the model.
FrameVehicle vehicle(const char* serial, const char* mark, int year, int month, const char* colour,
                     const char* trim, const char* model)
{
    // The frame model is not kept in the record: it comes from the FrameModel that holds the
    // vehicle. A vehicle must therefore be listed under the frame model that stands before the
    // dash of its model code.
    FrameVehicle v;
    v.serial = QString::fromLatin1(serial);
    v.yearMark = QString::fromLatin1(mark);
    const QString code = QString::fromLatin1(model);
    // Takes everything after the first dash, "ABCDF" from "KA10-ABCDF", where the extra code of a
    // model takes three characters only. A code without a dash would give the whole code, as
    // indexOf then returns -1.
    v.suffix = code.mid(code.indexOf(QLatin1Char('-')) + 1);
    v.year = year;
    v.month = month;
    v.colour = QString::fromLatin1(colour);
    v.trim = QString::fromLatin1(trim);
    return v;
}

} // namespace

// Builds a new Area on each call and returns it by value, so enlarge() grows only the caller's
// copy. Within it the parts refer to each other by equal strings, not by pointers: component
// names, frame models, model codes and feature symbols.
Area jpArea()
{
    Area a;
    a.name = QStringLiteral("JP");
    a.root = QStringLiteral("kaldor");
    a.language = QStringLiteral("02");
    a.date = QStringLiteral("20240401");
    a.priceDate = QStringLiteral("20240315");
    a.destination = QStringLiteral("JAPAN");
    // Each catalogue's cdNumber names one of these components: alpha and gamma lie on A1, beta and
    // the old catalogue on A2.
    a.components = {QStringLiteral("A1"), QStringLiteral("A2")};
    a.frameFolder = QStringLiteral("FL/");

    const QList<Figure> engineFigures = {
        {QStringLiteral("0101"), 'A', QStringLiteral("0101A01"), u("シリンダブロック"), u("シリンダブロック・ピストン"),
         QStringLiteral("FIG0101")},
        {QStringLiteral("0102"), 'A', QStringLiteral("0102A01"), u("シリンダヘッド"), QString(), QString()},
        {QStringLiteral("0201"), 'B', QStringLiteral("0201A01"), u("フロントブレーキ"), QString(), QStringLiteral("FIG0201")},
        {QStringLiteral("0301"), 'C', QStringLiteral("0301A01"), u("エキゾーストパイプ・マフラー"), QString(),
         QStringLiteral("FIG0301")},
        {QStringLiteral("0401"), 'D', QStringLiteral("0401A01"), u("フロントドア"), QString(), QString()},
        {QStringLiteral("0501"), 'D', QStringLiteral("0501A01"), QString(), u("リヤゲート"), QString()},
    };

    Catalogue alpha;
    alpha.code = QStringLiteral("1201A1");
    alpha.carName = u("アルファ");
    alpha.text1 = QStringLiteral("001");
    alpha.representative = QStringLiteral("KA10");
    alpha.periodFrom = QStringLiteral("202001");
    alpha.periodTo = QStringLiteral("999999");
    alpha.cdNumber = QStringLiteral("A1");
    alpha.issueMonth = QStringLiteral("202403");
    alpha.narrowingClass = QStringLiteral("1");
    // The frame vehicles further down are dated within the periods given here; 1004567 of March
    // 2023, for instance, falls into the open period of KA10-ABCDF that starts in 202101.
    // Shortening a period can leave its vehicles outside it.
    alpha.models = {
        model("KA10-ABCDE", "JK1KA10AB", "202001", "202212", "KA10", {"4G15"}, {"5MT"}),
        model("KA10-ABCDF", "JK1KA10AC", "202101", "999999", "KA10", {"4G18"}, {"4AT"}),
        model("KA10-XYZ", "JK1KA10XY", "202301", "999999", "KA10", {"4G15", "4G15T"}, {"CVT"}),
        // Also in catalogue 1410C1: its frame numbers lead to the catalogue list.
        model("KD50-TWN", "JK1KD50TW", "202201", "999999", "KD50", {"4G15"}, {"4AT"}),
    };
    // Takes the whole table, while beta and gamma pick rows from it by position. A row inserted in
    // the middle of engineFigures would silently change their figures, so new ones belong at its
    // end.
    alpha.figures = engineFigures;
    alpha.features = jpFeatures();
    alpha.sections = true;

    Catalogue beta;
    beta.code = QStringLiteral("1305B2");
    beta.carName = u("ベータ");
    beta.text1 = QStringLiteral("002");
    beta.representative = QStringLiteral("KB20");
    beta.periodFrom = QStringLiteral("201801");
    beta.periodTo = QStringLiteral("202312");
    beta.cdNumber = QStringLiteral("A2");
    beta.issueMonth = QStringLiteral("202312");
    // The one catalogue with "0" here; the others of both areas have "1".
    beta.narrowingClass = QStringLiteral("0");
    // The same model under two VIN prefixes.
    beta.models = {
        model("KB20-LMN", "JK1KB20LM", "201801", "202312", "KB20", {"2C"}, {"5MT"}),
        model("KB20-LMN", "JK1KB20LN", "201801", "202312", "KB20", {"2C"}, {"4AT"}),
        model("KB20-LMP", "JK1KB20LP", "201901", "202312", "KB20", {"2C-T"}, {"4AT"}),
    };
    // Out of figure order within tab B: the picture index sorts them.
    beta.figures = {{QStringLiteral("0601"), 'B', QStringLiteral("0601A01"), u("リヤサスペンション"), QString(), QString()},
                    engineFigures.at(0), engineFigures.at(2)};
    beta.features = jpFeatures();

    Catalogue gamma;
    gamma.code = QStringLiteral("1410C1");
    gamma.carName = u("ガンマ");
    gamma.text1 = QStringLiteral("003");
    gamma.representative = QStringLiteral("KC30");
    gamma.periodFrom = QStringLiteral("202201");
    gamma.periodTo = QStringLiteral("999999");
    gamma.cdNumber = QStringLiteral("A1");
    gamma.issueMonth = QStringLiteral("202402");
    gamma.narrowingClass = QStringLiteral("1");
    // The KD50-TWN row repeats alpha's field for field, and both must change together to remain
    // the same model in two catalogues. KA10-GAM brings a second frame model into a catalogue
    // represented by KC30.
    gamma.models = {
        model("KC30-GH1", "JK1KC30GH", "202201", "999999", "KC30", {"4G18"}, {"CVT"}),
        model("KA10-GAM", "JK1KA10GM", "202201", "999999", "KA10", {"4G15"}, {"CVT"}),
        model("KD50-TWN", "JK1KD50TW", "202201", "999999", "KD50", {"4G15"}, {"4AT"}),
    };
    gamma.figures = {engineFigures.at(0), engineFigures.at(3), engineFigures.at(4)};
    // Enough body figures for a second page of the picture index's body tab.
    const char* const bodyFigures[] = {"リヤドア", "フード", "フロントフェンダ", "ラジエータグリル",
                                       "フロントバンパ", "リヤバンパ", "ルーフパネル", "サイドパネル",
                                       "フロアパネル", "ドアミラー", "ウインドシールドガラス", "リヤウインドガラス",
                                       "シート,フロント", "シート,リヤ", "インストルメントパネル", "トリム,ドア"};
    // Continues behind figure 0401, which gamma has already taken from engineFigures. The sixteen
    // names become 0402 to 0417, so tab D holds seventeen figures in this catalogue.
    int bodyNo = 402;
    for (const char* name : bodyFigures) {
        const QString no = QString::number(bodyNo++).rightJustified(4, QLatin1Char('0'));
        // The image key is the figure number with "A01" behind it, "0402A01" for the first, which
        // fills the seven characters of the field. These figures name no illustration.
        gamma.figures << Figure{no, 'D', no + QStringLiteral("A01"), u(name), QString(), QString()};
    }
    gamma.features = jpFeatures();

    Catalogue old;
    old.code = QStringLiteral("1999Z9");
    old.carName = u("アルファ(旧)");
    old.text1 = QStringLiteral("009");
    old.representative = QStringLiteral("KA10");
    old.periodFrom = QStringLiteral("201501");
    old.periodTo = QStringLiteral("201912");
    old.cdNumber = QStringLiteral("A2");
    old.issueMonth = QStringLiteral("201912");
    // The only hidden catalogue of the two areas. Its period ends in 201912, the month before
    // alpha's begins, under the same representative KA10.
    old.hidden = true;
    old.narrowingClass = QStringLiteral("1");
    // writeCatalogLines names KA10-OLD for the N-KOV model information of this area, so the code
    // has to stay the same in both places.
    old.models = {model("KA10-OLD", "JK1KA10OL", "201501", "201912", "KA10", {"4G15"}, {"5MT"})};
    old.figures = {engineFigures.at(0)};
    old.features = jpFeatures();

    // The catalogues are copied here, so later changes to alpha or the others would not reach the
    // area. Alpha has to stay first, because the LOCAL figures are written for the first
    // catalogue.
    a.catalogues = {alpha, beta, gamma, old};

    FrameModel ka10;
    ka10.frameModel = QStringLiteral("KA10");
    // The first two entries form one running series: December 2023 starts at 1022001 and January
    // 2024 at 1024001. The year 2024 appears twice, so a year alone does not identify an entry;
    // group and letters tell the two apart.
    ka10.years = {
        {QStringLiteral("2023"), starts(1000001, 2000, 1, 12, 7), QStringLiteral("01"), QStringLiteral("  ")},
        {QStringLiteral("2024"), starts(1024001, 2000, 1, 3, 7), QStringLiteral("01"), QStringLiteral("  ")},
        // A second series of the line letters A and B whose last start has a 9 as its second digit.
        {QStringLiteral("2024"), monthList({"1850001", "1900001"}), QStringLiteral("02"), QStringLiteral("AB")},
    };
    // Serial and month have to agree with the starts above: 1004567 lies between the March start
    // 1004001 and the April start 1006001. The record names no series, so 1850123 belongs to the
    // second one by its number alone.
    ka10.vehicles = {vehicle("1004567", " ", 2023, 3, "1E7", "FB20", "KA10-ABCDF"),
                     vehicle("1004568", " ", 2023, 3, "3R3", "FB20", "KA10-XYZ"),
                     vehicle("1026010", " ", 2024, 2, "1E7", "FC10", "KA10-XYZ"),
                     vehicle("1850123", " ", 2024, 1, "040", "FD30", "KA10-ABCDF")};

    FrameModel kb20;
    kb20.frameModel = QStringLiteral("KB20");
    // Six-digit serials, in contrast to the seven digits of KA10. The series runs on over the turn
    // of the year, from 111001 in December 2019 to 112001 in January 2020, and has no starts after
    // June 2020.
    kb20.years = {
        {QStringLiteral("2019"), starts(100001, 1000, 1, 12, 6), QStringLiteral("01"), QStringLiteral("  ")},
        {QStringLiteral("2020"), starts(112001, 1000, 1, 6, 6), QStringLiteral("01"), QStringLiteral("  ")},
    };
    kb20.vehicles = {vehicle("101234", " ", 2019, 2, "202", "EA10", "KB20-LMP"),
                     vehicle("112500", " ", 2020, 1, "202", "EA20", "KB20-LMP")};

    FrameModel kc30;
    kc30.frameModel = QStringLiteral("KC30");
    // Production begins in April, so the first three months are blank. The vehicle below falls
    // into May, which runs from 2003001 up to the June start 2006001.
    kc30.years = {{QStringLiteral("2022"), starts(2000001, 3000, 4, 12, 7), QStringLiteral("01"), QStringLiteral("  ")}};
    kc30.vehicles = {vehicle("2003100", " ", 2022, 5, "W09", "GA10", "KC30-GH1")};

    FrameModel kd50;
    kd50.frameModel = QStringLiteral("KD50");
    kd50.years = {{QStringLiteral("2023"), starts(4000001, 2000, 1, 12, 7), QStringLiteral("01"), QStringLiteral("  ")}};
    kd50.vehicles = {vehicle("4001234", " ", 2023, 4, "1E7", "GB10", "KD50-TWN")};

    a.frames = {ka10, kb20, kc30, kd50};
    return a;
}

// Mirrors jpArea for the overseas area, with texts in plain ASCII, so the literals need no UTF-8
// conversion.
Area euArea()
{
    Area a;
    a.name = QStringLiteral("EU");
    a.root = QStringLiteral("VEDAZUV3");
    a.language = QStringLiteral("01");
    a.date = QStringLiteral("20240301");
    a.priceDate = QStringLiteral("20240215");
    a.destination = QStringLiteral("EUROPE");
    a.components = {QStringLiteral("A1")};
    a.frameFolder = QStringLiteral("FL/OV/");
    // The overseas dealer reads the catalogue from its disc: raster
    // diagrams.
    a.rasterPictures = true;
    // Makes this data set one that is read from a disc, with its illustrations and label laid out
    // accordingly. jpArea leaves the letter empty and so stands for the copy on the hard disk.
    a.discDrive = QStringLiteral("D");

    const QList<Figure> figures = {
        {QStringLiteral("1101"), 'A', QStringLiteral("1101A01"), QStringLiteral("ENGINE ASSY"), QString(), QString()},
        {QStringLiteral("1201"), 'B', QStringLiteral("1201A01"), QStringLiteral("FRONT BRAKE"),
         QStringLiteral("FRONT DISC BRAKE"), QStringLiteral("IOCA0001")},
        {QStringLiteral("1302"), 'B', QStringLiteral("1302A01"), QStringLiteral("REAR AXLE HUB"), QString(),
         QStringLiteral("IOCA0001")},
    };

    Catalogue alpha;
    alpha.code = QStringLiteral("5501E1");
    alpha.carName = QStringLiteral("ALPHA EU");
    alpha.text1 = QStringLiteral("101");
    alpha.representative = QStringLiteral("KE30");
    alpha.periodFrom = QStringLiteral("202101");
    alpha.periodTo = QStringLiteral("999999");
    alpha.cdNumber = QStringLiteral("A1");
    alpha.issueMonth = QStringLiteral("202402");
    alpha.narrowingClass = QStringLiteral("1");
    // The VIN prefixes of both overseas catalogues begin with "WK1", the one prefix
    // writeCatalogLines puts into VIN9.INI; a model with another beginning would need an entry
    // there. KE30-EUA is also named there for the N-KOV model information.
    alpha.models = {
        model("KE30-EUA", "WK1KE30EA", "202101", "999999", "KE30", {"1.2TSI"}, {"6MT"}),
        model("KE30-EUB", "WK1KE30EB", "202201", "999999", "KE30", {"1.5D"}, {"7DCT"}),
    };
    alpha.figures = figures;
    alpha.features = euFeatures();
    alpha.sections = true;

    Catalogue beta;
    beta.code = QStringLiteral("5602E1");
    beta.carName = QStringLiteral("BETA EU");
    beta.text1 = QStringLiteral("102");
    beta.representative = QStringLiteral("KF40");
    beta.periodFrom = QStringLiteral("201901");
    beta.periodTo = QStringLiteral("202312");
    beta.cdNumber = QStringLiteral("A1");
    beta.issueMonth = QStringLiteral("202312");
    beta.narrowingClass = QStringLiteral("1");
    // The prefix WK1KF40EC belongs to two models, KF40-EUC and KG50-EUE, so it does not settle the
    // frame model by itself.
    beta.models = {model("KF40-EUC", "WK1KF40EC", "201901", "202312", "KF40", {"1.0T"}, {"5MT"}),
                   // A designation of eight characters (the ninth blank).
                   model("KF40-EUD", "WK1KF40D", "201901", "202312", "KF40", {"1.0T"}, {"6MT"}),
                   // A second frame model under the designation of KF40-EUC.
                   model("KG50-EUE", "WK1KF40EC", "202001", "202312", "KG50", {"1.0T"}, {"6MT"})};
    // Picked by position from the table above: 1201 and 1302, both of tab B and both naming the
    // illustration IOCA0001.
    beta.figures = {figures.at(1), figures.at(2)};
    beta.features = euFeatures();

    a.catalogues = {alpha, beta};

    FrameModel ke30;
    ke30.frameModel = QStringLiteral("KE30");
    ke30.years = {{QStringLiteral("2021"), starts(3000001, 1000, 1, 12, 7), QStringLiteral("01"), QStringLiteral("  ")}};
    ke30.vehicles = {vehicle("3001234", " ", 2021, 2, "LA7W", "AB12", "KE30-EUA"),
                     vehicle("3005678", " ", 2021, 6, "LC9X", "AB12", "KE30-EUA")};
    FrameModel kf40;
    kf40.frameModel = QStringLiteral("KF40");
    kf40.years = {{QStringLiteral("2020"), starts(500001, 500, 1, 12, 6), QStringLiteral("01"), QStringLiteral("  ")}};
    kf40.vehicles = {vehicle("501200", " ", 2020, 3, "LB4", "CD34", "KF40-EUC"),
                     vehicle("501300", " ", 2020, 4, "000", "CD35", "KF40-EUD")};
    // KG50 has no series here, so KG50-EUE exists as a model of the catalogue without frame
    // numbers of its own.
    a.frames = {ke30, kf40};
    return a;
}

} // namespace democat
