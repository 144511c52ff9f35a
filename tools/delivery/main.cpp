// deliverywriter: writes a generation file of a delivery from a folder of
// data files.
//
//     deliverywriter <generation file> <number> <sedaiMax> <yyyyMMdd> <folder>
//
// Every file below <folder> is delivered under its path relative to the
// folder ("/frame/A.DAT" for <folder>/frame/A.DAT).
#include "DeliveryWriter.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6) {
        std::fprintf(stderr, "usage: deliverywriter <generation file> <number> <sedaiMax> <yyyyMMdd> <folder>\n");
        return 2;
    }
    kaldor::delivery::Generation g;
    g.number = a[2].toInt();
    g.sedaiMax = a[3].toInt();
    g.date = a[4];
    g.folder = QStringLiteral("%1").arg(g.number, 3, 10, QLatin1Char('0'));
    const QString root = a[5];
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        g.files.append({path.mid(root.size()), f.readAll()});
    }
    if (!kaldor::delivery::writeGeneration(a[1], g)) {
        std::fprintf(stderr, "deliverywriter: cannot write %s\n", qPrintable(a[1]));
        return 1;
    }
    return 0;
}
