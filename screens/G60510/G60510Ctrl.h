// The ordering notes G60510 of a technical (PLOV) catalogue: the
// catalogue's picture of notes on ordering parts ("H" + catalogue code +
// ".jpg"), opened from the order form G60500.
#pragma once

#include "PlovScreen.h"

class G60510Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60510Ctrl(WindowBase* window);
    ~G60510Ctrl() override;

    enum ItemId { ItemBack = 14 };

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
};
