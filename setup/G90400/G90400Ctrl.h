// The set-up file copy screen G90400: carries the set-up files of one
// installation to another through the transfer folder DOZIRO on a drive
// chosen from the list. Extract (F8) copies the group files, the
// environment files and the screen-text files into the transfer folder
// and cleans the copied DOZIRO.INI of what belongs to this PC alone;
// reflect (F6) copies them from the transfer folder into this
// installation. A run stops at the first file that cannot be copied.
#pragma once

#include "SetupScreenCtrl.h"

#include "EnvSettings.h"

#include <QList>
#include <QStringList>

class QCheckBox;

class G90400Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90400Ctrl(WindowBase* window);

    // The value of one data set of the environment file trimmed to its
    // first three fields, each followed by ",", added to out; an empty or
    // missing value, or one trimmed already, adds nothing.
    static void INI_Clear(const QString& section, const QString& key, const CEnvSettings& env,
                          QList<CEnvSettings::KeyValue>* out);
    // Cleans the environment file at path (a transfer copy) of this PC's
    // own settings; false when it could not be written.
    static bool cleanTransferCopy(const QString& path);

    // The screen-text files, in the order they are copied.
    static const QStringList& screenFileNames();

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void escapePressed() override;

private:
    // How a kind of files ended: go on with the next kind, or stop the run.
    enum class Step { GoOn, Stop };

    void run(bool extract);
    Step groupFiles(bool extract);
    Step environmentFiles(bool extract);
    Step screenFiles(bool extract);

    // Copies one file; the result of MiscUtil::copyFile, with 4 for a
    // source that is no readable file.
    int copy(const QString& source, const QString& target);
    // The steps of a copy result shared by every kind. On a read-only or
    // unopenable target with askReadOnly the box MB904001 offers to clear
    // the attribute and copy again. True when the run goes on.
    bool settle(int result, const QString& source, const QString& target, bool askReadOnly);
    // A box through the dialog seam with the wait cursor lifted; the
    // number of the button chosen.
    int box(const QString& id, const QString& b0, const QString& b1, const QString& b2 = QString(),
            const QString& arg = QString());
    // Stops the run with the message. A reflect stopped after it replaced
    // files of this installation names them in the box ME904010 and in the
    // settings program's log: nothing is put back, so the administrator can
    // reflect again or restore them.
    Step stop(const QString& id, const QString& file = QString());
    void updateKeys();
    QCheckBox* check(const char* name) const;
    bool ticked(const char* name) const;
    QString transferFolder() const;
    static void processEvents();

    QStringList groupNames;
    QStringList environmentNames;
    bool m_reflecting = false;
    QStringList m_replaced;   // files of this installation the reflect replaced
};
