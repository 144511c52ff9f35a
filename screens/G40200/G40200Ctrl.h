// The group part-name codes G40200: the part-name codes of one group that
// the vehicle's catalogue knows, with their part names. The clerk selects
// any of them and goes on to the part-name input G30700 with them. Opened
// by the group-code list G40100 or by the search route G30200 with a typed
// group code; with nothing to show it returns at once, leaving the count in
// the common data (0 no codes, -1 no such group) for the caller to report.
#pragma once

#include "WindowBaseController.h"

class G40200;

class G40200Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G40200Ctrl(WindowBase* window);

    static constexpr int maxCodes = 100;
    static constexpr int nameLength = 60;

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    G40200* ui = nullptr;
};
