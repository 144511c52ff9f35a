// The accessory full-model-code list G70110: every full model code of the
// chosen car with its grade and the further columns of its model table.
// The chosen line becomes the grade of the accessory screens; the list
// then goes on to the cover G70200, or back to the part numbers G70500
// when it was opened from there.
#pragma once

#include "WindowBaseController.h"

#include <QString>

#include <memory>

class CCSVReader;
class Table2;

class G70110Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G70110Ctrl(WindowBase* window);
    ~G70110Ctrl() override;

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int row);
    void chooseCurrent();

    Table2* table1 = nullptr;
    std::unique_ptr<CCSVReader> m_models;
    QString m_caller;
};
