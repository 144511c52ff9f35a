// The form of the screen text edit G90910 (Designer form G90910.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90910.h"

class G90910 : public SetupForm<Ui::G90910> {
public:
    using SetupForm::SetupForm;
};
