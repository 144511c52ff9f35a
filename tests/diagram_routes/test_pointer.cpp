// The print of a diagram is the drawing with its picks, never the highlight
// of the part under the pointer: with real pointer moves on the window
// shown (the offscreen platform's cursor sends the moves and the enter and
// leave of the window through the event loop), the bitmap F1 writes is the
// same with the pointer off the canvas, resting on a part that is not
// picked, and gone from the window straight from a part; and a pointer
// that left the canvas leaves no highlight on the screen either.
#include "CounterFixture.h"

#include <QCursor>
#include <QScreen>

namespace {

struct PointerCase {
    Package package;
    const char* screen;   // G30400 by the picture index, G30600 by the section search
};

class PrintUnderThePointer : public ::testing::TestWithParam<PointerCase> {};

} // namespace

TEST_P(PrintUnderThePointer, IsTheDrawingWithItsPicksOnly)
{
    const PointerCase& c = GetParam();
    Counter v(c.package);
    ASSERT_TRUE(v.demo.ok);
    ASSERT_TRUE(v.toFrontBrakeOn(c.screen)) << v.error.toStdString();
    SVGWidget* view = v.viewOf(c.screen);
    QWidget* window = v.demo.mainWindow();
    SVGCanvas* canvas = view->canvas();
    ASSERT_FALSE(v.pickPart(view).isEmpty()) << "no part picked";

    const QString bitmap = v.demo.path(QStringLiteral("../TEMP/%1.BMP").arg(QLatin1String(c.screen)));
    const auto print = [&]() {
        QFile::remove(bitmap);
        EXPECT_TRUE(v.press(1)) << v.error.toStdString();
        return QImage(bitmap);
    };
    const auto onScreen = [&]() {
        QCoreApplication::processEvents();
        return canvas->grab().toImage();
    };

    // Off the canvas: on the message line below it.
    const QPoint off = window->mapToGlobal(QPoint(window->width() / 2, window->height() - 40));
    ASSERT_FALSE(canvas->rect().contains(canvas->mapFromGlobal(off)));
    QCursor::setPos(off);
    QCoreApplication::processEvents();
    const QImage plain = print();
    const QImage plainScreen = onScreen();
    ASSERT_FALSE(plain.isNull());

    // Resting on a part that is not picked: its highlight shows.
    QString key;
    const QPoint part = Counter::partOn(view, &key);
    ASSERT_FALSE(key.isEmpty()) << "no unpicked part";
    QTest::mouseMove(canvas, part);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->hoverKey() == key; }, 3000))
        << "no hover on " << key.toStdString();
    EXPECT_TRUE(print() == plain) << "the print shows the part under the pointer";

    // From the part straight out of the window.
    const QRect frame = window->frameGeometry();
    const QRect screen = window->screen()->geometry();
    const QPoint outside(std::min(screen.right() - 2, frame.right() + 20),
                         std::min(screen.bottom() - 2, frame.bottom() + 20));
    ASSERT_FALSE(frame.contains(outside)) << "no room beside the window";
    QCursor::setPos(outside);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == plainScreen; }, 3000))
        << "the highlight stays on the screen";
    EXPECT_TRUE(print() == plain) << "the print shows the part the pointer left";
    EXPECT_EQ(Counter::fatalError(), QString());
}

INSTANTIATE_TEST_SUITE_P(Screens, PrintUnderThePointer,
                         ::testing::Values(PointerCase{Package::Domestic, "G30400"},
                                           PointerCase{Package::Domestic, "G30600"},
                                           PointerCase{Package::Overseas, "G30400"},
                                           PointerCase{Package::Overseas, "G30600"}),
                         [](const ::testing::TestParamInfo<PointerCase>& i) {
                             return std::string(nameOf(i.param.package)) + i.param.screen;
                         });
