// The group code registration G90800: registers, changes and deletes the
// groups of the group-code library qem_src5 (a code, a name, up to 100
// part-name codes and up to 50 catalogue codes). The screen moves from
// code entry (IN001) to name entry (IN002, after the third character of
// the code) to list entry (IN003, IN004 and the list buttons, after Enter
// in IN002). Part-name codes are checked and chosen on G30710, an existing
// group can be picked on G90810; both answer through CommonData.
//
// On a server or client installation the screen holds the busy mark
// "groupsetup.loc" in the group folder while it is open
// (GroupSetupLock.h).
#pragma once

#include "SetupScreenCtrl.h"

#include <QStringList>

class QLineEdit;
class QListWidget;

class G90800Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90800Ctrl(WindowBase* window);
    ~G90800Ctrl() override;

    // The lines as the group files keep them: code (3), name padded to 60
    // and the catalogue codes joined and padded to 150; code and the
    // part-name code units joined and padded to 600.
    static QString groupLine(const QString& code, const QString& name, const QStringList& catalogueCodes);
    static QString memberLine(const QString& code, const QStringList& partNameCodes);

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void enterPressed() override;
    void focusChanged(QWidget* widget, bool in) override;
    void screenRestored(QString from) override;
    void IN001_textChanged(const QString& text);
    void IN003_textChanged(const QString& text);
    void IN004_textChanged(const QString& text);
    void clear();
    void focus_IN003();
    void focus_IN004();
    // Writes the groups without (deleteOnly) or with the group on screen;
    // false, with ME908009 shown, when the group files could not be
    // written (they then stay as they were).
    bool update(bool deleteOnly);
    void exec();
    bool chkIN003() const;

private:
    QLineEdit* edit(const char* name) const;
    QListWidget* list(const char* name) const;
    QWidget* child(const char* name) const;
    void setEnabled(const char* name, bool on);
    void upperCase(QLineEdit* edit, const QString& text);
    void loadGroup();
    void fromPartNameList();
    void addPartName(const QString& code, const QString& name);
    void addCatalogueCode();
    void removeSelected(const char* listName, QStringList& codes, int unit);
    void updateKey();
    void back();
    static void takeFocusWhenFilled(QListWidget* list);

    QStringList memberCodes;
    QStringList catalogueCodes;
    bool existingGroup = false;
    bool filling = false;
};
