// The process-wide cache of part names behind QEM_GetHinmei.
//
// Maps a code text, exactly as the caller passed it (not stripped, not
// padded), to the name found for it; a code that the file lacks is cached as
// an empty name. Screens and the other search libraries ask for the name of
// every part they show, so repeated codes are answered without reading the
// data files.
//
// The cache remembers the part-name file it was filled from. When the
// data-file table names another file (another data language, another data
// set, a reloaded DOZIRO.INI that moved the data), the cache is emptied
// before the look-up, so that names of the old file are never answered for
// the new one; another spelling of the same file (the local data folder or
// the data set's folder) keeps it. QEM_GetHinmeiClear empties it as well.
//
// It also keeps the state of the files it read (device, inode, size,
// modification and change time of the data file, or of its enciphered form
// when only that is there, and of each index level) and looks at them once
// per look-up: a delivery that replaced one of them or rewrote it in place
// empties the cache, so that no superseded name is answered; while the data
// file or its index is missing the names read from them stay. A look-up
// that could not open the data file or its index answers an empty name and
// keeps nothing, so that the name is read once the files are back.
//
// Created on first use, never destroyed. One GUI thread calls it; no locks.
#pragma once

#include "qem_src2.h"

#include <FileState.h>

#include <QList>
#include <QMap>
#include <QString>

class QEM_SRC2_EXPORT CHinmeiCache {
public:
    static CHinmeiCache& instance();

    // The name of code: from the map, or read as QEM_GetHinmei3 does from
    // master / index and stored. False (name emptied, nothing cached) when
    // QEM_GetHinmei3 answers false; a data file or index that cannot be
    // opened, or any exception while reading, gives an empty name, nothing
    // cached, and true.
    bool lookup(const QString& code, QString& name, const QString& master, const QString& index);
    void clear();
    int size() const { return static_cast<int>(m_names.size()); }
    bool contains(const QString& code) const { return m_names.contains(code); }

    // Looks at master and index as a look-up does (emptying the map when
    // the files are others or were replaced) and answers how many times the
    // map has been emptied or a name answered that was not kept (its files
    // could not be read): a cache in front of this one that kept the number
    // with its own names knows them to be current while the number stays.
    int generation(const QString& master, const QString& index);

    // Index levels the engine reads at most (NAME.IA1 ... NAME.IA5).
    static constexpr int kMaxLevels = 5;

private:
    CHinmeiCache() = default;

    // Empties the map when master / index are not the files the names came
    // from, or when those files are there in another state.
    void follow(const QString& master, const QString& index);

    QMap<QString, QString> m_names;
    QString m_master;      // as the data-file table gave it
    QString m_index;       // the index stem, as the table gave it
    QString m_file;        // the master, absolute and clean
    QString m_stem;        // the index stem, absolute and clean
    kaldor::FileState m_state;   // of the file the names were read from; size -1: none yet
    QList<kaldor::FileState> m_levels;   // of its index levels, from level 1
    int m_generation = 0;        // times the map was emptied or a name not kept
};
