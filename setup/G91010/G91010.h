// The form of the link pattern editor G91010 (Designer form G91010.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G91010.h"

class G91010 : public SetupForm<Ui::G91010> {
public:
    using SetupForm::SetupForm;
};
