// Records of the first generation and the texts of its part list.
#include "FirstGenText.h"

#include "qem_src4.h"

#include <Codec.h>

#include <QtEndian>

#include <cstring>

// --- records ------------------------------------------------------------------

QEM_PartLineRec::QEM_PartLineRec()
{
    // Blanks also fill the binary remark number, so remarkNo() on a new record gives 0x20202020
    // (538976288), not 0 for "none", until setRemarkNo is called. The blank level byte makes
    // level() return -1.
    std::memset(data, ' ', Used);
    std::memset(data + Used, 0, Bytes - Used);
}

QEM_PartLineRec QEM_PartLineRec::fromBytes(const QByteArray& bytes)
{
    // Starting from a blank record means that input shorter than 224 bytes leaves blank fields
    // behind it; longer input is cut at 224.
    QEM_PartLineRec r;
    std::memcpy(r.data, bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), Bytes)));
    return r;
}

QByteArray QEM_PartLineRec::bytes(int offset, int length) const
{
    // Nothing checks the range: offset plus length must stay within the 224 bytes. The same holds
    // for put and text.
    return QByteArray(data + offset, length);
}

void QEM_PartLineRec::put(int offset, int length, const QByteArray& bytes)
{
    const int n = int(qMin<qsizetype>(bytes.size(), length));
    std::memcpy(data + offset, bytes.constData(), size_t(n));
    // The rest of the field is blanked, so a shorter value leaves no tail of the previous one.
    std::memset(data + offset + n, ' ', size_t(length - n));
}

void QEM_PartLineRec::putText(int offset, int length, const QString& text)
{
    put(offset, length, kaldor::encodeFixed(text, length));
}

QString QEM_PartLineRec::text(int offset, int length) const
{
    return kaldor::decode8(QByteArray(data + offset, length));
}

int QEM_PartLineRec::remarkNo() const
{
    return qFromLittleEndian<qint32>(data + RemarkNo);
}

void QEM_PartLineRec::setRemarkNo(int number)
{
    qToLittleEndian<qint32>(number, data + RemarkNo);
}

int QEM_PartLineRec::level() const
{
    const char c = data[Level];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

QEM_RemarkRec::QEM_RemarkRec() : number(0)
{
    std::memset(text, ' ', sizeof text);
}

QEM_RemarkRec::QEM_RemarkRec(int number_, const QString& paragraph_, const QString& sequence_, const char* text50)
    : number(number_), paragraph(paragraph_), sequence(sequence_)
{
    // Copies 50 bytes whatever they hold, so the source must be at least that long; a terminator
    // does not stop it.
    std::memcpy(text, text50, sizeof text);
}

QEM_HinbanListRec::QEM_HinbanListRec() = default;

// The initializer order is the index order that at() and the named accessors rely on. All the text
// parameters share one type, so the compiler would not notice two of them swapped.
QEM_HinbanListRec::QEM_HinbanListRec(const QString& hinmeiCode, const QString& groupMark, const QString& hinban,
                                     const QString& code, const QString& startYm, const QString& endYm,
                                     const QString& field6, const QString& field7, const QString& kirikaeKey1,
                                     const QString& kirikaeKey2, const QString& field10, const QString& field11,
                                     const QString& orderMark, const QString& field13, int remarkNo)
    : m_text{hinmeiCode, groupMark, hinban,      code,        startYm, endYm,     field6,
             field7,     kirikaeKey1, kirikaeKey2, field10, field11, orderMark, field13},
      m_remarkNo(remarkNo)
{
}

// --- texts ----------------------------------------------------------------------

namespace qem {
namespace firstgen {

namespace {

int measure(const QString& text, bool byteMode)
{
    return byteMode ? kaldor::byteWidth(text) : int(text.size());
}

// Accepts ASCII digits only: empty text, a sign or an inner blank makes it false, so callers trim
// first.
bool isWholeNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The value of a whole number, or kNumberCap when it is that much or more:
// the codes only tell products of two digits from larger ones, and numbers
// of any length must not overflow when multiplied.
constexpr long long kNumberCap = 10000;
long long cappedValue(const QString& digits)
{
    long long v = 0;
    for (QChar c : digits) {
        v = v * 10 + (c.unicode() - '0');
        // Stopping at the cap keeps the product of two values at 100,000,000 or less, however long
        // the digits are. The text must have passed isWholeNumber.
        if (v >= kNumberCap)
            return kNumberCap;
    }
    return v;
}

} // namespace

QString displayPartNo(const QString& partNo)
{
    QString p = partNo.left(12).trimmed();
    // The later hyphen goes in first so that it does not shift position 5: "ABCDE12345FG" becomes
    // "ABCDE-12345-FG", "1234567890" becomes "12345-67890".
    if (p.size() > 10) {
        p.insert(10, QLatin1Char('-'));
        p.insert(5, QLatin1Char('-'));
    } else if (p.size() > 5) {
        p.insert(5, QLatin1Char('-'));
    }
    return p;
}

// Without a start the result is empty even when an end is given. "200001" with "999999" gives
// "200001-"; with "200512" the end follows on a second line, indented by one blank.
QString validity(const QString& start, const QString& end)
{
    const QString s = start.trimmed();
    if (s.isEmpty())
        return QString();
    QString text = s + QLatin1Char('-');
    const QString e = end.trimmed();
    if (!e.isEmpty() && e != QLatin1String("999999"))
        text += QStringLiteral("\n ") + e;
    return text;
}

int charsInBytes(const QString& text, int maxBytes)
{
    return int(kaldor::cutToBytes(text, maxBytes).size());
}

QString wrap(const QString& text, int width, bool byteMode)
{
    QString t = text;
    t.replace(QLatin1Char(';'), QLatin1Char('\n'));
    // A width of zero or less only turns semicolons into line breaks; empty lines then stay as
    // they are.
    if (width <= 0)
        return t;
    QStringList out;
    for (const QString& line : t.split(QLatin1Char('\n'))) {
        QString rest = line;
        QString done;
        while (measure(rest, byteMode) > width) {
            int k = byteMode ? charsInBytes(rest, width) : width;
            // When not even one character fits the byte width, taking one anyway keeps rest
            // shrinking, so the loop ends.
            if (k < 1)
                k = 1;
            // The search starts at k itself, so a blank just behind a full line counts: at width
            // 5, "abcde fgh" splits into "abcde" and "fgh" and the blank is dropped. A blank at
            // position 0 is not used, as it would make an empty line.
            const int blank = int(rest.lastIndexOf(QLatin1Char(' '), k));
            if (blank > 0) {
                done += rest.left(blank) + QLatin1Char('\n');
                rest = rest.mid(blank + 1);
            } else {
                done += rest.left(k) + QLatin1Char('\n');
                rest = rest.mid(k);
            }
        }
        out << done + rest;
    }
    QString result = out.join(QLatin1Char('\n'));
    result.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    if (result.endsWith(QLatin1Char('\n')))
        result.chop(1);
    return result;
}

// Inserts one break at most, so the second line may still be longer than maxBytes; chunkBytes
// repeats the cut until the rest fits.
QString breakAtBytes(const QString& text, int maxBytes)
{
    if (kaldor::byteWidth(text) <= maxBytes)
        return text;
    QString t = text;
    t.insert(qMax(1, charsInBytes(t, maxBytes)), QLatin1Char('\n'));
    return t;
}

QString chunkBytes(const QString& text, int maxBytes)
{
    QString rest = text;
    QString out;
    while (kaldor::byteWidth(rest) > maxBytes) {
        const int k = qMax(1, charsInBytes(rest, maxBytes));
        out += rest.left(k) + QLatin1Char('\n');
        rest = rest.mid(k);
    }
    return out + rest;
}

QString breakRemark(const QString& text, bool byteMode)
{
    if (byteMode)
        return breakAtBytes(text, 30);
    if (text.size() <= 30)
        return text;
    QString t = text;
    // The break replaces the last blank at positions 0 to 30; only text without one there is split
    // hard after 30 characters. Byte mode does not look for blanks.
    const int blank = int(t.lastIndexOf(QLatin1Char(' '), 30));
    if (blank >= 0)
        t[blank] = QLatin1Char('\n');
    else
        t.insert(30, QLatin1Char('\n'));
    return t;
}

void cutName(const QString& name, int width, bool byteMode, QString* head, QString* rest)
{
    if (kaldor::byteWidth(name) <= 20) {
        *head = name;
        *rest = QString();
        return;
    }
    // The head is measured in bytes in both modes; byteMode affects only how the rest is wrapped.
    const int k = charsInBytes(name, 20);
    *head = name.left(k);
    *rest = wrap(name.mid(k), width, byteMode);
}

QString remarkText(const QList<QEM_RemarkRec>& remarks, int number, bool byteMode)
{
    QList<QByteArray> paragraphs;
    QString code;
    bool matched = false;
    for (const QEM_RemarkRec& r : remarks) {
        if (r.number != number) {
            // Records of one number must stand together in the list, because the scan ends at the
            // first other number after a match.
            if (matched)
                break;
            continue;
        }
        // The test of matched opens the first paragraph even when its code is empty and so equals
        // the initial code; without it last() would be called on an empty list.
        if (!matched || r.paragraph != code)
            paragraphs.append(QByteArray());
        matched = true;
        code = r.paragraph;
        QByteArray t(r.text, int(sizeof r.text));
        t.replace('\0', ' ');
        // Bytes are joined before decoding, so a double-byte character split across two 50-byte
        // records comes out whole.
        paragraphs.last() += t;
    }
    if (paragraphs.isEmpty())
        return QString();
    QString text = kaldor::decode8(paragraphs.first()).trimmed();
    // With three or more paragraphs, only the first and the last reach the text.
    if (paragraphs.size() > 1)
        text += QLatin1Char('\n') + kaldor::decode8(paragraphs.last()).trimmed();
    return wrap(text, 41, byteMode);
}

void addPriceLines(const QList<QEM_PriceRec>& prices, const PriceCaptions& captions, QString* name,
                   QString* partNo, QString* code, int* minLines)
{
    if (prices.isEmpty())
        return;
    const QEM_PriceRec& first = prices.first();
    // The first record alone decides this case, and "1" counts as "01". Only the name gains a
    // line; part number and code stay unchanged.
    if (first.s3.trimmed().rightJustified(2, QLatin1Char('0')) == QLatin1String("01")
        && first.s4.trimmed() == QLatin1String("*")) {
        *name += QLatin1Char('\n') + captions.marked;
        *minLines = qMax(*minLines, 2);
        return;
    }
    if (prices.size() == 1) {
        *name += QLatin1Char('\n') + captions.single;
        *partNo += QLatin1Char('\n') + displayPartNo(first.s4.trimmed());
        const QString c = code->trimmed();
        const QString q = first.s5.trimmed();
        QString value;
        if (isWholeNumber(c) && isWholeNumber(q)) {
            // The leading zero pads small products and makes the length show the size: 2 x 3 gives
            // "06", 12 x 8 gives "096" and so "96", 12 x 9 gives "0108", which is over three
            // characters and becomes "Y".
            const QString product = QLatin1Char('0') + QString::number(cappedValue(c) * cappedValue(q));
            value = product.size() > 3 ? QStringLiteral("Y") : product.right(2);
        } else if (isWholeNumber(c)) {
            value = first.s5;
        } else {
            value = c;
        }
        *code += QLatin1Char('\n') + value;
        *minLines = qMax(*minLines, 2);
        return;
    }
    *name += QLatin1Char('\n') + captions.first;
    *partNo += QLatin1Char('\n') + displayPartNo(first.s4.trimmed());
    *code += QLatin1Char('\n') + first.s5;
    // Name, part number and code each gain one line per price, which keeps the columns level.
    // Three prices raise minLines to at least 4, counting the row's own line; codes are not
    // multiplied here.
    for (int i = 1; i < prices.size(); ++i) {
        *name += QLatin1Char('\n') + captions.further;
        *partNo += QLatin1Char('\n') + displayPartNo(prices[i].s4.trimmed());
        *code += QLatin1Char('\n') + prices[i].s5;
    }
    *minLines = qMax(*minLines, int(prices.size()) + 1);
}

QString braxiCode(const QString& lineCode, const QString& recordCode)
{
    const QString lc = lineCode.trimmed();
    const QString rc = recordCode.trimmed();
    if (lc == QLatin1String("X") || recordCode == QLatin1String(" X"))
        return QStringLiteral("X");
    // Text that is no whole number counts as zero, so the result is then "00" unless a "Y"
    // applies. "X" was tested earlier and wins over "Y"; "2" and "3" give "06", and a product of
    // 100 or more gives " Y".
    const long long product = (isWholeNumber(lc) ? cappedValue(lc) : 0) * (isWholeNumber(rc) ? cappedValue(rc) : 0);
    if (lc == QLatin1String("Y") || rc == QLatin1String("Y") || product > 99)
        return QStringLiteral(" Y");
    return QStringLiteral("%1").arg(product, 2, 10, QLatin1Char('0'));
}

} // namespace firstgen
} // namespace qem
