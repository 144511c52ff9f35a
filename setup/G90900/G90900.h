// The form of the screen text set-up G90900 (Designer form G90900.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90900.h"

class G90900 : public SetupForm<Ui::G90900> {
public:
    using SetupForm::SetupForm;
};
