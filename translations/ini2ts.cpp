// Build-time converter of the language ini files:
//
//   kaldor_ini2ts <source ini> <translation ini> <ts file>
//
// Writes the .ts file from the two UTF-8 ini files and compiles it with
// Qt's lrelease into the .qm file beside it, exactly as the program's
// language switch does when the ini files are newer than the .qm file.
#include "LanguageFileConverter.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Only the converter's own result lines and real warnings are shown.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg && !text.contains(QLatin1String("ini2ts")))
        return;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietHandler);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kaldor_ini2ts <source ini> <translation ini> <ts file>\n");
        return 64;
    }
    Ini2TsConverter converter(args.at(1), "UTF-8", args.at(2), "UTF-8");
    return converter.writeTs(args.at(3)) ? 0 : 1;
}
