// The order memo of the accessory screens as a list file of the print program.
#include "qem_yohn.h"

#include <Clock.h>
#include <Codec.h>
#include <Paths.h>
#include <PrintText.h>

#include <QByteArray>
#include <QFile>

namespace {

const char kFile[] = "../TEMP/G70900.PRN";

// Shift-JIS bytes of the text, blank-filled to width bytes (never cut, as
// the format "%-Ns").
QByteArray padded(const QString& text, int width)
{
    QByteArray bytes = kaldor::toSjis(text);
    if (bytes.size() < width)
        bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

// A field of an order line: its bytes up to a zero byte, at most width of
// them, blank-filled to width ("%-N.Ns"). A field that carries a mark is
// rewritten and cut again at a character boundary.
QByteArray field(const char* bytes, int width)
{
    int n = 0;
    while (n < width && bytes[n] != '\0')
        ++n;
    QByteArray out(bytes, n);
    const QString text = kaldor::decode8(out);
    const QString clean = kaldor::withoutPrintMarks(text);
    if (clean != text)
        out = kaldor::encode8(kaldor::cutToBytes(clean, width));
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), ' '));
    return out;
}

const int kWidths[] = {6, 16, 44, 12, 8, 6, 50};

// One rule line: for each column its first width - 1 characters of c (the
// first and the sixth column take five), blank-filled to the width.
QByteArray rule(char c)
{
    const int lengths[] = {5, 15, 43, 11, 7, 5, 50};
    QByteArray line;
    for (int i = 0; i < 7; ++i) {
        QByteArray part(lengths[i], c);
        part.append(QByteArray(kWidths[i] - lengths[i], ' '));
        line += part;
    }
    return line;
}

} // namespace

extern "C" {

bool QEM_MakePrintData(const QString& screenLanguage, const QString& printLanguage, const QString& vehicle,
                       const bool* printerFlag, const quint32* rowCount, const QEM_PrintDataRow* rows)
{
    QByteArray out;
    auto line = [&out](const QByteArray& text) {
        out += text;
        out += '\n';
    };

    if (screenLanguage == QLatin1String("02") || printLanguage == QLatin1String("02"))
        line("encoding=Shift-JIS");
    line(QByteArray("printsize=") + QByteArray::number(printerFlag && *printerFlag ? 1 : 2));
    line("<head>");
    const QDate today = kaldor::today();
    const QString date = QStringLiteral("%1/%2/%3")
                             .arg(today.year())
                             .arg(today.month(), 2, 10, QLatin1Char('0'))
                             .arg(today.day(), 2, 10, QLatin1Char('0'));
    line(padded(QStringLiteral("***注文メモ***"), 120) + kaldor::toSjis(date));
    line(QByteArray());
    line(padded(QStringLiteral("＜車両情報＞"), 25) + padded(kaldor::withoutPrintMarks(vehicle), 80));
    line(QByteArray());
    const QString heads[] = {QStringLiteral("No"),   QStringLiteral("注文品番"), QStringLiteral("注文品名"),
                             QStringLiteral("追工"), QStringLiteral("価格"),     QStringLiteral("数量"),
                             QStringLiteral("備考")};
    QByteArray head;
    for (int i = 0; i < 7; ++i)
        head += padded(heads[i], kWidths[i]);
    line(head);
    line(rule('='));
    line("</head>");
    line("<list>");
    const quint32 count = rows && rowCount ? *rowCount : 0;
    for (quint32 r = 0; r < count; ++r) {
        const QEM_PrintDataRow& row = rows[r];
        line(field(row.lineNo, 6) + field(row.partNo, 16) + field(row.partName, 44) + field(row.code, 12)
             + field(row.price, 8) + field(row.quantity, 6) + field(row.remarks, 50));
        line(rule('-'));
    }
    line("</list>");

    // A job is the whole new file or none (a failed write leaves no old job
    // for the print program to take).
    const QString path = kaldor::resolvePath(QString::fromLatin1(kFile));
    return kaldor::writePrintJob(path, out);
}

} // extern "C"
