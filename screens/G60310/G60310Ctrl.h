// The usage notes G60310 of the chosen catalogue: one picture, shown at
// full size in a scrolling view (opened from the table of contents G60300).
#pragma once

#include "PlovScreen.h"

#include <QPointer>

class EqScrollView;

class G60310Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60310Ctrl(WindowBase* window);
    ~G60310Ctrl() override;

    enum ItemId { ItemBack = 14 };
    EqScrollView* view() const { return m_view; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;

private:
    QPointer<EqScrollView> m_view;
};
