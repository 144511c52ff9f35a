// qem_src2 on the demonstration catalogue: names of every part-name code of
// every figure, the cache on repeats, code lists and both searches.
#include "DemoInstall.h"

#include "CHinmeiCache.h"
#include "CatWriter.h"
#include "qem_src2.h"

namespace {

class Src2Demo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        QEM_GetHinmeiClear();
    }
    DemoInstall fx;
};

QStringList figures(const QEM_HinmeiCodeRec& r)
{
    QStringList out;
    for (const QByteArray& f : r.figNos)
        out << QString::fromLatin1(f);
    return out;
}

TEST_F(Src2Demo, EveryCodeOfEveryFigureHasAName)
{
    for (const char* catalogue : {"1201A1", "1305B2", "1410C1", "1999Z9"}) {
        QList<QByteArray> records;
        const QString file = fx.path(QStringLiteral("kaldor/qemdata/JP/%1/HCD%2.DAT").arg(catalogue, QString(catalogue).left(5)));
        ASSERT_TRUE(kaldor::catw::readData(kaldor::catw::Form::Dbl, file, 10, &records));
        ASSERT_FALSE(records.isEmpty()) << catalogue;
        for (const QByteArray& r : records) {
            const QString code = QString::fromLatin1(r.mid(4, 6));
            QString name;
            ASSERT_TRUE(QEM_GetHinmei(code, name));
            EXPECT_FALSE(name.trimmed().isEmpty()) << catalogue << " " << code.toStdString();
            // And the code list gives the figure back.
            QEM_HinmeiCodeList list;
            ASSERT_TRUE(QEM_GetHinmeiCodeList(catalogue, code, list, "", "", ""));
            ASSERT_EQ(list.size(), 1);
            EXPECT_TRUE(figures(list[0]).contains(QString::fromLatin1(r.left(4))));
        }
    }
    EXPECT_EQ(errorCode(), 0);
}

TEST_F(Src2Demo, NamesFromTheCacheOnRepeatsUntilCleared)
{
    QString name;
    ASSERT_TRUE(QEM_GetHinmei("11041 ", name));
    EXPECT_EQ(name.trimmed(), QString::fromUtf8("ガスケット,シリンダヘッド"));
    EXPECT_EQ(kaldor::byteWidth(name), 60);

    // The file gone from the local data folder: the table now names it in
    // the data set's folder, the same file, and the cache still answers.
    QEM_AllCloseHandle();
    ASSERT_TRUE(QFile::remove(fx.path("kaldor/qemdata/JP/HINMEI02.DAT")));
    ASSERT_TRUE(QEM_GetHinmei("11041 ", name));
    EXPECT_EQ(name.trimmed(), QString::fromUtf8("ガスケット,シリンダヘッド"));

    QEM_GetHinmeiClear();
    ASSERT_TRUE(QEM_GetHinmei("11041 ", name));   // read again: 5001, an empty name
    EXPECT_TRUE(name.isEmpty());
}

// A delivery moves the old files of the part-name file into the backup
// folder and unpacks the new ones one after the other. A name looked up
// while one of them is away is blank; once they are all back, the same
// look-up reads the name.
TEST_F(Src2Demo, NameLookedUpWhileAFileIsAwayIsReadOnceItIsBack)
{
    const QString folder = fx.path("kaldor/qemdata/JP/");
    const QString backup = fx.path("kaldor/backup/");
    ASSERT_TRUE(QDir().mkpath(backup));
    struct Delivery {
        const char* what;
        QStringList away;       // moved into the backup folder
        QStringList early;      // back before the look-up of the blank name
        bool copied;            // back as new files (unpacked) or moved back
    };
    const Delivery deliveries[] = {
        {"index away and moved back", {"HINMEI02.IA1"}, {}, false},
        {"index away and unpacked anew", {"HINMEI02.IA1"}, {}, true},
        {"data unpacked before its index", {"HINMEI02.DAT", "HINMEI02.IA1"}, {"HINMEI02.DAT"}, true},
    };
    for (const Delivery& d : deliveries) {
        QEM_GetHinmeiClear();
        for (const QString& f : d.away)
            ASSERT_TRUE(QFile::rename(folder + f, backup + f)) << d.what;
        auto bringBack = [&](const QString& f) {
            ASSERT_TRUE(d.copied ? QFile::copy(backup + f, folder + f) && QFile::remove(backup + f)
                                 : QFile::rename(backup + f, folder + f))
                << d.what << " " << f.toStdString();
        };
        for (const QString& f : d.early)
            bringBack(f);

        QString name = "x";
        ASSERT_TRUE(QEM_GetHinmei("08901", name)) << d.what;
        EXPECT_TRUE(name.isEmpty()) << d.what;

        for (const QString& f : d.away)
            if (!d.early.contains(f))
                bringBack(f);
        ASSERT_TRUE(QEM_GetHinmei("08901", name)) << d.what;
        EXPECT_EQ(name.trimmed(), QString::fromUtf8("ボルト,フランジ")) << d.what;
    }
}

TEST_F(Src2Demo, CodeListAndSearches)
{
    QEM_HinmeiCodeList list;
    ASSERT_TRUE(QEM_GetHinmeiCodeList("1201A1", "11041", list, "", "", "T"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(figures(list[0]), QStringList({"0101"}));

    list.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku("1201A1", "", "", QString::fromUtf8("ガスケット"), "W", list, "[ 　]"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].hinmeiCode.trimmed(), QString("11041"));
    EXPECT_EQ(figures(list[0]), QStringList({"0101"}));
    EXPECT_EQ(list[1].hinmeiCode.trimmed(), QString("14365"));
    EXPECT_EQ(figures(list[1]), QStringList({"0301"}));

    // The catalogue 1305B2 has no exhaust figure.
    list.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku("1305B2", "", "", QString::fromUtf8("ガスケット"), "W", list, "[ 　]"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].hinmeiCode.trimmed(), QString("11041"));

    QStringList codes, names;
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", QString::fromUtf8("リヤ　スプリング"), codes, names));
    EXPECT_EQ(codes, QStringList({"48231 "}));
    codes.clear();
    names.clear();
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("670*", "", codes, names));
    EXPECT_EQ(codes, QStringList({"67001 ", "67002 ", "67005 "}));
}

TEST(Src2DemoEu, EnglishNames)
{
    DemoInstall fx(DemoInstall::Area::EU);
    ASSERT_TRUE(fx.ok);
    QEM_GetHinmeiClear();
    QString name;
    ASSERT_TRUE(QEM_GetHinmei("90119", name));
    EXPECT_EQ(name.trimmed(), QString("BOLT"));
    QStringList codes, names;
    ASSERT_TRUE(QEM_HinmeiCDKensaku2("", "REAR", codes, names));
    EXPECT_EQ(codes, QStringList({"42310 ", "42311 "}));
    QEM_HinmeiCodeList list;
    ASSERT_TRUE(QEM_GetHinmeiCodeList("5501E1", "42310", list, "", "", ""));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(figures(list[0]), QStringList({"1302"}));
    QEM_GetHinmeiClear();
}

} // namespace
