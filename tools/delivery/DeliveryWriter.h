// The writer of receiver-box deliveries in their real form: zip archives
// (with the entry kinds a faulty or hostile archive may hold), the send
// list templist.dat with its 65-byte records, and the generation files
// that hold the info file, the send list and data.zip.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kaldor::delivery {

struct ZipEntry {
    QByteArray name;            // as stored (Shift-JIS unless utf8)
    QByteArray data;
    bool utf8 = false;          // sets the entry's UTF-8 name flag
    bool symlink = false;       // a Unix link entry whose target is data
    bool directory = false;     // a folder entry (name ends with "/")
    bool badCrc = false;        // stored with a wrong CRC
    int level = 1;              // deflate level; 0 stores
    // Entries as other zip tools write them: the entry is stored, then its
    // method field is set to method (12 bzip2, 99 AES, ...) and, with
    // encrypted, its encryption flag. data is then taken as the packed bytes.
    int method = -1;
    bool encrypted = false;
};

// Writes the archive; false when it cannot be written.
bool writeZip(const QString& path, const QList<ZipEntry>& entries);

// One record of the send list: the path in characters 0-39 (blank
// padded), the size right-aligned in characters 30-48, blanks up to 63 and
// CR LF: 65 bytes. A path longer than 30 characters spills into the size.
QByteArray sendListRecord(const QString& path, qint64 size);

struct DeliveredFile {
    QString sendPath;           // "/frame/A.DAT", as the send list gives it
    QByteArray content;
};

struct Generation {
    QString folder;             // the folder of the members inside the file ("001")
    QString infoName = QStringLiteral("info.ini");
    int number = 1;
    int sedaiMax = 3;
    QString date;               // "yyyyMMdd"
    QString updateCount = QStringLiteral("xxx");
    QList<DeliveredFile> files;
    // data.zip entries beyond those of the files (faults, extra files).
    QList<ZipEntry> extraDataEntries;
    // Send-list records beyond those of the files.
    QList<QByteArray> extraRecords;
    bool withSendList = true;
    bool withDataZip = true;
};

// The data.zip entry name of a send-list path (its place below the data folder).
QString dataEntryName(const QString& sendPath);
// The info file of a generation ("[Information]" with Number, SedaiMax,
// Date and UpdateCount).
QByteArray infoFile(const Generation& g);
// Writes the generation file (generation name + ".dat") at path.
bool writeGeneration(const QString& path, const Generation& g);

} // namespace kaldor::delivery
