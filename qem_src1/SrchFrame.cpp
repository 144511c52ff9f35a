/*
 * Runs keyed searches through the data-file engine and gives access to the records found. A Search
 * gets its file names from open(), openFrameNo(), openFiles() or setFiles(), then its layout, its
 * key range and optionally a filter; run() or tryRun() repeats the engine call with larger buffers
 * as the Plan says. Afterwards record(), bytes() and text() read from the buffer kept in the
 * object, which the next run replaces. WholeFile is a separate way in, reading a file sequentially
 * without an index.
 */
#include "SrchFrame.h"

#include "QemException.h"
#include "QemLookup.h"
#include "qem_src0.h"

#include <Codec.h>
#include <Paths.h>

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstring>
#include <new>

namespace srch {

Plan Plan::doubling(int recordLength, int n)
{
    Plan p;
    p.firstBytes = recordLength * n;
    return p;
}

Plan Plan::adding(int recordLength, int n, int step)
{
    Plan p;
    p.firstBytes = recordLength * n;
    p.stepBytes = recordLength * step;
    return p;
}

// With 128-byte records the buffers are 128, 1280, 2560, 3840 bytes and so on: secondBytes
// replaces the first size, and stepBytes is added from then on.
Plan Plan::byTen(int recordLength)
{
    Plan p;
    p.firstBytes = recordLength;
    p.secondBytes = recordLength * 10;
    p.stepBytes = recordLength * 10;
    return p;
}

// The result is cut off at what the buffer holds, and the caller gets no sign that more records
// matched.
Plan Plan::single(int recordLength, int n)
{
    Plan p;
    p.firstBytes = recordLength * n;
    p.once = true;
    return p;
}

// For width 6, "AB" becomes "AB" and four blanks. At most width bytes are looked at, so a full
// field needs no NUL.
QByteArray fixedArg(const char* text, int width)
{
    QByteArray out;
    if (text) {
        int n = 0;
        while (n < width && text[n] != '\0')
            ++n;
        out = QByteArray(text, n);
    }
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), ' '));
    return out;
}

QByteArray fixedText(const QString& text, int width)
{
    return kaldor::encodeFixed(text, width, ' ');
}

QString fieldText(const unsigned char* record, int offset, int length)
{
    return kaldor::decode8(reinterpret_cast<const char*>(record) + offset, length);
}

QString fieldTextToNul(const unsigned char* record, int offset, int length)
{
    const char* p = reinterpret_cast<const char*>(record) + offset;
    int n = 0;
    while (n < length && p[n] != '\0')
        ++n;
    return kaldor::decode8(p, n);
}

quint16 le16(const unsigned char* p)
{
    return quint16(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not reach
// the sign bit of an int.
quint32 le32(const unsigned char* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

Search::Search(const char* source, int line) : m_source(source), m_line(line) {}

Search::~Search() = default;

bool Search::open(const QString& kind, const QString& catalogue, const QString& component)
{
    QString master, index;
    file_settings_getmstfilename(&master, kind, catalogue, component);
    // The index name is asked for only when the kind is set up; an empty master goes straight to
    // the code 1000 path in openFiles().
    if (!master.isEmpty())
        file_settings_getIDXfilename(&index, kind, catalogue, component);
    return openFiles(master, index);
}

bool Search::openFrameNo(const QString& stem, const QString& component)
{
    QString master, index;
    file_settings_getFCDmstfilename(&master, QStringLiteral("F072"), stem, component);
    if (!master.isEmpty())
        file_settings_getFCDIDXmstfilename(&index, QStringLiteral("F072"), stem, component);
    return openFiles(master, index);
}

bool Search::openFiles(const QString& master, const QString& index)
{
    setFiles(master, index);
    if (m_master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    return true;
}

void Search::setFiles(const QString& master, const QString& index)
{
    m_master = master;
    m_index = index;
}

void Search::setLayout(int recordLength, int keyOffset, int keyLength, char keyType)
{
    m_recordLength = recordLength;
    m_keyOffset = keyOffset;
    m_keyLength = keyLength;
    m_keyType = keyType;
}

// Uses the key length of setLayout(), which therefore has to be called first; with the initial
// length 0 both keys would be cut to nothing.
void Search::setRange(const QByteArray& from, const QByteArray& to)
{
    auto fit = [this](QByteArray b) {
        b.truncate(m_keyLength);
        if (b.size() < m_keyLength)
            b.append(QByteArray(m_keyLength - b.size(), ' '));
        return b;
    };
    m_from = fit(from);
    m_to = fit(to);
}

// A negative line stands for the line given to the constructor, so a caller passes one only to
// report a different place.
void Search::fail(int code, int line, const QString& text) const
{
    qem::fail(code, m_source, line < 0 ? m_line : line, text);
}

int Search::tryRun(const Plan& plan, int line)
{
    // Results of an earlier run are dropped first, so pointers from record() do not outlive a new
    // run.
    m_buffer.reset();
    m_count = 0;
    m_history.clear();

    // The engine maps the paths through the drive table itself.
    const QByteArray dataPath = QFile::encodeName(m_master);
    const QByteArray indexPath = QFile::encodeName(m_index);

    CdSearchSpec spec;
    std::memset(&spec, 0, sizeof spec);
    spec.dataFile = dataPath.constData();
    spec.recordLength = m_recordLength;
    spec.keyOffset = m_keyOffset;
    // Without an index name the engine gets a null pointer rather than an empty string.
    spec.indexFile = m_index.isEmpty() ? nullptr : indexPath.constData();
    spec.secondIndexFile = nullptr;
    spec.indexType = 'B';
    spec.keyType = m_keyType;
    spec.keyLength = m_keyLength;
    spec.keyFrom = reinterpret_cast<const unsigned char*>(m_from.constData());
    spec.keyTo = reinterpret_cast<const unsigned char*>(m_to.constData());
    spec.filter = m_filter;

    int bytes = qMax(1, plan.firstBytes);
    // Every pass starts the search again from the beginning with a new buffer; nothing of the
    // previous attempt is carried over.
    for (int attempt = 0;; ++attempt) {
        m_buffer.reset(new (std::nothrow) unsigned char[size_t(bytes)]);
        if (!m_buffer)
            fail(CD_E_MEMORY, line);
        if (plan.zeroFill)
            std::memset(m_buffer.get(), 0, size_t(bytes));
        m_history.push_back(bytes);
        int found = 0;
        const int rc = Cd_SearchToMemory(&spec, m_buffer.get(), bytes, &found);
        // For a single-buffer plan a full buffer ends the search as success, with the count the
        // engine reported.
        if (rc == CD_OK || (rc == CD_E_BUFFER_FULL && plan.once)) {
            m_count = found;
            return CD_OK;
        }
        if (rc != CD_E_BUFFER_FULL) {
            // On other engine codes the count is kept when positive, so a caller of tryRun() can
            // still look at the records.
            m_count = found > 0 ? found : 0;
            return rc;
        }
        // Computed in 64 bits, because doubling or adding could pass the range of int; a size
        // above INT_MAX is reported as out of memory.
        qint64 next;
        if (attempt == 0 && plan.secondBytes > 0)
            next = plan.secondBytes;
        else if (plan.stepBytes > 0)
            next = qint64(bytes) + plan.stepBytes;
        else
            next = qint64(bytes) * 2;
        if (next > INT_MAX)
            fail(CD_E_MEMORY, line);
        bytes = int(next);
    }
}

void Search::run(const Plan& plan, int line, const QString& text)
{
    const int rc = tryRun(plan, line);
    if (rc != CD_OK) {
        // Unlike tryRun(), a failed run leaves no records behind for a caller that catches the
        // exception.
        m_buffer.reset();
        m_count = 0;
        fail(rc, line, text);
    }
}

// The pointer belongs to the Search and is null for an index outside 0 to count() - 1.
const unsigned char* Search::record(int i) const
{
    if (!m_buffer || i < 0 || i >= m_count)
        return nullptr;
    return m_buffer.get() + size_t(i) * size_t(m_recordLength);
}

// A field that reaches past the record end is shortened: offset 120 and length 20 in a 128-byte
// record give 8 bytes. A bad index or offset gives an empty array.
QByteArray Search::bytes(int i, int offset, int length) const
{
    const unsigned char* r = record(i);
    if (!r || offset < 0 || length <= 0 || offset >= m_recordLength)
        return QByteArray();
    length = qMin(length, m_recordLength - offset);
    return QByteArray(reinterpret_cast<const char*>(r + offset), length);
}

QString Search::text(int i, int offset, int length) const
{
    return kaldor::decode8(bytes(i, offset, length));
}

struct WholeFile::Data {
    QFile file;
};

WholeFile::WholeFile(const QString& path, bool acdRule) : d(std::make_shared<Data>())
{
    QString real = kaldor::resolvePath(path);
    m_path = path;
    // The replacement also needs at least three characters to cut. Once it is chosen, next()
    // decodes the records, and path() reports the new name whether or not it opens.
    if (acdRule && !path.isEmpty() && !QFileInfo(real).isFile() && path.size() >= 3) {
        m_path = path.left(path.size() - 3) + QStringLiteral("ACD");
        real = kaldor::resolvePath(m_path);
        m_enciphered = true;
    }
    d->file.setFileName(real);
    m_open = !path.isEmpty() && QFileInfo(real).isFile() && d->file.open(QIODevice::ReadOnly);
}

bool WholeFile::next(QByteArray* record, int length, bool zeroFillShort)
{
    if (!m_open || length <= 0)
        return false;
    QByteArray r = d->file.read(length);
    // An empty read at the end of the file returns false even with zeroFillShort and sets
    // leftOver() to 0; a partial record that is refused leaves its byte count there.
    if (r.size() < length && (!zeroFillShort || r.isEmpty())) {
        m_leftOver = int(r.size());
        return false;
    }
    // Only bytes that came from the file are decoded; the zero fill follows, so it stays zero.
    if (m_enciphered)
        Cd_DecryptoExec(reinterpret_cast<const unsigned char*>(r.constData()),
                        reinterpret_cast<unsigned char*>(r.data()), r.size());
    if (r.size() < length)
        r.append(QByteArray(length - r.size(), '\0'));
    *record = r;
    return true;
}

} // namespace srch
