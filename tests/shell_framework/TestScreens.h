// Small test screens for the screen framework: a form with a line edit,
// push buttons, a table and labels; a controller that logs what reaches it;
// screen texts of our own; and a window factory that registers the test
// screens under ids of the main program.
#pragma once

#include "QTable.h"
#include "ScreenTexts.h"
#include "WindowBaseController.h"
#include "WindowFactory.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TestForm : public QDialog {
    Q_OBJECT
public:
    explicit TestForm(QWidget* parent = nullptr);
    QLineEdit* edit;
    QPushButton* button;
    QTable* table;
    QLabel* plainLabel;
    QLabel* keepFontLabel;   // LB001_NODC
    QLabel* noBackgroundLabel;   // LB002_NOBG
};

class TestCtrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit TestCtrl(WindowBase* window);
    ~TestCtrl() override;

    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void screenRestored(QString from) override;

    QString screen;
    QString openedFrom;   // currentScreenName() asked in the constructor
    int serial;

    // What reached the controllers: "G30100:restored:G50100", "G30100:fkey:5" ...
    static QStringList log;
    // Called at the end of the constructor of the screen with that id.
    static QHash<QString, std::function<void(TestCtrl*)>> onConstruct;
    static int constructed;
};

// Screen texts: titles "T<id>", keys "F1<id>" style captions, the menus
// "MN100"... as "Menu <id>" and message texts set by the test.
class TestTexts : public ScreenTexts {
public:
    int buttonCount(const QString& screen) override;
    QStringList buttonLabels(const QString& screen) override;
    QString title(const QString& screen) override;
    QString message(const QString& id) override { return messages.value(id); }
    QString menuText(const QString& screen, const QString& captionId) override;
    void loadAll() override { ++loads; }

    QHash<QString, QStringList> labels;   // screen -> twelve captions
    QHash<QString, int> counts;           // screen -> number of keys
    QHash<QString, QString> messages;
    QHash<QString, QString> menus;        // "screen*captionId" -> caption
    int loads = 0;
};

// G10100 (main window), pages G30100 G30200 G30300 G30400 G30401 G50100,
// own windows G20110 (temporary lists) G80200 G80400 (help); G91100 is not
// registered.
class TestFactory : public WindowFactory {
public:
    TestFactory();
};
