// The screens of the reception program qem_mbox and the restore program
// qem_back, shown in this process after kmain's: each on a small
// installation of its own (a receiver box, a data drive and a CD drive),
// through the program's own screen factory and tables.
#pragma once

#include <QString>
#include <QStringList>

// Writes <screen id>.png into out for every screen of those programs that
// wanted names (all when empty); the number of screens not reached.
int tourReceptionPrograms(const QString& out, const QStringList& wanted);
