// The accessory files of the demonstration catalogue through the data-file
// table: the picture list of the car ALPHA with its pictures.
#include "DemoInstall.h"

#include "qem_yohn.h"

namespace {

TEST(YohnDemo, PictureListOfTheDemonstrationCar)
{
    DemoInstall fx;
    ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
    FileSettings files;
    const QString list = files.getAccessoryFileName(QStringLiteral("F103"), QString(), QStringLiteral("ALPHA"),
                                                    QString(), QString(), QString(), 0);
    const QString data = files.getAccessoryFileName(QStringLiteral("F104"), QString(), QStringLiteral("ALPHA"),
                                                    QString(), QString(), QString(), 0);
    const QString folder = files.getAccessoryFileName(QStringLiteral("F111"), QString(), QStringLiteral("ALPHA"),
                                                      QString(), QString(), QString(), 0);
    ASSERT_FALSE(folder.isEmpty());

    QEM_ImageListEntry* entries = nullptr;
    ASSERT_EQ(QEM_GetImageList(data, list, folder, &entries), 5);
    const QEM_ImageListEntry& mat = entries[0];
    EXPECT_EQ(mat[2], QStringLiteral("フロアマット"));
    EXPECT_EQ(mat[3], QStringLiteral("T101"));
    EXPECT_EQ(mat[4], QStringLiteral("24000"));
    EXPECT_EQ(mat[6], folder + QStringLiteral("Y0001.png"));
    EXPECT_EQ(entries[2][6], QStringLiteral(""));
    // The reference that climbs out of the folder names a picture inside it.
    EXPECT_EQ(entries[3][6], folder + QStringLiteral("Y0004.png"));
    // The set item takes the data row of its own flag.
    EXPECT_EQ(entries[4][0], QStringLiteral("0"));
    EXPECT_EQ(entries[4][3], QStringLiteral("S001"));
    for (int i : {0, 1, 3, 4}) {
        EXPECT_TRUE(QFile::exists(kaldor::resolvePath(entries[i][6]))) << entries[i][6].toStdString();
        EXPECT_TRUE(kaldor::isInside(kaldor::resolvePath(folder), kaldor::resolvePath(entries[i][6])));
    }
    QEM_DeleteImageList(entries);
}

} // namespace
