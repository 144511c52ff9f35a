// The where-used list of one part number that is used 1,000 times: 50
// catalogues of data set A1 with 20 entries each, every entry with remarks,
// written by the catalogue writer into a throw-away installation
// (stand-alone, area 1, data on D:).
//
//   Search:      QEM_Hinbantekiyou alone;
//   SqliteSearch: the reference, SQLite over the same records (the
//                part-number entries with their remark records, the figure
//                index, the car names, the part names, substitutes and
//                procurement, indexed by part number): the same rows,
//                sorted, with substitutes and procurement looked up per row;
//   Wrap:        the remarks of the 1,000 rows wrapped for the list column,
//                each character measured once;
//   WrapWhole:   the same with the piece measured anew for every character
//                (the breaks are the same; the cost grows with the square of
//                the line length);
//   PrintLines:  the print lines of the 1,000 records;
//   Screen:      F10 on the screen: the search and the filled result table.
//
// Each run checks its answer (1,000 rows, the reference's rows equal to the
// library's) and fails otherwise. At the end the ratio Search / SqliteSearch
// is printed (goal: at most 2).
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include "AppController.h"
#include "ButtonBar.h"
#include "CatWriter.h"
#include "Fonts.h"
#include "G20100Ctrl.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "QemLookup.h"
#include "WindowBase.h"
#include "qem_src0.h"
#include "qem_src6.h"

#include <Clock.h>
#include <Codec.h>
#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

using kaldor::catw::RecordBuilder;

// The product, 1,000, is what the benchmarks check their row counts against, and their error texts
// spell that number out, so the texts have to follow a change here.
constexpr int kCatalogues = 50;
constexpr int kEntries = 20;
// Ten characters: the records pad it to 12 bytes, and Screen types it as two halves of five,
// "ABCDE" and "12345".
const QString kPartNo = QStringLiteral("ABCDE12345");

// Record offsets and lengths count bytes of this encoding, in which a Japanese character takes
// two, so text is converted before it is put into a record.
QByteArray sjis(const QString& s) { return kaldor::toSjis(s); }

// Builds the installation in its constructor and takes it down in its destructor. tmp is the first
// member and so is destroyed last, after the destructor body has left the folder. previous is read
// before the constructor body changes the current folder.
struct Installation {
    QTemporaryDir tmp;
    QString previous = QDir::currentPath();

    Installation()
    {
        const QString root = tmp.path() + "/C";
        const QString dovo = root + "/kaldor/dovo";
        QDir().mkpath(dovo + "/translations");
        QDir().mkpath(root + "/kaldor/TEMP");
        for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"})
            QFile::copy(QStringLiteral(KALDOR_SOURCE_DIR "/translations/") + QLatin1String(name),
                        dovo + "/translations/" + QLatin1String(name));
        // The ini files below are written under relative names, so the program folder becomes the
        // current one first.
        QDir::setCurrent(dovo);
        // The program folder first: setting it reloads the drive table.
        kaldor::setProgramDir(dovo);
        // The table is emptied so that just C: and D: exist, both inside the temporary folder; a
        // path such as "D:/kaldor/..." then ends up under tmp.
        auto& drives = kaldor::DriveTable::instance();
        drives.clear();
        drives.set(QLatin1Char('C'), root);
        drives.set(QLatin1Char('D'), tmp.path() + "/D");
        // HanbaiCode is the same 1000 that search() and referenceSearch() pass as the distributor
        // code.
        write("./DOZIRO.INI", "[ENVSET]\nSystemENV=1\nSystemKBN=1\nPkgKBN=0\nCDAreaVer=1\nDataLANG=02\n"
                              "ScreenLANG=02\nPrintLANG=02\nHanbaiCode=1000\ndebug=0\n"
                              "[DatasetSA01]\nA1=,D,HD,20240101\n");
        write("VERSION.INI", "1 00 00\r\n");
        write("D:/kaldor/qemdata/EU/A1/cdinfo.ini", "x");

        QList<QByteArray> catalogues;
        for (int c = 0; c < kCatalogues; ++c) {
            // For c = 7 the code is "C0007A": always six characters, the width of the key in
            // SHAMEI. The first five, "C0007", end the file names FGIC0007 and HNBC0007, while the
            // folder carries all six.
            const QByteArray code = "C" + QByteArray::number(c).rightJustified(4, '0') + "A";
            // Reference reads these records back with its own copies of the offsets (code at 23,
            // name at 3, component at 91), so a change of layout has to be made in both places.
            catalogues << RecordBuilder(110).putText(0, 3, "001").putText(3, 20, "CAR " + QByteArray::number(c))
                              .putText(23, 6, code).putText(91, 2, "A1").putText(99, 1, "0").bytes();
            const QString folder = "D:/kaldor/qemdata/EU/" + QString::fromLatin1(code) + "/";
            const QString stem5 = QString::fromLatin1(code.left(5));
            // One index record per catalogue leads from the part number to part-name code H01001,
            // under which all entries of the catalogue stand.
            table(folder + "FGI" + stem5, {RecordBuilder(22).putText(0, 12, sjis(kPartNo)).putText(12, 6, "H01001")
                                               .putText(18, 4, "0101").bytes()},
                  22, 0, 12);
            QList<QByteArray> parts;
            for (int e = 0; e < kEntries; ++e) {
                // The start month runs from "200001" for e = 0 to "201901" for e = 19, so the
                // entries of one catalogue can be told apart by it.
                const QByteArray from = QByteArray::number(2000 + e) + "01";
                // The "1" at byte 36 marks an entry record. Byte 121, which the reference reads as
                // the flag, is not set here, so the builder's fill has to be a blank or "0" for
                // its query to accept the entry.
                parts << RecordBuilder(122).putText(0, 6, "H01001").putText(10, 12, sjis(kPartNo))
                             .putText(22, 2, "01").putText(24, 6, from).putText(30, 6, "999999").put(36, "1").bytes();
                // arg() replaces every %1 with the same three digits: e = 7 gives MGA007 MGB007
                // MGC007 MGD007. The semicolon is where remarks() later breaks the line.
                const QString remarks = QString::fromUtf8("前側;左右共通 4WD車 寒冷地仕様を除く MGA%1 MGB%1 MGC%1 MGD%1")
                                            .arg(e, 3, 10, QLatin1Char('0'));
                // A remark record holds no part number. It belongs to the entry before it, so the
                // two must be appended in this order.
                parts << RecordBuilder(122).putText(0, 6, "H01001").putText(24, 6, "202001").putText(30, 6, "999999")
                             .put(36, "2").put(37, "1").putText(40, 82, sjis(remarks)).bytes();
            }
            // All 40 records of a catalogue (20 entries, 20 remarks) share the key H01001, so the
            // key alone does not tell them apart; their order in the list carries meaning.
            table(folder + "HNB" + stem5, parts, 122, 0, 6);
        }
        // Written after the loop because every catalogue adds one record to this common table.
        table("D:/kaldor/qemdata/EU/SHAMEI", catalogues, 110, 23, 6);
        table("D:/kaldor/qemdata/EU/HINMEI02",
              {RecordBuilder(66).putText(0, 6, "H01001").putText(6, 60, sjis(QString::fromUtf8("ブレーキパッド"))).bytes()},
              66, 0, 6);
        // Substitute and procurement files with one record of another part.
        table("D:/kaldor/qemdata/EU/DAIHIN",
              {RecordBuilder(41).putText(0, 12, "ZZZZZ00000").putText(12, 5, "99999").putText(17, 12, "ZZZZZ00001")
                   .putText(29, 2, "01").putText(31, 8, "20200101").putText(39, 2, "01").bytes()},
              41, 0, 12);
        // Neither this file nor DAIHIN holds kPartNo, so the reference makes its lookups for every
        // row, finds nothing, and leaves the replacement empty.
        table("D:/kaldor/qemdata/EU/CHOHIN",
              {RecordBuilder(43).putText(0, 12, "ZZZZZ00000").putText(12, 3, "000").putText(15, 12, "ZZZZZ00002")
                   .putText(27, 8, "20200101").putText(35, 8, "99999999").bytes()},
              43, 0, 12);
        // Comes last, when drives, settings and tables are all in place, so that nothing the
        // library held from before outlives the change of installation.
        qem::resetLibraryState();
    }
    ~Installation()
    {
        // The process must leave the temporary folder before tmp removes it; some systems refuse
        // to delete a folder that is in use as the current one.
        QDir::setCurrent(previous);
        kaldor::DriveTable::instance().reload();
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        // The path may name a drive of the table, so it is resolved before Qt touches it, and the
        // folder is made first because QFile does not create one. Without the Text flag the bytes
        // arrive unchanged, "\r\n" included.
        const QString real = kaldor::resolvePath(path);
        QDir().mkpath(QFileInfo(real).path());
        QFile f(real);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    // The records of every table written, by its stem ("D:/.../SHAMEI"):
    // the reference is built from them.
    QMap<QString, QList<QByteArray>> written;

    // Offsets and lengths are in bytes. Each table goes to disk as a .DAT and .IA pair and is also
    // kept in written, so a table written without this method would be unknown to the reference
    // and the comparison would fail.
    void table(const QString& stem, const QList<QByteArray>& records, int length, int keyOffset, int keyLength)
    {
        written.insert(stem, records);
        const QString real = kaldor::resolvePath(stem + ".DAT");
        QDir().mkpath(QFileInfo(real).path());
        kaldor::catw::Layout layout;
        layout.recordLength = length;
        layout.keyOffset = keyOffset;
        layout.keyLength = keyLength;
        kaldor::catw::writeTable(kaldor::catw::Form::Dbl, stem + ".DAT", stem + ".IA", records, layout);
    }
};

// Built on the first call and shared from then on. Each user calls it before its timed loop or
// through a function that does, so any benchmark can run alone or first.
Installation& installation()
{
    static Installation i;
    return i;
}

// These four texts are handed to the library in search(). They are UTF-8 in the source and are
// decoded explicitly.
const QString kOther = QString::fromUtf8("特殊代");
const QString k01 = QString::fromUtf8("代替新");
const QString k02First = QString::fromUtf8("メイン");
const QString k02Next = QString::fromUtf8("子部品");

TekiyouRowList search()
{
    // Makes sure the files exist before the library looks for them; after the first call this
    // costs next to nothing.
    installation();
    const QStringList components{"A1"};
    const QStringList partNos{kPartNo};
    TekiyouRowList rows;
    // The two lists are passed by address and have to live until the call returns. The result code
    // is not looked at here; callers judge by the number of rows, and Search asks for the error
    // status.
    QEM_Hinbantekiyou(&components, &partNos, "1", kOther, k01, k02First, k02Next, "1000", "000", "0", 1, 1, &rows);
    return rows;
}

// One search kept for the whole process, for the benchmarks that need rows but do not time the
// search. An empty result would be kept as well, which is why the users check the size.
const TekiyouRowList& rows()
{
    static const TekiyouRowList r = search();
    return r;
}

// ---- the reference: SQLite over the same records ----------------------------------------------

// The text of bytes [offset, offset + length) of a record, decoded as the
// catalogue files are.
QString field(const QByteArray& record, int offset, int length)
{
    // Cuts by bytes first and decodes afterwards; offsets applied to decoded text would slip after
    // the first two-byte character.
    return kaldor::fromSjis(record.mid(offset, length));
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Holds the database and three statements that are prepared once and reused for every search, so
// the timed part binds and steps but does not parse SQL.
struct Reference {
    QTemporaryDir tmp;
    sqlite3* db = nullptr;
    sqlite3_stmt* rowsQuery = nullptr;
    sqlite3_stmt* substitutesQuery = nullptr;
    sqlite3_stmt* procurementQuery = nullptr;

    Reference()
    {
        // Building the installation inside this constructor also means that it is finished first
        // and, as a static, destroyed after the reference.
        const Installation& inst = installation();
        const QByteArray path = QFile::encodeName(tmp.path() + "/where-used.sqlite");
        sqlite3_open(path.constData(), &db);
        exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
             "CREATE TABLE catalogue(code TEXT PRIMARY KEY, carname TEXT, component TEXT, hidden TEXT);"
             "CREATE TABLE figure(catalogue TEXT, partno TEXT, hinmei TEXT);"
             "CREATE TABLE entry(catalogue TEXT, hinmei TEXT, seq INTEGER, partno TEXT, quantity TEXT,"
             "                   fromym TEXT, toym TEXT, flag TEXT);"
             "CREATE TABLE remark(catalogue TEXT, hinmei TEXT, seq INTEGER, line INTEGER, kind TEXT, text TEXT);"
             "CREATE TABLE partname(code TEXT PRIMARY KEY, name TEXT);"
             "CREATE TABLE substitute(partno TEXT, distributor TEXT, substitute TEXT, quantity TEXT, day TEXT,"
             "                        kind TEXT);"
             "CREATE TABLE procurement(partno TEXT, distributor TEXT, procured TEXT, fromday TEXT, today TEXT);");

        for (auto it = inst.written.constBegin(); it != inst.written.constEnd(); ++it) {
            // The stem "D:/kaldor/qemdata/EU/C0007A/FGIC0007" gives the name "FGIC0007" and the
            // folder "C0007A". The name selects the table, and the folder serves as the catalogue
            // code that the joins use.
            const QString name = it.key().section(QLatin1Char('/'), -1);
            const QString folder = it.key().section(QLatin1Char('/'), -2, -2);
            if (name == QLatin1String("SHAMEI")) {
                for (const QByteArray& r : it.value())
                    insert("INSERT INTO catalogue VALUES(?,?,?,?)",
                           {field(r, 23, 6), field(r, 3, 20), field(r, 91, 2), field(r, 99, 1)});
            } else if (name.startsWith(QLatin1String("FGI"))) {
                // The part number loses its padding here because the query binds it unpadded.
                for (const QByteArray& r : it.value())
                    insert("INSERT INTO figure VALUES(?,?,?)",
                           {folder, field(r, 0, 12).trimmed(), field(r, 12, 6)});
            } else if (name.startsWith(QLatin1String("HNB"))) {
                // An entry record ("1") and the remark records ("2") after it.
                int seq = 0, line = 0;
                // seq numbers the entries of one file, 1 to 20 here, and line the remarks of one
                // entry. Both depend on reading the records in file order.
                for (const QByteArray& r : it.value()) {
                    if (r.at(36) == '1') {
                        ++seq;
                        line = 0;
                        insert("INSERT INTO entry VALUES(?,?,?,?,?,?,?,?)",
                               {folder, field(r, 0, 6), QString::number(seq), field(r, 10, 12).trimmed(),
                                field(r, 22, 2), field(r, 24, 6).trimmed(), field(r, 30, 6).trimmed(),
                                field(r, 121, 1)});
                    } else if (r.at(36) == '2') {
                        // The remark takes the seq of the entry read last, which is how the two
                        // are joined again. The text ends at the first zero byte, or after 82
                        // bytes when there is none; trailing blanks stay until search() trims
                        // them.
                        insert("INSERT INTO remark VALUES(?,?,?,?,?,?)",
                               {folder, field(r, 0, 6), QString::number(seq), QString::number(++line),
                                field(r, 37, 1), kaldor::fromSjis(r.mid(40, 82).split('\0').first())});
                    }
                }
            } else if (name.startsWith(QLatin1String("HINMEI"))) {
                // The name is stored untrimmed, so any padding within its 60 bytes takes part in
                // the comparison with the library's rows.
                for (const QByteArray& r : it.value())
                    insert("INSERT INTO partname VALUES(?,?)", {field(r, 0, 6), field(r, 6, 60)});
            } else if (name == QLatin1String("DAIHIN")) {
                // The fields fill the record without gaps: 12 + 5 + 12 + 2 + 8 + 2 = 41 bytes.
                for (const QByteArray& r : it.value())
                    insert("INSERT INTO substitute VALUES(?,?,?,?,?,?)",
                           {field(r, 0, 12).trimmed(), field(r, 12, 5).trimmed(), field(r, 17, 12).trimmed(),
                            field(r, 29, 2).trimmed(), field(r, 31, 8).trimmed(), field(r, 39, 2).trimmed()});
            } else if (name == QLatin1String("CHOHIN")) {
                // Again without gaps: 12 + 3 + 12 + 8 + 8 = 43 bytes.
                for (const QByteArray& r : it.value())
                    insert("INSERT INTO procurement VALUES(?,?,?,?,?)",
                           {field(r, 0, 12).trimmed(), field(r, 12, 3).trimmed(), field(r, 15, 12).trimmed(),
                            field(r, 27, 8).trimmed(), field(r, 35, 8).trimmed()});
            }
        }
        // Building the indexes after the inserts is cheaper than keeping them up to date through
        // each one. ANALYZE then gives the query planner figures on how selective they are.
        exec("COMMIT;"
             "CREATE INDEX figure_partno ON figure(partno);"
             "CREATE INDEX entry_key ON entry(catalogue, hinmei, partno);"
             "CREATE INDEX remark_key ON remark(catalogue, hinmei, seq);"
             "CREATE INDEX substitute_partno ON substitute(partno);"
             "CREATE INDEX procurement_partno ON procurement(partno);"
             "ANALYZE;");
        // An entry gives one result row per remark, and thanks to the LEFT JOIN still one, with
        // NULL kind and text, when it has none. The order by catalogue, code, seq and line keeps
        // the rows of an entry together, which search() needs to group them. Here that makes 50 x
        // 20 x 1 = 1,000 rows.
        prepare("SELECT c.code, c.carname, f.hinmei, p.name, e.seq, e.partno, e.quantity, e.fromym, e.toym,"
                "       r.kind, r.text"
                " FROM figure f JOIN catalogue c ON c.code = f.catalogue"
                " JOIN entry e ON e.catalogue = f.catalogue AND e.hinmei = f.hinmei AND e.partno = f.partno"
                " LEFT JOIN remark r ON r.catalogue = e.catalogue AND r.hinmei = e.hinmei AND r.seq = e.seq"
                " LEFT JOIN partname p ON p.code = f.hinmei"
                " WHERE f.partno = ?1 AND c.component = ?2 AND e.flag IN ('0', ' ')"
                " ORDER BY c.code, f.hinmei, e.seq, r.line",
                &rowsQuery);
        // Takes records of the given distributor and those under 99999. Ascending days let
        // replacement() keep the last one that applies.
        prepare("SELECT substitute, quantity, day, kind FROM substitute"
                " WHERE partno = ?1 AND distributor IN (?2, '99999') ORDER BY day",
                &substitutesQuery);
        prepare("SELECT procured, fromday, today FROM procurement WHERE partno = ?1 AND distributor = ?2",
                &procurementQuery);
    }
    ~Reference()
    {
        // Statements go before the connection, since sqlite3_close refuses to close while any is
        // open. Finalizing a null pointer, left by a failed prepare, does nothing.
        for (sqlite3_stmt* s : {rowsQuery, substitutesQuery, procurementQuery})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    void exec(const char* sql)
    {
        char* error = nullptr;
        // SQLite stops at the first statement that fails, so the rest of the string is not run.
        // The message is allocated by SQLite and has to be released with sqlite3_free.
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "reference: %s\n", error ? error : "?");
            sqlite3_free(error);
        }
    }
    void prepare(const char* sql, sqlite3_stmt** statement)
    {
        // Compiles just the first statement of the text; the -1 means it is read up to its
        // terminating zero. After an error the statement is null.
        if (sqlite3_prepare_v2(db, sql, -1, statement, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "reference: %s\n", sqlite3_errmsg(db));
    }
    // Everything is bound as text, and the declared column types do the rest: seq and line are
    // INTEGER columns, so "10" is stored as a number and sorts after 9. Preparing anew for each
    // record is slow but happens before any timing.
    void insert(const char* sql, const QStringList& values)
    {
        sqlite3_stmt* s = nullptr;
        prepare(sql, &s);
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray v = utf8(values[i]);
            // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, which is
            // needed because v is gone at the end of each pass.
            sqlite3_bind_text(s, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    static void bind(sqlite3_stmt* s, int i, const QByteArray& v)
    {
        // Callers pass temporaries, so SQLite has to take its own copy here too.
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    static QString column(sqlite3_stmt* s, int i)
    {
        // A NULL column, such as the name of a code missing from partname, comes back as an empty
        // string.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    }

    // The rows of a part number in data set component, as the library gives
    // them, sorted by catalogue and part-name code; the replacement of every
    // row looked up for it.
    TekiyouRowList search(const QString& partNo, const QString& component, const QString& distributorCode,
                          const QString& distributorNo)
    {
        TekiyouRowList out;
        const QByteArray code = utf8(distributorCode), number = utf8(distributorNo);
        bind(rowsQuery, 1, utf8(partNo));
        bind(rowsQuery, 2, utf8(component));
        // No entry has seq -1, so the first result row always opens a new row.
        int previousSeq = -1;
        QString previousCatalogue, previousCode, text1, text2;
        // Completes the row opened last, once all its remarks are collected; it runs before each
        // new row and once after the loop. The first call finds no row and returns.
        auto finish = [&]() {
            if (out.isEmpty())
                return;
            TekiyouRow& row = out.last();
            // Without second remarks the field is a single blank, not empty. With just first
            // remarks, as in this data, the joined text is "remark", a line break and that blank,
            // and the final trim leaves "remark" alone.
            row.remarks2 = text2.trimmed().isEmpty() ? QStringLiteral(" ") : text2.trimmed();
            row.remarks = (text1.trimmed() + QLatin1Char('\n') + row.remarks2).trimmed();
        };
        while (sqlite3_step(rowsQuery) == SQLITE_ROW) {
            const QString catalogue = column(rowsQuery, 0);
            const QString hinmei = column(rowsQuery, 2);
            const int seq = sqlite3_column_int(rowsQuery, 4);
            // seq alone is not enough: it starts again at 1 in every catalogue, so two
            // neighbouring catalogues with one entry each would otherwise merge.
            if (seq != previousSeq || catalogue != previousCatalogue || hinmei != previousCode) {
                finish();
                previousSeq = seq;
                previousCatalogue = catalogue;
                previousCode = hinmei;
                text1.clear();
                text2.clear();
                TekiyouRow row;
                row.catalogCode = catalogue;
                row.carName = column(rowsQuery, 1);
                row.hinmeiCode = hinmei;
                row.hinmei = column(rowsQuery, 3);
                // The part number is padded back to 12 characters because the comparison is exact:
                // "ABCDE12345" gets two blanks.
                row.partNo = column(rowsQuery, 5).leftJustified(12, QLatin1Char(' '));
                row.quantity = column(rowsQuery, 6);
                row.fromYm = column(rowsQuery, 7);
                const QString to = column(rowsQuery, 8);
                // 999999 stands for an open end and becomes an empty text.
                row.toYm = to == QLatin1String("999999") ? QString() : to;
                replacement(row, code, number);
                out.append(row);
            }
            // NULL marks an entry without remarks. Kind "1" goes to the first text, every other
            // kind to the second, and several lines are joined without a separator.
            if (sqlite3_column_type(rowsQuery, 9) != SQLITE_NULL)
                (column(rowsQuery, 9) == QLatin1String("1") ? text1 : text2) += column(rowsQuery, 10);
        }
        // No further row follows to complete the last one, so it is done here.
        finish();
        // A statement that has been stepped must be reset before new values can be bound, so the
        // next search depends on this.
        sqlite3_reset(rowsQuery);
        return out;
    }

    // The procurement part current this month, else the latest substitute
    // that applies by today.
    void replacement(TekiyouRow& row, const QByteArray& distributorCode, const QByteArray& distributorNo)
    {
        // The row carries the padded number, while the tables hold it trimmed.
        const QByteArray partNo = utf8(row.partNo.trimmed());
        const QString month = kaldor::today().toString(QStringLiteral("yyyyMM"));
        const QString day = kaldor::today().toString(QStringLiteral("yyyyMMdd"));
        bind(procurementQuery, 1, partNo);
        bind(procurementQuery, 2, distributorNo);
        QString procured;
        while (sqlite3_step(procurementQuery) == SQLITE_ROW) {
            const QString from = column(procurementQuery, 1).left(6);
            const QString to = column(procurementQuery, 2).left(6);
            // Months of fixed width compare correctly as text. A record from 20200101 to 99999999
            // becomes 202001 to 999999 and so covers a month such as 202405; an empty end counts
            // as open. If several records apply, the last one read wins.
            if (from <= month && (to.isEmpty() || to >= month))
                procured = column(procurementQuery, 0);
        }
        sqlite3_reset(procurementQuery);
        // Procurement takes precedence: the substitutes are then not even queried, and the
        // replacement kind stays unset.
        if (!procured.isEmpty()) {
            row.replacementPartNo = procured;
            return;
        }
        bind(substitutesQuery, 1, partNo);
        bind(substitutesQuery, 2, distributorCode);
        while (sqlite3_step(substitutesQuery) == SQLITE_ROW) {
            // The rows come in ascending order of day, so each one that applies overwrites the one
            // before and the latest remains; days still to come are passed over.
            if (column(substitutesQuery, 2) <= day) {
                row.replacementPartNo = column(substitutesQuery, 0);
                row.replacementKind = column(substitutesQuery, 3);
            }
        }
        sqlite3_reset(substitutesQuery);
    }
};

Reference& reference()
{
    // The first call creates and fills the whole database. SqliteSearch triggers it through
    // referenceDiffers(), ahead of its timed loop.
    static Reference r;
    return r;
}

TekiyouRowList referenceSearch()
{
    // Component, distributor code and number have to match the values in search(), or the two
    // sides answer different questions.
    return reference().search(kPartNo, QStringLiteral("A1"), QStringLiteral("1000"), QStringLiteral("000"));
}

// The first field in which two rows differ, "" when none does.
std::string differingField(const TekiyouRow& a, const TekiyouRow& b)
{
    // Pairs the name used in the message with a pointer to the member. The order decides which
    // difference is reported first, and a further field to be compared needs just an entry here.
    const struct {
        const char* name;
        QString TekiyouRow::*field;
    } fields[] = {{"part number", &TekiyouRow::partNo},    {"part-name code", &TekiyouRow::hinmeiCode},
                  {"part name", &TekiyouRow::hinmei},      {"catalogue", &TekiyouRow::catalogCode},
                  {"remarks", &TekiyouRow::remarks},       {"car name", &TekiyouRow::carName},
                  {"from", &TekiyouRow::fromYm},           {"to", &TekiyouRow::toYm},
                  {"quantity", &TekiyouRow::quantity},     {"replacement", &TekiyouRow::replacementPartNo},
                  {"second remarks", &TekiyouRow::remarks2}};
    for (const auto& f : fields) {
        // The first quoted value is that of a, the library's row in referenceDiffers(), the second
        // that of b, the reference's.
        if (a.*f.field != b.*f.field)
            return std::string(f.name) + " \"" + (a.*f.field).toStdString() + "\" / \"" + (b.*f.field).toStdString()
                   + "\"";
    }
    return std::string();
}

// Empty when the reference gives the library's rows (in the screen's
// order), else what differs.
std::string referenceDiffers()
{
    // A copy, because rows() is shared and must keep the library's order. The stable sort leaves
    // the entries within one catalogue and code as the library gave them, to be matched with the
    // reference's order by seq.
    TekiyouRowList ours = rows();
    std::stable_sort(ours.begin(), ours.end(), [](const TekiyouRow& a, const TekiyouRow& b) {
        return a.catalogCode + a.hinmeiCode < b.catalogCode + b.hinmeiCode;
    });
    const TekiyouRowList theirs = referenceSearch();
    // Comes before the loop, which indexes both lists by the same i.
    if (ours.size() != theirs.size())
        return "the reference gives " + std::to_string(theirs.size()) + " rows, the library "
               + std::to_string(ours.size());
    for (int i = 0; i < ours.size(); ++i) {
        const std::string field = differingField(ours[i], theirs[i]);
        if (!field.empty())
            return "row " + std::to_string(i) + ", " + field;
    }
    return std::string();
}

void SqliteSearch(benchmark::State& state)
{
    // The full comparison runs once, untimed; inside the loop just the number of rows is checked,
    // so the check adds almost nothing to the measured time.
    const std::string differs = referenceDiffers();
    if (!differs.empty()) {
        state.SkipWithError(differs.c_str());
        return;
    }
    for (auto _ : state) {
        const TekiyouRowList r = referenceSearch();
        if (r.size() != kCatalogues * kEntries) {
            state.SkipWithError("the reference does not give 1,000 rows");
            break;
        }
        // Keeps the compiler from dropping a result that nobody uses.
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kCatalogues * kEntries);
}

QStringList remarks()
{
    QStringList out;
    // Works on a copy of each text, since replace() changes the string in place and the cached
    // rows are shared. "前側;左右共通 ..." becomes two lines, so the wrapping starts afresh after the
    // first.
    for (const TekiyouRow& r : rows())
        out << QString(r.remarks).replace(QLatin1Char(';'), QLatin1Char('\n'));
    return out;
}

void Search(benchmark::State& state)
{
    // Without this call the first timed pass would include writing the whole installation.
    installation();
    for (auto _ : state) {
        const TekiyouRowList r = search();
        if (r.size() != kCatalogues * kEntries) {
            // A wrong count most likely means a broken fixture, so the message carries the
            // library's own error code and text.
            int detail = 0;
            QString source, text;
            const int code = QEM_GetErrorStatus(&detail, &source, &text);
            const std::string why = "the fixture gave " + std::to_string(r.size()) + " rows, error "
                                    + std::to_string(code) + " " + text.toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kCatalogues * kEntries);
}

void Wrap(benchmark::State& state)
{
    const QStringList texts = remarks();
    if (texts.size() != kCatalogues * kEntries) {
        state.SkipWithError("the fixture does not give 1,000 remarks");
        return;
    }
    // Texts and font are fetched before the loop, which leaves just the wrapping in the measured
    // time. Width and font are the same as in WrapWhole, so the two times compare.
    const QFont font = Fonts::listFont();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(G20100Ctrl::wrapRemarks(t, 65536, 300, font, true));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

// The reference: the piece measured as a whole after every character.
QString wrapWhole(const QString& text, int width, const QFont& font)
{
    const QFontMetrics metrics(font);
    QString out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        if (k > 0)
            out += QLatin1Char('\n');
        QString piece;
        for (const QChar c : lines.at(k)) {
            // The limit is 290 pixels for a width of 300. Requiring a non-empty piece means a
            // character wider than the limit still gets a line of its own instead of producing an
            // empty one. Breaks fall between any two characters, not just at blanks.
            if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > width - 10) {
                out += piece + QLatin1Char('\n');
                piece.clear();
            }
            piece += c;
        }
        // The rest of the line goes out without a break after it, so an empty line stays empty and
        // the text gains no line at its end.
        out += piece;
    }
    return out;
}

void WrapWhole(benchmark::State& state)
{
    const QStringList texts = remarks();
    if (texts.size() != kCatalogues * kEntries) {
        state.SkipWithError("the fixture does not give 1,000 remarks");
        return;
    }
    const QFont font = Fonts::listFont();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(wrapWhole(t, 300, font));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void PrintLines(benchmark::State& state)
{
    // Refers to the cached rows, so neither a search nor a copy falls into the timing.
    const TekiyouRowList& r = rows();
    if (r.size() != kCatalogues * kEntries) {
        state.SkipWithError("the fixture does not give 1,000 rows");
        return;
    }
    for (auto _ : state)
        for (const TekiyouRow& row : r)
            benchmark::DoNotOptimize(G20100Ctrl::printLines(row, true));
    state.SetItemsProcessed(state.iterations() * r.size());
}

void Screen(benchmark::State& state)
{
    installation();
    // The screens need the application object that main() creates. The controller lives as long as
    // this function, so each run opens its own menu and list.
    AppController<WindowFactoryKmain> app(QStringLiteral("G10100"));
    WindowBase* menu = app.showStartScreen();
    if (!menu || !menu->getController()) {
        state.SkipWithError("no business menu");
        return;
    }
    // The list is reached from the menu's controller and then fetched from the pool by its name;
    // the cast gives null if another controller is behind it.
    menu->getController()->gotoscreen(QStringLiteral("G20100"), 1, 0);
    WindowBase* w = app.pool()->getScreen(QStringLiteral("G20100"));
    auto* ctrl = w ? qobject_cast<G20100Ctrl*>(w->getController()) : nullptr;
    if (!ctrl) {
        state.SkipWithError("no where-used list");
        return;
    }
    auto* in1 = w->form()->findChild<QLineEdit*>(QStringLiteral("IN001"));
    auto* in2 = w->form()->findChild<QLineEdit*>(QStringLiteral("IN002"));
    auto* add = w->form()->findChild<QPushButton*>(QStringLiteral("BT002"));
    auto* table = w->form()->findChild<QTableWidget*>(QStringLiteral("table2"));
    for (auto _ : state) {
        // Key 1 and the input of the part number bring the screen to the same starting point each
        // time and are not timed; the measured part is F10 alone.
        state.PauseTiming();
        ctrl->fkeyEvent(1);
        in1->setText(kPartNo.left(5));
        in2->setText(kPartNo.mid(5));
        ctrl->buttonClicked(*add);
        state.ResumeTiming();
        ctrl->fkeyEvent(10);
        // The count is read straight after the key event, so the table has to be filled by the
        // time fkeyEvent() returns.
        if (table->rowCount() != kCatalogues * kEntries)
            state.SkipWithError("the list does not have 1,000 rows");
    }
    state.SetItemsProcessed(state.iterations() * kCatalogues * kEntries);
}

} // namespace

// The function names become the run names under which main() asks for the ratio; renaming Search
// or SqliteSearch here alone would make the ratio line disappear.
BENCHMARK(Search)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(Wrap)->Unit(benchmark::kMillisecond);
BENCHMARK(WrapWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLines)->Unit(benchmark::kMillisecond);
// A fixed five rounds, where the other benchmarks let the library choose the number.
BENCHMARK(Screen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Has to be set before the application object is created, because Qt picks its platform then.
    // A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created before any benchmark runs, as fonts and widgets need it.
    PelApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kaldor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // Must follow the runs, whose times the reporter has collected. When a filter leaves out
    // either run, nothing is printed. The goal appears beside the ratio and does not affect the
    // exit code.
    reporter.printRatio("where-used search", "Search", "SqliteSearch", 2.0);
    benchmark::Shutdown();
    return 0;
}
