// The splash window on a real X display (an Xvfb of the test's own): drawn
// without the toolkit before the application object would exist, centred,
// on top of the other windows, and closed by a left click that the
// application's event loop reads.
#include "NativeSplash.h"
#include "Splash.h"
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// An X server for the test, and the environment that points the program at it.
class SplashDisplay {
public:
    SplashDisplay() : m_server(QStringLiteral("1024x768x24"))
    {
        name = m_server.display.toLatin1();
        if (name.isEmpty())
            return;
        m_oldDisplay = qgetenv("DISPLAY");
        m_oldPlatform = qgetenv("QT_QPA_PLATFORM");
        qputenv("DISPLAY", name);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    ~SplashDisplay()
    {
        if (!name.isEmpty()) {
            qputenv("DISPLAY", m_oldDisplay);
            qputenv("QT_QPA_PLATFORM", m_oldPlatform);
        }
    }
    QString why() const { return m_server.why; }
    QByteArray name;

private:
    XvfbServer m_server;
    QByteArray m_oldDisplay, m_oldPlatform;
};

struct Free {
    void operator()(void* p) const { std::free(p); }
};

// What a second client of the display sees of a window.
struct Seen {
    bool exists = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool overrideRedirect = false;
    bool viewable = false;
    QByteArray title;
};

Seen look(xcb_connection_t* c, xcb_window_t w)
{
    Seen s;
    std::unique_ptr<xcb_get_geometry_reply_t, Free> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!g)
        return s;
    s.exists = true;
    s.x = g->x;
    s.y = g->y;
    s.width = g->width;
    s.height = g->height;
    std::unique_ptr<xcb_get_window_attributes_reply_t, Free> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    if (a) {
        s.overrideRedirect = a->override_redirect;
        s.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    std::unique_ptr<xcb_get_property_reply_t, Free> p(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), nullptr));
    if (p)
        s.title = QByteArray(static_cast<const char*>(xcb_get_property_value(p.get())),
                             xcb_get_property_value_length(p.get()));
    return s;
}

// The colour of one pixel of the window, as 0xRRGGBB (a 24-bit true-colour display).
uint32_t pixelAt(xcb_connection_t* c, xcb_window_t w, int x, int y)
{
    std::unique_ptr<xcb_get_image_reply_t, Free> image(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr));
    if (!image || xcb_get_image_data_length(image.get()) < 4)
        return 0xffffffff;
    const uint8_t* d = xcb_get_image_data(image.get());
    return uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16;
}

int whitePixels(xcb_connection_t* c, xcb_window_t w)
{
    std::unique_ptr<xcb_get_image_reply_t, Free> image(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, 300, 200, ~0u), nullptr));
    if (!image)
        return -1;
    const uint8_t* d = xcb_get_image_data(image.get());
    const int n = xcb_get_image_data_length(image.get()) / 4;
    int white = 0;
    for (int i = 0; i < n; ++i)
        white += d[4 * i] == 255 && d[4 * i + 1] == 255 && d[4 * i + 2] == 255;
    return white;
}

// The window is gone for every client of the display (the splash's own
// connection and this one reach the server apart).
bool gone(xcb_connection_t* c, xcb_window_t w)
{
    for (int i = 0; i < 100; ++i) {
        if (!look(c, w).exists)
            return true;
        QTest::qWait(20);
    }
    return false;
}

} // namespace

TEST(Splash, OnAnXDisplayIsDrawnWithoutTheToolkitAndClosesOnClick)
{
    SplashDisplay display;
    if (display.name.isEmpty())
        GTEST_SKIP() << qPrintable(display.why());

    // Opened as the program's first step does, with no window of the toolkit.
    ASSERT_TRUE(nativeSplash::open());
    EXPECT_EQ(splashWindow(), nullptr);
    const xcb_window_t splash = xcb_window_t(nativeSplash::windowId());
    ASSERT_NE(splash, 0u);

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.name.constData(), &screenNumber);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const Seen seen = look(c, splash);
    ASSERT_TRUE(seen.exists);
    EXPECT_EQ(seen.title, "SPLASH");
    EXPECT_TRUE(seen.overrideRedirect);   // no frame, above the other windows
    EXPECT_TRUE(seen.viewable);
    EXPECT_EQ(QRect(seen.x, seen.y, seen.width, seen.height), QRect(512 - 150, 384 - 100, 300, 200));
    EXPECT_EQ(pixelAt(c, splash, 5, 0), 0x0a64ffu);     // (10, 100, 255)
    EXPECT_EQ(pixelAt(c, splash, 5, 199), 0x0a01ceu);   // (10, 1, 206)
    EXPECT_EQ(pixelAt(c, splash, 5, 100), 0x0a32e6u);   // (10, 50, 230)
    EXPECT_GT(whitePixels(c, splash), 50);               // the white line of text

    // The application's event loop reads the splash's events: a right click
    // leaves it open, a left one closes it.
    nativeSplash::attach();
    auto click = [&](uint8_t button) {
        xcb_button_press_event_t press{};
        press.response_type = XCB_BUTTON_PRESS;
        press.detail = button;
        press.event = splash;
        press.root = splash;
        press.same_screen = 1;
        xcb_send_event(c, 0, splash, XCB_EVENT_MASK_BUTTON_PRESS, reinterpret_cast<const char*>(&press));
        xcb_flush(c);
    };
    click(3);
    QTest::qWait(50);
    EXPECT_TRUE(nativeSplash::isOpen());
    click(1);
    QElapsedTimer clock;
    clock.start();
    while (nativeSplash::isOpen() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(nativeSplash::isOpen());
    EXPECT_TRUE(gone(c, splash));
    closeSplash();   // nothing open: nothing happens

    // closeSplash closes it as well; showSplash opens it only once.
    showSplash();
    const xcb_window_t second = xcb_window_t(nativeSplash::windowId());
    ASSERT_NE(second, 0u);
    showSplash();
    EXPECT_EQ(xcb_window_t(nativeSplash::windowId()), second);
    EXPECT_TRUE(look(c, second).viewable);
    closeSplash();
    EXPECT_FALSE(nativeSplash::isOpen());
    EXPECT_TRUE(gone(c, second));
    xcb_disconnect(c);
}

TEST(Splash, NoXDisplayMeansNoNativeWindow)
{
    const QByteArray display = qgetenv("DISPLAY"), platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("DISPLAY", "");
    EXPECT_FALSE(nativeSplash::open());
    qputenv("DISPLAY", ":98765");   // no such display
    qputenv("QT_QPA_PLATFORM", "xcb");
    EXPECT_FALSE(nativeSplash::open());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DISPLAY", ":0");   // the toolkit draws elsewhere
    EXPECT_FALSE(nativeSplash::open());
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("DISPLAY", display);
    EXPECT_FALSE(nativeSplash::isOpen());
}
