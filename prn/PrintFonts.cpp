#include "PrintFonts.h"

#include <QStringList>
#include <QtMath>

#include "PrintGlobals.h"

namespace {

// Fixed-pitch CJK face: half-width Latin and kana, full-width kanji, as the
// Windows faces it stands for.
const char kStandIn[] = "Noto Sans Mono CJK JP";

// Ascent plus descent of the Windows face, in ems.
double spacingFactor(const QString& face)
{
    return face == minchoFace() ? 1.0 : 1.133;
}

} // namespace

QString minchoFace()
{
    return QString::fromUtf8("ＭＳ 明朝");
}

QString courierFace()
{
    return QStringLiteral("courier");
}

QString listFace()
{
    return japanesePrintFonts() ? minchoFace() : courierFace();
}

int listPointSize()
{
    if (!japanesePrintFonts())
        return 8;
    return g_bResultList ? 10 : 9;
}

QFont printFont(const QString& face, int pointSize, bool bold)
{
    Q_UNUSED(face);
    QFont font;
    font.setFamilies({QString::fromLatin1(kStandIn)});
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize > 0 ? pointSize : 1);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    return font;
}

int printLineSpacing(const QString& face, int pointSize, int dpiY)
{
    return qMax(1, qRound(spacingFactor(face) * pointSize * dpiY / 72.0));
}
