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

// The index level files that the engine reads for the stem: NAME.IA1 and
// on, as long as they follow one another. A level found under its name
// means the next one is looked for under its name only (the path
// resolver reads the folder); false when the first level is missing.
bool levelStates(const QString& stem, QList<kaldor::FileState>* states)
{
    states->clear();
    if (stem.isEmpty())
        return true;
    bool asNamed = true;
    for (int level = 1; level <= CHinmeiCache::kMaxLevels; ++level) {
        const QString file = stem + QChar(u'0' + level);
        kaldor::FileState state;
        if (stateAt(file, &state)) {
            states->append(state);
            continue;
        }
        if ((level == 1 || !asNamed) && stateAt(kaldor::resolvePath(file), &state)) {
            asNamed = false;
            states->append(state);
            continue;
        }
        break;
    }
    return !states->isEmpty();
}

// The look-up of QEM_GetHinmei3 that also tells whether its files could be
// read: *unread is set when the data file or the index could not be opened
// (the name is then empty).
bool readName(const QString& code, QString& name, QString& master, QString& index, bool* unread)
{
    *unread = false;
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
        *unread = true;
        return true;
    }
    search.release();
    qem::throwLookup(rc, kSource, __LINE__);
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
    m_index.clear();
    m_file.clear();
    m_stem.clear();
    m_state = kaldor::FileState();
    m_levels.clear();
}

void CHinmeiCache::follow(const QString& master, const QString& index)
{
    if (master != m_master || index != m_index) {
        const QString file = QDir::cleanPath(QDir::current().absoluteFilePath(kaldor::resolvePath(master)));
        const QString stem =
            index.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(kaldor::resolvePath(index)));
        if (file != m_file || stem != m_stem) {
            ++m_generation;
            m_names.clear();
            m_state = kaldor::FileState();
            m_levels.clear();
        }
        m_master = master;
        m_index = index;
        m_file = file;
        m_stem = stem;
    }
    // Taken before the files are read: a change while they are read is
    // seen by the next look-up. The data file and its index levels go
    // together: a delivery unpacks them one after the other, and names read
    // while one of them was old are as stale as the file. While one is
    // missing the names read from them stay.
    kaldor::FileState now;
    QList<kaldor::FileState> levels;
    if (partNameFileState(m_file, &now) && levelStates(m_stem, &levels) && (now != m_state || levels != m_levels)) {
        ++m_generation;
        m_names.clear();
        m_state = now;
        m_levels = levels;
    }
}

int CHinmeiCache::generation(const QString& master, const QString& index)
{
    if (!master.isEmpty())
        follow(master, index);
    return m_generation;
}

bool CHinmeiCache::lookup(const QString& code, QString& name, const QString& master, const QString& index)
{
    follow(master, index);
    try {
        const auto it = m_names.constFind(code);
        if (it != m_names.constEnd()) {
            name = it.value();
            return true;
        }
        QString found;
        QString m = master;
        QString i = index;
        bool unread = false;
        if (readName(code, found, m, i, &unread)) {
            // A look-up that could not open its files found nothing: the
            // name is blank now and read again on the next look-up. The
            // generation moves on, so that a cache in front does not keep
            // it either.
            if (unread)
                ++m_generation;
            else
                m_names.insert(code, found);
            name = found;
            return true;
        }
        name = QString();
        return false;
    } catch (...) {
        name = QString();
        ++m_generation;
        return true;
    }
}

extern "C" {

bool QEM_GetHinmei3(const QString& code, QString& name, QString& master, QString& index)
{
    bool unread = false;
    return readName(code, name, master, index, &unread);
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
    return CHinmeiCache::instance().generation(master, index);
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
