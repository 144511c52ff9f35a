// A program folder of its own for a test: <root>/kaldor/dovo with the
// build's translations folder copied in, made the program folder and the
// working folder; "../TEMP/" beside it.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Paths.h"

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd = QDir::currentPath();
        program = root.filePath("kaldor/dovo");
        ASSERT_TRUE(QDir().mkpath(program + "/translations"));
        ASSERT_TRUE(QDir().mkpath(root.filePath("kaldor/TEMP")));
        const QDir built(QStringLiteral(KALDOR_PROGRAM_DIR "/translations"));
        // The ini sources an hour older than the compiled translations, as
        // after a build (a copy gets the time of the copy).
        const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString& name : built.entryList(QDir::Files)) {
            const QString copy = program + "/translations/" + name;
            ASSERT_TRUE(QFile::copy(built.filePath(name), copy)) << name.toStdString();
            if (name.endsWith(".ini"))
                setTime(copy, old);
        }
        kaldor::setProgramDir(program);
        QDir::setCurrent(program);
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCwd);
        kaldor::setProgramDir(QString());
    }
    static void setTime(const QString& path, const QDateTime& when)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString inTranslations(const QString& name) const { return program + "/translations/" + name; }
    void writeFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QTemporaryDir root;
    QString program;
    QString oldCwd;
};
