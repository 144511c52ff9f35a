// The standard call frame of every QEM_ look-up of the search libraries
// (qem_src1, qem_src2, qem_src3, qem_src6, qem_src7, qem_src8).
//
// A look-up that reads an indexed catalogue file through the data-file
// engine does five things, and qem::Lookup does each of them the one way:
//
//   1. file names: the master path and index stem of its data-file id from
//      the data-file table (exports 80/81, 82/83 with a language, 84/85 for
//      the frame-number data). An empty master path stores code 1000 in the
//      error record and the look-up returns false (or an empty result): the
//      caller reads the record right after the call and takes 1000 as "no
//      data of this kind", not as a failure;
//   2. the search specification: record length, key offset and length,
//      index type 'B', key type 'c' (or 'l'), the key or key range as
//      keyLength-byte values padded with blanks, an optional record filter;
//   3. the search into memory, growing the buffer while the engine answers
//      5013 (the whole search runs again each time): from one record to 10,
//      then by 10 records (Growth::ByTen, Plan::byTen(): 1, 10, 20, 30 ...),
//      doubling a first buffer of a fixed number of records
//      (Growth::Doubling, Plan::doubling(100): 100, 200, 400 ...), adding a
//      fixed step (Plan::adding(50, 50)), or one buffer whose records are
//      the answer even when it is full (Plan::single(n); the engine leaves
//      n - 1 records in a full buffer of n), or the same rules in bytes
//      where a look-up sizes its buffer in bytes (Plan::inBytes(2200, 7400,
//      3700): 2200, 7400, 11100 ...); either engine (Cd_SearchToMemory of
//      qem_dbl, Cd_SearchToMemory2 of qem_dbl2, setEngine());
//   4. failures: an allocation that fails throws QEM_Exception 5035, any
//      other engine code throws QEM_Exception with that code; both carry
//      the look-up's source name (".\srch101" ... ".\srch803") and line and
//      leave the export (the search libraries have no handler of their own);
//   5. the fields: fixed-width, fixed-offset text of the records found,
//      decoded with the file codec (Shift-JIS), blanks kept.
//
// Example, the CD number of a catalogue (data-file id "F001", 128-byte
// records, 6-byte catalogue key at offset 0, answer at offset 91):
//
//   extern "C" bool QEM_GetCdNo(QString catalogue, QString* cdNo)
//   {
//       qem::Lookup q(".\\srch101", __LINE__);
//       if (!q.open("F001"))               // code 1000 stored: no data
//           return false;
//       q.setRecord(128, 0, 6);            // key type 'c', index type 'B'
//       q.setKey(catalogue);               // both ends; blank-padded to 6 bytes
//       q.search(1, qem::Growth::ByTen);   // throws QEM_Exception on failure
//       *cdNo = q.count() > 0 ? q.text(0, 91, 2) : QString();
//       return true;
//   }
//
// A look-up that treats some engine codes itself calls trySearch(), which
// hands the code back instead of throwing it, and throws with fail() what
// it does not treat.
//
// A Lookup can run several searches on its file one after the other (set
// another key, search again); each search replaces the records of the one
// before. The records stay valid until the next search or the end of the
// object. Searches never overlap in the process (one GUI thread), and a
// record filter must neither start another search nor throw.
#pragma once

#include "qem_src0.h"
#include "qem_dbl.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qem {

// The search into memory of an engine (Cd_SearchToMemory of qem_dbl or
// Cd_SearchToMemory2 of qem_dbl2, which share the search specification).
using CdSearchFunction = int (*)(const CdSearchSpec*, unsigned char*, int, int*);

enum class Growth {
    ByTen,     // first buffer (usually one record), then 10, 20, 30 ... records
    Doubling   // first buffer of a fixed number of records, doubled at each 5013
};

// How the result buffer of a search starts and grows while the engine
// answers 5013, in records (in bytes when bytes is set). A fixed step is
// added for the first kFixedSteps growths only; from then on the buffer
// doubles.
constexpr int kFixedSteps = 16;
struct QEM_SRC0_EXPORT Plan {
    int firstRecords = 1;
    int secondRecords = 0;   // size of the second buffer; 0: the step rule from the start
    int stepRecords = 0;     // added at each further 5013 (the first kFixedSteps); 0: doubled
    bool once = false;       // one buffer only: a full one counts as success
    bool zeroFill = false;   // the buffer is cleared before each call
    bool bytes = false;      // the three sizes above are bytes, not records

    // One record, then 10, 20, 30 ...
    static Plan byTen();
    // n records, doubled at each 5013.
    static Plan doubling(int n);
    // n records, then step records more at each 5013.
    static Plan adding(int n, int step);
    // One buffer of n records; the records that fit are the answer.
    static Plan single(int n);
    // first bytes, then second bytes (0: none), then step bytes more at
    // each further 5013 (0: doubled).
    static Plan inBytes(int first, int second, int step);
    Plan& zeroed()
    {
        zeroFill = true;
        return *this;
    }
};

// Stores code 1000 (detail 0, empty text) in the error record.
QEM_SRC0_EXPORT void setNotAvailable();

// Test seam: forgets this library's settings object (the next look-up
// reads ./DOZIRO.INI of the working folder afresh), the kept server data
// folder and the error record.
QEM_SRC0_EXPORT void resetLibraryState();

// Throws the QEM_Exception of a failed look-up: the code, the source line,
// the look-up's source name and the text (empty for engine codes).
[[noreturn]] QEM_SRC0_EXPORT void fail(int code, const char* source, int line, const QString& text = QString());

class QEM_SRC0_EXPORT Lookup {
public:
    // source: the look-up's source name (".\\srch101"); line: __LINE__ of
    // the look-up, used in its exceptions unless search() is given another.
    Lookup(const char* source, int line);
    ~Lookup();
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    // Step 1: the master path and index stem of the data-file id (exports
    // 80 and 81). False, with code 1000 in the error record, when the master
    // path is empty. May throw QEM_Exception 555 (no DOZIRO.INI).
    bool open(const QString& kind, const QString& catalogue = QString(), const QString& component = QString());
    // The same with a language code (exports 82 and 83).
    bool openWithLanguage(const QString& kind, const QString& catalogue, const QString& component,
                          const QString& language);
    // The frame-number data "F072" of a file stem (exports 84 and 85).
    bool openFrameNo(const QString& stem, const QString& component = QString());
    // Files named by the caller; false, with code 1000, when master is empty.
    bool openFiles(const QString& master, const QString& indexStem);
    // Files named by the caller, taken as they are (an empty master comes
    // back from the engine as its own code).
    void setFiles(const QString& master, const QString& indexStem);
    // The engine of the searches (Cd_SearchToMemory unless set).
    void setEngine(CdSearchFunction engine) { m_engine = engine; }

    // Step 2: the record layout. keyType 'c' or 'l' ('m'), indexType 'B'.
    void setRecord(int recordLength, int keyOffset, int keyLength, char keyType = 'c', char indexType = 'B');
    void setKeyOffset(int keyOffset) { m_keyOffset = keyOffset; }
    // One key for both ends. Text is encoded with the file codec; both forms
    // are cut or padded with blanks to the key length at search time.
    void setKey(const QString& key);
    void setKey(const QByteArray& key);
    // A key range (low and high bound, e.g. a run of "Z" as the high bound).
    void setRange(const QString& from, const QString& to);
    void setRange(const QByteArray& from, const QByteArray& to);
    // Record filter, called with the first byte of every record in the key
    // range: 1 keeps the record, 5 keeps it and ends the search, any other
    // value skips it. A plain CdRecordFilter or any callable (a lambda with
    // captures too); nullptr removes it.
    void setFilter(std::function<int(const unsigned char*)> filter);

    // Steps 3 and 4: runs the search with a first buffer of firstRecords
    // records, growing as given while the engine answers 5013; returns the
    // number of records found. Throws QEM_Exception 5035 when memory runs
    // out and QEM_Exception with the engine's code on any other failure
    // (line: the given one, or the constructor's when -1).
    int search(int firstRecords = 1, Growth growth = Growth::ByTen, int line = -1);
    // The same with any buffer plan; text goes into the exception of an
    // engine code (empty for the engine's codes as a rule, the data file's
    // name where a look-up names it).
    int search(const Plan& plan, int line = -1, const QString& text = QString());
    // For the look-ups that treat some engine codes themselves: runs the
    // search and returns 0 or the engine's code instead of throwing it
    // (only a failed allocation still throws 5035). The records found so
    // far stay readable.
    int trySearch(const Plan& plan, int line = -1);
    // Throws QEM_Exception with this look-up's source name.
    [[noreturn]] void fail(int code, int line = -1, const QString& text = QString()) const;

    // Step 5: the records of the last search.
    int count() const { return m_count; }
    int recordLength() const { return m_recordLength; }
    // Start of record i (null when out of range).
    const unsigned char* record(int i) const;
    // Bytes offset ... offset + length - 1 of record i (cut to the record).
    QByteArray bytes(int i, int offset, int length) const;
    // The same decoded with the file codec, blanks kept.
    QString text(int i, int offset, int length) const;
    // All records one after the other.
    QByteArray records() const;
    // Frees the buffer; no records until the next search.
    void release();

    const QString& masterFile() const { return m_master; }
    const QString& indexStem() const { return m_index; }
    // Buffer sizes in records of each engine call of the last search
    // (1, 10, 20, 30 for 25 records found with Growth::ByTen from 1); whole
    // records that fit for a plan in bytes.
    const std::vector<int>& bufferHistory() const { return m_history; }
    // The same in bytes.
    const std::vector<int>& bufferBytesHistory() const { return m_bytesHistory; }

private:
    struct Key {
        QByteArray bytes;
        QString text;
        bool isText = false;
    };
    QByteArray keyBytes(const Key& key) const;

    const char* m_source;
    int m_line;
    QString m_master;
    QString m_index;
    int m_recordLength = 0;
    int m_keyOffset = 0;
    int m_keyLength = 0;
    char m_keyType = 'c';
    char m_indexType = 'B';
    Key m_from;
    Key m_to;
    std::function<int(const unsigned char*)> m_filter;
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_count = 0;
    std::vector<int> m_history;
    std::vector<int> m_bytesHistory;
    CdSearchFunction m_engine = Cd_SearchToMemory;
};

} // namespace qem
