// Writes the seed inputs of the MiExpand fuzz target: pictures coded by
// libtiff's Group 4 coder, each behind its width and height.
#include "MmrCodec.h"
#include "MonoImage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>

// Codes six widths with four picture kinds each, 24 in all, and writes each to its own numbered
// file. A picture that cannot be coded or written ends the run with 1, leaving the earlier files
// in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qem_ioca_fuzz_seeds FOLDER\n");
        return 1;
    }
    const QString folder = QFile::decodeName(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    int n = 0;
    for (int w : {1, 15, 16, 17, 70, 300}) {
        for (int kind = 0; kind < 4; ++kind) {
            // Heights stay within 1 to 60: width 300 with kind 3 gives 1 + 2139 % 60 = 40. Both
            // dimensions are below the fuzz target's moduli, so it decodes with exactly these
            // sizes.
            const int h = 1 + (w * 7 + kind * 13) % 60;
            mmr::MonoImage img(w, h);
            if (kind < 3)
                mmr::drawSheet(img, mmr::SheetKind(kind), uint64_t(w * 10 + kind));
            else
                img.noise(0, 0, w - 1, h - 1, 0.3, uint64_t(w));
            const QByteArray coded = mmr::encodeG4(img);
            if (coded.isEmpty())
                return 1;
            QByteArray input;
            // High byte first, as the target reads them: width 300 becomes 0x01 0x2C.
            input.append(char(w >> 8)).append(char(w)).append(char(h >> 8)).append(char(h));
            input += coded;
            QFile f(QDir(folder).filePath(QStringLiteral("seed_%1").arg(n++)));
            if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
                return 1;
        }
    }
    std::printf("%d seeds in %s\n", n, argv[1]);
    return 0;
}
