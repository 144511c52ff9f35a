// A client installation one version behind its server, for the tests of
// binrefresh: the program folder <root>/kaldor/dovo, the server's program
// folder on L:, kmain's starts recorded instead of made.
#pragma once

#include "../common/TreeFixture.h"

#include "UpdaterApp.h"

#include <Codec.h>
#include <LockFile.h>

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>

// One recorded start of the main program; the launcher set in SetUp() appends it where a process
// would otherwise be made.
struct Launch {
    QString program;
    QStringList arguments;
};

class RefreshTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        ASSERT_TRUE(locks.isValid());
        kaldor::NamedMutex::setLockFolder(locks.path());
        server = root + "/server";
        QDir().mkpath(server + "/QEMDATA/DOVO");
        kaldor::DriveTable::instance().set(QLatin1Char('L'), server);
        QDir().mkpath(root + "/kaldor/log");
        // With the clock pinned, a test can compare whole log lines; the last six digits come out
        // there as 09:30:05.
        qputenv("KALDOR_NOW", "20261217093005");
        launches.clear();
        CUpdaterApp::setLauncher([this](const QString& p, const QStringList& a) { launches.append({p, a}); });
        // The message table is static and outlives a CUpdaterApp, so texts loaded by an earlier
        // test would otherwise show up in this one.
        CUpdaterApp::clearMessageTable();
    }
    void TearDown() override
    {
        // The launcher holds this fixture's address, so it has to go before the fixture does.
        CUpdaterApp::setLauncher({});
        qunsetenv("KALDOR_NOW");
        kaldor::NamedMutex::setLockFolder(QString());
        TreeFixture::TearDown();
    }
    void environment(const QByteArray& envset)
    {
        // The file is written as a whole: a later call must pass every setting the test still
        // needs, since the earlier ones are replaced.
        write(prog + "/DOZIRO.INI", "[ENVSET]\n" + envset);
    }
    QString serverProgram() const { return server + "/QEMDATA/DOVO"; }
    // Every file below a folder, relative path to contents.
    static QMap<QString, QByteArray> snapshot(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        // Hidden files are listed too, so that a leftover temporary copy with a leading dot shows
        // up in a comparison. Empty folders do not appear and need a check of their own.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The extra 1 skips the slash, so "/a/dovo/lib/x.so" below "/a/dovo" becomes
            // "lib/x.so"; the folder must come without a trailing slash.
            files.insert(path.mid(folder.size() + 1), read(path));
        }
        return files;
    }
    QStringList logLines() const
    {
        return kaldor::fromSjis(read(root + "/kaldor/log/Binrefresh.log")).split("\r\n", Qt::SkipEmptyParts);
    }
    // A client whose program folder is older than the server's.
    void clientOneVersionBehind()
    {
        environment("SystemENV=3\nServerDrive=L\n");
        write(prog + "/VERSION.INI", "V01.00.00-001\r\n");
        write(prog + "/kmain", "old kmain");
        write(prog + "/lib/libqem_src1.so", "old library");
        write(prog + "/local.txt", "kept: not on the server");
        write(serverProgram() + "/VERSION.INI", "V01.00.00-002\r\n");
        write(serverProgram() + "/kmain", "new kmain");
        write(serverProgram() + "/lib/libqem_src1.so", "new library");
        write(serverProgram() + "/lib/new/libqem_yohn.so", "new folder, new file");
        write(serverProgram() + "/BinRefresh.EXE", "the updater of the server");
        write(serverProgram() + "/tools/binrefresh", "the updater under its own name");
    }

    QTemporaryDir locks;
    QString server;
    QList<Launch> launches;
};
