#include "JobFile.h"

#include <QIODevice>
#include <QStringDecoder>

#include "Codec.h"
#include "PrintGlobals.h"

namespace {

bool isSjisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length of the leading part of the bytes that holds whole Shift-JIS characters.
int wholeSjisLength(const QByteArray& bytes)
{
    int i = 0;
    while (i < bytes.size()) {
        const int step = isSjisLeadByte(static_cast<unsigned char>(bytes.at(i))) ? 2 : 1;
        if (i + step > bytes.size())
            break;
        i += step;
    }
    return i;
}

} // namespace

QString decodeListText(const QByteArray& bytes)
{
    if (printLanguageIsSjis())
        return kaldor::fromSjis(bytes);
    QStringDecoder latin1(QStringDecoder::Latin1);
    return latin1(bytes);
}

QString decodeLocalText(const QByteArray& bytes)
{
    return printLanguageIsSjis() ? kaldor::fromSjis(bytes) : kaldor::decode8(bytes);
}

QByteArray encodeLocalText(const QString& text)
{
    return printLanguageIsSjis() ? kaldor::toSjis(text) : kaldor::encode8(text);
}

QString rightTrimmed(const QString& text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

JobFileReader::JobFileReader(QIODevice* device)
    : m_device(device)
{
}

bool JobFileReader::atEnd() const
{
    return !m_device || m_device->atEnd();
}

bool JobFileReader::readTextLine(QString* line)
{
    if (atEnd())
        return false;
    const QByteArray bytes = m_device->readLine();
    *line = rightTrimmed(decodeLocalText(bytes));
    return true;
}

bool JobFileReader::readRawLine(int maxBytes, QByteArray* piece)
{
    if (atEnd())
        return false;
    // readLine() keeps one byte of its limit for a terminating NUL.
    QByteArray bytes = m_device->readLine(qMax(maxBytes, 1) + 1);
    if (!bytes.endsWith('\n') && printLanguageIsSjis()) {
        const int whole = wholeSjisLength(bytes);
        if (whole < bytes.size() && whole > 0) {
            // Give the lead byte back: the character starts the next piece.
            m_device->seek(m_device->pos() - (bytes.size() - whole));
            bytes.truncate(whole);
        }
    }
    *piece = bytes;
    return true;
}
