// Part-name codes: the code list with figure numbers, and the searches by
// code text and by the words of a name.
//
// Names are compared as decoded text, never as raw Shift-JIS bytes: a word
// found across the boundary of two double-byte characters is no match, and a
// half-width katakana is a character like any other.
#include "StepSearch.h"
#include "qem_src2.h"

#include "qem_src0.h"

#include <FileState.h>
#include <Paths.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>


#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char kSource[] = ".\\srch201";

// Part-name file "F008".
constexpr int kNameRecord = 66;
constexpr int kCodeBytes = 6;
constexpr int kNameOffset = 6;
constexpr int kNameBytes = 60;
constexpr int kNameFirstRecords = 100;   // 6,600 bytes, as much again at each 5013

// Part-name-code file "F041".
constexpr int kCodeRecord = 10;
constexpr int kFigureBytes = 4;
constexpr int kCodeOffset = 4;
constexpr int kCodeFirstRecords = 100;   // 1,000 bytes, as much again at each 5013

// State of the name scan of QEM_HinmeiCDKensaku2, kept from one scan to the
// next: the words of the last name text of two bytes or more, and the
// character of the last one-character name text.
QStringList g_scanWords;
QChar g_scanChar;

QString masterOf(const QString& kind, const QString& catalogue, const QString& component)
{
    QString master;
    file_settings_getmstfilename(&master, kind, catalogue, component);
    return master;
}

QString indexOf(const QString& kind, const QString& catalogue, const QString& component)
{
    QString index;
    file_settings_getIDXfilename(&index, kind, catalogue, component);
    return index;
}

// The name field of a part-name record as text: up to a NUL, at most 60
// bytes, blanks kept.
QString nameField(const char* record)
{
    return kaldor::decode8(qem::cString(record + kNameOffset, kNameBytes));
}

bool holdsAllWords(const QString& name, const QStringList& words)
{
    if (words.isEmpty())
        return false;
    for (const QString& w : words) {
        if (!name.contains(w))
            return false;
    }
    return true;
}

bool stateOf(const QString& path, kaldor::FileState* state)
{
    return kaldor::fileStateAt(QFile::encodeName(path).constData(), state);
}

// The part-name file as a name search last read it, kept for the next
// search: the code and name of every whole record, decoded, and the names
// once more as one UTF-8 text, each name followed by a NUL, for the
// substring search. It stays while the file is the same path in the same
// form (plain or enciphered) with the same device, inode, size, modification
// and change time, and the file codec is the same; any difference reads the
// file afresh. One file only: another file replaces it.
struct NameFile {
    QString path;                 // resolved
    bool enciphered = false;
    QByteArray codec;
    kaldor::FileState state;
    QByteArray rawCodes;          // the code bytes of every record, kCodeBytes each
    QStringList codes;            // decoded, all six bytes
    QStringList names;            // nameField() of every record
    QByteArray text;              // the names in UTF-8, each followed by a NUL
    std::vector<int> starts;      // where each name starts in text, and the end of text

    int records() const { return int(names.size()); }
    const char* rawCode(int i) const { return rawCodes.constData() + size_t(i) * kCodeBytes; }
};

NameFile g_nameFile;

// The decoded part-name file at path (resolved), read afresh when it is not
// the one kept. Throws 5001 with nameForError when the file cannot be read.
const NameFile& nameFile(const QString& path, bool enciphered, const QString& nameForError, int line)
{
    kaldor::FileState state;
    const bool present = stateOf(path, &state);
    const QByteArray codec = kaldor::fileCodecName();
    if (present && g_nameFile.path == path && g_nameFile.enciphered == enciphered && g_nameFile.codec == codec
        && g_nameFile.state == state)
        return g_nameFile;

    g_nameFile = NameFile();
    QFile file(path);
    if (!present || !file.open(QIODevice::ReadOnly))
        qem::throwLookup(CD_E_DATA_OPEN, kSource, line, nameForError);
    QByteArray all = file.readAll();
    file.close();

    NameFile loaded;
    const int count = int(all.size() / kNameRecord);   // a short last record is not read
    loaded.rawCodes.reserve(qsizetype(count) * kCodeBytes);
    loaded.codes.reserve(count);
    loaded.names.reserve(count);
    loaded.starts.reserve(size_t(count) + 1);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(all.data());
    for (int i = 0; i < count; ++i) {
        unsigned char* record = bytes + size_t(i) * kNameRecord;
        if (enciphered)
            Cd_DecryptoExec(record, record, kNameRecord);
        const char* r = reinterpret_cast<const char*>(record);
        const QString name = nameField(r);
        loaded.rawCodes.append(r, kCodeBytes);
        loaded.codes.append(kaldor::decode8(QByteArray(r, kCodeBytes)));
        loaded.names.append(name);
        loaded.starts.push_back(int(loaded.text.size()));
        loaded.text += name.toUtf8();
        loaded.text += '\0';
    }
    loaded.starts.push_back(int(loaded.text.size()));
    loaded.path = path;
    loaded.enciphered = enciphered;
    loaded.codec = codec;
    loaded.state = state;
    g_nameFile = std::move(loaded);
    return g_nameFile;
}

// Calls found(i) in file order for every record i whose name holds every
// needle (no needle: no record). Only records in whose name the UTF-8 form of
// the longest needle occurs are looked at: UTF-8 keeps character boundaries,
// so a match of the bytes is a match of the characters, and the decoded name
// of each such record then decides. A needle with a surrogate has no exact
// UTF-8 form: then every record is looked at.
template <class Found>
void eachNameHolding(const NameFile& file, const QStringList& needles, Found found)
{
    if (needles.isEmpty())
        return;
    const QString* longest = &needles.first();
    bool surrogate = false;
    for (const QString& n : needles) {
        if (n.size() > longest->size())
            longest = &n;
        for (QChar c : n)
            surrogate = surrogate || c.isSurrogate();
    }
    const QByteArray probe = longest->toUtf8();
    if (surrogate || probe.isEmpty()) {
        for (int i = 0; i < file.records(); ++i)
            if (holdsAllWords(file.names.at(i), needles))
                found(i);
        return;
    }
    const char* text = file.text.constData();
    const size_t end = size_t(file.text.size());
    size_t at = 0;
    while (at < end) {
        const void* hit = ::memmem(text + at, end - at, probe.constData(), size_t(probe.size()));
        if (!hit)
            break;
        const int offset = int(static_cast<const char*>(hit) - text);
        const int i = int(std::upper_bound(file.starts.begin(), file.starts.end(), offset) - file.starts.begin()) - 1;
        if (holdsAllWords(file.names.at(i), needles))
            found(i);
        at = size_t(file.starts[size_t(i) + 1]);
    }
}

// Reads a whole file of the data folder; throws 5001 with the file's name
// when it cannot be opened.
QByteArray readWhole(const QString& path, const QString& nameForError, int line)
{
    QFile f(kaldor::resolvePath(path));
    if (!f.open(QIODevice::ReadOnly))
        qem::throwLookup(CD_E_DATA_OPEN, kSource, line, nameForError);
    QByteArray all = f.readAll();
    f.close();
    return all;
}

} // namespace

extern "C" {

bool QEM_GetHinmeiCodeList(const QString& catalogue, const QString& codeText, QEM_HinmeiCodeList& out,
                           const QString& component, const QString& name, const QString& tag)
{
    const QString master = masterOf(QStringLiteral("F041"), catalogue, component);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    const QString index = indexOf(QStringLiteral("F041"), catalogue, component);

    qem::StepSearch search(kSource);
    search.setFiles(master, index);
    search.setLayout(kCodeRecord, kCodeOffset, kCodeBytes);
    if (codeText.endsWith(QLatin1Char('*'))) {
        if (codeText.size() < 4)
            return false;
        const QString prefix = codeText.left(codeText.size() - 1);
        search.setRange(qem::fixedKey(prefix, kCodeBytes, ' '), qem::fixedKey(prefix, kCodeBytes, 'z'));
    } else {
        search.setKey(qem::fixedKey(codeText, kCodeBytes));
    }
    const int found = search.runOrThrow(kCodeFirstRecords, kCodeFirstRecords, __LINE__);

    QByteArray previous;
    for (int i = 0; i < found; ++i) {
        const QByteArray code = search.bytes(i, kCodeOffset, kCodeBytes);
        if (code != previous) {
            QEM_HinmeiCodeRec rec;
            rec.hinmeiCode = kaldor::decode8(code);
            rec.hinmei = name;
            rec.tag = tag;
            out.append(rec);
            previous = code;
        }
        out.last().figNos.append(search.bytes(i, 0, kFigureBytes));
    }
    return true;
}

bool QEM_HinmeiCDKensaku(const QString& catalogue, const QString& component, const QString& codeText,
                         const QString& nameText, const QString& tag, QEM_HinmeiCodeList& out,
                         QString separator)
{
    if (codeText.isEmpty() == nameText.isEmpty())
        return false;

    if (!codeText.isEmpty()) {
        // By code text: the codes first, then the name of every element.
        QEM_GetHinmeiCodeList(catalogue, codeText, out, component, QString(), QString());
        if (QEM_GetErrorStatus(nullptr, nullptr, nullptr) == QEM_NOT_AVAILABLE)
            return false;
        for (QEM_HinmeiCodeRec& rec : out) {
            const QString code = rec.hinmeiCode;
            QString found;
            const bool ok = QEM_GetHinmei(code, found);
            if (QEM_GetErrorStatus(nullptr, nullptr, nullptr) == QEM_NOT_AVAILABLE || !ok)
                return false;
            rec.hinmeiCode = code;
            rec.hinmei = found;
            rec.tag = tag;
        }
        return true;
    }

    // By the words of a name: merge the part-name file with the
    // part-name-code file, both in code order.
    const QRegularExpression split(separator);
    const QStringList words = nameText.split(split, Qt::SkipEmptyParts);

    const QString codeMaster = masterOf(QStringLiteral("F041"), catalogue, component);
    if (codeMaster.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    const QByteArray codeFile = readWhole(codeMaster, codeMaster, __LINE__);
    const int codeRecords = codeFile.size() / kCodeRecord;

    const QString nameMaster = masterOf(QStringLiteral("F008"), QString(), QString());
    if (nameMaster.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    const NameFile& names = nameFile(kaldor::resolvePath(nameMaster), false, nameMaster, __LINE__);

    auto codeAt = [&codeFile](int i) {
        return reinterpret_cast<const unsigned char*>(codeFile.constData()) + size_t(i) * kCodeRecord + kCodeOffset;
    };
    int cursor = 0;
    QByteArray lastAppended;
    bool appended = false;
    for (int n = 0; cursor < codeRecords && n < names.records(); ++n) {
        const unsigned char* nameCode = reinterpret_cast<const unsigned char*>(names.rawCode(n));
        while (cursor < codeRecords && std::memcmp(codeAt(cursor), nameCode, kCodeBytes) < 0)
            ++cursor;
        if (cursor >= codeRecords)
            break;
        if (std::memcmp(codeAt(cursor), nameCode, kCodeBytes) != 0)
            continue;   // no figure for this code
        // Every figure record of the code goes with this part-name record.
        int end = cursor;
        while (end < codeRecords && std::memcmp(codeAt(end), nameCode, kCodeBytes) == 0)
            ++end;
        const QString& text = names.names.at(n);
        if (holdsAllWords(text, words)) {
            const QByteArray code(names.rawCode(n), kCodeBytes);
            if (!appended || code != lastAppended) {
                QEM_HinmeiCodeRec rec;
                rec.hinmeiCode = names.codes.at(n);
                rec.hinmei = text;
                rec.tag = tag;
                out.append(rec);
                lastAppended = code;
                appended = true;
            }
            for (int i = cursor; i < end; ++i)
                out.last().figNos.append(QByteArray(codeFile.constData() + size_t(i) * kCodeRecord, kFigureBytes));
        }
        cursor = end;
    }
    return true;
}

bool QEM_HinmeiCDKensaku2(const QString& codeTextIn, const QString& nameTextIn, QStringList& codes,
                          QStringList& names)
{
    const QString codeText = codeTextIn.trimmed();
    const QString nameText = nameTextIn.trimmed();
    if (codeText.isEmpty() == nameText.isEmpty())
        return false;

    QStringList foundCodes;
    QStringList foundNames;
    const QString master = masterOf(QStringLiteral("F008"), QString(), QString());
    if (master.isEmpty()) {
        qem::setNotAvailable();
    } else if (!codeText.isEmpty()) {
        // By code or code prefix, through the index.
        qem::StepSearch search(kSource);
        search.setFiles(master, indexOf(QStringLiteral("F008"), QString(), QString()));
        search.setLayout(kNameRecord, 0, kCodeBytes);
        if (codeText.endsWith(QLatin1Char('*'))) {
            const QString prefix = codeText.left(codeText.size() - 1);
            search.setRange(qem::fixedKey(prefix, kCodeBytes, ' '), qem::fixedKey(prefix, kCodeBytes, 'z'));
        } else {
            search.setKey(qem::fixedKey(codeText, kCodeBytes));
        }
        const int rc = search.run(kNameFirstRecords, kNameFirstRecords, __LINE__);
        if (rc != CD_OK && rc != CD_E_DATA_OPEN) {
            search.release();
            qem::throwLookup(rc, kSource, __LINE__);
        }
        for (int i = 0; i < search.count(); ++i) {
            const char* r = search.record(i);
            foundCodes.append(kaldor::decode8(qem::cString(r, kCodeBytes)));
            foundNames.append(kaldor::decode8(qem::cString(r + kNameOffset, kNameBytes)));
        }
    } else {
        // Name scan over the whole file, plain or enciphered.
        QString path = kaldor::resolvePath(master);
        bool enciphered = false;
        if (!QFileInfo::exists(path)) {
            path = kaldor::resolvePath(master.left(master.size() - 3) + QStringLiteral("ACD"));
            enciphered = true;
        }
        const NameFile& file = nameFile(path, enciphered, master, __LINE__);

        const bool byWords = kaldor::encode8(nameText).size() > 1;
        if (byWords)
            g_scanWords = nameText.split(QRegularExpression(QStringLiteral("[ \u3000]")), Qt::SkipEmptyParts);
        else
            g_scanChar = nameText.at(0);
        eachNameHolding(file, byWords ? g_scanWords : QStringList{QString(g_scanChar)}, [&](int i) {
            foundCodes.append(file.codes.at(i));
            foundNames.append(file.names.at(i));
        });
    }

    if (QEM_GetErrorStatus(nullptr, nullptr, nullptr) == QEM_NOT_AVAILABLE)
        return false;
    codes += foundCodes;
    names += foundNames;
    return true;
}

} // extern "C"
