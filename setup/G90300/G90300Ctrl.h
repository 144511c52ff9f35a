// The area and language screen G90300: the area of the installation (the
// market whose catalogue data is used), the data language and the screen
// language. Only the areas whose data is set up are offered; Complete
// writes the choice to [ENVSET] of DOZIRO.INI and switches the program's
// language at once. The local screen language is offered, and written,
// only when it can be loaded.
#pragma once

#include "SetupScreenCtrl.h"

#include <QStringList>

class CEnvSettings;
class QListWidget;

class G90300Ctrl : public SetupChoiceCtrl {
    Q_OBJECT
public:
    explicit G90300Ctrl(WindowBase* window);

    // One area: its number (CDAreaVer 1 ... 4), the code written to
    // CDAreaVer, its name, data folder and the DestKBN written with it.
    struct Area {
        int number;
        const char* code;
        const char* name;
        const char* folder;
        const char* destination;
    };
    static const Area areas[4];
    // The translated name of an area.
    static QString areaName(const Area& area);

    // True when the area's data is set up on this installation: on a
    // client (local, server) are the values of the area's components in
    // the local and the server's DOZIRO.INI, and the company-name file of
    // the area is looked for on the server drive.
    static bool isAreaOffered(const Area& area, const CEnvSettings& local, const CEnvSettings* server, bool domestic);
    // The company-name file of an area on a client, for a local value
    // referring to the server ("L,SV,...") and the server's value.
    static QString clientCompanyFile(const Area& area, const QString& local, const QString& server, bool domestic);

protected:
    void complete() override;
    void back() override;

private:
    void readLanguages();
    void fillAreas();
    void fillDataLanguages();
    void fillScreenLanguages();

    QString nameOf(const QString& code) const;
    QString codeOf(const QString& name) const;
    QString localName() const;
    // The local screen language "99" can be shown: its compiled
    // translation loads, its message file is there and the language list
    // has entries for it as display language.
    static bool localLanguageUsable();
    QListWidget* list(const char* name) const;

    QStringList names;
    QStringList codes;
    QString previous;
};
