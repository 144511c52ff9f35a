// Build-time converter of the message files.
//
//   kaldor_textconv <codec> <input (UTF-8)> <output>
//
// Writes the input's text in the codec the programs read the file with
// ("Shift-JIS" for Japanese, "ISO-8859-1" for the others). A character
// that the codec cannot hold ends the build with its line number, so that
// no message is shown with a replacement character.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextCodec>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kaldor_textconv <codec> <input> <output>\n");
        return 2;
    }
    QTextCodec* codec = QTextCodec::codecForName(argv[1]);
    if (!codec) {
        std::fprintf(stderr, "kaldor_textconv: unknown codec %s\n", argv[1]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kaldor_textconv: cannot read %s\n", argv[2]);
        return 1;
    }
    const QByteArray utf8 = in.readAll();
    QTextCodec::ConverterState toUnicode;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(utf8.constData(), int(utf8.size()), &toUnicode);
    if (toUnicode.invalidChars) {
        std::fprintf(stderr, "%s: not valid UTF-8\n", argv[2]);
        return 1;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i) {
        QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
        const QByteArray bytes = codec->fromUnicode(lines[i].constData(), int(lines[i].size()), &state);
        if (state.invalidChars || codec->toUnicode(bytes) != lines[i]) {
            std::fprintf(stderr, "%s:%d: a character that %s cannot hold\n", argv[2], i + 1, argv[1]);
            return 1;
        }
        out += bytes;
        if (i + 1 < lines.size())
            out += '\n';
    }
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        std::fprintf(stderr, "kaldor_textconv: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
