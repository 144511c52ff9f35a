// The form of the image data set-up screen G90510 (Designer form G90510.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G90510.h"

class G90510 : public SetupForm<Ui::G90510> {
public:
    using SetupForm::SetupForm;
};
