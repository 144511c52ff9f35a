// Picture index and exploded-diagram look-ups.
#include "qem_src7.h"
#include "QemRecords.h"

#include "QemLookup.h"
#include "qem_src0.h"

#include <Codec.h>
#include <FileState.h>
#include <Paths.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include <cstring>


namespace {

const char kSource[] = ".\\srch701";

using qem::Plan;
using qem::Lookup;

// The compared code of the sub-middle class filter (searches never overlap).
char g_compared[4];

// Record layout: class code in bytes 0 to 3, compared code in 4 to 7, resulting code in 8 to 11.
// The filter receives nothing but the record, so QEM_GetChuChuBunCode hands the wanted code over
// in g_compared.
int comparedFilter(const unsigned char* r)
{
    return std::memcmp(r + 4, g_compared, 4) == 0 ? CD_FILTER_KEEP : CD_FILTER_SKIP;
}

// Gives an empty string when the table has no file for the id; callers test for that and store the
// "not available" error. Files that do not depend on catalogue or component are asked for with
// both left empty.
QString masterOf(const QString& kind, const QString& catalogue = QString(), const QString& component = QString())
{
    QString master;
    file_settings_getmstfilename(&master, kind, catalogue, component);
    return master;
}

// A figure-name file of the area, kept between calls: its records
// (deciphered when it came in its enciphered form) and where the first
// record of each figure number starts; a name is decoded the first time it
// is asked for. Every call checks the file that the path names now (device,
// inode, size, modification and change time): when it differs from the one kept, or
// there is none, what was kept is dropped and the file is read afresh.
class NameFile {
public:
    // Must run before name(), which answers from what was kept and never looks at the disk itself.
    // Any failure here leaves the cache empty, so name() then returns false for every number.
    void refresh(const QString& path)
    {
        QString real = kaldor::resolvePath(path);
        bool enciphered = false;
        // The plain file wins. Only when it is not there as a regular file are the last three
        // characters of the path replaced, so "X.MST" is looked for as "X.ACD" and marked for
        // deciphering.
        if (!path.isEmpty() && !QFileInfo(real).isFile() && path.size() >= 3) {
            real = kaldor::resolvePath(path.left(path.size() - 3) + QStringLiteral("ACD"));
            enciphered = true;
        }
        kaldor::FileState state;
        if (real.isEmpty() || !kaldor::fileStateAt(QFile::encodeName(real).constData(), &state)) {
            drop();
            return;
        }
        // The path and the enciphered flag are compared as well as the state, so a switch between
        // the plain and the enciphered file also forces a fresh read.
        if (m_loaded && real == m_real && enciphered == m_enciphered && state == m_id)
            return;
        // Dropping before the open means that a failed open cannot leave old names behind;
        // m_loaded stays false and the next call tries again.
        drop();
        QFile file(real);
        // The state is taken again from the open handle, so that m_id describes the file whose
        // bytes are read, even if the path was given another file after the check above.
        if (!file.open(QIODevice::ReadOnly) || !kaldor::fileStateOf(file.handle(), &state))
            return;
        m_bytes = file.readAll();
        // Deciphered in place, source and target being the same buffer; the length does not
        // change, so the record arithmetic below holds for both forms of the file.
        if (enciphered)
            Cd_DecryptoExec(reinterpret_cast<const unsigned char*>(m_bytes.constData()),
                            reinterpret_cast<unsigned char*>(m_bytes.data()), int(m_bytes.size()));
        // Whole records only; a short last one is not read.
        const int records = int(m_bytes.size() / kRecord);
        m_first.reserve(records);
        for (int i = 0; i < records; ++i) {
            // The key is the numeric value: "0012" and "12  " both become 12. Text that is no
            // number becomes 0, so all such records share the entry 0. Callers of name() must
            // convert in the same way.
            const int number = QString::fromLatin1(m_bytes.constData() + i * kRecord, 4).trimmed().toInt();
            // The first record of a number wins; later duplicates are left out of the table and
            // can never be returned.
            if (!m_first.contains(number))
                m_first.insert(number, i * kRecord);
        }
        m_real = real;
        m_enciphered = enciphered;
        m_id = state;
        m_loaded = true;
    }

    // The name of the figure's first record; false when the file has none.
    bool name(int number, QString* out)
    {
        // An unknown number leaves *out untouched, so the caller's string keeps its former value.
        const auto at = m_first.constFind(number);
        if (at == m_first.constEnd())
            return false;
        auto decoded = m_names.find(number);
        // Bytes 0 to 3 of a record are the number and the next 120 the name: for the third record,
        // at offset 248, the name starts at byte 252. Decoding on demand spares the names that are
        // never asked for.
        if (decoded == m_names.end())
            decoded = m_names.insert(number, kaldor::decode8(m_bytes.mid(*at + 4, 120)).trimmed());
        *out = *decoded;
        // True means that a record exists, not that the name has text: a blank name is returned as
        // an empty string with true.
        return true;
    }

private:
    static constexpr int kRecord = 124;

    // m_enciphered and m_id keep their old values; refresh() looks at them only when m_loaded is
    // true, so clearing that flag is enough to make them void.
    void drop()
    {
        m_loaded = false;
        m_real.clear();
        m_bytes.clear();
        m_first.clear();
        m_names.clear();
    }

    bool m_loaded = false;
    bool m_enciphered = false;
    QString m_real;
    kaldor::FileState m_id;
    QByteArray m_bytes;
    // Figure number to byte offset in m_bytes (not a record index), valid only as long as m_bytes
    // is the buffer it was built from.
    QHash<int, int> m_first;
    QHash<int, QString> m_names;
};

// The area's figure names (FIGMEI) and second names (FIGNMR).
NameFile g_figureNames;
NameFile g_secondNames;

// Inserts before the first entry with a greater figure number, so an equal one goes behind those
// already there. The comparison is by text, not by value: "10" sorts before "9".
void insertSorted(QList<QEM_EmokujiFigRec>& list, const QEM_EmokujiFigRec& e)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).figureNo.compare(e.figureNo) > 0) {
            list.insert(i, e);
            return;
        }
    }
    list.append(e);
}

// The entries added to the list as insertSorted() would add them one by
// one: an empty list takes them sorted by figure number, equal numbers in
// the order given.
void addSorted(QList<QEM_EmokujiFigRec>& list, QList<QEM_EmokujiFigRec>& entries)
{
    // A list that already has entries may come from the caller in any order; inserting one by one
    // keeps its entries in their relative order, which sorting the whole list would not.
    if (!list.isEmpty()) {
        for (const QEM_EmokujiFigRec& e : qAsConst(entries))
            insertSorted(list, e);
        return;
    }
    // The sort has to be stable: entries with equal figure numbers must stay in file order, as
    // insertSorted() would leave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QEM_EmokujiFigRec& a, const QEM_EmokujiFigRec& b) { return a.figureNo < b.figureNo; });
    list = entries;
}

// Copies the first length bytes of each record found, undecoded. The list is not emptied, so
// results are added to what the caller already has.
template <typename Rec>
void appendRaw(const Lookup& s, int length, QList<Rec>& out)
{
    for (int i = 0; i < s.count(); ++i)
        out.append(Rec{s.bytes(i, 0, length)});
}

} // namespace

extern "C" {

// The two name files are brought up to date first, since each index entry takes its names from
// them. Until the whole index is read, entries are gathered in local lists, so an early return
// leaves the caller's lists unchanged.
bool QEM_GetEmokujiFigNoMeisyoHanshita(const QStringList& tabKinds, const QString& catalogue,
                                       const QString& component, QList<QEM_EmokujiFigRec>* lists)
{
    const QString figmei = masterOf(QStringLiteral("F007"));
    if (figmei.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    g_figureNames.refresh(figmei);
    const QString fignmr = masterOf(QStringLiteral("F017"));
    if (fignmr.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    g_secondNames.refresh(fignmr);

    const QString index = masterOf(QStringLiteral("F032"), catalogue, component);
    if (index.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    // Tested after the set-up checks: a null pointer returns false without storing an error, but a
    // data file that is not set up is still reported first.
    if (!lists)
        return false;
    qem::WholeFile file(index);
    if (!file.isOpen())
        qem::fail(CD_E_DATA_OPEN, kSource, __LINE__, file.path());

    // The first letters of the first three tab kinds (the fourth list
    // takes every other letter); missing or empty kinds match nothing.
    QChar kinds[3];
    for (int i = 0; i < 3; ++i)
        kinds[i] = i < tabKinds.size() && !tabKinds.at(i).isEmpty() ? tabKinds.at(i).at(0) : QChar();

    QList<QEM_EmokujiFigRec> read[4];
    QByteArray r;
    // Record of 12 bytes: kind letter at 0, figure number at 1 to 4, image key at 5 to 11.
    while (file.next(&r, 12)) {
        const QChar letter = QLatin1Char(r.at(0));
        int tab = 3;
        for (int i = 0; i < 3; ++i) {
            // The null test keeps a record whose letter is a zero byte from matching a missing
            // kind. When two kinds start with the same letter, the lower tab takes the entry.
            if (!kinds[i].isNull() && letter == kinds[i]) {
                tab = i;
                break;
            }
        }
        QEM_EmokujiFigRec e;
        e.imageKey = kaldor::decode8(r.mid(5, 7));
        e.figureNo = kaldor::decode8(r.mid(1, 4));
        // The name of the first name file, the second from the second
        // file (the first again when it has none).
        const int number = e.figureNo.trimmed().toInt();
        const bool first = g_figureNames.name(number, &e.figureName);
        QString second;
        // The second name is looked up whatever the first look-up gave, because that call fills
        // the variable. A figure found only in the second file gets a second name and an empty
        // first one; a blank second name is replaced by the first; with neither, both stay empty.
        if (g_secondNames.name(number, &second) || first) {
            e.figureName2 = second;
            if (e.figureName2.isEmpty())
                e.figureName2 = e.figureName;
        }
        read[tab].append(e);
    }
    for (int t = 0; t < 4; ++t)
        addSorted(lists[t], read[t]);
    return true;
}

bool QEM_GetEmokujiFigNo(const QString& kind, const QString& catalogue, const QString& component,
                         QList<QEM_EmokujiFigRec>& out)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F032"), catalogue, component))
        return false;
    s.setRecord(12, 0, 1);
    // Only the first character of the kind counts, the key being the single letter at the start of
    // the record.
    s.setKey(qem::fixedText(kind.left(1), 1));
    s.search(Plan::adding(100, 100), __LINE__);
    for (int i = 0; i < s.count(); ++i) {
        QEM_EmokujiFigRec e;
        e.imageKey = s.text(i, 5, 7);
        e.figureNo = s.text(i, 1, 4);
        // Goes into the caller's list at its sorted place; the list is not emptied first.
        insertSorted(out, e);
    }
    return true;
}

bool QEM_GetEmokujiFigName(const QString& figureNo, QString& name)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F007")))
        return false;
    s.setRecord(124, 0, 4);
    s.setKey(qem::fixedText(figureNo, 4));
    const int rc = s.trySearch(Plan::adding(100, 100), __LINE__);
    // A missing data file counts as "no name": the call succeeds with an empty string. False is
    // left for a file that is not set up.
    if (rc == CD_E_DATA_OPEN) {
        name = QString();
        return true;
    }
    if (rc != CD_OK)
        s.fail(rc, __LINE__);
    name = s.count() > 0 ? qem::fieldTextToNul(s.record(0), 4, 120).trimmed() : QString();
    return true;
}

void QEM_FigName(const QString& figureNo, QString& name)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F007")))
        return;
    s.setRecord(124, 0, 4);
    s.setKey(qem::fixedText(figureNo, 4));
    const int rc = s.trySearch(Plan::single(100), __LINE__);
    if (rc == CD_E_DATA_OPEN) {
        name = QString();
        return;
    }
    // A missing index leaves the caller's name as it was, whereas a missing data file, above,
    // empties it.
    if (rc == CD_E_INDEX_OPEN)
        return;
    if (rc != CD_OK)
        s.fail(rc, __LINE__);
    name = s.count() > 0 ? s.text(0, 4, 120) : QString();
}

bool QEM_GetEmokujiFigNameAll(QList<QEM_FigNameRec>& out)
{
    out.clear();
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F007")))
        return false;
    s.setRecord(124, 0, 4);
    // Both ends are full four-byte keys, from four spaces to "zzzz", so numbers padded with blanks
    // fall inside as well as digits and letters.
    s.setRange(QByteArray("    "), QByteArray("zzzz"));
    const int rc = s.trySearch(Plan::adding(1000, 1000), __LINE__);
    if (rc == CD_E_DATA_OPEN)
        return true;
    // Appended before the result code is looked at, so records found before a failure are already
    // in the list when the error is raised.
    appendRaw(s, 124, out);
    if (rc != CD_OK)
        s.fail(rc, __LINE__);
    return true;
}

bool QEM_GetEmokujiImageIndex(const QString& kind, const QString& catalogue, const QString& component,
                              QStringList* out)
{
    if (!out) {
        qem::setNotAvailable();
        return false;
    }
    QString master, index;
    file_settings_getmstfilename(&master, kind, catalogue, component);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    // The master name is added before the index name is known; when the index is not set up the
    // call returns false with the master name already in the list.
    out->append(master);
    file_settings_getIDXfilename(&index, kind, catalogue, component);
    if (index.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    out->append(index);
    return true;
}

bool QEM_GetFigNoList(const QString& key, int mode, QList<QEM_FigNoListRec>& out)
{
    // An empty key is turned away without storing an error, unlike a data file that is not set up.
    if (key.isEmpty())
        return false;
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("FL43")))
        return false;
    s.setRecord(132, 0, 10);
    if (mode == 0) {
        // The ten-byte key is a six-character group key plus a four-character figure number, so
        // the range from "0000" to "ZZZZ" takes the figures of one group.
        const QByteArray group = qem::fixedText(key, 6);
        s.setRange(group + "0000", group + "ZZZZ");
    } else {
        s.setKey(qem::fixedText(key, 10));
    }
    const int rc = s.trySearch(Plan::adding(100, 100).zeroed(), __LINE__);
    if (rc == CD_E_DATA_OPEN) {
        qem::setNotAvailable();
        return false;
    }
    if (rc != CD_OK)
        s.fail(rc, __LINE__);
    QByteArray previous;
    for (int i = 0; i < s.count(); ++i) {
        const QByteArray figure = s.bytes(i, 6, 4);
        // Only neighbours are compared: 0010, 0010, 0020 gives two entries, the first 0010 being
        // the one kept. In the other modes every record found is returned.
        if (mode == 0 && i > 0 && figure == previous)
            continue;
        previous = figure;
        // The nine widths 6, 4, 30, 12, 12, 4, 4, 30 and 30 add up to the record length of 132; a
        // change to one moves every offset after it.
        out.append(QEM_FigNoListRec(s.text(i, 0, 6), s.text(i, 6, 4), s.text(i, 10, 30), s.text(i, 40, 12),
                                    s.text(i, 52, 12), s.text(i, 64, 4), s.text(i, 68, 4), s.text(i, 72, 30),
                                    s.text(i, 102, 30)));
    }
    return true;
}

bool QEM_GetBlockNo(const QString& catalogue, QList<QEM_BlockNoRec>& out)
{
    const QString master = masterOf(QStringLiteral("F081"), catalogue);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    qem::WholeFile file(master);
    if (!file.isOpen())
        qem::fail(CD_E_DATA_OPEN, kSource, __LINE__, file.path());
    QByteArray r;
    while (file.next(&r, 11, false)) {
        // Byte 4 is where the image key starts; a zero byte there means that the key is empty, and
        // the record is passed over.
        if (r.at(4) != '\0')
            out.append(QEM_BlockNoRec{r});
    }
    // Bytes left behind the last 11-byte record are treated as a read error; the records before
    // them are already in the list by then.
    if (file.leftOver() > 0)
        qem::fail(CD_E_DATA_READ, kSource, __LINE__, file.path());
    return true;
}

bool QEM_GetBuiImgInfo(const QString& catalogue, const QString& imageKey, QList<QEM_BuiImgRec>& out)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F086"), catalogue))
        return false;
    s.setRecord(15, 0, 7);
    s.setKey(qem::fixedText(imageKey, 7));
    const int rc = s.trySearch(Plan::adding(100, 100).zeroed(), __LINE__);
    // A missing data file gets no special treatment here. Any failure empties the list, including
    // what the caller had in it, and is raised with the master file's name.
    if (rc != CD_OK) {
        out.clear();
        s.fail(rc, __LINE__, s.masterFile());
    }
    appendRaw(s, 15, out);
    return true;
}

bool QEM_DaibunruiName(const QString& unused, const QString& classCode, QString& name)
{
    Q_UNUSED(unused);
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F085")))
        return false;
    s.setRecord(124, 0, 4);
    s.setKey(qem::fixedText(classCode, 4));
    const int rc = s.trySearch(Plan::doubling(100), __LINE__);
    // A missing file and, below, a class without a record both return true and leave name alone,
    // so the caller can preset a default.
    if (rc == CD_E_DATA_OPEN)
        return true;
    if (rc != CD_OK)
        s.fail(rc, __LINE__);
    if (s.count() > 0)
        name = s.text(0, 4, 120);
    return true;
}

bool QEM_Buityubunrui(const QString& catalogue, const QString& unused, const QString& component,
                      QList<QEM_BuiBunruiRec>& out)
{
    Q_UNUSED(unused);
    const QString master = masterOf(QStringLiteral("F082"), catalogue, component);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    qem::WholeFile file(master);
    if (!file.isOpen())
        qem::fail(CD_E_DATA_OPEN, kSource, __LINE__, file.path());
    QByteArray r;
    // Takes the whole table without an index: parent code (4), middle-class code (4) and image key
    // (7) make up the 15 bytes.
    while (file.next(&r, 15))
        out.append(QEM_BuiBunruiRec{kaldor::decode8(r.mid(0, 4)), kaldor::decode8(r.mid(4, 4)),
                                    kaldor::decode8(r.mid(8, 7))});
    return true;
}

void QEM_GetChuChuBunCode(const QString& classCode, const QString& comparedCode, const QString& catalogue,
                          const QString& component, QString& code)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F083"), catalogue, component))
        return;
    const QByteArray compared = qem::fixedText(comparedCode.left(4), 4);
    // Has to be done before the search, which calls comparedFilter() on the records. The copy
    // takes exactly four bytes, the width that fixedText() was asked for.
    std::memcpy(g_compared, compared.constData(), 4);
    s.setRecord(12, 0, 4);
    s.setKey(qem::fixedText(classCode, 4));
    s.setFilter(comparedFilter);
    s.search(Plan::adding(100, 100).zeroed(), __LINE__);
    // The first record that passes the filter decides. With the record "100002000030", class 1000
    // and compared code 0200 give "0030".
    code = s.count() > 0 ? s.text(0, 8, 4) : QString();
}

bool QEM_GetBunkaizuInfo(const QString& catalogue, const QString& component, const QString& figureNo,
                         QList<QEM_BunkaizuInfoRec>& out)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F033"), catalogue, component))
        return false;
    s.setRecord(37, 0, 4);
    s.setKey(qem::fixedText(figureNo, 4));
    const int rc = s.trySearch(Plan::adding(100, 100).zeroed(), __LINE__);
    // Same rule as in QEM_GetBuiImgInfo: the list is emptied on any failure and added to on
    // success.
    if (rc != CD_OK) {
        out.clear();
        s.fail(rc, __LINE__, s.masterFile());
    }
    appendRaw(s, 37, out);
    return true;
}

bool QEM_GetFigNoInfo(const QString& catalogue, const QString& key, QList<QEM_FigNoInfoRec>& out,
                      const QString& component)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F040"), catalogue, component))
        return false;
    s.setRecord(22, 0, 12);
    s.setKey(qem::fixedText(key, 12));
    // A buffer of 100 records, then 7400 bytes, then 3700 bytes more at
    // each 5013: after the first the buffer holds no whole number of
    // records.
    Plan plan = Plan::inBytes(2200, 7400, 3700);
    // With 22-byte records, 2200 bytes hold exactly 100, while 7400 hold 336 and leave 8 bytes
    // over.
    plan.zeroFill = true;
    const int rc = s.trySearch(plan, __LINE__);
    if (rc != CD_OK) {
        out.clear();
        s.fail(rc, __LINE__, s.masterFile());
    }
    appendRaw(s, 22, out);
    return true;
}

void QEM_GetBunkaizuImg(int imageNo, const QString& catalogue, const QString& component,
                        QList<QEM_BunkaizuImgRec>& out)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F034"), catalogue, component))
        return;
    const quint32 n = quint32(imageNo);
    // The image number is stored in binary, lowest byte first, and the key is built byte by byte
    // so that the host's byte order does not matter: 258 becomes 02 01 00 00. The unsigned copy
    // keeps the shifts well defined for negative numbers.
    const char key[4] = {char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char((n >> 24) & 0xff)};
    s.setRecord(105, 0, 4, 'l');
    s.setKey(QByteArray(key, 4));
    s.search(Plan::adding(100, 100).zeroed(), __LINE__);
    appendRaw(s, 105, out);
}

bool QEM_GetBunkaizuPos(const QString& imageKey, const QString& masterFile, const QString& indexFile,
                        int* position, int* length)
{
    Lookup s(kSource, __LINE__);
    // The caller names both files, in the order in which QEM_GetEmokujiImageIndex appends them; no
    // data-file id is involved.
    s.setFiles(masterFile, indexFile);
    s.setRecord(15, 0, 7);
    s.setKey(qem::fixedText(imageKey, 7));
    const int rc = s.trySearch(Plan::single(100).zeroed(), __LINE__);
    // A missing data file is not an error here; it falls through to position 0 and length 0.
    if (rc != CD_OK && rc != CD_E_DATA_OPEN)
        s.fail(rc, __LINE__);
    const unsigned char* r = rc == CD_OK ? s.record(0) : nullptr;
    // After the seven-byte image key come two 32-bit numbers, the position at byte 7 and the
    // length at byte 11. Either pointer may be null when the caller wants only the other value.
    if (position)
        *position = r ? int(qem::le32(r + 7)) : 0;
    if (length)
        *length = r ? int(qem::le32(r + 11)) : 0;
    return true;
}

void QEM_GetChukiEx(const QString& noteKey, QString& text)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F013")))
        return;
    s.setRecord(203, 0, 3);
    s.setKey(qem::fixedText(noteKey, 3));
    const int rc = s.trySearch(Plan::single(100), __LINE__);
    // Unlike in QEM_FigName, a missing index also empties the text.
    if (rc == CD_E_DATA_OPEN || rc == CD_E_INDEX_OPEN) {
        text = QString();
        return;
    }
    if (rc != CD_OK)
        s.fail(rc, __LINE__);
    // The note takes up to 200 bytes after the three-byte key and ends at the first zero byte;
    // blanks around it are not trimmed here.
    text = s.count() > 0 ? qem::fieldTextToNul(s.record(0), 3, 200) : QString();
}

void QEM_GetFigHansitalist(const QString& code1, const QString& code2, const QString& catalogue,
                           const QString& component, QStringList& out)
{
    Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F084"), catalogue, component))
        return;
    s.setRecord(19, 0, 8);
    // The two codes are joined without a separator, so a short code1 would shift code2 within the
    // eight-byte key; pass code1 at its full width.
    s.setKey(qem::fixedText(code1 + code2, 8));
    s.search(Plan::adding(100, 100).zeroed(), __LINE__);
    // Each entry is one string, the code directly followed by the image key: "0100" and "A123456"
    // give "0100A123456".
    for (int i = 0; i < s.count(); ++i)
        out << s.text(i, 8, 4) + s.text(i, 12, 7);
}

bool QEM_HinmeiCode(const QString& catalogue, const QString& partNameCode, const QString& component)
{
    Lookup s(kSource, __LINE__);
    QString master, index;
    file_settings_getmstfilename(&master, QStringLiteral("F041"), catalogue, component);
    file_settings_getIDXfilename(&index, QStringLiteral("F041"), catalogue, component);
    s.setFiles(master, index);
    // The key does not start the record: the six-character part-name code follows four other
    // bytes, hence the offset 4.
    s.setRecord(10, 4, 6);
    s.setKey(qem::fixedText(partNameCode, 6));
    Plan plan = Plan::adding(1, 100).zeroed();
    const int rc = s.trySearch(plan, __LINE__);
    if (rc == CD_E_DATA_OPEN)
        return false;   // no part-name code file: the code is absent
    if (rc != CD_OK)
        s.fail(rc, __LINE__);
    return s.count() > 0;
}

void QEM_SVGsearch(const QString& figureKey, QString& fileName, const QString& component, bool firstRecord)
{
    const QString master = masterOf(QStringLiteral("F061"), QString(), component);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return;
    }
    // In this mode figureKey is ignored and the index is not needed, as the file is read from its
    // start.
    if (firstRecord) {
        qem::WholeFile file(master);
        if (!file.isOpen())
            qem::fail(CD_E_DATA_OPEN, kSource, __LINE__, file.path());
        QByteArray r;
        // The file name follows the seven-byte key. A file without a record gives an empty name.
        fileName = file.next(&r, 15) ? kaldor::decode8(r.mid(7, 8)) : QString();
        return;
    }
    Lookup s(kSource, __LINE__);
    QString index;
    file_settings_getIDXfilename(&index, QStringLiteral("F061"), QString(), component);
    s.setFiles(master, index);
    s.setRecord(15, 0, 7);
    const QByteArray prefix = qem::fixedText(figureKey.left(5), 5);
    // Only the first five characters of the key count; the last two may be anything from two
    // spaces to "zz". The key "12345AB" searches "12345  " to "12345zz", and the first record
    // found supplies the name.
    s.setRange(prefix + "  ", prefix + "zz");
    s.search(Plan::single(100).zeroed(), __LINE__);
    fileName = s.count() > 0 ? s.text(0, 7, 8) : QString();
}

} // extern "C"
