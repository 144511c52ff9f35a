// The groups of the demonstration installation.
#include "DemoInstall.h"

#include "qem_src5.h"

TEST(GroupsDemo, TheDemonstrationGroups)
{
    DemoInstall fx;
    ASSERT_TRUE(fx.ok);
    QStringList lines;
    EXPECT_TRUE(QEM_GetGroupList("120", &lines));
    QStringList codes;
    for (const QString& l : lines)
        codes << l.left(3);
    EXPECT_EQ(codes, QStringList({"B01", "E01", "X01"}));
    EXPECT_TRUE(QEM_GetGroupList("560", &lines));
    // The list still held the three lines for 120, so a size of one shows that the call replaces
    // its contents. The name follows the three-character code.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().mid(3, 60).trimmed(), QStringLiteral("ENGINE PARTS"));
}
