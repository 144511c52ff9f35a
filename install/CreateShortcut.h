// The installer's two shortcuts to the catalogue program, made on a worker
// thread: one in the applications menu (in the sub-folder [ICON] GROUP) and
// one on the desktop. On Linux a shortcut is an XDG desktop entry
// ("<name>.desktop"): the menu entries go below the applications folder of
// $XDG_DATA_HOME (~/.local/share/applications), the desktop ones into
// $XDG_DESKTOP_DIR (else the user's desktop folder).
// Posts 12390 when both were made, 32000 when one cannot be made.
#pragma once

#include <QThread>

class CCreateShortcut : public QThread {
public:
    enum Event { ShortcutsMade = 12390, ShortcutFailed = 32000 };
    // The special folders the system families use.
    enum Folder { UserPrograms = 2, UserDesktop = 16, CommonPrograms = 23, CommonDesktop = 25 };

    explicit CCreateShortcut(QObject* wizard);

    // program and workingFolder are relative to the installation drive's
    // root; subFolder is "/"-separated (empty parts dropped).
    bool createLink(const QString& program, const QString& name, int folderId,
                    const QString& workingFolder, const QString& subFolder);
    // The folder that stands for a special folder id; "" for an unknown id.
    static QString specialFolder(int folderId);
    // The Exec value of a desktop entry for a program path (quoted as the
    // desktop entry format asks).
    static QString execValue(const QString& program);

protected:
    void run() override;

private:
    QObject* m_wizard;
};
