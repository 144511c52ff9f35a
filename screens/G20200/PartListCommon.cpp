/*
 * Turns list data into the texts and bytes that table cells and print jobs need, and hands a
 * finished job to the print program. Both wrap functions walk along the text, measure the current
 * line from its start, put in breaks where it gets too long and leave the removal of empty lines
 * to tidyLines. A caller builds its print job from printHead, splitLines and field and sends it
 * out through printList. openAbbreviations passes remarks on through the shared CommonData
 * instead.
 */
#include "PartListCommon.h"

#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "WindowBaseController.h"

#include "Clock.h"
#include "CommonData.h"
#include "Codec.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QDate>
#include <QFile>
#include <QFontMetrics>

namespace partlists {

namespace {

// Double line breaks become single ones; a final line break goes.
QString tidyLines(QString out)
{
    // One pass is not enough for longer runs: three breaks become two, and the next pass makes
    // them one.
    while (out.contains(QStringLiteral("\n\n")))
        out.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace

QString rowNumberText(int row)
{
    return (QStringLiteral("0") + QString::number(row + 1)).right(2);
}

QString wrapCell(const QString& text, const QFont& font, int width, int byteLimit, bool breakAtBlank,
                 bool alsoComma)
{
    const QFontMetrics fm(font);
    const int w = width - 10;
    QString out = text;
    int start = 0;
    int i = 0;
    while (i < out.size()) {
        if (out.at(i) == QLatin1Char('\n')) {
            start = ++i;
            continue;
        }
        const QString piece = out.mid(start, i - start + 1);
        // The i > start test lets a line hold at least one character, even one that is too wide by
        // itself; without it a break would go in before the same character without end.
        if (i > start && (fm.horizontalAdvance(piece) > w || kaldor::byteWidth(piece) > byteLimit)) {
            int brk = -1;
            bool comma = false;
            if (breakAtBlank) {
                // The search starts one character past the overflow, so a blank there can still
                // end the line. With a limit of 5 bytes "ABC DEF" overflows at E, the blank at
                // index 3 becomes the break and the scan goes on at index 4.
                for (int k = qMin(i + 1, int(out.size()) - 1); k >= start + 2; --k) {
                    const QChar c = out.at(k);
                    if (c == QLatin1Char('\n'))
                        break;
                    if (c == QLatin1Char(' ') || (alsoComma && c == QLatin1Char(','))) {
                        brk = k;
                        comma = c == QLatin1Char(',');
                        break;
                    }
                }
            }
            if (brk >= 0 && !comma) {
                out[brk] = QLatin1Char('\n');
                start = i = brk + 1;
            } else if (brk >= 0) {
                // A comma is part of the text and stays at the end of its line, while a blank is
                // replaced by the break.
                out.insert(brk + 1, QLatin1Char('\n'));
                start = i = brk + 2;
            } else {
                out.insert(i, QLatin1Char('\n'));
                start = ++i;
            }
            continue;
        }
        ++i;
    }
    return tidyLines(out);
}

QString wrapPrint(const QString& text, int byteLimit, bool breakAtBlank)
{
    QString out = text;
    int start = 0;
    int i = 0;
    while (i < out.size()) {
        if (out.at(i) == QLatin1Char('\n')) {
            start = ++i;
            continue;
        }
        if (kaldor::byteWidth(out.mid(start, i - start + 1)) > byteLimit) {
            int blank = -1;
            if (breakAtBlank)
                for (int k = qMin(i + 1, int(out.size()) - 1); k >= start; --k)
                    if (out.at(k) == QLatin1Char(' ')) {
                        blank = k;
                        break;
                    }
            // The overflowing character stays on its line: with a limit of 3 bytes "ABCDEF"
            // becomes "ABCD" and "EF". A break that lands next to an existing one or at the end of
            // the text is taken out again by tidyLines.
            const int at = blank >= 0 ? blank + 1 : i + 1;
            out.insert(at, QLatin1Char('\n'));
            start = i = at + 1;
            continue;
        }
        ++i;
    }
    return tidyLines(out);
}

QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray field(const QString& text, int width)
{
    // The width counts encoded bytes, not characters, so columns also line up with double-byte
    // text.
    QByteArray b = kaldor::encode8(text);
    if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}

QByteArray printHead(WindowBaseController* controller, int titleWidth)
{
    QByteArray out;
    if (controller->getScreenLang() == QLatin1String("02") || controller->getPrintLang() == QLatin1String("02"))
        out += "encoding=Shift-JIS\n";
    out += "printsize=" + QByteArray::number(controller->getPrinter() ? 1 : 2) + "\n";
    // The head stays open: the caller adds its own lines and has to write "</head>" itself.
    out += "<head>\n";
    out += field(controller->getScreenTitle(), titleWidth);
    const QDate d = kaldor::today();
    out += QString::asprintf("%d/%02d/%02d\n", d.year(), d.month(), d.day()).toLatin1();
    out += "\n";
    return out;
}

bool printList(WindowBaseController* controller, const QString& screenId, const QByteArray& content,
               const QString& failureMessage)
{
    if (!kaldor::replaceFile(kaldor::resolvePath(QStringLiteral("../TEMP/") + screenId + QStringLiteral(".PRN")), content)) {
        controller->showMessage(failureMessage);
        return false;
    }
    controller->runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1").arg(screenId),
                                          ProgramRequest::StartAndGoOn, QStringList()));
    return true;
}

void openAbbreviations(WindowBaseController* controller, const QString& remarks)
{
    if (kmainScreenAvailable(QStringLiteral("G80100"))) {
        // The text is appended, so it grows from call to call until it is emptied, as
        // G20300Ctrl::clear does.
        CommonData::instance()->remarksText += remarks;
        qDebug("共通変数備考= %s", qPrintable(CommonData::instance()->remarksText));
    }
    openKmainScreen(controller, QStringLiteral("G80100"), 0, 0);
}

} // namespace partlists
