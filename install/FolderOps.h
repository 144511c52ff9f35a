// Folder-tree operations of the installer. Paths may be in Windows form
// ("C:/kaldor"); they go through the drive table. Symbolic links are never
// followed: copying leaves them out, removal removes the link itself.
#pragma once

#include <QString>

// Copies the tree (existing files replaced, permissions kept). Fails when
// the source is missing, the destination's drive does not exist, or a copy fails.
bool copyDirectory(const QString& source, const QString& destination);
// Removes the tree and the folder itself; true when the folder is gone.
bool removeDirectory(const QString& folder);
// Adds the owner's write permission to every file and folder of the tree
// (read and execute stay as they are). Below an installation root
// ("C:/kaldor", one "/"), the catalogue data folder "qemdata" is left alone.
bool makeDirectoryWritable(const QString& folder);
