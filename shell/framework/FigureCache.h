// The process-wide cache of part names by part-name code, in front of the
// part-name search library. Failed look-ups are not cached. The names are
// dropped when the library's own cache was emptied since they were stored
// (the part-name file replaced).
#pragma once

#include <QMap>
#include <QString>
#include <functional>

class CFigureCache {
public:
    static CFigureCache* instance();
    static void deleteInstance();

    // The name of the code: from the cache, or from the search library
    // (stored on success). False, and name "", when the library fails.
    bool lookup(const QString& code, QString* name);
    void clear();
    int size() const { return int(m_names.size()); }

    // The part-name look-up (QEM_GetHinmei of qem_src2, bound on first
    // use); a test can put its own in place (empty restores the library).
    using Lookup = std::function<bool(const QString& code, QString& name)>;
    static void setLookup(Lookup lookup);

private:
    CFigureCache() = default;
    QMap<QString, QString> m_names;
    int m_generation = -1;   // of the library's cache when m_names was filled
};
