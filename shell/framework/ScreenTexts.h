// The screen framework's access to the screen definitions: function-key
// captions, titles, messages and menu captions.
//
// By default every question goes to the process-wide CScreensDefinition;
// a test can install a provider of its own.
#pragma once

#include <QString>
#include <QStringList>

class ScreenTexts {
public:
    virtual ~ScreenTexts();
    virtual int buttonCount(const QString& screen) = 0;
    virtual QStringList buttonLabels(const QString& screen) = 0;
    // The title; a null string when the screen has none.
    virtual QString title(const QString& screen) = 0;
    // The message text; a null string when the id has none.
    virtual QString message(const QString& id) = 0;
    virtual QString menuText(const QString& screen, const QString& captionId) = 0;
    // Fills the remaining tables (the deferred load after the first screen).
    virtual void loadAll() = 0;

    // The provider in use (the screen definitions unless one is installed).
    static ScreenTexts& current();
    // Installs a provider (not owned); null returns to the screen definitions.
    static void install(ScreenTexts* provider);
    // Deletes the process-wide screen definitions (made again on first use).
    static void releaseDefinitions();
};
