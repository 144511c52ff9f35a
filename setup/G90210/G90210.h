// The form of the data environment screen G90210 (Designer form G90210.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90210.h"

class G90210 : public SetupForm<Ui::G90210> {
public:
    using SetupForm::SetupForm;
};
