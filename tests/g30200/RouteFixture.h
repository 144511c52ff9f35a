// The search route opened the way a clerk opens it: the business menu, F2
// to the vehicle input, a frame number of the catalogue 1201A1 (which has
// section data), F10.
#pragma once

#include "../common/PdfText.h"
#include "VehicleInputFixture.h"

#include "G30200Ctrl.h"
#include "G30300Ctrl.h"

#include "CommonData.h"
#include "AppController.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "WindowBase.h"

#include "Table2.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>

class Route : public VehicleInput {
public:
    explicit Route(DemoScreens::Area area = DemoScreens::Area::JP, const QByteArray& ini = QByteArray())
        : VehicleInput(area, ini)
    {
    }

    // before: runs on the installation copy before the route opens; a frame
    // number other than the area's usual one (KA10 1004567, KE30 3001234)
    // may be given.
    bool openRoute(const std::function<void()>& before = {}, const QString& frameModel = QString(),
                   const QString& serial = QString())
    {
        if (!open())
            return false;
        // The screen texts beyond the start screen's, as kmain loads them.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
        if (before)
            before();
        const bool jp = id == QLatin1String("G30100");
        edit("IN001")->setText(!frameModel.isEmpty() ? frameModel : jp ? QStringLiteral("KA10") : QStringLiteral("KE30"));
        edit("IN002")->setText(!serial.isEmpty() ? serial : jp ? QStringLiteral("1004567") : QStringLiteral("3001234"));
        QTest::mouseClick(w<QPushButton>("BT001"), Qt::LeftButton);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        fkey(10);
        (void)QTest::qWaitFor([this] { return demo.controller(QStringLiteral("G30200")) != nullptr; }, 5000);
        route = qobject_cast<G30200Ctrl*>(demo.controller(QStringLiteral("G30200")));
        return route != nullptr;
    }
    bool openPictureIndex()
    {
        fkey(6);
        (void)QTest::qWaitFor([this] { return demo.controller(QStringLiteral("G30300")) != nullptr; }, 5000);
        index = qobject_cast<G30300Ctrl*>(demo.controller(QStringLiteral("G30300")));
        return index != nullptr;
    }

    template <class T = QWidget>
    T* r(const char* name) const
    {
        return route->form()->findChild<T*>(QLatin1String(name));
    }
    template <class T = QWidget>
    T* p(const char* name) const
    {
        return index->form()->findChild<T*>(QLatin1String(name));
    }
    QString routeMessage() const { return route->getWindowBase()->messageText(); }
    QString indexMessage() const { return index->getWindowBase()->messageText(); }
    // The route opened screen id on top of the search route (or of the
    // picture index); Escape brings the clerk back to it.
    bool leftFor(const char* id, const char* backTo = "G30200")
    {
        const QString target = QLatin1String(id);
        const QString from = QLatin1String(backTo);
        (void)QTest::qWaitFor([&] { return demo.app()->pool()->getLastHistoryName() == target; }, 5000);
        if (demo.app()->pool()->getLastHistoryName() != target)
            return false;
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : demo.controller(target)->getWindowBase()->getWindow(), Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return demo.app()->pool()->getLastHistoryName() == from; }, 5000);
        if (WindowBaseController* back = demo.controller(from)) {
            QMainWindow* w = back->getWindowBase()->getWindow();
            w->activateWindow();
            (void)QTest::qWaitForWindowActive(w, 2000);
            if (QWidget* f = w->focusWidget())
                f->setFocus();
            else
                w->setFocus();
        }
        return demo.app()->pool()->getLastHistoryName() == from;
    }
    // The guidance that a screen is not built yet.
    static QString notAvailable() { return text("MG101001"); }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); QCoreApplication::processEvents(); }
    void typeInto(const char* name, const char* text)
    {
        QLineEdit* e = r<QLineEdit>(name);
        e->setFocus();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }

    G30200Ctrl* route = nullptr;
    G30300Ctrl* index = nullptr;
};

// The steps of a walk through the screens, shared by the look-up tests.

// The button of function key k on the screen id, clicked.
inline void pressOn(Route& v, const char* id, int k)
{
    WindowBaseController* c = v.demo.controller(QLatin1String(id));
    ASSERT_NE(c, nullptr) << id;
    QPushButton* b = c->getButtonBar()->getButton(k);
    ASSERT_NE(b, nullptr) << id << " F" << k;
    ASSERT_TRUE(b->isEnabled()) << id << " F" << k;
    QTest::mouseClick(b, Qt::LeftButton);
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    QCoreApplication::processEvents();
}

inline bool reached(Route& v, const char* id)
{
    const QString target = QLatin1String(id);
    return QTest::qWaitFor([&] { return v.demo.app()->pool()->getLastHistoryName() == target; }, 5000);
}

inline void clickCell(Table2* t, int row, int col)
{
    t->scrollTo(t->model()->index(row, col));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(t->model()->index(row, col)).center());
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    QCoreApplication::processEvents();
}

// The first row whose column starts with the text.
inline int rowStarting(Table2* t, int col, const QString& text)
{
    for (int r = 0; r < t->numRows(); ++r)
        if (t->text(r, col).startsWith(text))
            return r;
    return -1;
}

// The text of a PDF as pdftotext gives it, read as the characters printed
// (testpdf::asPrinted).
inline QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return testpdf::asPrinted(QString::fromUtf8(p.readAllStandardOutput()));
}

#ifdef QEM_PRN_PATH
// qem_prn in the installation's program folder, printing into PDF files
// and answering its own boxes, while the object lives.
struct PdfPrinter {
    explicit PdfPrinter(Route& v) : folder(v.demo.path(QStringLiteral("../pdf")))
    {
        QDir().mkpath(folder);
        const QString prn = v.demo.dovo() + QStringLiteral("/qem_prn");
        ok = QFile::copy(QStringLiteral(QEM_PRN_PATH), prn)
             && QFile::setPermissions(prn, QFile::permissions(QStringLiteral(QEM_PRN_PATH)));
        qputenv("KALDOR_PRINT_TO_PDF", folder.toLocal8Bit());
        qputenv("KALDOR_AUTO_ANSWER", "ok");
    }
    ~PdfPrinter()
    {
        qunsetenv("KALDOR_PRINT_TO_PDF");
        qunsetenv("KALDOR_AUTO_ANSWER");
    }
    // The text of the first PDF printed, once it holds every one of wanted.
    QString text(const QStringList& wanted) const
    {
        QString t;
        if (!QTest::qWaitFor([&] { return !QDir(folder).entryList({"*.pdf"}, QDir::Files).isEmpty(); }, 60000)) {
            ADD_FAILURE() << "nothing printed";
            return t;
        }
        const QString pdf = folder + QLatin1Char('/') + QDir(folder).entryList({"*.pdf"}, QDir::Files).first();
        const bool all = QTest::qWaitFor(
            [&] {
                t = pdfText(pdf);
                return std::all_of(wanted.begin(), wanted.end(), [&t](const QString& w) { return t.contains(w); });
            },
            30000);
        EXPECT_TRUE(all) << t.toStdString();
        return t;
    }

    QString folder;
    bool ok = false;
};
#endif
