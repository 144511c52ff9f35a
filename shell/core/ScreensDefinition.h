// Function-key labels, titles, messages and menu captions of every screen.
#pragma once

#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "Menus.h"

// One function-key set: the captions of F1 ... F12 (a key without a caption
// has an empty string) and how many buttons the screen's bar shows.
class CFButtonDefinition : public QObject {
    Q_OBJECT
public:
    CFButtonDefinition(int nbButtons, QString f1, QString f2, QString f3, QString f4,
                       QString f5, QString f6, QString f7, QString f8, QString f9,
                       QString f10, QString f11, QString f12);

    const QStringList& labels() const { return m_labels; }
    int nbButtons() const { return m_nbButtons; }

private:
    QStringList m_labels;     // always 12 entries
    int m_nbButtons;
};

// The function-key sets by screen id ("G30100"). The constructor enters the
// sets of the first screens; loadAll() the rest. Labels are translated when
// they are entered (context "CFButtons").
class CFButtons : public QObject {
    Q_OBJECT
public:
    CFButtons();
    ~CFButtons() override;

    void loadAll();
    // Takes ownership; an earlier set under the same id is hidden, not replaced.
    void insert(const QString& screen, CFButtonDefinition* set);
    // Null when the screen has no set.
    const CFButtonDefinition* find(const QString& screen) const;
    int count() const;
    // Deletes every set (a program that fills the table with its own rows).
    void clear();

private:
    void fill(bool loadAllRows);

    QMultiHash<QString, CFButtonDefinition*> m_sets;
};

// The screen titles by screen id; the two keys "CFButtons" and "CMenus"
// title the function-key bar and the menu bar as groups of texts. Titles are
// translated when they are entered (context "CTitles").
class CTitles : public QObject {
    Q_OBJECT
public:
    CTitles();
    ~CTitles() override;

    void loadAll();
    // Takes ownership; an earlier title under the same key is hidden.
    void insert(const QString& key, QString* title);
    // Null when the key has no title. The table keeps ownership.
    const QString* find(const QString& key) const;
    int count() const;
    // Deletes every title under the key.
    void remove(const QString& key);

private:
    void fill(bool loadAllRows);

    QMultiHash<QString, QString*> m_titles;
};

// The message look-up. Messages have no built-in text: each is read from
// the message file of the screen language (translations/pelkora_<code>.ini).
class CMessages : public QObject {
    Q_OBJECT
public:
    // The language switch of a program registers its translation here;
    // while one is registered, every message comes from it. Null removes it.
    using LanguageSwitchLookup = QString (*)(const QString& msgId);
    static void setLanguageSwitch(LanguageSwitchLookup lookup);
    static LanguageSwitchLookup languageSwitch();

    // The text of a message id in the current language; "" when the
    // language's message file lacks it. Without a language switch the texts
    // come from one message translator made on first use for [ENVSET]
    // ScreenLANG of the application's settings ("02" when it is empty) and
    // kept for the life of the process.
    QString getdef(const QString& msgId) const;
};

// The process-wide screen definitions. Made on first use with the early
// entries (business menu, vehicle input, result list, catalogue and model
// lists); loadAll() adds the rest once the first screen is shown. A change
// of screen language deletes the object and builds a new one, so that every
// text is translated again.
class CScreensDefinition : public QObject {
    Q_OBJECT
public:
    CScreensDefinition();
    ~CScreensDefinition() override;

    // The singleton, created on first call.
    static CScreensDefinition* instance();
    static bool exists();
    // Deletes the singleton (program end, language change); the next
    // instance() builds a new one.
    static void deleteInstance();

    // Fills the function-key sets, titles and menus after the early ones.
    void loadAll();

    // The twelve labels of the screen's function-key set. A screen without
    // a set logs a warning and gets twelve empty labels.
    QStringList getButtonBar(const QString& screen) const;
    // The number of buttons of the screen's set; 12, with a warning, for a
    // screen without a set.
    int getButtonBarNbButtons(const QString& screen) const;
    // The title held in the table, or null (with a warning).
    const QString* getTitle(const QString& screen) const;
    // The message text (CMessages::getdef); a warning when it has none.
    QString getMessage(const QString& msgId) const;
    // The menu caption under screen + "*" + menuId; for a key without a
    // caption a warning and the text "~~~NOTFOUND~~~". Never null; callers
    // only read it.
    const QString* getMenu(const QString& screen, const QString& menuId) const;
    // getMenu() as a value.
    QString menuText(const QString& screen, const QString& menuId) const;

    const CFButtons& fbuttons() const { return m_fbuttons; }
    const CTitles& titles() const { return m_titles; }
    const CMenus& menus() const { return m_menus; }

    // A program with screen tables of its own (the settings program)
    // installs their builder before the first definitions are made. Every
    // definitions object made afterwards starts with empty function-key and
    // menu tables and every built-in title, the builder fills them at once,
    // and loadAll() adds nothing. Null returns to the built-in tables.
    using TableBuilder = void (*)(CFButtons& fbuttons, CTitles& titles, CMenus& menus);
    static void setTableBuilder(TableBuilder builder);
    static TableBuilder tableBuilder();

private:
    CFButtons m_fbuttons;
    CTitles m_titles;
    CMessages m_messages;
    CMenus m_menus;
};
