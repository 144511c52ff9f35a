/*
 * Shows the installed and the offered version and lets the user start the update or put it off.
 * The constructor fills the form with texts from the message lookup and notes whether the main
 * program is running. Accepting takes the main program's lock, runs CUpdateRun synchronously and
 * then starts the main program; declining starts it at once with "-v". A refused lock leaves the
 * dialog open, so the user can close the main program and try again.
 */
#include "UpdateDlg.h"

#include "UpdateRun.h"
#include "UpdaterApp.h"
#include "ui_UpdateDlg.h"

#include <LockFile.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString message(const char* key)
{
    return CUpdaterApp::lookupMessage(QLatin1String(key));
}

// The program's icon: an arrow over a box, drawn once.
QIcon programIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x4e, 0x9c));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(3, 16, 26, 13, 2, 2);
    p.setBrush(QColor(0xd0, 0x30, 0x30));
    const QPointF arrow[] = {{16, 2}, {26, 12}, {20, 12}, {20, 18}, {12, 18}, {12, 12}, {6, 12}};
    p.drawPolygon(arrow, 7);
    return QIcon(pm);
}

} // namespace

CUpdateDlg::CUpdateDlg(CUpdaterApp* app, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(new Ui::UpdateDlg)
{
    m_ui->setupUi(this);
    setWindowIcon(programIcon());

    // The about item lives in a menu of the dialog, when the message file
    // of the package gives its text; so do the menu's and the box's titles.
    const QString about = message("IDS_ABOUTMENU");
    // Without this text no menu bar is made and m_about stays null, so callers of aboutAction()
    // must allow for null.
    if (!about.isEmpty()) {
        auto* bar = new QMenuBar(this);
        QMenu* help = bar->addMenu(message("IDS_HELPMENU"));
        m_about = help->addAction(about);
        connect(m_about, &QAction::triggered, this, &CUpdateDlg::showAbout);
        layout()->setMenuBar(bar);
    }

    // Only the first "%s" is replaced: in "Update %s" it is found at 7, and the two characters
    // there give way to the local version. A title without it is shown as it is.
    QString title = message("IDC_APLNAME");
    const int at = title.indexOf(QLatin1String("%s"));
    if (at >= 0)
        title.replace(at, 2, m_app->localVersion());
    setWindowTitle(title);
    m_ui->LB001->setText(message("IDC_LB001"));
    m_ui->LB002->setText(message("IDC_LB002"));
    m_ui->TX_NOW->setText(m_app->localVersion());
    m_ui->LB003->setText(message("IDC_LB003"));
    m_ui->TX_NEW->setText(m_app->serverVersion());
    m_mainRunning = CUpdaterApp::isMainProgramRunning();
    // This check only picks the first guidance text; both buttons stay usable, because accept()
    // decides by the lock.
    setGuidance(m_mainRunning ? "ME921001" : "MG921000");
    m_ui->BT001->setText(message("IDC_BT001"));
    m_ui->BT002->setText(message("IDC_BT002"));

    connect(m_ui->BT001, &QPushButton::clicked, this, &CUpdateDlg::accept);
    connect(m_ui->BT002, &QPushButton::clicked, this, &CUpdateDlg::reject);
}

// Defined here because the unique_ptr members need the complete Ui::UpdateDlg and CUpdateRun,
// which the header only declares.
CUpdateDlg::~CUpdateDlg() = default;

CUpdateRun& CUpdateDlg::updateRun()
{
    // Later calls return the same object, so a failure hook set on it is still in place when
    // accept() runs it.
    if (!m_run)
        m_run = std::make_unique<CUpdateRun>(m_app->programFolder(), m_app->serverFolder(), m_app->backupFolder());
    return *m_run;
}

void CUpdateDlg::setGuidance(const char* key)
{
    m_ui->TX_GUIDE->setText(message(key));
}

void CUpdateDlg::accept()
{
    // kmain's own lock, taken without waiting and held for the whole copy:
    // kmain cannot start while its files are replaced.
    kaldor::NamedMutex lock(QStringLiteral("kmain"));
    if (!lock.tryLock()) {
        m_mainRunning = true;
        setGuidance("ME921001");
        return;
    }
    m_mainRunning = false;
    setGuidance("MG921001");
    m_ui->BT001->setEnabled(false);
    m_ui->BT002->setEnabled(false);
    repaint();
    // The run blocks the event loop, so the new guidance and the disabled buttons must reach the
    // screen first; user input is held back meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    const CUpdateRun::Result result = updateRun().run(m_app->localVersion(), m_app->serverVersion());
    lock.unlock();      // kmain takes it itself
    // A failed run starts the main program too, but with "-v", as declining does.
    if (result == CUpdateRun::Result::Updated)
        m_app->launchMainProgram({});
    else
        m_app->launchMainProgram({QStringLiteral("-v")});
    // The dialog's result is Accepted even after a failed run.
    QDialog::accept();
}

void CUpdateDlg::reject()
{
    m_app->launchMainProgram({QStringLiteral("-v")});
    QDialog::reject();
}

void CUpdateDlg::showAbout()
{
    QDialog box(this);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(message("IDD_ABOUTBOX"));
    auto* layout = new QVBoxLayout(&box);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(&box);
    icon->setPixmap(windowIcon().pixmap(32, 32));
    row->addWidget(icon);
    row->addWidget(new QLabel(QStringLiteral("binrefresh Version 1.0"), &box), 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.exec();
}
