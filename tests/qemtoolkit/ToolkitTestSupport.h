// Shared helpers of the toolkit tests.
#pragma once

#include "BvgWriter.h"
#include "ZRToolkitInternal.h"
#include "bvg/ZRBvgLayer.h"
#include "bvg/ZRBvgModelBuilder.h"
#include "bvg/ZRBvgStream.h"
#include "qemtoolkit.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace tk {

// The code that ZRGetErrorInfo reports, or -1 when none is recorded.
inline int lastError()
{
    ZRErrorInfo info{};
    return ZRGetErrorInfo(&info) == 0 ? info.code : -1;
}

// Puts an error on record that no test expects, so that a following failure
// must record its own code.
inline void markError() { ZRRecordError(4711, "test", __LINE__); }

// Builds a model from bytes in memory, as ZRLoadBVGFile does from a file.
inline std::unique_ptr<ZRBvgModel> build(const QByteArray& bytes)
{
    ZRMemoryStreamBuf buffer(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::istream in(&buffer);
    ZRBvgModelBuilder builder(in);
    IZRModel* model = builder.build();
    return std::unique_ptr<ZRBvgModel>(model ? dynamic_cast<ZRBvgModel*>(model) : nullptr);
}

// A standard header: viewport 400 x 300, view box 0 0 400 300.
inline bvg::Writer header(float vw = 400, float vh = 300)
{
    bvg::Writer w;
    w.header(vw, vh, 0, 0, vw, vh);
    return w;
}

// A file in a temporary folder that lives as long as the object.
class TempFile {
public:
    explicit TempFile(const QByteArray& content, const QString& name = "figure.bvg")
    {
        m_path = m_dir.filePath(name);
        QFile f(m_path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    }
    QString path() const { return m_path; }
    std::string local() const { return QFile::encodeName(m_path).toStdString(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

inline ZRBvgLayer* layerAt(ZRBvgLayer* parent, int index)
{
    return dynamic_cast<ZRBvgLayer*>(parent->GetChildren().at(static_cast<std::size_t>(index)));
}

// The display attributes of an element handle that flags ask for, through
// the interface; false when the view does not give them.
inline bool readDisplay(ZRViewServiceHandle view, ZRElementHandle element, std::uint32_t flags,
                        ZRDisplayAttributes& display)
{
    display = ZRDisplayAttributes{};
    display.size = sizeof display;
    display.flags = flags;
    ZRElementAttributes attributes{};
    attributes.size = sizeof attributes;
    attributes.flags = ZR_ELEMENT_DISPLAY;
    attributes.display = &display;
    return ZRGetElementAttributes(view, element, &attributes) == 0;
}

// The id of an element handle, through the interface.
inline std::string idOf(ZRViewServiceHandle view, ZRElementHandle element)
{
    ZRDisplayAttributes display;
    if (!readDisplay(view, element, ZR_DISPLAY_ID, display) || !display.id)
        return std::string();
    std::string id = display.id;
    ZRFreeMemory(display.id);
    return id;
}

// A model loaded from a file, shown by a view service in a window of its own.
class ViewFixture {
public:
    // The view draws into external when one is given, else into window.
    explicit ViewFixture(const QByteArray& bvg, QSize size = QSize(400, 300), const ZRViewServiceOptions* options = nullptr,
                         QWidget* external = nullptr)
        : target(external ? external : &window), m_file(bvg)
    {
        target->resize(size);
        model = ZRLoadBVGFile(m_file.local().c_str());
        ZRViewServiceOptions none{};
        none.size = sizeof none;
        view = model ? ZRCreateViewService(target, model, options ? options : &none) : 0;
    }
    ~ViewFixture()
    {
        if (view)
            ZRRemoveViewService(view);
        if (model)
            ZRRemoveModelHandle(model);
    }
    ViewFixture(const ViewFixture&) = delete;
    ViewFixture& operator=(const ViewFixture&) = delete;

    // What the window shows after a paint (-1 in *result when it failed).
    QImage paint(int* result = nullptr)
    {
        QImage image(target->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        int r = ZRUpdateView(view, &painter);
        if (result)
            *result = r;
        return image;
    }

    // The ids of a search, in the order found; the handles are given back.
    std::vector<std::string> search(int kind, const std::int32_t* area, int* result = nullptr)
    {
        ZRSearchCriteria criteria{sizeof(ZRSearchCriteria), kind, const_cast<std::int32_t*>(area)};
        std::uint32_t count = 0;
        ZRElementHandle* handles = nullptr;
        int r = ZRSearchElements(view, &criteria, &count, &handles);
        if (result)
            *result = r;
        std::vector<std::string> ids;
        for (std::uint32_t i = 0; i < count; ++i)
            ids.push_back(idOf(view, handles[i]));
        if (count) {
            ZRRemoveElementHandle(view, count, handles);
            ZRFreeMemory(handles);
        }
        return ids;
    }
    std::vector<std::string> pick(int x, int y)
    {
        const std::int32_t point[2] = {x, y};
        return search(ZR_SEARCH_POINT, point);
    }

    // The handles of the selectable layers with this id (one reference each;
    // the caller gives them back).
    std::vector<ZRElementHandle> findAll(const std::string& id)
    {
        ZRSearchCriteria all{sizeof(ZRSearchCriteria), ZR_SEARCH_ALL, nullptr};
        std::uint32_t count = 0;
        ZRElementHandle* handles = nullptr;
        ZRSearchElements(view, &all, &count, &handles);
        std::vector<ZRElementHandle> found;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (idOf(view, handles[i]) == id)
                found.push_back(handles[i]);
            else
                ZRRemoveElementHandle(view, 1, &handles[i]);
        }
        if (count)
            ZRFreeMemory(handles);
        return found;
    }
    // The first of them, or 0 (the others are given back).
    ZRElementHandle find(const std::string& id)
    {
        std::vector<ZRElementHandle> found = findAll(id);
        if (found.size() > 1)
            ZRRemoveElementHandle(view, std::uint32_t(found.size() - 1), found.data() + 1);
        return found.empty() ? 0 : found[0];
    }

    // Sets the selected (0x4) or highlighted (0x8) flag of every layer with the id.
    int mark(const std::string& id, std::uint32_t bit, int value)
    {
        std::vector<ZRElementHandle> found = findAll(id);
        ZRDisplayAttributes display{};
        display.size = sizeof display;
        display.flags = bit;
        display.selected = display.highlighted = value;
        ZRElementAttributes attributes{};
        attributes.size = sizeof attributes;
        attributes.flags = ZR_ELEMENT_DISPLAY;
        attributes.display = &display;
        int r = ZRSetElementAttributes(view, std::uint32_t(found.size()), found.data(), &attributes);
        ZRRemoveElementHandle(view, std::uint32_t(found.size()), found.data());
        return r;
    }

    ZRViewInfo info()
    {
        ZRViewInfo i{};
        i.size = sizeof i;
        i.flags = 31;
        ZRGetViewInfo(view, &i);
        return i;
    }

    QWidget window;
    QWidget* target;
    ZRModelHandle model = 0;
    ZRViewServiceHandle view = 0;

private:
    TempFile m_file;
};

// A filled rectangle element (x, y, w, h in model units) in its own style.
inline void rectPath(bvg::Writer& w, float x, float y, float width, float height, const QByteArray& style)
{
    w.path().style(style).pathData('M', {x, y}).pathData('H', {x + width}).pathData('V', {y + height});
    w.pathData('H', {x}).pathData('Z').endData();
}

// Colour of a pixel as 0xRRGGBB.
inline unsigned rgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

} // namespace tk
