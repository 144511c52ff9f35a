// catwriter: writes catalogue data files, index levels and image records.
//
//   catwriter table --engine 1|2 --data FILE --index STEM --reclen N --keyoff N
//                   --keylen N [--keytype c|m|l] [--indextype B|F|A]
//                   [--per-sector N] --input FILE [--lines]
//       Data file and index from the records of --input (fixed-length
//       records one after the other, or with --lines one record a text line,
//       filled with blanks). Sorted for B and F. Engine 1 writes the qem_dbl
//       form (a data name ending in ".acd" is written enciphered), engine 2
//       the qem_dbl2 form.
//   catwriter index --engine 1|2 --data FILE --index STEM --reclen N --keyoff N
//                   --keylen N [--keytype c|m|l] [--indextype B|F|A] [--per-sector N]
//       The index of an existing data file.
//   catwriter image --archive FILE [--append] --width N --height N --coded FILE
//                   [--code X1,Y1,X2,Y2,TEXT ...]
//       Appends one image record and prints its byte offset.
//
// Exit 0 on success, 1 when writing failed, 64 on a bad command line.
#include <cstdio>

#include <QFile>
#include <QMap>
#include <QStringList>

#include "CatWriter.h"
#include "Codec.h"

using namespace kaldor::catw;

namespace {

// Returns the exit code so that callers can end with "return usage(...)". It serves faults in the
// command line; failed() serves those met while reading or writing files.
int usage(const QString& problem)
{
    std::fprintf(stderr,
                 "catwriter: %s\n"
                 "usage: catwriter table --engine 1|2 --data FILE --index STEM --reclen N --keyoff N --keylen N\n"
                 "                       [--keytype c|m|l] [--indextype B|F|A] [--per-sector N] --input FILE [--lines]\n"
                 "       catwriter index --engine 1|2 --data FILE --index STEM --reclen N --keyoff N --keylen N\n"
                 "                       [--keytype c|m|l] [--indextype B|F|A] [--per-sector N]\n"
                 "       catwriter image --archive FILE [--append] --width N --height N --coded FILE\n"
                 "                       [--code X1,Y1,X2,Y2,TEXT ...]\n",
                 problem.toUtf8().constData());
    return 64;
}

int failed(const QString& error)
{
    std::fprintf(stderr, "catwriter: %s\n", error.toUtf8().constData());
    return 1;
}

// Option values are stored under their names without the leading dashes. A repeated option keeps
// its last value in the map, which is why --code, allowed several times, has a list of its own.
struct Options {
    QMap<QString, QString> values;
    QStringList codes;
    bool lines = false;
    bool append = false;
};

// The two switches are tested first because they take no value. Any other "--" argument takes the
// next one as its value, whatever that looks like, so a value may begin with a minus sign. An
// option at the very end has no value and is reported as unexpected.
bool parse(const QStringList& args, Options* o, QString* problem)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--lines")) {
            o->lines = true;
        } else if (a == QLatin1String("--append")) {
            o->append = true;
        } else if (a.startsWith(QLatin1String("--")) && i + 1 < args.size()) {
            if (a == QLatin1String("--code"))
                o->codes << args[++i];
            else
                o->values.insert(a.mid(2), args[++i]);
        } else {
            *problem = QStringLiteral("unexpected argument %1").arg(a);
            return false;
        }
    }
    return true;
}

// A missing option yields an empty string, which does not convert, so it gets the same message as
// a malformed one such as "12x". Required numbers therefore need no separate test for presence.
bool number(const Options& o, const QString& name, int* value, QString* problem)
{
    bool ok = false;
    *value = o.values.value(name).toInt(&ok);
    if (!ok)
        *problem = QStringLiteral("--%1 takes a number").arg(name);
    return ok;
}

// Turns the option strings into the form, layout and index options shared by the table and index
// commands. On false, *problem holds the message for usage().
bool tableOptions(const Options& o, Form* form, Layout* layout, IndexOptions* index, QString* problem)
{
    int engine = 0;
    if (!number(o, QStringLiteral("engine"), &engine, problem))
        return false;
    if (engine != 1 && engine != 2) {
        *problem = QStringLiteral("--engine takes 1 or 2");
        return false;
    }
    *form = engine == 1 ? Form::Dbl : Form::Dbl2;
    if (!o.values.contains(QStringLiteral("data")) || !o.values.contains(QStringLiteral("index"))) {
        *problem = QStringLiteral("--data and --index are needed");
        return false;
    }
    if (!number(o, QStringLiteral("reclen"), &layout->recordLength, problem)
        || !number(o, QStringLiteral("keyoff"), &layout->keyOffset, problem)
        || !number(o, QStringLiteral("keylen"), &layout->keyLength, problem))
        return false;
    const QString keyType = o.values.value(QStringLiteral("keytype"), QStringLiteral("c"));
    const QString indexType = o.values.value(QStringLiteral("indextype"), QStringLiteral("B"));
    // Only the length is tested here; it guarantees that the [0] accesses below have a character
    // to read.
    if (keyType.size() != 1 || indexType.size() != 1) {
        *problem = QStringLiteral("--keytype and --indextype take one character");
        return false;
    }
    layout->keyType = keyType[0].toLatin1();
    layout->indexType = indexType[0].toLatin1();
    // Tested for presence first because number() rejects an absent option. Left out,
    // entriesPerSector stays 0, which means as many entries as fit.
    if (o.values.contains(QStringLiteral("per-sector"))
        && !number(o, QStringLiteral("per-sector"), &index->entriesPerSector, problem))
        return false;
    // Comes last because it needs the form and the complete layout.
    const QString bad = checkLayout(*form, *layout);
    if (!bad.isEmpty()) {
        *problem = bad;
        return false;
    }
    return true;
}

// Serves both commands and returns the exit code. With dataExists only the index is built, from
// the data file already there; otherwise the records are cut from --input and data and index are
// written together.
int table(const Options& o, bool dataExists)
{
    Form form;
    Layout layout;
    IndexOptions index;
    QString problem;
    if (!tableOptions(o, &form, &layout, &index, &problem))
        return usage(problem);
    const QString data = o.values.value(QStringLiteral("data"));
    const QString stem = o.values.value(QStringLiteral("index"));
    QString error;
    if (dataExists)
        return makeIndexFromFile(form, data, stem, layout, index, &error) ? 0 : failed(error);

    if (!o.values.contains(QStringLiteral("input")))
        return usage(QStringLiteral("--input is needed"));
    QFile input(o.values.value(QStringLiteral("input")));
    if (!input.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot open %1").arg(input.fileName()));
    const QByteArray bytes = input.readAll();
    QList<QByteArray> records;
    if (o.lines) {
        for (QByteArray line : bytes.split('\n')) {
            // Text with CR LF line ends leaves a CR here, which would otherwise count towards the
            // length and end up in the record.
            if (line.endsWith('\r'))
                line.chop(1);
            // Also drops the empty piece that split() returns after a final newline: "A\nB\n"
            // gives "A", "B" and "".
            if (line.isEmpty())
                continue;
            // Tested before fixedText(), which would cut the line without a word.
            if (line.size() > layout.recordLength)
                return failed(QStringLiteral("a line is longer than the record length: %1")
                                  .arg(kaldor::decode8(line)));
            records << fixedText(line, layout.recordLength);
        }
    } else {
        // With a record length of 100, 250 bytes are refused, while 300 give records at 0, 100 and
        // 200.
        if (bytes.size() % layout.recordLength != 0)
            return failed(QStringLiteral("the input is not a whole number of records"));
        for (qsizetype at = 0; at < bytes.size(); at += layout.recordLength)
            records << bytes.mid(at, layout.recordLength);
    }
    return writeTable(form, data, stem, records, layout, index, &error) ? 0 : failed(error);
}

// Checks all options and builds the whole record before the archive is opened, so a bad value or
// an unreadable --coded file leaves an existing archive untouched.
int image(const Options& o)
{
    QString problem;
    int width = 0, height = 0;
    if (!o.values.contains(QStringLiteral("archive")) || !o.values.contains(QStringLiteral("coded")))
        return usage(QStringLiteral("--archive and --coded are needed"));
    if (!number(o, QStringLiteral("width"), &width, &problem)
        || !number(o, QStringLiteral("height"), &height, &problem))
        return usage(problem);
    // Must come before the casts to quint16, which would wrap: 65536 would become 0.
    if (width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF)
        return usage(QStringLiteral("width and height are 0 ... 65535"));
    ImageRecord rec;
    rec.width = quint16(width);
    rec.height = quint16(height);
    QFile coded(o.values.value(QStringLiteral("coded")));
    if (!coded.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot open %1").arg(coded.fileName()));
    rec.coded = coded.readAll();
    for (const QString& c : o.codes) {
        const QStringList parts = c.split(QLatin1Char(','));
        // More than five parts are fine, since TEXT may itself contain commas.
        if (parts.size() < 5)
            return usage(QStringLiteral("--code takes X1,Y1,X2,Y2,TEXT"));
        ImageCode code;
        bool ok[4];
        // toShort() also fails outside -32768 ... 32767, so the flags cover the range as well as
        // the syntax.
        code.x1 = qint16(parts[0].toShort(&ok[0]));
        code.y1 = qint16(parts[1].toShort(&ok[1]));
        code.x2 = qint16(parts[2].toShort(&ok[2]));
        code.y2 = qint16(parts[3].toShort(&ok[3]));
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
            return usage(QStringLiteral("--code values are 16-bit numbers"));
        // Joins the text up again: "1,2,3,4,A,B" splits into six parts and gives "A,B". The limit
        // below counts Shift-JIS bytes, not characters, so seven two-byte kanji fill it.
        code.text = kaldor::toSjis(parts.mid(4).join(QLatin1Char(',')));
        if (code.text.size() > 14)
            return usage(QStringLiteral("a code text is longer than 14 bytes"));
        rec.codes << code;
    }
    ImageArchiveWriter writer;
    QString error;
    if (!writer.open(o.values.value(QStringLiteral("archive")), o.append, &error))
        return failed(error);
    const qint64 offset = writer.append(rec, &error);
    // The offset is printed only after close() has succeeded too, so a printed number stands for a
    // finished write.
    if (offset < 0 || !writer.close(&error))
        return failed(error);
    // The only output on stdout; messages go to stderr, so a calling script can capture the number
    // alone.
    std::printf("%lld\n", static_cast<long long>(offset));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);
    // takeFirst() below needs a list that is not empty.
    if (args.isEmpty())
        return usage(QStringLiteral("a command is needed"));
    const QString command = args.takeFirst();
    Options o;
    QString problem;
    if (!parse(args, &o, &problem))
        return usage(problem);
    if (command == QLatin1String("table"))
        return table(o, false);
    if (command == QLatin1String("index"))
        return table(o, true);
    if (command == QLatin1String("image"))
        return image(o);
    return usage(QStringLiteral("unknown command %1").arg(command));
}
