// iocaview PROGRAM-FOLDER CATALOGUE FIGURE [DATA-SET] [--zoom N] [--select PART] [--png FILE]
//
// Opens the raster exploded diagram of FIGURE of CATALOGUE (data set "A1"
// unless given) of the installation whose program folder is PROGRAM-FOLDER,
// as the exploded-diagram screen does: the figure's work file, the first
// applicable picture with its callouts, the working diagram canvas with its
// overview map. --zoom zooms in N steps, --select marks a part, --png writes
// a picture of the window and ends.
#include "CViewRegistry.h"
#include "IOCABunkaizuCanvas.h"
#include "IOCASearch.h"
#include "QemException.h"
#include "SVGBook.h"
#include "SVGWidget.h"

#include <Paths.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

class Owner : public SVGBookOwner {
public:
    void selectionChanged(bool selected, SVGElement* e) override
    {
        std::printf("%s %s\n", selected ? "selected" : "deselected", qPrintable(e->key()));
    }
    void keysSelected(int, const QStringList& keys) override
    {
        std::printf("selected %s\n", qPrintable(keys.join(' ')));
    }
    void pageChanged(int) override {}
    void interactionDone() override {}
    int confirm(int, const QString&, int) override { return 0; }
    void figureReference(const QString& key) override { std::printf("figure reference %s\n", qPrintable(key)); }
    void subPageRequested(const QString&, const SVGKeySet&) override {}
    void elementsShown(const QList<SVGElement*>&) override {}
};

int view(QApplication& app)
{
    QStringList args = app.arguments().mid(1);
    QString png, select;
    int zoom = 0;
    for (int i = 0; i + 1 < args.size();) {
        if (args.at(i) == QLatin1String("--png")) {
            png = args.at(i + 1);
        } else if (args.at(i) == QLatin1String("--zoom")) {
            zoom = args.at(i + 1).toInt();
        } else if (args.at(i) == QLatin1String("--select")) {
            select = args.at(i + 1);
        } else {
            ++i;
            continue;
        }
        args.remove(i, 2);
    }
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: iocaview PROGRAM-FOLDER CATALOGUE FIGURE [DATA-SET] [--zoom N] [--select PART] [--png FILE]\n");
        return 2;
    }
    if (!png.isEmpty())
        png = QDir::current().absoluteFilePath(png);
    kaldor::setProgramDir(QDir(args.at(0)).absolutePath());
    QDir::setCurrent(args.at(0));

    CIOCASearch search;
    search.setCatalogueCode(args.at(1));
    search.setDatasetKey(args.value(3, QStringLiteral("A1")));
    const QString figure = args.at(2);
    if (search.makeFigureWorkFile(figure) != 1) {
        std::fprintf(stderr, "iocaview: no exploded-view data for %s of %s\n", qPrintable(figure), qPrintable(args.at(1)));
        return 1;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("iocaview %1 %2").arg(args.at(1), figure));
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel(&window);
    layout->addWidget(title);
    auto* widget = qobject_cast<SVGWidget*>(CViewRegistry::instance()->create(&window, "IOCA_TYPE_BUNKAIZU"));
    layout->addWidget(widget, 1);
    window.resize(1024, 768);

    SVGBook book(widget);
    Owner owner;
    book.SetOwner(&owner);
    widget->setSVGBook(&book);
    search.loadHit(figure, QStringLiteral("1"), &book, 0, -1, nullptr);
    book.SetCurrentPage(0);
    if (!select.isEmpty())
        book.AddSelection(select, QString());
    if (const SVGPage* page = book.GetPage(0); page && page->GetSVG(0))
        title->setText(page->GetSVG(0)->title3().trimmed());
    window.show();
    book.update();

    if (png.isEmpty())
        return app.exec();
    // Let the load event and the first paints (fit, then the picture) run.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        widget->canvas()->repaint();
    }
    for (int i = 0; i < zoom; ++i) {
        widget->zoomIn();
        QApplication::processEvents();
        widget->canvas()->repaint();
    }
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        widget->canvas()->repaint();
    }
    if (!window.grab().save(png)) {
        std::fprintf(stderr, "iocaview: cannot write %s\n", qPrintable(png));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // An installation the figure search cannot read (no DOZIRO.INI, a data
    // file missing) ends with its error, not with an abort.
    try {
        return view(app);
    } catch (const QEM_Exception& e) {
        std::fprintf(stderr, "iocaview: error %d: %s\n", e.getCode(), qPrintable(e.getMessage()));
        return 1;
    }
}
