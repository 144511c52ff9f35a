// The accessory catalogues of the cars of syaryoulist.csv, one folder per
// car code below root/kaldor/qemdata/YOUHIN/ (the data set Y1):
//   PKA10A/   fullkatashiki.csv ("F102"), Youhinlist.csv ("F103"), dat.csv
//             ("F104"), tag.csv ("F105"), the component lists KS<key>.csv
//             ("F106") with their pictures KS<key>-<n>.jpg ("F108": the
//             navigation on two pictures, the sports set on three, the ETC
//             unit without pictures), the
//             cover PKA10A.jpg ("F109") and the accessory pictures: single
//             items of every kana row (one under ヴ, one with a Latin name),
//             picture references with one, two and three folder names, a
//             bare file name and none, and three sets whose numbers repeat
//             the single items' numbers
//   PKC30G/   the cover and a short list of two accessories; the part
//             numbers of the first make the awkward cases of the part-number
//             list: two-character grade marks that widen their columns, a
//             remark that needs one line more once the remarks narrow, a
//             taller last row, a ten-digit price, and a tag.csv whose head
//             cells do not fit its grid of one line
//   PKA10X/   the cover only (no accessory list)
//   PKD50V/, PKE60T/, PKZ70S/, PKL80W/   the covers
#include "DemoCatalogue.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace democat {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A JPEG picture: a coloured field with a frame and a caption.
bool writeJpeg(const QString& path, const QSize& size, const QColor& colour, const QString& caption, QString* error)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(1, 1, size.width() - 3, size.height() - 3);
    p.setBrush(colour.lighter(140));
    p.drawEllipse(QRect(size.width() / 8, size.height() / 5, size.width() * 3 / 4, size.height() * 3 / 5));
    QFont font;
    font.setPixelSize(qMax(12, size.height() / 8));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, size.width(), size.height()), Qt::AlignCenter | Qt::TextWordWrap, caption);
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, "JPG", 90))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

QByteArray quotedLine(const QStringList& fields)
{
    QStringList q;
    for (const QString& f : fields)
        q << QLatin1Char('"') + f + QLatin1Char('"');
    return sjis(q.join(QLatin1Char(','))) + "\r\n";
}

QByteArray quotedLines(const QList<QStringList>& rows)
{
    QByteArray out;
    for (const QStringList& r : rows)
        out += quotedLine(r);
    return out;
}

struct Accessory {
    const char* no;
    const char* name;
    const char* flag;        // "1" single item, "0" set
    const char* picture;     // column 3 of Youhinlist.csv
    const char* file;        // the picture written ("" none)
    QColor colour;
};

struct Part {
    const char* no;
    const char* components;  // "-1" none, else the number of component pictures
    const char* flag;
    const char* item;
    const char* kind;
    const char* partNo;
    const char* colour;
    const char* code;
    const char* price;
    const char* time;
    const char* grades;      // one mark per grade column (X, G, Z), "|"-separated
    const char* remarks;
};

bool writeAlpha(const QString& folder, QString* error)
{
    const QList<Accessory> list = {
        {"1", "フロアマット", "1", "YOUHIN\\PKA10A\\A0001.jpg", "A0001.jpg", QColor(70, 70, 80)},
        {"2", "ドアバイザー", "1", "YOUHIN\\PKA10A\\A0002.jpg", "A0002.jpg", QColor(120, 160, 200)},
        {"3", "ナビゲーション", "1", "PKA10A\\A0003.jpg", "A0003.jpg", QColor(90, 150, 110)},
        {"4", "アルミホイール", "1", "YOUHIN\\CARS\\PKA10A\\A0004.jpg", "", QColor()},
        {"5", "カーゴトレイ", "1", "YOUHIN\\PKA10A\\A0005.jpg", "A0005.jpg", QColor(200, 170, 90)},
        {"6", "サイドバイザー", "1", "YOUHIN\\PKA10A\\A0006.jpg", "A0006.jpg", QColor(160, 120, 190)},
        {"7", "ヴィンテージシートカバー", "1", "YOUHIN\\PKA10A\\A0007.jpg", "A0007.jpg", QColor(190, 110, 90)},
        {"8", "ＥＴＣ車載器", "1", "YOUHIN\\PKA10A\\A0008.jpg", "A0008.jpg", QColor(200, 200, 120)},
        {"9", "マッドガード", "1", "A0009.jpg", "", QColor()},
        {"10", "ラゲッジネット", "1", "", "", QColor()},
        {"12", "ワイパーブレード", "1", "YOUHIN\\PKA10A\\A0012.jpg", "A0012.jpg", QColor(110, 180, 180)},
        {"13", "ハイマウントランプ", "1", "YOUHIN\\PKA10A\\A0013.jpg", "A0013.jpg", QColor(220, 130, 130)},
        {"1", "コンフォートセット", "0", "YOUHIN\\PKA10A\\S0001.jpg", "S0001.jpg", QColor(160, 80, 80)},
        {"2", "スポーツセット", "0", "YOUHIN\\PKA10A\\S0002.jpg", "S0002.jpg", QColor(60, 110, 170)},
        {"3", "ナイトドライブセット", "0", "YOUHIN\\PKA10A\\S0003.jpg", "S0003.jpg", QColor(50, 50, 110)},
    };
    // Column 3 of A0004 names three folders: the last folder and the file
    // remain, a file the folder does not hold ("<No image>"). A0009 is a
    // bare file name: the picture folder alone. Number 10 has no picture.
    const QList<Part> parts = {
        {"1", "-1", "1", "フロアマット", "デラックス", "08210-54G10", "BK", "T101", "24000", "0.2", "○|○|○", ""},
        {"1", "-1", "1", "フロアマット", "スタンダード", "08210-54G20", "GR", "T102", "16000", "0.2", "○||○", ""},
        {"2", "-1", "1", "ドアバイザー", "", "08611-54G00", "", "T201", "18000", "0.5", "○|○|○", "4枚セット"},
        {"3", "2", "1", "ナビゲーション", "メモリー", "08545-54G30", "", "T301", "128000", "2.5", "|○|○",
         "取付キット別"},
        {"4", "-1", "1", "アルミホイール", "15インチ", "08800-54G15", "SL", "T401", "1234567", "1.5", "|○|", "4本"},
        {"5", "-1", "1", "カーゴトレイ", "", "08400-54G00", "", "T501", "9800", "0.1", "○|○|○", ""},
        {"6", "-1", "1", "サイドバイザー", "", "08612-54G00", "", "T601", "15000", "0.4", "○|○|", ""},
        {"7", "-1", "1", "ヴィンテージシートカバー", "", "08220-54G00", "BR", "T701", "45000", "1.0", "○|○|○", ""},
        {"8", "0", "1", "ＥＴＣ車載器", "", "08686-54G00", "", "T801", "19800", "1.0", "○|○|○", "セットアップ別"},
        {"9", "-1", "1", "マッドガード", "", "08260-54G00", "BK", "T901", "500", "0.3", "○|○|○", ""},
        {"10", "-1", "1", "ラゲッジネット", "", "08290-54G00", "", "", "", "", "○|○|○", ""},
        {"12", "-1", "1", "ワイパーブレード", "", "08540-54G12", "", "T121", "3200", "0.1", "○|○|○", ""},
        {"13", "-1", "1", "ハイマウントランプ", "", "08570-54G13", "", "T131", "12000", "0.6", "|○|○", ""},
        {"1", "-1", "0", "コンフォートセット", "", "08200-54G00", "", "S001", "38000", "0.7", "○|○|○",
         "マット・バイザー"},
        {"2", "3", "0", "スポーツセット", "", "08201-54G00", "", "S002", "88000", "2.0", "|○|○", ""},
        {"3", "-1", "0", "ナイトドライブセット", "", "08202-54G00", "", "S003", "56000", "1.2", "○|○|○", ""},
    };

    QList<QStringList> youhin;
    for (const Accessory& a : list) {
        youhin << QStringList{QLatin1String(a.no), u(a.name), QLatin1String(a.flag), QString::fromLatin1(a.picture)};
        if (*a.file && !writeJpeg(folder + QLatin1String(a.file), QSize(320, 150), a.colour, u(a.name), error))
            return false;
    }
    QList<QStringList> dat;
    for (const Part& p : parts) {
        QStringList row{QLatin1String(p.no), QString(), QLatin1String(p.components), QLatin1String(p.flag),
                        u(p.item), u(p.kind), QLatin1String(p.partNo), QLatin1String(p.colour),
                        QLatin1String(p.code), QLatin1String(p.price), QLatin1String(p.time)};
        row << u(p.grades).split(QLatin1Char('|'));
        row << u(p.remarks);
        dat << row;
    }
    // The grade heads: two head lines over the grades X, G and Z.
    const QList<QStringList> tag = {
        {u("区分"), u("種別"), u("幅"), u("名称")},
        {QString(), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2WD")},
        {QString(), QStringLiteral("0"), QString(), QStringLiteral("4WD")},
        {QString(), QStringLiteral("0"), QString(), QStringLiteral("CVT")},
        {QString(), QStringLiteral("0"), QString(), QStringLiteral("MT")},
        {QStringLiteral("2"), QStringLiteral("0"), QString(), QStringLiteral("AT")},
        {QStringLiteral("G"), QString(), QString(), QStringLiteral("X")},
        {QStringLiteral("G"), QString(), QString(), QStringLiteral("G")},
        {QStringLiteral("G"), QString(), QString(), QStringLiteral("Z")},
    };
    const QList<QStringList> models = {
        {u("フル型式"), u("グレード"), u("駆動"), u("変速機"), u("備考")},
        {QStringLiteral("KA10-ABCDE"), QStringLiteral("X"), QStringLiteral("2WD"), QStringLiteral("MT"), QString()},
        {QStringLiteral("KA10-ABCDF"), QStringLiteral("G"), QStringLiteral("2WD"), QStringLiteral("CVT"),
         u("寒冷地仕様車を含みます")},
        {QStringLiteral("KA10-ABCDZ"), QStringLiteral("Z"), QStringLiteral("4WD"), QStringLiteral("AT"), QString()},
    };
    // The navigation's components on two pictures; the ETC unit's list has
    // no pictures.
    const QList<QStringList> navigation = {
        {QStringLiteral("1"), QStringLiteral("1"), u("ナビ本体"), QStringLiteral("08545-54G31"), QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("2"), u("取付ブラケット"), QStringLiteral("08545-54G32"),
         QStringLiteral("2")},
        {QStringLiteral("2"), QStringLiteral("3"), u("アンテナ"), QStringLiteral("08545-54G33"), QStringLiteral("1")},
        {QStringLiteral("2"), QStringLiteral("4"), u("配線キット"), QStringLiteral("-"), QStringLiteral("1")},
    };
    // The sports set's components on three pictures; the emblem is drawn
    // on the first and the third, the decal sheet has no part number.
    const QList<QStringList> sports = {
        {QStringLiteral("1"), QStringLiteral("1"), u("フロントスポイラー"), QStringLiteral("08201-54G01"),
         QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("2"), u("エンブレム"), QStringLiteral("08201-54G09"), QStringLiteral("2")},
        {QStringLiteral("2"), QStringLiteral("3"), u("サイドスカート（左右セット・取付ボルト付）"),
         QStringLiteral("08201-54G02"), QStringLiteral("2")},
        {QStringLiteral("2"), QStringLiteral("4"), u("デカールシート"), QStringLiteral("-"), QStringLiteral("1")},
        {QStringLiteral("3"), QStringLiteral("5"), u("リヤスポイラー"), QStringLiteral("08201-54G03"),
         QStringLiteral("1")},
        {QStringLiteral("3"), QStringLiteral("2"), u("エンブレム"), QStringLiteral("08201-54G09"), QStringLiteral("2")},
    };
    const QList<QStringList> etc = {
        {QStringLiteral("1"), QStringLiteral("1"), u("ＥＴＣ本体"), QStringLiteral("08686-54G01"), QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("2"), u("アンテナ"), QStringLiteral("08686-54G02"), QStringLiteral("1")},
    };
    return writeText(folder + "Youhinlist.csv", quotedLines(youhin), error)
           && writeText(folder + "dat.csv", quotedLines(dat), error)
           && writeText(folder + "tag.csv", quotedLines(tag), error)
           && writeText(folder + "fullkatashiki.csv", quotedLines(models), error)
           && writeText(folder + "KS08545-54G30.csv", quotedLines(navigation), error)
           && writeText(folder + "KS08686-54G00.csv", quotedLines(etc), error)
           && writeJpeg(folder + "KS08545-54G30-1.jpg", QSize(480, 320), QColor(90, 150, 110), u("ナビ本体・取付ブラケット"),
                        error)
           && writeJpeg(folder + "KS08545-54G30-2.jpg", QSize(480, 320), QColor(90, 150, 110), u("アンテナ・配線キット"),
                        error)
           && writeText(folder + "KS08201-54G00.csv", quotedLines(sports), error)
           && writeJpeg(folder + "KS08201-54G00-1.jpg", QSize(480, 360), QColor(60, 110, 170),
                        u("フロントスポイラー・エンブレム"), error)
           && writeJpeg(folder + "KS08201-54G00-2.jpg", QSize(480, 360), QColor(60, 110, 170),
                        u("サイドスカート・デカール"), error)
           && writeJpeg(folder + "KS08201-54G00-3.jpg", QSize(480, 360), QColor(60, 110, 170),
                        u("リヤスポイラー・エンブレム"), error);
}

// The part numbers, grade heads and full model codes of GAMMA (PKC30G).
bool writeGamma(const QString& folder, QString* error)
{
    auto row = [](const char* partNo, const char* item, const char* kind, const char* code, const char* price,
                  const char* grade1, const char* grade2, const char* remarks) {
        return QStringList{QStringLiteral("1"), QString(), QStringLiteral("-1"), QStringLiteral("1"), u(item), u(kind),
                           QLatin1String(partNo), QString(), QLatin1String(code), QLatin1String(price),
                           QStringLiteral("0.2"), u(grade1), u(grade2), u(remarks)};
    };
    const QList<QStringList> dat = {
        row("08210-66G10", "フロアマット", "", "G101", "21000", "○○", "○",
            "Fits the 2WD bucket models from 2022-04 on; not with the roof rails; order the mounting kit 08210-66G90 "
            "separately; four clips, two bolts come with it."),
        row("08210-66G20", "フロアマット", "ワイド", "G102", "1234567890", "○", "○○", ""),
        row("08210-66G30", "デッキマット", "", "G103", "8800", "", "○",
            "Heavy-duty mat for the work deck of the aerial platform; cut to fit around the outrigger switches; replace "
            "when the ribs are worn flat; keep the deck drain holes free; not for the cab floor, see item 1."),
    };
    // One head line over the grades GH1 and GH2: the bucket head would span
    // two lines, and a third head cell has no place left.
    const QList<QStringList> tag = {
        {u("区分"), u("種別"), u("幅"), u("名称")},
        {QString(), QStringLiteral("1"), QStringLiteral("2"), u("バケット")},
        {QString(), QStringLiteral("0"), QString(), QStringLiteral("4WD")},
        {QStringLiteral("1"), QStringLiteral("0"), QString(), QStringLiteral("EXTRA")},
        {QStringLiteral("G"), QString(), QString(), QStringLiteral("GH1")},
        {QStringLiteral("G"), QString(), QString(), QStringLiteral("GH2")},
    };
    const QList<QStringList> models = {
        {u("フル型式"), u("グレード")},
        {QStringLiteral("KC30-GH1"), QStringLiteral("GH1")},
        {QStringLiteral("KC30-GH2"), QStringLiteral("GH2")},
    };
    return writeText(folder + "dat.csv", quotedLines(dat), error) && writeText(folder + "tag.csv", quotedLines(tag), error)
           && writeText(folder + "fullkatashiki.csv", quotedLines(models), error);
}

} // namespace

bool writeAccessoryCars(const QString& root, QString* error)
{
    const QString youhin = root + QStringLiteral("/kaldor/qemdata/YOUHIN/");
    const struct {
        const char* code;
        const char* name;
        QColor colour;
    } covers[] = {
        {"PKA10A", "アルファ 用品カタログ", QColor(200, 60, 60)},
        {"PKA10X", "アルファ 用品カタログ 2023", QColor(200, 120, 60)},
        {"PKC30G", "ガンマ 用品カタログ", QColor(60, 140, 90)},
        {"PKD50V", "ヴィオラ 用品カタログ", QColor(120, 80, 160)},
        {"PKE60T", "ツヅキ 用品カタログ", QColor(60, 120, 180)},
        {"PKZ70S", "Ｚスポーツ 用品カタログ", QColor(40, 40, 40)},
        {"PKL80W", "ロングボディワゴン 用品カタログ", QColor(150, 150, 60)},
    };
    for (const auto& c : covers) {
        const QString folder = youhin + QLatin1String(c.code) + QLatin1Char('/');
        if (!writeJpeg(folder + QLatin1String(c.code) + QStringLiteral(".jpg"), QSize(800, 560), c.colour,
                       u(c.name), error))
            return false;
    }
    const QString gamma = youhin + QStringLiteral("PKC30G/");
    return writeAlpha(youhin + QStringLiteral("PKA10A/"), error)
           && writeText(gamma + "Youhinlist.csv",
                        quotedLines({{QStringLiteral("1"), u("フロアマット"), QStringLiteral("1"),
                                      QStringLiteral("YOUHIN\\PKC30G\\G0001.jpg")},
                                     {QStringLiteral("2"), u("ルーフラック"), QStringLiteral("1"), QString()}}),
                        error)
           && writeGamma(gamma, error)
           && writeJpeg(gamma + "G0001.jpg", QSize(320, 150), QColor(80, 80, 90), u("フロアマット"), error);
}

} // namespace democat
