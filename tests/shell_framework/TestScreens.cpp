/*
 * Builds the form, controller, texts and factory that the screen framework is tested with. The
 * factory pairs the one form with the one controller class under several ids, and a controller
 * tells them apart by the name it takes from its window. Its event handlers append entries
 * starting with that name to a static log shared by all controllers, so a test can compare the
 * order of events across screens. Tests change the behaviour through the construction hooks and
 * the text tables, which fall back to generated defaults.
 */
#include "TestScreens.h"

#include "KmainScreens.h"
#include "MenuBar.h"
#include "WindowBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QStringList TestCtrl::log;
QHash<QString, std::function<void(TestCtrl*)>> TestCtrl::onConstruct;
int TestCtrl::constructed = 0;

TestForm::TestForm(QWidget* parent) : QDialog(parent)
{
    auto* grid = new QGridLayout(this);
    plainLabel = new QLabel(QStringLiteral("車両情報"), this);
    plainLabel->setObjectName(QStringLiteral("label3"));
    keepFontLabel = new QLabel(QStringLiteral("フレーム番号"), this);
    keepFontLabel->setObjectName(QStringLiteral("LB001_NODC"));
    keepFontLabel->setFont(QFont(QStringLiteral("ＭＳ 明朝"), 20));
    noBackgroundLabel = new QLabel(QStringLiteral("型式"), this);
    noBackgroundLabel->setObjectName(QStringLiteral("LB002_NOBG"));
    edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit1"));
    button = new QPushButton(QStringLiteral("検索"), this);
    button->setObjectName(QStringLiteral("button1"));
    table = new QTable(3, 3, this);
    table->setObjectName(QStringLiteral("table1"));
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setMinimumSize(300, 120);
    for (int c = 0; c < 3; ++c)
        table->setColumnWidth(c, 100);
    const QStringList heads = {QStringLiteral("品番"), QStringLiteral("品名"), QStringLiteral("数量")};
    table->setHorizontalHeaderLabels(heads);
    grid->addWidget(plainLabel, 0, 0);
    grid->addWidget(edit, 0, 1);
    grid->addWidget(keepFontLabel, 1, 0);
    grid->addWidget(noBackgroundLabel, 1, 1);
    grid->addWidget(button, 2, 0);
    grid->addWidget(table, 3, 0, 1, 2);
}

// The counter only goes up, so serial tells a newly built controller from an earlier one for the
// same screen id.
TestCtrl::TestCtrl(WindowBase* window) : WindowBaseController(window), serial(++constructed)
{
    screen = window->getScreenName();
    openedFrom = currentScreenName();
    // A screen that is not in the table, or has mode 0 there, keeps the mode its window already
    // has.
    if (const KmainScreenInfo* info = kmainScreenInfo(screen); info && info->windowMode)
        window->setWindowMode(info->windowMode);
    addMenu(QStringLiteral("MN100"), 7);
    addSubmenu(QStringLiteral("MN101"), 7, 14);
    addMenu(QStringLiteral("MN102"), 8);
    addSubmenu(QStringLiteral("MN103"), 8, 34);
    // The hook runs last so that it finds the default menus in place and can change or clear them.
    // For a screen without a hook value() gives an empty function, which tests as false.
    if (auto hook = onConstruct.value(screen))
        hook(this);
}

TestCtrl::~TestCtrl() { log << screen + QStringLiteral(":destroyed"); }

void TestCtrl::menuEvent(int itemId) { log << screen + QStringLiteral(":menu:%1").arg(itemId); }
void TestCtrl::fkeyEvent(int key) { log << screen + QStringLiteral(":fkey:%1").arg(key); }
void TestCtrl::buttonClicked(QPushButton& b) { log << screen + QStringLiteral(":button:") + b.objectName(); }
void TestCtrl::escapePressed() { log << screen + QStringLiteral(":escape"); }
void TestCtrl::enterPressed() { log << screen + QStringLiteral(":enter"); }
void TestCtrl::homePressed() { log << screen + QStringLiteral(":home"); }
void TestCtrl::tableClicked(QTable& t, int row, int col, int, const QPoint&)
{
    log << screen + QStringLiteral(":table:%1:%2:%3").arg(t.objectName()).arg(row).arg(col);
}
void TestCtrl::screenRestored(QString from) { log << screen + QStringLiteral(":restored:") + from; }

int TestTexts::buttonCount(const QString& screen) { return counts.value(screen, 12); }

QStringList TestTexts::buttonLabels(const QString& screen)
{
    if (labels.contains(screen))
        return labels.value(screen);
    QStringList l;
    // Keys 3, 7 and 11 stay empty (k % 4 == 3), so a default bar also has keys without a caption.
    // arg() replaces both %1 marks, which makes key 5 read F5機能5.
    for (int k = 1; k <= 12; ++k)
        l << (k % 4 == 3 ? QString() : QStringLiteral("F%1機能%1").arg(k));
    return l;
}

QString TestTexts::title(const QString& screen)
{
    if (screen == QLatin1String("G30200"))
        return QString();   // a screen without a title
    return QStringLiteral("T") + screen;
}

QString TestTexts::menuText(const QString& screen, const QString& captionId)
{
    // The key joins screen and caption id, as in G30100*MN200, so an override on one screen leaves
    // the same menu on other screens alone.
    const QString key = screen + QLatin1Char('*') + captionId;
    if (menus.contains(key))
        return menus.value(key);
    return QStringLiteral("メニュー") + captionId;
}

TestFactory::TestFactory()
{
    const char* const pages[] = {"G30100", "G30200", "G30300", "G30400", "G30401", "G50100"};
    registerScreen<TestForm, TestCtrl>(QStringLiteral("G10100"), 1);
    for (const char* id : pages)
        registerScreen<TestForm, TestCtrl>(QLatin1String(id), 0);
    const char* const own[] = {"G20110", "G80200", "G80400", "G30710"};
    for (const char* id : own)
        registerScreen<TestForm, TestCtrl>(QLatin1String(id), 1);
}

// Two screens of the main program's table registered the way the screen
// folders register theirs.
KALDOR_KMAIN_SCREEN(G30300, TestForm, TestCtrl)
KALDOR_KMAIN_SCREEN(G30400, TestForm, TestCtrl)
