// The window of one screen: a page of the shared main window, or a window
// of its own with menu bar, message line and function-key bar.
//
// The own window of "G10100" holds the shared page stack and is the main
// window into which every page screen is placed.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "ButtonBar.h"
#include "MenuBar.h"

#include <QMainWindow>
class QMenuBar;
#include <QStackedWidget>
class QStatusBar;
class WindowBaseController;

class WindowBase : public QObject {
    Q_OBJECT
public:
    enum Kind { Page = 0, OwnWindow = 1, MainWindow = 2 };
    // Bits of the window mode.
    enum ModeBits { CentredDialog = 1, StaysOnTop = 2, FullHeight = 4 };

    // A page of the shared main window.
    WindowBase(QWidget* form, const QString& screenName);
    // A window of its own.
    WindowBase(QWidget* form, int functionKeys, const QString& screenName, QWidget* parent, const char* name,
               Qt::WindowFlags flags);
    ~WindowBase() override;

    // The shared main window (the first "G10100" screen) and its page stack.
    static WindowBase* sharedMainWindow();
    static QStackedWidget* sharedStack();
    static void setSharedMainWindow(WindowBase* window);

    void showScreen(bool activate);
    void closeScreen();
    void releaseWidgets(bool alsoWindowMenu);
    void saveState();
    void restoreState();
    void installFilter();

    void setController(WindowBaseController* controller) { m_controller = controller; }
    WindowBaseController* getController() const { return m_controller; }
    void setWindowMode(int mode);
    int getWindowMode() const { return m_windowMode; }
    // Button-width mode of the function-key bar (ButtonBar::adjustButtonWidths).
    void setFixedButtonWidth(int mode);
    void setBackground(const QString& name, bool flag);
    QString getBackgroundName() const { return m_backgroundName; }
    bool getBackgroundFlag() const { return m_backgroundFlag; }
    QString getScreenName() const { return m_screenName; }
    ButtonBar* getButtonBar() const { return m_buttonBar; }
    MessageBar* getMessageBar() const { return m_messageBar; }
    MenuBar* getMenuBar() const { return m_menuBar; }
    MenuBar* screenMenuBar() const { return m_menuBar; }
    QMenuBar* getWindowMenuBar() const;
    QWidget* getForm() const { return m_form; }
    QWidget* form() const { return m_form; }
    QMainWindow* getWindow() const { return m_window; }
    QStackedWidget* getWidgetStack() const { return m_stack; }
    WId getWindowHandle() const;
    QString caption() const;
    QStatusBar* getStatusBar() const;
    int getKind() const { return m_kind; }

    // Fills the message line with the text of the message id (see
    // WindowBaseController::showMessage).
    void showMessage(const QString& id, const QString& a1 = QString(), const QString& a2 = QString(),
                     const QString& a3 = QString(), const QString& a4 = QString());
    QString messageText() const;

    void setLastFocusWidget(QWidget* widget);
    QWidget* getLastFocusWidget() const { return m_lastFocus; }
    void restoreFocus();
    QWidget* focusFirstWidget();
    // Whether the window's focus (the one it gives the keyboard when it is
    // active) is on a widget of this screen's form.
    bool holdsFocus() const;
    void bringToForeground();

    void scaleFormToSmallScreen();
    void scaleToSmallScreen(QWidget* widget);

    void retranslate();
    void retranslateAll(bool keepMenus);

    void setTabOrder(QWidget* first, QWidget* second);
    void installEventFilter(QObject* filter);
    QList<QWidget*> queryList() const;
    void activateWindow();
    void closeWindow(bool alsoDelete);
    void setBackgroundPicture(const QPixmap& picture);

    // The saved share of a page (what the window showed when it was left).
    QString savedCaption() const { return m_savedCaption; }
    QString savedMessage() const { return m_savedMessage; }
    QString savedKeyText(int k) const { return (k >= 1 && k <= 12) ? m_savedKeyText[k - 1] : QString(); }
    bool savedKeyEnabled(int k) const { return (k >= 1 && k <= 12) && m_savedKeyEnabled[k - 1]; }

    // Application title, blank, version, " [", title, "] ", data version.
    static QString buildCaption(const QString& screenName);
    // The message text with %1 ... %4 filled: the highest non-empty
    // argument decides how many are used. The arguments stand as they are.
    static QString fillMessage(const QString& text, const QString& a1, const QString& a2, const QString& a3,
                               const QString& a4);
    // Test seam: called in place of QApplication::beep for "ME" messages.
    static void setBeepHandler(std::function<void()> handler);
    static void beep();

public slots:
    void show();
    void lower();
    void hide();
    void close();
    void update();
    void repaint();
    void repaint(bool erase);
    void setCaption(const QString& caption);
    void setEnabled(bool enabled);
    void setFocus();
    void setUpdatesEnabled(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* ownFocusWidget() const;
    void greyCloseAndMaximise();
    QMainWindow* ownerWindow() const;
    void reparentTopLevel(QWidget* owner, Qt::WindowFlags flags, const QPoint& pos);
    void centreOnScreen();

    QPointer<QWidget> m_form;
    QPointer<QMainWindow> m_window;
    QPointer<QStackedWidget> m_stack;
    int m_kind = Page;
    QPointer<ButtonBar> m_buttonBar;
    QPointer<MessageBar> m_messageBar;
    MenuBar* m_menuBar = nullptr;
    WindowBaseController* m_controller = nullptr;
    QString m_screenName;
    int m_windowMode = 0;
    QString m_backgroundName;
    bool m_backgroundFlag = false;
    QString m_savedCaption;
    QString m_savedMessage;
    QString m_savedKeyText[12];
    bool m_savedKeyEnabled[12] = {};
    QPointer<QWidget> m_lastFocus;
    bool m_released = false;
};

// Connected to the application's lastWindowClosed(): takes no action, so
// that the program ends only through its end function.
class LastWindowChecker : public QObject {
    Q_OBJECT
public:
    explicit LastWindowChecker(QObject* parent = nullptr) : QObject(parent) {}
public slots:
    void checkWindowsClosed() {}
    void checkAppTimeout() {}
};
