// The screen tables of the reception program qem_mbox and of the restore
// program qem_back: the function-key and menu rows of their screens and
// their titles. The help display G80400 keeps the viewer's rows.
#pragma once

namespace ReceptionTables {

// Makes the screen definitions of this process qem_mbox's (G80400, G91200,
// G91210, G91220) or qem_back's (G80400, G91400). Installed before the
// first definitions are made; used again whenever they are built anew.
void installMbox();
void installBack();

} // namespace ReceptionTables
