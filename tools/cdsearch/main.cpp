// cdsearch: prints the records of a key range of a catalogue data file.
//
//   cdsearch [--engine 1|2] --data FILE --index STEM --reclen N --keyoff N
//            --keylen N [--keytype c|m|l] [--indextype B|F|A]
//            --from KEY --to KEY [--raw | --hex]
//
// Each record found goes to standard output on a line of its own, nothing
// else; exit 0. A record is shown decoded from the catalogue's Shift-JIS
// into UTF-8 for the terminal; --raw writes its bytes as they are, --hex
// their lowercase hex digits. An engine
// code prints "error CODE: TEXT" on standard error and exits 2; a bad command
// line exits 64 with the usage text.
#include <cstdio>
#include <cstring>
#include <vector>

#include <QByteArray>
#include <QString>

#include "Codec.h"
#include "qem_dbl.h"
#include "qem_dbl2.h"

namespace {

constexpr int kUsageExit = 64;
constexpr int kEngineExit = 2;

const char kUsage[] =
    "usage: cdsearch [--engine 1|2] --data FILE --index STEM --reclen N --keyoff N --keylen N\n"
    "                [--keytype c|m|l] [--indextype B|F|A] --from KEY --to KEY [--raw | --hex]\n"
    "  Prints every record whose key lies in KEY ... KEY, one a line, decoded from Shift-JIS\n"
    "  for the terminal (--raw: its bytes as they are, --hex: in hex digits).\n"
    "  Keys are text, filled with blanks to the key length. Engine 1 is qem_dbl (index\n"
    "  STEM1 ... STEM5, \".acd\" form), engine 2 qem_dbl2 (2048-byte sectors).\n";

int usage(const char* problem)
{
    if (problem)
        std::fprintf(stderr, "cdsearch: %s\n", problem);
    std::fputs(kUsage, stderr);
    return kUsageExit;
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
    const char* from = nullptr;
    const char* to = nullptr;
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
        } else if (std::strcmp(opt, "--indextype") == 0) {
            if (std::strlen(value) != 1)
                return usage("--indextype takes one character");
            indexType = value[0];
        } else if (std::strcmp(opt, "--from") == 0) {
            from = value;
        } else if (std::strcmp(opt, "--to") == 0) {
            to = value;
        } else {
            return usage("unknown option");
        }
    }
    if (!data || !index || !haveRecordLength || !haveKeyOffset || !haveKeyLength || !from || !to)
        return usage("--data, --index, --reclen, --keyoff, --keylen, --from and --to are needed");
    if (keyLength < 1 || keyLength > 2048)
        return usage("--keylen is out of range");

    // Keys in the catalogue's 8-bit form, filled with blanks.
    QByteArray keyFrom = kaldor::encode8(QString::fromUtf8(from));
    QByteArray keyTo = kaldor::encode8(QString::fromUtf8(to));
    if (keyFrom.size() > keyLength || keyTo.size() > keyLength)
        return usage("a key is longer than --keylen");
    keyFrom.append(QByteArray(keyLength - keyFrom.size(), ' '));
    keyTo.append(QByteArray(keyLength - keyTo.size(), ' '));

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
