// A search into memory whose buffer grows by a fixed number of records.
//
// The part-name, part-number and dealer-parts look-ups start with a buffer of
// a given number of records and add a fixed step of records each time the
// engine answers 5013 (the whole search runs again, the buffer zero-filled
// before every call). The buffer keeps the size it reached for the next
// search of the same object, and is never shrunk.
//
// Header-only: qem_src2, qem_src3 and qem_src8 use it, each with its own
// source names. Works over either engine (Cd_SearchToMemory of qem_dbl or
// Cd_SearchToMemory2 of qem_dbl2), which share the search specification.
#pragma once

#include "QemException.h"
#include "QemLookup.h"
#include "qem_dbl.h"

#include <Codec.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace qem {

using CdSearchFunction = int (*)(const CdSearchSpec*, unsigned char*, int, int*);

// The text's bytes in the file codec, cut or filled with pad to exactly
// length bytes (a key field: only its first length bytes take part).
inline QByteArray fixedKey(const QString& text, int length, char pad = ' ')
{
    QByteArray bytes = kaldor::encode8(text).left(length);
    if (bytes.size() < length)
        bytes.append(QByteArray(length - bytes.size(), pad));
    return bytes;
}

// A text of at most length bytes that ends at the first NUL, as the C
// string of a fixed field.
inline QByteArray cString(const char* bytes, int length)
{
    int n = 0;
    while (n < length && bytes[n] != '\0')
        ++n;
    return QByteArray(bytes, n);
}

[[noreturn]] inline void throwLookup(int code, const char* source, int line,
                                     const QString& message = QString())
{
    throw QEM_Exception(code, line, QString::fromLatin1(source), message);
}

class StepSearch {
public:
    explicit StepSearch(const char* source) : m_source(source) {}
    StepSearch(const StepSearch&) = delete;
    StepSearch& operator=(const StepSearch&) = delete;

    void setFiles(const QString& master, const QString& indexStem)
    {
        m_data = QFile::encodeName(master);
        m_index = QFile::encodeName(indexStem);
    }
    void setLayout(int recordLength, int keyOffset, int keyLength, char indexType = 'B',
                   char keyType = 'c')
    {
        m_recordLength = recordLength;
        m_keyOffset = keyOffset;
        m_keyLength = keyLength;
        m_indexType = indexType;
        m_keyType = keyType;
    }
    void setKeyOffset(int keyOffset) { m_keyOffset = keyOffset; }
    QString dataFile() const { return QFile::decodeName(m_data); }
    // Bounds as bytes, cut or blank-filled to the key length at search time.
    void setRange(const QByteArray& from, const QByteArray& to)
    {
        m_from = from;
        m_to = to;
    }
    void setKey(const QByteArray& key) { setRange(key, key); }

    // Runs the search with a first buffer of firstRecords records (or the
    // size an earlier search of this object reached, when larger), adding
    // stepRecords records at each 5013. Returns the engine's code: 0, or a
    // code other than 5013. Throws QEM_Exception 5035 when memory runs out.
    int run(int firstRecords, int stepRecords, int line, CdSearchFunction engine = Cd_SearchToMemory)
    {
        const QByteArray from = fit(m_from);
        const QByteArray to = fit(m_to);
        CdSearchSpec spec;
        std::memset(&spec, 0, sizeof spec);
        spec.dataFile = m_data.constData();
        spec.recordLength = m_recordLength;
        spec.keyOffset = m_keyOffset;
        spec.indexFile = m_index.isEmpty() ? nullptr : m_index.constData();
        spec.secondIndexFile = nullptr;
        spec.indexType = m_indexType;
        spec.keyType = m_keyType;
        spec.keyLength = m_keyLength;
        spec.keyFrom = reinterpret_cast<const unsigned char*>(from.constData());
        spec.keyTo = reinterpret_cast<const unsigned char*>(to.constData());
        spec.filter = nullptr;

        m_count = 0;
        const int recordBytes = m_recordLength > 0 ? m_recordLength : 1;
        int records = firstRecords > m_capacity ? firstRecords : m_capacity;
        if (records < 1)
            records = 1;
        for (;;) {
            if (records > INT_MAX / recordBytes)
                throwLookup(CD_E_MEMORY, m_source, line);
            if (records != m_capacity || !m_buffer) {
                m_buffer.reset();
                m_buffer.reset(new (std::nothrow) unsigned char[size_t(records) * size_t(recordBytes)]);
                if (!m_buffer) {
                    m_capacity = 0;
                    throwLookup(CD_E_MEMORY, m_source, line);
                }
                m_capacity = records;
            }
            const int bytes = records * recordBytes;
            std::memset(m_buffer.get(), 0, size_t(bytes));
            ++m_calls;
            int found = 0;
            const int rc = engine(&spec, m_buffer.get(), bytes, &found);
            if (rc != CD_E_BUFFER_FULL) {
                m_count = rc == CD_OK ? found : 0;
                return rc;
            }
            records = records > INT_MAX - stepRecords ? INT_MAX : records + stepRecords;
        }
    }

    // As run(), and every code other than 0 is thrown as QEM_Exception.
    int runOrThrow(int firstRecords, int stepRecords, int line,
                   CdSearchFunction engine = Cd_SearchToMemory)
    {
        const int rc = run(firstRecords, stepRecords, line, engine);
        if (rc != CD_OK) {
            release();
            throwLookup(rc, m_source, line);
        }
        return m_count;
    }

    void release()
    {
        m_buffer.reset();
        m_capacity = 0;
        m_count = 0;
    }

    int count() const { return m_count; }
    // Records the buffer had room for in the last engine call.
    int capacity() const { return m_capacity; }
    // Engine calls of this object so far.
    int calls() const { return m_calls; }
    const char* record(int i) const
    {
        if (!m_buffer || i < 0 || i >= m_count)
            return nullptr;
        return reinterpret_cast<const char*>(m_buffer.get()) + size_t(i) * size_t(m_recordLength);
    }
    QByteArray bytes(int i, int offset, int length) const
    {
        const char* r = record(i);
        if (!r || offset < 0 || length <= 0 || offset >= m_recordLength)
            return QByteArray();
        if (length > m_recordLength - offset)
            length = m_recordLength - offset;
        return QByteArray(r + offset, length);
    }
    QByteArray recordBytes(int i) const { return bytes(i, 0, m_recordLength); }
    // The field decoded with the file codec, blanks kept.
    QString text(int i, int offset, int length) const { return kaldor::decode8(bytes(i, offset, length)); }

private:
    QByteArray fit(const QByteArray& key) const
    {
        const int length = m_keyLength > 0 ? m_keyLength : 0;
        QByteArray b = key.left(length);
        if (b.size() < length)
            b.append(QByteArray(length - b.size(), ' '));
        return b;
    }

    const char* m_source;
    QByteArray m_data;
    QByteArray m_index;
    int m_recordLength = 0;
    int m_keyOffset = 0;
    int m_keyLength = 0;
    char m_indexType = 'B';
    char m_keyType = 'c';
    QByteArray m_from;
    QByteArray m_to;
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_capacity = 0;
    int m_count = 0;
    int m_calls = 0;
};

} // namespace qem
