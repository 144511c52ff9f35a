#include "MasterSetupCtrl.h"

#include "SetupFileKit.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "WindowBase.h"

#include "FileSettings.h"
#include "QemException.h"

#include "Dialogs.h"
#include "Paths.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char kIndexMaker[] = "qem_mkidx.exe";
const char* const kKindButtons[] = {"OP001", "OP002", "OP003", "OP004"};

} // namespace

MasterSetupCtrl::MasterSetupCtrl(WindowBase* window, const QString& guidance, const QString& chosen)
    : SetupScreenCtrl(window), guidanceId(guidance), chosenId(chosen)
{
}

QStringList MasterSetupCtrl::indexMakerArguments(const FileKind& kind)
{
    return {kaldor::resolvePath(kind.masterFile), kaldor::resolvePath(kind.indexFile),
            QString::number(kind.recordLength), QString::number(kind.keyStart), QString::number(kind.keyLength)};
}

MasterSetupCtrl::FileKind MasterSetupCtrl::makeKind(int kind, const KindIds& ids)
{
    FileKind k;
    k.label = option(kind) ? option(kind)->text() : QString();
    if (FileSettings* files = getFileSettings()) {
        const QString component = QStringLiteral("A1");
        k.fileFilter = files->getmstfilename(QLatin1String(ids.filter), QString(), component, QString());
        k.masterFile = files->getmstfilename(QLatin1String(ids.master), QString(), component, QString());
        k.indexFile = files->getIDXfilename(QLatin1String(ids.master), QString(), component, QString());
    }
    k.recordLength = ids.recordLength;
    k.setKeyOffset(0);
    k.keyLength = ids.keyLength;
    return k;
}

QWidget* MasterSetupCtrl::child(const char* name) const
{
    QWidget* f = form();
    return f ? f->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

QRadioButton* MasterSetupCtrl::option(int kind) const
{
    QWidget* f = form();
    return f && kind >= 0 && kind < 4 ? f->findChild<QRadioButton*>(QLatin1String(kKindButtons[kind])) : nullptr;
}

void MasterSetupCtrl::addMenus(const QString& helpItem) { SetupFileKit::addFileMenus(*this, helpItem); }

void MasterSetupCtrl::connectKinds()
{
    for (int k = 0; k < 4; ++k)
        if (QRadioButton* b = option(k))
            connect(b, &QRadioButton::clicked, this, &MasterSetupCtrl::RadioButtonClicked);
    if (QRadioButton* b = option(0))
        b->setChecked(true);
    current = 0;
}

// ---- the screen's state --------------------------------------------------------------

void MasterSetupCtrl::setExecuteEnabled(bool on)
{
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonEnabled(8, on);
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(menuId(100), itemId(103), on);
}

void MasterSetupCtrl::INIT_Screen()
{
    if (auto* label = qobject_cast<QLabel*>(child("LB004")))
        label->clear();
    setExecuteEnabled(false);
    showMessage(guidanceId);
}

void MasterSetupCtrl::Inhibit_Edit()
{
    for (int k = 0; k < 4; ++k)
        if (QRadioButton* b = option(k))
            b->setEnabled(false);
    if (QWidget* b = child("BT001"))
        b->setEnabled(false);
}

void MasterSetupCtrl::Permit_Edit()
{
    for (int k = 0; k < 4; ++k)
        if (QRadioButton* b = option(k))
            b->setEnabled(true);
    if (QWidget* b = child("BT001"))
        b->setEnabled(true);
}

void MasterSetupCtrl::resetToFirstKind()
{
    if (QRadioButton* b = option(0))
        b->setChecked(true);
    current = 0;
    INIT_Screen();
    if (QRadioButton* b = option(0))
        b->setFocus();
}

void MasterSetupCtrl::endRun()
{
    Permit_Edit();
    resetToFirstKind();
}

void MasterSetupCtrl::RadioButtonClicked()
{
    int kind = 3;
    for (int k = 0; k < 3; ++k)
        if (QRadioButton* b = option(k); b && b->isChecked()) {
            kind = k;
            break;
        }
    current = kind;
    if (current != previous)
        INIT_Screen();
    previous = current;
}

// ---- the source file -----------------------------------------------------------------

QString MasterSetupCtrl::askForSource() const
{
    const FileKind& kind = kinds.at(current);
    const QString filter = kind.label + QLatin1Char('(') + filterPattern() + QLatin1Char(')');
    return kaldor::Dialogs::getOpenFileName(form(), QStringLiteral("open file dialog"),
                                            QCoreApplication::translate(metaObject()->className(), "ファイルを開く"),
                                            QString(), filter);
}

void MasterSetupCtrl::showSource(const QString& path, bool shorten)
{
    sourcePath = path;
    if (auto* label = qobject_cast<QLabel*>(child("LB004")))
        label->setText(shorten ? SetupFileKit::shortenedPath(path) : path);
}

void MasterSetupCtrl::chooseSource()
{
    const QString path = askForSource();
    if (path.isEmpty()) {
        auto* label = qobject_cast<QLabel*>(child("LB004"));
        if (!label || label->text().isEmpty()) {
            setExecuteEnabled(false);
            showMessage(guidanceId);
        }
        return;
    }
    showSource(path, true);
    setExecuteEnabled(true);
    showMessage(chosenId);
}

// ---- the run's steps -----------------------------------------------------------------

bool MasterSetupCtrl::checkFolder(const FileKind& kind)
{
    const QString master = kind.masterFile.trimmed();
    if (!master.isEmpty() && !master.startsWith(QLatin1Char('/')))
        return true;
    showMessage(QStringLiteral("MG905003"));
    locked = true;
    if (ButtonBar* bar = getButtonBar()) {
        bar->setButtonEnabled(8, false);
        bar->setButtonEnabled(1, false);
    }
    if (MenuBar* mb = getMenuBar()) {
        mb->setItemEnabled(menuId(100), itemId(101), false);
        mb->setItemEnabled(menuId(100), itemId(103), false);
    }
    return false;
}

void MasterSetupCtrl::requireIndexMaker() const
{
    const QFileInfo maker(kaldor::resolveProgram(QLatin1String(kIndexMaker)));
    if (!maker.isFile() || !maker.isExecutable())
        throw QEM_Exception(9000, __LINE__, QStringLiteral(__FILE__), QLatin1String(kIndexMaker));
}

void MasterSetupCtrl::runIndexMaker(const FileKind& kind)
{
    runProgram(ProgramRequest(QLatin1String(kIndexMaker), ProgramRequest::ShowAndWait, indexMakerArguments(kind)));
}

bool MasterSetupCtrl::startRun(const FileKind& kind, const QString& messageId)
{
    showMessage(messageId);
    Inhibit_Edit();
    if (!checkFolder(kind))
        return false;
    requireIndexMaker();
    SetupFileKit::makeFolderOf(kind.masterFile);
    return true;
}

bool MasterSetupCtrl::stopRun(const QString& messageId)
{
    Permit_Edit();
    showMessage(messageId);
    return false;
}

bool MasterSetupCtrl::replaceMaster(const FileKind& kind, const QByteArray& master)
{
    if (!SetupFileKit::removeIndexLevels(kind.indexFile))
        return stopRun(QStringLiteral("ME904006"));
    if (!SetupFileKit::replaceFile(kind.masterFile, master))
        return stopRun(QStringLiteral("ME904004"));
    return true;
}

int MasterSetupCtrl::ask(const QString& id, bool withCancel)
{
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    const char* context = metaObject()->className();
    return showMessageBox(caption, id, QCoreApplication::translate(context, "Yes"),
                          QCoreApplication::translate(context, "No"),
                          withCancel ? QCoreApplication::translate(context, "Cancel") : QString());
}

void MasterSetupCtrl::tell(const QString& id)
{
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    showMessageBox(caption, id, QCoreApplication::translate(metaObject()->className(), "OK"));
}

// ---- events --------------------------------------------------------------------------

void MasterSetupCtrl::fkeyEvent(int key)
{
    showMessage(guidanceId);
    switch (key) {
    case 1:
        if (!locked)
            resetToFirstKind();
        break;
    case 2: escapePressed(); break;
    case 8:
        if (!locked && !sourcePath.isEmpty())
            registrationRun();
        break;
    default: break;
    }
}

void MasterSetupCtrl::menuEvent(int item)
{
    showMessage(guidanceId);
    runSetupMenuItem(item, {1, 2, 8});
}

void MasterSetupCtrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    if (name == QLatin1String("BT001")) {
        chooseSource();
        return;
    }
    for (int k = 0; k < 4; ++k)
        if (name == QLatin1String(kKindButtons[k]))
            if (QRadioButton* b = option(k))
                b->setFocus();
}

void MasterSetupCtrl::escapePressed() { leaveTo(previousScreenName()); }
