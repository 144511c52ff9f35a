// qemtoolkit: the vector illustration toolkit.
//
// Everything a program does with the toolkit goes through the flat functions
// below. Models, elements and view services cross the interface as 32-bit
// handles (0 = none); every record begins with its own size in bytes, which
// must equal sizeof the record, and most records then carry a bit mask
// `flags` that selects the field groups to be read or written (a group whose
// bit is clear is neither read nor written). Status functions return 0 on
// success and -1 on failure and leave the code of a failure in the error
// record (ZRGetErrorInfo); a successful call never clears it. Memory the
// toolkit hands out is freed with ZRFreeMemory.
//
// Until the first ZRInitialize only ZRInitialize, ZRTerminate, ZREqualHandle,
// ZRFreeMemory and the ZR:: functions do anything; every other function
// fails with its error result and records nothing.
//
// The window of a view service is a QWidget (its client area is rect()), a
// device context is a QPainter that paints on a widget or an image, and a
// print bitmap is a QImage (RGB32). A view service paints only when its
// window's paint event calls ZRUpdateView; attribute changes reach the
// screen through ZRInvalidateChangedArea, which schedules a repaint of the
// changed area with QWidget::update.
#pragma once

#include <cstdint>

class QImage;
class QPainter;
class QWidget;

#define ZR_EXPORT __attribute__((visibility("default")))

typedef std::int32_t ZRModelHandle;
typedef std::int32_t ZRElementHandle;
typedef std::int32_t ZRViewServiceHandle;
// Colours: 0x00BBGGRR, red in the low byte.
typedef std::uint32_t ZRColorRef;

// Export ordinals (alphabetical order of the exported names; they stay fixed).
enum ZRExportOrdinal {
    ZR_ORD_Format = 1,                          // ZR::Format
    ZR_ORD_Log = 2,                             // ZR::Log
    ZR_ORD_Trace2 = 3,                          // ZR::Trace2
    ZR_ORD_Trace = 4,                           // ZR::Trace
    ZR_ORD_CreateBitmapImageForPrinting = 5,
    ZR_ORD_CreateViewService = 6,
    ZR_ORD_EqualHandle = 7,
    ZR_ORD_FreeMemory = 8,
    ZR_ORD_GetElementAttributes = 9,
    ZR_ORD_GetErrorInfo = 10,
    ZR_ORD_GetModelInfo = 11,
    ZR_ORD_GetViewInfo = 12,
    ZR_ORD_Initialize = 13,
    ZR_ORD_InvalidateChangedArea = 14,
    ZR_ORD_LoadBVGFile = 15,
    ZR_ORD_RemoveElementHandle = 16,
    ZR_ORD_RemoveModelHandle = 17,
    ZR_ORD_RemoveViewService = 18,
    ZR_ORD_SearchElements = 19,
    ZR_ORD_SetElementAttributes = 20,
    ZR_ORD_SetViewInfo = 21,
    ZR_ORD_Terminate = 22,
    ZR_ORD_UpdateView = 23
};

// Error codes of the error record.
enum ZRErrorCode {
    ZR_ERR_ALREADY_INITIALIZED = 1,
    ZR_ERR_NOT_INITIALIZED = 2,
    ZR_ERR_STREAM = 3,          // the BVG file could not be opened or read
    ZR_ERR_BVG_READ = 4,        // a BVG record could not be read, or a layer refused an element
    ZR_ERR_NO_VIEW = 5,
    ZR_ERR_MAPPING = 6,
    ZR_ERR_ZOOM = 7,
    ZR_ERR_IMAGE = 8,           // an embedded image could not be decoded
    ZR_ERR_ARGUMENT = 9,
    ZR_ERR_NO_ELEMENT = 10,
    ZR_ERR_MODEL_INFO = 11,
    ZR_ERR_INTERNAL = 9998,
    ZR_ERR_VALUE = 9999
};

// A set/value pair of the display attributes.
struct ZRAttributePair {
    std::int32_t set;       // the override applies when not 0
    std::uint32_t value;    // a ZRColorRef, or the font weight (400 normal, 700 bold)
};

struct ZRErrorInfo {
    std::int32_t size;      // written as sizeof(ZRErrorInfo); not checked
    std::int32_t code;
};

enum ZRViewInfoFlags {
    ZR_VIEWINFO_VIEWBOX = 0x1,
    ZR_VIEWINFO_VIEWPORT = 0x2,
    ZR_VIEWINFO_VISIBLE = 0x4,
    ZR_VIEWINFO_CLIENT = 0x8,
    ZR_VIEWINFO_ZOOM = 0x10
};

struct ZRViewInfo {
    std::int32_t size;
    std::uint32_t flags;
    float viewportWidth;    // 0x2
    float viewportHeight;
    float viewBoxX;         // 0x1: effective view box, user units
    float viewBoxY;
    float viewBoxWidth;
    float viewBoxHeight;
    float clientWidth;      // 0x8: client area in pixels
    float clientHeight;
    float visibleX;         // 0x4: visible area, user units
    float visibleY;
    float visibleWidth;
    float visibleHeight;
    float zoom;             // 0x10: percent of the fitted area (100 = all of it)
};

enum ZRDisplayAttributeFlags {
    ZR_DISPLAY_ID = 0x1,
    ZR_DISPLAY_SELECTABLE = 0x2,
    ZR_DISPLAY_SELECTED = 0x4,
    ZR_DISPLAY_HIGHLIGHTED = 0x8,
    ZR_DISPLAY_BOUNDS = 0x10,
    ZR_DISPLAY_TEXT_COLOR = 0x20,
    ZR_DISPLAY_TEXT_BACKGROUND_COLOR = 0x40,
    ZR_DISPLAY_FONT_WEIGHT = 0x80,
    ZR_DISPLAY_LINE_COLOR = 0x100,
    ZR_DISPLAY_FILL_COLOR = 0x200
};

struct ZRDisplayAttributes {
    std::int32_t size;
    std::uint32_t flags;
    char* id;                               // 0x1, get only: a copy, freed with ZRFreeMemory
    std::int32_t selectable;                // 0x2, get only: 1
    std::int32_t selected;                  // 0x4: 1 select, 0 unselect, -1 refused
    std::int32_t highlighted;               // 0x8: as selected
    ZRAttributePair textColor;              // 0x20
    ZRAttributePair textBackgroundColor;    // 0x40
    ZRAttributePair fontWeight;             // 0x80
    ZRAttributePair lineColor;              // 0x100
    ZRAttributePair fillColor;              // 0x200
    std::int32_t boundsLeft;                // 0x10, get only: box of the hit region in the view
    std::int32_t boundsTop;
    std::int32_t boundsRight;
    std::int32_t boundsBottom;
};

enum ZRElementAttributeFlags {
    ZR_ELEMENT_RESERVED = 0x1,
    ZR_ELEMENT_HAS_CHILDREN = 0x2,
    ZR_ELEMENT_KIND = 0x4,
    ZR_ELEMENT_DISPLAY = 0x8
};

struct ZRElementAttributes {
    std::int32_t size;
    std::uint32_t flags;
    std::int32_t reserved;          // 0x1: written as 0
    std::int32_t hasChildren;       // 0x2
    std::int32_t kind;              // 0x4: 1 layer with selectable text, 2 with selectable path
    ZRDisplayAttributes* display;   // 0x8
};

enum ZRSearchKind {
    ZR_SEARCH_POINT = 1,
    ZR_SEARCH_RECTANGLE = 2,
    ZR_SEARCH_ALL = 3
};

struct ZRSearchCriteria {
    std::int32_t size;
    std::int32_t kind;      // 1 at a point, 2 in a rectangle, 3 every selectable layer
    void* area;             // kind 1: i32 x, y; kind 2: i32 left, top, right, bottom (client pixels)
};

enum ZRModelInfoFlags {
    ZR_MODELINFO_VIEWBOX = 0x1,
    ZR_MODELINFO_VIEWPORT = 0x2
};

struct ZRModelInfo {
    std::int32_t size;
    std::uint32_t flags;
    float viewportWidth;    // 0x2
    float viewportHeight;
    float viewBoxX;         // 0x1: effective view box
    float viewBoxY;
    float viewBoxWidth;
    float viewBoxHeight;
};

// Called by a view service with an event code (1 initialised, 2 painted,
// 3 hit regions rebuilt) and the user data; the result is not used.
typedef std::int32_t (*ZRNotifyFunction)(std::int32_t event, std::intptr_t userData);

// Notification events.
enum ZRViewEvent {
    ZR_EVENT_INITIALIZED = 1,
    ZR_EVENT_PAINTED = 2,
    ZR_EVENT_REGIONS_BUILT = 3
};

enum ZRViewServiceOptionFlags {
    ZR_OPTION_FIT_MODE = 0x1,
    ZR_OPTION_NOTIFY = 0x2,
    ZR_OPTION_USER_DATA = 0x4,
    ZR_OPTION_HIGHLIGHT_TEXT_COLOR = 0x8,
    ZR_OPTION_HIGHLIGHT_TEXT_BACKGROUND_COLOR = 0x10,
    ZR_OPTION_REVERSE_TEXT_COLOR = 0x20,
    ZR_OPTION_REVERSE_TEXT_BACKGROUND_COLOR = 0x40,
    ZR_OPTION_HIGHLIGHT_PATH_COLOR = 0x80,
    ZR_OPTION_HIGHLIGHT_FILL_COLOR = 0x100
};

// fitMode 0: the whole illustration, centred in the window; 1: natural size
// (one viewport unit per pixel) from the top-left corner.
struct ZRViewServiceOptions {
    std::int32_t size;                              // not read
    std::uint32_t flags;
    std::int32_t fitMode;                           // 0x1
    ZRColorRef highlightTextColor;                  // 0x8
    ZRColorRef highlightTextBackgroundColor;        // 0x10
    ZRColorRef reverseTextColor;                    // 0x20
    ZRColorRef reverseTextBackgroundColor;          // 0x40
    ZRColorRef highlightPathColor;                  // 0x80
    ZRColorRef highlightFillColor;                  // 0x100
    ZRNotifyFunction notify;                        // 0x2
    std::intptr_t userData;                         // 0x4
};

extern "C" {

// Creates the toolkit's context on the first call; -1 (code 1) when the
// toolkit is initialised already.
ZR_EXPORT std::int32_t ZRInitialize();
// Marks the toolkit uninitialised; handles stay valid. Always 0.
ZR_EXPORT std::int32_t ZRTerminate();
// 0 and the code of the last recorded error; -1 when none is recorded.
ZR_EXPORT std::int32_t ZRGetErrorInfo(ZRErrorInfo* info);
// Reads a BVG file into a new model; its handle, or 0 (code 3, 4, 8 or 9998).
ZR_EXPORT ZRModelHandle ZRLoadBVGFile(const char* path);
// Releases the model (and every element handle of it); -1 (9998) when unknown.
ZR_EXPORT std::int32_t ZRRemoveModelHandle(ZRModelHandle model);
// Viewport and effective view box of a model; -1 (11) on a bad record or handle.
ZR_EXPORT std::int32_t ZRGetModelInfo(ZRModelHandle model, ZRModelInfo* info);
// 1 when the two handles are equal, else 0.
ZR_EXPORT std::int32_t ZREqualHandle(std::int32_t a, std::int32_t b);
// Frees memory the toolkit handed out; null is ignored.
ZR_EXPORT void ZRFreeMemory(void* memory);

// A view service that shows the model in the window (the model must outlive
// it); 0 when the handle names no BVG model. options may leave every bit
// clear: the colours then come from the toolkit profile.
ZR_EXPORT ZRViewServiceHandle ZRCreateViewService(QWidget* window, ZRModelHandle model,
                                                  const ZRViewServiceOptions* options);
// Destroys the view service and the hit regions it kept on the model's
// elements; -1 (9998) when the handle is unknown, (5) when it names no view.
ZR_EXPORT std::int32_t ZRRemoveViewService(ZRViewServiceHandle view);
// Paints the view into dc, normally the painter of the window's paint event
// (or of an image); fits the illustration into the window on the first call.
// -1 (5, 6) on failure.
ZR_EXPORT std::int32_t ZRUpdateView(ZRViewServiceHandle view, QPainter* dc);
// Schedules the repaint of the window area of the elements whose attributes
// changed; the next ZRUpdateView draws only there. -1 (5, 6) on failure.
ZR_EXPORT std::int32_t ZRInvalidateChangedArea(ZRViewServiceHandle view);
// Sets the visible area (0x4) or the zoom (0x10, keeping the centre); both
// bits, or a bad record: -1 (9); zoom <= 0: -1 (7).
ZR_EXPORT std::int32_t ZRSetViewInfo(ZRViewServiceHandle view, const ZRViewInfo* info);
// Copies the groups the caller's flags name (size set to 60, flags kept);
// -1 before the first paint or on a bad record.
ZR_EXPORT std::int32_t ZRGetViewInfo(ZRViewServiceHandle view, ZRViewInfo* info);
// The selectable layers at a point, in a rectangle (client pixels) or all of
// them, topmost first (in drawing order for kind 3). count receives their
// number and, when it is not 0, handles a new array (ZRFreeMemory); every
// handle found adds one reference (ZRRemoveElementHandle gives it back).
ZR_EXPORT std::int32_t ZRSearchElements(ZRViewServiceHandle view, const ZRSearchCriteria* criteria,
                                        std::uint32_t* count, ZRElementHandle** handles);
// Applies the display groups of attributes->display to each selectable
// layer in turn (view is not used); mark the view with
// ZRInvalidateChangedArea afterwards.
ZR_EXPORT std::int32_t ZRSetElementAttributes(ZRViewServiceHandle view, std::uint32_t count,
                                              const ZRElementHandle* handles,
                                              const ZRElementAttributes* attributes);
// Reads the groups the flags name; the id is a new copy (ZRFreeMemory), the
// bounds are the layer's box in that view, in model units.
ZR_EXPORT std::int32_t ZRGetElementAttributes(ZRViewServiceHandle view, ZRElementHandle element,
                                              ZRElementAttributes* attributes);
// Gives one reference of each non-zero handle back; always 0 once initialised.
ZR_EXPORT std::int32_t ZRRemoveElementHandle(ZRViewServiceHandle view, std::uint32_t count,
                                             const ZRElementHandle* handles);
// Renders the whole illustration at its natural size (the viewport, one
// pixel per viewport unit) into *bitmap, at the resolution of dc (which may
// be null: 96 dpi). -1 (5, 6, 9) on failure.
ZR_EXPORT std::int32_t ZRCreateBitmapImageForPrinting(ZRViewServiceHandle view, QPainter* dc, QImage* bitmap);

} // extern "C"

namespace ZR {
// Appends a time-stamped line to "log.txt" in the current directory.
ZR_EXPORT void Log(const char* format, ...);
// Formats into one static buffer of the library; valid until the next call.
ZR_EXPORT const char* Format(const char* format, ...);
// Sends a text to the debugger output (standard error here).
ZR_EXPORT void Trace(const char* format, ...);
// As Trace, behind "ZR: ", when enabled is not 0 and level is 0 or less.
ZR_EXPORT void Trace2(int enabled, int level, const char* format, ...);
} // namespace ZR
