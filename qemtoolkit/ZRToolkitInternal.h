// Look-ups from interface handles to the objects of the toolkit, for the
// interface functions and the toolkit's own tools.
#pragma once

#include "qemtoolkit.h"

class ZRBvgLayer;
class ZRBvgModel;

// The BVG model of a model handle (exact class ZRBvgModel), or null.
// Records nothing.
ZRBvgModel* ZRGetBvgModel(ZRModelHandle model);
// The layer of an element handle, or null. Records nothing.
ZRBvgLayer* ZRGetElementLayer(ZRElementHandle element);

class ZRBvgViewService;
// The view service of a view handle, or null. Records nothing.
ZRBvgViewService* ZRGetViewService(ZRViewServiceHandle view);
