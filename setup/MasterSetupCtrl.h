// The common ground of the screens that register a master file from a
// source file (local parts G90500, price files G90600): four file kinds on
// radio buttons OP001 ... OP004, the browse button BT001 with the path in
// LB004, the function keys F1 Clear, F2 and Esc back, F8 the registration
// run, the menus MN100 ... MN400, and the start of the index maker.
//
// A new master is built completely in memory, written and indexed beside
// the old one, and takes its place together with its index only when both
// are whole (installMaster). The index maker runs on each new master and
// is waited for, with the events processed, before the run goes on; a
// failing index maker keeps the old master and index.
#pragma once

#include "SetupScreenCtrl.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QRadioButton;

class MasterSetupCtrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    // One file kind.
    struct FileKind {
        QString label;
        QString fileFilter;
        QString masterFile;
        QString indexFile;
        int recordLength = 0;
        int keyStart = 1;
        int keyLength = 0;
        // The key offset counted from 0.
        void setKeyOffset(int offset) { keyStart = offset + 1; }
    };

    // The data-file ids of a kind (its master and index, and the names the
    // file dialog offers), whether its source is a CSV file, and its
    // master's record and key lengths.
    struct KindIds {
        const char* master;
        const char* filter;
        bool csv;
        int recordLength;
        int keyLength;
    };

    // The index maker's arguments for a kind: master, index, record
    // length, first key byte (from 1), key length.
    static QStringList indexMakerArguments(const FileKind& kind);
    // How long the index maker may run before it is ended (milliseconds).
    static int indexMakerTimeLimit();
    static void setIndexMakerTimeLimit(int ms);

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void RadioButtonClicked();

protected:
    // guidance: the screen's guidance message, shown first in every key
    // and menu event; chosen: the message once a file is chosen.
    MasterSetupCtrl(WindowBase* window, const QString& guidance, const QString& chosen);

    // Adds the menus; helpItem is the caption id of the help item.
    void addMenus(const QString& helpItem);
    // Connects the kind buttons and checks OP001.
    void connectKinds();
    // The kind of that radio button, its key at the start of the record.
    FileKind makeKind(int kind, const KindIds& ids);

    virtual void registrationRun() = 0;
    // The filter pattern of the next file dialog.
    virtual QString filterPattern() const { return kinds.value(current).fileFilter; }
    // F1 and the menu item Clear.
    virtual void resetToFirstKind();

    virtual void INIT_Screen();
    void Inhibit_Edit();
    void Permit_Edit();
    // The end of a run: the controls back and the first kind chosen.
    void endRun();

    // The open-file dialog for the current kind; "" when cancelled.
    QString askForSource() const;
    // Takes the path as the chosen source and shows it (shortened when
    // shorten is set).
    void showSource(const QString& path, bool shorten);
    // F8 and the menu item Execute.
    void setExecuteEnabled(bool on);

    // The master of the kind lies in a folder that is set up; otherwise
    // MG905003 is shown and the screen is locked (the settings program's
    // data set-up uses MG902003 for a failed copy).
    bool checkFolder(const FileKind& kind);
    // The index maker is in the program folder; otherwise the program
    // error 9000 (before anything has changed).
    void requireIndexMaker() const;
    // Runs the index maker on master with the index stem index and the
    // kind's record and key lengths, and waits for it; true when it ended
    // with status 0 and the first index level is there. The wait shows the
    // box "IndexMakerWait" over the screen: its stop button or Escape end
    // the maker at once, as does the time limit; the run then fails as for
    // a failing maker.
    bool runIndexMaker(const FileKind& kind, const QString& master, const QString& index);
    // The start of a registration run: the message shown, the controls
    // locked, the folder checked (false when it is not set up), the index
    // maker required and the master's folder made.
    bool startRun(const FileKind& kind, const QString& messageId);
    // A run that stops on an error: the controls back, the message shown;
    // false.
    bool stopRun(const QString& messageId);
    // The master takes the place of the kind's master together with its
    // index: both are made aside under hidden names (the index by the
    // index maker), then the old master and its index levels (and the
    // other kind's, replaced) are set aside and the new ones renamed into
    // their places. On any failure the old master and its index stay as
    // they were and the run stops with the message: ME904004 (not
    // written), ME904008 (no index), ME904006 (an old level or master
    // cannot be set aside), ME904009 (the old ones could not be put back
    // yet: the next start does it); false.
    bool installMaster(const FileKind& kind, const QByteArray& master, const FileKind* replaced = nullptr);
    // Writes the new master to the file path (which does not exist) and
    // flushes it to the disk.
    static bool writeNewMaster(const QString& path, const QByteArray& master);
    // A box with the window's caption; Yes 0, No 1, Cancel 2.
    int ask(const QString& id, bool withCancel);
    // The one-button box of the end of a registration.
    void tell(const QString& id);

    QRadioButton* option(int kind) const;
    QWidget* child(const char* name) const;

    QList<FileKind> kinds;
    int current = 0;
    int previous = 0;
    QString sourcePath;
    QString guidanceId;
    QString chosenId;
    bool locked = false;

private:
    void chooseSource();
};
