// The group codes: whole-record reads and writes of the two group files.
#include "qem_src5.h"
#include "FileWrite.h"

#include "qem_src0.h"

#include <Codec.h>
#include <Paths.h>

#include <QByteArray>
#include <QDebug>
#include <QFile>

#include <memory>
#include <vector>

namespace {

using namespace qemgroup;

const char kCodeFile[] = "FL49";
const char kMemberFile[] = "FL48";

// The path of a group file; false with code 1000 when the table names none.
bool groupFile(const char* kind, QString* path)
{
    QString name;
    file_settings_getmstfilename(&name, QString::fromLatin1(kind), QString(), QString());
    if (name.isEmpty()) {
        QEM_SetErrorStatus(QEM_NOT_AVAILABLE, 0, QString());
        return false;
    }
    *path = kaldor::resolvePath(name);
    return true;
}

// Every whole record of the file as text; a missing file gives none.
bool readRecords(const char* kind, int length, QStringList* out)
{
    out->clear();
    QString path;
    if (!groupFile(kind, &path))
        return false;
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "qem_src5: cannot read" << path;
        return true;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() % length != 0)
        qDebug() << "qem_src5:" << path << "ends in a cut record of" << bytes.size() % length << "bytes";
    // Records are cut out by bytes and decoded one by one. The bound drops a cut tail: 500 bytes
    // at length 213 give the records at 0 and 213, and the last 74 bytes are left out.
    for (int at = 0; at + length <= bytes.size(); at += length)
        out->append(kaldor::decode8(bytes.mid(at, length)));
    return true;
}

// One file to be replaced. The list is only borrowed, so it must outlive the writeRecords call; a
// null list adds no bytes, just as an empty one does.
struct Records {
    const char* kind;
    int length;
    const QStringList* lines;
};

// Replaces the files by their records, each exactly length bytes, all of
// them or none.
bool writeRecords(std::initializer_list<Records> files)
{
    // This vector owns the replacements, while the list below only points at them. Holding them by
    // unique_ptr keeps those addresses valid when the vector grows.
    std::vector<std::unique_ptr<kaldor::FileReplacement>> out;
    QList<kaldor::FileReplacement*> all;
    for (const Records& f : files) {
        QString path;
        // Nothing has been committed at this point, so a second file without a name also keeps the
        // first one from being replaced.
        if (!groupFile(f.kind, &path))
            return false;
        QByteArray bytes;
        if (f.lines)
            for (const QString& line : *f.lines)
                bytes += kaldor::encodeFixed(line, f.length);
        out.push_back(std::make_unique<kaldor::FileReplacement>(path));
        out.back()->write(bytes);
        all << out.back().get();
    }
    if (kaldor::FileReplacement::commitTogether(all))
        return true;
    // Only the first replacement with an error goes into the error record, with its target path as
    // the text.
    for (const auto& f : out)
        if (f->error() != 0) {
            qDebug().noquote() << "qem_src5:" << f->errorText();
            QEM_SetErrorStatus(WriteFailure, 0, f->target());
            break;
        }
    return false;
}

QString codeKey(const QString& code)
{
    // Brings a code to the width stored in the records: "A" becomes "A" and two blanks, "ABCD"
    // becomes "ABC". Without the padding, "A" would also match the start of "AB1".
    return code.left(CodeLength).leftJustified(CodeLength, QLatin1Char(' '));
}

// The first record whose code is the code's key; "" when none.
bool findRecord(const char* kind, int length, const QString& code, QString* line)
{
    // Emptied before the read, so the caller sees an empty text on failure as well as when no
    // record matches. The whole file is read on each call, and of several records with the same
    // code the first in the file wins.
    line->clear();
    QStringList records;
    if (!readRecords(kind, length, &records))
        return false;
    const QString key = codeKey(code);
    for (const QString& r : records)
        if (r.startsWith(key)) {
            *line = r;
            break;
        }
    return true;
}

} // namespace

extern "C" {

bool QEM_GetGroupLine(const QString& code, QString* line)
{
    QString found;
    const bool ok = findRecord(kCodeFile, GroupLineLength, code, &found);
    // The text is handed over even when the read failed. True with an empty text means that no
    // group has the code; false means that the file has no name in the table.
    if (line)
        *line = found;
    return ok;
}

bool QEM_GetGroupHinmeiCodes(const QString& code, QString* codes)
{
    QString found;
    const bool ok = findRecord(kMemberFile, MemberLineLength, code, &found);
    // An empty record gives an empty text here too, so a group without a member line needs no case
    // of its own.
    if (codes)
        *codes = found.mid(CodeLength);
    return ok;
}

bool QEM_GetGroupCodeLines(QStringList* lines)
{
    // Reading into a local list allows a null argument: the result then only tells whether the
    // file is set up.
    QStringList records;
    const bool ok = readRecords(kCodeFile, GroupLineLength, &records);
    if (lines)
        *lines = records;
    return ok;
}

bool QEM_PutGroupCodeLines(QStringList* lines) { return writeRecords({{kCodeFile, GroupLineLength, lines}}); }

bool QEM_GetGroupMemberLines(QStringList* lines)
{
    QStringList records;
    const bool ok = readRecords(kMemberFile, MemberLineLength, &records);
    if (lines)
        *lines = records;
    return ok;
}

bool QEM_PutGroupMemberLines(QStringList* lines) { return writeRecords({{kMemberFile, MemberLineLength, lines}}); }

bool QEM_PutGroupLines(QStringList* groups, QStringList* members)
{
    // Both files must go through one writeRecords call. Calling the two single exports in turn
    // could leave a new group file beside an old member file.
    return writeRecords({{kCodeFile, GroupLineLength, groups}, {kMemberFile, MemberLineLength, members}});
}

bool QEM_GetGroupList(const QString& key, QStringList* lines)
{
    QStringList records;
    const bool ok = readRecords(kCodeFile, GroupLineLength, &records);
    QStringList matching;
    const QString wanted = key.left(KeyLength).leftJustified(KeyLength, QLatin1Char(' '));
    // A blank key would equal the empty places among the catalogue keys and match nearly every
    // group, so it gives an empty list.
    if (!wanted.trimmed().isEmpty())
        for (const QString& r : records) {
            const QString keys = r.mid(CodeLength + NameLength);
            // Keys are compared place by place, place i starting at character 63 + 3 * i of the
            // line. With "ABC" and "DEF" side by side, "BCD" is therefore not found.
            for (int i = 0; i < KeyCount; ++i)
                if (keys.mid(i * KeyLength, KeyLength) == wanted) {
                    matching << r;
                    // A group that holds the key twice is still listed once.
                    break;
                }
        }
    if (lines)
        *lines = matching;
    return ok;
}

} // extern "C"
