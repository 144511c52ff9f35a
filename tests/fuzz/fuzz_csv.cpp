// The CSV readers on any file: the catalogue lists' reader in each form the
// screens use (quoted and plain, whole-field and part-field keys, the
// indexed form of the accessory data), the accessory picture list joined
// from the file as accessory data and list, and the price master's CSV
// source turned into its fixed fields.
#include "FuzzSupport.h"

#include "CSVReader.h"
#include "SetupFileKit.h"
#include "qem_yohn.h"

#include <QCoreApplication>

namespace {

void walk(const CCSVReader& r)
{
    const unsigned rows = r.rowCount();
    const unsigned columns = r.columnCount();
    for (unsigned i = 0; i < rows && i < 64; ++i)
        for (unsigned c = 0; c <= columns && c < 16; ++c)
            r.at(i, c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_csv";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QString path = prog + QStringLiteral("/../TEMP/fuzz.csv");
    fuzz::put(path, fuzz::bytes(data, size));

    for (bool quoted : {true, false}) {
        walk(CCSVReader(path, 0, QStringList(), quoted, 0));
        // Keys as the PLOV and accessory screens pick them.
        walk(CCSVReader(path, 1, QStringList{QStringLiteral("A"), QStringLiteral("01")}, quoted, 0));
        walk(CCSVReader(path, 2, QStringList{QStringLiteral("1")}, quoted, 1));
        walk(CCSVReader(path, 6, QStringList{QString(), QStringLiteral("X")}, quoted, 0));
        const CIndexedCSVReader indexed(path, 0, QStringList(), quoted);
        for (unsigned i = 0; i < indexed.rowCount() && i < 64; ++i)
            for (int row : indexed.find(indexed.at(i, 0)))
                indexed.at(unsigned(row - 1), 3);
    }

    QEM_ImageListEntry* entries = nullptr;
    const int n = QEM_GetImageList(path, path, QStringLiteral("../IMAGE/"), &entries);
    if (n > 0 && !entries)
        __builtin_trap();
    QEM_DeleteImageList(entries);

    QList<QStringList> rows;
    if (SetupFileKit::readCsvRows(path, &rows)) {
        static const int kWidths[] = {12, 8, 8, 8, 10, 20};
        for (const QStringList& row : rows) {
            QByteArray record;
            for (int c = 0; c < 6; ++c)
                record += SetupFileKit::textField(row.value(c), kWidths[c]);
            if (record.size() != 66)
                __builtin_trap();
        }
    }
    return 0;
}
