/*
 * Reads pictures out of an archive of two files, a .dat file with the picture bytes and an index
 * that gives position and length for each key. Setting the paths opens the picture file and, once
 * that succeeds, loads the index into m_index; look-ups then go through validEntry before
 * getPicture seeks and reads. getImage decodes the bytes, and first tries to open the files when
 * the picture file is not open. After a failed open or read, requestCd may allow another try, but
 * only if the caller's retry flag is set and a data file id is known.
 */
#include "EMKIndexReader.h"

#include "FileSettings.h"
#include "QemException.h"

#include <FileWrite.h>
#include <Paths.h>

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// Counted in bytes within the index and in characters of the look-up key, which match because each
// byte becomes one Latin-1 character.
const int keyLength = 7;

QString slashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

CEMKIndexReader::CEMKIndexReader() = default;

CEMKIndexReader::CEMKIndexReader(QString stem) : CEMKIndexReader(std::move(stem), QStringLiteral(".ia0")) {}

CEMKIndexReader::CEMKIndexReader(QString stem, QString indexExtension)
{
    setFiles(std::move(stem), std::move(indexExtension));
}

CEMKIndexReader::CEMKIndexReader(QString stem, const QString& dataFileId, const QString& fileArg1,
                                 const QString& fileArg2, QString indexExtension)
    : m_dataFileId(dataFileId), m_fileArg1(fileArg1), m_fileArg2(fileArg2)
{
    setFiles(std::move(stem), std::move(indexExtension));
}

CEMKIndexReader::~CEMKIndexReader()
{
    clear();
    delete m_imageFile;
}

// Backslashes in the stem become slashes, so "a\b" with ".ia0" gives a/b.dat and a/b.ia0. With
// retry false there is one try and no CD request.
void CEMKIndexReader::setFiles(QString stem, QString indexExtension)
{
    stem = slashes(stem);
    m_imagePath = stem + QStringLiteral(".dat");
    m_indexPath = stem + indexExtension;
    bool asked = false;
    bool retry = false;
    setParam(&asked, &retry);
}

// Leaves m_imageFile either open or null, which validEntry, getPicture and getImage rely on when
// they test it.
bool CEMKIndexReader::openImageFile()
{
    delete m_imageFile;
    m_imageFile = new QFile(kaldor::resolvePath(m_imagePath));
    if (m_imageFile->open(QIODevice::ReadOnly))
        return true;
    delete m_imageFile;
    m_imageFile = nullptr;
    return false;
}

// asked reports the outcome, while retry is only cleared and never set here, so a caller's loop
// ends at the first request that finds nothing. A QEM_Exception from the table counts as no path.
bool CEMKIndexReader::requestCd(bool* asked, bool* retry)
{
    QString path;
    bool requested = false;
    try {
        FileSettings table;
        path = table.getmstfilename(m_dataFileId, m_fileArg1, m_fileArg2, QString());
        requested = table.cdRequested();
    } catch (const QEM_Exception&) {
        path.clear();
    }
    // Only an answered CD request can change what the next try reads;
    // without one the same failure would come back for ever.
    const bool found = requested && !path.isEmpty() && QFileInfo::exists(kaldor::resolvePath(path));
    if (asked)
        *asked = found;
    if (!found && retry)
        *retry = false;
    return found;
}

void CEMKIndexReader::setParam(bool* asked, bool* retry)
{
    m_opened = false;
    for (;;) {
        // Taken before opening: a file replaced in between then differs from this state, and
        // reopenIfChanged can notice it.
        m_openedState = currentState();
        if (openImageFile()) {
            m_opened = true;
            readIndexData();
            return;
        }
        qWarning("CEMKIndexReader::setParam : file not found : %s", qPrintable(m_imagePath));
        if (!retry || !*retry || m_dataFileId.isEmpty())
            return;
        if (!requestCd(asked, retry))
            return;
    }
}

bool CEMKIndexReader::readIndexData()
{
    QFile file(kaldor::resolvePath(m_indexPath));
    if (m_indexPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qWarning("CEMKIndexReader::readIndexData: file not found :%s", qPrintable(m_indexPath));
        return false;
    }
    QDataStream in(&file);
    // QDataStream reads big-endian unless told otherwise. A record has 15 bytes: 7 for the key,
    // then 4 each for position and length.
    in.setByteOrder(QDataStream::LittleEndian);
    for (;;) {
        QString key;
        quint8 byte = 0;
        while (key.size() < keyLength && !in.atEnd()) {
            in >> byte;
            key += QChar(QLatin1Char(char(byte)));
        }
        if (key.size() < keyLength)
            break;
        qint32 position = 0;
        qint32 length = 0;
        in >> position >> length;
        // A record whose position or length is cut off by the end of the
        // file is dropped like one cut inside its key.
        if (in.status() != QDataStream::Ok)
            break;
        // Positions count from 1; one of 0 or below (a damaged index) is
        // kept as -1, which no look-up accepts.
        const qint64 start = qint64(position) - 1;
        m_index.insert(key, CEMKIndexEntry{start < 0 ? -1 : int(start), int(length)});
    }
    return true;
}

void CEMKIndexReader::clear()
{
    m_indexPath.clear();
    m_index.clear();
}

CEMKArchiveState CEMKIndexReader::currentState() const
{
    CEMKArchiveState state;
    auto stat = [](const QString& path, kaldor::FileState* to) {
        // A file whose state cannot be read gets the default state, so that comparisons do not see
        // leftover values.
        if (path.isEmpty() || !kaldor::fileStateAt(QFile::encodeName(kaldor::resolvePath(path)).constData(), to))
            *to = kaldor::FileState();
    };
    stat(m_imagePath, &state.picture);
    stat(m_indexPath, &state.index);
    return state;
}

bool CEMKIndexReader::reopenIfChanged()
{
    if (m_imagePath.isEmpty())
        return false;
    const CEMKArchiveState now = currentState();
    if (!now.present() || now == m_openedState)
        return false;
    // Loading only inserts, so keys absent from the new index would otherwise survive.
    m_index.clear();
    delete m_imageFile;
    m_imageFile = nullptr;
    bool asked = false;
    bool retry = false;
    setParam(&asked, &retry);
    return true;
}

// The returned pointer leads into m_index and holds only until the index changes.
const CEMKIndexEntry* CEMKIndexReader::validEntry(const QString& key, bool warnMissing, const char* who)
{
    if (key.isNull() || key.size() != keyLength)
        return nullptr;
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) {
        if (warnMissing)
            qWarning("CEMKIndexReader::%s : idxData not found ! hanshitano=[%s]", who, qPrintable(key));
        return nullptr;
    }
    const CEMKIndexEntry& e = *it;
    // The index must not make the reader allocate or read what the
    // picture file does not hold.
    const qint64 size = m_imageFile ? m_imageFile->size() : -1;
    // The sum is formed in 64 bits, so two large values cannot overflow. In a file of 100 bytes,
    // position 90 with length 10 just fits and length 11 is refused; without an open file the end
    // is not checked.
    if (e.position < 0 || e.length < 0 || (size >= 0 && qint64(e.position) + e.length > size)) {
        qWarning("CEMKIndexReader::%s : record out of the picture file : [%s] %d %d", who, qPrintable(key),
                 e.position + 1, e.length);
        return nullptr;
    }
    return &e;
}

int CEMKIndexReader::getImageLen(const QString& key)
{
    const CEMKIndexEntry* e = validEntry(key, false, "getImageLen");
    return e ? e->length : -1;
}

int CEMKIndexReader::getPicture(const QString& key)
{
    const CEMKIndexEntry* e = validEntry(key, true, "getPicture");
    return e ? e->length : -1;
}

int CEMKIndexReader::getPicture(const QString& key, QByteArray& buffer)
{
    bool asked = false;
    bool retry = false;
    return getPicture(key, buffer, &asked, &retry);
}

int CEMKIndexReader::getPicture(const QString& key, QByteArray& buffer, bool* asked, bool* retry)
{
    const CEMKIndexEntry* e = validEntry(key, true, "getPicture");
    if (!e || !m_imageFile)
        return -1;
    const CEMKIndexEntry entry = *e;
    // The buffer grows but is not shortened, so the return value tells how many bytes belong to
    // the picture.
    if (buffer.size() < entry.length)
        buffer.resize(entry.length);
    for (;;) {
        qint64 got = -1;
        if (m_imageFile->seek(entry.position))
            got = m_imageFile->read(buffer.data(), entry.length);
        if (got == entry.length)
            return entry.length;
        // A read error: the disc may have been taken out.
        if (m_dataFileId.isEmpty() || !retry || !*retry)
            return -1;
        if (!requestCd(asked, retry))
            return -1;
        // On failure m_imageFile is null, so the loop must not go on to seek.
        if (!openImageFile())
            return -1;
    }
}

// The caller owns the returned image. Null means no usable record or a failed read; bytes that do
// not decode as PNG give a black image of 152x222 instead.
QImage* CEMKIndexReader::getImage(const QString& key, bool* asked, bool* retry)
{
    if (!m_imageFile)
        setParam(asked, retry);
    const int length = getImageLen(key);
    if (length < 0)
        return nullptr;
    QByteArray bytes(length, '\0');
    if (getPicture(key, bytes, asked, retry) < 0)
        return nullptr;
    auto* image = new QImage;
    if (!image->loadFromData(bytes, "png")) {
        *image = QImage(152, 222, QImage::Format_RGB32);
        image->fill(0u);
    }
    return image;
}

QImage* CEMKIndexReader::getPixmap(const QString& key)
{
    bool asked = false;
    bool retry = false;
    return getImage(key, &asked, &retry);
}

bool CEMKIndexReader::saveImageFile(const QString& path, const QByteArray& data, int length)
{
    // QByteArray::left gives the whole array when the length is too large, so a wrong length is
    // refused here instead of passing unnoticed.
    if (length < 0 || length > data.size())
        return false;
    return kaldor::replaceFile(kaldor::resolvePath(path), data.left(length));
}
