/*
 * Keeps a model and the toolkit view that draws it in step: a load drops the old pair before it
 * creates the new one, and the destructor releases whatever is left. postLoad() only queues an
 * event; a derived canvas receives it and calls the shared load steps from its own handler. The
 * rest serves those canvases: a message to paint when there is no drawing, marks set on layers by
 * key, and an export of the drawing as a palette BMP.
 */
#include "SVGCanvas.h"

#include "SVGBook.h"
#include "SVGWidget.h"

#include <Paths.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtDebug>
#include <cerrno>
#include <cmath>

// A parent that is not an SVGWidget leaves m_pSVGWidget null, and book() then returns null, so
// callers have to test it.
SVGCanvas::SVGCanvas(QWidget* parent) : QWidget(parent), m_pSVGWidget(qobject_cast<SVGWidget*>(parent))
{
    setMouseTracking(true);
    // The view paints every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_owner = this;
}

SVGCanvas::~SVGCanvas()
{
    // The toolkit keys the per-view attributes by the view: the view goes
    // before the model it shows.
    releaseModel();
}

SVGBook* SVGCanvas::book() const { return m_pSVGWidget ? m_pSVGWidget->getSVGBook() : nullptr; }

// Returns before anything is read. The event must come from the heap, because the queue takes
// ownership and deletes it after delivery.
void SVGCanvas::postLoad(const QString& file) { QCoreApplication::postEvent(this, new SVGLoadEvent(file)); }

void SVGCanvas::loadFile(const QString&) {}

QRect SVGCanvas::modelRect() { return QRect(); }

void SVGCanvas::setMapSize(const QSize& size) { m_mapSize = size; }

void SVGCanvas::setShowMap(bool show)
{
    // The flag is kept even when there is neither frame nor map widget, so isShowMap() answers for
    // every canvas.
    m_showMap = show;
    if (m_mapFrame)
        m_mapFrame->setVisible(show);
    if (m_mapWidget)
        m_mapWidget->setVisible(show);
}

void SVGCanvas::redrawView() { m_owner ? m_owner->update() : update(); }

void SVGCanvas::refreshView() { invalidate(); }

void SVGCanvas::releaseModel()
{
    // The handle is zeroed at the end, so a second call, such as the destructor's after an earlier
    // release, does not remove the same model twice.
    destroyView();
    if (m_model)
        ZRRemoveModelHandle(m_model);
    m_model = 0;
}

bool SVGCanvas::loadModel(const QString& file)
{
    destroyView();
    // The name is taken over before the outcome is known: after a failed load fileName() names the
    // file that failed, and the previous picture is already gone.
    m_fileName = file;
    if (m_model)
        ZRRemoveModelHandle(m_model);
    m_model = ZRLoadBVGFile(QFile::encodeName(file).constData());
    // A model without a view cannot be shown, so it is removed again. A true result therefore
    // means that both exist.
    if (m_model && !ZRView::create(m_model, this)) {
        ZRRemoveModelHandle(m_model);
        m_model = 0;
    }
    return m_model != 0;
}

bool SVGCanvas::loadAndMark(const QString& file)
{
    const bool loaded = loadModel(file);
    if (!loaded)
        qWarning("SVG File [%s] load failed.", qPrintable(file));
    m_fitted = !loaded;
    // The marks come after the load because they are set on the layers of the view just created.
    applySelectionMarks();
    setWeight();
    update();
    return loaded;
}

QRect SVGCanvas::viewBox() const
{
    ZRViewInfo info;
    if (!viewInfo(info, ZR_VIEWINFO_VIEWBOX))
        return QRect(QPoint(0, 0), QPoint(-1, -1));
    // The right and bottom edges are rounded from the sum, not from the width, and lose 1 because
    // QRect corners are inclusive. With x 10.4 and width 99.8, left is 10 and right is 110 - 1 =
    // 109, a width of 100.
    const int left = int(std::lround(info.viewBoxX));
    const int top = int(std::lround(info.viewBoxY));
    return QRect(QPoint(left, top), QPoint(int(std::lround(info.viewBoxX + info.viewBoxWidth)) - 1,
                                          int(std::lround(info.viewBoxY + info.viewBoxHeight)) - 1));
}

void SVGCanvas::paintMessage(QPainter& painter, const QString& text, int pointSize)
{
    painter.fillRect(rect(), Qt::white);
    QFont f = font();
    f.setBold(true);
    // Zero keeps the point size of the widget's own font.
    if (pointSize > 0)
        f.setPointSize(pointSize);
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, text);
}

void SVGCanvas::markKeys(const SVGKeySet& keys, const ZRDisplayAttributes& in, const ZRDisplayAttributes* others)
{
    ZRLayerList all;
    // The list filled here has to be handed back through deleteLayers() at the end. With others
    // null, layers outside the set keep the marks they have.
    searchAll(all);
    for (ZRLayer* layer : std::as_const(all)) {
        if (keys.count(layer->key()))
            layer->apply(in);
        else if (others)
            layer->apply(*others);
    }
    deleteLayers(all);
}

namespace {

void putLe16(QByteArray& out, int v)
{
    // Low byte first, as BMP requires: 1078, which is 0x0436, is written as 36 04.
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void putLe32(QByteArray& out, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

bool SVGCanvas::createBitmap(const QString& file)
{
    if (!hasView()) {
        qWarning("%s", "ERROR: SVGCanvas::createBitmap サービスハンドルの取得に失敗しました。");
        return false;
    }
    // The painter only tells the toolkit the device's resolution.
    QImage device(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    // Dots per inch become dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
    device.setDotsPerMeterX(int(std::lround(logicalDpiX() / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(logicalDpiY() / 0.0254)));
    QImage picture;
    int status;
    {
        // The print is the drawing with its picks: the highlight of the
        // part under the pointer is off while the bitmap is drawn.
        const bool hover = m_currentLayer && m_currentLayer->writeFlag(ZRMarkHover, false);
        QPainter painter(&device);
        status = ZRCreateBitmapImageForPrinting(m_hViewService, &painter, &picture);
        // Restored before the status is looked at, so the pointer highlight also comes back after
        // a failed conversion.
        if (hover)
            m_currentLayer->writeFlag(ZRMarkHover, true);
    }
    if (status != 0) {
        qWarning("%s", "ERROR: SVGCanvas::createBitmap　SVG->HBITMAPの変換に失敗しました。");
        return false;
    }
    if (picture.isNull()) {
        qWarning("%s", "ERROR: SVGCanvas::createBitmap SVG->HBITMAPの変換に失敗しました。");
        return false;
    }
    // 8 bits per pixel with a colour table of 256 entries.
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (indexed.isNull()) {
        qWarning("ERROR: SVGCanvas::createBitmap BITMAP情報の取得に失敗しました。[%d]", errno);
        return false;
    }
    const int w = indexed.width();
    const int h = indexed.height();
    // Rows are rounded up to a multiple of four bytes: a width of 101 gives (808 + 31) / 32 = 26
    // words, or 104 bytes, 3 of them padding.
    const int rowSize = ((w * 8 + 31) / 32) * 4;
    const qint64 imageSize = qint64(rowSize) * h;
    QByteArray out;
    // 1078 is where the pixels start: 14 bytes of file header, 40 of info header and 256 colours
    // of 4 bytes.
    out.reserve(int(1078 + imageSize));
    out.append("BM");
    putLe32(out, imageSize + 1078);
    putLe16(out, 0);
    putLe16(out, 0);
    putLe32(out, 1078);
    putLe32(out, 40);
    putLe32(out, w);
    // A positive height tells readers that the bottom row comes first, which the row loop below
    // has to match.
    putLe32(out, h);
    putLe16(out, 1);
    putLe16(out, 8);
    putLe32(out, 0);            // no compression
    putLe32(out, imageSize);
    putLe32(out, 3780);         // 96 dpi
    putLe32(out, 3780);
    putLe32(out, 256);
    putLe32(out, 0);
    const QVector<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        // A shorter table is filled up with black, since the pixel offset written above counts on
        // 256 entries.
        const QRgb c = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    // Bottom-up rows, each padded to four bytes.
    const QByteArray padding(rowSize - w, '\0');
    for (int y = h - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(indexed.constScanLine(y)), w);
        out.append(padding);
    }
    // Whole or not at all: a bitmap cut short on a full drive would print
    // part of the illustration.
    if (!kaldor::writeFileReplacing(file, out)) {
        qWarning("ERROR: SVGCanvas::createBitmap BITMAPファイルの書出しに失敗しました。[%d]", errno);
        return false;
    }
    return true;
}
