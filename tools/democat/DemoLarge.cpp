// The large form of the demonstration catalogue (democat --large OUTPUT):
// the same files written by the same writers, with the domestic area grown
// to the size of a real dealer's data set. Everything of the small
// catalogue is still there, so that the same frame numbers, figures and
// parts can be looked up in both.
//
//   catalogues     the four domestic ones and 44 more, "2000L1" ... "2043L1",
//                  each of one frame model "LA00" ... "LA43" with 3 models
//   figures        416 in every domestic catalogue: the small catalogue's and
//                  generated ones numbered 1000 ... 4999 (tabs A ... D by the
//                  thousand), without exploded-diagram pictures
//   part rows      25 for every generated figure (DemoParts.cpp)
//   frame numbers  KA10 1000001 ... 1029999 and 3,900 for each new frame
//                  model, some 200,000 in all
#include "DemoCatalogue.h"

#include <QSet>

namespace democat {

namespace {

constexpr int kNewCatalogues = 44;
constexpr int kFiguresPerCatalogue = 416;
constexpr int kVehiclesPerFrameModel = 3900;
constexpr int kKa10Last = 1029999;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

Figure generatedFigure(int figureNo)
{
    static const char* const groups[] = {"エンジン部品", "シャシ部品", "排気系部品", "ボデー部品"};
    const int group = figureNo / 1000 - 1;
    Figure f;
    f.figureNo = QString::number(figureNo);
    f.tab = char('A' + group);
    f.imageKey = f.figureNo + QStringLiteral("A01");
    f.name = u(groups[group]) + QLatin1Char(' ') + f.figureNo;
    f.generated = true;
    return f;
}

// The catalogue's figures grown to kFiguresPerCatalogue with numbers that
// differ from catalogue to catalogue.
void addFigures(Catalogue& c, int index)
{
    for (int j = 0; c.figures.size() < kFiguresPerCatalogue; ++j)
        c.figures << generatedFigure(1000 + (index * 131 + j * 7) % 4000);
}

// The month of a serial by the month starts of its frame model.
bool monthOf(const FrameModel& f, qint64 serial, FrameVehicle* v)
{
    bool found = false;
    for (const FrameYear& y : f.years) {
        for (int m = 0; m < 12; ++m) {
            const QString s = y.starts.value(m);
            if (!s.isEmpty() && s.size() == 7 && s.toLongLong() <= serial) {
                v->year = y.year.toInt();
                v->month = m + 1;
                found = true;
            }
        }
    }
    return found;
}

FrameVehicle generatedVehicle(const FrameModel& f, qint64 serial, const QString& suffix)
{
    FrameVehicle v;
    v.serial = QString::number(serial);
    v.yearMark = QStringLiteral(" ");
    v.suffix = suffix;
    monthOf(f, serial, &v);
    v.colour = QStringLiteral("1E7");
    v.trim = QStringLiteral("FB20");
    return v;
}

} // namespace

void enlarge(Area& jp)
{
    if (jp.catalogues.isEmpty() || jp.frames.isEmpty())
        return;
    const QList<Feature> features = jp.catalogues.first().features;

    for (int i = 0; i < kNewCatalogues; ++i) {
        const QString n = twoDigits(i);
        const QString frameModel = QStringLiteral("LA") + n;
        Catalogue c;
        c.code = QStringLiteral("20") + n + QStringLiteral("L1");
        c.carName = u("ラージ") + n;
        c.text1 = QString::number(100 + i);
        c.representative = frameModel;
        c.periodFrom = QStringLiteral("201901");
        c.periodTo = i % 2 == 0 ? QStringLiteral("999999") : QStringLiteral("202412");
        c.cdNumber = i % 2 == 0 ? QStringLiteral("A1") : QStringLiteral("A2");
        c.issueMonth = QStringLiteral("202403");
        c.narrowingClass = QStringLiteral("1");
        for (const char* variant : {"AAA", "BBB", "CCC"}) {
            Model m;
            m.modelCode = frameModel + QLatin1Char('-') + QLatin1String(variant);
            m.vinPrefix = QStringLiteral("JK1") + frameModel + QLatin1String(variant).left(2);
            m.from = c.periodFrom;
            m.to = c.periodTo;
            m.frameModel = frameModel;
            m.extraCode = QLatin1String(variant);
            m.engines = {QStringLiteral("4G15")};
            m.features = {QString(), QString(), QStringLiteral("5MT")};   // slot 5: ATM/MTM
            c.models << m;
        }
        c.features = features;
        jp.catalogues << c;

        // Six years of production, 1,000 serials a month.
        FrameModel f;
        f.frameModel = frameModel;
        const qint64 first = 1000001 + qint64(i) * 100000;
        for (int y = 0; y < 6; ++y) {
            QStringList starts;
            for (int m = 0; m < 12; ++m)
                starts << QString::number(first + (y * 12 + m) * 1000);
            f.years << FrameYear{QString::number(2019 + y), starts, QStringLiteral("01"), QStringLiteral("  ")};
        }
        static const char* const suffixes[] = {"AAA", "BBB", "CCC"};
        for (int k = 0; k < kVehiclesPerFrameModel; ++k)
            f.vehicles << generatedVehicle(f, first + qint64(k) * 18, QLatin1String(suffixes[k % 3]));
        jp.frames << f;
    }

    for (int i = 0; i < jp.catalogues.size(); ++i)
        addFigures(jp.catalogues[i], i);

    // Every serial of KA10's first series beside the demonstration vehicles.
    FrameModel& ka10 = jp.frames.first();
    QSet<QString> known;
    for (const FrameVehicle& v : ka10.vehicles)
        known.insert(v.serial);
    for (qint64 s = 1000001; s <= kKa10Last; ++s) {
        if (!known.contains(QString::number(s)))
            ka10.vehicles << generatedVehicle(ka10, s, s % 2 ? QStringLiteral("ABCDF") : QStringLiteral("XYZ"));
    }
}

} // namespace democat
