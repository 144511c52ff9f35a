// The set-up menu G90100: the start screen of the settings program. Its
// buttons, function keys and menu items open the set-up screens; the
// domestic package shows one page of buttons, the overseas package
// another. In the domestic package the area and language set-up is offered
// only while [ENVSET] AreaLang is not "0"; typing the hidden sequence on a
// button switches that flag. Leaving the set-up menu ends the program.
//
// The domestic function keys follow the order of the domestic buttons
// (BT002 ... BT007, BT001): F5 group codes, F6 screen texts, F7 set-up
// file copy, F8 printer kind and F9 area and language, and the key
// captions and the keys named in the menu items say so.
#pragma once

#include "SetupScreenCtrl.h"

class G90100Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90100Ctrl(WindowBase* window);

    // The character of the hidden sequence: typed twice on a button of the
    // domestic set-up menu it switches [ENVSET] AreaLang.
    static constexpr char hiddenKey = '#';

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void homePressed() override;
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The actions of the menu, by the key of the overseas package.
    void dispatch(int key);
    void groupCodes();
    void setUpMenusAndKeys();
    void setUpDomestic();
    // The action of a domestic function key: the key whose action it takes.
    static int domesticAction(int key);
    // The domestic function key that takes the action of a key.
    static int domesticKey(int actionKey);
    // Reads DOZIRO.INI again; unless the value of [ENVSET] key equals
    // previous, switches the language to it and builds menus and keys anew.
    void refreshLanguage(const QString& key, const QString& previous);
    void toggleAreaLanguage();
    QWidget* child(const char* name) const;
    QWidget* firstButton() const;
    QWidget* lastButton() const;

    QString screenLanguage;
    QString areaLanguage;
    int lastKey = 0;
    bool domestic = true;
};
