// bvgrender FILE OUT.png [--size WxH] [--fit 0|1] [--zoom Z] [--visible x,y,w,h]
//           [--select ID] [--highlight ID] [--pick x,y] [--print OUT.png]
//
// Shows a BVG illustration in a window of the given size (default: its
// viewport) through the toolkit's view service and saves what the window
// shows as OUT.png. --select and --highlight mark the selectable layers of
// that id (repeatable); --pick prints the ids of the layers found at a point
// of the window, topmost first, one per line; --print also saves the print
// bitmap. A failure of the toolkit prints "error CODE" and ends with 1.
#include "Codec.h"
#include "qemtoolkit.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {

// Parses the whole command line before touching the toolkit, then loads the model, ties a view
// service to a widget that main never shows, and applies view settings and marks before painting,
// since the saved picture shows the state at that moment. The search at a point and the print
// bitmap follow on the same view. Bad arguments end with 2 through usage, toolkit failures with 1
// through failed. layerId and mark work on the element handles that a search of the view hands
// out.
int usage()
{
    std::fprintf(stderr,
                 "usage: bvgrender FILE OUT.png [--size WxH] [--fit 0|1] [--zoom Z] [--visible x,y,w,h]\n"
                 "                 [--select ID] [--highlight ID] [--pick x,y] [--print OUT.png]\n");
    return 2;
}

int failed()
{
    ZRErrorInfo info{};
    std::printf("error %d\n", ZRGetErrorInfo(&info) == 0 ? info.code : 0);
    return 1;
}

// Numbers separated by the separator, exactly count of them.
bool numbers(const QString& text, QChar separator, int count, QList<double>& out)
{
    const QStringList parts = text.split(separator);
    // A wrong number of parts returns before out is cleared, so the caller's list stays as it was;
    // a part that is not a number leaves the list partly filled. With 'x' and a count of 2,
    // "640x480" gives 640 and 480.
    if (parts.size() != count)
        return false;
    out.clear();
    for (const QString& p : parts) {
        bool ok = false;
        out << p.trimmed().toDouble(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// Asks for the id alone, through a display structure hung into the element attributes. The result
// is empty when the call fails or gives no id, so callers cannot tell these cases from an empty
// id.
QString layerId(ZRViewServiceHandle view, ZRElementHandle element)
{
    ZRDisplayAttributes display{};
    display.size = sizeof display;
    display.flags = ZR_DISPLAY_ID;
    ZRElementAttributes attributes{};
    attributes.size = sizeof attributes;
    attributes.flags = ZR_ELEMENT_DISPLAY;
    attributes.display = &display;
    if (ZRGetElementAttributes(view, element, &attributes) != 0 || !display.id)
        return QString();
    const QString id = kaldor::fromSjis(display.id, -1);
    ZRFreeMemory(display.id);
    return id;
}

// Selects or highlights every selectable layer whose id is in ids.
bool mark(ZRViewServiceHandle view, const QStringList& ids, bool select)
{
    if (ids.isEmpty())
        return true;
    ZRSearchCriteria all{sizeof(ZRSearchCriteria), ZR_SEARCH_ALL, nullptr};
    std::uint32_t count = 0;
    ZRElementHandle* handles = nullptr;
    if (ZRSearchElements(view, &all, &count, &handles) != 0)
        return false;
    bool ok = true;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!ids.contains(layerId(view, handles[i])))
            continue;
        ZRDisplayAttributes display{};
        display.size = sizeof display;
        display.flags = select ? ZR_DISPLAY_SELECTED : ZR_DISPLAY_HIGHLIGHTED;
        display.selected = display.highlighted = 1;
        ZRElementAttributes attributes{};
        attributes.size = sizeof attributes;
        attributes.flags = ZR_ELEMENT_DISPLAY;
        attributes.display = &display;
        // The call stands before "&& ok", so a layer that fails does not keep the later ones from
        // being marked, while the failure still shows in the result. An id that matches no layer
        // is no failure.
        ok = ZRSetElementAttributes(view, 1, &handles[i], &attributes) == 0 && ok;
    }
    // The handles are first given back to the view, then the array that holds them is freed; the
    // other order would read freed memory.
    ZRRemoveElementHandle(view, count, handles);
    ZRFreeMemory(handles);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is built, so the variable is set before
    // that; a platform chosen by the user stays.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage();
    const QString file = args[1];
    const QString out = args[2];
    // A default QSize is invalid, which later tells that no --size was given; fitMode uses -1 in
    // the same way.
    QSize size;
    int fitMode = -1;
    bool hasZoom = false, hasVisible = false, hasPick = false;
    double zoom = 0;
    QList<double> visible, pick;
    QStringList selected, highlighted;
    QString printOut;
    for (int i = 3; i < args.size(); ++i) {
        const QString& option = args[i];
        // Each option takes one value, so an option at the end of the line is an error, and the
        // ++i below steps over the value.
        if (i + 1 >= args.size())
            return usage();
        const QString value = args[++i];
        QList<double> v;
        if (option == "--size") {
            if (!numbers(value, 'x', 2, v) || v[0] < 1 || v[1] < 1 || v[0] > 20000 || v[1] > 20000)
                return usage();
            // Fractions are cut off, so 640.7x480 gives a window of 640 x 480.
            size = QSize(int(v[0]), int(v[1]));
        } else if (option == "--fit") {
            if (value != "0" && value != "1")
                return usage();
            fitMode = value.toInt();
        } else if (option == "--zoom") {
            bool ok = false;
            zoom = value.toDouble(&ok);
            if (!ok)
                return usage();
            hasZoom = true;
        } else if (option == "--visible") {
            if (!numbers(value, ',', 4, visible))
                return usage();
            hasVisible = true;
        } else if (option == "--select") {
            selected << value;
        } else if (option == "--highlight") {
            highlighted << value;
        } else if (option == "--pick") {
            if (!numbers(value, ',', 2, pick))
                return usage();
            hasPick = true;
        } else if (option == "--print") {
            printOut = value;
        } else {
            return usage();
        }
    }

    ZRInitialize();
    const ZRModelHandle model = ZRLoadBVGFile(QFile::encodeName(file).constData());
    if (model == 0)
        return failed();
    if (!size.isValid()) {
        ZRModelInfo info{};
        info.size = sizeof info;
        info.flags = ZR_MODELINFO_VIEWPORT;
        ZRGetModelInfo(model, &info);
        // A viewport below one pixel, such as 0 or 0.5, becomes 1 and a very large one 20000, the
        // same limits as for --size, so that the window and the image get a usable size.
        size = QSize(qBound(1, int(info.viewportWidth), 20000), qBound(1, int(info.viewportHeight), 20000));
    }

    QWidget window;
    window.resize(size);
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    if (fitMode >= 0) {
        options.flags |= ZR_OPTION_FIT_MODE;
        options.fitMode = fitMode;
    }
    const ZRViewServiceHandle view = ZRCreateViewService(&window, model, &options);
    if (view == 0)
        return failed();

    if (hasVisible || hasZoom) {
        ZRViewInfo info{};
        info.size = sizeof info;
        if (hasVisible) {
            info.flags |= ZR_VIEWINFO_VISIBLE;
            info.visibleX = float(visible[0]);
            info.visibleY = float(visible[1]);
            info.visibleWidth = float(visible[2]);
            info.visibleHeight = float(visible[3]);
        }
        if (hasZoom) {
            info.flags |= ZR_VIEWINFO_ZOOM;
            info.zoom = float(zoom);
        }
        if (ZRSetViewInfo(view, &info) != 0)
            return failed();
    }
    if (!mark(view, selected, true) || !mark(view, highlighted, false))
        return failed();

    QImage shown(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the ground is filled before the view paints on it.
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        if (ZRUpdateView(view, &painter) != 0)
            return failed();
    }
    if (!shown.save(out, "PNG")) {
        std::fprintf(stderr, "bvgrender: cannot write %s\n", qPrintable(out));
        return 1;
    }

    if (hasPick) {
        const std::int32_t point[2] = {std::int32_t(pick[0]), std::int32_t(pick[1])};
        ZRSearchCriteria at{sizeof(ZRSearchCriteria), ZR_SEARCH_POINT, const_cast<std::int32_t*>(point)};
        std::uint32_t count = 0;
        ZRElementHandle* handles = nullptr;
        if (ZRSearchElements(view, &at, &count, &handles) != 0)
            return failed();
        for (std::uint32_t i = 0; i < count; ++i)
            std::printf("%s\n", layerId(view, handles[i]).toUtf8().constData());
        if (count > 0) {
            ZRRemoveElementHandle(view, count, handles);
            ZRFreeMemory(handles);
        }
    }

    if (!printOut.isEmpty()) {
        QImage bitmap;
        {
            // The window picture is already saved at this point, so nothing drawn through this
            // painter can change that file.
            QPainter painter(&shown);
            if (ZRCreateBitmapImageForPrinting(view, &painter, &bitmap) != 0)
                return failed();
        }
        if (!bitmap.save(printOut, "PNG")) {
            std::fprintf(stderr, "bvgrender: cannot write %s\n", qPrintable(printOut));
            return 1;
        }
    }
    // Taken down in the reverse order of creation: the view service was made for the model, so it
    // goes first.
    ZRRemoveViewService(view);
    ZRRemoveModelHandle(model);
    ZRTerminate();
    return 0;
}
