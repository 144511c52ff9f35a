// The part numbers that fit the vehicle, marked on the part-name codes an
// exploded diagram shows (the diagram G30400 and the section diagram
// G30600 share it).
#pragma once

#include "PartNoInfo.h"

#include <QList>

class SVGElement;

// Walks the kind-3 elements in their order beside the records of the
// part-number information search over their codes: every such element gets
// attribute 0 "1" unless it has one; an element whose code a record names,
// when the record fits the vehicle (match level '3'), gets the record's part
// number in its first free attribute from 3 on (3, 4, 5 ... for the records
// of one code) and attribute 0 "3". Each record is looked for from where the previous one
// matched, going round to the first element when it is not found there.
void markValidPartNumbers(const QList<SVGElement*>& elements, const QEM_PartNoInfoList& records);
