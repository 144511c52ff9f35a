// The group-code list G40100: the groups of part-name codes registered for
// the catalogue of the chosen vehicle. The clerk picks one and goes on to
// its part-name codes (G40200). Without groups the screen returns at once
// with a count of 0 in the common data, which the caller reports.
#pragma once

#include "WindowBaseController.h"

class G40100;

class G40100Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G40100Ctrl(WindowBase* window);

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
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();
    void confirmRow(int row);

    G40100* ui = nullptr;
};
