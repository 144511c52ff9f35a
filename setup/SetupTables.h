// The settings program's own function-key and menu tables, whose rows are
// the current ones for the settings screens; the titles are the
// framework's, without the row of G80500 and with "リカバリ" for G91220.
#pragma once

class CFButtons;
class CMenus;
class CTitles;

namespace SetupTables {

// Fills the empty tables of one screen-definitions object (every caption
// translated now, context "CFButtons" or "CMenus").
void build(CFButtons& fbuttons, CTitles& titles, CMenus& menus);

// Makes the screen definitions of this process the settings program's:
// installed before the first definitions are made, it is used whenever
// they are built anew (at each change of language).
void install();

} // namespace SetupTables
