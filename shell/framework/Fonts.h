// The font set of every screen, chosen by package (domestic or overseas)
// and screen size.
//
// The set names the Windows families ("ＭＳ ゴシック", "Arial", "Courier
// New"); installSubstitutes() maps them to the fonts of this system: a
// monospaced CJK gothic whose full-width glyphs are twice as wide as the
// half-width ones for "ＭＳ ゴシック", a proportional CJK gothic for
// "ＭＳ Ｐゴシック", a CJK mincho for "ＭＳ 明朝". The fonts of the set (and
// the application font) carry the installed family that stands for the
// Windows one: they show the same faces, and the toolkit then does not
// search a fallback for the missing name in each script of every text,
// which took a fifth of the work of kmain's start.
#pragma once

#include <QFont>

class QWidget;

class Fonts {
public:
    static QFont defaultFont();
    // The widget's font with family and size replaced by the default ones.
    static QFont defaultFont(const QWidget* widget);
    static QFont listFont();
    static QFont keyFont();
    static QFont labelFont();
    static QFont messageFont();
    static QFont buttonFont();

    static QString defaultFamily();
    static QString fixedFamily();
    // The family itself when it is installed, else the first installed one
    // of its substitutes, else the name as it stands.
    static QString installedFamily(const QString& family);
    // True when the default screen is narrower than 1024 or lower than 768
    // pixels; computed once.
    static bool isSmallScreen();
    static bool isDomestic();

    // Maps the Windows font families to installed fonts (once).
    static void installSubstitutes();
    // Loads the system's font configuration on a thread of its own, so that
    // the load overlaps the program's connection to the display and the
    // toolkit's start; waitForConfiguration() must end it before the
    // toolkit matches its first font (the load is not done twice then).
    static void loadConfigurationAhead();
    static void waitForConfiguration();
    // Once the application object exists: ends the configuration's load
    // and fills the toolkit's list of the installed fonts on a thread of
    // its own, while the main thread goes on with what needs no font.
    // waitForDatabase() ends it; the first question of installedFamily()
    // waits for it, and so must an end of the program before that.
    static void loadDatabaseAhead();
    static void waitForDatabase();
    // Gives the application font the default family, keeping its size, so
    // that the forms (which name no family of their own) and the widgets
    // made in code match one family with the font set. Called once the
    // package is known (the settings are open).
    static void applyApplicationFamily();

    // Test seams: forget the package and screen answers so that they are
    // computed again.
    static void reset();

private:
    static QFont make(const QString& family, int normalSize, int smallSize);
};
