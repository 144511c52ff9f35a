// The business menu G10100: the start screen of kmain and the hub to
// which every look-up returns. It opens the look-ups, starts the settings
// program and the dealer programs, checks at start whether the program
// must first be updated, and ends the program.
#pragma once

#include "WindowBaseController.h"

#include "EnvSettings.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

class G10100Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G10100Ctrl(WindowBase* window);
    ~G10100Ctrl() override;

    void buildMenus();
    // Runs the settings program with the command line and waits for it;
    // then gives the window back.
    void runSettingsProgram(const QString& commandLine);
    // The end of the program: the dealer system's reply, the work folder
    // emptied, the event loop left with status 0.
    void closeDown();
    // The server's version of a client ("" as null when there is none).
    QString readServerVersion();

    // The comparison of two version texts "a b c" part by part as texts;
    // 0 local older, 1 not older, -1 a text without exactly three parts.
    static int compareVersions(const QString& local, const QString& server);
    // The character of the hidden shortcut to the settings program's menu
    // (typed as Shift+3).
    static constexpr char shortcutCharacter = '#';

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void screenRestored(QString from) override;
    void delayedRestoreFocus();
    QString newVersion();
    bool checkVersion(QString local, QString server);

private:
    // Opens the screen; a screen that kmain does not carry yet shows the
    // guidance that it is not available.
    void openScreen(const QString& id, int permanent, int flags);
    // True when the parts data is set up; otherwise the message "ME101002".
    bool needPartsData();
    void reloadRun();
    void areaLanguageRun();
    void runDealerProgram(const QString& command, int waitMode);
    void updateCheck();
    // The defaults of empty settings, stored in one write of DOZIRO.INI
    // (with its mirror DOZIRO.BAK); a failure is told in a box, and the
    // start goes on with the settings as the file holds them.
    void writeStartDefaults(const QList<CEnvSettings::KeyValue>& defaults);
    void paintMenuButtons(bool onlyEnds);
    QWidget* child(const char* name) const;

    QHash<QString, QColor> savedButtonColours;
    int lastKeyCode = 0;
    QString mouseOverColour;
    QString buttonFontColour;
};
