// The accessory list, accessory data and pictures of the car ALPHA, and the
// accessory data set Y1 in DOZIRO.INI.
#include "DemoFirstGen.h"

#include <QColor>
#include <QFile>
#include <QImage>

namespace democat {

bool writeAccessoryCars(const QString& root, QString* error);

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A picture of the accessory: a plain colour field with a frame.
bool writePicture(const QString& path, const QColor& colour, QString* error)
{
    QImage image(200, 95, QImage::Format_RGB32);
    image.fill(colour);
    for (int x = 0; x < image.width(); ++x) {
        image.setPixel(x, 0, 0xff000000);
        image.setPixel(x, image.height() - 1, 0xff000000);
    }
    for (int y = 0; y < image.height(); ++y) {
        image.setPixel(0, y, 0xff000000);
        image.setPixel(image.width() - 1, y, 0xff000000);
    }
    if (image.save(path, "PNG"))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// Inserts a line behind the head of a section of a settings file (CR LF lines).
bool addToSection(const QString& path, const QByteArray& section, const QByteArray& line, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QByteArray text = f.readAll();
    f.close();
    const QByteArray head = "[" + section + "]\r\n";
    const int at = int(text.indexOf(head));
    if (at < 0) {
        if (error)
            *error = QStringLiteral("no section %1 in %2").arg(QString::fromLatin1(section), path);
        return false;
    }
    if (!text.contains("\r\n" + line))
        text.insert(at + head.size(), line + "\r\n");
    return writeText(path, text, error);
}

} // namespace

bool writeAccessories(const QString& root, const Area& jp, QString* error)
{
    const QString folder = root + QStringLiteral("/kaldor/qemdata/YOUHIN/ALPHA/");
    // No, name, single-item flag ("1" single item, "0" set), picture reference.
    const struct {
        const char* no;
        const char* name;
        const char* flag;
        const char* picture;
    } list[] = {
        {"1", "フロアマット", "1", "YOUHIN\\ALPHA\\Y0001.png"},
        {"2", "ドアバイザー", "1", "YOUHIN\\ALPHA\\Y0002.png"},
        {"3", "ナビゲーション", "1", ""},
        // A reference that climbs out of the folder: only its file name counts.
        {"4", "ＥＴＣ車載器", "1", "YOUHIN\\ALPHA\\..\\..\\Y0004.png"},
        {"1", "コンフォートセット", "0", "YOUHIN\\ALPHA\\S0001.png"},
    };
    QByteArray youhin;
    for (const auto& l : list)
        youhin += sjis(QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\"\r\n")
                           .arg(QString::fromLatin1(l.no), u(l.name), QString::fromLatin1(l.flag),
                                QString::fromLatin1(l.picture)));

    // No, -, component flag, single-item flag, item, kind, part number,
    // colour, 追工 code, price, fitting time, remarks.
    const struct {
        const char* no;
        const char* flag;
        const char* item;
        const char* kind;
        const char* partNo;
        const char* colour;
        const char* code;
        const char* price;
        const char* time;
        const char* remarks;
    } data[] = {
        {"1", "1", "フロアマット", "デラックス", "08210-54G10", "BK", "T101", "24000", "0.2", ""},
        {"1", "1", "フロアマット", "スタンダード", "08210-54G20", "GR", "T102", "16000", "0.2", ""},
        {"2", "1", "ドアバイザー", "", "08611-54G00", "", "T201", "18000", "0.5", "4枚セット"},
        {"3", "1", "ナビゲーション", "メモリー", "08545-54G30", "", "T301", "128000", "2.5", "取付キット別"},
        {"4", "1", "ＥＴＣ車載器", "", "08686-54G00", "", "T401", "19800", "1.0", ""},
        {"1", "0", "コンフォートセット", "", "08200-54G00", "", "S001", "38000", "0.7", "マット・バイザー"},
    };
    QByteArray dat;
    for (const auto& d : data)
        dat += sjis(QStringLiteral("\"%1\",\"\",\"-1\",\"%2\",\"%3\",\"%4\",\"%5\",\"%6\",\"%7\",\"%8\",\"%9\",\"%10\"\r\n")
                        .arg(QString::fromLatin1(d.no), QString::fromLatin1(d.flag), u(d.item), u(d.kind),
                             QString::fromLatin1(d.partNo), QString::fromLatin1(d.colour),
                             QString::fromLatin1(d.code), QString::fromLatin1(d.price), QString::fromLatin1(d.time))
                        .arg(u(d.remarks)));

    return writeText(folder + "Youhinlist.csv", youhin, error) && writeText(folder + "dat.csv", dat, error)
           && writePicture(folder + "Y0001.png", QColor(40, 40, 40), error)
           && writePicture(folder + "Y0002.png", QColor(120, 160, 200), error)
           && writePicture(folder + "Y0004.png", QColor(200, 200, 120), error)
           && writePicture(folder + "S0001.png", QColor(160, 80, 80), error)
           && addToSection(root + "/kaldor/dovo/DOZIRO.INI", "DatasetSA04", "Y1=,C,HD," + jp.date.toLatin1(), error)
           && writeAccessoryCars(root, error);
}

} // namespace democat
