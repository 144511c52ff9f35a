// The screen framework's access to the environment settings of DOZIRO.INI
// (the application's one CEnvSettings object).
#pragma once

#include "EnvSettings.h"

#include <QString>

class FileSettings;

namespace ShellEnv {

// The application's settings object; null before the application
// controller opened it and after its end.
CEnvSettings* settings();
// Makes settings the application's settings object and takes it over: the
// object set before is deleted (null just deletes it). The application
// controller sets the object it opened and clears it at its end; whoever
// sets one of its own hands it over and does not delete it.
void setSettings(CEnvSettings* settings);
// [section] key of the application's settings; "" without settings.
QString value(const QString& key, const QString& section);
// True unless [ENVSET] PkgKBN is "1" (also true without settings).
bool isDomesticPackage();
// Stores the value (the settings rewrite their file); their result.
int setValue(const QString& key, const QString& value, const QString& section, int flag);
// Stores the values in one rewrite of the file (CEnvSettings::setValues);
// false when they are not all written (nothing is), or without settings.
bool setValues(const QList<CEnvSettings::KeyValue>& values);

// Opens an ini file as environment settings; *missing tells whether the
// file was missing or unreadable.
CEnvSettings* open(const QString& path, bool* missing);
// The process-wide services the application controller makes and deletes.
void makeFileSettings();
void deleteFileSettings();
// The process-wide data-file table (null before the application controller).
FileSettings* fileSettings();
void deleteCommonData();

} // namespace ShellEnv
