// The menus of one screen and the message line of a screen window.
#pragma once

#include <QDockWidget>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class WindowBase;

class MenuBar : public QObject {
    Q_OBJECT
public:
    explicit MenuBar(WindowBase* window);
    ~MenuBar() override;

    // Adds a menu with the caption of captionId for the screen (cut to 16
    // characters) at the end of the window's menu bar; returns 0.
    int addMenu(const QString& screen, const QString& captionId, int menuId);
    // Adds an item to the menu menuId; -2 when there is no such menu.
    int addSubmenu(const QString& screen, const QString& captionId, int menuId, int itemId);
    void setItemEnabled(int menuId, int itemId, bool enabled);
    void removeItem(int menuId, int itemId);
    void setItemVisible(int menuId, int itemId, bool visible);
    // The same as setItemVisible (the name some screens use).
    void setItemChecked(int menuId, int itemId, bool visible) { setItemVisible(menuId, itemId, visible); }
    bool setItemText(int menuId, int itemId, const QString& text);
    // Empties the window's menu bar and puts this screen's menus into it in
    // the order they were added.
    void attachToWindow(WindowBase* window);
    void clear(bool alsoWindowMenu);
    void hidePopups();
    void setPlaceholder(bool on);
    // Stops filtering the window's menu bar (the screen leaves the front).
    void detachFilter();

    QStringList captions() const { return m_captions; }
    QList<int> ids() const { return m_ids; }
    QMenu* popup(int menuId) const;
    QAction* itemAction(int menuId, int itemId) const;
    bool placeholderShown() const { return m_placeholder != nullptr; }

signals:
    void menuSelected(int itemId);

private slots:
    void subMenuActivated(int itemId);
    void actionTriggered(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* windowMenuBar() const;
    void restoreScreenFocus();

    WindowBase* m_window;
    struct Entry {
        int id;
        QMenu* popup;
    };
    QList<Entry> m_menus;
    QStringList m_captions;
    QList<int> m_ids;
    bool m_hadFocus = false;
    QPointer<QAction> m_placeholder;
    QPointer<QMenuBar> m_filtered;
};

class MessageBar : public QDockWidget {
    Q_OBJECT
public:
    MessageBar(const QFont& font, QWidget* parent);

    void setMessage(const QString& text);
    QString messageText() const;
    void setMessageBackground(const QColor& colour);
    QLabel* label() const { return m_label; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QLabel* m_label;
};
