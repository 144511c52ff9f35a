// Flags of one print run, set by the program start.
#pragma once

#include <QString>

// [ENVSET] ScreenLANG as read (empty when missing); the print fonts test it
// for "02".
extern QString g_qsScreenLang;
// [ENVSET] PrtMode is "0": lists on the continuous form go the direct path.
// The figure and hard-copy jobs clear it.
extern bool g_bDirectPrint;
// Mode 1 with a screen id that begins "G50100" (the result list).
extern bool g_bResultList;

// The language that the program start set: ScreenLANG, or "02" when empty.
QString printLanguage();
// True when that language is "02": job files are Shift-JIS.
bool printLanguageIsSjis();
// True when ScreenLANG is "02": the Japanese print fonts.
bool japanesePrintFonts();
