// The part-number input G50120: one part number typed in three pieces with
// a quantity, appended to the common data's typed parts for the result
// list, which empties the list before it opens the screen.
#pragma once

#include "WindowBaseController.h"

class G50120;

class G50120Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G50120Ctrl(WindowBase* window);

public slots:
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void escapePressed() override;
    void enterPressed() override;
    void screenRestored(QString from) override;
    void EditChanged1(const QString& text);
    void EditChanged2(const QString& text);
    void EditChanged3(const QString& text);
    void EditChanged4(const QString& text);
    void lostFocus();

private:
    void clear();
    void complete();
    void typed(int piece, const QString& text);

    G50120* ui = nullptr;
    bool filling = false;
};
