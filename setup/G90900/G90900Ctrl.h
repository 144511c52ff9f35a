// The screen text set-up G90900: the finished translations of the screen
// language's translation source, grouped by screen (and the common
// function-key and menu texts), one row per distinct text. A row's text is
// replaced on G90910; F10 writes the translation source and the
// language's ini text file (TranslationSource.h), compiles the .qm file,
// reads the source again and switches the program to the new texts.
// Leaving the screen drops edits not saved with F10.
#pragma once

#include "SetupScreenCtrl.h"
#include "TranslationSource.h"

#include <QList>
#include <QStringList>

class QComboBox;
class Table2;

class G90900Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90900Ctrl(WindowBase* window);

    // Screens of one package only: their groups are not offered on the other.
    static const QStringList& domesticOnlyScreens();
    static const QStringList& overseasOnlyScreens();

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void escapePressed() override;
    void enterPressed() override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void screenRestored(QString from) override;
    void comboChange(const QString& text);
    void TEXT_LIST();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group {
        QString name;
        QList<TsMessage> messages;
        bool built = false;
        QList<int> changedRows;
    };

    Table2* table() const;
    QComboBox* combo() const;
    void addMenus();
    void setColumnLabels();
    void buildGroups();
    bool belongs(const TsMessage& m, const Group& group) const;
    bool passesPackage(const QString& flags) const;
    void fillTable();
    void openEditor(int row);
    void save();
    void back();

    QString qmPath, tsPath, iniPath;
    bool domestic = true;
    QString hiddenDigits;
    TranslationSource translator;
    QList<Group> groups;
    QStringList rowTexts;
    int currentGroup = 0;
    int currentRow = 0;
};
