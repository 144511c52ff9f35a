// The section screens on the demonstration catalogue 1201A1: the business
// menu started, the vehicle's catalogue in the common data as the search
// route leaves it, and the section search opened from there.
#pragma once

#include "ScreenFixture.h"

#include "G30500.h"
#include "G30500Ctrl.h"

#include "BvgDemo.h"
#include "CommonData.h"
#include "PictureArchive.h"
#include "KeyTimer.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include "CellImageDef.h"
#include "ImgCellBase.h"
#include "ImgTableWidget.h"
#include "SVGCanvas.h"
#include "SVGWidget.h"

#include <QCoreApplication>
#include <QTabWidget>

class SectionFixture : public ScreenFixture {
protected:
    // The vector pictures of the demonstration figures in the form the
    // vector figure search reads (F062): "<illustration>.dat" with the
    // picture and its element table, and its index.
    void writeVectorFigures()
    {
        const auto le32 = [](quint32 v) {
            QByteArray b(4, '\0');
            for (int i = 0; i < 4; ++i)
                b[i] = char((v >> (8 * i)) & 0xff);
            return b;
        };
        for (const bvg::DemoFigure& f : bvg::demoFigures()) {
            const QByteArray picture = bvg::explodedDiagram(f);
            QByteArray table;
            for (const bvg::DemoCallout& c : f.callouts)
                table += QByteArray(1, char('0' + c.kind)) + c.key.leftJustified(12, ' ', true);
            const QByteArray record = le32(7) + le32(quint32(picture.size())) + le32(quint32(table.size())) + picture + table;
            const QString stem = demo->path(QStringLiteral("kaldor/qemdata/JP/IMAGE/FIG") + QString::fromLatin1(f.figureNo));
            ASSERT_TRUE(kaldor::catw::writePictureArchive(stem, {{QString::fromLatin1(f.figureNo) + "A01", record}}));
        }
    }

    // Opens G30500 as the search route does; groups: the route's group order.
    void openSearch(const QStringList& groups = QStringList())
    {
        install(DemoInstall::Area::JP);
        writeVectorFigures();
        CommonData* data = CommonData::instance();
        data->clear();
        data->catalogCodeList = QStringList{QStringLiteral("1201A1")};
        data->cdNumberList = QStringList{QStringLiteral("A1")};
        data->productionList = QStringList{QStringLiteral("202403")};
        data->sectionGroupOrder = groups;
        menu->getController()->gotoscreen(QStringLiteral("G30500"), 1, 0);
        window = app->getScreen(QStringLiteral("G30500"));
        InputGrab::end();
        search = window ? qobject_cast<G30500Ctrl*>(window->getController()) : nullptr;
        ASSERT_NE(search, nullptr);
        form = qobject_cast<G30500*>(search->form());
        ASSERT_NE(form, nullptr);
        settle();
    }

    // Posted work done, and the input that a screen change holds let go.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }

    ImgTableWidget* thumbnails(int tab) const
    {
        QWidget* area = tab == 0 ? form->groupBox0_NOBG : tab == 1 ? form->groupBox1_NOBG : form->groupBox2_NOBG;
        return area->findChild<ImgTableWidget*>();
    }
    SVGCanvas* drawing(int tab) const
    {
        QWidget* area = tab == 0 ? form->groupBox00 : tab == 1 ? form->groupBox11 : form->groupBox22;
        auto* view = area->findChild<SVGWidget*>();
        return view ? view->canvas() : nullptr;
    }
    // A click on the thumbnail cell of the tab.
    void clickSection(int tab, int cell)
    {
        ImgTableWidget* t = thumbnails(tab);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->cell(cell), nullptr);
        QTest::mouseClick(t->cell(cell), Qt::LeftButton, {}, t->cell(cell)->rect().center());
        settle();
    }
    // A click on the drawing of the tab at a point of the drawing (600 x 400 units).
    void clickDrawing(int tab, const QPoint& model)
    {
        SVGCanvas* c = drawing(tab);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->hasModelAndView()) << "no drawing loaded";
        const QPoint at = c->toWidget(model);
        QTest::mouseMove(c, at);
        QMouseEvent move(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c, &move);
        QTest::mouseClick(c, Qt::LeftButton, {}, at);
        settle();
    }
    // A key pressed where the focus is; a function key's button clicks
    // itself a moment later, which is waited for.
    void key(Qt::Key k)
    {
        resetKeyTimer();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window->getWindow(), k);
        // The buttons still down, each held by a guard: the waits run the
        // event loop, which may delete widgets (a screen closing).
        QList<QPointer<QPushButton>> down;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QPushButton*>(w); b && b->isDown())
                down << b;
        for (const QPointer<QPushButton>& b : down)
            (void)QTest::qWaitFor([b] { return !b || !b->isDown(); }, 5000);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        settle();
    }
    void fkey(int k) { key(Qt::Key(Qt::Key_F1 + k - 1)); }

    // A program of the program folder that records its arguments.
    void fakeProgram(const QString& name)
    {
        QDir().mkpath(demo->dovo() + QStringLiteral("/../log"));
        QFile f(demo->dovo() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$*\" > \"$(dirname \"$0\")/../log/" + name.toUtf8() + ".args.tmp\"\n"
                "mv \"$(dirname \"$0\")/../log/" + name.toUtf8() + ".args.tmp\" \"$(dirname \"$0\")/../log/"
                + name.toUtf8() + ".args\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString programArgs(const QString& name) const
    {
        QFile f(demo->dovo() + QStringLiteral("/../log/") + name + QStringLiteral(".args"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    G30500Ctrl* search = nullptr;
    G30500* form = nullptr;
};
