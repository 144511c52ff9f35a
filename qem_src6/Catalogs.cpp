/*
 * Scans the catalogue master file from start to end and collects code and car name of the records
 * that match a CD number. The plain file is preferred; if it is missing, its enciphered twin is
 * read and each record is deciphered before its fields are tested. Hits are appended, so the
 * caller's list keeps what it held.
 */
#include "Catalogs.h"

#include "QemLookup.h"
#include "qem_dbl.h"

#include <Codec.h>
#include <Paths.h>

#include <QFile>
#include <QFileInfo>

namespace qem6 {

namespace {
constexpr int kRecord = 110;
}

bool readCatalogs(const QString& cdNumber, bool includeHidden, const char* source, int line, QList<Catalog>* out)
{
    QString master;
    file_settings_getmstfilename(&master, QStringLiteral("F001"), QString(), QString());
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    QString name = master;
    QString path = kaldor::resolvePath(name);
    bool enciphered = false;
    // Only the last three characters change, so a name ending in "DAT" ends in "ACD" instead.
    if (!QFileInfo(path).isFile() && name.size() >= 3) {
        name = name.left(name.size() - 3) + QStringLiteral("ACD");
        path = kaldor::resolvePath(name);
        enciphered = true;
    }
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        qem::fail(CD_E_DATA_OPEN, source, line, name);

    // The two characters of the CD number in a zero-filled slot: an empty or
    // one-character number matches no catalogue.
    const QByteArray cd = kaldor::encodeFixed(cdNumber.left(2), 2, '\0');
    // Tested after the open, so a missing file is reported even for an empty number.
    if (cdNumber.isEmpty())
        return true;
    char record[kRecord];
    // A short read ends the loop, so a cut last record is ignored.
    while (file.read(record, kRecord) == kRecord) {
        if (enciphered) {
            unsigned char* u = reinterpret_cast<unsigned char*>(record);
            Cd_DecryptoExec(u, u, kRecord);
        }
        if (record[99] == '1' && !includeHidden)
            continue;
        if (record[91] != cd[0] || record[92] != cd[1])
            continue;
        out->append({kaldor::decode8(QByteArray(record + 23, 6)), kaldor::decode8(QByteArray(record + 3, 20))});
    }
    return true;
}

} // namespace qem6
