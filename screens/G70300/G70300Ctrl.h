// The accessory selection G70300: the accessories of the chosen car as
// pages of pictures (YouhinTable) and as a list of names (CYohinListBox),
// for single items or sets. The clerk narrows the pictures by the kana row
// of the name or by a range of five picture numbers, marks accessories on
// either side, and goes on to the selected accessories G70400 (F9) or the
// part numbers G70500 (F10). The marked entries reach the common data as
// pointers into the picture table, which lives as long as this screen.
#pragma once

#include "WindowBaseController.h"

#include <QString>

#include <memory>

class CCSVReader;
class CYohinListBox;
class CYouhinImageDef;
class QListWidget;
class QListWidgetItem;
class YouhinTable;

class G70300Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G70300Ctrl(WindowBase* window);
    ~G70300Ctrl() override;

    // The number ranges "001～005", "006～010" ... up to the highest number
    // (at most 999).
    static QStringList numberRanges(int highest);

    YouhinTable* pictureTable() const { return m_table; }
    CYohinListBox* nameList() const { return m_names; }
    QListWidget* rangeList() const { return m_ranges; }
    bool singleItemMode() const { return m_single; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void screenRestored(QString from) override;
    void focusChanged(QWidget* widget, bool in) override;
    void selectImage(CYouhinImageDef* entry, bool sync);
    void yohinListSelected(int row, bool selected, bool sync);
    void yohinListSelected(int row, bool selected);
    void updateYohinNoSelection(int index, QListWidgetItem* item);
    void selectList();
    void selectList(QList<int> positions);
    void enterPressed(QListWidgetItem* item);

private:
    void setMode(bool single);
    void clearAll();
    void goOn(const char* screen);
    void showCount(int count);

    QString m_carCode, m_carName, m_start, m_end;
    QString m_listPath, m_dataPath;
    std::unique_ptr<CCSVReader> m_modeList;
    bool m_single = true;
    YouhinTable* m_table = nullptr;
    CYohinListBox* m_names = nullptr;
    QListWidget* m_ranges = nullptr;
    QString m_focusName;
};
