/*
 * Turns fixed-width record bytes into text and numbers, builds blank-padded keys, converts JIS
 * pairs, and reads a catalogue file record by record. WholeFile settles in its constructor which
 * file is opened and whether its records need decoding; next() then hands out records until a read
 * comes up short. The field functions keep no state and rely on the caller for offsets and lengths
 * that lie inside the record.
 */
#include "QemRecords.h"

#include "qem_dbl.h"

#include <Codec.h>
#include <Paths.h>

#include <QFile>
#include <QFileInfo>

namespace qem {

QByteArray fixedArg(const char* text, int width)
{
    // The scan stops at width, so a text that fills the field needs no terminating NUL.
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

quint32 le32(const unsigned char* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

WholeFile::WholeFile(const QString& path, bool acdRule) : m_file(std::make_shared<QFile>())
{
    QString real = kaldor::resolvePath(path);
    m_path = path;
    // "F001.DAT" becomes "F001.ACD". m_path changes too, so path() names the fallback even when
    // that file is missing as well.
    if (acdRule && !path.isEmpty() && !QFileInfo(real).isFile() && path.size() >= 3) {
        m_path = path.left(path.size() - 3) + QStringLiteral("ACD");
        real = kaldor::resolvePath(m_path);
        m_enciphered = true;
    }
    m_file->setFileName(real);
    m_open = !path.isEmpty() && QFileInfo(real).isFile() && m_file->open(QIODevice::ReadOnly);
}

bool WholeFile::next(QByteArray* record, int length, bool zeroFillShort)
{
    if (!m_open || length <= 0)
        return false;
    QByteArray r = m_file->read(length);
    if (r.size() < length && (!zeroFillShort || r.isEmpty())) {
        m_leftOver = int(r.size());
        return false;
    }
    // Decoding comes before the zero fill, so the filler bytes stay zero.
    if (m_enciphered)
        Cd_DecryptoExec(reinterpret_cast<const unsigned char*>(r.constData()),
                        reinterpret_cast<unsigned char*>(r.data()), r.size());
    if (r.size() < length)
        r.append(QByteArray(length - r.size(), '\0'));
    *record = r;
    return true;
}

void jisToShiftJis(char* field, int pairs)
{
    for (int i = 0; i < pairs; ++i) {
        unsigned char* p = reinterpret_cast<unsigned char*>(field + 2 * i);
        unsigned j1 = p[0], j2 = p[1];
        if (j1 >= 0xA1 && j1 <= 0xFE && j2 >= 0xA1 && j2 <= 0xFE) {
            j1 &= 0x7F;
            j2 &= 0x7F;
        } else if (!(j1 >= 0x21 && j1 <= 0x7E && j2 >= 0x21 && j2 <= 0x7E)) {
            continue;
        }
        unsigned s2;
        // Two JIS rows share one lead byte: 0x21 0x21 gives 0x81 0x40, and 0x30 0x21 gives 0x88
        // 0x9F. The step at 0x60 skips trail byte 0x7F.
        if (j1 & 1)
            s2 = j2 < 0x60 ? j2 + 0x1F : j2 + 0x20;
        else
            s2 = j2 + 0x7E;
        const unsigned s1 = j1 < 0x5F ? (j1 + 0xE1) / 2 : (j1 + 0x161) / 2;
        p[0] = static_cast<unsigned char>(s1);
        p[1] = static_cast<unsigned char>(s2);
    }
}

} // namespace qem
