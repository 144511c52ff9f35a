// The look a program shows its screens in: the font set of its package
// (chosen afresh whenever the settings are opened, so that a process that
// opens another package, as the tour and the screen tests do, gets that
// package's fonts) and its application style. The viewer kmain draws in
// its own style (AppStyle); the settings, reception and restore programs
// in the toolkit's. The application controller sets both, so every
// program, the tour and every test that starts a controller draw a screen
// as its program does.
#pragma once

class ProgramLook {
public:
    enum class Style {
        Toolkit,   // the style the application started with
        Viewer,    // kmain's AppStyle
    };

    // Makes the style the application's (nothing when it already is, or
    // without a widget application).
    static void useStyle(Style style);
    static Style currentStyle();
};
