// cdsearch: prints the records of a key range of a catalogue data file.
//
//   cdsearch [--engine 1|2] --data FILE --index STEM --reclen N --keyoff N
//            --keylen N [--keytype c|m|l] [--indextype B|F|A]
//            --from KEY --to KEY [--raw | --hex]
//   cdsearch --file ID [--catalogue CODE] [--ini DOZIRO.INI] --from KEY --to KEY
//            [--raw | --hex]
//
// With --file the data file and its index come from the data-file table for
// the settings file (./DOZIRO.INI by default; its folder counts as the program
// folder), and the record length and key from the id's layout; --reclen,
// --keyoff, --keylen and --keytype given as well override the layout. The
// catalogue's data set comes from its CD number in the catalogue list "F001".
// Keys of a binary key type are given as decimal numbers there.
// Each record found goes to standard output on a line of its own, nothing
// else; exit 0. A record is shown decoded from the catalogue's Shift-JIS
// into UTF-8 for the terminal; --raw writes its bytes as they are, --hex
// their lowercase hex digits. An engine
// code prints "error CODE: TEXT" on standard error and exits 2; a bad command
// line exits 64 with the usage text; settings that give no file exit 1.
#include <cstdio>
#include <cstring>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QString>

#include "AppSettings.h"
#include "Codec.h"
#include "EnvSettings.h"
#include "FileSettings.h"
#include "Layouts.h"
#include "Paths.h"
#include "QemException.h"
#include "qem_dbl.h"
#include "qem_dbl2.h"

namespace {

constexpr int kUsageExit = 64;
constexpr int kEngineExit = 2;
constexpr int kNoFileExit = 1;

const char kUsage[] =
    "usage: cdsearch [--engine 1|2] --data FILE --index STEM --reclen N --keyoff N --keylen N\n"
    "                [--keytype c|m|l] [--indextype B|F|A] --from KEY --to KEY [--raw | --hex]\n"
    "       cdsearch --file ID [--catalogue CODE] [--ini DOZIRO.INI] --from KEY --to KEY [--raw | --hex]\n"
    "  Prints every record whose key lies in KEY ... KEY, one a line, decoded from Shift-JIS\n"
    "  for the terminal (--raw: its bytes as they are, --hex: in hex digits).\n"
    "  Keys are text, filled with blanks to the key length. Engine 1 is qem_dbl (index\n"
    "  STEM1 ... STEM5, \".acd\" form), engine 2 qem_dbl2 (2048-byte sectors).\n"
    "  --file takes file, index, record length and key of a data-file id from the data-file\n"
    "  table of the settings file (default ./DOZIRO.INI); binary keys are decimal numbers.\n"
    "  Ids: ";

int usage(const char* problem)
{
    if (problem)
        std::fprintf(stderr, "cdsearch: %s\n", problem);
    std::fputs(kUsage, stderr);
    std::fprintf(stderr, "%s\n", layoutIds().toUtf8().constData());
    return kUsageExit;
}

int noFile(const QString& problem)
{
    std::fprintf(stderr, "cdsearch: %s\n", problem.toUtf8().constData());
    return kNoFileExit;
}

// A key of the command line in the file's form: text in the catalogue's
// 8-bit form filled with blanks, or for a binary key type with --file a
// decimal number in keyLength bytes. False when it does not fit.
bool keyBytes(const char* given, int keyLength, char keyType, bool number, QByteArray* key)
{
    if (number && (keyType == 'l' || keyType == 'm')) {
        bool ok = false;
        const qulonglong value = QByteArray(given).toULongLong(&ok);
        if (!ok || keyLength > 8 || (keyLength < 8 && value >> (8 * keyLength)) != 0)
            return false;
        key->resize(keyLength);
        for (int i = 0; i < keyLength; ++i) {
            const int shift = 8 * (keyType == 'l' ? i : keyLength - 1 - i);
            (*key)[i] = char((value >> shift) & 0xff);
        }
        return true;
    }
    *key = kaldor::encode8(QString::fromUtf8(given));
    if (key->size() > keyLength)
        return false;
    key->append(QByteArray(keyLength - key->size(), ' '));
    return true;
}

// The CD number of a catalogue in the catalogue list, "" when it is not there.
QString catalogueComponent(FileSettings& table, const QString& catalogue)
{
    const RecordLayout* list = recordLayout(QStringLiteral("F001"));
    const QString master = table.getmstfilename(QStringLiteral("F001"));
    if (!list || master.isEmpty())
        return QString();
    const QByteArray data = QFile::encodeName(kaldor::resolvePath(master));
    const QByteArray index = QFile::encodeName(kaldor::resolvePath(table.getIDXfilename(QStringLiteral("F001"))));
    const QByteArray key = kaldor::encodeFixed(catalogue.left(list->keyLength), list->keyLength, ' ');
    CdSearchSpec spec;
    std::memset(&spec, 0, sizeof spec);
    spec.dataFile = data.constData();
    spec.recordLength = list->recordLength;
    spec.keyOffset = list->keyOffset;
    spec.indexFile = index.constData();
    spec.indexType = 'B';
    spec.keyType = list->keyType;
    spec.keyLength = list->keyLength;
    spec.keyFrom = reinterpret_cast<const unsigned char*>(key.constData());
    spec.keyTo = spec.keyFrom;
    // One record is enough; a full buffer of two holds it.
    std::vector<unsigned char> buffer(size_t(2 * list->recordLength));
    int count = 0;
    const int rc = Cd_SearchToMemory(&spec, buffer.data(), int(buffer.size()), &count);
    if ((rc != 0 && rc != CD_E_BUFFER_FULL) || count < 1)
        return QString();
    constexpr int kCdNumberOffset = 91;
    return kaldor::fromSjis(reinterpret_cast<const char*>(buffer.data()) + kCdNumberOffset, 2).trimmed();
}

struct TableFiles {
    QByteArray data;
    QByteArray index;
};

// The files of the id for the settings file; "" in problem on success.
QString tableFiles(const QString& id, const QString& catalogue, const QString& iniPath, TableFiles* files)
{
    const QFileInfo ini(iniPath);
    if (!ini.isFile())
        return iniPath + QStringLiteral(": DOZIRO.INI not found");
    // The programs run in the program folder: its drives.ini and the
    // relative folders of the settings count from there.
    kaldor::setProgramDir(ini.absolutePath());
    QDir::setCurrent(ini.absolutePath());
    static CEnvSettings settings(ini.absoluteFilePath());
    setAppSettings(&settings);
    // The settings layer's own notes show only with [ENVSET] debug=1.
    if (settings.getValue(QStringLiteral("debug"), QStringLiteral("ENVSET")) != QLatin1String("1"))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.info=false\ndefault.warning=false"));
    try {
        FileSettings table = FileSettings::on(&settings);
        QString component;
        if (FileSettings::usesCatalogue(id))
            component = catalogueComponent(table, catalogue);
        const QString master = table.getmstfilename(id, catalogue, component);
        const QString index = table.getIDXfilename(id, catalogue, component);
        if (master.isEmpty() || index.isEmpty())
            return id + QStringLiteral(": no such file with these settings");
        files->data = QFile::encodeName(kaldor::resolvePath(master));
        files->index = QFile::encodeName(kaldor::resolvePath(index));
    } catch (const QEM_Exception& e) {
        return id + QStringLiteral(": the data-file table failed (code %1)").arg(e.getCode());
    }
    return QString();
}

bool toInt(const char* text, int* value)
{
    bool ok = false;
    const int v = QByteArray(text).toInt(&ok);
    if (ok)
        *value = v;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    int engine = 1;
    const char* data = nullptr;
    const char* index = nullptr;
    int recordLength = -1, keyOffset = -1, keyLength = -1;
    bool haveRecordLength = false, haveKeyOffset = false, haveKeyLength = false;
    char keyType = 'c', indexType = 'B';
    bool haveKeyType = false;
    const char* from = nullptr;
    const char* to = nullptr;
    const char* fileId = nullptr;
    const char* catalogue = nullptr;
    const char* ini = nullptr;
    bool hex = false;
    bool raw = false;

    for (int i = 1; i < argc; ++i) {
        const char* opt = argv[i];
        if (std::strcmp(opt, "--hex") == 0) {
            hex = true;
            continue;
        }
        if (std::strcmp(opt, "--raw") == 0) {
            raw = true;
            continue;
        }
        if (std::strncmp(opt, "--", 2) != 0)
            return usage("unexpected argument");
        if (i + 1 >= argc)
            return usage("an option lacks its value");
        const char* value = argv[++i];
        if (std::strcmp(opt, "--engine") == 0) {
            if (!toInt(value, &engine) || (engine != 1 && engine != 2))
                return usage("--engine takes 1 or 2");
        } else if (std::strcmp(opt, "--data") == 0) {
            data = value;
        } else if (std::strcmp(opt, "--index") == 0) {
            index = value;
        } else if (std::strcmp(opt, "--reclen") == 0) {
            if (!(haveRecordLength = toInt(value, &recordLength)))
                return usage("--reclen takes a number");
        } else if (std::strcmp(opt, "--keyoff") == 0) {
            if (!(haveKeyOffset = toInt(value, &keyOffset)))
                return usage("--keyoff takes a number");
        } else if (std::strcmp(opt, "--keylen") == 0) {
            if (!(haveKeyLength = toInt(value, &keyLength)))
                return usage("--keylen takes a number");
        } else if (std::strcmp(opt, "--keytype") == 0) {
            if (std::strlen(value) != 1)
                return usage("--keytype takes one character");
            keyType = value[0];
            haveKeyType = true;
        } else if (std::strcmp(opt, "--indextype") == 0) {
            if (std::strlen(value) != 1)
                return usage("--indextype takes one character");
            indexType = value[0];
        } else if (std::strcmp(opt, "--from") == 0) {
            from = value;
        } else if (std::strcmp(opt, "--to") == 0) {
            to = value;
        } else if (std::strcmp(opt, "--file") == 0) {
            fileId = value;
        } else if (std::strcmp(opt, "--catalogue") == 0) {
            catalogue = value;
        } else if (std::strcmp(opt, "--ini") == 0) {
            ini = value;
        } else {
            return usage("unknown option");
        }
    }
    TableFiles files;
    if (fileId) {
        if (data || index)
            return usage("--file takes the place of --data and --index");
        const RecordLayout* layout = recordLayout(QString::fromUtf8(fileId));
        if (!layout)
            return usage("no record layout is known for that --file id");
        if (FileSettings::usesCatalogue(QString::fromUtf8(fileId)) != (catalogue != nullptr))
            return usage(catalogue ? "that --file id takes no --catalogue" : "that --file id needs --catalogue");
        if (!from || !to)
            return usage("--from and --to are needed");
        if (!haveRecordLength)
            recordLength = layout->recordLength;
        if (!haveKeyOffset)
            keyOffset = layout->keyOffset;
        if (!haveKeyLength)
            keyLength = layout->keyLength;
        if (!haveKeyType)
            keyType = layout->keyType;
        haveRecordLength = haveKeyOffset = haveKeyLength = true;
    } else if (catalogue || ini) {
        return usage("--catalogue and --ini go with --file");
    }
    if (!fileId && (!data || !index || !haveRecordLength || !haveKeyOffset || !haveKeyLength || !from || !to))
        return usage("--data, --index, --reclen, --keyoff, --keylen, --from and --to are needed");
    if (keyLength < 1 || keyLength > 2048)
        return usage("--keylen is out of range");

    QByteArray keyFrom, keyTo;
    if (!keyBytes(from, keyLength, keyType, fileId != nullptr, &keyFrom)
        || !keyBytes(to, keyLength, keyType, fileId != nullptr, &keyTo))
        return usage("a key does not fit the key length");

    if (fileId) {
        static int appArgc = 1;
        static char* appArgv[] = {argv[0], nullptr};
        static QCoreApplication app(appArgc, appArgv);
        const QString problem = tableFiles(QString::fromUtf8(fileId), QString::fromUtf8(catalogue ? catalogue : ""),
                                           QString::fromUtf8(ini ? ini : "DOZIRO.INI"), &files);
        if (!problem.isEmpty())
            return noFile(problem);
        data = files.data.constData();
        index = files.index.constData();
    }

    CdSearchSpec spec;
    std::memset(&spec, 0, sizeof spec);
    spec.dataFile = data;
    spec.recordLength = recordLength;
    spec.keyOffset = keyOffset;
    spec.indexFile = index;
    spec.indexType = indexType;
    spec.keyType = keyType;
    spec.keyLength = keyLength;
    spec.keyFrom = reinterpret_cast<const unsigned char*>(keyFrom.constData());
    spec.keyTo = reinterpret_cast<const unsigned char*>(keyTo.constData());

    // Grow the buffer while the engine says it is too small.
    const int unit = recordLength > 0 ? recordLength : 1;
    long long records = 256;
    std::vector<unsigned char> buffer;
    int count = 0;
    int rc = 0;
    for (;;) {
        const long long bytes = records * unit;
        if (bytes > 0x7fffffffLL) {
            rc = CD_E_MEMORY;
            break;
        }
        buffer.assign(size_t(bytes), 0);
        rc = engine == 1 ? Cd_SearchToMemory(&spec, buffer.data(), int(bytes), &count)
                         : Cd_SearchToMemory2(&spec, buffer.data(), int(bytes), &count);
        if (rc != CD_E_BUFFER_FULL)
            break;
        records *= 4;
    }
    if (engine == 1)
        Cd_AllCloseHandle();
    if (rc != 0) {
        const char* text = engine == 1 ? Cd_GetErrorText(rc) : Cd_GetErrorText2(rc);
        const QByteArray shown = kaldor::fromSjis(text, -1).toUtf8();
        std::fprintf(stderr, "error %d: %s\n", rc, shown.constData());
        return kEngineExit;
    }

    static const char digits[] = "0123456789abcdef";
    std::vector<char> line;
    for (int i = 0; i < count; ++i) {
        const unsigned char* r = buffer.data() + size_t(i) * size_t(recordLength);
        line.clear();
        if (hex) {
            for (int k = 0; k < recordLength; ++k) {
                line.push_back(digits[r[k] >> 4]);
                line.push_back(digits[r[k] & 0x0f]);
            }
        } else if (raw) {
            line.insert(line.end(), r, r + recordLength);
        } else {
            const QByteArray shown = kaldor::fromSjis(reinterpret_cast<const char*>(r), recordLength).toUtf8();
            line.insert(line.end(), shown.constData(), shown.constData() + shown.size());
        }
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
