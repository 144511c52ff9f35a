// The vehicle information input: the vehicle files that F11 calls and F12
// saves under "../SAVE/", in their TXT and CSV forms.
#include "G3010XCtrl.h"
#include "G3010XShared.h"

#include "ScreenTexts.h"
#include "WindowBase.h"

#include "CommonData.h"

#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src2.h"

#include "Codec.h"
#include "Dialogs.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using g3010x::kCodePattern;
using g3010x::kFeatureCount;

// TXT widths of the 33 values of a vehicle file.
constexpr int kTxtWidths[] = {17, 7, 7, 6, 20, 3, 4, 30, 4, 2};
constexpr int kTxtLength = 225;
constexpr int kCsvValues = 33;

// The year and month of a registration date kept as "YYYYMM" or "YYYY";
// both empty for any other length.
void splitRegistrationDate(const QString& date, QString* year, QString* month)
{
    if (date.size() == 6) {
        *year = date.left(4);
        *month = date.right(2);
    } else if (date.size() == 4) {
        *year = date;
    }
}

} // namespace

// ---- reading vehicle files ------------------------------------------------------------------

void G3010XCtrl::callVehicleFile()
{
    CommonData* data = CommonData::instance();
    inputState = StateFileCall;
    selectListFile();
    const QString path = data->vehicleFilePath;
    if (path.isEmpty())
        return;
    // Refused before the screen lets go of its vehicle.
    if (refusedAsVehicleFile(path)) {
        data->vehicleFilePath.clear();
        return;
    }
    resetScreen(true);
    data->vehicleFilePath = path;
    const QString ending = path.right(3).toUpper();
    bool read = false;
    if (ending == QLatin1String("CSV"))
        read = readVehicleCsvFile();
    else if (ending == QLatin1String("TXT"))
        read = readVehicleTxtFile();
    else
        showMessage(QStringLiteral("ME301006"));
    if (read)
        runLinkHandover();
}

void G3010XCtrl::showFileError(const QString& id, const QString& path)
{
    const QString text = WindowBase::fillMessage(ScreenTexts::current().message(id), QDir::toNativeSeparators(path),
                                                  QString(), QString(), QString());
    QWidget* parent = getWindowBase() ? static_cast<QWidget*>(getWindowBase()->getWindow()) : nullptr;
    kaldor::Dialogs::critical(parent, id, getScreenTitle(), text);
    showMessage(id, QDir::toNativeSeparators(path));
}

bool G3010XCtrl::refusedAsVehicleFile(const QString& path)
{
    // Opening a pipe would wait for a writer, a device may never end.
    const QFileInfo info(kaldor::resolvePath(path));
    if (!info.exists() || info.isFile())
        return false;
    showFileError(QStringLiteral("ME301020"), path);
    return true;
}

QByteArray G3010XCtrl::readFirstLines(const QString& path, int maxBytes, bool* twoLines, bool* ok)
{
    *ok = false;
    *twoLines = false;
    QFile f(kaldor::resolvePath(path));
    if (!f.exists() || refusedAsVehicleFile(path))
        return QByteArray();
    if (!f.open(QIODevice::ReadOnly)) {
        // A vehicle file that is there but cannot be read: say so and stay.
        showFileError(QStringLiteral("ME301020"), path);
        return QByteArray();
    }
    *ok = true;
    QByteArray line = f.readLine(maxBytes + 1);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QByteArray second = f.readLine(maxBytes + 1);
    while (second.endsWith('\n') || second.endsWith('\r'))
        second.chop(1);
    *twoLines = !second.isEmpty();
    return line;
}

bool G3010XCtrl::clerkTextFits(const QString& text)
{
    const int refused = kaldor::clerkTextRefused(text);
    if (refused < 0)
        return true;
    const int n = text.at(refused).isHighSurrogate() ? 2 : 1;
    showMessage(QStringLiteral("ME301023"), text.mid(refused, n));
    return false;
}

bool G3010XCtrl::isFileNameCode(const QString& value)
{
    static const QRegularExpression code(QStringLiteral("^%1$").arg(QLatin1String(kCodePattern)));
    return code.match(value).hasMatch();
}

// A designation written with its frame serial keeps the blanks that pad the
// designation; apart from them it is a code like the others.
bool G3010XCtrl::isDesignationCode(const QString& value)
{
    return isFileNameCode(QString(value).remove(QLatin1Char(' ')));
}

bool G3010XCtrl::takeVehicleValues(const QStringList& values)
{
    if (inputState == 12 || inputState == StateRecall)
        resetScreen(true);
    QString serial = values.value(2).trimmed();
    if (serial.startsWith(QLatin1Char('@')))
        serial.remove(QLatin1Char('@'));
    const QString designation = values.value(0).trimmed();
    const QString prefix = values.value(1).trimmed();
    const QString catalogue = values.value(3).trimmed();
    if (!isDesignationCode(designation) || !isFileNameCode(prefix) || !isFileNameCode(serial)
        || !isFileNameCode(catalogue)) {
        showMessage(QStringLiteral("ME301006"));
        return false;
    }
    linkModelField = designation;
    linkFramePrefix = prefix;
    linkFrameSerial = serial;
    linkCatalogCode = catalogue;
    linkModelCode = values.value(4).trimmed();
    linkColourCode = values.value(5).trimmed();
    linkTrimCode = values.value(6).trimmed();
    linkMemo = values.value(7).trimmed();
    linkRegistrationDate = values.value(8) + values.value(9);
    linkFeatureList.clear();
    for (int i = 10; i < kCsvValues; ++i)
        linkFeatureList << values.value(i);
    return true;
}

bool G3010XCtrl::readVehicleTxtFile()
{
    bool twoLines = false, ok = false;
    const QByteArray line = readFirstLines(CommonData::instance()->vehicleFilePath, 300, &twoLines, &ok);
    if (!ok)
        return false;
    // The widths are bytes of the file's codec.
    if (line.size() != kTxtLength || twoLines) {
        showMessage(QStringLiteral("ME301006"));
        return false;
    }
    QStringList values;
    int pos = 0;
    for (int w : kTxtWidths) {
        values << kaldor::decodeClerkText(line.mid(pos, w));
        pos += w;
    }
    for (int i = 0; i < kFeatureCount; ++i) {
        const int w = i < 2 ? 10 : 5;
        values << kaldor::decodeClerkText(line.mid(pos, w));
        pos += w;
    }
    return takeVehicleValues(values);
}

bool G3010XCtrl::splitCsvLine(const QString& line, QStringList* values)
{
    // Each value stands in double quotes; a quote inside a value is doubled.
    // A quote that is neither doubled nor followed by the comma or the line
    // end belongs to the value, so files written before quotes were doubled
    // read as they always did.
    values->clear();
    int i = 0;
    const int n = int(line.size());
    while (values->size() < kCsvValues) {
        if (i >= n || line.at(i) != QLatin1Char('"'))
            return false;
        ++i;
        QString value;
        bool closed = false;
        while (i < n) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('"')) {
                if (i + 1 >= n || line.at(i + 1) == QLatin1Char(',')) {
                    closed = true;
                    ++i;
                    break;
                }
                if (line.at(i + 1) == QLatin1Char('"'))
                    ++i;
            }
            value += c;
            ++i;
        }
        if (!closed)
            return false;
        *values << value;
        if (values->size() < kCsvValues) {
            if (i >= n || line.at(i) != QLatin1Char(','))
                return false;
            ++i;
        }
    }
    return true;
}

bool G3010XCtrl::readVehicleCsvFile()
{
    bool twoLines = false, ok = false;
    const QString line =
        kaldor::decodeClerkText(readFirstLines(CommonData::instance()->vehicleFilePath, 1000, &twoLines, &ok));
    if (!ok)
        return false;
    QStringList values;
    if (twoLines || !splitCsvLine(line, &values)) {
        showMessage(QStringLiteral("ME301006"));
        return false;
    }
    return takeVehicleValues(values);
}

// ---- writing vehicle files ------------------------------------------------------------------

QString G3010XCtrl::formatListLine()
{
    QString year, month;
    splitRegistrationDate(linkRegistrationDate, &year, &month);
    QString* members[] = {&linkModelField, &linkFramePrefix, &linkFrameSerial, &linkCatalogCode, &linkModelCode,
                          &linkColourCode, &linkTrimCode, &linkMemo, &year, &month};
    // Widths in bytes of the vehicle file's codec.
    auto pad = [](const QString& text, int width) {
        return kaldor::decodeClerkText(kaldor::encodeClerkTextFixed(text, width));
    };
    QString line;
    for (int i = 0; i < 10; ++i) {
        *members[i] = pad(*members[i], kTxtWidths[i]);
        line += *members[i];
    }
    for (int i = 0; i < kFeatureCount; ++i)
        line += pad(linkFeatureList.value(i), i < 2 ? 10 : 5);
    return line;
}

QString G3010XCtrl::formatCsvLine() const
{
    QString year, month;
    splitRegistrationDate(linkRegistrationDate, &year, &month);
    QStringList values = {linkModelField, linkFramePrefix, linkFrameSerial, linkCatalogCode, linkModelCode,
                          linkColourCode, linkTrimCode, linkMemo, year, month};
    for (int i = 0; i < kFeatureCount; ++i)
        values << linkFeatureList.value(i);
    for (int i = 0; i < 2; ++i)
        if (values.at(i).trimmed().isEmpty())
            values[i].clear();
    QStringList quoted;
    for (QString v : qAsConst(values))
        quoted << QLatin1Char('"') + v.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

void G3010XCtrl::selectListFile()
{
    CommonData* data = CommonData::instance();
    const QString folder = kaldor::resolvePath(QStringLiteral("../SAVE/"));
    const QString kind = QCoreApplication::translate("G3010XCtrl", "保存ファイル", ":F");
    if (inputState == StateFileCall) {
        const QString path = kaldor::Dialogs::getOpenFileName(
            nullptr, QStringLiteral("openFileDialog"), QCoreApplication::translate("G3010XCtrl", "ファイルを開く", ":F"),
            folder, kind + QStringLiteral(" (*.csv *.txt)"));
        if (!path.isEmpty())
            data->vehicleFilePath = path;
        return;
    }
    const QString txtFilter = kind + QStringLiteral(" (*.txt)");
    QString selected;
    QString path = kaldor::Dialogs::getSaveFileName(
        nullptr, QStringLiteral("saveFileDialog"), QCoreApplication::translate("G3010XCtrl", "名前を付けて保存", ":F"),
        folder, kind + QStringLiteral(" (*.csv);;") + txtFilter, &selected);
    if (path.isEmpty())
        return;
    if (selected.contains(QLatin1String("*.txt"))) {
        if (path.right(4).toUpper() != QLatin1String(".TXT"))
            path += QStringLiteral(".txt");
    } else if (path.right(4).toUpper() != QLatin1String(".CSV")) {
        path += QStringLiteral(".csv");
    }
    // What the file's codec cannot keep is refused, never replaced.
    if (!clerkTextFits(formatCsvLine()))
        return;
    const QString line = path.right(3).toUpper() == QLatin1String("TXT") ? formatListLine() : formatCsvLine();
    // The file is replaced whole: one that cannot be written keeps its old
    // contents (a new name leaves no file), the box says so, and the screen
    // stays as it is.
    QString error;
    if (!kaldor::replaceFile(path, kaldor::encodeClerkText(line), &error)) {
        qWarning("%s", qPrintable(error));
        showFileError(QStringLiteral("ME301021"), path);
    }
}
