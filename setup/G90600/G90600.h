// The form of the price file set-up screen G90600 (Designer form G90600.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90600.h"

class G90600 : public SetupForm<Ui::G90600> {
public:
    using SetupForm::SetupForm;
};
