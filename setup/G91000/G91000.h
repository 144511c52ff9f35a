// The form of the link pattern list G91000 (Designer form G91000.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G91000.h"

class G91000 : public SetupForm<Ui::G91000> {
public:
    using SetupForm::SetupForm;
};
