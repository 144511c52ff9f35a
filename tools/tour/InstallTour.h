// The installer qeminstall and the program updater binrefresh, shown in
// this process after the other programs: the installer's splash window and
// every page of its wizard, walked with clicks on a small installation
// medium, and binrefresh's update dialog of a client one version behind.
#pragma once

#include "ProgramTour.h"

// The ids the installer has pictures of: "G91300" (the splash window) and
// "G91310_<page>" for each page of the wizard.
QStringList installerScreens();

// Writes the pictures of one package (the overseas one in English, its
// files named "<id>_EU.png"); the number of pages or dialogs not reached.
int tourInstallerAndUpdater(const QString& out, bool domestic, const Reached& reached);
