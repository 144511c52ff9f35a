// The form of the area and language screen G90300 (Designer form G90300.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90300.h"

class G90300 : public SetupForm<Ui::G90300> {
public:
    using SetupForm::SetupForm;
};
