// The form of the set-up menu G90100 (Designer form G90100.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90100.h"

class G90100 : public SetupForm<Ui::G90100> {
public:
    using SetupForm::SetupForm;
};
