// The search by car name and special-vehicle name G60110, opened from the
// candidate catalogue list G60100: every car name of the technical
// catalogues on the left; a car name chosen shows its special-vehicle
// names on the right; confirming one hands the catalogues of that car and
// special vehicle (of the configured data sets) back to G60100.
#pragma once

#include "PlovScreen.h"

class G60110;
class Table2;

class G60110Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60110Ctrl(WindowBase* window);
    ~G60110Ctrl() override;

    enum ItemId { ItemComplete = 14, ItemBack = 15 };
    static constexpr int kLineLimit = 35;

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void commitSelect();
    void focusChanged(QWidget* widget, bool in) override;
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareTable(Table2* table, const QString& header);
    void fillRows(Table2* table, const QStringList& names);
    void showSpecialNames(int row);
    // The name of a row without the breaks added for display.
    static QString rowName(Table2* table, int row);
    int selectedTop(Table2* table) const;
    void makeOnlySelected(Table2* table, int row);

    G60110* ui = nullptr;
    QString lastFocus;
    QString cnamePath, tcnamePath, catalogPath, typelistPath;
    QString carName;
};
