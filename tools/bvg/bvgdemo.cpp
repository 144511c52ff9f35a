// bvgdemo FOLDER [--seeds SEEDFOLDER]: writes the demonstration catalogue's
// vector illustrations into FOLDER (and the fuzz seeds when asked).
#include "BvgDemo.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // QPainter on QImage needs no display; the offscreen platform keeps it so.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--seeds")) {
        std::fprintf(stderr, "usage: bvgdemo FOLDER [--seeds SEEDFOLDER]\n");
        return 2;
    }
    if (!bvg::writeDemoIllustrations(args[1])) {
        std::fprintf(stderr, "bvgdemo: cannot write into %s\n", qPrintable(args[1]));
        return 1;
    }
    if (args.size() == 4 && !bvg::writeFuzzSeeds(args[3])) {
        std::fprintf(stderr, "bvgdemo: cannot write into %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
