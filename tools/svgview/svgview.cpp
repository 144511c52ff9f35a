// svgview [--shot PICTURE.png] [--zoom N] [FILE.bvg]
//
// Shows a BVG file (by default the first exploded diagram of the
// demonstration catalogue) in the exploded-diagram widget, with the part
// texts of the demonstration figures as tooltips. The toolbar zooms in,
// out and to the whole picture and switches the overview map. With --shot
// the window zooms in N steps (default 3, so that the overview map shows),
// saves its picture and ends; when the picture cannot be loaded or shown
// it ends with a message and a status other than 0.
#include "BvgDemo.h"
#include "CViewRegistry.h"
#include "SVGBook.h"
#include "SVGBunkaizuCanvas.h"
#include "qemtoolkit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// How long --shot waits for the picture to be painted: 200 ticks of 50 ms.
constexpr int kShotWaitTicks = 200;

// The figure's elements from the demonstration figures (by file name).
void addElements(SVGBook& book, SVGItem& item, const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    for (const bvg::DemoFigure& f : bvg::demoFigures()) {
        if (f.fileName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const bvg::DemoCallout& c : f.callouts) {
            const QString key = QString::fromLatin1(c.key);
            item.addKey(key);
            SVGElement element(c.kind, key, c.label.isEmpty() ? key : key + QLatin1Char(' ') + c.label);
            // Shown as a valid part, as the exploded-diagram screen marks
            // the parts that apply to the vehicle.
            element.setAttr(0, QStringLiteral("3"));
            book.SetElement(element);
        }
    }
}

class Owner : public SVGBookOwner {
public:
    explicit Owner(QStatusBar* bar) : m_bar(bar) {}
    void selectionChanged(bool selected, SVGElement* e) override
    {
        m_bar->showMessage(QStringLiteral("%1 %2").arg(selected ? "+" : "-", e ? e->key() : QString()));
    }
    void keysSelected(int, const QStringList& keys) override { m_bar->showMessage("+ " + keys.join(' ')); }
    void pageChanged(int) override {}
    void interactionDone() override {}
    int confirm(int, const QString&, int) override { return 0; }
    void figureReference(const QString& key) override { m_bar->showMessage("-> " + key); }
    void subPageRequested(const QString&, const SVGKeySet&) override {}
    void elementsShown(const QList<SVGElement*>&) override {}

private:
    QStatusBar* m_bar;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption shot("shot", "Save a screenshot and end.", "file");
    const QCommandLineOption zoom("zoom", "Zoom steps before the screenshot.", "n", "3");
    parser.addOption(shot);
    parser.addOption(zoom);
    parser.addPositionalArgument("file", "BVG file");
    parser.process(app);
    QString file = parser.positionalArguments().value(0);
    if (file.isEmpty()) {
        const QList<bvg::DemoFigure> figures = bvg::demoFigures();
        file = QStringLiteral(KALDOR_DEMO_DIR "/bvg/") + (figures.isEmpty() ? QString() : figures.first().fileName);
    }
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "svgview: %s not found\n", qPrintable(file));
        return 1;
    }
    ZRInitialize();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("svgview - ") + QFileInfo(file).fileName());
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = qobject_cast<SVGBunkaizuWidget*>(CViewRegistry::instance()->create(central, "SVG_TYPE_BUNKAIZU"));
    if (!widget)
        return 1;
    layout->addWidget(widget);
    window.setCentralWidget(central);
    Owner owner(window.statusBar());
    SVGBook book(widget);
    widget->setSVGBook(&book);
    book.SetOwner(&owner);
    SVGItem item;
    item.setName(file);
    addElements(book, item, file);
    SVGPage page;
    page.AddSVG(item);
    book.AddPage(page);
    book.SetCurrentPage(0);

    QToolBar* tools = window.addToolBar(QStringLiteral("view"));
    tools->addAction(QStringLiteral("拡大"), widget, &SVGWidget::zoomIn);
    tools->addAction(QStringLiteral("縮小"), widget, &SVGWidget::zoomOut);
    tools->addAction(QStringLiteral("全体"), widget, &SVGWidget::zoomFit);
    tools->addAction(QStringLiteral("全体図"), widget, &SVGWidget::onChangeShowMap);
    window.resize(820, 640);
    window.show();
    book.update();

    if (parser.isSet(shot)) {
        const QString out = parser.value(shot);
        const int steps = parser.value(zoom).toInt();
        SVGBunkaizuCanvas* canvas = widget->diagram();
        // Waits for the fitted picture, zooms, then saves the window. A
        // picture that does not load ends it with a message, and so does
        // one that is still not painted after a while.
        auto* timer = new QTimer(&window);
        int step = 0;
        int waited = 0;
        QObject::connect(timer, &QTimer::timeout, [&] {
            const bool tried = !canvas->fileName().isEmpty();
            if (tried && !canvas->hasModelAndView()) {
                timer->stop();
                std::fprintf(stderr, "svgview: %s could not be loaded, %s not written\n", qPrintable(file),
                             qPrintable(out));
                app.exit(2);
                return;
            }
            if (!canvas->isFitted() || !canvas->isPainted()) {
                if (++waited > kShotWaitTicks) {
                    timer->stop();
                    std::fprintf(stderr, "svgview: %s was not painted, %s not written\n", qPrintable(file),
                                 qPrintable(out));
                    app.exit(3);
                    return;
                }
                canvas->repaint();
                return;
            }
            if (step < steps) {
                widget->zoomIn();
                ++step;
                return;
            }
            if (SVGWidget* map = canvas->mapWidget())
                map->canvas()->repaint();
            timer->stop();
            const bool ok = window.grab().save(out);
            std::fprintf(stderr, "svgview: %s %s\n", qPrintable(out), ok ? "written" : "not written");
            app.exit(ok ? 0 : 1);
        });
        timer->start(50);
    }
    const int status = app.exec();
    ZRTerminate();
    return status;
}
