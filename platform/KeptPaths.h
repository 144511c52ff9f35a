// resolvePath() with its answers kept, for the look-ups of data files that
// ask for the same names over and over.
#pragma once

#include <QString>

namespace kaldor {

// A kept answer is given again after one stat(2) of it shows that it still
// holds: the entry is still there, or a name that was missing is still
// missing under the name the resolver gave; otherwise the path is resolved
// afresh. The answers are forgotten when the drive table or the program
// folder changes and by forgetResolvedPaths(); a relative path is kept per
// working folder. *exists (when given): whether something exists at the
// answer (links followed), as QFileInfo::exists() would say.
QString resolvePathKept(const QString& path, bool* exists = nullptr);

// Forgets every kept answer of resolvePathKept(): for the events after which
// a name may resolve differently although the answer still holds (a data
// set installed or changed by another program, a data disc asked for, a
// name that appears in another case than the one first found).
void forgetResolvedPaths();

} // namespace kaldor
