// QEM_ListHinban2 on the demonstration catalogue: the part list of three
// part-name codes of catalogue 1201A1 (JP, vehicle KA10 with serial 1004567,
// "today" 2024-06-15), with the substitutes of the demonstration's
// distributor, its local parts and local part sets and its switch-over notes.
#include "DemoInstall.h"

#include "G501310Record.h"
#include "qem_src2.h"
#include "qem_src6.h"
#include "qem_src8.h"

namespace {

class ListDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        qputenv("KALDOR_TODAY", "20240615");
        QEM_GetHinmeiClear();
    }
    void TearDown() override { qunsetenv("KALDOR_TODAY"); }

    // The part list as the result list builds it: the entries of the codes
    // and, for each, the substitutes that apply today.
    static void lookUp(CG501310& record, QStringList inputs)
    {
        QStringList names, quantities;
        ASSERT_TRUE(QEM_HinbanKensaku2("1201A1", "A1", "", &inputs, &names, &quantities, &record.partList(), false,
                                       true));
        for (QEM_PartNoInfo& e : record.partList()) {
            QEM_DaihinList subs;
            QEM_GetDaihinAList(QString::fromLatin1(e.partRecord + 10, 12), "1000", 0, subs);
            for (const QEM_DaihinRec& d : subs) {
                if (d.date <= QLatin1String("20240615"))
                    e.substituteList << HinbanInfoRec(d.partNo, d.distributorCode, d.substitutePartNo, d.quantity,
                                                      d.date, d.kind);
            }
        }
    }

    static QList<QStringList> rows(CG501310& record)
    {
        QStringList flat;
        QStringList ranges{"10000011999999"};
        const QString e;
        EXPECT_TRUE(QEM_ListHinban2(&flat, &record, "1004567", 3, false, false, false, true, true, "1201A1", "A1",
                                    "KA10", QString::fromUtf8("該当品番無し"), "(LOCAL)", QString(28, ' '), "(BRAXI)",
                                    QString::fromUtf8("ﾀﾞｲﾚｸﾄ品番"), QString::fromUtf8("入力品番"), e,
                                    "** Rev.Ref.No **", "From", "To", "From ", "To   ", QString::fromUtf8("特殊代"),
                                    QString::fromUtf8("代替新"), QString::fromUtf8("メイン"),
                                    QString::fromUtf8("子部品"), QString::fromUtf8("素地品"), &ranges));
        QList<QStringList> out;
        for (int i = 0; i + 14 <= flat.size(); i += 14)
            out << flat.mid(i, 14);
        return out;
    }

    static QStringList separator(const QString& code = QString())
    {
        return {"FALSE", "TRUE", "", code, "", "", "", "", "", "", "", "1", "0", ""};
    }

    DemoInstall fx;
};

TEST_F(ListDemo, RowsOfAKnownSelection)
{
    CG501310 record;
    lookUp(record, {"11041", "44122", "43511"});
    const QString gasket = QString::fromUtf8("ガスケット,シリンダヘッド");
    const QString pads = QString::fromUtf8("パッドキット,フロントブレーキ");
    const QString disc = QString::fromUtf8("ディスク,フロントブレーキ");
    const QList<QStringList> expected = {
        // The head gasket: a local alternative, today's substitute, and the
        // switch-over note of each series for the frame model's serial range.
        separator("11041"),
        {"TRUE", "FALSE", "1", "(LOCAL)", "01", "11041-54L10", "", "202001-", gasket,
         QString::fromUtf8("ローカル品 国内調達"), " ", "1", "0", "1L0"},
        {"TRUE", "FALSE", "2", QString::fromUtf8("\n代替新"), "01", "11041-54G10\n11041-54G11", "01\n01",
         "202001-\n 202306", gasket + "\n** Rev.Ref.No **\n(From-K000, To-K002)\nTo   KA10    - 1012000", "", "",
         "4", "0", "1"},
        separator(),
        {"TRUE", "FALSE", "3", "", "01", "11041-54G11", "01", "202307-",
         gasket + "\n** Rev.Ref.No **\n(From-K001, To-    )\nFrom KA10    - 1012001", "", "", "4", "0", "2"},
        separator(),
        // The pad kit: the catalogue's local part set first, then the kit
        // with its main and child substitutes.
        separator("44122"),
        {"TRUE", "FALSE", "4", "(LOCAL)", "01", "44122-54L01", "", "202301-", pads,
         QString::fromUtf8("ローカルパッドセット"), " ", "1", "0", "3"},
        separator(),
        {"TRUE", "FALSE", "5", QString::fromUtf8("\nメイン\n子部品"), "01", "44122-54G00\n44122-54G01\n44122-54G90",
         "01\n01\n02", "202001-", pads, QString::fromUtf8("純正パッド　左右セット\n "), " ", "3", "0", "4"},
        separator(),
        // The disc: no local part set, a local alternative that ends in 2030.
        separator("43511"),
        {"TRUE", "FALSE", "6", "(LOCAL)", "01", "43511-54L00", "", "202104-\n 203012", disc,
         QString::fromUtf8("社外品 ディスク"), " ", "2", "0", "6L0"},
        {"TRUE", "FALSE", "7", "", "01", "43511-54G00", "02", "202001-", disc, "", "", "1", "0", "6"},
        separator(),
    };
    const QList<QStringList> got = rows(record);
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << "row " << i;

    // Kinds of the part list after the listing: a marker that the gasket code
    // has no local part set, the set entry of the pads, and again for the disc.
    QString kinds;
    for (const QEM_PartNoInfo& e : record.partList())
        kinds += QString::number(e.entryKind);
    EXPECT_EQ(kinds, QString("6114161"));
    EXPECT_FALSE(record.listTruncated());
    // A second listing gives the same rows without inserting again.
    EXPECT_EQ(rows(record), got);
    EXPECT_EQ(record.partList().size(), 7);
}

} // namespace
