// Language kinds and features.
#include "qem_src1.h"
#include "QemRecords.h"

#include "QemLookup.h"
#include "qem_src0.h"

#include <Codec.h>
#include <Paths.h>

#include <QFile>

namespace {

const char kSource[] = ".\\srch104";

// The text of a field, shortened from the end until it takes at most
// maxBytes bytes in the file codec.
QString shortened(const QByteArray& bytes, int maxBytes)
{
    // Characters differ in byte width, so the width is measured again after each one dropped;
    // cutting the bytes instead could split a double-byte character.
    QString t = kaldor::decode8(bytes);
    while (!t.isEmpty() && kaldor::byteWidth(t) > maxBytes)
        t.chop(1);
    return t;
}

// Appends one Rec per record of length bytes, so Rec must be constructible from the raw bytes
// alone.
template <typename Rec>
bool readWhole(const char* kind, int length, const QString& catalogue, const QString& component, QList<Rec>& out)
{
    QString master;
    file_settings_getmstfilename(&master, QLatin1String(kind), catalogue, component);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        // True here as well: a file that is not set up shows only in the error record, which the
        // caller has to read.
        return true;
    }
    qem::WholeFile file(master, false);
    QByteArray record;
    while (file.next(&record, length, true))
        out.append(Rec{record});
    return true;
}

} // namespace

extern "C" {

void QEM_readLngkbnFile(QStringList& out, int kind)
{
    QString master;
    file_settings_getmstfilename(&master, QStringLiteral("F014"), QString(), QString());
    QFile file(kaldor::resolvePath(master));
    // fail() throws, so the loop below runs only on an open file.
    if (master.isEmpty() || !file.open(QIODevice::ReadOnly))
        qem::fail(CD_E_FILE_OPEN, kSource, __LINE__, master);
    for (;;) {
        const QByteArray r = file.read(64);
        // A short last record ends the loop and is dropped.
        if (r.size() < 64)
            break;
        bool ok = false;
        // Kind is bytes 0-1: " 3" and "03" both give 3, while a blank field leaves ok false and so
        // does not pass for kind 0.
        const int k = r.left(2).trimmed().toInt(&ok);
        // Only the name is trimmed; the code from bytes 2-3 stays unstripped in front of it.
        if (ok && k == kind)
            out << kaldor::decode8(r.mid(2, 2)) + kaldor::decode8(r.mid(4, 20)).trimmed();
    }
}

bool QEM_GetTokuchoNameJoho(const QString& catalogue, const QString& component, QList<QEM_TokuchoNameRec>& out)
{
    return readWhole("F038", 22, catalogue, component, out);
}

bool QEM_GetTokuchoKigoJoho(const QString& catalogue, const QString& component, QList<QEM_TokuchoKigoRec>& out)
{
    return readWhole("F039", 82, catalogue, component, out);
}

bool QEM_GetTokucho(const QString& catalogue, const QString& component, QList<TokuchoItem>& out)
{
    // Both readers return true even without a file, so the error record decides; the code is
    // stored again with detail 0 and an empty text.
    auto noDataLeft = [] {
        int detail = 0;
        QString source, text;
        if (QEM_GetErrorStatus(&detail, &source, &text) != QEM_NOT_AVAILABLE)
            return false;
        QEM_SetErrorStatus(QEM_NOT_AVAILABLE, 0, QString());
        return true;
    };
    QList<QEM_TokuchoNameRec> names;
    QEM_GetTokuchoNameJoho(catalogue, component, names);
    if (noDataLeft())
        return false;
    QList<QEM_TokuchoKigoRec> symbols;
    QEM_GetTokuchoKigoJoho(catalogue, component, symbols);
    if (noDataLeft())
        return false;

    for (const QEM_TokuchoNameRec& n : names) {
        const QByteArray code = n.raw.left(2);
        // With names 01, 02, 03 and an empty out, the items are 01 and 03, and 01 takes the
        // symbols of 02 too. A 02 gets its own item only while out is empty.
        if (code == "02" && !out.isEmpty())
            continue;
        TokuchoItem item;
        item.code = kaldor::decode8(code);
        item.name = shortened(n.raw.mid(2, 20), 20);
        for (const QEM_TokuchoKigoRec& k : symbols) {
            const QByteArray symbolCode = k.raw.left(2);
            const bool belongs = symbolCode == code || (code == "01" && symbolCode == "02");
            if (!belongs)
                continue;
            item.symbols << kaldor::decode8(k.raw.mid(2, 10));
            item.symbolNames << shortened(k.raw.mid(12, 70), 70);
        }
        // Each item keeps at least one entry in both lists, which stay parallel by position.
        if (item.symbols.isEmpty()) {
            item.symbols << QString();
            item.symbolNames << QString();
        }
        out.append(item);
    }
    return true;
}

} // extern "C"
