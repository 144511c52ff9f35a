// The vehicle file (".swk"), the save id of a new save and the management
// file SAVEINF.WRK as the saved-data record writes them.
#include "RecordsFixture.h"

#include "CG501301.h"
#include "QemException.h"
#include "SavedFiles.h"

namespace {

class SavedVehicle : public RecordsFixture {
protected:
    static SavedVehicleInfo vehicle() { return sampleVehicle(); }

    // A record of a new save of id and page, in the save folder.
    static void prepare(CG501310& rec, const QString& id, const QString& number, const QString& state = "1")
    {
        rec.setHeader1(state);
        rec.setHeader3(id);
        rec.setHeader4(number);
        rec.setDefaultSaveDir();
        rec.makeVehicleFilePath();
        rec.makePartsFilePath();
        rec.setHeader5("");
        rec.setVehicle(vehicle());
    }
};

TEST_F(SavedVehicle, GoldenVehicleFileAndReadingBack)
{
    CG501310 rec;
    prepare(rec, "20240615090000", "01");
    rec.setCharacteristics10({"AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCC"});
    rec.setCharacteristics5({"X1", "X2"});
    rec.setCarCodes({"C001", "C002", "C003"});
    rec.setModelNumbers({"M1"});
    rec.saveSyaryo();
    EXPECT_EQ(rec.vehicleFilePath(), QString("../SAVE//20240615090000_01.swk"));
    expectGolden(read(folder("SAVE") + "20240615090000_01.swk"), "vehicle.swk");

    CG501310 back;
    back.setHeader3("20240615090000");
    back.setHeader4("01");
    back.setSaveDir("../SAVE/");
    back.makeVehicleFilePath();
    back.carCodes() << "kept";
    ASSERT_TRUE(back.loadSyaryo());
    EXPECT_EQ(back.infVIN(), vehicle().VIN);
    EXPECT_EQ(back.infFrameNo(), QString("123456"));   // the reader strips values
    EXPECT_EQ(back.infCarName(), vehicle().CarName);
    EXPECT_EQ(back.infMemo(), vehicle().Memo);          // no SAVEINF.WRK line: the file's memo
    EXPECT_EQ(back.infTrim(), QString());
    EXPECT_EQ(back.infTokuKbn(), QString("0"));
    EXPECT_EQ(back.characteristics10(), QStringList({"AAAAAAAAAA", "BBBBBBBBBB"}));
    ASSERT_EQ(back.characteristics5().size(), 21);
    EXPECT_EQ(back.characteristics5().at(1), QString("X2"));
    EXPECT_EQ(back.characteristics5().at(20), QString());
    EXPECT_EQ(back.carCodes(), QStringList({"kept", "C001", "C002", "C003"}));
    EXPECT_EQ(back.modelNumbers(), QStringList({"M1"}));

    // A missing file: empty values, two and twenty-one empty entries.
    CG501310 missing;
    missing.setHeader3("20990101000000");
    missing.setHeader4("01");
    missing.makeVehicleFilePath();
    ASSERT_TRUE(missing.loadSyaryo());
    EXPECT_EQ(missing.characteristics10(), QStringList({"", ""}));
    EXPECT_EQ(missing.characteristics5().size(), 21);
    EXPECT_TRUE(missing.carCodes().isEmpty());
    EXPECT_TRUE(missing.infVIN().isEmpty());

    CG501310 nopath;
    EXPECT_FALSE(nopath.loadSyaryo());
}

TEST_F(SavedVehicle, MemoOfTheManagementLineWins)
{
    CG501310 rec;
    prepare(rec, "20240615090000", "01");
    rec.saveSyaryo();
    rec.setInfMemo(QString::fromUtf8("一覧のメモ"));
    ASSERT_TRUE(rec.saveKanri());

    CG501310 back;
    back.setHeader3("20240615090000");
    back.setHeader4("01");
    back.makeVehicleFilePath();
    ASSERT_TRUE(back.loadSyaryo());
    EXPECT_EQ(back.infMemo(), QString::fromUtf8("一覧のメモ"));
}

TEST_F(SavedVehicle, NewSavesWithinOneSecondGetTheirOwnIds)
{
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        CG501310 rec;
        prepare(rec, "20240615103000", "01");   // the id the caller took from the clock
        rec.saveSyaryo();
        ids << rec.header3();
        EXPECT_EQ(rec.partsFilePath(), "../SAVE//" + rec.header3() + "_01.hwk");
    }
    EXPECT_EQ(ids, QStringList({"20240615103000", "20240615103001", "20240615103002"}));
    for (const QString& id : ids)
        EXPECT_TRUE(QFile::exists(folder("SAVE") + id + "_01.swk")) << id.toStdString();

    // An older id that is taken gives the clock's id when that is free.
    write(folder("SAVE") + "20240101000000_01.swk", "old");
    CG501310 renewed;
    prepare(renewed, "20240101000000", "01");
    qputenv("KALDOR_NOW", "20240615110000");
    renewed.saveSyaryo();
    EXPECT_EQ(renewed.header3(), QString("20240615110000"));
    EXPECT_EQ(read(folder("SAVE") + "20240101000000_01.swk"), QByteArray("old"));

    // A later page of the same look-up (state not "1") overwrites its file.
    CG501310 page;
    prepare(page, "20240615103000", "01", "2");
    page.setInfModel("CHANGED");
    page.saveSyaryo();
    EXPECT_EQ(page.header3(), QString("20240615103000"));
    EXPECT_TRUE(read(folder("SAVE") + "20240615103000_01.swk").contains("Model=CHANGED"));
}

TEST_F(SavedVehicle, ManagementFileOrderReplacementAndGoldenBytes)
{
    struct Save {
        const char* id;
        const char* number;
        const char* exportNo;
        const char* now;
    };
    const Save saves[] = {{"20240615120000", "01", "00007", "20240615120000"},
                          {"20240615090000", "02", "", "20240615120500"},
                          {"20240615090000", "01", "00003", "20240615121000"},
                          {"20240615090000", "01", "00004", "20240615121500"}};   // again: replaces
    for (const Save& s : saves) {
        qputenv("KALDOR_NOW", s.now);
        CG501310 rec;
        prepare(rec, s.id, s.number, "2");
        rec.setHeader5(s.exportNo);
        rec.setInfVIN("JKAL0123456789012XYZ");   // longer than its 17 bytes
        ASSERT_TRUE(rec.saveKanri());
    }
    const QByteArray file = read(folder("SAVE") + "SAVEINF.WRK");
    expectGolden(file, "saveinf.wrk");
    ASSERT_EQ(file.size(), 3 * 102);
    EXPECT_EQ(file.mid(0, 21), QByteArray("20240615090000" "01" "00004"));
    EXPECT_EQ(file.mid(88, 14), QByteArray("20240615121500"));
    EXPECT_EQ(file.mid(102, 21), QByteArray("20240615090000" "02" "     "));
    EXPECT_EQ(file.mid(204, 16), QByteArray("20240615120000" "01"));
    EXPECT_EQ(file.mid(27, 17), QByteArray("JKAL0123456789012"));
    EXPECT_EQ(kaldor::decode8(file.mid(58, 30)).trimmed(), vehicle().Memo);

    CG501310 reader;
    reader.setSaveDir("../SAVE/");
    EXPECT_EQ(reader.loadKanri().size(), 3);
    CG501310 nofolder;
    EXPECT_FALSE(nofolder.saveKanri());
    EXPECT_TRUE(nofolder.loadKanri().isEmpty());
}

TEST_F(SavedVehicle, SharedManagementFileKeepsTheLinesOfEveryWriter)
{
    // Two record writers and the recall screen's rewrite on one file, one
    // after the other; each starts from what the file holds at that moment.
    CG501310 first, second;
    prepare(first, "20240615100000", "01", "2");
    prepare(second, "20240615110000", "01", "2");
    ASSERT_TRUE(first.saveKanri());
    ASSERT_TRUE(second.saveKanri());
    first.setHeader4("02");
    ASSERT_TRUE(first.saveKanri());

    LCG501301 recall;
    recall.setDefaultSaveDir();
    QList<QByteArray> lines = recall.loadKanri();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(savedfiles::kanriKey(lines.at(1)), QByteArray("2024061510000002"));
    lines.removeAt(0);
    ASSERT_TRUE(recall.saveKanri(lines));

    second.setHeader4("02");
    ASSERT_TRUE(second.saveKanri());
    QStringList keys;
    for (const QByteArray& l : recall.loadKanri())
        keys << QString::fromLatin1(savedfiles::kanriKey(l));
    EXPECT_EQ(keys, QStringList({"2024061510000002", "2024061511000001", "2024061511000002"}));
    // Rewritten through a temporary file that does not stay behind.
    EXPECT_EQ(QDir(folder("SAVE")).entryList(QDir::Files), QStringList({"SAVEINF.WRK"}));

    // A short last line (a write cut off) is dropped on the next rewrite.
    QFile f(folder("SAVE") + "SAVEINF.WRK");
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("2024061512");
    f.close();
    EXPECT_EQ(recall.loadKanri().size(), 3);
    ASSERT_TRUE(first.saveKanri());
    EXPECT_EQ(read(folder("SAVE") + "SAVEINF.WRK").size(), 3 * 102);
}

} // namespace
