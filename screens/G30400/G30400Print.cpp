// The exploded-diagram screen: the print of the illustration (F1).
#include "G30400Ctrl.h"

#include "ProgramRunner.h"

#include <Paths.h>

#include <QFileInfo>
#include <QImage>

// ============================================================ print

void G30400Ctrl::printBitmap()
{
    const QString bitmap = kaldor::resolvePath(QStringLiteral("../TEMP/G30400.BMP"));
    const QString job = kaldor::resolvePath(QStringLiteral("../TEMP/G30400.PRN"));
    // A job that cannot be written whole leaves none of its files (the old
    // job lost its bitmap already) and starts nothing.
    const auto refuse = [&]() {
        kaldor::removeTree(bitmap);
        kaldor::removeTree(job);
        showMessage(QStringLiteral("ME304004"));
    };
    if (QFileInfo::exists(bitmap) && !kaldor::removeTree(bitmap)) {
        showMessage(QStringLiteral("ME304004"));
        return;
    }
    if (!book || !book->CanvasCall(bitmap) || !QFileInfo::exists(bitmap)) {
        refuse();
        return;
    }
    QByteArray content;
    if (getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02"))
        content += "encoding=Shift-JIS\n";
    int code = 2;
    if (getPrinter()) {
        const QImage image(bitmap);
        code = image.height() <= image.width() ? 1 : 0;
    }
    content += "printsize=" + QByteArray::number(code) + "\n";
    content += "<list>\n";
    content += "</list>";
    if (!kaldor::writeFileReplacing(job, content)) {
        refuse();
        return;
    }
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 2 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G30400")}));
}
