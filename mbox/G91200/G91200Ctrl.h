// The automatic reception G91200: two seconds after it opens it runs the
// reception once, without any user input, and then ends the program with
// exit code 0. Only its message line shows what the run does; the outcome
// goes to the reception log "../log/QZ-AUTO.log".
#pragma once

#include "WindowBaseController.h"

#include <memory>

class ReceptionRun;
class QTimer;

class G91200Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G91200Ctrl(WindowBase* window);
    ~G91200Ctrl() override;

    void receiveData();
    bool connectReceiverBox();
    int applyDelivery(const QString& generationName);
    void writeReceptionLog(const QString& message);
    void removeWorkFolders();

    ReceptionRun& run() { return *m_run; }
    // Milliseconds from opening to the run (KALDOR_RECEPTION_DELAY_MS, a
    // test seam, replaces the 2000).
    static int startDelay();

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void AutoDataReception();

private:
    void setKeysEnabled(bool enabled);
    void enableMenus();

    std::unique_ptr<ReceptionRun> m_run;
    QTimer* m_timer = nullptr;
};
