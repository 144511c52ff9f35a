// Helpers of the data-file engine tests: fixtures written with the
// catalogue writer, searches that grow their buffer like the search
// libraries do, a reference model of what a search must return, and the
// list of files a process holds open.
#pragma once

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "CatWriter.h"
#include "qem_dbl.h"
#include "qem_dbl2.h"

namespace cdtest {

using kaldor::catw::Form;
using kaldor::catw::Layout;

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

struct Query {
    QByteArray dataFile;
    QByteArray indexFile;
    Layout layout;
    QByteArray from, to;
    CdRecordFilter filter = nullptr;
};

inline CdSearchSpec specOf(const Query& q)
{
    CdSearchSpec s;
    std::memset(&s, 0, sizeof s);
    s.dataFile = q.dataFile.constData();
    s.recordLength = q.layout.recordLength;
    s.keyOffset = q.layout.keyOffset;
    s.indexFile = q.indexFile.isEmpty() ? nullptr : q.indexFile.constData();
    s.indexType = q.layout.indexType;
    s.keyType = q.layout.keyType;
    s.keyLength = q.layout.keyLength;
    s.keyFrom = reinterpret_cast<const unsigned char*>(q.from.constData());
    s.keyTo = reinterpret_cast<const unsigned char*>(q.to.constData());
    s.filter = q.filter;
    return s;
}

// Searches to memory with a buffer of one record that doubles on 5013.
inline QList<QByteArray> search(Form form, const Query& q, int* rc)
{
    const CdSearchSpec spec = specOf(q);
    const int rl = std::max(1, q.layout.recordLength);
    int room = 1;
    for (;;) {
        std::vector<unsigned char> buffer(size_t(room) * size_t(rl));
        int count = -1;
        *rc = form == Form::Dbl ? Cd_SearchToMemory(&spec, buffer.data(), int(buffer.size()), &count)
                                : Cd_SearchToMemory2(&spec, buffer.data(), int(buffer.size()), &count);
        if (*rc == CD_E_BUFFER_FULL && room < (1 << 22)) {
            room *= 2;
            continue;
        }
        QList<QByteArray> out;
        for (int i = 0; i < count; ++i)
            out << QByteArray(reinterpret_cast<const char*>(buffer.data()) + size_t(i) * rl, rl);
        return out;
    }
}

inline int compareBytes(const QByteArray& a, const QByteArray& b, bool backward)
{
    const int n = int(std::min(a.size(), b.size()));
    if (!backward)
        return std::memcmp(a.constData(), b.constData(), size_t(n));
    for (int i = n - 1; i >= 0; --i)
        if (a[i] != b[i])
            return uchar(a[i]) < uchar(b[i]) ? -1 : 1;
    return 0;
}

inline QByteArray searchKeyOf(const QByteArray& rec, const Layout& l)
{
    const QByteArray field = rec.mid(l.keyOffset, l.fieldLength());
    if (l.indexType != 'F')
        return field;
    const int split = std::min(5, l.keyLength);
    return field.left(split) + field.mid(split + 1);
}

// What a search must return: the records (as they were handed to the writer)
// whose search key lies in from ... to, in the order the data file holds
// them for 'B' and 'F' (key order, equal keys in the order given) and in key
// order, then file order for 'A'.
inline QList<QByteArray> expected(Form form, QList<QByteArray> records, const Layout& l,
                                  const QByteArray& from, const QByteArray& to)
{
    const bool backward = form == Form::Dbl && l.keyType == 'l';
    auto fieldLess = [&](const QByteArray& a, const QByteArray& b) {
        return compareBytes(a.mid(l.keyOffset, l.fieldLength()), b.mid(l.keyOffset, l.fieldLength()), backward) < 0;
    };
    auto keyLess = [&](const QByteArray& a, const QByteArray& b) {
        return compareBytes(a.mid(l.keyOffset, l.keyLength), b.mid(l.keyOffset, l.keyLength), backward) < 0;
    };
    if (l.indexType == 'A')
        std::stable_sort(records.begin(), records.end(), keyLess);
    else
        std::stable_sort(records.begin(), records.end(), fieldLess);
    QList<QByteArray> out;
    for (const QByteArray& r : records) {
        const QByteArray k = searchKeyOf(r, l);
        if (compareBytes(k, from, backward) >= 0 && compareBytes(k, to, backward) <= 0)
            out << r;
    }
    return out;
}

// Files below folder that this process holds open.
inline QStringList openFilesUnder(const QString& folder)
{
    QStringList out;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d)
        return out;
    const std::string prefix = QFile::encodeName(folder).toStdString();
    while (dirent* e = ::readdir(d)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        if (std::string(target).rfind(prefix, 0) == 0)
            out << QFile::decodeName(target);
    }
    ::closedir(d);
    out.sort();
    return out;
}

// Index entries written by hand, for damaged and unusual indexes.
inline QByteArray dblEntry(const QByteArray& key, quint32 start, quint32 count)
{
    QByteArray e = key;
    for (int k = 0; k < 4; ++k)
        e.append(char((start >> (8 * k)) & 0xff));
    for (int k = 0; k < 4; ++k)
        e.append(char((count >> (8 * k)) & 0xff));
    return e;
}

inline QByteArray dbl2Entry(const QByteArray& key, const QByteArray& startDigits, const QByteArray& countDigits)
{
    return key + startDigits + countDigits;
}

} // namespace cdtest
