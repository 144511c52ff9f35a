// A search into memory whose buffer grows by a fixed number of records.
//
// The part-name, part-number and dealer-parts look-ups start with a buffer of
// a given number of records and add a fixed step of records each time the
// engine answers 5013 (the whole search runs again, the buffer zero-filled
// before every call). The buffer keeps the size it reached for the next
// search of the same object, and is never shrunk.
//
// Header-only: qem_src2, qem_src3 and qem_src8 use it, each with its own
// source names. A thin layer over the look-up frame of qem_src0
// (qem::Lookup with Plan::adding(...).zeroed()); works over either engine
// (Cd_SearchToMemory of qem_dbl or Cd_SearchToMemory2 of qem_dbl2).
#pragma once

#include "QemException.h"
#include "QemLookup.h"
#include "qem_dbl.h"

#include <Codec.h>

#include <QByteArray>
#include <QString>

namespace qem {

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
    qem::fail(code, source, line, message);
}

class StepSearch {
public:
    explicit StepSearch(const char* source) : m_lookup(source, 0) {}
    StepSearch(const StepSearch&) = delete;
    StepSearch& operator=(const StepSearch&) = delete;

    void setFiles(const QString& master, const QString& indexStem) { m_lookup.setFiles(master, indexStem); }
    void setLayout(int recordLength, int keyOffset, int keyLength, char indexType = 'B',
                   char keyType = 'c')
    {
        m_lookup.setRecord(recordLength, keyOffset, keyLength, keyType, indexType);
    }
    void setKeyOffset(int keyOffset) { m_lookup.setKeyOffset(keyOffset); }
    QString dataFile() const { return m_lookup.masterFile(); }
    // Bounds as bytes, cut or blank-filled to the key length at search time.
    void setRange(const QByteArray& from, const QByteArray& to) { m_lookup.setRange(from, to); }
    void setKey(const QByteArray& key) { setRange(key, key); }

    // Runs the search with a first buffer of firstRecords records (or the
    // size an earlier search of this object reached, when larger), adding
    // stepRecords records at each 5013. Returns the engine's code: 0, or a
    // code other than 5013. Throws QEM_Exception 5035 when memory runs out.
    int run(int firstRecords, int stepRecords, int line, CdSearchFunction engine = Cd_SearchToMemory)
    {
        m_count = 0;
        m_lookup.setEngine(engine);
        int rc = CD_OK;
        try {
            rc = m_lookup.trySearch(Plan::adding(qMax(firstRecords, m_capacity), stepRecords).zeroed(), line);
        } catch (...) {
            m_calls += int(m_lookup.bufferHistory().size());
            m_capacity = 0;
            throw;
        }
        m_calls += int(m_lookup.bufferHistory().size());
        if (!m_lookup.bufferHistory().empty())
            m_capacity = m_lookup.bufferHistory().back();
        m_count = rc == CD_OK ? m_lookup.count() : 0;
        return rc;
    }

    // As run(), and every code other than 0 is thrown as QEM_Exception.
    int runOrThrow(int firstRecords, int stepRecords, int line,
                   CdSearchFunction engine = Cd_SearchToMemory)
    {
        const int rc = run(firstRecords, stepRecords, line, engine);
        if (rc != CD_OK) {
            release();
            m_lookup.fail(rc, line);
        }
        return m_count;
    }

    void release()
    {
        m_lookup.release();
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
        return i < m_count ? reinterpret_cast<const char*>(m_lookup.record(i)) : nullptr;
    }
    QByteArray bytes(int i, int offset, int length) const
    {
        return i < m_count ? m_lookup.bytes(i, offset, length) : QByteArray();
    }
    QByteArray recordBytes(int i) const { return bytes(i, 0, m_lookup.recordLength()); }
    // The field decoded with the file codec, blanks kept.
    QString text(int i, int offset, int length) const { return kaldor::decode8(bytes(i, offset, length)); }

private:
    Lookup m_lookup;
    int m_capacity = 0;
    int m_count = 0;
    int m_calls = 0;
};

} // namespace qem
