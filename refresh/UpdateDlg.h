// The one dialog of binrefresh: the two versions, the guidance, "はい"
// (update now) and "いいえ" (later), and an about item in its menu.
#pragma once

#include <QDialog>
#include <memory>

class CUpdaterApp;
class CUpdateRun;
class QAction;
namespace Ui { class UpdateDlg; }

class CUpdateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUpdateDlg(CUpdaterApp* app, QWidget* parent = nullptr);
    ~CUpdateDlg() override;

    // The run the next "はい" uses (tests set its failure hook); made on
    // first use from the application's folders.
    CUpdateRun& updateRun();
    QAction* aboutAction() const { return m_about; }
    bool mainProgramWasRunning() const { return m_mainRunning; }

public slots:
    void accept() override;     // "はい"
    void reject() override;     // "いいえ", Esc and the close box
    void showAbout();

private:
    void setGuidance(const char* key);

    CUpdaterApp* m_app;
    std::unique_ptr<Ui::UpdateDlg> m_ui;
    std::unique_ptr<CUpdateRun> m_run;
    QAction* m_about = nullptr;
    bool m_mainRunning = false;
};
