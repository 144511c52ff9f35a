/*
 * Formats part numbers and print lines for the price screens and writes their files. Print text is
 * assembled as encoded bytes, and both write functions end in kaldor::replaceFile() on a resolved
 * path. The upper-casing helper stands outside the namespace and is meant to be called from
 * textChanged handlers.
 */
#include "PriceScreens.h"

#include "KmainScreens.h"
#include "WindowBaseController.h"

#include "Clock.h"
#include "Codec.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QDate>
#include <QLineEdit>

namespace pricescreens {

QString hyphenated(const QString& joined)
{
    QString s = joined;
    if (s.size() > 10) {
        // The rear hyphen goes in first: "1234567890AB" becomes "1234567890-AB", then
        // "12345-67890-AB". In the other order the first hyphen would shift position 10 by one.
        s.insert(10, QLatin1Char('-'));
        s.insert(5, QLatin1Char('-'));
    } else if (s.size() > 5) {
        s.insert(5, QLatin1Char('-'));
    }
    return s;
}

QByteArray left(const QString& text, int width)
{
    // Encoded before measuring, because the width counts bytes and not characters.
    QByteArray b = kaldor::encode8(text);
    if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}

QByteArray right(const QString& text, int width)
{
    QByteArray b = kaldor::encode8(text);
    if (b.size() < width)
        b.prepend(QByteArray(width - b.size(), ' '));
    return b;
}

QByteArray printHeader(WindowBaseController& ctrl, int titleWidth)
{
    QByteArray out;
    if (ctrl.getScreenLang() == QLatin1String("02") || ctrl.getPrintLang() == QLatin1String("02"))
        out += "encoding=Shift-JIS\n";
    // A missing or different setting gives print size 0.
    const bool printerOne = ctrl.getValue(QStringLiteral("Printer"), QStringLiteral("ENVSET")) == QLatin1String("1");
    out += "printsize=" + QByteArray::number(printerOne ? 2 : 0) + '\n';
    // Month and day are zero-filled, so 5 March 2024 prints as "2024/03/05" and the date keeps its
    // width.
    const QDate d = kaldor::today();
    out += "<head>\n" + left(ctrl.getScreenTitle(), titleWidth)
           + QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'))
                 .arg(d.day(), 2, 10, QLatin1Char('0')).toLatin1()
           + "\n\n";
    return out;
}

bool writePrintFile(const QString& screenId, const QByteArray& content)
{
    return writeWhole(QStringLiteral("../TEMP/") + screenId + QStringLiteral(".PRN"), content);
}

bool writeWhole(const QString& path, const QByteArray& content)
{
    return kaldor::replaceFile(kaldor::resolvePath(path), content);
}

void focusAndSelect(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

void openIfAvailable(WindowBaseController& ctrl, const QString& id)
{
    openKmainScreen(&ctrl, id, 0, 0);
}

} // namespace pricescreens

void upperCaseKeepingCursor(QLineEdit* edit, const QString& text)
{
    const QString upper = text.toUpper();
    // setText() emits textChanged and so leads back here through the caller's handler; equal text
    // ends that round.
    if (upper == edit->text())
        return;
    // setText() moves the cursor to the end, so its position is saved first and restored
    // afterwards.
    const int pos = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(qMin(pos, upper.size()));
}
