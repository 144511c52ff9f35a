// The picture-index archive on any content: an index file (.ia0) and a
// picture file (.dat), given as one input split at a line "=====", opened
// as the picture index opens them; every key of the index is looked up and
// its picture decoded.
#include "FuzzSupport.h"

#include "EMKIndexReader.h"

#include <QApplication>
#include <QImage>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_emkindex";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QList<QByteArray> files = fuzz::parts(fuzz::bytes(data, size), 2);
    const QByteArray& index = files.at(0);
    QStringList keys;
    for (qsizetype at = 0; at + 15 <= index.size(); at += 15)
        keys << QString::fromLatin1(index.constData() + at, 7);
    const QString stem = prog + QStringLiteral("/../TEMP/PICIDX");
    fuzz::put(stem + QStringLiteral(".ia0"), index);
    fuzz::put(stem + QStringLiteral(".dat"), files.at(1));

    CEMKIndexReader reader(stem);
    keys << QStringLiteral("0000000") << QString() << QStringLiteral("SHORT");
    for (const QString& key : keys.mid(0, 32)) {
        reader.getImageLen(key);
        QByteArray buffer;
        reader.getPicture(key, buffer);
        std::unique_ptr<QImage> image(reader.getImage(key, nullptr, nullptr));
    }
    reader.reopenIfChanged();
    reader.currentState();
    return 0;
}
