/*
 * Writes a plain-text report of one fatal error. write() drives the work: it opens the file, has
 * collect() gather an Input, turns that into text with lines() and stores the encoded result.
 * lines() reads nothing but its Input, so the layout does not depend on a running application. The
 * wrap and group helpers cut long values into lists, and addBlock() prints such a list as a label
 * with the further lines aligned below the first value.
 */
#include "SystemLog.h"

#include "AppController.h"

#include "CommonData.h"
#include "MiscUtil.h"
#include "QemException.h"
#include "SystemProperties.h"

#include "Codec.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The indents equal the label widths used in lines(): "  CPU    : " has 11 characters, "-History
// : " has 15. A label of another width needs its own indent, or the continued lines no longer
// stand below the first value.
const QString kIndent11 = QString(11, QLatin1Char(' '));
const QString kIndent15 = QString(15, QLatin1Char(' '));

// The label with the first line, then the other lines behind the indent.
void addBlock(QStringList& out, const QString& label, const QStringList& values, const QString& indent)
{
    // An empty list still prints the bare label, so the report keeps its fixed set of labels.
    out << label + (values.isEmpty() ? QString() : values.first());
    for (int i = 1; i < values.size(); ++i)
        out << indent + values.at(i);
}

// Several candidates count as undecided here and give an empty text, whereas first() settles for
// the first of them.
QString only(const QStringList& list) { return list.size() == 1 ? list.first() : QString(); }
QString first(const QStringList& list) { return list.isEmpty() ? QString() : list.first(); }

// The dash goes in after the second character: "12345" becomes "12-345".
QString figureEntry(const QString& number) { return number.left(2) + QLatin1Char('-') + number.mid(2); }

} // namespace

QStringList SystemLog::wrapProcessor(const QString& name)
{
    QStringList out;
    QString rest = name;
    while (rest.size() > 65) {
        // The backward search starts at index 65, so a blank found there still belongs to the
        // piece and gives the maximum of 66 characters. Without a blank in reach the cut falls at
        // the same place: 70 characters without blanks give 66 and 4.
        int pos = rest.lastIndexOf(QLatin1Char(' '), 65);
        if (pos < 0)
            pos = 65;
        out << rest.left(pos + 1);
        rest = rest.mid(pos + 1).trimmed();
    }
    out << rest;
    return out;
}

QStringList SystemLog::splitMemory(const QString& text)
{
    QStringList out;
    QString rest = text;
    // The dashes are counted before the text is cut, and each cut takes the dash and the character
    // after it. "A - B - C" has two dashes and gives "A - ", "B - " and "C". In "--" the first cut
    // takes both dashes, so the second pass finds none and stops.
    const int dashes = int(text.count(QLatin1Char('-')));
    for (int i = 0; i < dashes; ++i) {
        const int pos = rest.indexOf(QLatin1Char('-'));
        if (pos < 0)
            break;
        out << rest.left(pos + 2);
        rest = rest.mid(pos + 2).trimmed();
    }
    if (!rest.isEmpty())
        out << rest;
    return out;
}

QStringList SystemLog::wrapHistory(const QString& history)
{
    QStringList out;
    QString rest = history;
    while (rest.size() > 60) {
        // The position is that of the arrow's first character, so a piece ends two characters
        // later and has at most 62. Nothing is trimmed here, unlike in wrapProcessor(): the pieces
        // joined together give the history again.
        int pos = rest.lastIndexOf(QLatin1String("->"), 60);
        if (pos < 0)
            pos = 60;
        out << rest.left(pos + 2);
        rest = rest.mid(pos + 2);
    }
    out << rest;
    return out;
}

QStringList SystemLog::groupEntries(const QStringList& entries, int perLine)
{
    QStringList out;
    QString line;
    int n = 0;
    for (const QString& e : entries) {
        line += e + QLatin1Char(' ');
        // Ten entries with perLine 9 give a line of nine and a line of one. No entries give an
        // empty list, which addBlock() prints as the label alone.
        if (++n == perLine) {
            out << line;
            line.clear();
            n = 0;
        }
    }
    if (n > 0)
        out << line;
    return out;
}

QStringList SystemLog::lines(const Input& in)
{
    QStringList out;
    out << QStringLiteral("--- System information ---");
    out << QStringLiteral("  OS     : ") + in.os;
    addBlock(out, QStringLiteral("  CPU    : "), wrapProcessor(in.processor), kIndent11);
    addBlock(out, QStringLiteral("  Memory : "), splitMemory(in.memory), kIndent11);
    // Whole megabytes, rounded down: 1572864 bytes print as 1MB.
    out << QStringLiteral("  disk total space : ") + QString::number(in.totalBytes / 1048576) + QStringLiteral("MB");
    out << QStringLiteral("  disk free  space : ") + QString::number(in.freeBytes / 1048576) + QStringLiteral("MB");
    out << QString();
    out << QStringLiteral("--- QEM information ----");
    out << QStringLiteral("version      : ") + in.title + QLatin1Char(' ') + in.version;
    out << QStringLiteral("Screen ID    : ") + in.screen;
    out << QStringLiteral("Error  ID    : ") + QString::number(in.code);
    out << QStringLiteral("Source information:");
    out << QStringLiteral("-File        : ") + in.file;
    out << QStringLiteral("-Line#       : ") + QString::number(in.line);
    addBlock(out, QStringLiteral("-History     : "), wrapHistory(in.history), kIndent15);

    // The vehicle: only when exactly one catalogue is chosen.
    QString vin, catalogue, carName, model, from, to, colour, trim, production, record;
    // Each field applies its own rule on top of this one, so with one catalogue but two VINs the
    // VIN stays empty while the catalogue is printed.
    if (in.catalogueCodes.size() == 1) {
        vin = only(in.vins);
        catalogue = only(in.catalogueCodes);
        carName = only(in.carNames);
        model = only(in.modelCodes);
        from = only(in.framesFrom);
        to = only(in.framesTo);
        colour = first(in.colourCodes);
        trim = first(in.trimCodes);
        production = only(in.productions);
        record = first(in.recordNumbers);
    }
    const QLatin1Char blank(' ');
    out << QStringLiteral("Model information:");
    out << QStringLiteral("-VIN         : ") + vin;
    out << QStringLiteral("-ModelName   : ") + catalogue.leftJustified(6, blank) + QLatin1Char('/') + carName;
    // The padding keeps the brackets and the dash in place when values are empty or short; a
    // longer value is not cut and moves what follows it.
    out << QStringLiteral("-ModelFrameNo: ") + model.leftJustified(20, blank) + QLatin1Char('(')
               + from.leftJustified(7, blank) + QLatin1Char('-') + to.leftJustified(7, blank) + QLatin1Char(')');
    out << QStringLiteral("-Color Code  : ") + colour;
    out << QStringLiteral("-Trim Code   : ") + trim;
    out << QStringLiteral("-Production  : ") + production;
    out << QStringLiteral("-Rec#        : ") + record;

    QStringList figures;
    for (const QString& f : in.figureNumbers)
        figures << figureEntry(f);
    // The figures of the selected parts follow those chosen directly, and duplicates stay. An
    // empty one is skipped because figureEntry() would turn it into a lone "-".
    for (const Part& p : in.parts)
        for (const QString& f : p.figureNumbers)
            if (!f.isEmpty())
                figures << figureEntry(f);
    QStringList references = in.partReferences;
    for (const Part& p : in.parts)
        if (!p.reference.isEmpty())
            references << p.reference;
    out << QStringLiteral("Data information:");
    addBlock(out, QStringLiteral("-FIGNo       : "), groupEntries(figures, 9), kIndent15);
    addBlock(out, QStringLiteral("-PNC         : "), groupEntries(references, 7), kIndent15);
    return out;
}

// Copies the lists whole, however many candidates they hold; lines() decides later what is
// definite enough to print.
void SystemLog::takeSelection(const CommonData& data, Input& in)
{
    in.vins = data.vinList;
    in.catalogueCodes = data.catalogueCodeList;
    in.carNames = data.carNameList;
    in.modelCodes = data.frameModelList;
    in.framesFrom = data.frameNoFromList;
    in.framesTo = data.frameNoToList;
    in.productions = data.productionList;
    // The colour, trim and record-number lists and the figure and part
    // reference lists are filled by the vehicle input and the illustration
    // search; the common data names no members for them yet.
}

SystemLog::Input SystemLog::collect(const QString& logPath, const QEM_Exception& e)
{
    Input in;
    in.os = MiscUtil::getWindowsVersion();
    in.processor = MiscUtil::getProcessorName();
    in.memory = MiscUtil::getMemoryStatus();
    const QString absolute = QFileInfo(kaldor::resolvePath(logPath)).absoluteFilePath();
    // A path with a drive is cut after the colon, so "C:/log/syslog.txt" asks for the space of
    // "C:". A path without a colon is passed on whole.
    const int colon = absolute.indexOf(QLatin1Char(':'));
    MiscUtil::getDiskSpace(colon >= 0 ? absolute.left(colon + 1) : absolute, &in.freeBytes, &in.totalBytes);
    in.title = SystemProperties::getApplicationTitle();
    in.version = SystemProperties::getVersion();
    // An error can come before the application controller exists; screen and history then stay
    // empty.
    if (AppControllerBase* app = AppControllerBase::instance()) {
        in.screen = app->pool()->getLastHistoryName();
        in.history = app->pool()->historyText();
    }
    in.code = e.code;
    in.line = e.line;
    in.file = e.file;
    takeSelection(*CommonData::instance(), in);
    return in;
}

int SystemLog::write(const QString& path, const QEM_Exception& e)
{
    QFile file(kaldor::resolvePath(path));
    // The file is opened before anything is collected, so a failure returns without querying the
    // system. Opening also truncates: the old report is gone from here on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    // The report is built completely and then written in one go. The file is not opened in text
    // mode, so each line ends in a plain line feed on every platform.
    QByteArray bytes;
    for (const QString& line : lines(collect(path, e)))
        bytes += kaldor::encode8(line) + '\n';
    file.write(bytes);
    file.close();
    return 0;
}
