// System information for the error log's information block.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kaldor {

// "model name" of /proc/cpuinfo ("" when unreadable).
QString processorName();
// Architecture, family, model, stepping and vendor of the first processor
// ("x86_64 Family 6 Model 158 Stepping 10, GenuineIntel"; "" when unreadable).
QString processorIdentifier();

struct MemoryInfo {
    bool valid = false;
    quint64 totalPhysical = 0, availablePhysical = 0;   // bytes
    quint64 totalSwap = 0, availableSwap = 0;
    quint64 totalVirtual = 0, availableVirtual = 0;      // physical + swap
    int load = 0;                                        // percent of physical memory in use
};
MemoryInfo memoryInfo();   // from /proc/meminfo

// Operating system name ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-...").
QString osName();

// Free (available to this user) and total bytes of the file system holding
// path; false, and both 0, when it cannot be asked.
bool diskSpace(const QString& path, quint64* freeBytes, quint64* totalBytes);

} // namespace kaldor
