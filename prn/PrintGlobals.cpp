#include "PrintGlobals.h"

QString g_qsScreenLang;
bool g_bDirectPrint = false;
bool g_bResultList = false;

QString printLanguage()
{
    return g_qsScreenLang.isEmpty() ? QStringLiteral("02") : g_qsScreenLang;
}

bool printLanguageIsSjis()
{
    return printLanguage() == QLatin1String("02");
}

bool japanesePrintFonts()
{
    return g_qsScreenLang == QLatin1String("02");
}
