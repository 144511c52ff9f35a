// The form of the group code registration G90800 (Designer form G90800.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90800.h"

class G90800 : public SetupForm<Ui::G90800> {
public:
    using SetupForm::SetupForm;
};
