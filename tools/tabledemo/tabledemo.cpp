// tabledemo: the list tables of the screens to try by hand.
//
//   tabledemo [--shot <file.png>]
//
// Four Table2 tables, each with a SpecialTableHandler in one selection
// mode (0 single, 1 toggle, 2 none, 3 keep; rows 2 and 5 of the toggle
// table are disabled, its column "Qty" opens the line editor with a
// validator of 1 to 99), and a QSpecialTableWidget in its row selection.
// What reaches the screen controller is shown in the line at the bottom.
// With --shot the window is saved as a picture and the program ends
// (run it with QT_QPA_PLATFORM=offscreen or under Xvfb).
#include "QSpecialTableWidget.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// Shows four Table2 lists and a QSpecialTableWidget in one window and writes the events that reach
// the controller into a label. main first fills a dialog with the widgets, then wraps it in a
// WindowBase, ties a DemoCtrl to that window, and asks the controller for one selection handler
// per Table2. Rows are disabled, opened for input and selected through these handlers. The four
// lists share the texts of kParts.
const char* const kParts[][3] = {
    {"90105-10301", "ボルト", "2"},    {"90179-10181", "ナット", "4"},     {"91119-06016", "ボルト,フランジ", "1"},
    {"90430-12031", "ガスケット", "1"}, {"96721-19010", "Oリング", "2"},    {"90080-36006", "ブッシュ", "1"},
    {"48820-02050", "リンク", "2"},    {"90919-01253", "プラグ", "4"},
};

// Each override turns its event into one line of text and does nothing else with it. As say()
// replaces the label's text, only the latest event can be read: a click report is gone once
// another event follows.
class DemoCtrl : public WindowBaseController {
public:
    // The label is only borrowed; it belongs to the dialog's layout and has to live as long as
    // events can arrive.
    DemoCtrl(WindowBase* window, QLabel* line) : WindowBaseController(window), m_line(line) {}

    void tableClicked(QTable& table, int row, int col, int button, const QPoint&) override
    {
        say(QStringLiteral("%1: click row %2 column %3 (button %4)").arg(table.objectName()).arg(row).arg(col).arg(button));
    }
    void tableDoubleClicked(QTable& table, int row, int col, int, const QPoint&) override
    {
        say(QStringLiteral("%1: double click row %2 column %3").arg(table.objectName()).arg(row).arg(col));
    }
    void tableLineSelection(QTable& table, int row, bool selected) override
    {
        say(QStringLiteral("%1: row %2 %3").arg(table.objectName()).arg(row).arg(selected ? "selected" : "not selected"));
    }
    void enterPressed() override { say(QStringLiteral("Enter")); }
    void fkeyEvent(int key) override { say(QStringLiteral("F%1").arg(key)); }

private:
    void say(const QString& text) { m_line->setText(text); }
    QLabel* m_line;
};

Table2* makeTable(QWidget* parent, const char* name)
{
    auto* t = new Table2(parent, name);
    // The row count follows kParts, so a new entry there becomes a new row in all four lists. main
    // addresses rows up to 5, so at least six entries must stay.
    t->setNumRows(int(std::size(kParts)));
    t->setNumCols(3);
    t->setColumnLabels({QStringLiteral("Part No."), QStringLiteral("Name"), QStringLiteral("Qty")});
    for (int r = 0; r < t->numRows(); ++r)
        for (int c = 0; c < 3; ++c)
            t->setText(r, c, QString::fromUtf8(kParts[r][c]));
    t->setColumnWidth(0, 110);
    t->setColumnWidth(1, 120);
    t->setColumnWidth(2, 50);
    // Every column starts locked; main unlocks "Qty" again for the toggle table alone.
    for (int c = 0; c < 3; ++c)
        t->setColumnReadOnly(c, true);
    for (int r = 0; r < t->numRows(); ++r)
        t->setRowHeight(r, 22);
    t->setMinimumSize(320, 200);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int shotAt = args.indexOf(QStringLiteral("--shot"));
    // Index 0 is the program itself and -1 means not given. When no file name follows --shot,
    // value() returns an empty string and the program runs as if without the option.
    const QString shot = shotAt > 0 ? args.value(shotAt + 1) : QString();

    auto* form = new QDialog;
    auto* grid = new QGridLayout(form);
    const char* const titles[] = {"mode 0: single", "mode 1: toggle (rows 2, 5 disabled; Qty editable)",
                                  "mode 2: none", "mode 3: keep"};
    Table2* tables[4];
    for (int m = 0; m < 4; ++m) {
        // Two tables side by side, each under its title: for m = 3 the title goes to row 2, column
        // 1 and the table to row 3, column 1. Rows 4 to 6 stay free for the widgets below.
        grid->addWidget(new QLabel(QString::fromLatin1(titles[m]), form), (m / 2) * 2, m % 2);
        tables[m] = makeTable(form, QStringLiteral("table%1").arg(m).toLatin1().constData());
        grid->addWidget(tables[m], (m / 2) * 2 + 1, m % 2);
    }
    tables[1]->setColumnReadOnly(2, false);

    auto* special = new QSpecialTableWidget(form, "special");
    special->setNumRows(4);
    special->setNumCols(3);
    special->setColumnLabels({QStringLiteral("Symbol"), QStringLiteral("Name"), QStringLiteral("Count")});
    // The first two columns read like "C-0" and "C-1" for row 2, the last one holds 2 * 3 + 1 = 7.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            special->setText(r, c, c == 2 ? QString::number(r * 3 + 1) : QStringLiteral("%1-%2").arg(QChar('A' + r)).arg(c));
    special->setSelectionMode(QSpecialTableWidget::SingleRow);
    grid->addWidget(new QLabel(QStringLiteral("QSpecialTableWidget, single row"), form), 4, 0);
    grid->addWidget(special, 5, 0, 1, 2);
    auto* line = new QLabel(QStringLiteral("Click, double-click, Enter or F-keys on a table."), form);
    grid->addWidget(line, 6, 0, 1, 2);
    form->resize(700, 640);

    WindowBase window(form, 12, QStringLiteral("G20100"), nullptr, nullptr, Qt::WindowFlags());
    // The two need each other: the controller takes the window when it is built, and the window
    // learns of its controller only through setController().
    DemoCtrl ctrl(&window, line);
    window.setController(&ctrl);
    // A validator has to match the whole input, so "7" and "99" pass while "0", "05" and "100" do
    // not. It is declared outside the loop because the handler gets its address and the editor is
    // used while app.exec() runs.
    QRegularExpressionValidator quantity(QRegularExpression(QStringLiteral("[1-9][0-9]?")));
    for (int m = 0; m < 4; ++m) {
        // The table's number serves as its selection mode too, so the order of tables and titles
        // must follow the mode numbers.
        SpecialTableHandler* h = ctrl.createSpecialTableHandler(tables[m], m);
        if (m == 1) {
            h->setRowEnabled(2, false);
            h->setRowEnabled(5, false);
            h->setInputColumn(2, 2, &quantity, QStringLiteral("ME000000"));
        }
    }
    window.getWindow()->setWindowTitle(QStringLiteral("tabledemo"));
    window.getWindow()->resize(760, 720);
    window.getWindow()->show();
    tables[0]->setCurrentCell(1, 0);
    // Row 3 is chosen because rows 2 and 5 of this table are disabled.
    ctrl.getSpecialTableHandler(tables[1])->selectRow(3);
    ctrl.getSpecialTableHandler(tables[3])->selectRow(0);

    if (!shot.isEmpty()) {
        // The timer can fire only once app.exec() runs, which gives the window time to be laid out
        // and painted. The captured references stay valid because main has not returned by then.
        QTimer::singleShot(300, [&]() {
            window.getWindow()->grab().save(shot);
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}
