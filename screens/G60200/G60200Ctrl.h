// The catalogue confirmation G60200: the catalogue chosen on G60100 with
// its car name, catalogue name, body builder, model codes, production
// period and cover picture. F10 opens the table of contents G60300, F11
// the model-code pages G60210.
#pragma once

#include "PlovScreen.h"

class G60200;

class G60200Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60200Ctrl(WindowBase* window);
    ~G60200Ctrl() override;

    enum ItemId { ItemContents = 14, ItemModelCodes = 15 };
    // The catalogue name as shown: one line break after byte 86 (after
    // byte 85 when byte 86 begins a double-byte character) when longer.
    // *broken tells whether it was broken.
    static QString catalogueNameLines(const QString& name, bool* broken);

public slots:
    void escapePressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;

private:
    G60200* ui = nullptr;
    QString picturePath;
};
