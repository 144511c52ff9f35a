// The form of the set-up file copy screen G90400 (Designer form G90400.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90400.h"

class G90400 : public SetupForm<Ui::G90400> {
public:
    using SetupForm::SetupForm;
};
