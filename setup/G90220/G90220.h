// The form of the system environment screen G90220 (Designer form G90220.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90220.h"

class G90220 : public SetupForm<Ui::G90220> {
public:
    using SetupForm::SetupForm;
};
