// The application's settings object: the one long-lived CEnvSettings of
// DOZIRO.INI in the program folder.
#pragma once

class CEnvSettings;

// The object set with setAppSettings(); without one, an object of
// ./DOZIRO.INI of the working folder, made on first use and owned here.
CEnvSettings& appSettings();
// The application controller hands over the object it made (it keeps the
// ownership; pass nullptr before deleting it). A self-made object is deleted.
void setAppSettings(CEnvSettings* settings);
// True when an object was set or made.
bool hasAppSettings();
