// CEMKIndexReader: the picture archive of the picture index and of the
// illustration screens.
//
// An archive is two files on one path stem:
//   stem + ".dat"        PNG pictures stored back to back, nothing between
//   stem + ".ia0"        index: 15-byte records to the end of the file,
//                        key (7 Latin-1 bytes), position (signed 32-bit
//                        little-endian, the first byte of ".dat" is 1),
//                        length (signed 32-bit little-endian)
// A record cut off by the end of the index file is dropped; when a key
// occurs twice the later record wins. The index is read once into memory;
// the picture file stays open for the reader's life and every picture is
// one seek and one read. An index record whose position or length is
// negative or points past the end of the picture file gives no picture.
//
// When the picture file cannot be read and the caller allows it (retry
// set) and the reader knows a data-file id, the reader asks for the
// catalogue CD through the data-file table and tries again. Nothing
// throws; failures are warnings for the developer and -1 or null.
//
// The reader keeps the state the two files had when it opened them;
// reopenIfChanged() opens the archive again once they are other files (a
// delivery renamed a new archive over them, or rewrote them in place).
#pragma once

#include <FileState.h>

#include <QByteArray>
#include <QHash>
#include <QString>

class QFile;
class QImage;

struct CEMKIndexEntry {
    int position = 0;   // 0-based offset in the picture file
    int length = 0;
};

// The state of an archive's picture and index file (size -1: missing).
struct CEMKArchiveState {
    kaldor::FileState picture;
    kaldor::FileState index;

    bool present() const { return picture.size >= 0; }
    bool operator==(const CEMKArchiveState& o) const { return same(picture, o.picture) && same(index, o.index); }
    bool operator!=(const CEMKArchiveState& o) const { return !(*this == o); }

private:
    static bool same(const kaldor::FileState& a, const kaldor::FileState& b)
    {
        return a.size < 0 ? b.size < 0 : a == b;
    }
};

class CEMKIndexReader {
public:
    CEMKIndexReader();
    explicit CEMKIndexReader(QString stem);
    CEMKIndexReader(QString stem, QString indexExtension);
    CEMKIndexReader(QString stem, const QString& dataFileId, const QString& fileArg1, const QString& fileArg2,
                    QString indexExtension);
    ~CEMKIndexReader();
    CEMKIndexReader(const CEMKIndexReader&) = delete;
    CEMKIndexReader& operator=(const CEMKIndexReader&) = delete;

    // Builds both paths ("\" turned into "/") and opens the archive.
    void setFiles(QString stem, QString indexExtension);
    // Opens the picture file (asking for the CD when allowed) and on
    // success loads the index. asked (out): the user was asked for the CD
    // and put it in; retry (in/out): a CD request is allowed, cleared when
    // the user declines. Either may be null.
    void setParam(bool* asked, bool* retry);
    // Adds the index file's records to the loaded index; false when the
    // index file cannot be opened.
    bool readIndexData();
    // Forgets the index path and every index entry.
    void clear();

    // The state of both files now, and as they were when the archive was
    // last opened (taken before the opening: a change while it opens is
    // seen as a change afterwards).
    CEMKArchiveState currentState() const;
    const CEMKArchiveState& openedState() const { return m_openedState; }
    // Opens the archive again (without a CD request) when its files are no
    // longer in the state they were opened in; a missing picture file
    // keeps what is open. True when it opened again.
    bool reopenIfChanged();

    // Stored length of the picture, -1 for a key that is null, not 7
    // characters long, not in the index, or whose record does not fit the
    // picture file.
    int getImageLen(const QString& key);
    int getPicture(const QString& key);
    // Reads the picture's bytes into buffer (made at least as long as the
    // picture); the length, or -1.
    int getPicture(const QString& key, QByteArray& buffer, bool* asked, bool* retry);
    int getPicture(const QString& key, QByteArray& buffer);
    // The decoded picture, owned by the caller; null without a picture.
    // Bytes that are no PNG give a blank 152 x 222 picture.
    QImage* getImage(const QString& key, bool* asked, bool* retry);
    QImage* getPixmap(const QString& key);

    // Writes the first length bytes of data as the whole file; false for a
    // negative length, a length beyond data, or a file that cannot be
    // written.
    static bool saveImageFile(const QString& path, const QByteArray& data, int length);

    QString imagePath() const { return m_imagePath; }
    QString indexPath() const { return m_indexPath; }
    bool isOpen() const { return m_opened; }
    int entryCount() const { return int(m_index.size()); }

private:
    bool openImageFile();
    // Asks for the CD through the data-file table; true when the user put
    // it in (and the table found the file).
    bool requestCd(bool* asked, bool* retry);
    const CEMKIndexEntry* validEntry(const QString& key, bool warnMissing, const char* who);

    QString m_imagePath;
    QString m_indexPath;
    QHash<QString, CEMKIndexEntry> m_index;
    QFile* m_imageFile = nullptr;
    QString m_dataFileId;
    QString m_fileArg1;
    QString m_fileArg2;
    bool m_opened = false;
    CEMKArchiveState m_openedState;
};
