// The form of the data set-up screen G90200 (Designer form G90200.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90200.h"

class G90200 : public SetupForm<Ui::G90200> {
public:
    using SetupForm::SetupForm;
};
