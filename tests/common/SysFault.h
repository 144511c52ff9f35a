// The suite's fault library (tests/sysfault/sysfault.c) from a test: it makes
// the calls that change the disk fail beneath a program, whatever layer of
// the program makes them. A program started by the test gets it through its
// environment (withSysFault); a test program registered with
// kaldor_add_gtest(... SYSFAULT) runs with it loaded and sets the fault in
// its own process (SysFaultInProcess). Header-only.
//
// A fault is "<call>#<n>[+]:<error>[@<folder>]": the n-th call of that kind
// below the folder fails with that error, or with "+" every one from the
// n-th on (a drive that stays full). The calls: write, pwrite, writev,
// copy_file_range, sendfile, ftruncate, fsync, fdatasync, close, rename,
// link, unlink, rmdir, mkdir, create (an open that may create a file) and
// any (all of them counted together).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <dlfcn.h>

#ifndef KALDOR_SYSFAULT_LIBRARY
#error "the test program needs kaldor_add_gtest(... SYSFAULT)"
#endif

namespace kaldor::test {

inline QString sysFaultLibrary()
{
    return QStringLiteral(KALDOR_SYSFAULT_LIBRARY);
}

// The kinds of call that change the disk, as the library names them.
inline QStringList sysFaultCalls()
{
    return {QStringLiteral("write"), QStringLiteral("pwrite"), QStringLiteral("writev"),
            QStringLiteral("copy_file_range"), QStringLiteral("sendfile"), QStringLiteral("ftruncate"),
            QStringLiteral("fsync"), QStringLiteral("fdatasync"), QStringLiteral("close"),
            QStringLiteral("rename"), QStringLiteral("link"), QStringLiteral("unlink"),
            QStringLiteral("rmdir"), QStringLiteral("mkdir"), QStringLiteral("create")};
}

// The error a loop that fails each kind of call in turn gives a call of
// that kind: a broken drive for the flushes and the closes (where a drive
// reports what it could not write), a read-only one for the changes of
// names, a full one for everything that fills the drive.
inline const char* sysFaultErrorFor(const QString& call)
{
    if (call == QLatin1String("fsync") || call == QLatin1String("fdatasync") || call == QLatin1String("close"))
        return "EIO";
    if (call == QLatin1String("rename") || call == QLatin1String("link") || call == QLatin1String("unlink")
        || call == QLatin1String("rmdir"))
        return "EROFS";
    return "ENOSPC";
}

inline QString sysFault(const QString& call, int nth, const QString& error, const QString& folder,
                        bool onward = false)
{
    return call + QLatin1Char('#') + QString::number(nth) + (onward ? QStringLiteral("+") : QString())
           + QLatin1Char(':') + error + QLatin1Char('@') + folder;
}

// The environment of a program that runs with the fault (an empty fault:
// counts only, into countFile when given). program limits it to the
// processes of that program.
inline QProcessEnvironment withSysFault(QProcessEnvironment env, const QString& fault,
                                        const QString& countFile = QString(),
                                        const QString& program = QString())
{
    env.insert(QStringLiteral("LD_PRELOAD"), sysFaultLibrary());
    env.insert(QStringLiteral("KALDOR_SYSFAULT"), fault);
    if (countFile.isEmpty())
        env.remove(QStringLiteral("KALDOR_SYSFAULT_COUNT"));
    else
        env.insert(QStringLiteral("KALDOR_SYSFAULT_COUNT"), countFile);
    if (program.isEmpty())
        env.remove(QStringLiteral("KALDOR_SYSFAULT_PROGRAM"));
    else
        env.insert(QStringLiteral("KALDOR_SYSFAULT_PROGRAM"), program);
    // The sanitizers' runtime wants to come first; beneath it the library
    // still sees every call.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.contains(QLatin1String("verify_asan_link_order")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("verify_asan_link_order=0"));
    return env;
}

// What a count file holds: the calls of each kind that the processes of
// program (all processes when empty) made below the folder.
inline QMap<QString, long> sysFaultCounts(const QString& countFile, const QString& program = QString())
{
    QMap<QString, long> counts;
    QFile f(countFile);
    if (!f.open(QIODevice::ReadOnly))
        return counts;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3 || (!program.isEmpty() && QString::fromUtf8(parts[0]) != program))
            continue;
        counts[QString::fromUtf8(parts[1])] += parts[2].toLong();
    }
    return counts;
}

// Which of count calls a loop fails: every one up to limit, else the first,
// the last and a spread between them.
inline QList<int> sysFaultPlaces(long count, int limit = 8)
{
    QList<int> places;
    if (count <= 0)
        return places;
    if (count <= limit) {
        for (int i = 1; i <= count; ++i)
            places << i;
        return places;
    }
    for (int i = 0; i < limit; ++i) {
        const int n = int(1 + (count - 1) * i / (limit - 1));
        if (places.isEmpty() || places.last() != n)
            places << n;
    }
    return places;
}

// The faults of a loop that fails each kind of call of a clean run's
// counts in turn: "<call>#<n>:<error>@<folder>" for each place that
// sysFaultPlaces(count, limit) chooses, and with onward also "#<n>+" for
// the kinds named there (a drive that fails from that call on).
inline QStringList sysFaultSpecs(const QMap<QString, long>& counts, const QString& error, const QString& folder,
                                 int limit = 8, const QStringList& onward = QStringList())
{
    QStringList specs;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        for (const int n : sysFaultPlaces(it.value(), limit)) {
            specs << sysFault(it.key(), n, error, folder);
            if (onward.contains(it.key()))
                specs << sysFault(it.key(), n, error, folder, true);
        }
    return specs;
}

// The kinds of call that changes the disk a clean run makes most often
// (the writes, flushes, renames and file creations).
inline QStringList sysFaultMainCalls()
{
    return {QStringLiteral("write"), QStringLiteral("fsync"), QStringLiteral("rename"), QStringLiteral("create")};
}

// The fault in the test's own process (kaldor_add_gtest(... SYSFAULT)
// preloads the library there).
class SysFaultInProcess {
public:
    SysFaultInProcess()
    {
        m_set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "kaldor_sysfault_set"));
        m_hit = reinterpret_cast<Hit>(dlsym(RTLD_DEFAULT, "kaldor_sysfault_hit"));
        m_count = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "kaldor_sysfault_count"));
    }
    ~SysFaultInProcess() { clear(); }
    SysFaultInProcess(const SysFaultInProcess&) = delete;
    SysFaultInProcess& operator=(const SysFaultInProcess&) = delete;

    bool loaded() const { return m_set && m_hit && m_count; }
    // Sets the fault (or "@<folder>" to count only) and starts counting
    // anew; descriptors opened before do not count.
    bool set(const QString& fault) { return loaded() && m_set(fault.toUtf8().constData()) == 0; }
    void clear()
    {
        if (m_set)
            m_set(nullptr);
    }
    bool hit() const { return loaded() && m_hit() != 0; }
    long count(const QString& call) const { return loaded() ? m_count(call.toUtf8().constData()) : -1; }
    // The counts of the calls named since the last set() (the kinds made).
    QMap<QString, long> counts(const QStringList& calls = sysFaultCalls()) const
    {
        QMap<QString, long> out;
        for (const QString& call : calls)
            if (count(call) > 0)
                out[call] = count(call);
        return out;
    }

private:
    using Set = int (*)(const char*);
    using Hit = int (*)();
    using Count = long (*)(const char*);
    Set m_set = nullptr;
    Hit m_hit = nullptr;
    Count m_count = nullptr;
};

} // namespace kaldor::test
