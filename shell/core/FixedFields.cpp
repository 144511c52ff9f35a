/*
 * Each direction works on one field, and a null output pointer makes the call do nothing.
 */
#include "FixedFields.h"

#include <QByteArray>

void fixedToQString(const char* bytes, int n, QString* out)
{
    if (!out)
        return;
    QByteArray buffer(n + 1, '\0');
    // With null bytes the buffer stays zeroed, so out becomes empty.
    if (bytes && n > 0)
        memcpy(buffer.data(), bytes, size_t(n));
    *out = QString::fromLatin1(buffer.constData(), int(qstrnlen(buffer.constData(), uint(n))));
}

void qstringToFixed(const QString* in, char* bytes, int n)
{
    if (!in || !bytes)
        return;
    const int count = n == 0 ? int(in->size()) : n;
    // "AB" with n = 4 gives A, B, 0, 0; longer text is cut.
    for (int i = 0; i < count; ++i) {
        const ushort c = i < in->size() ? in->at(i).unicode() : 0;
        bytes[i] = c <= 0xFF ? char(c) : '\0';
    }
}
