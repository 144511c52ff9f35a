// The accessory screens behind the part-number list: the car ALPHA (PKA10A)
// of the demonstration catalogue chosen, and the hand-overs of the
// part-number list G70500 (the component requests and the order list)
// seeded as that screen leaves them.
#pragma once

#include "AccessoryFixture.h"

#include "MenuBar.h"

#include <QAction>
#include <QDir>
#include <QFile>

// Base fixture for tests that drive the accessory screens: it seeds the state those screens share
// through CommonData, then offers builders for order lines and readers for what a screen left
// behind. SetUp puts one car in the list and empties the order, request and result lists, so a
// test adds its own requests or lines before it opens a screen. A derived SetUp has to call this
// one first, since it resets those lists.
class OrderScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion returns from this function only, so the seeding below is skipped
        // while a derived SetUp still runs on.
        ASSERT_TRUE(a.started);
        CommonData* d = CommonData::instance();
        d->accessoryCarList.clear();
        TextRecord<4> car;
        car.text[0] = QStringLiteral("PKA10A");
        car.text[1] = QString::fromUtf8("アルファ");
        car.text[2] = QStringLiteral("202101");
        car.text[3] = QStringLiteral("-");
        d->accessoryCarList << car;
        d->accessoryDataset = QStringLiteral("Y1");
        d->accessoryOrderList.clear();
        d->componentRequestList.clear();
        d->componentResultList.clear();
    }
    void TearDown() override { a.demo.answer = nullptr; }

    // Sets no component fields; the quantity is fixed at one.
    static AccessoryOrderLine partLine(const char* partNo, const char* name, const char* kind, const char* code,
                                       const char* price)
    {
        AccessoryOrderLine l;
        l.partNumber = QLatin1String(partNo);
        l.partName = QString::fromUtf8(name);
        l.kind = QString::fromUtf8(kind);
        l.tsuikoCode = QLatin1String(code);
        l.price = QLatin1String(price);
        l.quantity = QStringLiteral("1");
        return l;
    }
    // Leaves code and price unset, unlike a part line.
    static AccessoryOrderLine componentLine(const char* partNo, const char* name, const char* kind,
                                            const char* componentNo, const char* componentName, const char* quantity)
    {
        AccessoryOrderLine l;
        l.partNumber = QLatin1String(partNo);
        l.partName = QString::fromUtf8(name);
        l.kind = QString::fromUtf8(kind);
        l.componentNumber = QLatin1String(componentNo);
        l.componentName = QString::fromUtf8(componentName);
        l.quantity = QLatin1String(quantity);
        return l;
    }
    // The component lines of the order list as "part number/component
    // number/component name/quantity".
    static QStringList componentLines()
    {
        // Keeps the order of the list, so comparing the result also checks the sequence of the
        // lines.
        QStringList out;
        for (const AccessoryOrderLine& l : CommonData::instance()->accessoryOrderList)
            if (l.isComponentLine())
                out << l.partNumber + QLatin1Char('/') + l.componentNumber + QLatin1Char('/') + l.componentName
                           + QLatin1Char('/') + l.quantity;
        return out;
    }
    // False also when the screen, its menu bar or the item does not exist.
    bool menuItemEnabled(const char* screen, int menu, int item) const
    {
        WindowBaseController* c = a.demo.controller(QLatin1String(screen));
        MenuBar* m = c ? c->getMenuBar() : nullptr;
        QAction* action = m ? m->itemAction(menu, item) : nullptr;
        return action && action->isEnabled();
    }
    // A program of the program folder that records its arguments.
    void fakeProgram(const QString& name)
    {
        // The script's redirection does not create the folder, so it must exist before the program
        // runs.
        QDir().mkpath(a.demo.path(QStringLiteral("../log")));
        QFile f(a.demo.dovo() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "$*" joins the arguments with blanks, giving for instance "1 G70900"; each run
        // overwrites the record of the last.
        f.write("#!/bin/sh\necho \"$*\" > \"$(dirname \"$0\")/../log/" + name.toUtf8() + ".args\"\n");
        // Closed before it is run: the content is flushed, and Linux refuses to execute a file
        // still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Empty until the program has written its record, so a caller that starts it in the background
    // has to poll.
    QString programArgs(const QString& name) const
    {
        QFile f(a.demo.path(QStringLiteral("../log/") + name + QStringLiteral(".args")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    // The ids of the boxes shown since the last call.
    QStringList takeBoxes()
    {
        QStringList ids;
        // Keeps the text before the first colon, or the whole entry if it has none.
        for (const QString& b : a.demo.boxes)
            ids << b.section(QLatin1Char(':'), 0, 0);
        a.demo.boxes.clear();
        return ids;
    }

    // GoogleTest builds a new fixture object for each test, so this member is constructed anew
    // before SetUp.
    AccessoryScreens a;
};
