/*
 * Collects independent helpers for text fitting, file copying, system information, message boxes
 * and widget handling. The text functions measure width in bytes of the file codec, not in
 * characters, so a double-byte character takes two columns. The disk functions share
 * driveRootOf(), which maps a path to an existing folder that can be asked about space and write
 * access; copyFile() runs those checks before it opens anything. Apart from the start mode, the
 * file keeps no state of its own.
 */
#include "MiscUtil.h"

#include "KeyGrabberWidget.h"
#include "RegExpValidatorFactory.h"

#include <Codec.h>
#include <Dialogs.h>
#include <FileWrite.h>
#include <Paths.h>
#include <SysInfo.h>

#include <cerrno>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

int g_startMode = MiscUtil::StartUnset;

// One character (a code point, surrogate pairs kept together) and its
// width in bytes of the file codec.
struct Glyph {
    QString text;
    int bytes;
};

std::vector<Glyph> glyphsOf(const QString& text)
{
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        int len = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        QString ch = text.mid(i, len);
        // A character that the codec reports as zero bytes wide still counts as one, so every
        // glyph advances the column count.
        glyphs.push_back({ch, qMax(1, kaldor::byteWidth(ch))});
        i += len - 1;
    }
    return glyphs;
}

// The folder that stands for the drive of a path: for a drive letter that
// is in the drive table, the nearest existing folder of the resolved path
// on that drive; otherwise the nearest existing folder of the resolved path.
QString nearestExistingFolder(const QString& resolved)
{
    if (resolved.isEmpty())
        return QString();
    // The walk starts at the path itself and goes up: for a file still to be created in /a/b it
    // ends at /a/b, and if b is missing too, at /a. It stops at the root, whose parent is itself.
    QString candidate = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(resolved));
    while (!candidate.isEmpty()) {
        QFileInfo info(candidate);
        if (info.exists() && info.isDir())
            return candidate;
        QString parent = info.path();
        if (parent == candidate)
            break;
        candidate = parent;
    }
    return QString();
}

QString driveRootOf(const QString& path, bool* cdrom)
{
    if (cdrom)
        *cdrom = false;
    QString p = path;
    // A bare "D:" becomes "D:/", so that it is treated as the root of the drive.
    if (p.endsWith(QLatin1Char(':')))
        p += QLatin1Char('/');
    QChar letter = kaldor::driveLetterOf(p);
    if (!letter.isNull()) {
        auto& table = kaldor::DriveTable::instance();
        // A drive letter missing from the table gives an empty result, which callers take as an
        // invalid drive. Paths without a letter skip this check.
        if (!table.has(letter))
            return QString();
        if (cdrom)
            *cdrom = table.kind(letter) == kaldor::DriveKind::Cdrom;
    }
    return nearestExistingFolder(kaldor::resolvePath(p));
}

bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QString MiscUtil::fitToWidth(QString text, int width)
{
    if (text.isEmpty())
        return QStringLiteral("");
    QString result;
    int columns = 0;
    for (const Glyph& g : glyphsOf(text)) {
        if (columns >= width)
            break;
        if (columns + g.bytes <= width)
            result += g.text;
        // The count rises even when the glyph did not fit, which ends the loop. With width 4 and
        // glyphs of 1, 2, 2 and 1 bytes, the first two are kept (3 columns), the third raises the
        // count to 5, and the last is not pulled forward into the gap.
        columns += g.bytes;
    }
    return result;
}

// Every output line is preceded by a line feed and one more closes the text: "ABCDEFG" at width 3
// gives "\nABC\nDEF\nG\n", and an empty text gives "\n". Empty input lines are dropped.
QString MiscUtil::wrapText(QString text, int width)
{
    QString result;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (kaldor::byteWidth(line) <= width) {
            result += QLatin1Char('\n') + line;
            continue;
        }
        const std::vector<Glyph> glyphs = glyphsOf(line);
        size_t next = 0;
        int restBytes = kaldor::byteWidth(line);
        while (next < glyphs.size() && restBytes > width) {
            QString piece;
            int bytes = 0;
            // A piece never ends inside a double-byte character; a width too
            // small for one character still takes that character.
            while (next < glyphs.size() && (bytes + glyphs[next].bytes <= width || piece.isEmpty())) {
                piece += glyphs[next].text;
                bytes += glyphs[next].bytes;
                ++next;
            }
            restBytes -= bytes;
            result += QLatin1Char('\n') + piece;
        }
        QString rest;
        // Once the remainder fits the width, the loop above stops and the tail is taken whole as
        // the last line.
        for (; next < glyphs.size(); ++next)
            rest += glyphs[next].text;
        if (!rest.isEmpty())
            result += QLatin1Char('\n') + rest;
    }
    result += QLatin1Char('\n');
    return result;
}

int MiscUtil::getStartMode()
{
    return g_startMode;
}

void MiscUtil::setStartMode(int mode)
{
    g_startMode = mode;
}

int MiscUtil::copyFile(QString source, QString target, int bufferSize)
{
    // Both checks come before any file is opened, so a refused copy creates nothing. A missing
    // source has size 0, normally passes the space check, and is reported as CopySourceFailed when
    // it is opened.
    if (!isOnWritableDrive(target))
        return CopyDriveReadOnly;
    if (!hasEnoughDiskSpace(source, target))
        return CopyNoSpace;

    QFile in(kaldor::resolvePath(source));
    if (!in.open(QIODevice::ReadOnly))
        return CopySourceFailed;

    // The copy goes to a temporary file beside the target and replaces the
    // target only once it is complete, so that a failure never leaves a
    // partly written target behind.
    kaldor::FileReplacement out(kaldor::resolvePath(target));
    if (!out.ok())
        return CopyTargetFailed;

    if (bufferSize <= 0)
        bufferSize = 4096;
    QByteArray buffer(bufferSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), bufferSize);
        if (got < 0)
            return CopySourceFailed;
        if (got == 0)
            break;
        // Any failed write is reported as lack of space, whatever its cause. Returning before
        // commit() leaves the old target in place.
        if (!out.write(buffer.constData(), size_t(got)))
            return CopyNoSpace;
    }
    in.close();
    if (!out.commit())   // a full disk may refuse the bytes only at the flush
        return out.error() == ENOSPC ? CopyNoSpace : CopyTargetFailed;
    return CopyOk;
}

bool MiscUtil::hasEnoughDiskSpace(QString source, QString target)
{
    quint64 freeBytes = 0, totalBytes = 0;
    getDiskSpace(target, &freeBytes, &totalBytes);
    const qint64 size = QFileInfo(kaldor::resolvePath(source)).size();
    // The comparison is strict: a file of 1000 bytes needs at least 1001 free. The size of an
    // existing target is not credited, because old and new copy exist side by side until the
    // commit. An unknown drive has 0 bytes free and so fails.
    return freeBytes > quint64(qMax<qint64>(0, size));
}

bool MiscUtil::isOnWritableDrive(QString path)
{
    bool cdrom = false;
    const QString root = driveRootOf(path, &cdrom);
    if (root.isEmpty()) {
        qWarning("MiscUtil::isOnWritableDrive : drive name invalid! : %s", qPrintable(path));
        return false;
    }
    // A CD-ROM drive is refused by its kind in the drive table, before the folder's permissions
    // are looked at.
    if (cdrom)
        return false;
    return QFileInfo(root).isWritable();
}

void MiscUtil::getDiskSpace(QString path, quint64* freeBytes, quint64* totalBytes)
{
    // Both results are 0 when the drive cannot be determined. Either pointer may be null if the
    // caller does not need that value.
    quint64 f = 0, t = 0;
    const QString root = driveRootOf(path, nullptr);
    if (!root.isEmpty())
        kaldor::diskSpace(root, &f, &t);
    if (freeBytes)
        *freeBytes = f;
    if (totalBytes)
        *totalBytes = t;
}

QString MiscUtil::getProcessorName()
{
    const QString identifier = kaldor::processorIdentifier();
    const QString name = kaldor::processorName().trimmed();
    if (identifier.isEmpty() && name.isEmpty())
        return QStringLiteral("????");
    if (identifier.isEmpty())
        return QStringLiteral("???");
    if (name.isEmpty())
        return identifier;
    return identifier + QStringLiteral(" - ") + name;
}

QString MiscUtil::getWindowsVersion()
{
    const QString name = kaldor::osName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString MiscUtil::getMemoryStatus()
{
    const kaldor::MemoryInfo m = kaldor::memoryInfo();
    // Shifting by 20 bits divides by 1,048,576 and rounds down, so 1,572,864 bytes show as 1.
    auto mb = [](quint64 bytes) { return QString::number(bytes >> 20); };
    return QStringLiteral("RAM free/total (MB): %1/%2 - ").arg(mb(m.availablePhysical), mb(m.totalPhysical))
        + QStringLiteral("Paging memory free/total (MB): %1/%2 - ").arg(mb(m.availableSwap), mb(m.totalSwap))
        + QStringLiteral("Virtual memory free/total (MB): %1/%2 - ").arg(mb(m.availableVirtual), mb(m.totalVirtual))
        + QStringLiteral("(Memory load:%1 %)").arg(m.load);
}

void MiscUtil::messageBox(QMessageBox::Icon icon, QString caption, QString text)
{
    // A grab still held would swallow the input meant for the box, so its release has to be
    // started first.
    KeyGrabberWidget::endGrab();
    const QString id = QStringLiteral("MiscUtil");
    switch (icon) {
    case QMessageBox::Critical:
        kaldor::Dialogs::critical(nullptr, id, caption, text);
        break;
    case QMessageBox::Warning:
        kaldor::Dialogs::warning(nullptr, id, caption, text);
        break;
    // Icons other than Critical and Warning, such as Question, end up as an information box.
    default:
        kaldor::Dialogs::information(nullptr, id, caption, text);
        break;
    }
}

void MiscUtil::setImeMode(QWidget* widget, int mode)
{
    if (!widget)
        return;
    // Mode 3 has to be tested before the general odd case, which would otherwise catch it. Modes 1
    // and 5 select direct input, while even modes other than 0, such as 2, leave the widget
    // unchanged.
    if (mode == 0) {
        widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    } else if (mode == 3) {
        // Native kana-kanji input with phrase prediction.
        widget->setAttribute(Qt::WA_InputMethodEnabled, true);
        widget->setInputMethodHints(widget->inputMethodHints()
                                    & ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText));
    } else if (mode % 2 != 0) {
        // Direct single-byte input, no conversion.
        widget->setAttribute(Qt::WA_InputMethodEnabled, true);
        widget->setInputMethodHints((widget->inputMethodHints() & ~Qt::ImhLatinOnly)
                                    | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    } else {
        return;
    }
    // The input method follows the focused widget, so only that one needs an immediate update.
    if (haveWidgets() && widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

void MiscUtil::setWaitCursor(bool on)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Override cursors form a stack: each call with true pushes one and each call with false pops
    // one, so calls must be paired. Switching off with nothing on the stack does nothing.
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void MiscUtil::saveScreenShot(QString fileName, QString format)
{
    if (!haveWidgets())
        return;
    // Only the last path part is kept, so the picture goes into the TEMP folder whatever folder
    // the caller names. Backslashes are converted first because QFileInfo does not split at them
    // on every platform.
    const QString name = QFileInfo(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (!kaldor::isSafeName(name))
        return;

    // The program's own visible windows, the active one drawn last.
    QList<QWidget*> windows;
    QWidget* active = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized() || w == active)
            continue;
        if (w->windowType() == Qt::Desktop || w->windowType() == Qt::ToolTip)
            continue;
        windows.append(w);
    }
    if (active && active->isVisible() && !active->isMinimized())
        windows.append(active);
    if (windows.isEmpty())
        return;

    // The picture covers the union of all window frames, while grab() returns the contents without
    // the frame. A window with its frame at (100,50) and its contents at (104,80) is drawn at
    // (4,30) if the area starts at (100,50); the border stays white.
    QRect area;
    for (QWidget* w : windows)
        area = area.united(w->frameGeometry());
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        for (QWidget* w : windows)
            painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    }

    const QString folder = kaldor::resolvePath(QStringLiteral("../TEMP/"));
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name), format.toLatin1().constData());
}

void MiscUtil::setLineEditMode(QWidget* widget, int maxLength)
{
    if (!widget)
        return;
    // Searches the children at any depth, so it suits compound widgets with an edit field inside;
    // a QLineEdit passed in directly is not found.
    const QList<QLineEdit*> edits = widget->findChildren<QLineEdit*>();
    if (edits.isEmpty())
        return;
    QLineEdit* edit = edits.first();
    edit->setMaxLength(maxLength);
    // The pattern matches 1 to 12 without a leading zero. Other lengths leave a validator set
    // earlier in place.
    if (maxLength == 2)
        edit->setValidator(CRegExpValidatorFactory::instance()->validator(QStringLiteral("[1-9]|1[0-2]")));
}

void MiscUtil::enableIfRows(QAbstractItemView* table)
{
    if (!table)
        return;
    // The state is taken once, so this must be called again after rows are added or removed. A
    // view without a model is disabled.
    table->setEnabled(table->model() && table->model()->rowCount() > 0);
}

QString wrapCellText(const QString& text, int limit)
{
    if (text.size() <= 1)
        return text;
    QString out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int l = 0; l < lines.size(); ++l) {
        if (l > 0)
            out += QLatin1Char('\n');
        const QString& line = lines.at(l);
        int start = 0;
        for (int i = 1; i < line.size(); ++i) {
            // The test looks at the text before position i and breaks once it is already over the
            // limit, so a piece runs one character past it, unlike in wrapText(). With limit 3,
            // "ABCDEFG" becomes "ABCD" and "EFG".
            if (kaldor::byteWidth(line.mid(start, i - start)) > limit) {
                out += line.mid(start, i - start) + QLatin1Char('\n');
                start = i;
            }
        }
        out += line.mid(start);
    }
    // This is a single pass: two line feeds become one, but three become two.
    out.replace(QLatin1String("\n\n"), QLatin1String("\n"));
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

int textKey(const QString& text)
{
    // FNV-1a over the UTF-8 bytes, folded into 0 ... 16,777,214.
    quint32 hash = 2166136261u;
    const QByteArray bytes = text.toUtf8();
    for (char c : bytes) {
        // The cast keeps bytes from 0x80 upward from being sign-extended where char is signed,
        // which would change the hash.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    // The remainder fits an int and is never negative; an empty text gives 1875526. Different
    // texts can share a key, so equal keys do not prove equal texts.
    return int(hash % 16777215u);
}

bool bringToForeground(QWidget* window)
{
    if (!window || !haveWidgets())
        return false;
    QWidget* top = window->window();
    // show() alone would leave a minimized window minimized.
    if (top->isMinimized())
        top->showNormal();
    else
        top->show();
    top->raise();
    top->activateWindow();
    if (QWindow* handle = top->windowHandle())
        handle->requestActivate();
    // Tells whether the window is showing, not whether the system gave it the focus, which it may
    // refuse.
    return top->isVisible() && !top->isMinimized();
}
