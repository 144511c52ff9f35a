// The image data set-up screen G90510: beside the image names that the
// local Fig file LOCALP3.D asks for, a drive choice, a folder tree and the
// images of the folder shown; the image set-up copies every image of that
// folder whose name is asked for into the local-files folder and marks the
// name. The local parts set-up G90500 opens it and is where it returns.
#pragma once

#include "SetupScreenCtrl.h"

#include <QIcon>
#include <QStringList>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

class G90510Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90510Ctrl(WindowBase* window);

    // The entries of the Fig file list for the contents of a local Fig
    // file: three blanks and the image name of the first record of each
    // run of equal grouping keys, sorted, each name once.
    static QStringList figEntries(const QByteArray& figFile);

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void comboChange(const QString& drive);
    void Folder_Open(QTreeWidgetItem* item);
    void Folder_Close(QTreeWidgetItem* item);
    void Folder_DBClick(QTreeWidgetItem* item);
    void FileList_View(QTreeWidgetItem* item);
    void PreFileList_View(const QString& path);
    int FigFile_View();

private:
    // Shows the folder of the drive text and components: the chain of
    // folders, the sub-folders of the last one and its images.
    void showFolder(const QString& drive, const QStringList& components, const QString& shown);
    void imageSetUp();
    void backToLocalParts();

    QComboBox* drives() const;
    QTreeWidget* tree() const;
    QListWidget* list(const char* name) const;

    QString localFolder;
    QString folderShown;
    QIcon closedFolder;
    QIcon openFolder;
};
