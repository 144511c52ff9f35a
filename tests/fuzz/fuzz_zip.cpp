// A delivery's zip archive on any content: its unpacked size for the
// disk-space check, then every entry or one member extracted into a fresh
// folder. Nothing may be written outside the destination.
#include "FuzzSupport.h"

#include "ReceptionFiles.h"

#include <QApplication>
#include <QDirIterator>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_zip";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QString root = QFileInfo(prog + QStringLiteral("/../..")).canonicalFilePath();
    const QString archive = root + QStringLiteral("/kaldor/WORK/b001.zip");
    const QString destination = root + QStringLiteral("/kaldor/WORK/out/");
    fuzz::put(archive, fuzz::bytes(data, size));
    archiveUnpackedSize(archive);

    for (const QString& member : {QString(), QStringLiteral("templist.dat")}) {
        QDir(destination).removeRecursively();
        QDir().mkpath(destination);
        QStringList list;
        int count = 0;
        unzipArchive(&count, archive, destination, true, &list, 0, member);
    }
    QDir(destination).removeRecursively();
    // Whatever the archive held, the tree holds only what was put there.
    static const QStringList kExpected = {"/kaldor",      "/kaldor/dovo", "/kaldor/WORK", "/kaldor/TEMP",
                                          "/kaldor/SAVE", "/kaldor/log",  "/kaldor/setfil",
                                          "/kaldor/WORK/b001.zip"};
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = it.next().mid(root.size());
        if (!kExpected.contains(rel)) {
            std::fprintf(stderr, "written outside the destination: %s\n", qPrintable(rel));
            std::abort();
        }
    }
    return 0;
}
