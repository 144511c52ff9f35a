/*
 * Builds a throwaway installation tree, runs qem_prn in it and reads back the PDF files it writes.
 * A test creates a PrnTree, puts job files and pictures into its TEMP folder, then calls run(),
 * which yields the exit code, the error text and the PDF paths. Those paths go to the readers,
 * which start a poppler tool and parse its output. The PDFs lie in the tree's temporary folder, so
 * they must be read while the tree exists and before its next run.
 */
#include "PrnFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTextCodec>

namespace {

QByteArray sjis(const QString& text)
{
    return QTextCodec::codecForName("Shift-JIS")->fromUnicode(text);
}

// Standard error and the exit code are dropped: a tool that cannot start just gives an empty
// string, which the callers turn into an empty list or map.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

PrnTree::PrnTree(const QString& screenLang, const QString& prtMode)
{
    QDir().mkpath(dovo() + "/translations");
    QDir().mkpath(temp());
    QDir().mkpath(pdfFolder());
    QByteArray ini = "[ENVSET]\n";
    if (!screenLang.isEmpty())
        ini += "ScreenLANG=" + screenLang.toUtf8() + "\n";
    if (!prtMode.isEmpty())
        ini += "PrtMode=" + prtMode.toUtf8() + "\n";
    QFile file(dovo() + "/DOZIRO.INI");
    file.open(QIODevice::WriteOnly);
    file.write(ini);
    file.close();
    // The message files as the build writes them into the program folder.
    for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"}) {
        const QString source = QStringLiteral(KALDOR_PROGRAM_DIR "/translations/") + name;
        QFile::copy(source, dovo() + "/translations/" + name);
    }
}

QString PrnTree::dovo() const { return m_dir.path() + "/kaldor/dovo"; }
QString PrnTree::temp() const { return m_dir.path() + "/kaldor/TEMP"; }
QString PrnTree::pdfFolder() const { return m_dir.path() + "/pdf"; }
QString PrnTree::path(const QString& relative) const { return m_dir.path() + "/" + relative; }

void PrnTree::putJob(const QString& name, const QStringList& lines)
{
    // The last line gets a line feed too: {"a", "b"} becomes "a\nb\n".
    putBytes(name, sjis(lines.join('\n') + '\n'));
}

void PrnTree::putBytes(const QString& name, const QByteArray& bytes)
{
    QFile file(temp() + "/" + name);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

void PrnTree::putFixture(const QString& fixture, const QString& name)
{
    const QString target = temp() + "/" + (name.isEmpty() ? fixture : name);
    // QFile::copy does not overwrite, so an older file of that name has to go first.
    QFile::remove(target);
    QFile::copy(QStringLiteral(KALDOR_TEST_DATA_DIR "/prn/") + fixture, target);
}

void PrnTree::putImage(const QString& name, const QImage& image, const char* format)
{
    image.save(temp() + "/" + name, format);
}

PrnRun PrnTree::run(const QStringList& arguments, const QStringList& env) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KALDOR_AUTO_ANSWER", "ok");
    environment.insert("KALDOR_PRINT_TO_PDF", pdfFolder());
    // A trace setting from the caller's shell must not reach the run; env is applied afterwards
    // and can still set it.
    environment.remove("KALDOR_FORM_TRACE");
    for (const QString& entry : env) {
        // Split at the first "=", so a value may contain more of them. "PRINTER=" has an empty
        // value and takes the variable out of the environment.
        const int eq = entry.indexOf('=');
        const QString key = entry.left(eq);
        const QString value = entry.mid(eq + 1);
        if (value.isEmpty())
            environment.remove(key);
        else
            environment.insert(key, value);
    }
    for (const QString& name : QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files))
        QFile::remove(pdfFolder() + "/" + name);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dovo());
    process.start(QStringLiteral(QEM_PRN_PATH), arguments);
    PrnRun result;
    // Also false when the program could not be started. The result then keeps exit code -1 and an
    // empty PDF list.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("qem_prn did not end");
        return result;
    }
    // A crash gives -1, so it cannot pass for an ordinary exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.err = QString::fromUtf8(process.readAllStandardError());
    const QStringList names = QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        result.pdfs.append(pdfFolder() + "/" + name);
    return result;
}

// Only keys ahead of the first "[" line count, and the last of several equal keys wins. A missing
// file or id gives an empty string.
QString messageText(const QString& language, const QString& id)
{
    QFile file(QStringLiteral(KALDOR_SOURCE_DIR "/translations/pelkora_%1.ini").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QString value;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith('['))
            break;
        if (line.startsWith(id + "="))
            value = line.mid(id.size() + 1).trimmed();
    }
    return value;
}

QString errorBoxText(int code, const QString& language)
{
    // Code 5009 has a message of its own; other codes share MBPrint12 and differ only in the
    // number shown.
    const QString id = code == 5009 ? QStringLiteral("MBPrint08") : QStringLiteral("MBPrint12");
    return QStringLiteral("<b>code</b>=%1<br>%2").arg(code).arg(messageText(language, id));
}

QStringList pdfPages(const QString& pdf)
{
    QStringList pages = runTool("pdftotext", {"-layout", pdf, "-"}).split('\f');
    // pdftotext ends each page with a form feed, so "a\fb\f" splits into three parts and the blank
    // third is dropped. Only one part goes, so an empty last page still counts.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString simplified(const QString& text)
{
    return text.simplified();
}

QStringList pageLines(const QString& pageText)
{
    QStringList lines;
    for (const QString& line : pageText.split('\n')) {
        const QString s = line.simplified();
        if (!s.isEmpty())
            lines.append(s);
    }
    return lines;
}

QMap<QString, QString> pdfInfo(const QString& pdf)
{
    QMap<QString, QString> info;
    for (const QString& line : runTool("pdfinfo", {pdf}).split('\n')) {
        const int colon = line.indexOf(':');
        // The first colon ends the field name, so a time such as 10:20:30 stays whole in the
        // value.
        if (colon > 0)
            info.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return info;
}

QString pdfFonts(const QString& pdf)
{
    return runTool("pdffonts", {pdf});
}

QImage pdfPageImage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.path() + "/page";
    // With -gray and -singlefile the output is named exactly prefix.pgm, without a page number.
    // Pages count from 1.
    runTool("pdftoppm", {"-gray", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                         QString::number(page), "-singlefile", pdf, prefix});
    return QImage(prefix + ".pgm");
}

QRect darkBox(const QImage& image, int threshold, const QRect& area)
{
    // Clipping keeps pixel() inside the image when the area reaches past its edge.
    const QRect within = area.isNull() ? image.rect() : area.intersected(image.rect());
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            // Uniting with the null box gives the pixel itself, so the first dark pixel starts the
            // box. Dark pixels at (3,4) and (7,9) give a box at (3,4), 5 wide and 6 high.
            if (qGray(image.pixel(x, y)) < threshold)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// The boxes count from the page's top left corner with y growing downwards. Words are taken as
// they stand in the markup, so "&" reads "&amp;".
QList<QPair<QString, QRectF>> pdfWords(const QString& pdf)
{
    QList<QPair<QString, QRectF>> words;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const QString xml = runTool("pdftotext", {"-bbox", pdf, "-"});
    auto it = word.globalMatch(xml);
    while (it.hasNext()) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}
