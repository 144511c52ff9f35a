// The common-data object: initial state, what clear() keeps, the second
// names of its members, and the hard-copy job file on the demonstration
// installation.
#include "DemoInstall.h"

#include "CommonData.h"
#include "EnvSettings.h"

namespace {

// Splits at line feeds alone, so a carriage return would stay in its line. A file that cannot be
// opened and an empty file both give an empty list; a test that must tell them apart has to look
// at the file itself.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
        out << kaldor::decode8(l);
    // A closing line feed leaves one empty piece after the split: "a\nb\n" gives "a", "b" and "".
    // One such piece is dropped, so a further blank line at the end would still show in a
    // comparison.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

// Pins the constructor's values, and for texts also whether they start null or merely empty.
// isEmpty() is true for both, so the isNull() checks carry the difference: text01 and modelName
// start null, vehicleInputText and text25 start as empty texts.
TEST(CommonDataObject, FreshObject)
{
    CommonData d;
    EXPECT_EQ(d.selectedModelIndex, 999);
    EXPECT_EQ(d.savedDataState, 1);
    EXPECT_EQ(d.savedDataNumber, 1);
    EXPECT_EQ(d.vehicleSearchState, 0);
    EXPECT_FALSE(d.flag01);
    EXPECT_TRUE(d.flag02);
    EXPECT_FALSE(d.overseasCall);
    EXPECT_FALSE(d.startedWithArguments);
    EXPECT_FALSE(d.versionOption);
    EXPECT_TRUE(d.text01.isNull());
    EXPECT_FALSE(d.vehicleInputText.isNull());
    EXPECT_TRUE(d.vehicleInputText.isEmpty());
    EXPECT_FALSE(d.text25.isNull());
    EXPECT_EQ(d.partDataList.counter, 0);
    EXPECT_TRUE(d.modelName.isNull());

    // The same instance on every call.
    CommonData* a = CommonData::instance();
    // create() with an instance already there must hand back that one, not a second. destroy()
    // then ends it so that nothing is carried through it into later tests of this process; the
    // pointer a must not be used after that.
    EXPECT_EQ(CommonData::create(), a);
    CommonData::destroy();
}

// Puts one entry into each list first, so that after clear() a size of 0 means emptied and 1 means
// kept. The 20 text lists filled here split into 13 that are emptied and 7 that stay; a list added
// to the first loop belongs in one of the two later loops as well.
TEST(CommonDataObject, ClearKeepsWhatANewLookUpKeeps)
{
    CommonData d;
    for (QStringList* l : {&d.catalogueCodeList, &d.carNameList, &d.catalogueText4List, &d.catalogueText5List,
                           &d.catalogueText6List, &d.cdNumberList, &d.catalogueText8List, &d.hiddenFlagList,
                           &d.catalogueText10List, &d.list01, &d.list02, &d.list03, &d.list06, &d.vinList,
                           &d.productionList, &d.frameModelList, &d.frameNoFromList, &d.linkOrderList07,
                           &d.linkOrderList11, &d.list31})
        *l << QStringLiteral("x");
    d.modelCandidates.append(QEM_ShakataJohoRec());
    d.sectionEntries.append(SectionEntry());
    d.recordList01.append(TextRecord<11>());
    d.recordList13.append(TextNumberRecord());
    d.partDataList.append(QEM_PartNoInfo());
    d.savedDataState = 3;
    d.savedDataName = QStringLiteral("saved");
    d.text05 = QStringLiteral("kept");
    d.errorCode = QStringLiteral("00555");

    d.clear();
    for (QStringList* l : {&d.catalogueCodeList, &d.carNameList, &d.catalogueText4List, &d.catalogueText5List,
                           &d.catalogueText6List, &d.cdNumberList, &d.catalogueText8List, &d.hiddenFlagList,
                           &d.vinList, &d.productionList, &d.frameModelList, &d.frameNoFromList, &d.linkOrderList11})
        EXPECT_TRUE(l->isEmpty());
    // catalogueText10List is also partNarrowingClassList, so the narrowing class outlives clear()
    // under both names.
    for (QStringList* l : {&d.catalogueText10List, &d.list01, &d.list02, &d.list03, &d.list06, &d.linkOrderList07,
                           &d.list31})
        EXPECT_EQ(l->size(), 1);
    EXPECT_TRUE(d.modelCandidates.isEmpty());
    EXPECT_TRUE(d.sectionEntries.isEmpty());
    EXPECT_TRUE(d.recordList01.isEmpty());
    EXPECT_TRUE(d.recordList13.isEmpty());
    // Unlike the four record lists before it, the part list keeps its entry, as do the saved-data
    // fields, text05 and the error code. Code that wants those gone cannot rely on clear().
    EXPECT_EQ(d.partDataList.size(), 1);
    EXPECT_EQ(d.savedDataState, 3);
    EXPECT_EQ(d.savedDataName, QString("saved"));
    EXPECT_EQ(d.text05, QString("kept"));
    EXPECT_EQ(d.errorCode, QString("00555"));
}

// Writes through one name and reads through the other. Where two addresses are compared instead,
// even a copy kept in step with equal contents would fail, which a comparison of values would let
// pass.
TEST(CommonDataObject, SecondNamesAreTheSameMembers)
{
    CommonData d;
    d.catalogCodeList << QStringLiteral("1201A1");
    d.cdNoList << QStringLiteral("A1");
    d.catalogPeriodFromList << QStringLiteral("202001");
    d.partNarrowingClassList << QStringLiteral("1");
    d.sectionSelection.append(SectionEntry());
    EXPECT_EQ(d.catalogueCodeList, QStringList({"1201A1"}));
    EXPECT_EQ(&d.catalogCDList, &d.catalogueCodeList);
    EXPECT_EQ(d.cdNumberList, QStringList({"A1"}));
    EXPECT_EQ(d.catalogueText5List, QStringList({"202001"}));
    EXPECT_EQ(d.catalogueText10List, QStringList({"1"}));
    EXPECT_EQ(d.sectionEntries.size(), 1);
    EXPECT_EQ(&d.productionDateList, &d.productionList);
}

// The hand-overs between the screens of the catalogue and tool lines: the
// name the writing screen uses and the name the reading screen uses are one
// member (an alias split into two lists loses the hand-over).
TEST(CommonDataObject, EachHandOverIsOneMemberOnBothSides)
{
    CommonData d;
    // The members differ in type, so their addresses are kept as untyped pointers and one table
    // can hold them all. Addresses are compared because two separate members would both be empty
    // on a fresh object and so look equal by value.
    const struct {
        const char* what;
        const void* writer;
        const void* reader;
    } handOvers[] = {
        {"G30110 catalogue -> G20200", &d.catalogCDList, &d.catalogCodeList},
        {"G30110 CD number -> G20200", &d.cdNoList, &d.cdNumberList},
        {"vehicle input model code -> G70100 / G60100", &d.accessoryModelKey, &d.catalogLineModelCode},
        {"vehicle input month -> G70100", &d.accessoryProductionMonth, &d.registrationMonth},
        {"vehicle input candidates -> G60100", &d.plovCandidates, &d.plovModelList},
        {"G60400 / G70500 order lines -> dealer link", &d.linkOrderTexts, &d.orderTexts},
        {"G60400 / G70500 part numbers -> dealer link", &d.linkOrderPartNumbers, &d.linkPartNumbers},
        {"G60400 / G70500 quantities -> dealer link", &d.linkOrderQuantities, &d.linkQuantities},
        {"G60400 / G70500 flags -> dealer link", &d.linkOrderFlags, &d.linkPartKinds},
        {"G40510 no campaign -> vehicle input", &d.nkovNoCampaign, &d.campaignNoticePending},
        {"G40200 part-name codes -> G50100", &d.selectedNameCodes, &d.handoverCodes},
        {"G30710 part names -> G30700", &d.partNames, &d.selectedPartNames},
    };
    // The text in what goes into the failure message, since the two bare addresses would not tell
    // which hand-over broke.
    for (const auto& h : handOvers)
        EXPECT_EQ(h.writer, h.reader) << h.what;
}

// The common reset of the lines: everything a line's look-up left for its
// screens is as on a fresh object; what the vehicle input hands to a line and
// the data sets chosen on G20110 stay.
TEST(CommonDataObject, TheLinesResetLeavesWhatAFreshStartHas)
{
    CommonData d;
    d.plovCandidateCodes << QStringLiteral("PKA10A");
    d.plovCatalogs << PlovCatalogRecord(QStringList{"PC001"});
    d.plovNameSearchDone = 1;
    d.plovContentsCodes << QStringLiteral("E01");
    d.plovContentsTitles << QStringLiteral("t");
    d.plovContentsRefs << QStringLiteral("2");
    d.plovOrderLines.append(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"));
    d.plovContentsIndex = 3;
    d.plovDiagramImagePath = QStringLiteral("x.jpg");
    d.accessoryCarList << TextRecord<4>();
    d.accessoryGradeList << TextRecord<2>();
    d.accessoryDataset = QStringLiteral("Y1");
    d.accessoryOrderList.append(AccessoryOrderLine());
    d.componentRequestList << ComponentRequest();
    d.componentResultList << ComponentResult();
    d.remarksText = QStringLiteral("r");
    d.catalogListCancelled = true;
    d.groupCode = QStringLiteral("G1");
    d.groupName = QStringLiteral("n");
    d.groupLineCount = 2;
    d.groupNameCodeCount = -1;
    d.localFigureCount = 4;
    d.localCatalogCode = QStringLiteral("1201A1");
    d.localCarName = QStringLiteral("c");
    d.localFigureNumbers << QStringLiteral("1A01");
    d.nkovCampaignName = QStringLiteral("n");
    d.nkovCampaignDate = QStringLiteral("d");
    d.nkovCampaignFile = QStringLiteral("f");
    d.nkovPhotoList << NkovRec();
    // Kept: the vehicle input's hand-over and the chosen data sets.
    d.catalogLineModelCode = QStringLiteral("PKA10A");
    d.registrationMonth = QStringLiteral("202101");
    d.plovCandidates.append(QStringLiteral("PKA10A"));
    d.plovDatasetKey = QStringLiteral("T2");
    d.selectedDatasets << QStringLiteral("A1");

    d.clearLineData();
    // The reset is held to what the constructor gives, not to literals: a default changed in the
    // constructor must be matched in clearLineData() or this test fails.
    const CommonData fresh;
    EXPECT_EQ(d.plovCandidateCodes, fresh.plovCandidateCodes);
    EXPECT_TRUE(d.plovCatalogs.isEmpty());
    EXPECT_EQ(d.plovNameSearchDone, fresh.plovNameSearchDone);
    EXPECT_TRUE(d.plovContentsCodes.isEmpty() && d.plovContentsTitles.isEmpty() && d.plovContentsRefs.isEmpty());
    EXPECT_EQ(d.plovOrderLines.count(), 0);
    EXPECT_EQ(d.plovContentsIndex, fresh.plovContentsIndex);
    // QString's comparison takes a null and an empty text as equal, so these text checks do not
    // pin which of the two the reset leaves.
    EXPECT_EQ(d.plovDiagramImagePath, fresh.plovDiagramImagePath);
    EXPECT_TRUE(d.accessoryCarList.isEmpty() && d.accessoryGradeList.isEmpty());
    EXPECT_EQ(d.accessoryDataset, fresh.accessoryDataset);
    EXPECT_TRUE(d.accessoryOrderList.isEmpty() && d.componentRequestList.isEmpty() && d.componentResultList.isEmpty());
    EXPECT_EQ(d.remarksText, fresh.remarksText);
    EXPECT_EQ(d.catalogListCancelled, fresh.catalogListCancelled);
    EXPECT_EQ(d.groupCode, fresh.groupCode);
    EXPECT_EQ(d.groupName, fresh.groupName);
    EXPECT_EQ(d.groupLineCount, fresh.groupLineCount);
    EXPECT_EQ(d.groupNameCodeCount, fresh.groupNameCodeCount);
    EXPECT_EQ(d.localFigureCount, fresh.localFigureCount);
    EXPECT_EQ(d.localCatalogCode, fresh.localCatalogCode);
    EXPECT_EQ(d.localCarName, fresh.localCarName);
    EXPECT_EQ(d.localFigureNumbers, fresh.localFigureNumbers);
    EXPECT_EQ(d.nkovCampaignName, fresh.nkovCampaignName);
    EXPECT_EQ(d.nkovCampaignDate, fresh.nkovCampaignDate);
    EXPECT_EQ(d.nkovCampaignFile, fresh.nkovCampaignFile);
    EXPECT_TRUE(d.nkovPhotoList.isEmpty());

    // These two members also go by accessoryModelKey and accessoryProductionMonth, and
    // plovCandidates by plovModelList. A reset that cleared them under the other name would lose
    // the vehicle input's hand-over, although the remaining accessory members checked above have
    // to go.
    EXPECT_EQ(d.catalogLineModelCode, QStringLiteral("PKA10A"));
    EXPECT_EQ(d.registrationMonth, QStringLiteral("202101"));
    EXPECT_EQ(d.plovCandidates.size(), 1);
    EXPECT_EQ(d.plovDatasetKey, QStringLiteral("T2"));
    EXPECT_EQ(d.selectedDatasets, QStringList{QStringLiteral("A1")});
}

TEST(CommonDataRecords, PartNumberInformationAndSections)
{
    QEM_PartNoInfo p;
    EXPECT_EQ(p.entryFlag, 0);
    EXPECT_EQ(p.hasZzzzEntries, 1);
    // This and the match level are characters, not numbers: '1' is not equal to 1.
    EXPECT_EQ(p.switchOverResult, '1');
    EXPECT_EQ(p.matchLevel, '3');
    EXPECT_EQ(p.selectionKind(), 0);
    p.localSelected << false << true;
    p.braxiSelected << true;
    // Kind 2 comes from the flags in the two lists while selected is still 0. Setting selected to
    // 1 below gives kind 1 although those flags are still on, so selected takes precedence over
    // the lists.
    EXPECT_EQ(p.selectionKind(), 2);
    p.selected = 1;
    EXPECT_EQ(p.selectionKind(), 1);
    // Copied before either is cleared, so both start with the same selection and differ in
    // entryFlag alone. With 1 there clearSelection() leaves the kind at 1; with 0 it falls to 0.
    QEM_PartNoInfo kept = p;
    kept.entryFlag = 1;
    kept.clearSelection();
    EXPECT_EQ(kept.selectionKind(), 1);
    p.clearSelection();
    EXPECT_EQ(p.selectionKind(), 0);
    // The flags are switched off but the list keeps its two places, so indexes into it stay valid
    // after a clear.
    EXPECT_EQ(p.localSelected, QList<bool>({false, false}));

    HinbanInfoRec r;
    // The empty second field must hold its place: were it skipped, the date would land in s4
    // instead of s5, and the line written back would have one comma fewer.
    r.fromCsvLine(QStringLiteral("A,,C,D,20240101,F"));
    EXPECT_EQ(r.s2, QString());
    EXPECT_EQ(r.s5, QString("20240101"));
    EXPECT_EQ(r.toCsvLine(), QString("A,,C,D,20240101,F"));

    SectionEntry e;
    EXPECT_FALSE(e.name.isNull());
    e.addKey(QStringLiteral("k1"));
    e.addKey(QStringLiteral("k2"));
    e.clearList();
    EXPECT_TRUE(e.keys.isEmpty());
    SectionFigure f;
    EXPECT_TRUE(f.text2.isNull());
    EXPECT_FALSE(f.text1.isNull());
}

TEST(HardCopy, NoCatalogueChosen)
{
    DemoInstall fx;
    ASSERT_TRUE(fx.ok);
    CommonData d;
    const CEnvSettings env(QStringLiteral("./DOZIRO.INI"));
    // With nothing chosen the labels still come, seven lines in a fixed order, and no error line,
    // as errorCode is unset.
    EXPECT_EQ(HardCopyFile::lines(d, env),
              QStringList({"printsize=1", "program=1.02.03", "Date=      ", "VIN=", "ModelName=", "ModelFrameNo=",
                           "Production="}));
    // Two candidates: no data text either; with a CD number the values.
    d.catalogueCodeList << "1201A1" << "1410C1";
    d.cdNumberList << "A1";
    d.errorCode = QStringLiteral("00555");
    const QStringList lines = HardCopyFile::lines(d, env);
    EXPECT_EQ(lines.at(2), QString("Date=      "));
    // The name column is 20 characters wide and is filled with blanks when no single catalogue
    // gives a value. In the next line the frame numbers likewise keep seven blanks on each side of
    // the dash, the width of a number such as 1004567.
    EXPECT_EQ(lines.at(4), QString("ModelName=                    ( )"));
    EXPECT_EQ(lines.at(5), QString("ModelFrameNo=                    (       -       )"));
    // The error line is added at the end, so the positions of the lines before it do not shift
    // when a code is set.
    EXPECT_EQ(lines.last(), QString("ErrorCode=00555"));
}

TEST(HardCopy, OneCatalogueOfTheHardDiskCopy)
{
    DemoInstall fx;
    ASSERT_TRUE(fx.ok);
    // Works on the shared instance by reference, so the checks on d have to come before destroy(),
    // which also keeps the filled lists from later tests.
    CommonData& d = *CommonData::instance();
    d.catalogueCodeList << "1201A1";
    d.carNameList << QString::fromUtf8("アルファ");
    d.catalogueText5List << "202001";
    d.catalogueText6List << "999999";
    d.catalogueText8List << "202403";
    d.cdNumberList << "A1";
    d.vinList << "JK1KA10ABP1004567";
    d.frameModelList << "KA10";
    d.frameNoFromList << "1004567";
    d.frameNoToList << "1004567";
    d.productionList << "202303";
    d.write();
    const QStringList lines = readLines(fx.path("kaldor/TEMP/HARDCOPY.PRN"));
    // None of the values set above holds 2024/04/01, so the date comes from the installation's own
    // data for set A1. The code 1201A1 is followed by 14 blanks and KA10 by 16, both filling the
    // 20-character column before the bracket.
    EXPECT_EQ(lines, QStringList({"printsize=1", "program=1.02.03",
                                  QString::fromUtf8("Date=国内 - A1 (2024/04/01)"), "VIN=JK1KA10ABP1004567",
                                  QString::fromUtf8("ModelName=1201A1              (202001-999999 アルファ)"),
                                  "ModelFrameNo=KA10                (1004567-1004567)", "Production=202303"}));
    // The common data is left as it was.
    EXPECT_TRUE(d.modelName.isNull());
    EXPECT_TRUE(d.vin.isNull());
    CommonData::destroy();

    // Printer "1": the second paper size.
    fx.ini("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\nPrinter=1\r\n");
    // Built after the settings file is rewritten, so that it reads the new Printer value. An empty
    // CommonData is enough here, as the paper size does not depend on the vehicle.
    const CEnvSettings env(QStringLiteral("./DOZIRO.INI"));
    CommonData other;
    EXPECT_EQ(HardCopyFile::lines(other, env).first(), QString("printsize=2"));
}

TEST(HardCopy, OverseasDataSetAndDisc)
{
    DemoInstall fx(DemoInstall::Area::EU);
    ASSERT_TRUE(fx.ok);
    CommonData d;
    d.catalogueCodeList << "5501E1";
    d.cdNumberList << "A1";
    {
        // The area text in the default message language (no language switch here).
        const CEnvSettings env(QStringLiteral("./DOZIRO.INI"));
        EXPECT_EQ(HardCopyFile::dataText(d, env), QString::fromUtf8("欧州 - A1 (2024/03/01)"));
    }
    // A set on a disc: the disc's cdinfo.ini; a missing one gives an empty date.
    kaldor::DriveTable::instance().set(QLatin1Char('E'), fx.path("discE"), kaldor::DriveKind::Cdrom);
    QDir().mkpath(fx.path("discE"));
    // The entry still carries the date 20240301, yet the text expected below does not show it: for
    // a set of kind CD the date is taken from the disc. Until the disc has its cdinfo.ini the
    // three parts of the date are empty and just the slashes remain.
    fx.ini("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=1\r\nPkgKBN=1\r\nScreenLANG=01\r\n[DatasetSA01]\r\nA1=E,,CD,20240301\r\n");
    kaldor::DriveTable::instance().set(QLatin1Char('E'), fx.path("discE"), kaldor::DriveKind::Cdrom);
    const CEnvSettings env(QStringLiteral("./DOZIRO.INI"));
    EXPECT_EQ(HardCopyFile::dataText(d, env), QString::fromUtf8("欧州 - A1 (//)"));
    QFile info(fx.path("discE/cdinfo.ini"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("[CD_label]\r\nDestination=EUROPE\r\nCdNo=A1\r\nDate=20231115\r\n");
    // The bytes may still sit in the file's buffer; closing writes them out before dataText()
    // reads the file by its path.
    info.close();
    // The same env as before the file existed now gives 20231115 as 2023/11/15, so the disc is
    // read at each call and not once when the settings are loaded.
    EXPECT_EQ(HardCopyFile::dataText(d, env), QString::fromUtf8("欧州 - A1 (2023/11/15)"));
}

TEST(HardCopy, AFileThatCannotBeWrittenLeavesNone)
{
    DemoInstall fx;
    ASSERT_TRUE(fx.ok);
    // The folder of the job file is a plain file: nothing can be written.
    const QString blocked = fx.path("kaldor/blocked");
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(HardCopyFile::writeFile(blocked + "/HARDCOPY.PRN", {"printsize=1"}));
    // The counterpart in a folder that can be written: the result is true and the lines read back
    // unchanged, which shows that the failure above came from the blocked path.
    EXPECT_TRUE(HardCopyFile::writeFile(fx.path("kaldor/TEMP/HARDCOPY.PRN"), {"a", "b"}));
    EXPECT_EQ(readLines(fx.path("kaldor/TEMP/HARDCOPY.PRN")), QStringList({"a", "b"}));

    // A job file that cannot be replaced (here a link to a folder) is not
    // left behind to print another vehicle's data.
    const QString job = fx.path("kaldor/TEMP/HARDCOPY.PRN");
    // The file written above has to go first, because QFile::link() does not replace an existing
    // name and the assertion on it would fail.
    QFile::remove(job);
    QDir().mkpath(fx.path("kaldor/TEMP/folder"));
    ASSERT_TRUE(QFile::link(fx.path("kaldor/TEMP/folder"), job));
    CommonData d;
    d.write();
    // exists() follows a link to its target, so it would be false for a link whose target is gone;
    // isSymLink() looks at the name itself. Together they make sure that neither a file nor a link
    // remains.
    EXPECT_FALSE(QFileInfo(job).exists() || QFileInfo(job).isSymLink());
}
