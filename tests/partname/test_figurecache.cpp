// The part-name cache of the diagrams (in front of the part-name library)
// on the demonstration catalogue: a name that the library could not read
// is not kept there either.
#include "DemoInstall.h"

#include "FigureCache.h"
#include "qem_src2.h"

namespace {

// A delivery takes the part-name index away for a moment and puts it
// back: the name looked up then is blank, and the next look-up once the
// index is back reads it, also when another code was looked up in between.
TEST(FigureCacheDemo, NameLookedUpWhileTheIndexIsAwayIsReadOnceItIsBack)
{
    DemoInstall fx;
    ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
    QEM_GetHinmeiClear();
    CFigureCache::setLookup({});
    CFigureCache::deleteInstance();
    CFigureCache* cache = CFigureCache::instance();

    QString name;
    ASSERT_TRUE(cache->lookup("11041", &name));
    EXPECT_EQ(name.trimmed(), QString::fromUtf8("ガスケット,シリンダヘッド"));

    const QString index = fx.path("kaldor/qemdata/JP/HINMEI02.IA1");
    const QString away = fx.path("kaldor/HINMEI02.IA1");
    ASSERT_TRUE(QFile::rename(index, away));
    name = "x";
    EXPECT_TRUE(cache->lookup("08901", &name));
    EXPECT_TRUE(name.isEmpty());
    ASSERT_TRUE(QFile::rename(away, index));

    ASSERT_TRUE(cache->lookup("11041", &name));
    EXPECT_EQ(name.trimmed(), QString::fromUtf8("ガスケット,シリンダヘッド"));
    ASSERT_TRUE(cache->lookup("08901", &name));
    EXPECT_EQ(name.trimmed(), QString::fromUtf8("ボルト,フランジ"));
    CFigureCache::deleteInstance();
    QEM_GetHinmeiClear();
}

} // namespace
