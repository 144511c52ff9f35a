/*
 * Builds a small text file of key=value lines about the vehicle and catalogue data in use, and
 * replaces the previous one on disk. Control runs one way: write() picks up the common data and
 * the application settings, lines() turns them into text with dataText() supplying the Date value,
 * and writeFile() encodes and stores the result. Nothing is remembered between calls, so each
 * write starts again from the current data.
 */
#include "HardCopyFile.h"

#include "AppSettings.h"
#include "CommonData.h"
#include "EnvSettings.h"
#include "FileSettings.h"
#include "SystemProperties.h"

#include <Codec.h>
#include <Paths.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char kHardCopyPath[] = "../TEMP/HARDCOPY.PRN";

// The element of a list that holds exactly one, else "".
QString single(const QStringList& list)
{
    return list.size() == 1 ? list.first() : QString();
}

// A missing field gives an empty string instead of an out-of-range access, so a short data-set
// value still yields a path, only with blank parts. n must not be negative.
QString field(const QStringList& fields, int n)
{
    return n < fields.size() ? fields.at(n).trimmed() : QString();
}

} // namespace

QString HardCopyFile::dataText(const CommonData& data, const CEnvSettings& settings)
{
    // None or several catalogue codes give an empty text, which lines() then pads to six blanks.
    if (data.catalogueCodeList.size() != 1)
        return QString();
    QString text;
    FileSettings::on(&settings).hardCopyAreaMessage(&text);
    if (data.cdNumberList.isEmpty())
        return text;

    const QString component = data.cdNumberList.first();
    QString date;
    // QZ replaces the chosen component only when the check for that component fails and a QZ set
    // is present. Its date comes from a different file and is looked up under Information, not
    // CD_label.
    if (!settings.getDatasetCheck(component) && settings.hasQZDataset()) {
        const QStringList f = settings.getDatasetValue(QStringLiteral("QZ"), -1, true).split(QLatin1Char(','));
        const CEnvSettings info(field(f, 1) + QStringLiteral(":/kaldor/qemdata/info.ini"));
        date = info.getValue(QStringLiteral("Date"), QStringLiteral("Information"));
        text += QStringLiteral(" - QZ");
    } else {
        const QStringList f = settings.getDatasetValue(component, -1, true).split(QLatin1Char(','));
        // The third field decides where the date file is looked for: "E,D,CD" leads to
        // E:/cdinfo.ini through the first field, while a kind other than CD or SV takes the second
        // field, D.
        const QString kind = field(f, 2);
        QString path;
        if (kind == QLatin1String("CD")) {
            path = field(f, 0) + QStringLiteral(":/cdinfo.ini");
        } else if (kind == QLatin1String("SV")) {
            path = field(f, 0) + QStringLiteral(":cdinfo.ini");
        } else {
            // The hard-disk copy of the set: the data folder of the package
            // and of the current area.
            QString message, areaFolder = QStringLiteral("JP/");
            // "JP/" stays in force if the call sets no other folder. The value must end in a slash
            // because the component is appended directly. The message is not used here.
            FileSettings::on(&settings).cdRequestMessage(&message, &areaFolder);
            const QString root = settings.isDomesticPackage() ? QStringLiteral("/kaldor") : QStringLiteral("/VEDAZUV3");
            path = field(f, 1) + QStringLiteral(":") + root + QStringLiteral("/qemdata/") + areaFolder + component
                   + QStringLiteral("/cdinfo.ini");
        }
        const CEnvSettings info(path);
        date = info.getValue(QStringLiteral("Date"), QStringLiteral("CD_label"));
        text += QStringLiteral(" - ") + component;
    }
    // A date of 20240315 becomes " (2024/03/15)". An empty date gives " (//)", since mid() past
    // the end returns an empty string.
    text += QStringLiteral(" (") + date.mid(0, 4) + QLatin1Char('/') + date.mid(4, 2) + QLatin1Char('/')
            + date.mid(6, 2) + QLatin1Char(')');
    return text;
}

QStringList HardCopyFile::lines(const CommonData& data, const CEnvSettings& settings)
{
    QStringList out;
    out << (settings.getPrinter() ? QStringLiteral("printsize=1") : QStringLiteral("printsize=2"));
    out << QStringLiteral("program=") + SystemProperties::getVersion();
    out << QStringLiteral("Date=") + dataText(data, settings).leftJustified(6, QLatin1Char(' '));

    if (data.cdNumberList.isEmpty()) {
        out << QStringLiteral("VIN=") << QStringLiteral("ModelName=") << QStringLiteral("ModelFrameNo=")
            << QStringLiteral("Production=");
    } else {
        const QString joined = data.catalogueText8List.size() == 1
                                   ? single(data.catalogueText5List) + QLatin1Char('-') + single(data.catalogueText6List)
                                   : QString();
        out << QStringLiteral("VIN=") + single(data.vinList);
        out << QStringLiteral("ModelName=") + single(data.catalogueCodeList).leftJustified(20, QLatin1Char(' '))
                   + QLatin1Char('(') + joined + QLatin1Char(' ') + single(data.carNameList) + QLatin1Char(')');
        // The widths are minimums: leftJustified() pads short values but does not cut long ones,
        // so a longer value shifts the rest of the line to the right.
        out << QStringLiteral("ModelFrameNo=") + single(data.frameModelList).leftJustified(20, QLatin1Char(' '))
                   + QLatin1Char('(') + single(data.frameNoFromList).leftJustified(7, QLatin1Char(' '))
                   + QLatin1Char('-') + single(data.frameNoToList).leftJustified(7, QLatin1Char(' '))
                   + QLatin1Char(')');
        out << QStringLiteral("Production=") + single(data.productionList);
    }
    if (!data.errorCode.isEmpty())
        out << QStringLiteral("ErrorCode=") + data.errorCode;
    return out;
}

bool HardCopyFile::writeFile(const QString& path, const QStringList& lines)
{
    // Resolved once, so that the write and the removal of a stale file act on the same path.
    const QString real = kaldor::resolvePath(path);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += kaldor::encode8(line) + '\n';
    // Written anew with every change of the vehicle: replaced whole, but not
    // flushed to the disk each time.
    if (kaldor::writeFileReplacing(real, bytes))
        return true;
    // A stale file would print another vehicle's data with the next hard copy.
    if (QFileInfo::exists(real) && !QFile::remove(real))
        qWarning("HARDCOPY: stale %s could not be removed", qPrintable(real));
    return false;
}

void HardCopyFile::write()
{
    // The cast is not checked at run time: this object must be the HardCopyFile base of a
    // CommonData. The protected constructor keeps anyone from making one on its own.
    const CommonData& data = static_cast<const CommonData&>(*this);
    if (!writeFile(QString::fromLatin1(kHardCopyPath), lines(data, appSettings())))
        qWarning("HARDCOPY: %s could not be written", kHardCopyPath);
}
