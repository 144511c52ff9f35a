// The result list's hand-over, without the screen: the pages of a look-up
// (earlier ones from their saved files), the colour questions, and what
// each branch leaves in the link-order lines and the link files.
#include "LinkFixture.h"

#include "ResultHandOver.h"
#include "Tasystem.h"

#include "EnvSettings.h"
#include "ShellEnv.h"

#include <cstring>

using namespace dealerlink;

namespace {

QEM_PartNoInfo part(const char* code, const char* partNo, const char* qty, bool selected, const char* name = "NAME",
                    const char* from = "202001", const char* to = "999999")
{
    QEM_PartNoInfo r;
    std::memset(r.partRecord, ' ', sizeof r.partRecord);
    auto put = [&r](int offset, const char* text) { std::memcpy(r.partRecord + offset, text, std::strlen(text)); };
    put(0, code);
    put(10, partNo);
    put(24, from);
    put(30, to);
    r.selected = selected ? 1 : 0;
    r.quantity = QLatin1String(qty);
    r.partName = QString::fromUtf8(name);
    return r;
}

// A dealer-parts entry: part number at 21, name at 120, price at 180.
QByteArray dealerEntry(const char* partNo, const char* name, const char* price)
{
    QByteArray e(204, ' ');
    e.replace(21, int(std::strlen(partNo)), partNo);
    e.replace(120, int(std::strlen(name)), name);
    e.replace(180, int(std::strlen(price)), price);
    return e;
}

// A detail entry: part number at 12, start month at 24, end month at 28.
QByteArray detailEntry(const char* partNo, const char* start, const char* end)
{
    QByteArray e(62, ' ');
    e.replace(12, int(std::strlen(partNo)), partNo);
    e.replace(24, int(std::strlen(start)), start);
    e.replace(28, int(std::strlen(end)), end);
    return e;
}

SavedVehicleInfo vehicle(const char* catalog, const char* model, const char* memo, const char* serial = "123456")
{
    SavedVehicleInfo v;
    v.CatalogCD = QLatin1String(catalog);
    v.Model = QLatin1String(model);
    v.Memo = QString::fromUtf8(memo);
    v.VIN = QStringLiteral("VIN-") + QLatin1String(catalog);
    v.FrameNoK = QStringLiteral("FRM");
    v.FrameNo = QLatin1String(serial);
    v.Year = QStringLiteral("2024");
    v.Month = QStringLiteral("03");
    v.Color = QStringLiteral("NH1");
    v.Trim = QStringLiteral("TR1");
    v.CarName = QStringLiteral("CAR ") + QLatin1String(catalog);
    return v;
}

class FakeHost : public Host {
public:
    int ask(const QString& id) override
    {
        questions << id;
        return answer;
    }
    void message(const QString& id, const QString& arg) override { messages << id + arg; }
    void openScreen(const QString& id) override { opened << id; }
    Tasystem& link() override { return tasystem; }

    int answer = 0;
    QStringList questions, messages, opened;
    Tasystem tasystem;
};

class HandOver : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        for (const char* f : {"/../SAVE", "/../TEMP"})
            QDir().mkpath(prog + QLatin1String(f));
        state.saveId = QStringLiteral("20250314101010");
        state.priceText = [](const QString& partNo, int kind) {
            return QStringLiteral("%1:%2").arg(kind).arg(partNo.trimmed().size());
        };
    }

    // Saves page p of the look-up into folder ("../SAVE/" or "../TEMP/").
    void savePage(int p, const SavedVehicleInfo& v, const QList<QEM_PartNoInfo>& parts, const char* folder = "../SAVE/")
    {
        CG501310 rec;
        rec.setHeader3(state.saveId);
        rec.setHeader4(QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')));
        rec.setSaveDir(QLatin1String(folder));
        rec.makeVehicleFilePath();
        rec.makePartsFilePath();
        rec.setVehicle(v);
        rec.partList() = parts;
        rec.saveSyaryo();
        ASSERT_TRUE(rec.save(true));
        rec.saveKanri();
    }
    // Three pages: parts selected on pages 1 and 3, none on page 2 (saved
    // only as a work copy); page 3 is on the screen.
    void threePages()
    {
        savePage(1, vehicle("CAT1", "MODEL1", "first memo"), {part("10010", "1104154G00", "02", true)});
        savePage(2, vehicle("CAT2", "MODEL2", "second"), {part("20020", "2222222222", "01", false)}, "../TEMP/");
        state.pageCount = 3;
        state.vehicle = vehicle("CAT3", "MODEL3", "third");
        QEM_PartNoInfo r = part("30030", "ABCDEFGHIJKL", "", true, "ガスケット");
        r.braxiRecords = {dealerEntry("BRX-1", "DEALER ONE", " 1500  "), dealerEntry("BRX-2", "DEALER TWO", "")};
        r.braxiQuantities = QStringList{QStringLiteral("03"), QString()};
        r.braxiTexts = QStringList{QString(), QString()};
        r.braxiSelected = {true, true};
        state.lastPage.partList() = {r, part("30031", "NOTSELECTED", "01", false)};
    }

    ResultListState state;
    FakeHost host;
};

} // namespace

TEST_F(HandOver, PagesComeFromTheirSavedFiles)
{
    threePages();
    QList<Page> pages;
    int missing = 0;
    ASSERT_TRUE(loadPages(state, &pages, &missing));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages.at(0).vehicle.CatalogCD, QStringLiteral("CAT1"));
    EXPECT_EQ(pages.at(1).vehicle.CatalogCD, QStringLiteral("CAT2"));   // from ../TEMP/
    EXPECT_EQ(pages.at(0).record.partList().size(), 1);

    // A page found in neither folder stops the hand-over with a message.
    QFile::remove(prog + QStringLiteral("/../TEMP/20250314101010_02.swk"));
    state.systemKind = 2;
    EXPECT_FALSE(handOverToDealer(host, state));
    EXPECT_EQ(host.messages, QStringList({"ME9102112"}));
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(work("INTFACE.FIL")));
}

TEST_F(HandOver, WexLinesAndFilesThenTheLinkScreen)
{
    threePages();
    state.systemKind = 2;
    ASSERT_TRUE(handOverToDealer(host, state));
    const CommonData& d = data();
    // Page 2 gives a catalogue entry but no part line; record, then its
    // dealer-parts entries.
    EXPECT_EQ(d.linkCatalogCodes, QStringList({"CAT1", "CAT2", "CAT3"}));
    EXPECT_EQ(d.linkGroupKeys, QStringList({"001", "003", "003", "003"}));
    EXPECT_EQ(d.linkPartKinds, QStringList({" ", " ", "X", "X"}));
    EXPECT_EQ(d.linkQuantities, QStringList({"02", "01", "03", "01"}));
    EXPECT_EQ(d.linkModelCodes, QStringList({"MODEL1", "MODEL3", "MODEL3", "MODEL3"}));
    EXPECT_EQ(host.opened, QStringList({"G91020"}));
    const QByteArray fil = read(work("INTFACE.FIL"));
    EXPECT_EQ(fil, golden("handover-INTFACE.FIL", fil));
    EXPECT_EQ(read(work("INTFACE.RMK")), QByteArray("MODEL1    001MODEL3    003MODEL3    003MODEL3    003"));
}

TEST_F(HandOver, RuxQuantities)
{
    threePages();
    state.systemKind = 1;
    state.lastPage.partList()[0].quantity = QStringLiteral("07");
    state.lastPage.partList()[0].braxiQuantities = QStringList{QStringLiteral("10"), QString()};
    ASSERT_TRUE(handOverToDealer(host, state));
    EXPECT_EQ(data().linkQuantities, QStringList({" 2", " 7", "10", " 1"}));
    EXPECT_EQ(host.opened, QStringList({"G91030"}));
    EXPECT_TRUE(QFile::exists(work("INTFACE.FIL")));
    EXPECT_FALSE(QFile::exists(work("INTFACE.RMK")));
}

TEST_F(HandOver, Kp58LinesAndTheEmptyLine)
{
    threePages();
    state.startMode = 100;
    MiscUtil::setStartMode(MiscUtil::StartFromKp58);
    ASSERT_TRUE(handOverToDealer(host, state));
    const CommonData& d = data();
    EXPECT_EQ(d.linkPrices, QStringList({"1:10", "1:12", "1500", ""}));
    EXPECT_EQ(d.linkPartNames.at(2), QStringLiteral("DEALER ONE").leftJustified(60));
    EXPECT_EQ(d.linkPartNameCodes, QStringList({"10010 ", "30030 ", "30030 ", "30030 "}));
    const QByteArray file = read(work("HONYAKU.DAT"));
    EXPECT_EQ(file, golden("handover-HONYAKU.DAT", file));

    // Nothing selected anywhere: one empty line, no file.
    QFile::remove(work("HONYAKU.DAT"));
    state.pageCount = 1;
    state.lastPage.partList() = {part("1", "2", "01", false)};
    ASSERT_TRUE(handOverToDealer(host, state));
    EXPECT_FALSE(QFile::exists(work("HONYAKU.DAT")));
    EXPECT_EQ(d.linkQuantities, QStringList({"0"}));
    EXPECT_EQ(d.linkPrices, QStringList({"0"}));
    EXPECT_TRUE(d.linkGroupKeys.isEmpty());
}

TEST_F(HandOver, ColourQuestions)
{
    state.pageCount = 1;
    state.systemKind = 2;
    state.lastPage.partList() = {part("1", "A", "01", true)};
    state.selectedPartNumbers = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    state.colouredPartNumbers = QStringList{QStringLiteral("B"), QStringLiteral("A")};
    struct Case {
        const char* tags[2];
        const char* file;
        const char* question;
    };
    const Case cases[] = {
        {{"2", "3"}, "", "MB501008"},
        {{"2", ""}, "", "MB501006"},
        {{"", ""}, "X,3\r\n", "MB501007"},
        {{"", "2"}, "X,,\r\nY,3,1\r\n", "MB501008"},
        {{"", ""}, "", ""},
    };
    state.selectionFile = QStringLiteral("C:/kaldor/temp/QEM_G50100_select.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        state.colourTags = QStringList{QLatin1String(c.tags[0]), QLatin1String(c.tags[1])};
        write(root + QStringLiteral("/kaldor/TEMP/QEM_G50100_select.txt"), c.file);
        EXPECT_EQ(colourQuestion(state), QLatin1String(c.question));
    }
    // "いいえ" stops F5 before anything is written; the overseas package
    // does not read the selection file.
    state.colourTags = QStringList{QString(), QString()};
    write(root + QStringLiteral("/kaldor/TEMP/QEM_G50100_select.txt"), "X,2\r\n");
    host.answer = 1;
    EXPECT_FALSE(handOverToDealer(host, state));
    EXPECT_EQ(host.questions, QStringList({"MB501006"}));
    EXPECT_FALSE(QFile::exists(work("INTFACE.FIL")));
    state.domestic = false;
    EXPECT_EQ(colourQuestion(state), QString());
}

TEST_F(HandOver, PartsDealerFilePairsVehiclesByPage)
{
    threePages();
    // A memo of six double-byte characters is cut to five (10 bytes).
    state.vehicle.Memo = QString::fromUtf8("部品商連携メモ");
    ASSERT_TRUE(handOverToPartsDealer(host, state));
    const CommonData& d = data();
    EXPECT_EQ(d.linkMemos, QStringList({"first memo", "second", QString::fromUtf8("部品商連携メ").left(5)}));
    EXPECT_EQ(d.linkFrameNos.first(), QStringLiteral("FRM    -123456"));
    EXPECT_EQ(d.linkPartNumbers, QStringList({"1104154G00", "ABCDEFGHIJKL", "BRX-1", "BRX-2"}));
    const QByteArray file = read(prog + QStringLiteral("/../rendou/BUPKG.FIL"));
    EXPECT_EQ(file, golden("handover-BUPKG.FIL", file));
    // Two vehicles with parts; the second record is page 3's vehicle.
    ASSERT_EQ(file.size(), 501 * 4);
    EXPECT_EQ(file.mid(1002 + 22, 9), QByteArray("VIN-CAT3 "));
    EXPECT_EQ(file.mid(1002 + 31, 10), QByteArray("MODEL3    "));
    // A twelve-character single-byte memo keeps its first ten.
    state.pageCount = 1;
    state.vehicle.Memo = QStringLiteral("ABCDEFGHIJKL");
    ASSERT_TRUE(handOverToPartsDealer(host, state));
    EXPECT_EQ(d.linkMemos, QStringList({"ABCDEFGHIJ"}));
}

TEST_F(HandOver, OverseasPatternLines)
{
    threePages();
    state.domestic = false;
    state.priceFileValue = 2;
    state.memoInput = QStringLiteral("  ");
    QEM_PartNoInfo& r = state.lastPage.partList()[0];
    r.localRecords = {detailEntry("LOC-1", "0504", "9999"), detailEntry("LOC-2", "9801", "0103"),
                      detailEntry("LOC-3", "", "0103")};
    r.localQuantities = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    r.localSelected = {true, true, true};
    // No pattern is active: nothing is written, the lines are filled.
    ASSERT_TRUE(handOverToPartsDealer(host, state));
    const CommonData& d = data();
    EXPECT_EQ(d.linkModelCodes, QStringList({"MODEL1", "MODEL2", "MODEL3"}));
    // The blank memo input of the last page adds no entry.
    EXPECT_EQ(d.linkMemos, QStringList({"first memo", "second"}));
    EXPECT_EQ(d.linkPartNumbers, QStringList({"1104154G00", "LOC-1", "LOC-2", "LOC-3", "ABCDEFGHIJKL"}));
    EXPECT_EQ(d.linkPartTexts1, QStringList({"202001999999", "2005049999  ", "199801200103", "            ",
                                             "202001999999"}));
    EXPECT_EQ(d.linkPrices.at(1), QStringLiteral("3:5"));
    EXPECT_EQ(d.linkGroupKeys, QStringList({"001", "003", "003", "003", "003"}));
    EXPECT_EQ(detailPeriod(QStringLiteral("0504"), QStringLiteral("9999")), QStringLiteral("2005049999  "));
}

// The clerk's memos of a look-up in the files the dealer systems read: the
// domestic parts-dealer file keeps the Shift-JIS bytes of every memo the
// domestic package keeps; the overseas pattern export holds the Western
// letters as typed where its reader reads the Western set, and nothing
// where its set cannot hold them and nobody can be asked.
TEST_F(HandOver, TheMemosReachTheDealerFilesAsTyped)
{
    const QString memos[] = {QString::fromUtf8("田中様 見積り"), QString::fromUtf8("～"),
                             QString::fromUtf8("10時12時 Mller")};
    for (const QString& memo : memos) {
        SCOPED_TRACE(memo.toStdString());
        threePages();
        state.vehicle.Memo = memo;
        ASSERT_TRUE(handOverToPartsDealer(host, state));
        const QByteArray file = read(prog + QStringLiteral("/../rendou/BUPKG.FIL"));
        ASSERT_EQ(file.size(), 501 * 4);
        // The second vehicle record is page 3's: its memo cut to 10 bytes.
        QByteArray bytes = kaldor::toSjis(memo);
        while (bytes.size() > 10)
            bytes = kaldor::toSjis(memo.left(kaldor::fromSjis(bytes).size() - 1));
        EXPECT_EQ(file.mid(1002 + 4, 10), bytes + QByteArray(10 - bytes.size(), ' '));
        EXPECT_FALSE(file.contains('?'));
    }

    struct Export {
        const char* language;
        QByteArray file;   // "" when nothing is written
    } exports[] = {
        {"01", QByteArray("VIN-CAT1,\"M\xfcller Stra\xdf" "e\",1104154G00\r\nVIN-CAT3,\"Se\xf1or N\xfa\xf1" "ez\",ABCDEFGHIJKL\r\n")},
        {"02", QByteArray()},
    };
    for (const Export& e : exports) {
        SCOPED_TRACE(e.language);
        QDir().mkpath(root + QStringLiteral("/out"));
        QFile::remove(root + QStringLiteral("/out/export.csv"));
        write(prog + QStringLiteral("/DOZIRO.INI"),
              QByteArray("[ENVSET]\r\nPkgKBN=1\r\nPattern=DEALER\r\nScreenLANG=") + e.language + "\r\n");
        ShellEnv::setSettings(new CEnvSettings(QStringLiteral("DOZIRO.INI")));
        write(prog + QStringLiteral("/../SAVE/DEALER.pat"),
              "[HEADER]\r\nDir=C:\\out\\\r\nFileName=export.csv\r\nFKBN=2\r\nTOKEN=,\r\n"
              "[01]\r\nID=S01\r\nLEN=17\r\n[02]\r\nID=S09\r\nLEN=30\r\n[03]\r\nID=H02\r\nLEN=12\r\n[04]\r\nID=H07\r\nLEN=2\r\n");
        // The earlier page saved by the overseas package, the last one on
        // the screen.
        savePage(1, vehicle("CAT1", "MODEL1", "Müller Straße"), {part("10010", "1104154G00", "02", true)});
        savePage(2, vehicle("CAT2", "MODEL2", "second"), {part("20020", "2222222222", "01", false)}, "../TEMP/");
        state.domestic = false;
        state.pageCount = 3;
        state.vehicle = vehicle("CAT3", "MODEL3", "");
        state.memoInput = QString::fromUtf8("Señor Núñez");
        state.lastPage.partList() = {part("30030", "ABCDEFGHIJKL", "01", true)};
        EXPECT_EQ(handOverToPartsDealer(host, state), !e.file.isEmpty());
        EXPECT_EQ(data().linkMemos.first(), QString::fromUtf8("Müller Straße"));
        EXPECT_EQ(read(root + QStringLiteral("/out/export.csv")), e.file.isEmpty() ? QByteArray("<missing>") : e.file);
    }
    ShellEnv::setSettings(nullptr);
}
