// qem_src1 on the demonstration catalogue: catalogue list, car name and CD
// number, model information by catalogue, VIN, exact, "#" and "+" model
// codes, frame-number records, production months and serial ranges,
// language kinds and features.
#include "DemoInstall.h"

#include "QemException.h"
#include "qem_src1.h"

#include <QProcess>

namespace {

// Reduces a result to its catalogue codes in the order found, so comparing two lists checks the
// order as well as the content.
QStringList codes(const QEM_CatalogRecList& list)
{
    QStringList out;
    for (const QEM_CatalogRec& c : list)
        out << c.catalogCode;
    return out;
}

// One text per vehicle, "model/designation". Both parts are trimmed because the fields come with
// their blanks; the designation tells apart vehicles that share a model code, such as the two of
// KB20-LMN.
QStringList models(const QList<QEM_ShakataJohoRec>& list)
{
    QStringList out;
    for (const QEM_ShakataJohoRec& m : list)
        out << m.modelCode.trimmed() + QLatin1Char('/') + m.designationNo.trimmed();
    return out;
}

const QStringList kAllCds = {QStringLiteral("A1"), QStringLiteral("A2")};

class Src1 : public ::testing::Test {
protected:
    // When the copy of the demonstration tree failed, the ASSERT ends SetUp and Google Test skips
    // the test body, so a missing catalogue shows as one clear failure.
    void SetUp() override { ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR; }
    DemoInstall fx;
};

} // namespace

TEST_F(Src1, CatalogueListByCodeNameAndCdNumber)
{
    QEM_CatalogRecList list;
    ASSERT_TRUE(QEM_GetCatalogList("1201A1", {}, kAllCds, false, 0, list));
    ASSERT_EQ(list.size(), 1);
    const QEM_CatalogRec& c = list.first();
    EXPECT_EQ(c.leadCode, QString("001"));
    EXPECT_EQ(c.carName, QString::fromUtf8("アルファ") + QString(12, ' '));   // 20 bytes, blanks kept
    EXPECT_EQ(c.representativeModel.trimmed(), QString("KA10"));
    EXPECT_EQ(c.periodFrom, QString("202001"));
    EXPECT_EQ(c.periodTo, QString("999999"));
    EXPECT_EQ(c.cdNumber, QString("A1"));
    EXPECT_EQ(c.issueMonth, QString("202403"));
    EXPECT_EQ(c.restrictionFlag, QString("0"));
    EXPECT_EQ(c.narrowingClass, QString("1"));
    // Reads and empties the record, so each check stands for the calls made since the one before.
    EXPECT_EQ(errorCode(), 0);

    struct Case {
        const char* what;
        const char* code;
        QStringList texts;
        QStringList cds;
        bool hidden;
        int mode;
        QStringList expected;
    };
    // Modes 0 and 2 need a CD number that fits and find nothing without one. Mode 1 searches by
    // name, and there the CD numbers narrow the result only if they are given. Catalogue 1999Z9
    // appears only with the hidden flag, whatever the mode.
    const QList<Case> cases = {
        {"mode 0 without CD numbers", "1201A1", {}, {}, false, 0, {}},
        {"mode 0 of another CD", "1201A1", {}, {"A2"}, false, 0, {}},
        {"mode 0 hidden", "1999Z9", {}, kAllCds, false, 0, {}},
        {"mode 0 hidden included", "1999Z9", {}, kAllCds, true, 0, {"1999Z9"}},
        {"mode 1 by name alone", "", {QString::fromUtf8("アルファ")}, {}, false, 1, {"1201A1"}},
        {"mode 1 hidden included", "", {QString::fromUtf8("アルファ")}, {}, true, 1, {"1201A1", "1999Z9"}},
        {"mode 1 name and CD", "", {QString::fromUtf8("タ")}, {"A2"}, false, 1, {"1305B2"}},
        {"mode 2 by CD", "", {}, {"A1"}, false, 2, {"1201A1", "1410C1"}},
        {"mode 2 hidden included", "", {}, {"A2"}, true, 2, {"1305B2", "1999Z9"}},
        {"mode 2 without CD numbers", "", {}, {}, true, 2, {}},
    };
    for (const Case& k : cases) {
        QEM_CatalogRecList out;
        // An empty result still returns true; false is kept for data that is not set up, as
        // DataNotSetUpIsCode1000 shows.
        EXPECT_TRUE(QEM_GetCatalogList(k.code, k.texts, k.cds, k.hidden, k.mode, out)) << k.what;
        EXPECT_EQ(codes(out), k.expected) << k.what;
    }

    // More than 15 CD numbers: only the first 15 take part.
    QStringList many;
    // Fifteen numbers that match nothing, X0 to X9 and X0 to X4, push the real "A1" to place 16.
    // If it took part, 1201A1 and 1410C1 would be found.
    for (int i = 0; i < 15; ++i)
        many << QStringLiteral("X%1").arg(i % 10);
    QEM_CatalogRecList out;
    QEM_GetCatalogList("", {}, many + QStringList{"A1"}, false, 2, out);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(Src1, CarNameAndCdNumberReadOnlyTheGivenBytes)
{
    // The old content makes sure that the call really writes its result; further down a code that
    // is not found must empty the variable.
    QString cd = QStringLiteral("old");
    QEM_GetCdNo("1305B2", cd);
    EXPECT_EQ(cd, QString("A2"));
    // A shorter code is padded with blanks, never read beyond its end.
    const char shortCode[] = {'1', '3', '0', '\0', '5', 'B', '2'};
    QEM_GetCdNo(shortCode, cd);
    EXPECT_EQ(cd, QString());
    EXPECT_EQ(errorCode(), 0);

    QString name;
    EXPECT_TRUE(QEM_GetSyamei(QStringLiteral("1410C1"), name));
    EXPECT_EQ(name.trimmed(), QString::fromUtf8("ガンマ"));
    // An unknown catalogue is no failure: the call returns true and the name is emptied, so
    // callers have to test the name.
    EXPECT_TRUE(QEM_GetSyamei(QStringLiteral("0000X0"), name));
    EXPECT_EQ(name, QString());
}

TEST_F(Src1, ModelsByCatalogueVinAndModelCode)
{
    struct Case {
        const char* what;
        QString catalogue, vin, model;
        QStringList engines, features, cds;
        QStringList expected;
        // The model code is both input and output. An exact code comes back followed by 20 blanks.
        // With "#" the sign gives way to 20 blanks and the rest follows them, so "KA10#X" becomes
        // "KA10", the blanks and "X". With "+" the sign is dropped.
        QString modelAfter;
    };
    const QString blanks(20, ' ');
    // Engine codes are compared by position: a blank first code together with "4G15T" finds
    // nothing, though KA10-XYZ has that second code. Feature codes go by position too, and "CVT"
    // stands third, where the transmission is. The "X" after "#" does not narrow the list, as
    // KA10-ABCDE is found as well.
    const QList<Case> cases = {
        {"catalogue route", "1201A1", "", "", {}, {}, {}, {"KA10-ABCDE/JK1KA10AB", "KA10-ABCDF/JK1KA10AC", "KA10-XYZ/JK1KA10XY", "KD50-TWN/JK1KD50TW"}, ""},
        {"catalogue route with VIN", "1201A1", "JK1KA10AC", "", {}, {}, {}, {"KA10-ABCDF/JK1KA10AC"}, ""},
        // The model listed twice by the catalogue is searched once.
        {"repeated model", "1305B2", "", "", {}, {}, {}, {"KB20-LMN/JK1KB20LM", "KB20-LMN/JK1KB20LN", "KB20-LMP/JK1KB20LP"}, ""},
        {"engine code", "1201A1", "", "", {"4G18      "}, {}, {}, {"KA10-ABCDF/JK1KA10AC"}, ""},
        {"both engine codes", "1201A1", "", "", {"4G15      ", "4G15T     "}, {}, {}, {"KA10-XYZ/JK1KA10XY"}, ""},
        {"second engine code alone", "1201A1", "", "", {"          ", "4G15T     "}, {}, {}, {}, ""},
        {"feature code", "1201A1", "", "", {}, {"", "", "CVT"}, {}, {"KA10-XYZ/JK1KA10XY"}, ""},
        {"VIN route", "", "JK1KB20LM", "", {}, {}, {"A2"}, {"KB20-LMN/JK1KB20LM"}, ""},
        {"VIN route of another CD", "", "JK1KB20LM", "", {}, {}, {"A1"}, {}, ""},
        {"exact model", "1201A1", "", "KA10-ABCDE", {}, {}, {}, {"KA10-ABCDE/JK1KA10AB"}, "KA10-ABCDE" + blanks},
        {"# prefix over catalogues", "", "", "KA10#X", {}, {}, {"A1"},
         {"KA10-ABCDE/JK1KA10AB", "KA10-ABCDF/JK1KA10AC", "KA10-GAM/JK1KA10GM", "KA10-XYZ/JK1KA10XY"}, "KA10" + blanks + "X"},
        {"# prefix with the hidden catalogue's CD", "", "", "KA10#", {}, {}, {"A2"}, {"KA10-OLD/JK1KA10OL"}, "KA10" + blanks},
        {"+ prefix", "1201A1", "", "KA10-ABCD+", {}, {}, {}, {"KA10-ABCDE/JK1KA10AB", "KA10-ABCDF/JK1KA10AC"}, "KA10-ABCD"},
    };
    for (const Case& k : cases) {
        QList<QEM_ShakataJohoRec> out;
        // The call rewrites the model code, so each case works on a copy and the table stays as it
        // was.
        QString model = k.model;
        EXPECT_TRUE(QEM_GetShakataJoho(k.catalogue, k.vin, model, k.engines, k.features, k.cds, out)) << k.what;
        EXPECT_EQ(errorCode(), 0) << k.what;
        EXPECT_EQ(models(out), k.expected) << k.what;
        EXPECT_EQ(model, k.modelAfter) << k.what;
    }

    QList<QEM_ShakataJohoRec> out;
    QString model;
    ASSERT_TRUE(QEM_GetShakataJoho("1201A1", "", model, {}, {}, {}, out));
    const QEM_ShakataJohoRec& m = out.first();
    EXPECT_EQ(m.catalogCode, QString("1201A1"));
    EXPECT_EQ(m.productionFrom, QString("202001"));
    EXPECT_EQ(m.productionTo, QString("202212"));
    // Fields keep their full width: seven characters here, and ten for each engine code, the
    // second of which is all blanks. Callers must trim before they compare.
    EXPECT_EQ(m.frameModel, QString("KA10   "));
    EXPECT_EQ(m.codes10, QStringList({"4G15      ", "          "}));
    // An ASSERT, because the next line reads index 2 and would go past the end of a shorter list.
    ASSERT_EQ(m.featureSymbols.size(), 21);
    EXPECT_EQ(m.featureSymbols.at(2), QString("5MT  "));   // the transmission
}

TEST_F(Src1, CatalogueOnlyVariant)
{
    QList<QEM_ShakataJohoRec> out;
    // A leftover entry in the list: the call has to remove it even when it finds nothing to
    // report.
    out.append(QEM_ShakataJohoRec());
    QString model;
    // A catalogue of three models: an empty list.
    EXPECT_TRUE(QEM_GetShakataJohoOnlyCatalog("1201A1", "", model, {}, {}, {}, out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(QEM_GetShakataJohoOnlyCatalog("1999Z9", "", model, {}, {}, {}, out));
    EXPECT_EQ(models(out), QStringList({"KA10-OLD/JK1KA10OL"}));
    // "+" is part of an exact code here.
    out.clear();
    // QEM_GetShakataJoho takes the same text as a prefix and finds KA10-ABCDE and KA10-ABCDF.
    model = QStringLiteral("KA10-ABCD+");
    EXPECT_TRUE(QEM_GetShakataJohoOnlyCatalog("1201A1", "", model, {}, {}, {}, out));
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(Src1, NarrowingCheckAndVehicleCode)
{
    // One vehicle of the catalogue that passes is enough for true: 4G18 fits KA10-ABCDF alone. An
    // unknown catalogue has none and gives false.
    EXPECT_TRUE(QEM_ShakataCheck("1201A1", {"4G18      "}, {}));
    EXPECT_TRUE(QEM_ShakataCheck("1201A1", {}, {"CVT"}));
    EXPECT_FALSE(QEM_ShakataCheck("1201A1", {"2C        "}, {}));
    EXPECT_FALSE(QEM_ShakataCheck("0000X0", {}, {}));

    QList<QEM_ShakataJohoRec> out;
    EXPECT_TRUE(QEM_GetJOHOKT_SHARYO("KA10-ABCDE", "KA10", out));
    EXPECT_EQ(out.size(), 1);
    EXPECT_TRUE(QEM_GetJOHOKT_SHARYO("KA10-ABCDE", "KB20", out));
    EXPECT_TRUE(QEM_GetJOHOKT_SHARYO("KA10-ABCDE", "", out));
    EXPECT_EQ(out.size(), 1);

    // The accessory line's file in the caller's names.
    out.clear();
    // The file names come from the caller, so the settings do not decide which file is searched.
    // The index is given as the stem ending in ".IA".
    EXPECT_TRUE(QEM_GetJOHONK("KB20-LMN", fx.path("kaldor/qemdata/JP/JOHOKT.DAT"), fx.path("kaldor/qemdata/JP/JOHOKT.IA"),
                              out));
    EXPECT_EQ(out.size(), 2);
    // Empty file names count as data that is not set up: false and the code 1000, without an
    // exception.
    EXPECT_FALSE(QEM_GetJOHONK("KB20-LMN", "", "", out));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
}

TEST_F(Src1, DataNotSetUpIsCode1000)
{
    fx.ini("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=3\r\n");   // no North America data
    QEM_CatalogRecList list;
    EXPECT_FALSE(QEM_GetCatalogList("1201A1", {}, kAllCds, false, 0, list));
    // The reading empties the record, and the line after it proves that. Each later function
    // therefore has to store the code itself, as nothing can be left over from the one before.
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
    EXPECT_EQ(errorCode(), 0);
    QList<QEM_ShakataJohoRec> out;
    QString model = QStringLiteral("KA10#");
    EXPECT_FALSE(QEM_GetShakataJoho("", "", model, {}, {}, kAllCds, out));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
    QStringList months;
    EXPECT_FALSE(QEM_GetFrameNoKanriInfo("KA10", "1004567", months));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
    QList<CSharyoKata> frames;
    EXPECT_FALSE(QEM_GetFRwwwwww("KA10/1004", "1004", "567", "", frames));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
    QList<TokuchoItem> features;
    EXPECT_FALSE(QEM_GetTokucho("1201A1", "A1", features));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);   // stored again after the inner reading
}

TEST_F(Src1, FrameNumberRecords)
{
    QList<CSharyoKata> out;
    // The serial 1004567 is passed in two parts: "1004" names the file and begins the key, "567"
    // is the rest. The head comes back as text and the tail as a number.
    ASSERT_TRUE(QEM_GetFRwwwwww("KA10/1004", "1004", "567", "", out));
    ASSERT_EQ(out.size(), 1);
    const CSharyoKata& k = out.first();
    EXPECT_EQ(k.serialHead, QString("1004"));
    EXPECT_EQ(k.serialTail, 567);
    // Empty fields come back as blanks in their full width, one for this mark and two for the
    // infix, and not as empty strings.
    EXPECT_EQ(k.modelYearMark, QString(" "));
    EXPECT_EQ(k.modelInfix2, QString("  "));
    EXPECT_EQ(k.modelSuffix.trimmed(), QString("ABCDF"));
    EXPECT_EQ(k.productionYear, 2023);
    EXPECT_EQ(k.productionMonth, QString("03"));
    EXPECT_EQ(k.colorCode, QString("1E7"));
    EXPECT_EQ(k.trimCode, QString("FB20"));

    // A six-digit serial: "@" and three digits name the file and the key.
    out.clear();
    ASSERT_TRUE(QEM_GetFRwwwwww("KB20/@101", "@101", "234", "F1", out));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.first().productionMonth, QString("02"));

    out.clear();
    // A serial that is not on file is an empty result and true. Only the list tells the caller
    // that nothing was found.
    EXPECT_TRUE(QEM_GetFRwwwwww("KA10/1004", "1004", "999", "", out));
    EXPECT_TRUE(out.isEmpty());
    // A model without frame data is no error.
    EXPECT_TRUE(QEM_GetFRwwwwww("KZ99/1234", "1234", "567", "", out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(errorCode(), 0);
    // A short serial key is padded, not over-read.
    EXPECT_TRUE(QEM_GetFRwwwwww("KA10/1004", "10", "567", "", out));
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(Src1, ProductionMonthOfASerial)
{
    struct Case {
        const char* model;
        const char* serial;
        QStringList expected;
    };
    // Each result is the month in six characters and a two-character letter field, blank or like
    // "AB". The month is that of the last start not above the serial, so 1004567 belongs to
    // 202303, and a serial equal to a start belongs to that start's month.
    const QList<Case> cases = {
        {"KA10", "1004567", {"202303  "}},    // between two month starts
        {"KA10", "1000001", {"202301  "}},    // equal to a month start
        {"KA10", "0999999", {}},              // before the first start
        {"KA10", "1030000", {"202403  "}},    // after the last start, below the next series
        {"KA10", "1950000", {"202402AB"}},    // after the last start of the last series
        {"KA10", "2100000", {}},              // beyond the last series' bound
        {"KB20", "101234", {"201902  "}},     // six-digit serials
        {"KB20", "117500", {"202006  "}},
        {"KZ99", "1000000", {}},
    };
    for (const Case& c : cases) {
        QStringList out;
        EXPECT_TRUE(QEM_GetFrameNoKanriInfo(c.model, c.serial, out)) << c.serial;
        EXPECT_EQ(out, c.expected) << c.model << " " << c.serial;
    }
}

TEST_F(Src1, SerialRangeOfAProductionMonth)
{
    struct Case {
        const char* year;
        const char* month;
        const char* letter;
        QStringList expected;
    };
    // Each text joins two seven-digit serials, lower and upper end. The lower is the start of the
    // month before: 1024001 for February 2024. The upper lies beyond the start of the month after:
    // December 2023 ends at 1026001, while January starts at 1024001. The range is thus wider than
    // the month: 1004567 of March 2023 lies well inside 1002001 to 1008001.
    const QList<Case> cases = {
        {"2023", "3", " ", {"10020011008001"}},
        // Month 1: "previous" from month 12 of the series' earlier record.
        {"2024", "1", " ", {"10220011028001"}},
        {"2023", "1", " ", {"10000011004001"}},   // no earlier start: the month's own
        // Month 2 with letter A: both series; the last start of the second
        // carries its second digit 9 into the first (1900001 -> 2000001).
        {"2024", "2", "A", {"10240011128001", "18500012000001"}},
        {"2024", "2", "C", {"10240011128001"}},
        {"2023", "12", " ", {"10200011026001"}},
        {"2024", "13", " ", {}},
        {"2030", "1", " ", {}},
    };
    for (const Case& c : cases) {
        QStringList out;
        // A month such as 13 or a year without records gives an empty list and still true, so
        // callers cannot tell a wrong date by the return value.
        EXPECT_TRUE(QEM_GetFrameNoKanriInfoForRange("KA10", c.year, c.month, c.letter, out));
        EXPECT_EQ(out, c.expected) << c.year << "/" << c.month << " " << c.letter;
    }
}

TEST_F(Src1, LanguageKinds)
{
    QStringList out;
    QEM_readLngkbnFile(out, 2);
    EXPECT_EQ(out, QStringList({"01English", QString::fromUtf8("02日本語"), "03Deutsch"}));
    // The list is emptied by hand before it is used again, so the size below counts the second
    // reading alone.
    out.clear();
    QEM_readLngkbnFile(out, 1);
    EXPECT_EQ(out.size(), 2);
    // Takes the file away to make the reading fail. This failure is thrown as 5023 and not
    // returned as false with a code in the error record.
    QFile::remove(fx.path("kaldor/setfil/LNGKBN.DAT"));
    try {
        QEM_readLngkbnFile(out, 1);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5023);
        // Only the end of the message is compared, since the folder before it is a temporary one
        // that differs from run to run.
        EXPECT_TRUE(e.getMessage().endsWith("LNGKBN.DAT"));
        EXPECT_EQ(e.getFile(), QString(".\\srch104"));
    }
}

TEST_F(Src1, FeatureLists)
{
    QList<QEM_TokuchoNameRec> names;
    EXPECT_TRUE(QEM_GetTokuchoNameJoho("1201A1", "A1", names));
    EXPECT_EQ(names.size(), 3);
    QList<QEM_TokuchoKigoRec> symbols;
    EXPECT_TRUE(QEM_GetTokuchoKigoJoho("1201A1", "A1", symbols));
    // QEM_GetTokucho builds its items from these two files. The three names become two items
    // because "02" joins "01", and the eight symbols are divided into five and three.
    ASSERT_EQ(symbols.size(), 8);
    EXPECT_EQ(symbols.first().raw.size(), 82);

    QList<TokuchoItem> items;
    ASSERT_TRUE(QEM_GetTokucho("1201A1", "A1", items));
    ASSERT_EQ(items.size(), 2);   // "02" joins "01"
    EXPECT_EQ(items.at(0).code, QString("01"));
    EXPECT_EQ(items.at(0).name.trimmed(), QString::fromUtf8("エンジン"));
    QStringList s0;
    for (const QString& s : items.at(0).symbols)
        s0 << s.trimmed();
    EXPECT_EQ(s0, QStringList({"4G15", "4G18", "2C", "4G15T", "2C-T"}));
    // Symbols and their names are parallel lists, so index 3 is the name of "4G15T". When items
    // are joined, both lists must grow in the same order.
    EXPECT_EQ(items.at(0).symbolNames.at(3).trimmed(), QString::fromUtf8("1.5L ターボ"));
    EXPECT_EQ(items.at(1).code, QString("05"));
    EXPECT_EQ(items.at(1).symbols.size(), 3);

    // A catalogue without feature files: nothing, and no error.
    items.clear();
    EXPECT_TRUE(QEM_GetTokucho("0000X0", "A1", items));
    EXPECT_TRUE(items.isEmpty());
}

TEST(Src1Overseas, OverseasPackageAndArea)
{
    // Built here and not through Src1, whose fixture holds the home-market installation. The drive
    // table and the working folder belong to the process, so two installations must not exist at
    // the same time.
    DemoInstall fx(DemoInstall::Area::EU);
    ASSERT_TRUE(fx.ok);
    QEM_CatalogRecList list;
    EXPECT_TRUE(QEM_GetCatalogList("", {}, {"A1"}, false, 2, list));
    EXPECT_EQ(codes(list), QStringList({"5501E1", "5602E1"}));
    QList<QEM_ShakataJohoRec> out;
    QString model;
    EXPECT_TRUE(QEM_GetShakataJoho("", "WK1KE30EB", model, {}, {}, {"A1"}, out));
    EXPECT_EQ(models(out), QStringList({"KE30-EUB/WK1KE30EB"}));
    QList<CSharyoKata> frames;
    EXPECT_TRUE(QEM_GetFRwwwwww("KE30/3001", "3001", "234", "F1", frames));
    EXPECT_EQ(frames.size(), 1);
    QStringList months;
    // A six-digit serial again: the look-up takes it whole here, while the frame records above
    // want it split into head and tail.
    EXPECT_TRUE(QEM_GetFrameNoKanriInfo("KF40", "501200", months));
    EXPECT_EQ(months, QStringList({"202003  "}));
    QList<TokuchoItem> items;
    EXPECT_TRUE(QEM_GetTokucho("5501E1", "A1", items));
    EXPECT_EQ(items.size(), 2);
}

// Needs no installation: storing, reading and emptying the record, closing all handles and
// reloading the settings must work before a data file has been opened by this test.
TEST(Src1Forwards, ErrorRecordThroughThisLibrary)
{
    QEM_SetErrorStatus(1000, 0, QString());
    int detail = -1;
    QString source, text;
    EXPECT_EQ(QEM_GetErrorStatus(&detail, &source, &text), 1000);
    EXPECT_EQ(source, QString(".\\srch001"));
    EXPECT_EQ(QEM_GetErrorStatus(&detail, &source, &text), 0);
    QEM_AllCloseHandle();
    QEM_ReloadEnvSettings();
}

TEST_F(Src1, DemoFilesReadBackByCdsearch)
{
    const QString data = fx.path("kaldor/qemdata/JP/SHAMEI.DAT");
    QProcess p;
    // Reads the same catalogue through a separate program, so a fault in the demonstration files
    // shows apart from the library's own functions. Record length, key offset and key length are
    // given by hand and must match SHAMEI.DAT.
    p.start(QStringLiteral(KALDOR_PROGRAM_DIR "/cdsearch"),
            {"--data", data, "--index", fx.path("kaldor/qemdata/JP/SHAMEI.IA"), "--reclen", "110", "--keyoff", "23",
             "--keylen", "6", "--from", "1305B2", "--to", "1410C1", "--raw"});
    // An ASSERT, because the exit code and the output mean nothing until the program has ended.
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    // The split leaves an empty last element when the output ends with a line feed, so the size is
    // only a lower bound.
    ASSERT_GE(lines.size(), 2);
    // Offset 23 and length 6 are the key position passed above. Both bounds come back as records,
    // so the range of the program includes its ends.
    EXPECT_EQ(lines.at(0).mid(23, 6), QByteArray("1305B2"));
    EXPECT_EQ(lines.at(1).mid(23, 6), QByteArray("1410C1"));
}
