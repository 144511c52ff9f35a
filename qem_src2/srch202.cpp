// Part names of part-name codes: the name cache, the look-up through it,
// and the direct look-ups of the part-name file.
#include "CHinmeiCache.h"
#include "StepSearch.h"
#include "qem_src2.h"

#include "qem_src0.h"

#include <Paths.h>

#include <QDir>
#include <QFile>

namespace {

const char kSource[] = ".\\srch202";

constexpr int kRecord = 66;
constexpr int kCodeBytes = 6;
constexpr int kNameOffset = 6;
constexpr int kNameBytes = 60;
constexpr int kFirstRecords = 100;   // 6,600 bytes, and as much again at each 5013

void partNameFiles(QString* master, QString* index, const QString& language, bool withLanguage)
{
    if (withLanguage) {
        file_settings_getmstfilename2(master, QStringLiteral("F008"), QString(), QString(), language);
        if (!master->isEmpty())
            file_settings_getIDXfilename2(index, QStringLiteral("F008"), QString(), QString(), language);
    } else {
        file_settings_getmstfilename(master, QStringLiteral("F008"), QString(), QString());
        if (!master->isEmpty())
            file_settings_getIDXfilename(index, QStringLiteral("F008"), QString(), QString());
    }
}

bool stateAt(const QString& path, kaldor::FileState* state)
{
    return kaldor::fileStateAt(QFile::encodeName(path).constData(), state);
}

// The state of the part-name file that a look-up of file (absolute) reads:
// the file itself, or its enciphered form when only that is there. False
// when neither is.
bool partNameFileState(const QString& file, kaldor::FileState* state)
{
    if (stateAt(file, state))
        return true;
    // Not under the spelling found before: the file may have come back
    // under another case, or as its enciphered form only.
    if (stateAt(kaldor::resolvePath(file), state))
        return true;
    return file.size() > 3 && stateAt(kaldor::resolvePath(file.left(file.size() - 3) + QStringLiteral("ACD")), state);
}

} // namespace

CHinmeiCache& CHinmeiCache::instance()
{
    static CHinmeiCache* cache = new CHinmeiCache;   // lives until the process ends
    return *cache;
}

void CHinmeiCache::clear()
{
    ++m_generation;
    m_names.clear();
    m_master.clear();
    m_file.clear();
    m_state = kaldor::FileState();
}

void CHinmeiCache::follow(const QString& master)
{
    if (master != m_master) {
        const QString file = QDir::cleanPath(QDir::current().absoluteFilePath(kaldor::resolvePath(master)));
        if (file != m_file) {
            ++m_generation;
            m_names.clear();
            m_state = kaldor::FileState();
        }
        m_master = master;
        m_file = file;
    }
    // Taken before the file is read: a change while it is read is seen
    // by the next look-up.
    kaldor::FileState now;
    if (partNameFileState(m_file, &now) && now != m_state) {
        ++m_generation;
        m_names.clear();
        m_state = now;
    }
}

int CHinmeiCache::generation(const QString& master)
{
    if (!master.isEmpty())
        follow(master);
    return m_generation;
}

bool CHinmeiCache::lookup(const QString& code, QString& name, const QString& master, const QString& index)
{
    follow(master);
    try {
        const auto it = m_names.constFind(code);
        if (it != m_names.constEnd()) {
            name = it.value();
            return true;
        }
        QString found;
        QString m = master;
        QString i = index;
        if (QEM_GetHinmei3(code, found, m, i)) {
            m_names.insert(code, found);
            name = found;
            return true;
        }
        name = QString();
        return false;
    } catch (...) {
        name = QString();
        return true;
    }
}

extern "C" {

bool QEM_GetHinmei3(const QString& code, QString& name, QString& master, QString& index)
{
    if (master.isEmpty()) {
        master.clear();
        index.clear();
        partNameFiles(&master, &index, QString(), false);
    }
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }

    qem::StepSearch search(kSource);
    search.setFiles(master, index);
    search.setLayout(kRecord, 0, kCodeBytes);
    search.setKey(qem::fixedKey(code, kCodeBytes));
    const int rc = search.run(kFirstRecords, kFirstRecords, __LINE__);
    if (rc == CD_OK) {
        if (search.count() > 0)
            name = kaldor::decode8(qem::cString(search.record(0) + kNameOffset, kNameBytes)).left(kNameBytes);
        return true;
    }
    if (rc == CD_E_DATA_OPEN || rc == CD_E_INDEX_OPEN) {
        name = QString();
        return true;
    }
    search.release();
    qem::throwLookup(rc, kSource, __LINE__);
}

bool QEM_GetHinmei(const QString& code, QString& name)
{
    QString master, index;
    partNameFiles(&master, &index, QString(), false);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    return CHinmeiCache::instance().lookup(QString(code), name, master, index);
}

void QEM_GetHinmeiClear()
{
    CHinmeiCache::instance().clear();
}

int QEM_GetHinmeiGeneration()
{
    QString master, index;
    partNameFiles(&master, &index, QString(), false);
    return CHinmeiCache::instance().generation(master);
}

bool QEM_GetHinmei2(const QString& code, QString& name, const QString& language)
{
    QString master, index;
    partNameFiles(&master, &index, language, true);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    return QEM_GetHinmei3(code, name, master, index);
}

} // extern "C"
