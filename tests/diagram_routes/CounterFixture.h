// kmain on one demonstration package, laid out as delivered or as the CD
// set-up copies it to the hard disk, walked as a counter clerk walks it:
// the vehicle, the search route, then the picture index or the section
// search, to the exploded diagram (G30400), the section diagram (G30600),
// the result list (G50100) and the diagram it opens (G30401).
//
// The set-up's copy is made by the settings program's data set-up itself
// (the test tool setup_driver runs G90200 on the installation, in a
// process of its own): the package's data is taken out of the tree as the
// disc it came on, DOZIRO.INI names the data set as copied to the hard
// disk with an older date, and the set-up copies the disc back. The
// domestic package keeps its delivery mark (info.ini) throughout.
#pragma once

#include "RouteFixture.h"

#include "../common/LiveWindow.h"

#include "CellEmokuji.h"
#include "DiagramCanvas.h"
#include "EmokujiTable.h"
#include "G30400Ctrl.h"
#include "G30600Ctrl.h"
#include "IOCABunkaizuCanvas.h"
#include "IOCAElement.h"
#include "IOCARasterView.h"
#include "ImgCellBase.h"
#include "ImgTableWidget.h"
#include "SVGBook.h"
#include "SVGWidget.h"
#include "Table2.h"

#include "Paths.h"
#include "QemException.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

enum class Package { Domestic, Overseas };
enum class Layout { Delivered, SetUpCopy };

inline const char* nameOf(Package p) { return p == Package::Domestic ? "Domestic" : "Overseas"; }
inline const char* nameOf(Layout l) { return l == Layout::Delivered ? "Delivered" : "SetUpCopy"; }

// The figure that both routes reach: the front brake, on the picture
// index's tab and the first area of the steering, brakes and suspension
// panel's first section.
struct FrontBrake {
    const char* figure;   // as the picture index numbers it
    const char* label;    // as the diagrams show it
    int tab;              // of the picture index
};
inline FrontBrake frontBrake(Package p)
{
    return p == Package::Domestic ? FrontBrake{"0201", "02-01", 1} : FrontBrake{"1201", "12-01", 1};
}

class Counter : public Route {
public:
    explicit Counter(Package p)
        : Route(p == Package::Domestic ? DemoScreens::Area::JP : DemoScreens::Area::EU), package(p)
    {
    }

    ~Counter()
    {
        qunsetenv("KALDOR_PRINT_TO_PDF");
        qunsetenv("KALDOR_AUTO_ANSWER");
        // A fatal error kept by this walk is not the next one's.
        auto* app = qobject_cast<PelApplication*>(QCoreApplication::instance());
        if (app && app->hasPendingException()) {
            try {
                app->rethrowPendingException();
            } catch (const QEM_Exception&) {
            }
        }
    }

    // ---- the installation ------------------------------------------------------

    bool domestic() const { return package == Package::Domestic; }
    // The package's data folder (the area folder of the catalogue data).
    QString areaFolder() const
    {
        return demo.root()
               + (domestic() ? QStringLiteral("/kaldor/qemdata/JP") : QStringLiteral("/VEDAZUV3/qemdata/EU"));
    }
    QByteArray ini() const
    {
        QFile f(demo.dovo() + QStringLiteral("/DOZIRO.INI"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool writeIni(const QByteArray& content) const
    {
        QFile f(demo.dovo() + QStringLiteral("/DOZIRO.INI"));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
    }

    // The layout before kmain starts; errors name what went wrong.
    bool layOut(Layout layout)
    {
        return layout == Layout::Delivered || setUpCopy();
    }

    // The package's data copied to the hard disk by the data set-up, from
    // the disc that its data folder becomes for the time of the copy.
    bool setUpCopy()
    {
        const QString area = areaFolder();
        const QString disc = demo.root() + QStringLiteral("/../disc");
        if (!QDir().rename(area, disc))
            return fail("cannot take the data out as a disc");
        // A disc carries its label and the program folder at its root, and
        // no component folders.
        QDir().mkpath(disc + QStringLiteral("/DOVO"));
        const QByteArray label = readFile(disc + QStringLiteral("/A1/cdinfo.ini"));
        for (const char* component : {"A1", "A2"})
            QDir(disc + QLatin1Char('/') + QLatin1String(component)).removeRecursively();
        const QString discLabel = disc + QStringLiteral("/cdinfo.ini");
        if (!QFileInfo::exists(discLabel) && !writeFile(discLabel, label))
            return fail("cannot label the disc");
        const QByteArray from = domestic() ? "A1=,C,HD,20240401" : "A1=D,,CD,20240301";
        const QByteArray to = domestic() ? "A1=D,C,HD,20240301" : "A1=D,C,HD,20240201";
        QByteArray content = ini();
        if (!content.contains(from) || !writeIni(content.replace(from, to)))
            return fail("DOZIRO.INI does not name the data set as expected");

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KALDOR_AUTO_ANSWER"), QStringLiteral("yes"));
        env.insert(QStringLiteral("KALDOR_DRIVES"), QStringLiteral("C=%1;D=%2;DType=cdrom").arg(demo.root(), disc));
        env.remove(QStringLiteral("KALDOR_HALT"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(demo.dovo());
        p.start(QStringLiteral(KALDOR_TEST_DIR "/setup_driver"),
                {demo.dovo(), QStringLiteral("run"), QStringLiteral("TBL001"), QStringLiteral("0")});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return fail("the set-up did not end: " + p.readAllStandardError());
        setUpBoxes = QString::fromUtf8(p.readAllStandardError());
        // The component's folder holds the pictures and the illustration
        // index now, and DOZIRO.INI the disc's date.
        if (!QFileInfo::exists(area + QStringLiteral("/A1/bunzkr.dat")) || !ini().contains("A1=D,C,HD,2024")
            || ini().contains(to))
            return fail("the set-up did not copy the disc: " + setUpBoxes.toUtf8());
        // The disc taken out of its drive.
        QDir().mkpath(demo.root() + QStringLiteral("/../nodisc"));
        QDir(disc).removeRecursively();
        kaldor::DriveTable::instance().set(QLatin1Char('D'), demo.root() + QStringLiteral("/../nodisc"),
                                           kaldor::DriveKind::Cdrom);
        return true;
    }

    bool fail(const QByteArray& why)
    {
        error = QString::fromUtf8(why);
        return false;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    // qem_prn in the program folder printing into PDF files.
    bool printToPdf()
    {
        pdfFolder = demo.root() + QStringLiteral("/../pdf");
        QDir().mkpath(pdfFolder);
        const QString prn = demo.dovo() + QStringLiteral("/qem_prn");
        qputenv("KALDOR_PRINT_TO_PDF", pdfFolder.toLocal8Bit());
        qputenv("KALDOR_AUTO_ANSWER", "ok");
        return QFile::copy(QStringLiteral(QEM_PRN_PATH), prn)
               && QFile::setPermissions(prn, QFile::permissions(QStringLiteral(QEM_PRN_PATH)));
    }
    int pdfCount() const { return int(QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size()); }

    // ---- the routes -------------------------------------------------------------

    bool reached(const char* id)
    {
        const QString target = QLatin1String(id);
        return QTest::qWaitFor([&] { return demo.app()->pool()->getLastHistoryName() == target; }, 5000);
    }
    void settle()
    {
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }

    // The button of function key k on the screen in front, clicked.
    bool press(int k)
    {
        WindowBaseController* c = demo.controller(demo.app()->pool()->getLastHistoryName());
        QPushButton* b = c && c->getButtonBar() ? c->getButtonBar()->getButton(k) : nullptr;
        if (!b || !b->isEnabled())
            return fail(QStringLiteral("F%1 is off").arg(k).toUtf8());
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        return true;
    }

    // The front brake picked on the picture index, F10: the exploded diagram.
    bool toDiagramByPictureIndex()
    {
        const FrontBrake f = frontBrake(package);
        return toDiagramByPictureIndex(f.tab, {QLatin1String(f.figure)});
    }
    // The figures of one tab of the picture index picked, F10.
    bool toDiagramByPictureIndex(int tabIndex, const QStringList& figures)
    {
        if (!openRoute() || !openPictureIndex())
            return fail("no picture index");
        for (int i = 0; i < tabIndex; ++i)
            fkey(8);
        QWidget* tab = p(QStringLiteral("groupBox%1").arg(tabIndex).toLatin1().constData());
        EmokujiTable* pictures = tab ? tab->findChild<EmokujiTable*>() : nullptr;
        for (const QString& figure : figures) {
            CellEmokuji* cell = nullptr;
            for (int i = 0; pictures && i < EmokujiTable::cellCount && !cell; ++i)
                if (CellEmokuji* c = pictures->getCell(i); c && c->isVisible() && c->figNo() == figure)
                    cell = c;
            if (!cell)
                return fail("the figure is not on the picture index");
            click(cell);
        }
        fkey(10);
        return reached("G30400") || fail("F10 on the picture index did not open the exploded diagram");
    }

    // The steering, brakes and suspension panel, F8: the section search on
    // its tab; its first section, the front brake area marked, F10: the
    // section diagram; its first figure picked. Or another panel, section
    // (its cell on the first tab), area (a point of the 600 x 400 drawing)
    // and number of figures picked.
    bool toSectionDiagram(const char* panelHost = "SV003BASE", int sectionCell = 0, QPoint areaAt = QPoint(175, 205),
                          int figureCount = 1)
    {
        if (!openRoute())
            return fail("no search route");
        auto* panel = r(panelHost) ? r(panelHost)->findChild<ImgTableWidget*>() : nullptr;
        if (!panel || !panel->cell(0))
            return fail("no panel");
        click(panel->cell(0));
        fkey(8);
        if (!reached("G30500"))
            return fail("F8 did not open the section search");
        QWidget* sections = demo.widget(QStringLiteral("G30500"), "groupBox0_NOBG");
        auto* thumbnails = sections ? sections->findChild<ImgTableWidget*>() : nullptr;
        if (!thumbnails || !thumbnails->cell(sectionCell))
            return fail("no section thumbnails");
        ImgCellBase* sectionThumbnail = thumbnails->cell(sectionCell);
        QTest::mouseClick(sectionThumbnail, Qt::LeftButton, {}, sectionThumbnail->rect().center());
        settle();
        QWidget* area = demo.widget(QStringLiteral("G30500"), "groupBox00");
        auto* view = area ? area->findChild<SVGWidget*>() : nullptr;
        SVGCanvas* c = view ? view->canvas() : nullptr;
        if (!c || !QTest::qWaitFor([c] { return c->hasModelAndView(); }, 3000))
            return fail("the section drawing is not shown");
        const QPoint at = c->toWidget(areaAt);
        QTest::mouseMove(c, at);
        QTest::mouseClick(c, Qt::LeftButton, {}, at);
        settle();
        fkey(10);
        if (!reached("G30600"))
            return fail("F10 on the section search did not open the section diagram");
        ImgTableWidget* figures = figureTable();
        if (!figures || !QTest::qWaitFor([&] { return figures->count() >= figureCount; }, 3000))
            return fail("the section diagram lists fewer figures");
        for (int i = 0; i < figureCount; ++i) {
            QTest::mouseClick(figures->cell(i), Qt::LeftButton, {}, figures->cell(i)->rect().center());
            settle();
        }
        return true;
    }

    // The front brake drawn on G30400 (by the picture index) or on G30600
    // (by the section search), the window shown and active.
    bool toFrontBrakeOn(const char* screen)
    {
        const bool section = QLatin1String(screen) == QLatin1String("G30600");
        if (!(section ? toSectionDiagram() : toDiagramByPictureIndex()))
            return false;
        return (livewindow::showActive(demo.mainWindow()) && drawn(viewOf(screen))) || fail("the figure is not drawn");
    }

    G30400Ctrl* diagram(const char* id = "G30400") const
    {
        return qobject_cast<G30400Ctrl*>(demo.controller(QLatin1String(id)));
    }
    G30600Ctrl* section() const { return qobject_cast<G30600Ctrl*>(demo.controller(QStringLiteral("G30600"))); }
    ImgTableWidget* figureTable() const
    {
        QWidget* box = demo.widget(QStringLiteral("G30600"), "groupBox2");
        return box ? box->findChild<ImgTableWidget*>() : nullptr;
    }
    // The drawing's view of a screen.
    SVGWidget* viewOf(const char* id) const
    {
        if (QLatin1String(id) == QLatin1String("G30600"))
            return section() ? section()->diagramView() : nullptr;
        return diagram(id) ? diagram(id)->illustrationView() : nullptr;
    }

    // ---- the drawing --------------------------------------------------------------

    // The view draws a picture (within a few seconds).
    static bool drawn(SVGWidget* view)
    {
        return view && QTest::qWaitFor([view] {
                   return DiagramCanvas::drawsPicture(view) && view->canvas()->isPainted();
               }, 5000);
    }

    // The view shows "No illust": a picture was to be loaded and none is
    // drawn (not the no-data text of a page without picture).
    static bool noIllustration(SVGWidget* view)
    {
        auto* c = view ? qobject_cast<DiagramCanvas*>(view->canvas()) : nullptr;
        return c && QTest::qWaitFor([c, view] {
                   return c->isFileLoaded() && c->isFitted() && !c->isPainted() && !view->isNoData()
                          && !DiagramCanvas::drawsPicture(view);
               }, 5000);
    }

    // Where a part of the drawing shown stands on its canvas: the first
    // part-name callout (not picked when unpicked is set); key receives its
    // key. A null point when there is none.
    static QPoint partOn(SVGWidget* view, QString* key, bool unpicked = true)
    {
        SVGBook* book = view ? view->getSVGBook() : nullptr;
        SVGCanvas* c = view ? view->canvas() : nullptr;
        if (!book || !c)
            return QPoint();
        const auto wanted = [&](const QString& k) {
            const SVGElement* e = book->FindElement(k);
            return e && e->kind() == SVGElement::PartNameCode && !(unpicked && book->GetSelectionMap().count(k));
        };
        if (auto* raster = qobject_cast<IOCADiagramCanvas*>(c)) {
            SVGPage* page = book->GetPage(book->GetCurrentPage());
            const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
            for (int i = 0; item && i < item->hitAreas().size(); ++i) {
                const IOCAElement& a = item->hitAreas().at(i);
                if (a.kind() == 3 && wanted(a.name())) {
                    *key = a.name();
                    return raster->imageView()->canvasRect(a).center();
                }
            }
            return QPoint();
        }
        // A vector drawing: the first point of a grid over the canvas whose
        // topmost element is such a part.
        for (int y = 4; y < c->height(); y += 5) {
            for (int x = 4; x < c->width(); x += 5) {
                ZRLayerList found;
                c->searchAt(QPoint(x, y), found);
                const QString k = found.isEmpty() ? QString() : found.first()->key();
                qDeleteAll(found);
                if (!k.isEmpty() && wanted(k)) {
                    *key = k;
                    return QPoint(x, y);
                }
            }
        }
        return QPoint();
    }

    // The pointer moved onto a part and the part clicked; its key, or ""
    // when no part was picked.
    QString pickPart(SVGWidget* view)
    {
        QString key;
        const QPoint at = partOn(view, &key);
        if (key.isEmpty())
            return QString();
        SVGCanvas* c = view->canvas();
        QTest::mouseMove(c, at);
        QTest::mouseClick(c, Qt::LeftButton, {}, at);
        settle();
        return view->getSVGBook()->GetSelectionMap().count(key) ? key : QString();
    }

    // F1 answered "yes": the figure print job and, from the print program,
    // a PDF more.
    bool printsOnF1(const char* id)
    {
        const bool section = QLatin1String(id) == QLatin1String("G30600");
        const QString bitmap =
            demo.path(section ? QStringLiteral("../TEMP/G30600.BMP") : QStringLiteral("../TEMP/G30400.BMP"));
        QFile::remove(bitmap);
        const int before = pdfCount();
        if (!press(1))
            return false;
        if (QImage(bitmap).isNull())
            return fail("F1 wrote no bitmap");
        return QTest::qWaitFor([&] { return pdfCount() > before; }, 60000) || fail("nothing printed");
    }

    // The result list shows a part number of the part-name code.
    bool listed(const QString& code)
    {
        if (!reached("G50100"))
            return fail("no result list");
        auto* list = qobject_cast<Table2*>(demo.widget(QStringLiteral("G50100"), "table1"));
        for (int r = 0; list && r < list->numRows(); ++r)
            if (list->text(r, 4).startsWith(code)) {
                listRow = r;
                return true;
            }
        return fail("the result list does not show the part");
    }

    // The part's row of the result list, F9: its figures in the diagram
    // for viewing.
    bool toViewDiagram()
    {
        auto* list = qobject_cast<Table2*>(demo.widget(QStringLiteral("G50100"), "table1"));
        if (!list || listRow < 0)
            return fail("no row");
        list->scrollTo(list->model()->index(listRow, 4));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(listRow, 4)).center());
        settle();
        return (press(9) && reached("G30401")) || fail("F9 did not open the diagram for viewing");
    }

    // kmain goes on: no fatal error ends it ("" then), else the error's
    // code, source and text.
    static QString fatalError()
    {
        auto* app = qobject_cast<PelApplication*>(QCoreApplication::instance());
        const QEM_Exception* e = app ? app->pendingException() : nullptr;
        if (!e)
            return QString();
        return QStringLiteral("code=%1 %2:%3 %4").arg(e->code).arg(e->file).arg(e->line).arg(e->message);
    }

    Package package;
    QString error;
    QString setUpBoxes;
    QString pdfFolder;
    int listRow = -1;
};
