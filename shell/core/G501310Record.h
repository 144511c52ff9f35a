// The saved-data record of the result list: one look-up's part list (and,
// with the result list, the vehicle and the saved files around it).
//
// The search library's part list of the result screen (QEM_ListHinban2 of
// qem_src8) reads and updates the part list: it inserts the entries of
// local part sets (kinds 4 and 6) and keeps the look-up results in the
// entries, so that a second listing does not search again.
#pragma once

#include "PartNoInfo.h"

class CG501310 {
public:
    CG501310() = default;

    QEM_PartNoInfoList& partList() { return m_partList; }
    const QEM_PartNoInfoList& partList() const { return m_partList; }

    // Set by QEM_ListHinban2 when its row limit stopped the listing before
    // the end of the part list (the entries after the limit got no rows).
    bool listTruncated() const { return m_listTruncated; }
    void setListTruncated(bool truncated) { m_listTruncated = truncated; }

private:
    QEM_PartNoInfoList m_partList;   // the look-up's part entries, in file order
    bool m_listTruncated = false;
};
