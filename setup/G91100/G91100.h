// The form of the log display G91100 (Designer form G91100.ui).
#pragma once

#include "SetupForm.h"
#include "ui_G91100.h"

class G91100 : public SetupForm<Ui::G91100> {
public:
    using SetupForm::SetupForm;
};
