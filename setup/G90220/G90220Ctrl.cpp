/*
 * Lets the user pick the kind of installation and, for a client, the drive of its server, and
 * stores both in one write. The constructor ticks the button that matches the stored kind and
 * fills the drive list; kindChosen() then keeps that list usable only while the client button is
 * ticked. Complete leads to saveSystemEnvironment() and Back to cancelSystemEnvironment(); both
 * set the shared systemEnvCancelled flag before they call prevscreen(). A refused or failed save
 * leaves the flag as it was and the screen open.
 */
#include "G90220Ctrl.h"

#include "G90220.h"
#include "SetupScreens.h"

#include "CommonData.h"
#include "WindowBase.h"

#include "EnvSettings.h"

#include "Dialogs.h"
#include "Paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>

KALDOR_SETUP_SCREEN(G90220, G90220, G90220Ctrl)

namespace {

const QString kEnvSet = QStringLiteral("ENVSET");
// The position gives the stored number: index 0 is kind 1 and index 2 is kind 3, the client. The
// constructor and the save both rely on this order.
const char* const kKinds[] = {"RB001", "RB002", "RB003"};

} // namespace

G90220Ctrl::G90220Ctrl(WindowBase* window) : SetupChoiceCtrl(window, QStringLiteral("MG902102"))
{
    window->setFixedButtonWidth(3);
    addChoiceMenus();
    showMessage(QStringLiteral("MG902102"));

    QWidget* f = form();
    auto* combo = f->findChild<QComboBox*>(QStringLiteral("CB001"));
    const int env = getSystemEnv();
    for (int i = 0; i < 3; ++i)
        if (auto* rb = f->findChild<QRadioButton*>(QLatin1String(kKinds[i]))) {
            if (env == i + 1)
                rb->setChecked(true);
            connect(rb, &QRadioButton::clicked, this, [this, rb] {
                rb->setFocus();
                kindChosen();
            });
        }
    if (combo) {
        // Ticking a button from code does not emit clicked, so kindChosen() has not run yet and
        // the state of the list is set here from the stored kind.
        combo->setEnabled(env == 3);
        const QStringList drives = setDriveList();
        combo->addItems(drives);
        const int at = DrvListFind(drives, getServerDrive());
        if (at >= 0)
            combo->setCurrentIndex(at);
    }
}

QStringList G90220Ctrl::setDriveList()
{
    QStringList out;
    for (const kaldor::Drive& d : kaldor::DriveTable::instance().drives())
        if (d.kind == kaldor::DriveKind::Remote)
            out << QString(d.letter).toUpper() + QLatin1Char(':');
    return out;
}

int G90220Ctrl::DrvListFind(const QStringList& list, const QString& value)
{
    // at(0) below must not be reached with an empty string. Only first characters are compared, so
    // "M" finds "M:" in {"L:", "M:"} at index 1.
    if (value.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (!list.at(i).isEmpty() && list.at(i).at(0) == value.at(0))
            return i;
    return -1;
}

QString G90220Ctrl::serverIniPath(const QString& drive, bool domestic)
{
    return drive.left(1) + QLatin1Char(':') + (domestic ? QString() : QStringLiteral("/VEDAZUV3"))
           + QStringLiteral("/dovo/DOZIRO.INI");
}

void G90220Ctrl::kindChosen()
{
    QWidget* f = form();
    auto* client = f->findChild<QRadioButton*>(QStringLiteral("RB003"));
    if (auto* combo = f->findChild<QComboBox*>(QStringLiteral("CB001")))
        combo->setEnabled(client && client->isChecked());
}

void G90220Ctrl::complete() { saveSystemEnvironment(); }

void G90220Ctrl::back() { cancelSystemEnvironment(); }

void G90220Ctrl::cancelSystemEnvironment()
{
    CommonData::instance()->systemEnvCancelled = true;
    prevscreen(0);
}

void G90220Ctrl::saveSystemEnvironment()
{
    QWidget* f = form();
    int kind = 0;
    for (int i = 0; i < 3; ++i)
        if (auto* rb = f->findChild<QRadioButton*>(QLatin1String(kKinds[i])); rb && rb->isChecked())
            kind = i + 1;
    // No kind chosen yet (the file held none of the three): nothing to store.
    if (kind == 0)
        return;
    // The kind and, for a client, its server drive are written together.
    QList<CEnvSettings::KeyValue> values;
    if (kind == 3) {
        auto* combo = f->findChild<QComboBox*>(QStringLiteral("CB001"));
        const QString drive = combo ? combo->currentText().left(1) : QString();
        // Drive "M" is looked up as "M:/VEDAZUV3/dovo/DOZIRO.INI", or as "M:/dovo/DOZIRO.INI" for
        // a domestic package. An empty drive list ends in the same message as a drive without the
        // file.
        if (drive.isEmpty() || !CEnvSettings::fileExists(serverIniPath(drive, isDomesticPackage()))) {
            showMessageBox(getScreenTitle(), QStringLiteral("MB902103"),
                           QCoreApplication::translate("G90220Ctrl", "OK"));
            return;
        }
        values.append({kEnvSet, QStringLiteral("ServerDrive"), drive});
    }
    values.append({kEnvSet, QStringLiteral("SystemENV"), QString::number(kind)});
    if (!storeSettings(values))
        return;
    CommonData::instance()->systemEnvCancelled = false;
    prevscreen(0);
}
