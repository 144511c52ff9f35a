// Data that a layout lacks never ends kmain: with the illustration index
// or a picture archive missing, the figure shows "No illust", the debug
// output names the missing file, and the clerk goes on to the next figure,
// which draws when its own data is there.
#include "CounterFixture.h"

#include <QLabel>

namespace {

// The debug output while the object lives.
class DebugOutput {
public:
    DebugOutput()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&DebugOutput::take);
    }
    ~DebugOutput() { qInstallMessageHandler(m_previous); }
    static QString text() { return s_lines.join(QLatin1Char('\n')); }

private:
    static void take(QtMsgType, const QMessageLogContext&, const QString& line) { s_lines << line; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

struct MissingCase {
    const char* name;
    Package package;
    Layout layout;
    QStringList removed;   // below the package's data folder
    const char* named;     // what the debug output names
    int tab;               // of the picture index
    QStringList figures;   // picked there, the first without its drawing
    bool nextDrawn;        // the second figure draws
};

class MissingData : public ::testing::TestWithParam<MissingCase> {};

} // namespace

TEST_P(MissingData, ShowsNoIllustAndTheClerkGoesOn)
{
    const MissingCase& c = GetParam();
    Counter v(c.package);
    ASSERT_TRUE(v.demo.ok);
    ASSERT_TRUE(v.layOut(c.layout)) << v.error.toStdString();
    for (const QString& file : c.removed) {
        const QString path = kaldor::resolvePath(v.areaFolder() + QLatin1Char('/') + file);
        ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
    }
    DebugOutput output;
    ASSERT_TRUE(v.toDiagramByPictureIndex(c.tab, c.figures)) << v.error.toStdString();
    SVGWidget* view = v.viewOf("G30400");
    EXPECT_TRUE(Counter::noIllustration(view)) << "the figure without its data shows no \"No illust\"";
    EXPECT_EQ(Counter::fatalError(), QString());
    EXPECT_TRUE(DebugOutput::text().contains(QLatin1String(c.named), Qt::CaseInsensitive)
                && DebugOutput::text().contains(QLatin1String("missing")))
        << DebugOutput::text().toStdString();
    EXPECT_FALSE(v.diagram()->getButtonBar()->getButton(1)->isEnabled()) << "F1 prints no drawing";

    // The next figure's thumbnail.
    ImgTableWidget* thumbnails = v.demo.widget(QStringLiteral("G30400"), "groupBox0")->findChild<ImgTableWidget*>();
    ASSERT_NE(thumbnails, nullptr);
    ASSERT_NE(thumbnails->cell(1), nullptr);
    QTest::mouseClick(thumbnails->cell(1), Qt::LeftButton, {}, thumbnails->cell(1)->rect().center());
    v.settle();
    const QString label = v.diagram()->form()->findChild<QLabel*>(QStringLiteral("textLabel4_NOBG"))->text();
    EXPECT_EQ(label.left(5), c.figures.at(1).left(2) + QLatin1Char('-') + c.figures.at(1).mid(2));
    if (c.nextDrawn)
        EXPECT_TRUE(Counter::drawn(view)) << "the next figure is not drawn";
    else
        EXPECT_TRUE(Counter::noIllustration(view));
    EXPECT_EQ(Counter::fatalError(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MissingData,
    ::testing::Values(
        MissingCase{"DomesticIndex", Package::Domestic, Layout::Delivered, {"BUNZKR.DAT", "BUNZKR.IA1"},
                    "BUNZKR.DAT", 0, {"0101", "0301"}, false},
        MissingCase{"DomesticArchive", Package::Domestic, Layout::Delivered, {"IMAGE/FIG0101.dat", "IMAGE/FIG0101.ia0"},
                    "FIG0101.dat", 0, {"0101", "0301"}, true},
        MissingCase{"DomesticCopyArchive", Package::Domestic, Layout::SetUpCopy, {"A1/FIG0101.dat"}, "FIG0101.dat", 0,
                    {"0101", "0301"}, true},
        MissingCase{"OverseasIndex", Package::Overseas, Layout::Delivered, {"BUNZKR.DAT"}, "BUNZKR.DAT", 1,
                    {"1201", "1302"}, false},
        MissingCase{"DomesticCopyIndexLevel", Package::Domestic, Layout::SetUpCopy, {"A1/bunzkr.ia1"}, "bunzkr.ia1", 0,
                    {"0101", "0301"}, false},
        // A raster data set keeps every picture in the archive its
        // illustration index names first: without it no figure draws.
        MissingCase{"OverseasCopyArchive", Package::Overseas, Layout::SetUpCopy, {"A1/IOCA0001.dat", "A1/IOCA0001.ia0"},
                    "IOCA0001.dat", 1, {"1201", "1302"}, false},
        MissingCase{"OverseasArchive", Package::Overseas, Layout::Delivered, {"IMAGE/IOCA0001.dat"}, "IOCA0001.dat", 1,
                    {"1201", "1302"}, false}),
    [](const ::testing::TestParamInfo<MissingCase>& i) { return std::string(i.param.name); });
