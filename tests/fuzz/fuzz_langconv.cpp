// The language-file converter on any content: a source file and a
// translation file (one input split at a line "=====") read in their text
// forms and written as a .ts file, without the release into a .qm file.
#include "FuzzSupport.h"

#include "LanguageFileConverter.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_langconv";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QList<QByteArray> files = fuzz::parts(fuzz::bytes(data, size), 2);
    const QString source = prog + QStringLiteral("/translations/fuzz_src.ini");
    const QString translation = prog + QStringLiteral("/translations/fuzz_trans.ini");
    fuzz::put(source, files.at(0));
    fuzz::put(translation, files.at(1));

    for (const QByteArray& codec : {QByteArray("UTF-8"), QByteArray("Shift-JIS"), QByteArray("ISO-8859-1")}) {
        const TSIniReader reader(source, false, 0, QString(), codec);
        for (const QString& section : reader.sections().mid(0, 8))
            Ini2TsConverter::decodeControls(reader.getValue(QStringLiteral("SRC1"), section));
    }
    const TSIniReader stopped(source, false, 0, QStringLiteral("SRC2"));
    stopped.sections();
    Ini2TsConverter converter(source, QByteArray("UTF-8"), translation, QByteArray("UTF-8"));
    converter.writeTsFile(prog + QStringLiteral("/translations/fuzz.ts"));
    Ini2TsConverter::protect(QString::fromUtf8(files.at(1).left(512)));
    Ini2TsConverter::encodeSource(QString::fromUtf8(files.at(0).left(512)));
    return 0;
}
