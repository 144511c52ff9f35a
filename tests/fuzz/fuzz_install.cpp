// The files of an install medium on any content: install.ini (its sections
// and lists, the paths the installer would take from it) and the group
// files of a set-up medium in the former domestic and overseas forms,
// converted as the installer converts them. One input holds the files in
// this order, split at lines "=====": install.ini, GINDEX.D, GSHASYU.D,
// GROUPMEI.D, GHINMEI.D, GCGRPMEI.D, GCGRPPNC.D.
#include "FuzzSupport.h"

#include "CopySetupFile.h"
#include "InstInf.h"
#include "InstUtil.h"

#include <QApplication>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_install";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QList<QByteArray> files = fuzz::parts(fuzz::bytes(data, size), 7);
    fuzz::put(prog + QStringLiteral("/install.ini"), files.at(0));
    static const char* const kGroupFiles[] = {"GINDEX.D", "GSHASYU.D", "GROUPMEI.D", "GHINMEI.D", "GCGRPMEI.D",
                                              "GCGRPPNC.D"};
    const QString medium = prog + QStringLiteral("/../medium/");
    for (int i = 0; i < 6; ++i)
        fuzz::put(medium + QLatin1String(kGroupFiles[i]), files.at(i + 1));

    CInstInf::destroy();
    CInstInf* inf = CInstInf::instance();
    inf->setInstallDrive(QStringLiteral("C:"));
    for (const char* section : {"ENVSET", "INSTALL", "DIR", "COPYFILE", "SETUP", "NEWVER", "PREVVER_DM"})
        for (const char* key : {"PkgKBN", "SystemKBN", "FREESPACE", "Version", "1"})
            inf->getValue(QLatin1String(key), QLatin1String(section));
    for (int i = 0; i < inf->dirCount(); ++i)
        inst::isSafeRelative(inf->dirEntry(i));
    for (int i = 0; i < inf->copyFileCount(); ++i)
        inst::isSafeRelative(inf->copyFileEntry(i));
    for (int i = 0; i < inf->setupCount(); ++i)
        inst::isSafeRelative(inf->setupEntry(i));
    for (int i = 0; i < inf->hanbaiCount(); ++i)
        inf->hanbaiEntry(i);
    for (int i = 0; i < inf->kyohanCount(); ++i)
        inf->kyohanEntry(i);
    for (int i = 0; i < inf->buhinCount(); ++i)
        inf->buhinEntry(i);
    inf->isDomestic();
    inf->installFolder();
    inf->serverProgramFolder();
    inf->setInstallDrive(QStringLiteral("C:"));

    const QString drive = QStringLiteral("C:/kaldor/medium");
    CCopySetupFile::detectGroupSetupKind(drive);
    CCopySetupFile copy(nullptr, drive, 2);
    int leftOut = 0;
    copy.convertDomesticGroupFiles(drive, &leftOut);
    copy.convertOverseasGroupFiles(drive);
    CInstInf::destroy();
    return 0;
}
