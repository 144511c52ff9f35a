/*
 * Runs keyed searches over an indexed data file and keeps the records found in memory, from where
 * fields are cut by byte offset. A caller names the files, describes the record, sets a key or
 * range and searches; both search() overloads end in trySearch(), the one place that allocates the
 * buffer and calls the engine. Keys are stored as given and fitted to the key length only when a
 * search starts, so layout and key may be set in either order. The pointer to the running filter
 * is shared by all Lookup objects, which is why searches must not overlap.
 */
#include "QemLookup.h"

#include "QemException.h"

#include <Codec.h>

#include <QFile>

#include <climits>
#include <cstring>
#include <new>

namespace qem {

namespace {

// The callable filter of the running search (searches never overlap).
std::function<int(const unsigned char*)>* g_activeFilter = nullptr;

// The filter signature has room for the record only, so the callable is reached through the
// file-wide pointer. With no callable set, the record is kept.
extern "C" int callActiveFilter(const unsigned char* record)
{
    return g_activeFilter ? (*g_activeFilter)(record) : CD_FILTER_KEEP;
}

// Clears the pointer on every way out of trySearch(), exceptions included. It resets to null
// instead of restoring an earlier value, so a nested search would strip the outer one of its
// filter.
struct ActiveFilter {
    explicit ActiveFilter(std::function<int(const unsigned char*)>* f) { g_activeFilter = f; }
    ~ActiveFilter() { g_activeFilter = nullptr; }
};

} // namespace

void setNotAvailable()
{
    QEM_SetErrorStatus(QEM_NOT_AVAILABLE, 0, QString());
}

void fail(int code, const char* source, int line, const QString& text)
{
    throw QEM_Exception(code, line, QString::fromLatin1(source), text);
}

Lookup::Lookup(const char* source, int line)
    : m_source(source), m_line(line)
{
}

Lookup::~Lookup() = default;

void Lookup::setFiles(const QString& master, const QString& indexStem)
{
    m_master = master;
    m_index = indexStem;
}

bool Lookup::openFiles(const QString& master, const QString& indexStem)
{
    setFiles(master, indexStem);
    if (m_master.isEmpty()) {
        setNotAvailable();
        return false;
    }
    return true;
}

bool Lookup::open(const QString& kind, const QString& catalogue, const QString& component)
{
    QString master, index;
    file_settings_getmstfilename(&master, kind, catalogue, component);
    // An empty master skips the index query but still goes through openFiles(), which replaces the
    // names of an earlier open and stores the code.
    if (master.isEmpty())
        return openFiles(master, index);
    file_settings_getIDXfilename(&index, kind, catalogue, component);
    return openFiles(master, index);
}

bool Lookup::openWithLanguage(const QString& kind, const QString& catalogue, const QString& component,
                              const QString& language)
{
    QString master, index;
    file_settings_getmstfilename2(&master, kind, catalogue, component, language);
    if (master.isEmpty())
        return openFiles(master, index);
    file_settings_getIDXfilename2(&index, kind, catalogue, component, language);
    return openFiles(master, index);
}

bool Lookup::openFrameNo(const QString& stem, const QString& component)
{
    QString master, index;
    file_settings_getFCDmstfilename(&master, QStringLiteral("F072"), stem, component);
    if (master.isEmpty())
        return openFiles(master, index);
    file_settings_getFCDIDXmstfilename(&index, QStringLiteral("F072"), stem, component);
    return openFiles(master, index);
}

void Lookup::setRecord(int recordLength, int keyOffset, int keyLength, char keyType, char indexType)
{
    m_recordLength = recordLength;
    m_keyOffset = keyOffset;
    m_keyLength = keyLength;
    m_keyType = keyType;
    m_indexType = indexType;
}

void Lookup::setKey(const QString& key)
{
    setRange(key, key);
}

void Lookup::setKey(const QByteArray& key)
{
    setRange(key, key);
}

void Lookup::setRange(const QString& from, const QString& to)
{
    m_from = Key{QByteArray(), from, true};
    m_to = Key{QByteArray(), to, true};
}

void Lookup::setRange(const QByteArray& from, const QByteArray& to)
{
    m_from = Key{from, QString(), false};
    m_to = Key{to, QString(), false};
}

void Lookup::setFilter(std::function<int(const unsigned char*)> filter)
{
    m_filter = std::move(filter);
}

// Fits a key to exactly m_keyLength bytes: with length 6, the bytes "AB" gain four blanks and
// "ABCDEFGH" becomes "ABCDEF". A negative length counts as 0.
QByteArray Lookup::keyBytes(const Key& key) const
{
    const int length = qMax(0, m_keyLength);
    if (key.isText)
        return kaldor::encodeFixed(key.text, length, ' ');
    QByteArray bytes = key.bytes.left(length);
    if (bytes.size() < length)
        bytes.append(QByteArray(length - bytes.size(), ' '));
    return bytes;
}

Plan Plan::byTen()
{
    Plan p;
    p.firstRecords = 1;
    // Without a second size the step would be added to the first record, giving 11 instead of 10.
    p.secondRecords = 10;
    p.stepRecords = 10;
    return p;
}

// Second size and step stay 0, which leads trySearch() to its doubling branch.
Plan Plan::doubling(int n)
{
    Plan p;
    p.firstRecords = n;
    return p;
}

Plan Plan::adding(int n, int step)
{
    Plan p;
    p.firstRecords = n;
    p.stepRecords = step;
    return p;
}

Plan Plan::single(int n)
{
    Plan p;
    p.firstRecords = n;
    p.once = true;
    return p;
}

Plan Plan::inBytes(int first, int second, int step)
{
    Plan p;
    p.firstRecords = first;
    p.secondRecords = second;
    p.stepRecords = step;
    p.bytes = true;
    return p;
}

void Lookup::fail(int code, int line, const QString& text) const
{
    // The qualified name is needed: a plain fail would find this member, not the namespace
    // function.
    qem::fail(code, m_source, line < 0 ? m_line : line, text);
}

int Lookup::search(int firstRecords, Growth growth, int line)
{
    Plan plan;
    plan.firstRecords = firstRecords;
    if (growth == Growth::ByTen) {
        // The jump to 10 applies only below 10; a start of 25 goes on to 35 and 45.
        plan.secondRecords = firstRecords < 10 ? 10 : 0;
        plan.stepRecords = 10;
    }
    return search(plan, line);
}

int Lookup::search(const Plan& plan, int line, const QString& text)
{
    const int rc = trySearch(plan, line);
    if (rc != CD_OK) {
        // Unlike trySearch(), a failed search() leaves no partial records for a caller that
        // catches the exception.
        m_buffer.reset();
        m_count = 0;
        fail(rc, line, text);
    }
    return m_count;
}

int Lookup::trySearch(const Plan& plan, int line)
{
    m_buffer.reset();
    m_count = 0;
    m_history.clear();
    m_bytesHistory.clear();

    // These four arrays own the memory the specification points into, so they must outlive the
    // last engine call.
    const QByteArray dataPath = QFile::encodeName(m_master);
    const QByteArray indexPath = QFile::encodeName(m_index);
    const QByteArray from = keyBytes(m_from);
    const QByteArray to = keyBytes(m_to);

    CdSearchSpec spec;
    std::memset(&spec, 0, sizeof spec);
    spec.dataFile = dataPath.constData();
    spec.recordLength = m_recordLength;
    spec.keyOffset = m_keyOffset;
    spec.indexFile = m_index.isEmpty() ? nullptr : indexPath.constData();
    spec.secondIndexFile = nullptr;
    spec.indexType = m_indexType;
    spec.keyType = m_keyType;
    spec.keyLength = m_keyLength;
    spec.keyFrom = reinterpret_cast<const unsigned char*>(from.constData());
    spec.keyTo = reinterpret_cast<const unsigned char*>(to.constData());
    // A plain function goes to the engine as it is; any other callable
    // through the trampoline.
    const CdRecordFilter* plain = m_filter ? m_filter.target<CdRecordFilter>() : nullptr;
    // The target matches only when exactly this pointer type was stored; a lambda, even without
    // captures, takes the trampoline.
    if (plain)
        spec.filter = *plain;
    else if (m_filter)
        spec.filter = callActiveFilter;
    ActiveFilter active(m_filter && !plain ? &m_filter : nullptr);

    // Sizes in bytes; a plan in records counts whole records.
    const qint64 unit = plan.bytes ? 1 : qMax(1, m_recordLength);
    // Computed in 64 bits, so that growth past the int range reaches the check below instead of
    // wrapping.
    qint64 bytes = qMax(1, plan.firstRecords) * unit;
    // With byTen() the first retry sets 10 records, the next fifteen add 10 each up to 160, and
    // the one after doubles to 320.
    for (int attempt = 0;; ++attempt) {
        if (bytes > INT_MAX)
            fail(CD_E_MEMORY, line);
        const int bufferBytes = int(bytes);
        // The new block is allocated before the old one is freed, so growing from 1280 to 2560
        // bytes briefly needs 3840.
        m_buffer.reset(new (std::nothrow) unsigned char[size_t(bufferBytes)]);
        if (!m_buffer)
            fail(CD_E_MEMORY, line);
        if (plan.zeroFill)
            std::memset(m_buffer.get(), 0, size_t(bufferBytes));
        // The division drops a partial record: 2200 bytes with 128-byte records count as 17.
        m_history.push_back(bufferBytes / qMax(1, m_recordLength));
        m_bytesHistory.push_back(bufferBytes);
        int found = 0;
        const int rc = m_engine(&spec, m_buffer.get(), bufferBytes, &found);
        if (rc == CD_OK || (rc == CD_E_BUFFER_FULL && plan.once)) {
            m_count = found;
            return CD_OK;
        }
        if (rc != CD_E_BUFFER_FULL) {
            // The count is kept beside the code so that callers of trySearch() can read what was
            // found before the failure.
            m_count = qMax(0, found);
            return rc;
        }
        // Every 5013 runs the whole search again. The fixed step holds for
        // the first few growths; after them the buffer doubles, so that a
        // large but sound result costs a few searches, not thousands.
        if (attempt == 0 && plan.secondRecords > 0)
            bytes = plan.secondRecords * unit;
        else if (plan.stepRecords > 0 && attempt < kFixedSteps)
            bytes += plan.stepRecords * unit;
        else
            bytes *= 2;
    }
}

const unsigned char* Lookup::record(int i) const
{
    if (!m_buffer || i < 0 || i >= m_count)
        return nullptr;
    // Widened before multiplying, so the offset is not computed in int.
    return m_buffer.get() + size_t(i) * size_t(m_recordLength);
}

QByteArray Lookup::bytes(int i, int offset, int length) const
{
    const unsigned char* r = record(i);
    if (!r || offset < 0 || length <= 0 || offset >= m_recordLength)
        return QByteArray();
    // Cuts at the record end: offset 120 and length 20 in a 128-byte record give 8 bytes. The
    // result is a copy and survives the next search.
    length = qMin(length, m_recordLength - offset);
    return QByteArray(reinterpret_cast<const char*>(r + offset), length);
}

QString Lookup::text(int i, int offset, int length) const
{
    // Offset and length count bytes, not characters, and the cut comes before decoding, so a field
    // must not begin or end inside a double-byte character.
    return kaldor::decode8(bytes(i, offset, length));
}

void Lookup::release()
{
    m_buffer.reset();
    m_count = 0;
}

QByteArray Lookup::records() const
{
    if (!m_buffer || m_count <= 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(m_buffer.get()), m_count * m_recordLength);
}

} // namespace qem
