/*
 * Converts between QString and 8-bit text through two codec choices for the whole process, one for
 * files and one for the clerk's text, each held in an atomic pointer that starts as Shift-JIS. The
 * public functions pick a codec and pass it to shared helpers that encode, decode, cut and fill,
 * so the same byte rules hold for both. A null codec means UTF-8 in these helpers. Changing a
 * codec affects later calls only, so it has to be chosen before the text that depends on it is
 * read or written.
 */
#include "Codec.h"
#include "CharWidths.h"

#include <QTextCodec>

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace kaldor {

namespace {

QTextCodec* sjisCodec()
{
    static QTextCodec* codec = QTextCodec::codecForName("Shift-JIS");
    return codec;
}

std::atomic<QTextCodec*>& currentCodec()
{
    // Set up at first use, so other static initialisers may already convert text.
    static std::atomic<QTextCodec*> codec{sjisCodec()};
    return codec;
}

QTextCodec* fileCodec()
{
    return currentCodec().load(std::memory_order_acquire);
}

std::atomic<QTextCodec*>& clerkCodecSlot()
{
    static std::atomic<QTextCodec*> codec{sjisCodec()};
    return codec;
}

QTextCodec* clerkCodec()
{
    return clerkCodecSlot().load(std::memory_order_acquire);
}

QByteArray encodeWith(QTextCodec* codec, const QString& text)
{
    if (!codec)
        return text.toUtf8();
    return codec->fromUnicode(text);
}

// Shift-JIS decoding. A converter of its own for each call (what the codec
// does without a state) costs more than decoding most catalogue fields, so
// each thread keeps one. Text of bytes below 0x80 needs none: each such byte
// is a character of its own, which a table gives (the codec maps a few
// control bytes to other controls).
struct SjisSingleBytes {
    char16_t chars[128] = {};
    bool known = true;

    explicit SjisSingleBytes(QTextCodec* codec)
    {
        for (int i = 0; i < 128; ++i) {
            const char b = char(i);
            const QString one = codec->toUnicode(&b, 1);
            // One byte that does not give exactly one QChar rules out the whole table, since the
            // fast path relies on equal lengths.
            known = known && one.size() == 1;
            chars[i] = one.isEmpty() ? u'\0' : one.at(0).unicode();
        }
    }
};

QString decodeSjis(QTextCodec* codec, const char* bytes, int len)
{
    // Built once from the first codec passed in; this is enough because decodeWith() calls here
    // only with sjisCodec().
    static const SjisSingleBytes single(codec);
    if (single.known) {
        QString text(len, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        int i = 0;
        for (; i < len; ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b >= 0x80)
                break;
            out[i] = single.chars[b];
        }
        // Reached the end, so all bytes were below 0x80. Otherwise the half-filled text is dropped
        // and the codec decodes everything from the first byte, as a lead byte and its trail byte
        // must be seen together.
        if (i == len)
            return text;
    }
    thread_local QTextCodec::ConverterState state;
    const QString text = codec->toUnicode(bytes, len, &state);
    // A converter of its own would drop an unfinished double-byte character
    // at the end; the kept one holds it back for the next call. A line
    // break after it ends it, and what that gives is not this text's.
    if (len > 0 && static_cast<unsigned char>(bytes[len - 1]) >= 0x80)
        codec->toUnicode("\n", 1, &state);
    return text;
}

QString decodeWith(QTextCodec* codec, const char* bytes, int len)
{
    if (!bytes)
        return QString();
    // Only a negative length stops at a NUL; the QByteArray callers pass their size, so NULs
    // inside their data are kept.
    if (len < 0)
        len = int(std::strlen(bytes));
    if (!codec)
        return QString::fromUtf8(bytes, len);
    if (codec == sjisCodec())
        return decodeSjis(codec, bytes, len);
    return codec->toUnicode(bytes, len);
}

// Length in QChars of the character starting at i (surrogate pairs count as one).
int charLength(const QString& text, int i)
{
    // A lone surrogate counts as one, so callers that step by this length always move on and never
    // run past the end.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

// The byte widths of the code points of the basic plane under one codec,
// 0 until first asked for.
struct WidthTable {
    QTextCodec* codec = nullptr;
    // One entry for each 16-bit value, so a code point below 0x10000 is its own index.
    std::atomic<unsigned char> width[0x10000] = {};
};

WidthTable* widthTableOf(QTextCodec* codec)
{
    static QMutex mutex;
    static std::vector<std::unique_ptr<WidthTable>> tables;
    static std::atomic<WidthTable*> last{nullptr};
    // Callers mostly stay with one codec, so the table used last is tried without the mutex. The
    // pointer stays valid because tables are never removed and the vector owns them through
    // unique_ptr, which lets it grow without moving them.
    WidthTable* t = last.load(std::memory_order_acquire);
    if (t && t->codec == codec)
        return t;
    QMutexLocker lock(&mutex);
    for (const auto& table : tables) {
        if (table->codec == codec) {
            last.store(table.get(), std::memory_order_release);
            return table.get();
        }
    }
    tables.push_back(std::make_unique<WidthTable>());
    tables.back()->codec = codec;
    // Published only after its codec is set: the release store pairs with the acquire load above,
    // so a reader without the mutex sees a complete table.
    last.store(tables.back().get(), std::memory_order_release);
    return tables.back().get();
}

} // namespace

bool setFileCodec(const QByteArray& name)
{
    QTextCodec* codec = QTextCodec::codecForName(name);
    if (!codec)
        return false;
    currentCodec().store(codec, std::memory_order_release);
    return true;
}

QByteArray fileCodecName()
{
    QTextCodec* codec = fileCodec();
    return codec ? codec->name() : QByteArray("UTF-8");
}

QByteArray encode8(const QString& text)
{
    return encodeWith(fileCodec(), text);
}

QString decode8(const QByteArray& bytes)
{
    return decodeWith(fileCodec(), bytes.constData(), bytes.size());
}

QString decode8(const char* bytes, int len)
{
    return decodeWith(fileCodec(), bytes, len);
}

namespace {

QTextCodec* namedCodec(const QByteArray& name)
{
    QTextCodec* codec = QTextCodec::codecForName(name);
    return codec ? codec : fileCodec();
}

} // namespace

QByteArray encodeAs(const QByteArray& codec, const QString& text)
{
    return encodeWith(namedCodec(codec), text);
}

QString decodeAs(const QByteArray& codec, const QByteArray& bytes)
{
    return decodeWith(namedCodec(codec), bytes.constData(), bytes.size());
}

QString firstLostCharacter(const QString& text, const QByteArray& writer, const QByteArray& reader)
{
    QTextCodec* out = namedCodec(writer);
    QTextCodec* in = namedCodec(reader);
    // Each character makes the round trip alone, so the lost one can be named. Written in
    // Shift-JIS and read in ISO-8859-1, "あ" becomes two bytes and comes back as two characters, so
    // it is returned. ASCII is taken to survive in both codecs.
    for (int i = 0; i < text.size(); i += charLength(text, i)) {
        if (text.at(i).unicode() < 0x80)
            continue;
        const QString c = text.mid(i, charLength(text, i));
        const QByteArray bytes = encodeWith(out, c);
        if (decodeWith(in, bytes.constData(), bytes.size()) != c)
            return c;
    }
    return QString();
}

QByteArray toSjis(const QString& text)
{
    return encodeWith(sjisCodec(), text);
}

QString fromSjis(const QByteArray& bytes)
{
    return decodeWith(sjisCodec(), bytes.constData(), bytes.size());
}

QString fromSjis(const char* bytes, int len)
{
    return decodeWith(sjisCodec(), bytes, len);
}

int byteWidth(const QString& text)
{
    return int(encode8(text).size());
}

int charByteWidth(char32_t ucs4)
{
    QTextCodec* codec = fileCodec();
    if (!codec)
        return 1;
    if (ucs4 < 0x80)
        return 1;
    // Characters outside the basic plane have no slot in the table and are encoded on each call.
    if (ucs4 >= 0x10000)
        return int(encodeWith(codec, QString::fromUcs4(&ucs4, 1)).size());
    std::atomic<unsigned char>& slot = widthTableOf(codec)->width[ucs4];
    // Relaxed order is enough: two threads that both find 0 measure the same character and store
    // the same width.
    int w = slot.load(std::memory_order_relaxed);
    if (w == 0) {
        const QChar c{char16_t(ucs4)};
        w = int(encodeWith(codec, QString(c)).size());
        slot.store(static_cast<unsigned char>(w), std::memory_order_relaxed);
    }
    return w;
}

namespace {

QString cutWith(QTextCodec* codec, const QString& text, int maxBytes)
{
    if (maxBytes <= 0)
        return QString();
    // Text that fits as a whole needs no walk through its characters.
    if (encodeWith(codec, text).size() <= maxBytes)
        return text;
    // Example: "Aあい" in Shift-JIS with maxBytes 4 has widths 1, 2 and 2. After two characters 3
    // bytes are used, the third would make 5, so "Aあ" is returned and one byte stays unused.
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        const int n = charLength(text, i);
        const ushort u = text.at(i).unicode();
        const int w = (n == 1 && u < 0x80) ? 1 : int(encodeWith(codec, text.mid(i, n)).size());
        if (used + w > maxBytes)
            break;
        used += w;
        i += n;
    }
    return text.left(i);
}

QByteArray encodeFixedWith(QTextCodec* codec, const QString& text, int bytes, char fill)
{
    if (bytes <= 0)
        return QByteArray();
    QByteArray r = encodeWith(codec, cutWith(codec, text, bytes));
    // The filling is done on the encoded bytes, so each fill is one byte in every codec: "Aあい" cut
    // to 4 bytes gives 3 bytes and one fill.
    if (r.size() < bytes)
        r.append(QByteArray(bytes - r.size(), fill));
    return r;
}

} // namespace

QString cutToBytes(const QString& text, int maxBytes)
{
    return cutWith(fileCodec(), text, maxBytes);
}

QString padToBytes(const QString& text, int bytes, QChar fill)
{
    QString r = cutToBytes(text, bytes);
    // Measured again because the cut can end short of the limit. The difference is used as a
    // number of characters, so the exact width holds only for a fill character of one byte.
    const int w = byteWidth(r);
    if (w < bytes)
        r += QString(bytes - w, fill);
    return r;
}

QByteArray encodeFixed(const QString& text, int bytes, char fill)
{
    return encodeFixedWith(fileCodec(), text, bytes, fill);
}

bool setClerkTextCodec(const QByteArray& name)
{
    QTextCodec* codec = QTextCodec::codecForName(name);
    if (!codec)
        return false;
    clerkCodecSlot().store(codec, std::memory_order_release);
    return true;
}

QByteArray clerkTextCodecName()
{
    QTextCodec* codec = clerkCodec();
    return codec ? codec->name() : QByteArray("UTF-8");
}

QByteArray encodeClerkText(const QString& text)
{
    return encodeWith(clerkCodec(), text);
}

QString decodeClerkText(const QByteArray& bytes)
{
    return decodeWith(clerkCodec(), bytes.constData(), bytes.size());
}

int clerkTextRefused(const QString& text)
{
    QTextCodec* codec = clerkCodec();
    // Without a codec the text is written as UTF-8, so nothing is refused.
    if (!codec)
        return -1;
    for (int i = 0; i < text.size(); i += charLength(text, i)) {
        if (text.at(i).unicode() < 0x80)
            continue;
        if (!codec->canEncode(text.mid(i, charLength(text, i))))
            return i;
    }
    return -1;
}

int clerkTextWidth(const QString& text)
{
    return int(encodeWith(clerkCodec(), text).size());
}

QString keepClerkText(const QString& text, int maxBytes, QStringList* refused)
{
    QString kept = text;
    // With refused null the search does not start and only the cut applies. Otherwise each
    // occurrence is removed and listed by itself: in Latin-1 "aあbあ" keeps "ab" and lists "あ"
    // twice. The cut comes last, so refused characters use up none of maxBytes.
    for (int i = refused ? clerkTextRefused(kept) : -1; i >= 0; i = clerkTextRefused(kept)) {
        *refused << kept.mid(i, charLength(kept, i));
        kept.remove(i, charLength(kept, i));
    }
    return cutWith(clerkCodec(), kept, maxBytes);
}

QString keepInCodec(const QString& text, const QByteArray& codec, QStringList* refused)
{
    QString kept = text;
    // The same codec writes and reads, so a character is lost when that codec cannot carry it both
    // ways. Each pass shortens the text, which ends the loop. Unlike in keepClerkText(), refused
    // must not be null here.
    for (QString lost = firstLostCharacter(kept, codec, codec); !lost.isEmpty();
         lost = firstLostCharacter(kept, codec, codec)) {
        *refused << lost;
        // Takes out all occurrences at once, so a repeated character is listed only once: "aあbあ"
        // in ISO-8859-1 keeps "ab" and lists one "あ".
        kept.remove(lost);
    }
    return kept;
}

QByteArray encodeClerkTextFixed(const QString& text, int bytes)
{
    return encodeFixedWith(clerkCodec(), text, bytes, ' ');
}

} // namespace kaldor
