// The common-data object: initial state, what clear() keeps, the second
// names of its members, and the hard-copy job file on the demonstration
// installation.
#include "DemoInstall.h"

#include "CommonData.h"
#include "EnvSettings.h"

namespace {

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
        out << kaldor::decode8(l);
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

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
    EXPECT_EQ(CommonData::create(), a);
    CommonData::destroy();
}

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
    for (QStringList* l : {&d.catalogueText10List, &d.list01, &d.list02, &d.list03, &d.list06, &d.linkOrderList07,
                           &d.list31})
        EXPECT_EQ(l->size(), 1);
    EXPECT_TRUE(d.modelCandidates.isEmpty());
    EXPECT_TRUE(d.sectionEntries.isEmpty());
    EXPECT_TRUE(d.recordList01.isEmpty());
    EXPECT_TRUE(d.recordList13.isEmpty());
    EXPECT_EQ(d.partDataList.size(), 1);
    EXPECT_EQ(d.savedDataState, 3);
    EXPECT_EQ(d.savedDataName, QString("saved"));
    EXPECT_EQ(d.text05, QString("kept"));
    EXPECT_EQ(d.errorCode, QString("00555"));
}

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

TEST(CommonDataRecords, PartNumberInformationAndSections)
{
    QEM_PartNoInfo p;
    EXPECT_EQ(p.entryFlag, 0);
    EXPECT_EQ(p.hasZzzzEntries, 1);
    EXPECT_EQ(p.switchOverResult, '1');
    EXPECT_EQ(p.matchLevel, '3');
    EXPECT_EQ(p.selectionKind(), 0);
    p.localSelected << false << true;
    p.braxiSelected << true;
    EXPECT_EQ(p.selectionKind(), 2);
    p.selected = 1;
    EXPECT_EQ(p.selectionKind(), 1);
    QEM_PartNoInfo kept = p;
    kept.entryFlag = 1;
    kept.clearSelection();
    EXPECT_EQ(kept.selectionKind(), 1);
    p.clearSelection();
    EXPECT_EQ(p.selectionKind(), 0);
    EXPECT_EQ(p.localSelected, QList<bool>({false, false}));

    HinbanInfoRec r;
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
    EXPECT_EQ(HardCopyFile::lines(d, env),
              QStringList({"printsize=1", "program=1.02.03", "Date=      ", "VIN=", "ModelName=", "ModelFrameNo=",
                           "Production="}));
    // Two candidates: no data text either; with a CD number the values.
    d.catalogueCodeList << "1201A1" << "1410C1";
    d.cdNumberList << "A1";
    d.errorCode = QStringLiteral("00555");
    const QStringList lines = HardCopyFile::lines(d, env);
    EXPECT_EQ(lines.at(2), QString("Date=      "));
    EXPECT_EQ(lines.at(4), QString("ModelName=                    ( )"));
    EXPECT_EQ(lines.at(5), QString("ModelFrameNo=                    (       -       )"));
    EXPECT_EQ(lines.last(), QString("ErrorCode=00555"));
}

TEST(HardCopy, OneCatalogueOfTheHardDiskCopy)
{
    DemoInstall fx;
    ASSERT_TRUE(fx.ok);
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
    fx.ini("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=1\r\nPkgKBN=1\r\nScreenLANG=01\r\n[DatasetSA01]\r\nA1=E,,CD,20240301\r\n");
    kaldor::DriveTable::instance().set(QLatin1Char('E'), fx.path("discE"), kaldor::DriveKind::Cdrom);
    const CEnvSettings env(QStringLiteral("./DOZIRO.INI"));
    EXPECT_EQ(HardCopyFile::dataText(d, env), QString::fromUtf8("欧州 - A1 (//)"));
    QFile info(fx.path("discE/cdinfo.ini"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("[CD_label]\r\nDestination=EUROPE\r\nCdNo=A1\r\nDate=20231115\r\n");
    info.close();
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
    EXPECT_TRUE(HardCopyFile::writeFile(fx.path("kaldor/TEMP/HARDCOPY.PRN"), {"a", "b"}));
    EXPECT_EQ(readLines(fx.path("kaldor/TEMP/HARDCOPY.PRN")), QStringList({"a", "b"}));

    // A job file that cannot be replaced (here a link to a folder) is not
    // left behind to print another vehicle's data.
    const QString job = fx.path("kaldor/TEMP/HARDCOPY.PRN");
    QFile::remove(job);
    QDir().mkpath(fx.path("kaldor/TEMP/folder"));
    ASSERT_TRUE(QFile::link(fx.path("kaldor/TEMP/folder"), job));
    CommonData d;
    d.write();
    EXPECT_FALSE(QFileInfo(job).exists() || QFileInfo(job).isSymLink());
}
