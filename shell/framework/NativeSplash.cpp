// The splash window drawn straight on the X display, without the GUI
// toolkit: it can open at the first step of the start, before the
// application object exists, and costs the start no toolkit window and no
// font of its own. Its own connection to the display; once an application
// exists, the connection's events (exposure, a click) are read by the
// application's event loop.
#include "NativeSplash.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

const char kText[] = "Loading, please wait...";
const char kTitle[] = "SPLASH";
constexpr int kWidth = 300;
constexpr int kHeight = 200;

struct Splash {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    xcb_font_t font = 0;
    bool haveFont = false;
    int textX = 0, textY = 0;
    // Pixel values from red, green and blue under the screen's true-colour visual.
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    QSocketNotifier* notifier = nullptr;
};

Splash* g_splash = nullptr;

uint32_t channel(int value, uint32_t mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t top = mask >> shift;   // 255 for an 8-bit channel
    return ((uint32_t(value) * top + 127) / 255) << shift;
}

uint32_t pixel(const Splash& s, int r, int g, int b)
{
    return channel(r, s.redMask) | channel(g, s.greenMask) | channel(b, s.blueMask);
}

// The root visual when it is a true-colour one; null otherwise.
const xcb_visualtype_t* trueColourVisual(const xcb_screen_t* screen)
{
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != screen->root_depth)
            continue;
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ? v.data : nullptr;
    }
    return nullptr;
}

void paint(Splash& s)
{
    xcb_connection_t* c = s.connection;
    uint32_t grey = pixel(s, 192, 192, 192);
    xcb_change_gc(c, s.gc, XCB_GC_FOREGROUND, &grey);
    const xcb_rectangle_t all{0, 0, kWidth, kHeight};
    xcb_poly_fill_rectangle(c, s.window, s.gc, 1, &all);
    // One row a colour: from (10, 100, 255) at the top to (10, 1, 206) at the bottom.
    for (int y = 0; y < kHeight; ++y) {
        const uint32_t colour = pixel(s, 10, 100 - y / 2, 255 - y / 4);
        xcb_change_gc(c, s.gc, XCB_GC_FOREGROUND, &colour);
        const xcb_rectangle_t row{0, int16_t(y), kWidth, 1};
        xcb_poly_fill_rectangle(c, s.window, s.gc, 1, &row);
    }
    if (s.haveFont) {
        const uint32_t white = pixel(s, 255, 255, 255);
        xcb_change_gc(c, s.gc, XCB_GC_FOREGROUND, &white);
        // Text drawn without its background: each glyph's own pixels only.
        uint8_t item[2 + sizeof kText - 1];
        item[0] = uint8_t(sizeof kText - 1);
        item[1] = 0;   // no shift of the start
        std::memcpy(item + 2, kText, sizeof kText - 1);
        xcb_poly_text_8(c, s.window, s.gc, int16_t(s.textX), int16_t(s.textY), sizeof item, item);
    }
    xcb_flush(c);
}

// Reads the events that have come: a left click closes the splash, an
// exposure paints it again.
void handleEvents()
{
    if (!g_splash)
        return;
    bool exposed = false, clicked = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(g_splash->connection)) {
        switch (e->response_type & 0x7f) {
        case XCB_EXPOSE:
            exposed = true;
            break;
        case XCB_BUTTON_PRESS:
            if (reinterpret_cast<xcb_button_press_event_t*>(e)->detail == 1)
                clicked = true;
            break;
        default:
            break;   // errors of the display (a missing font, say) change nothing
        }
        std::free(e);
    }
    if (clicked || xcb_connection_has_error(g_splash->connection))
        nativeSplash::close();
    else if (exposed)
        paint(*g_splash);
}

} // namespace

namespace nativeSplash {

bool onXDisplay()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return !platform || !*platform || std::strncmp(platform, "xcb", 3) == 0;
}

bool open()
{
    if (g_splash)
        return true;
    if (!onXDisplay())
        return false;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.rem ? it.data : nullptr;
    const xcb_visualtype_t* visual = screen ? trueColourVisual(screen) : nullptr;
    if (!visual) {
        xcb_disconnect(c);
        return false;
    }
    auto* s = new Splash;
    s->connection = c;
    s->redMask = visual->red_mask;
    s->greenMask = visual->green_mask;
    s->blueMask = visual->blue_mask;

    // A pop-up that no window manager frames or moves, above the other
    // windows and without a task-bar entry: override-redirect.
    s->window = xcb_generate_id(c);
    const uint32_t values[] = {pixel(*s, 192, 192, 192), 1,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, s->window, screen->root,
                      int16_t(screen->width_in_pixels / 2 - kWidth / 2),
                      int16_t(screen->height_in_pixels / 2 - kHeight / 2), kWidth,
                      kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, s->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof kTitle - 1, kTitle);
    const char wmClass[] = "SPLASH\0SPLASH";   // instance and class
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, s->window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof wmClass, wmClass);

    // The display's own fixed-width font; the splash shows without text
    // when the display has none.
    s->font = xcb_generate_id(c);
    xcb_open_font(c, s->font, 5, "fixed");
    s->gc = xcb_generate_id(c);
    xcb_create_gc(c, s->gc, s->window, 0, nullptr);
    xcb_map_window(c, s->window);
    // One round trip: a font that did not open answers the query with an error.
    const xcb_query_font_cookie_t asked = xcb_query_font(c, s->font);
    xcb_generic_error_t* error = nullptr;
    if (xcb_query_font_reply_t* info = xcb_query_font_reply(c, asked, &error)) {
        int width = 0;
        const xcb_charinfo_t* chars = xcb_query_font_char_infos(info);
        const int count = xcb_query_font_char_infos_length(info);
        for (const char* p = kText; *p; ++p) {
            const int index = int(uint8_t(*p)) - int(info->min_char_or_byte2);
            width += count > 0 && index >= 0 && index < count ? chars[index].character_width
                                                              : info->max_bounds.character_width;
        }
        s->textX = (kWidth - width) / 2;
        s->textY = (kHeight - (info->font_ascent + info->font_descent)) / 2 + info->font_ascent;
        const uint32_t fontValue = s->font;
        xcb_change_gc(c, s->gc, XCB_GC_FONT, &fontValue);
        s->haveFont = true;
        std::free(info);
    }
    std::free(error);
    g_splash = s;
    paint(*s);
    return true;
}

void attach()
{
    if (!g_splash || g_splash->notifier || !QCoreApplication::instance())
        return;
    g_splash->notifier =
        new QSocketNotifier(xcb_get_file_descriptor(g_splash->connection), QSocketNotifier::Read);
    QObject::connect(g_splash->notifier, &QSocketNotifier::activated, [] { handleEvents(); });
    // Events read while the splash waited for the font's answer sit in the
    // connection already: no notice comes for them.
    handleEvents();
}

bool isOpen() { return g_splash != nullptr; }

void close()
{
    Splash* s = g_splash;
    if (!s)
        return;
    g_splash = nullptr;
    delete s->notifier;
    xcb_connection_t* c = s->connection;
    if (!xcb_connection_has_error(c)) {
        xcb_destroy_window(c, s->window);
        xcb_free_gc(c, s->gc);
        if (s->haveFont)
            xcb_close_font(c, s->font);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    delete s;
}

unsigned long windowId() { return g_splash ? g_splash->window : 0; }

} // namespace nativeSplash
