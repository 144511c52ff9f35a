/*
 * Gathers the new contents of several files, one FileReplacement for each successful add(), and
 * hands them to a single commit. The first error is kept and blocks what follows: add() refuses
 * and commit() only cancels. A group serves once, because both commit() and cancel() set m_done.
 */
#include "FileGroup.h"

#include "FileWrite.h"

#include <QList>

#include <cerrno>
#include <cstring>

namespace kaldor {

FileGroupReplacement::FileGroupReplacement() = default;

FileGroupReplacement::~FileGroupReplacement() { cancel(); }

void FileGroupReplacement::failAt(const QString& target, const QString& step, int error)
{
    // Keeps the first cause; later failures are often only its results.
    if (m_error != 0)
        return;
    // A zero would make ok() report success after a failure.
    m_error = error ? error : EIO;
    m_step = step;
    m_failedTarget = target;
}

void FileGroupReplacement::fail(const QString& target, int error, const char* step)
{
    failAt(target, QLatin1String(step), error);
}

bool FileGroupReplacement::add(const QString& target, const QByteArray& bytes)
{
    if (m_done || !ok())
        return false;
    auto file = std::make_unique<FileReplacement>(target);
    file->write(bytes);
    if (!file->ok()) {
        failAt(target, file->step(), file->error());
        return false;
    }
    m_files.push_back(std::move(file));
    return true;
}

bool FileGroupReplacement::commit()
{
    if (m_done)
        return false;
    if (!ok()) {
        cancel();
        return false;
    }
    QList<FileReplacement*> all;
    for (const auto& f : m_files)
        all << f.get();
    // Set before the attempt, so a second commit() returns false whether this one works or not.
    m_done = true;
    if (FileReplacement::commitTogether(all))
        return true;
    for (const FileReplacement* f : all)
        if (f->error() != 0) {
            failAt(f->target(), f->step(), f->error());
            break;
        }
    failAt(QString(), QStringLiteral("commit"), EIO);   // (when none told why)
    return false;
}

void FileGroupReplacement::cancel()
{
    m_files.clear();   // each one cancels what it did not commit
    m_done = true;
}

QString FileGroupReplacement::errorText() const
{
    if (m_error == 0)
        return QString();
    return QStringLiteral("%1: %2 failed: %3").arg(m_failedTarget, m_step, QString::fromLocal8Bit(std::strerror(m_error)));
}

} // namespace kaldor
