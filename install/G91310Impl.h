// The install wizard: leads from the welcome page to the completion page,
// collects the choices into CInstInf, starts the worker threads on the pages
// that need them and moves on when they report back with their events.
#pragma once

#include "G91310.h"

#include <QList>
#include <QString>
#include <QStringList>

class CCheckEnv;
class CCopySetupFile;
class CCopySystemFile;
class CCreateShortcut;
class QThread;

class G91310Impl : public G91310 {
public:
    enum { StartWorker = 12000 };

    G91310Impl(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
               Qt::WindowFlags flags = Qt::WindowFlags());
    ~G91310Impl() override;

    // Page id of a position in the sequence of the current package and install kind.
    int pageForStep(int step) const;
    // Drive names ("C:") of the drive table whose type is in the list
    // (2 removable, 3 fixed, 4 network, 5 CD; -1 any), in drive order.
    QStringList fillDriveList(const QList<int>& types) const;
    // Every file to install is on the medium; otherwise the error box.
    bool checkMediumFiles();
    int detectGroupSetupKind(const QString& drive) const;
    QString selectImageFile();
    void showError(const QString& text);
    bool confirmCancel();

    int step() const { return m_step; }
    int currentPage() const;
    bool newOrderingSystemChosen() const { return m_newOrdering; }

    void cancel();
    void back();
    void next();
    void end();
    void showDialogMenu();
    void showDialogOther();
    void showWidget(int id);
    void RadioCheck(bool on);
    void RadioButtonClicked2();
    void RadioButtonClicked3();
    void RadioButtonClicked4();
    void RadioButtonClicked5();
    void RadioButtonClicked8();

    // Escape and the window's close do nothing while a worker runs.
    void reject() override;

protected:
    void customEvent(QEvent* event) override;

private:
    void raisePage(int id);
    void advance(int positions);
    void fail(const QString& message, const char* debugLine);
    void finishWorkers();
    QString newEnvFile() const;
    bool workerPage() const;

    int m_step = 0;
    bool m_newOrdering = false;
    CCheckEnv* m_checkEnv = nullptr;
    CCopySystemFile* m_copySystem = nullptr;
    CCreateShortcut* m_shortcut = nullptr;
    CCopySetupFile* m_copySetup = nullptr;
};
