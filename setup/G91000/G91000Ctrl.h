// The link pattern list G91000: the link patterns of "../SAVE/"
// (LinkPattern.h), the contents of one of them, and the actions on them:
// edit and add (the editor G91010), delete, display, make one the active
// pattern ([ENVSET] Pattern) or release the active one. Each action has a
// button, a function key and a menu item, enabled together.
#pragma once

#include "SetupScreenCtrl.h"

#include <memory>

class CEnvSettings;
class QLabel;
class QListWidget;
class Table2;

class G91000Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G91000Ctrl(WindowBase* window);
    ~G91000Ctrl() override;

    enum Action { Edit, Add, Delete, Display, Release, Apply };

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void screenRestored(QString from) override;

private:
    void enableAction(Action action, bool on);
    void refresh();
    void clearScreen();
    void clearContents();
    void fillPatternList();
    void displayPattern(const QString& name);
    int selectedPatternIndex() const;
    QString selectedPattern() const;
    void run(Action action);
    void editPattern();
    void addPattern();
    void deletePattern();
    void showSelectedPattern();
    void releasePattern();
    void applyPattern();
    bool ask(const char* id);
    void back();
    QLabel* label(const char* name) const;
    QListWidget* list() const;
    Table2* table(const char* name) const;

    std::unique_ptr<CEnvSettings> itemCatalogue;
    QString saveFolder;
};
