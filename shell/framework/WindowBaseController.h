// The base of every screen controller ("G30100Ctrl" derives from it).
//
// It wires the screen's menu bar, function-key bar and form widgets to the
// virtual screen slots below, catches keys and mouse clicks on the form
// through one event catcher, shows messages and question boxes, and passes
// navigation and environment questions on to the application controller
// and the environment settings. A screen controller overrides only the
// slots it needs; in the base every screen slot does nothing.
#pragma once

#include "BaseController.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class ButtonBar;
class CTableEventHandler;
class CEnvSettings;
class FileSettings;
class MenuBar;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QTable;
class QWidget;
class SpecialTableHandler;
class Tasystem;
struct ProgramRequest;
class WindowBase;
class WindowBaseController;

// The key and mouse catcher installed on the form widgets of a screen.
class CEventCatcher : public QObject {
    Q_OBJECT
public:
    explicit CEventCatcher(WindowBaseController* controller);
    bool checkNoselTableKeypressFilter(QObject* watched, QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QObject* watched, QKeyEvent* event);
    bool mouseEvent(QObject* watched, QMouseEvent* event);
    WindowBaseController* m_controller;
};

class WindowBaseController : public BaseController {
    Q_OBJECT
public:
    explicit WindowBaseController(WindowBase* window);
    ~WindowBaseController() override;

    // ---- wiring
    void connectSignals(bool full);
    void disconnectSignals();
    void prepareWidget(QWidget* widget);
    static bool wantsKeyCatcher(const QWidget* widget);
    void setUpTable(QTable* table);
    CEventCatcher* keyCatcher() const { return m_keyCatcher; }

    // ---- navigation and environment (forwarded to the application controller)
    int gotoscreen(const QString& screen, int permanent, int flags) override;
    void gotoStartScreen() override;
    int prevscreen(int dropTemporary) override;
    QString currentScreenName() override;
    // The same answer as currentScreenName (the name some screens use).
    QString previousScreenName() { return currentScreenName(); }
    bool deleteScreen(const QString& name) override;
    QString getValue(const QString& key, const QString& section) override;
    int setValue(const QString& key, const QString& value, const QString& section, int flag) override;
    QString getHistoryName(int n);
    WindowBase* getScreenWindow(const QString& name);
    void closeAllScreens();

    // ---- messages
    void showMessage(const QString& id, const QString& a1 = QString(), const QString& a2 = QString(),
                     const QString& a3 = QString(), const QString& a4 = QString());
    // A modal box over the window with the caption, the text of the message
    // id and up to three buttons (a null text is no button); the number of
    // the button chosen (0, 1 or 2).
    int showMessageBox(const QString& caption, const QString& id, const QString& button0,
                       const QString& button1 = QString(), const QString& button2 = QString(), int unused = 0,
                       const QString& a1 = QString(), const QString& a2 = QString(), const QString& a3 = QString(),
                       const QString& a4 = QString());
    QString getScreenTitle();

    // ---- menus and bars
    int addMenu(const QString& captionId, int menuId);
    int addSubmenu(const QString& captionId, int menuId, int itemId);
    MenuBar* screenMenuBar() const;
    MenuBar* getMenuBar() const { return screenMenuBar(); }
    ButtonBar* getButtonBar() const;
    WindowBase* getWindowBase() const { return m_window; }
    QWidget* form() const;
    // The form's child of that object name and class, null when it has
    // none. Defined here, so that every file that uses it has its body.
    template <class T = QWidget>
    T* formChild(const QString& name) const
    {
        const QObject* f = formObject();
        return f ? f->findChild<T*>(name) : nullptr;
    }
    // The form as an object (form() where QWidget is not declared).
    const QObject* formObject() const;

    // ---- tables: a handler registered under the table's object name
    // (owned by the controller).
    void registerTableHandler(QTable* table, CTableEventHandler* handler);
    CTableEventHandler* getTableHandler(QTable* table) const;
    bool hasTableHandler(QTable* table) const;
    // A SpecialTableHandler for the table (a Table2) in the selection mode,
    // registered and attached; the handlers are in SpecialTableHandler.cpp.
    SpecialTableHandler* createSpecialTableHandler(QTable* table, int selectionMode);
    SpecialTableHandler* getSpecialTableHandler(QTable* table) const;
    bool hasSpecialTableHandler(QTable* table) const { return hasTableHandler(table); }

    // ---- other programs (ProgramRunner.cpp) and the on-screen keyboard
    // (SoftKeyDlg.cpp)
    int runProgram(ProgramRequest request);
    int lastWaitMode() const { return m_waitMode; }
    int showSoftKeyboard(QLineEdit* edit, int maxLength);

    // ---- other services
    bool decorate(const QString& backgroundName, bool pictureEverywhere);
    CEnvSettings* getDOZIroSettings();
    int getStartMode();
    Tasystem* getTasystem() const { return m_link; }
    // "001" when [ENVSET] HanbaiCode is "85000", otherwise its characters
    // 2 to 4.
    QString getDistributorNo();
    void getDistributorNo(QString* out) { *out = getDistributorNo(); }
    bool isDomesticPackage();
    bool isEuroCarLinkAvailable() { return false; }
    FileSettings* getFileSettings();

    // ---- the environment settings' answers, passed through (false, 0 or ""
    // without settings)
    bool partsDatasetsExist();
    bool partsDatasetsInstalled() { return partsDatasetsExist(); }
    void getAccessoryDatasets(int flags[3]);
    QString accessoryDatasetKey(const int flags[3]);
    void getTechDatasets(int flags[3]);
    QString techDatasetKey(const int flags[3]);
    bool hasM1Dataset();
    bool isPriceFileAvailable();
    bool priceFileExists();
    int priceFileKind();
    int hasFrameDatasets();
    bool hasLocalPartsFile1();
    bool hasLocalPartsFile2();
    bool isWexLinkAvailable();
    bool isBraxLinkAvailable();
    bool hasBraxPartsFile();
    int getSystemKbn();
    int readCDInfo(const QString& component, int includeAll, int area = -1);
    QStringList getDatasetComponents(bool withDates);
    // The catalogue data sets (A, B) a part-number search goes through: the
    // choice made on G20110, else every installed one whose medium answers
    // (all of them on a system with the QZ data set that is not a client).
    QStringList datasetsToSearch();
    void getDatasetComponents(QStringList* out, bool withDates) { *out = getDatasetComponents(withDates); }
    bool getPrinter();
    QString getPrintLang();
    QString getDataLang();
    QString getScreenLang();
    int getSystemEnv();
    int getCDAreaVer();
    QString getServerDrive();
    void setHanbaiCode(const QString& value, bool memoryOnly);
    QString getHanbaiCode();
    void getHanbaiCode(QString* out) { *out = getHanbaiCode(); }
    QString getDaiChoSearch();
    void getDaiChoSearch(QString* out) { *out = getDaiChoSearch(); }
    QString getDatasetValue(const QString& component, int area, bool resolveDrive);
    QString getFDatasetValue(const QString& component, int destination, bool resolveDrive);
    // The settings program's writers and readers.
    void setDaiChoSearch(const QString& value, bool memoryOnly);
    int getDestKbn();
    QStringList getDatasetFields(bool withDates, int area, bool includeAll);
    void setSystemEnv(int value, bool memoryOnly);
    void setServerDrive(const QString& value, bool memoryOnly);

    // The dealer-link object of every controller is made and deleted
    // through these hooks (installed by the program that carries the link
    // code); without hooks a controller has none.
    using LinkCreate = Tasystem* (*)(WindowBaseController*);
    using LinkDestroy = void (*)(Tasystem*);
    static void setLinkHooks(LinkCreate create, LinkDestroy destroy);

signals:
    void signalEnterKey();
    void signalEscapeKey();
    void signalHomeKey();

public slots:
    void tableClickedDispatcher(int row, int col, int button, const QPoint& pos);
    void tableDoubleClickedDispatcher(int row, int col, int button, const QPoint& pos);
    void tableSelectionChangedDispatcher();
    // The screen is given back after a program started by runProgram.
    void appRestored();
    void widgetStackChanged(QWidget* page);
    void enterPressedDispatcher();
    void escapePressedDispatcher();
    void buttonClickedDispatcher();
    void homePressedDispatcher();

    // The screen slots.
    virtual void menuEvent(int itemId);
    virtual void fkeyEvent(int key);
    virtual void buttonClicked(QPushButton& button);
    virtual void escapePressed();
    virtual void enterPressed();
    virtual void homePressed();
    virtual void focusChanged(QWidget* widget, bool in);
    virtual void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos);
    virtual void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos);
    virtual void tableLineSelection(QTable& table, int row, bool selected);
    virtual void screenRestored(QString from);

private:
    friend class CEventCatcher;
    CEventCatcher* m_keyCatcher = nullptr;
    WindowBase* m_window = nullptr;
    QHash<QString, CTableEventHandler*> m_tableHandlers;
    int m_waitMode = 0;
    Tasystem* m_link = nullptr;
    QList<QMetaObject::Connection> m_connections;
};
