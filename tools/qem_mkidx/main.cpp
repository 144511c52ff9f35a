// qem_mkidx: builds the index levels of a sorted master file.
//
//   qem_mkidx MASTER INDEX RECORD-LENGTH KEY-START KEY-LENGTH
//
// MASTER is a file of fixed-length records in key order; INDEX the stem of
// the level files (INDEX1, INDEX2, ...); KEY-START counts from 1. The levels
// are those the data-file engine qem_dbl reads (character keys, index type
// 'B'). Exit 0 when the index is written, 1 when it could not be (the reason
// on standard error), 64 on a bad command line.
#include <cstdio>

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include "CatWriter.h"

namespace {

int usage(const char* problem)
{
    std::fprintf(stderr, "qem_mkidx: %s\n"
                         "usage: qem_mkidx MASTER INDEX RECORD-LENGTH KEY-START KEY-LENGTH\n",
                 problem);
    return 64;
}

} // namespace

int main(int argc, char** argv)
{
    // The caller may hand further empty arguments after the five values.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '\0')
            args << QFile::decodeName(argv[i]);
    if (args.size() != 5)
        return usage("five values are needed");

    bool ok1 = false, ok2 = false, ok3 = false;
    kaldor::catw::Layout layout;
    layout.recordLength = args[2].toInt(&ok1);
    const int keyStart = args[3].toInt(&ok2);
    layout.keyLength = args[4].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return usage("record length, key start and key length are numbers");
    if (keyStart < 1)
        return usage("the key start counts from 1");
    layout.keyOffset = keyStart - 1;
    layout.keyType = 'c';
    layout.indexType = 'B';

    QString error;
    if (!kaldor::catw::makeIndexFromFile(kaldor::catw::Form::Dbl, args[0], args[1], layout,
                                         kaldor::catw::IndexOptions(), &error)) {
        std::fprintf(stderr, "qem_mkidx: %s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}
