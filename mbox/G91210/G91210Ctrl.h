// The manual reception G91210: F10 runs the reception of the receiver
// box's deliveries once, with a box for each failure and a run log of its
// own, and then hands over to the settings program's data set-up; F8 opens
// the CD recovery; F2 and Escape leave for the data set-up at once.
#pragma once

#include "ReceptionScreenCtrl.h"

#include <memory>

class ReceptionRun;

class G91210Ctrl : public ReceptionScreenCtrl {
    Q_OBJECT
public:
    explicit G91210Ctrl(WindowBase* window);
    ~G91210Ctrl() override;

    void receiveData();
    bool connectReceiverBox();
    int applyDelivery(const QString& generationName);
    void writeRunLog(const QString& message);
    void removeWorkFolders();
    void showErrorBox(const QString& msgId, const QString& arg = QString());

    ReceptionRun& run() { return *m_run; }

public slots:
    void escapePressed() override;
    void fkeyEvent(int key) override;

protected:
    bool hasScreen(const QString& id) const override;

private:
    void reception();

    std::unique_ptr<ReceptionRun> m_run;
};
