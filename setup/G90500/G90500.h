// The form of the local parts set-up screen G90500 (Designer form G90500.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90500.h"

class G90500 : public SetupForm<Ui::G90500> {
public:
    using SetupForm::SetupForm;
};
