// The part-name code list G30710: a part-name search by code or by name,
// whose matches the user chooses from. The screen that opens it decides
// what is searched and what goes back: the part-name input G30700 gets the
// chosen part-name code records (narrowed to the current vehicle), the
// part-number list G20300 one code and name, the settings program's group
// codes G90800 the chosen codes and names. With fewer than two matches the
// screen hands the match (or nothing) back at once and is never seen.
#pragma once

#include "WindowBaseController.h"

#include "PartNameRecords.h"

#include <QList>
#include <QStringList>

class G30710;
class SpecialTableHandler;

class G30710Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G30710Ctrl(WindowBase* window);
    ~G30710Ctrl() override;

    // Year and month of a registration text (first four characters the
    // year, the rest the month), both stripped, the year converted as the
    // part-number search takes it (eraYearToYear).
    static void splitProductionDate(const QString& date, bool domestic, QString* year, QString* month);

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString conditionText(const QStringList& list, bool exactlyOne);
    static QStringList distinctEntries(const QStringList& list);
    void narrowToVehicle();
    bool searchForGroupScreen();
    void fillGroupTable(int mode);
    void addMenus(bool full, bool vehicleItem);
    void returnAtOnce();
    QList<int> selectedRows() const;

    QString caller;
    QList<LCG307001> found;
    QStringList foundCodes, foundNames;
    G30710* ui = nullptr;
    SpecialTableHandler* handler = nullptr;
    bool waitCursor = false;
};
