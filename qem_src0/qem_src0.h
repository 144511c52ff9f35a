// qem_src0: the base of the search libraries.
//
// Holds the process-wide error record through which the search libraries
// report that there is no data of a kind, exports the data-file table's
// look-ups of master and index file names (with its own FileSettings object
// and its own settings object of ./DOZIRO.INI, made on the first look-up),
// and offers close-all and settings reload for the viewer and the
// maintenance programs.
//
// All exports are C functions (C calling convention). QString arguments are
// passed by value, results through a pointer to a QString that the export
// fills. The programs bind the exports by ordinal, so the ordinals are part
// of the interface and stay fixed:
//
//   ordinal  export
//   57       QEM_GetErrorStatus
//   65       QEM_AllCloseHandle
//   66       QEM_ReloadEnvSettings
//   79       QEM_SetErrorStatus
//   80       file_settings_getmstfilename
//   81       file_settings_getIDXfilename
//   82       file_settings_getmstfilename2
//   83       file_settings_getIDXfilename2
//   84       file_settings_getFCDmstfilename
//   85       file_settings_getFCDIDXmstfilename
//   92       q2memLen        (data word)
//   93       q2memI          (data word)
//   94       memTQSTRPBuf    (data word)
//   95       file_settings_getArea
//
// The error record holds one error at a time: every setting overwrites it,
// every reading clears it, so a caller reads it once, right after the call
// that may have set it. Code 1000 means that the data file of the wanted
// kind is not set up (no master file name) and is treated as "no data".
// Every other failure of a look-up is thrown as QEM_Exception (QemException.h)
// out of the export and reaches the calling program's handler.
//
// The standard call frame of a QEM_ look-up is QemLookup.h.
#pragma once

#include <QString>

#define QEM_SRC0_EXPORT __attribute__((visibility("default")))

enum QemSrc0Ordinal {
    QEM_ORD_GetErrorStatus = 57,
    QEM_ORD_AllCloseHandle = 65,
    QEM_ORD_ReloadEnvSettings = 66,
    QEM_ORD_SetErrorStatus = 79,
    QEM_ORD_getmstfilename = 80,
    QEM_ORD_getIDXfilename = 81,
    QEM_ORD_getmstfilename2 = 82,
    QEM_ORD_getIDXfilename2 = 83,
    QEM_ORD_getFCDmstfilename = 84,
    QEM_ORD_getFCDIDXmstfilename = 85,
    QEM_ORD_q2memLen = 92,
    QEM_ORD_q2memI = 93,
    QEM_ORD_memTQSTRPBuf = 94,
    QEM_ORD_getArea = 95
};

// Error codes of the record.
enum QemErrorCode {
    QEM_OK = 0,
    QEM_NOT_AVAILABLE = 1000   // the data file of the wanted kind is not set up
};

// The process-wide error record; members in this order.
struct QEM_ErrorStatus {
    QString text;     // text given by the setter (the search libraries give "")
    int code = 0;     // 0 none, 1000 not set up, other values as the setter gives them
    int detail = 0;   // detail given by the setter (the search libraries give 0)
};

extern "C" {

// 57: returns the code; *detail = detail, *source = ".\srch001" (always
// this library's name), *text = text; then the record is empty again.
QEM_SRC0_EXPORT int QEM_GetErrorStatus(int* detail, QString* source, QString* text);
// 79: stores the three values.
QEM_SRC0_EXPORT void QEM_SetErrorStatus(int code, int detail, QString text);
// 65: closes every file of the data-file engine (Cd_AllCloseHandle).
QEM_SRC0_EXPORT void QEM_AllCloseHandle();
// 66: re-reads this library's DOZIRO.INI when its settings object exists
// (DOZIRO.INI may have changed while a started program ran).
QEM_SRC0_EXPORT void QEM_ReloadEnvSettings();

// 80 / 81: master file path / index file stem of the data-file id kind;
// "" when that kind is not set up. catalogue "NO-reqCDROM" never asks for
// the data CD. The first look-up throws QEM_Exception 555 when ./DOZIRO.INI
// is missing.
QEM_SRC0_EXPORT void file_settings_getmstfilename(QString* result, QString kind, QString catalogue,
                                                  QString component);
QEM_SRC0_EXPORT void file_settings_getIDXfilename(QString* result, QString kind, QString catalogue,
                                                  QString component);
// 82 / 83: as 80 / 81 with a language code ("" = [ENVSET] DataLANG).
QEM_SRC0_EXPORT void file_settings_getmstfilename2(QString* result, QString kind, QString catalogue,
                                                   QString component, QString language);
QEM_SRC0_EXPORT void file_settings_getIDXfilename2(QString* result, QString kind, QString catalogue,
                                                   QString component, QString language);
// 84 / 85: frame-number data "F072": stem + ".DAT" / stem + ".IA" in the
// frame-number folder of the component ("F1" when empty).
QEM_SRC0_EXPORT void file_settings_getFCDmstfilename(QString* result, QString kind, QString stem,
                                                     QString component);
QEM_SRC0_EXPORT void file_settings_getFCDIDXmstfilename(QString* result, QString kind, QString stem,
                                                        QString component);
// 95: by [ENVSET] CDAreaVer 1 ... 4: *areaFolder "EU/", "GR/", "US/", "JP/"
// and *message the text of "MB0000020" ... "MB0000023".
QEM_SRC0_EXPORT void file_settings_getArea(QString* message, QString* areaFolder);

// 92, 93, 94: exported data words, zero at load; nothing uses them.
QEM_SRC0_EXPORT extern int q2memLen;
QEM_SRC0_EXPORT extern int q2memI;
QEM_SRC0_EXPORT extern int memTQSTRPBuf;

} // extern "C"
