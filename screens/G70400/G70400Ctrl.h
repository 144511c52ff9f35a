// The selected accessories G70400: the accessories marked on the accessory
// selection, four pictures a page beside a large picture of the current
// one with its number, name, 追工 code, price and fitting time. A click
// makes a picture the current one; F10 (Enter) goes on to the part
// numbers G70500.
#pragma once

#include "WindowBaseController.h"

#include <QString>

class CCellImageDef;
class ImgCellBase;
class ImgTableWidget;

class G70400Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G70400Ctrl(WindowBase* window);
    ~G70400Ctrl() override;

    ImgTableWidget* pictureTable() const { return m_table; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void imgNeeded(ImgCellBase* cell, CCellImageDef* def);
    void cellClicked(CCellImageDef* def);
    void centralImgDisplay(QString path);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAccessory(int index);

    ImgTableWidget* m_table = nullptr;
    int m_count = 0;
};
