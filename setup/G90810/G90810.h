// The form of the group code list G90810 (Designer form G90810.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90810.h"

class G90810 : public SetupForm<Ui::G90810> {
public:
    using SetupForm::SetupForm;
};
