// A test suite on one copy of the demonstration installation (copying it is
// the slow part); every test starts without figure work files and with the
// part names of the figure cache given by the test.
#pragma once

#include "DemoInstall.h"

#include "FigureCache.h"
#include "FigureSearch.h"

template <DemoInstall::Area A>
class SharedDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared() = new DemoInstall(A); }
    static void TearDownTestSuite()
    {
        delete shared();
        shared() = nullptr;
    }
    static DemoInstall*& shared()
    {
        static DemoInstall* install = nullptr;
        return install;
    }

    void SetUp() override
    {
        ASSERT_TRUE(fx.ok);
        kaldor::removeTree(CFigureSearch::workFolder());
        CFigureCache::instance()->clear();
        CFigureCache::setLookup([](const QString& code, QString& name) {
            name = QStringLiteral(" NAME  OF ") + code;
            return true;
        });
    }
    void TearDown() override
    {
        CFigureCache::setLookup({});
        CFigureCache::instance()->clear();
    }

    DemoInstall& fx = *shared();
};
