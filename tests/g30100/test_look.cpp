// The overseas vehicle input as the clerk sees it in kmain's look: the
// feature fields keep their height whether a search filled them or not,
// and the registration date that a search fixed stays legible.
#include "VehicleInputFixture.h"

#include "AppStyle.h"

#include <QHash>
#include <cmath>
#include <QImage>
#include <QLabel>

namespace {

using Area = DemoScreens::Area;

// Relative luminance of a colour (sRGB), and the contrast ratio of two.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a spin box's value to its background as drawn: the
// commonest colour of its edit field against the one that differs most
// from it.
double valueContrast(QSpinBox* box)
{
    const QImage shown = box->grab().toImage();
    const int fw = box->style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth, nullptr, box);
    const QRect field = AppStyle::spinBoxRect(QStyle::SC_SpinBoxEditField, box->width(), box->height(), fw)
                        & QRect(QPoint(0, 0), shown.size());
    QHash<QRgb, int> count;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
            ++count[shown.pixel(x, y)];
    QRgb background = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > count.value(background))
            background = it.key();
    double best = 1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(background)));
    return best;
}

const char* const kFeatures[] = {"LB003_NOBG", "LB004_NOBG", "LB005_NOBG", "LB006_NOBG", "LB007_NOBG", "LB008_NOBG"};

} // namespace

TEST(VehicleInputLook, FeatureFieldsKeepTheirHeightAndTheFixedDateStaysLegible)
{
    VehicleInput v(Area::EU);
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(v.activate());
    auto heights = [&] {
        QCoreApplication::processEvents();
        QList<int> out;
        for (const char* n : kFeatures)
            out << v.w<QLabel>(n)->height();
        return out;
    };
    const QList<int> empty = heights();
    const QList<int> same(empty.size(), empty.first());
    EXPECT_EQ(empty, same);

    v.edit("IN003")->setFocus();
    VehicleInput::type(QStringLiteral("WK1KE30EAM3001234"));
    QTest::mouseClick(v.w<QPushButton>("BT002"), Qt::LeftButton);
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    int filled = 0;
    for (const char* n : kFeatures)
        filled += v.w<QLabel>(n)->text().trimmed().isEmpty() ? 0 : 1;
    ASSERT_GT(filled, 0) << v.message().toStdString();
    EXPECT_EQ(heights(), empty) << "after the search";

    // The registration date the search fixed: disabled, and readable.
    auto* year = v.w<QSpinBox>("LS003");
    ASSERT_FALSE(year->isEnabled());
    EXPECT_EQ(year->text().trimmed(), QStringLiteral("2021"));
    EXPECT_GE(valueContrast(year), 3.0);

    v.fkey(1);
    EXPECT_EQ(heights(), empty) << "after F1";
}
