/*
 * Shows which images the local Fig file asks for, lets the user browse to a folder, and copies the
 * matching images from it. The constructor fills the drive list, shows the working folder and then
 * loads the wanted names. Each change of folder ends in showFolder, which rebuilds the tree and
 * the image list LS002 and sets folderShown. imageSetUp compares LS002 with the wanted names in
 * LS003 and copies from folderShown to localFolder, so folderShown and LS002 must always change
 * together.
 */
#include "G90510Ctrl.h"

#include "G90510.h"
#include "SetupFileKit.h"
#include "SetupScreens.h"

#include "WindowBase.h"

#include "FileSettings.h"
#include "MiscUtil.h"
#include "QemException.h"

#include "Codec.h"
#include "Paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

KALDOR_SETUP_SCREEN(G90510, G90510, G90510Ctrl)

namespace {

// The same length as the records G90500 writes for its last kind, the local Fig file.
constexpr int kFigRecordLength = 132;
const QStringList kImageFilter = {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                  QStringLiteral("*.png")};

// A field of a Fig record: its bytes up to the first zero byte.
QString field(const QByteArray& record, int at, int length)
{
    const QByteArray bytes = record.mid(at, length);
    // Without a zero byte the whole field is taken, trailing blanks included; imageSetUp strips
    // them before it compares names.
    const int nul = int(bytes.indexOf('\0'));
    return kaldor::decode8(nul < 0 ? bytes : bytes.left(nul));
}

} // namespace

G90510Ctrl::G90510Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    window->setFixedButtonWidth(3);
    if (QComboBox* cb = drives()) {
        // The roots are stored in upper case because the working drive is looked up below in upper
        // case and findText heeds case.
        for (const QString& root : SetupFileKit::driveRoots())
            cb->addItem(root.toUpper());
        // textActivated comes only from a choice by the user, so the setCurrentIndex below does
        // not run comboChange.
        connect(cb, &QComboBox::textActivated, this, &G90510Ctrl::comboChange);
    }
    if (QTreeWidget* t = tree()) {
        connect(t, &QTreeWidget::itemExpanded, this, &G90510Ctrl::Folder_Open);
        connect(t, &QTreeWidget::itemCollapsed, this, &G90510Ctrl::Folder_Close);
        connect(t, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { Folder_DBClick(item); });
    }
    localFolder = getValue(QStringLiteral("LocalFileDrv"), QStringLiteral("DataFile"));

    const QString working = SetupFileKit::drivePath(QDir::currentPath());
    if (QComboBox* cb = drives()) {
        const int at = cb->findText(working.left(3).toUpper());
        if (at >= 0)
            cb->setCurrentIndex(at);
    }
    const QStyle* style = QApplication::style();
    closedFolder = QIcon(style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16));
    openFolder = QIcon(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16));
    if (QTreeWidget* t = tree()) {
        t->setHeaderHidden(true);
        t->clear();
    }
    PreFileList_View(working);
    // Without a readable Fig file there is nothing to ask for, so the constructor throws and the
    // screen does not come up.
    if (FigFile_View() == 1)
        throw QEM_Exception(5023, __LINE__, QStringLiteral(__FILE__), QStringLiteral("LOCALP3.D"));
    showMessage(QStringLiteral("MG905100"));

    SetupFileKit::addFileMenus(*this);
}

// The widgets are looked up by name at each call; the result is null without a form or without
// such a widget, and the callers test for that.
QComboBox* G90510Ctrl::drives() const
{
    QWidget* f = form();
    return f ? f->findChild<QComboBox*>(QStringLiteral("CB001")) : nullptr;
}

QTreeWidget* G90510Ctrl::tree() const
{
    QWidget* f = form();
    return f ? f->findChild<QTreeWidget*>(QStringLiteral("LS001")) : nullptr;
}

QListWidget* G90510Ctrl::list(const char* name) const
{
    QWidget* f = form();
    return f ? f->findChild<QListWidget*>(QLatin1String(name)) : nullptr;
}

// ---- the Fig file list ---------------------------------------------------------------

QStringList G90510Ctrl::figEntries(const QByteArray& figFile)
{
    QStringList entries;
    QString lastFirst, lastSecond;
    bool any = false;
    // The offsets follow the Fig widths in G90500: the keys are the fields of 6 and 4 bytes, and
    // the image name starts at 6 + 4 + 30 = 40. A rest shorter than a record is left out.
    for (int at = 0; at + kFigRecordLength <= figFile.size(); at += kFigRecordLength) {
        const QByteArray record = figFile.mid(at, kFigRecordLength);
        const QString first = field(record, 0, 6);
        const QString second = field(record, 6, 4);
        // Only neighbouring records are compared, which suits a master sorted by its bytes. The
        // flag any keeps a first record with blank-free empty keys from being taken for a repeat
        // of the empty start values.
        if (any && first == lastFirst && second == lastSecond)
            continue;
        any = true;
        lastFirst = first;
        lastSecond = second;
        entries << QStringLiteral("   ") + field(record, 40, 12);
    }
    // The sort must come first, since std::unique drops only neighbouring repeats.
    entries.sort();
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

int G90510Ctrl::FigFile_View()
{
    FileSettings* files = getFileSettings();
    const QString fig = files ? files->getmstfilename(QStringLiteral("FL43"), QString(), QStringLiteral("A1"), QString())
                              : QString();
    QByteArray contents;
    // A failure returns 1 before the list is touched, so its former entries stay.
    if (fig.isEmpty() || !SetupFileKit::readWholeFile(fig, &contents))
        return 1;
    if (QListWidget* l = list("LS003")) {
        l->clear();
        l->addItems(figEntries(contents));
    }
    return 0;
}

// ---- the folder browser --------------------------------------------------------------

void G90510Ctrl::showFolder(const QString& drive, const QStringList& components, const QString& shown)
{
    QTreeWidget* t = tree();
    if (!t)
        return;
    t->clear();
    auto* item = new QTreeWidgetItem(t, QStringList(drive));
    item->setIcon(0, openFolder);
    // item moves down one level per component and ends at the folder shown, which then receives
    // the sub-folders.
    for (const QString& c : components) {
        auto* below = new QTreeWidgetItem(item, QStringList(c));
        below->setIcon(0, openFolder);
        item->setExpanded(true);
        item = below;
    }
    // imageSetUp builds its source paths from this, so it must name the folder whose images are
    // listed below.
    folderShown = shown;
    t->setCurrentItem(item);

    const QDir folder(kaldor::resolvePath(shown));
    QStringList subFolders = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Only one level is read; the folders below a sub-folder appear once it is double-clicked.
    for (const QString& name : subFolders) {
        auto* sub = new QTreeWidgetItem(item, QStringList(name));
        sub->setIcon(0, closedFolder);
    }
    item->setExpanded(true);
    t->topLevelItem(0)->setExpanded(true);

    if (QListWidget* l = list("LS002")) {
        l->clear();
        // Image names are matched as Windows does, without regard to case.
        QStringList names;
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (QDir::match(kImageFilter, name.toLower()))
                names << name;
        l->addItems(names);
    }
}

void G90510Ctrl::PreFileList_View(const QString& path)
{
    QString rest = path;
    QStringList components;
    int slash;
    // Takes the path apart from its end: c:/data/img gives img, then data, and leaves c:, which is
    // shown as C:/. Empty parts from doubled or trailing slashes are dropped.
    while ((slash = int(rest.lastIndexOf(QLatin1Char('/')))) >= 0) {
        const QString c = rest.mid(slash + 1);
        if (!c.isEmpty())
            components.prepend(c);
        rest = rest.left(slash);
    }
    showFolder(rest.toUpper() + QLatin1Char('/'), components, path);
}

void G90510Ctrl::FileList_View(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The texts must be collected before showFolder runs, because its clear deletes item along
    // with the rest of the tree.
    QStringList components;
    QTreeWidgetItem* top = item;
    while (top->parent()) {
        components.prepend(top->text(0));
        top = top->parent();
    }
    const QString drive = top->text(0).toUpper();
    // The drive text brings its own slash: C:/ with data and img gives C:/data/img.
    showFolder(drive, components, drive + components.join(QLatin1Char('/')));
}

void G90510Ctrl::comboChange(const QString& drive)
{
    if (QTreeWidget* t = tree()) {
        t->clear();
        // A tree holding just the drive lets FileList_View treat it like any folder clicked;
        // showFolder then replaces this item.
        auto* item = new QTreeWidgetItem(t, QStringList(drive));
        item->setExpanded(true);
        FileList_View(item);
    }
}

// showFolder expands items itself, which emits itemExpanded; rebuilding the tree from here would
// call it again from within its own work.
void G90510Ctrl::Folder_Open(QTreeWidgetItem*) {}

void G90510Ctrl::Folder_Close(QTreeWidgetItem*) {}

void G90510Ctrl::Folder_DBClick(QTreeWidgetItem* item) { FileList_View(item); }

// ---- the image set-up ----------------------------------------------------------------

void G90510Ctrl::imageSetUp()
{
    showMessage(QStringLiteral("MG905101"));
    QListWidget* images = list("LS002");
    QListWidget* wanted = list("LS003");
    for (int i = 0; images && wanted && i < images->count(); ++i) {
        const QString name = images->item(i)->text();
        for (int j = 0; j < wanted->count(); ++j) {
            QListWidgetItem* entry = wanted->item(j);
            // Removes the three leading blanks and any padding. An entry already marked becomes "*
            // NAME", which equals no image name, so a second run does not copy it again.
            const QString asked = entry->text().simplified();
            if (asked.toUpper() != name.toUpper())
                continue;
            // folderShown ends in a slash at a drive root such as C:/ but not in a deeper folder.
            const QString from = folderShown + (folderShown.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
            // The mark is set only after a good copy; a failed one leaves the entry unmarked and
            // the loop goes on.
            if (MiscUtil::copyFile(from, localFolder + QLatin1Char('/') + name, 4096) == MiscUtil::CopyOk)
                entry->setText(QStringLiteral(" * ") + asked);
        }
    }
    showMessage(QStringLiteral("MG905100"));
}

// G90500 remembers that it was reached from here, and its escapePressed then goes back by
// prevscreen instead of returning to this screen.
void G90510Ctrl::backToLocalParts() { openScreen(QStringLiteral("G90500"), 0); }

void G90510Ctrl::fkeyEvent(int key)
{
    showMessage(QStringLiteral("MG905100"));
    switch (key) {
    case 2: escapePressed(); break;
    case 6: imageSetUp(); break;
    case 8: backToLocalParts(); break;
    default: break;
    }
}

// The parameter is not called itemId as in the header, because that would hide the function the
// comparisons call.
void G90510Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG905100"));
    if (item == itemId(101) || item == itemId(201))
        escapePressed();
    else if (item == itemId(102))
        fkeyEvent(6);
    else if (item == itemId(103))
        fkeyEvent(8);
    else if (item == itemId(301))
        hardCopy();
    else if (item == itemId(401))
        openHelp();
}

void G90510Ctrl::buttonClicked(QPushButton& button)
{
    if (button.objectName() == QLatin1String("BT001"))
        imageSetUp();
}

void G90510Ctrl::escapePressed() { backToLocalParts(); }
