// The screens of the reception program qem_mbox and the restore program
// qem_back, shown in this process after kmain's: each on a small
// installation of its own (a receiver box, a data drive and a CD drive),
// through the program's own screen factory and tables.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Told the program and the screen id of every picture written.
using Reached = std::function<void(const QString& program, const QString& id)>;

// Writes <screen id><suffix>.png into out for every screen of those
// programs that wanted names (all when empty); the number of screens not
// reached. The programs run in the screen language given; with visit set
// each screen's window goes to it instead of a file (false counts as not
// reached). The help display opens from the screen before it, as its menu
// item opens it.
int tourReceptionPrograms(const QString& out, const QStringList& wanted, const QString& language = QStringLiteral("02"),
                          const std::function<bool(const QString& id, QWidget* window)>& visit = {},
                          const QString& suffix = QString(), const Reached& reached = {});
