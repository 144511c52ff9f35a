// libFuzzer target: every input is written to a file and loaded through
// ZRLoadBVGFile; a model that loads is laid out and drawn through a view
// service (a small window, a point search, and the print bitmap when the
// viewport is of a sensible size), then removed again.
#include "qemtoolkit.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void show(ZRModelHandle model)
{
    static QWidget* window = [] {
        auto* w = new QWidget;
        w->resize(64, 48);
        return w;
    }();
    ZRModelInfo info{};
    info.size = sizeof info;
    info.flags = ZR_MODELINFO_VIEWBOX | ZR_MODELINFO_VIEWPORT;
    ZRGetModelInfo(model, &info);
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    ZRViewServiceHandle view = ZRCreateViewService(window, model, &options);
    if (!view)
        return;
    QImage image(64, 48, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        ZRUpdateView(view, &painter);
    }
    std::int32_t point[2] = {32, 24};
    ZRSearchCriteria at{sizeof(ZRSearchCriteria), ZR_SEARCH_POINT, point};
    std::uint32_t count = 0;
    ZRElementHandle* handles = nullptr;
    if (ZRSearchElements(view, &at, &count, &handles) == 0 && count) {
        ZRRemoveElementHandle(view, count, handles);
        ZRFreeMemory(handles);
    }
    if (info.viewportWidth >= 1 && info.viewportHeight >= 1 && info.viewportWidth <= 256 &&
        info.viewportHeight <= 256) {
        QImage bitmap;
        ZRCreateBitmapImageForPrinting(view, nullptr, &bitmap);
    }
    ZRRemoveViewService(view);
}

} // namespace

// A text in a font not met before makes the font system load and keep the
// font's patterns for the rest of the process, which LeakSanitizer reports
// as lost once the input that loaded them is done. They are the font
// libraries' own (the suite's sanitizer run leaves out the same two).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libfreetype.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool initialised = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz_bvg";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        ZRInitialize();
        // The font system keeps what it loads on first use: load it here, not
        // inside the first input.
        QImage warm(32, 32, QImage::Format_RGB32);
        QPainter painter(&warm);
        painter.drawText(QPointF(1, 20), QString::fromUtf8("AB 部品"));
        return true;
    }();
    static std::string path = "/tmp/fuzz_bvg_" + std::to_string(getpid()) + ".bvg";
    (void)initialised;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    ZRModelHandle model = ZRLoadBVGFile(path.c_str());
    if (model != 0) {
        show(model);
        ZRRemoveModelHandle(model);
    }
    return 0;
}
