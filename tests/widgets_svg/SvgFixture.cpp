/*
 * Builds what the illustration tests share: a book owner that logs its callbacks, figures made in
 * memory with bvg::Writer, and a one-page book to go with the diagram. Each callback appends a
 * text line to the log, and a test takes the lines and compares them in order. The layer ids of
 * the diagram and the keys given to the book must match, since they tie a drawn box to its
 * element; change both together.
 */
#include "SvgFixture.h"

#include "BvgWriter.h"

#include <QFile>

using bvg::LayerKind;

void RecordingOwner::selectionChanged(bool selected, SVGElement* element)
{
    // A null element is logged with an empty key, which leaves a trailing space in the line.
    log << QStringLiteral("selectionChanged %1 %2").arg(int(selected)).arg(element ? element->key() : QString());
}

void RecordingOwner::keysSelected(int n, const QStringList& keys)
{
    lastKeys = keys;
    log << QStringLiteral("keysSelected %1 %2").arg(n).arg(keys.size());
}

void RecordingOwner::pageChanged(int page) { log << QStringLiteral("pageChanged %1").arg(page); }

void RecordingOwner::interactionDone() { log << QStringLiteral("interactionDone"); }

int RecordingOwner::confirm(int code, const QString&, int count)
{
    log << QStringLiteral("confirm %1 %2").arg(code).arg(count);
    // The test's answer applies to code 1 alone; other codes get 0.
    return code == 1 ? refuse : 0;
}

void RecordingOwner::figureReference(const QString& key) { log << QStringLiteral("figureReference ") + key; }

void RecordingOwner::subPageRequested(const QString& key, const SVGKeySet& subKeys)
{
    QStringList keys(subKeys.begin(), subKeys.end());
    log << QStringLiteral("subPageRequested %1 %2").arg(key, keys.join(','));
}

void RecordingOwner::elementsShown(const QList<SVGElement*>& elements)
{
    QStringList keys;
    for (const SVGElement* e : elements)
        keys << e->key();
    log << QStringLiteral("elementsShown ") + keys.join(',');
}

QStringList RecordingOwner::take()
{
    // Swapping with an empty list also clears the log, so each call returns just the lines since
    // the last one. lastKeys keeps its value.
    QStringList out;
    out.swap(log);
    return out;
}

namespace {

void box(bvg::Writer& w, float x, float y, float width, float height, const QByteArray& style)
{
    // H and V take absolute coordinates: a box at (50, 50) of 60 x 40 runs to x 110 and y 90, then
    // back to x 50, and Z closes it.
    w.path().style(style).pathData('M', {x, y}).pathData('H', {x + width}).pathData('V', {y + height});
    w.pathData('H', {x}).pathData('Z').endData();
}

void boxLayer(bvg::Writer& w, const QByteArray& id, float x, float y, float width, float height)
{
    w.layer(LayerKind::SelectablePath, id);
    box(w, x, y, width, height, "fill:#c0c0c0;stroke:#000000;stroke-width:1");
    w.endLayer();
}

} // namespace

QByteArray diagramFigure()
{
    bvg::Writer w;
    w.header(400, 300, 0, 0, 400, 300);
    w.layer(LayerKind::Normal, "frame");
    box(w, 0, 0, 400, 300, "fill:#ffffff;stroke:#000000;stroke-width:1");
    w.endLayer();
    boxLayer(w, "P1", 50, 50, 60, 40);
    boxLayer(w, "P2", 200, 60, 60, 40);
    boxLayer(w, "N1", 60, 200, 40, 30);
    boxLayer(w, "0101", 320, 40, 50, 30);
    // A second layer with the id P1 gives one key two places in the figure.
    boxLayer(w, "P1", 300, 220, 40, 20);
    w.end();
    return w.data();
}

QByteArray plainFigure(int width, int height)
{
    bvg::Writer w;
    w.header(float(width), float(height), 0, 0, float(width), float(height));
    // With a viewport of 400 x 300 the box starts at (100, 75) and measures 200 x 150.
    boxLayer(w, "B1", width / 4.0f, height / 4.0f, width / 2.0f, height / 2.0f);
    w.end();
    return w.data();
}

QString FigureFolder::write(const QString& name, const QByteArray& content)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    // The path is returned even if the file could not be opened, so a failed write first shows
    // when the file is read.
    return path;
}

void fillDiagramBook(SVGBook& book, const QString& file)
{
    SVGItem item;
    item.setName(file);
    for (const char* key : {"P1", "P2", "N1", "0101"})
        item.addKey(QString::fromLatin1(key));
    SVGPage page;
    page.AddSVG(item);
    page.AddKey(0);
    page.SetLevelList({QStringLiteral("3")});
    page.setRecordCount(1);
    book.AddPage(page);
    book.SetElement(SVGElement(3, QStringLiteral("P1"), QStringLiteral("P1 BOLT")));
    book.SetElement(SVGElement(3, QStringLiteral("P2"), QStringLiteral("P2 NUT")));
    book.SetElement(SVGElement(6, QStringLiteral("N1"), QStringLiteral("NOTE")));
    book.SetElement(SVGElement(5, QStringLiteral("0101"), QStringLiteral("FIGURE 0101")));
    // This must come after AddPage, because the book aborts on an index that is not below its page
    // count.
    book.SetCurrentPage(0);
}
