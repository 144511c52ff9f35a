/*
 * Sets up the shared page controller with this screen's constants; all other behaviour comes from
 * PlovPagesCtrl.
 */
#include "G60320Ctrl.h"

#include "G60320.h"

#include "KmainScreens.h"

#include "PlovCatalogRecord.h"

KALDOR_KMAIN_SCREEN(G60320, G60320, G60320Ctrl)

namespace {

const PlovPagesCtrl::Kind kPages = {"MG603200", PlovCatalogRecord::IndexPages, true, "F206", int(Qt::AlignCenter)};

} // namespace

G60320Ctrl::G60320Ctrl(WindowBase* window) : PlovPagesCtrl(window, kPages) {}
