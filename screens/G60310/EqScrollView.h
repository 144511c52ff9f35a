// A picture view that shows its picture at full size (one picture pixel a
// screen pixel), with a scroll bar only in a direction in which the
// picture does not fit; a text fills the view without scroll bars.
#pragma once

#include "ScrollView.h"

class EqScrollView : public ScrollView {
    Q_OBJECT
public:
    explicit EqScrollView(QWidget* parent = nullptr, const char* name = nullptr);

    // The scroll-bar allowance of the layout step.
    static constexpr int kBar = 16;

public slots:
    void timeout() override;

protected:
    void fitContents() override;

private:
    bool skip = false;
};
