// A temporary installation tree: <root>/kaldor/dovo is the program and
// working folder, <root> stands for C:. Header-only; a test module
// includes it by path ("../common/TreeFixture.h").
#pragma once

#include "../platform/QtPrint.h"

#include "Paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

// Each test gets its own empty tree. SetUp makes prog both the program folder and the process's
// working folder, and TearDown undoes both while tmp still exists, so a derived class that
// overrides either must call this one too.
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Canonical, so that paths compare equal even where the temporary folder is reached
        // through a symbolic link.
        root = QFileInfo(tmp.path()).canonicalFilePath();
        prog = root + "/kaldor/dovo";
        QDir().mkpath(prog);
        oldCwd = QDir::currentPath();
        qunsetenv("KALDOR_DRIVES");
        kaldor::setProgramDir(prog);
        QDir::setCurrent(prog);
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCwd);
        kaldor::setProgramDir(QString());
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The marker tells a file that cannot be opened from an empty one.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll();
    }

    QTemporaryDir tmp;
    QString root;
    QString prog;
    QString oldCwd;
};
