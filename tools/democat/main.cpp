// democat [--large] OUTPUT: writes the demonstration catalogue into OUTPUT
// (see DemoCatalogue.h); --large writes its large form (DemoLarge.cpp). The
// raster and vector diagrams are taken from OUTPUT/raster and OUTPUT/bvg
// when the tools that make them have run.
#include "DemoCatalogue.h"
#include "DemoSubstitutes.h"
#include "DemoParts.h"
#include "DemoFirstGen.h"

#include <Paths.h>

#include <QGuiApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    // The section-group pictures carry their names as text: a painter
    // needs fonts, so a GUI application without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool large = argc == 3 && qstrcmp(argv[1], "--large") == 0;
    if (argc != 2 && !large) {
        std::fputs("usage: democat [--large] OUTPUT\n", stderr);
        return 64;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[argc - 1])).absolutePath();
    const QString root = out + QStringLiteral("/root");
    kaldor::removeTree(root);

    QList<democat::Area> areas = {democat::jpArea(), democat::euArea()};
    if (large)
        democat::enlarge(areas.first());
    QString error;
    bool ok = true;
    for (const democat::Area& a : areas) {
        ok = ok && democat::writeVehicles(root, a, &error) && democat::writeFrames(root, a, &error)
             && democat::writeFeatures(root, a, &error) && democat::writePictureIndex(root, a, &error)
             && democat::writePictureArchives(root, a, &error)
             && democat::writeDiagrams(root, a, out, &error) && democat::writeSections(root, a, out, &error)
             && democat::writeParts(root, a, &error);
    }
    ok = ok && democat::writeSettings(root, areas, &error) && democat::writeGroups(root, areas, &error) && democat::writeDealerParts(root, areas, &error)
         && democat::writeFirstGenerationData(root, areas, &error)
         && democat::writeSubstitutes(root, areas, &error)
         && democat::writeLocalFigures(root, areas.at(1), &error)
         && democat::writeSecondFrameData(root, areas.first(), &error)
         && democat::writeCatalogLines(root, areas.at(0), areas.at(1), &error)
         && democat::writeNkovCampaigns(root, &error)
         && democat::writeInstallScript(out, &error)
         && democat::writeContents(out, areas, &error);
    if (!ok) {
        std::fprintf(stderr, "democat: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
