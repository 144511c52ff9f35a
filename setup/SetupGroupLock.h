// The busy mark of the group-code set-up: "groupsetup.loc" in the group
// folder, which several PCs may share. The set-up menu of every PC refuses
// the group-code screen while the file exists.
//
// The file is created in one step (O_CREAT | O_EXCL), so that of two PCs
// opening the screen at once only one gets it, and it holds the host name
// and the process id of its creator. A mark left behind by a process of
// this host that no longer runs is taken over; a mark of another host is
// never touched (its process cannot be checked from here). Note that the
// exclusive create is atomic on local file systems and on NFS 3 and later,
// but not on every network file system.
//
// The mark this process holds is removed when the screen is left, and at
// the end of the process on every way out (a fatal error included).
#pragma once

#include <QString>

namespace GroupSetupLock {

// Creates the mark at path; a stale mark of this host is replaced. False
// when another live holder has it or the file cannot be created.
bool acquire(const QString& path);
// Removes the mark this process created (nothing when it holds none).
void release();
// The path of the mark this process holds; "" when none.
QString heldPath();
// True when the file names this host and a process that no longer runs.
bool isStale(const QString& path);
// The text written into a mark: "<host> <pid>\n".
QByteArray ownerText();

} // namespace GroupSetupLock
