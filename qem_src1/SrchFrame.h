// The search frame of the look-ups of qem_src1 and qem_src7: the file
// names of a data-file id from qem_src0, the search specification, the
// result buffer with the growth each look-up asks for, and the fields of
// the records found. Failures go the way of qem_src0's call frame: an
// empty master name stores code 1000, a failed allocation throws
// QEM_Exception 5035, an engine code is thrown (or handed back with
// tryRun for the look-ups that treat some codes themselves).
#pragma once

#include "qem_dbl.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace srch {

// How a result buffer starts and grows while the engine answers 5013.
struct Plan {
    int firstBytes = 0;
    int secondBytes = 0;   // 0: the step rule from the start
    int stepBytes = 0;     // added per retry; 0: doubled
    bool once = false;     // one buffer; a full one counts as success
    bool zeroFill = false;

    // n records, doubled per retry.
    static Plan doubling(int recordLength, int n);
    // n records, then step more per retry.
    static Plan adding(int recordLength, int n, int step);
    // one record, then 10, 20, 30 ...
    static Plan byTen(int recordLength);
    // one buffer of n records.
    static Plan single(int recordLength, int n);
    Plan& zeroed() { zeroFill = true; return *this; }
};

// Text of a fixed-width 8-bit argument: up to width bytes, ending at the
// first NUL, padded with blanks to width. A null pointer gives blanks.
QByteArray fixedArg(const char* text, int width);
// The encoded text cut or padded with blanks to width bytes.
QByteArray fixedText(const QString& text, int width);
// A field of a record as text through the file codec, bytes kept.
QString fieldText(const unsigned char* record, int offset, int length);
// The same up to the first NUL byte.
QString fieldTextToNul(const unsigned char* record, int offset, int length);
quint16 le16(const unsigned char* p);
quint32 le32(const unsigned char* p);

class Search {
public:
    Search(const char* source, int line);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Master and index names of a data-file id (exports 80/81); false with
    // code 1000 when the master name is empty.
    bool open(const QString& kind, const QString& catalogue = QString(), const QString& component = QString());
    // The frame-number data (exports 84/85).
    bool openFrameNo(const QString& stem, const QString& component);
    // The names as given; false with code 1000 when master is empty.
    bool openFiles(const QString& master, const QString& index);
    // The names as given, without any test.
    void setFiles(const QString& master, const QString& index);

    const QString& master() const { return m_master; }
    const QString& index() const { return m_index; }

    void setLayout(int recordLength, int keyOffset, int keyLength, char keyType = 'c');
    // Key bytes, cut or padded with blanks to the key length.
    void setRange(const QByteArray& from, const QByteArray& to);
    void setKey(const QByteArray& key) { setRange(key, key); }
    void setFilter(CdRecordFilter filter) { m_filter = filter; }

    // Runs the search; returns 0 or the engine's code (5013 only after a
    // single-buffer plan never: a full single buffer counts as success).
    // Throws 5035 when memory runs out. The buffer is kept either way.
    int tryRun(const Plan& plan, int line = -1);
    // As tryRun, and throws any engine code with the given text.
    void run(const Plan& plan, int line = -1, const QString& text = QString());
    // Throws code with this search's source name.
    [[noreturn]] void fail(int code, int line = -1, const QString& text = QString()) const;

    int count() const { return m_count; }
    const unsigned char* record(int i) const;
    QByteArray bytes(int i, int offset, int length) const;
    QString text(int i, int offset, int length) const;
    // Buffer sizes in bytes of every engine call of the last run.
    const std::vector<int>& history() const { return m_history; }

private:
    const char* m_source;
    int m_line;
    QString m_master;
    QString m_index;
    int m_recordLength = 0;
    int m_keyOffset = 0;
    int m_keyLength = 0;
    char m_keyType = 'c';
    QByteArray m_from;
    QByteArray m_to;
    CdRecordFilter m_filter = nullptr;
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_count = 0;
    std::vector<int> m_history;
};

// Reads a file that a look-up reads whole, in records: the file itself,
// or (acdRule) when it does not exist the file whose name has "ACD" in
// place of its last three characters, whose records are decoded after
// reading.
class WholeFile {
public:
    explicit WholeFile(const QString& path, bool acdRule = true);
    bool isOpen() const { return m_open; }
    // The path that was tried last (for the text of an exception).
    const QString& path() const { return m_path; }
    // Reads the next record of length bytes; false at a short read. With
    // zeroFillShort a short last record is zero-filled and returned once.
    bool next(QByteArray* record, int length, bool zeroFillShort = false);
    // Bytes of a short last record that next() did not return.
    int leftOver() const { return m_leftOver; }

private:
    int m_leftOver = 0;
    struct Data;
    std::shared_ptr<Data> d;
    bool m_open = false;
    bool m_enciphered = false;
    QString m_path;
};

} // namespace srch
