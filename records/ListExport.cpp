// The export fields of the saved-data record and the writer of the export
// files over them.
#include "ListExport.h"

#include "G501310Record.h"
#include "QemException.h"

#include <Codec.h>
#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kSource = QStringLiteral("CG501310");

// Indexes into the record's export fields: 0 holds the path without its ending, 1 the composed
// file text, 2 to 19 one line and 20 to 112 the header. Fields 0 and 1 serve both files in turn.
enum {
    FieldStem = 0,
    FieldText = 1,
    FirstLineField = 2,
    LastLineField = 19,
    FirstHeadField = 20,
    LastHeadField = 112,
    MaxExportNumber = 99999
};

// Widths of the header record's fields 20 ... 112.
QList<int> headWidths()
{
    // The list must hold one width for each header field: 11 + 21 + 15 + 45 + 1 = 93, which is 20
    // to 112. The widths add up to 89 + 105 + 69 + 255 + 8 = 526 bytes, so a changed width shifts
    // all fields after it.
    QList<int> w = {8, 20, 20, 4, 4, 2, 4, 3, 4, 10, 10};
    for (int i = 0; i < 21; ++i)
        w << 5;
    w << 20 << 4 << 8 << 4 << 3 << 1 << 4 << 8 << 1 << 1 << 1 << 3 << 1 << 1 << 9;
    for (int i = 0; i < 15; ++i)
        w << 14 << 2 << 1;
    w << 8;
    return w;
}

QString fit(const QString& text, int width) { return kaldor::padToBytes(text, width); }

// The number of a file name "nnnnn.*", 0 when the name does not begin with
// five digits.
int numberOf(const QString& fileName)
{
    if (fileName.size() < 5)
        return 0;
    bool ok = false;
    const int n = fileName.left(5).toInt(&ok);
    // toInt() also accepts a sign, so the first character is tested as well and "+1234.NYU" gives
    // 0. The name "00000" gives 0 too and is treated as having no number.
    return ok && fileName.at(0).isDigit() ? n : 0;
}

QString numberText(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// The vehicle name in a saved car name: the shortest leading part that
// reaches 20 bytes (the name is padded to 20 bytes before its period).
QString carNamePart(const QString& carName)
{
    // The count is in bytes, not characters: "ABC" with 17 blanks and a period after it stops at k
    // = 20 and gives "ABC", while two-byte characters reach the limit after ten. A name that stays
    // below 20 bytes is taken whole.
    for (int k = 1; k <= carName.size(); ++k) {
        if (kaldor::byteWidth(carName.left(k)) >= 20)
            return carName.left(k).trimmed();
    }
    return carName.trimmed();
}

// The model part has exactly 7 characters, which keeps the hyphen in the eighth place. FrameNoK
// "AB12" with FrameNo "@00123456" gives "AB12   -123456", since after a leading "@" only the last
// six characters count.
QString frameText(const SavedVehicleInfo& v)
{
    const QString model = v.FrameNoK.trimmed().left(7).leftJustified(7);
    QString serial = v.FrameNo;
    if (serial.startsWith(QLatin1Char('@')))
        serial = serial.right(6);
    return model + QLatin1Char('-') + serial.trimmed();
}

void fillHead(CG501310& rec, const SavedVehicleInfo& v)
{
    // All header fields are first filled with blanks to their widths, because the record keeps its
    // length only if the fields without a value are present too.
    const QList<int> widths = headWidths();
    for (int i = 0; i < widths.size(); ++i)
        rec.setExportField(FirstHeadField + i, fit(QString(), widths.at(i)));
    auto put = [&](int field, const QString& text) {
        rec.setExportField(field, fit(text, widths.at(field - FirstHeadField)));
    };
    put(21, v.Model);
    put(22, frameText(v));
    put(24, v.Year);
    put(25, v.Month);
    // The fifth character of the catalogue code goes in front of the first three, so "ABCDE"
    // becomes "EABC".
    put(26, v.CatalogCD.mid(4, 1) + v.CatalogCD.left(3));
    put(27, v.Color);
    put(28, v.Trim);
    put(52, carNamePart(v.CarName));
}

// Fields 2 ... 19 of one line.
void fillLine(CG501310& rec, int group, const QString& catalog, bool dealer, const QString& code,
              const QString& partNo, const QString& quantity, const QString& name)
{
    // The position in this array decides the field: entry i goes to field 2 + i, so the 18 entries
    // must stay in file order. Dealer lines differ from the others in the third and the ninth
    // entry.
    const QString fields[] = {
        fit(QStringLiteral("%1").arg(group, 3, 10, QLatin1Char('0')), 3),
        fit(catalog.left(1) + catalog.mid(4, 1), 2),
        dealer ? QStringLiteral("X") : QStringLiteral("0"),
        fit(code, 6),
        fit(partNo, 12),
        quantity,
        fit(QString(), 4),
        fit(QString(), 4),
        dealer ? QStringLiteral("1  ") : QStringLiteral("100"),
        fit(QString(), 25),
        fit(QString(), 4),
        fit(QString(), 4),
        fit(QString(), 10),
        fit(QString(), 45),
        fit(name, 60),
        fit(QString(), 71),
        fit(QString(), 20),
        fit(QString(), 2)};
    for (int i = 0; i <= LastLineField - FirstLineField; ++i)
        rec.setExportField(FirstLineField + i, fields[i]);
}

} // namespace

QString listExportFolder() { return QStringLiteral("..") + QStringLiteral("/HOZON/"); }

QString CG501310::nextExportNumber()
{
    // Files by modification time, newest first; the newest numbered header
    // file gives the number to go on from. A number is free when no export
    // file of either kind carries it; after 99999 the count starts again at
    // 00001.
    const QDir dir(kaldor::resolvePath(listExportFolder()));
    const QFileInfoList headers =
        dir.entryInfoList({QStringLiteral("*.NYU")}, QDir::Files | QDir::Hidden, QDir::Time);
    int last = 0;
    // Names without a usable number are passed over, so a foreign .NYU file that is newer does not
    // restart the count.
    for (const QFileInfo& fi : headers) {
        last = numberOf(fi.fileName());
        if (last > 0)
            break;
    }
    QSet<int> used;
    for (const QFileInfo& fi :
         dir.entryInfoList({QStringLiteral("*.NYU"), QStringLiteral("*.HIN")}, QDir::Files | QDir::Hidden)) {
        if (const int n = numberOf(fi.fileName()))
            used.insert(n);
    }
    QString number;
    for (int step = 1; step <= MaxExportNumber; ++step) {
        // Steps through all numbers once, beginning after the last one used: 41 leads to 42, and
        // 99999 leads to 99999 % 99999 + 1 = 1. The final step comes back to the last number
        // itself.
        const int candidate = (last + step - 1) % MaxExportNumber + 1;
        if (!used.contains(candidate)) {
            number = numberText(candidate);
            break;
        }
    }
    // With no number free the stem is emptied too, and writeExport refuses to write without a
    // stem.
    m_export[FieldStem] = number.isEmpty() ? QString() : listExportFolder() + number;
    return number;
}

void CG501310::composeExport(int kind)
{
    // The header text is built anew, while the line text grows with each call. Lines follow one
    // another without a separator, so a caller clears field 1 before the first line.
    if (kind == 1) {
        QString text;
        for (int i = FirstHeadField; i <= LastHeadField; ++i)
            text += m_export[i];
        m_export[FieldText] = text;
        return;
    }
    for (int i = FirstLineField; i <= LastLineField; ++i)
        m_export[FieldText] += m_export[i];
}

bool CG501310::writeExport(int kind)
{
    // An empty line text counts as success and creates no file; the header has no such exception.
    if (m_export[FieldText].isEmpty() && kind == 0)
        return true;
    const QString path = m_export[FieldStem] + (kind == 1 ? QStringLiteral(".NYU") : QStringLiteral(".HIN"));
    if (m_export[FieldStem].isEmpty())
        throw QEM_Exception(5023, __LINE__, kSource, path);
    // With a group the file lands with the saved entry, or not at all.
    switch (writeWhole(path, kaldor::encode8(m_export[FieldText]))) {
    case Written::Yes:
        return true;
    case Written::NotOpened:
        throw QEM_Exception(5023, __LINE__, kSource, path);
    case Written::NotWritten:
        // Without a file group a failed write is raised here. With one the caller only gets false,
        // as the group decides whether its files land.
        if (!m_files)
            throw QEM_Exception(5012, __LINE__, kSource, path);
        return false;
    }
    return false;
}

bool writeListExport(const QEM_PartNoInfoList& parts, const SavedVehicleInfo& vehicle, QString* exportNumber,
                     kaldor::FileGroupReplacement* files)
{
    CG501310 rec;
    rec.setFileGroup(files);
    const QString number = rec.nextExportNumber();
    if (exportNumber)
        *exportNumber = number;
    if (number.isEmpty())
        return false;

    fillHead(rec, vehicle);
    rec.composeExport(1);
    rec.writeExport(1);
    // Field 1 still holds the header text at this point, and composing a line appends to it.
    // Without clearing, the line file would begin with the header record.
    rec.setExportField(FieldText, QString());

    // One group number over the whole walk: it goes up whenever an exported
    // record's part-name code differs from the previous exported record's.
    int group = 0;
    bool first = true;
    QString previousCode;
    for (const QEM_PartNoInfo& info : parts) {
        if (info.entryKind == 2)
            continue;
        const int selection = info.selectionKind();
        if (selection != 1 && selection != 3)
            continue;
        const QString code = kaldor::decode8(info.partRecord, 6).trimmed();
        // Codes A, A, B, A give the groups 0, 0, 1, 2: only neighbours are compared, so a code
        // that returns later gets a new number.
        if (!first && code != previousCode)
            ++group;
        first = false;
        previousCode = code;
        if (selection == 1) {
            const QString partNo = kaldor::decode8(info.partRecord + 10, 12).trimmed();
            fillLine(rec, group, vehicle.CatalogCD, false, code, partNo, info.quantity,
                     info.partName.left(60).trimmed());
            rec.composeExport(0);
        } else if (info.braxiLookedUp) {
            // Each ticked dealer entry becomes a line of its own under the record's group and
            // code. value() reads a missing tick as false, so an entry without one is left out.
            for (int i = 0; i < info.braxiRecords.size(); ++i) {
                if (!info.braxiSelected.value(i))
                    continue;
                // The part number is cut from bytes 21 to 32 of the dealer record and the name
                // from bytes 120 to 179. The cut is made on the raw bytes before decoding, because
                // the offsets count bytes.
                const QByteArray& dealer = info.braxiRecords.at(i);
                fillLine(rec, group, vehicle.CatalogCD, true, code, kaldor::decode8(dealer.mid(21, 12)).trimmed(),
                         info.braxiQuantities.value(i), kaldor::decode8(dealer.mid(120, 60)).trimmed());
                rec.composeExport(0);
            }
        }
    }
    rec.writeExport(0);
    rec.setExportField(FieldText, QString());
    return true;
}
