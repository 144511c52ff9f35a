// The saved-data recall G20500: lists the look-ups that the result list
// saved, deletes chosen ones with their files, and recalls one into the
// common data. Opened from the vehicle input, deletion is unavailable and a
// recall returns there; from anywhere else a recall goes on to the result
// list.
#pragma once

#include "WindowBaseController.h"

#include "CG501301.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Table2;

class G20500Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G20500Ctrl(WindowBase* window);
    ~G20500Ctrl() override;

    // Splits the saved car-name text into the car name (the shortest
    // prefix of at least 20 bytes, trimmed) and the period codes from and
    // to behind it.
    static void splitCarName(const QString& value, QString* carName, QString* from, QString* to);

public slots:
    void escapePressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void screenRestored(QString from) override;

private:
    void loadList();
    void fillTable();
    void deleteSelected();
    void recallSelected();
    QList<int> selectedRows() const;
    bool openedFromVehicleInput() const;

    LCG501301 saveControl;
    QList<QByteArray> savedEntries;
    QString callerScreen;
    Table2* table = nullptr;
};
