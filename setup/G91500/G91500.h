// The form of the printer kind screen G91500 (Designer form G91500.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G91500.h"

class G91500 : public SetupForm<Ui::G91500> {
public:
    using SetupForm::SetupForm;
};
