/*
 * Decides whether a data-set component is shown by the raster or the vector search, and turns a
 * figure's information records into the work files from which single pictures are later loaded.
 * The catalogue, data set and vehicle keys must be set first, since file names, look-ups and
 * applicability depend on them. makeFigureWorkFile evaluates and writes the first figure;
 * writeWorkFile then prepares the following ones unevaluated and passes on the image key the first
 * call left behind. The list functions take missing image keys from these files, which lie in one
 * folder shared by the searches of the process.
 */
#include "FigureSearch.h"

#include "IOCASearch.h"
#include "SVGSearch.h"

#include "EnvSettings.h"
#include "QemException.h"

#include "qem_src0.h"
#include "qem_src3.h"
#include "qem_src7.h"

#include <Codec.h>
#include <Paths.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kOpenEnd = QStringLiteral("999999");

// The work folders this process made (one per "../TEMP/" it used), removed
// when the process ends.
struct WorkFolders {
    // Resolved temporary path to the work folder made below it.
    QHash<QString, QString> byTemp;
    ~WorkFolders()
    {
        for (const QString& folder : std::as_const(byTemp))
            kaldor::removeTree(folder);
    }
};

WorkFolders& workFolders()
{
    // Built on first use and destroyed at a normal exit. A process that aborts, as qFatal does,
    // leaves its folder behind; workFolder clears it if the process id comes round again.
    static WorkFolders folders;
    return folders;
}

bool isBlank(const QByteArray& bytes)
{
    // A field beyond the end of a short record is empty and so counts as blank too.
    return bytes.trimmed().isEmpty();
}

// A record of exactly `bytes` bytes: cut, or filled with blanks.
QByteArray fitted(QByteArray bytes, int size)
{
    if (bytes.size() > size)
        bytes.truncate(size);
    else if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), ' '));
    return bytes;
}

QByteArray blankRecord(const QString& figure)
{
    // A four-byte figure number is followed by 33 blanks, so sheet, image key, dates and model
    // code all read as blank.
    return fitted(kaldor::encode8(figure), CFigureSearch::InfoBytes);
}

QString imageKeyOf(const QByteArray& record)
{
    return kaldor::decode8(record.mid(8, 7));
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(kaldor::resolvePath(path));
}

quint32 le32(const QByteArray& bytes, int offset)
{
    quint32 v = 0;
    // Starts at the highest byte: 2C 01 00 00 gives 300. Bytes beyond the end count as zero.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(offset + i < bytes.size() ? bytes.at(offset + i) : 0);
    return v;
}

} // namespace

CFigureSearch::~CFigureSearch() = default;

bool CFigureSearch::rasterPictures(const CEnvSettings* env, const QString& component)
{
    if (!env)
        return false;
    // The order matters: a positive data-set check settles the matter before the other tests, and
    // only a set that passes both goes on to the look-up of archive files.
    if (env->getDatasetCheck(component))
        return true;
    if (env->hasQZDataset())
        return false;
    QString name;
    try {
        QEM_SVGsearch(QString(), name, component, true);
    } catch (const QEM_Exception&) {
        // A failed look-up counts as no name, which the token test below turns into "not raster".
        name.clear();
    }
    int detail = 0;
    QString source, text;
    QEM_GetErrorStatus(&detail, &source, &text);
    name = name.trimmed();
    // The name becomes part of a path, so separators and dots must not get through. It is trimmed
    // first because the test refuses outer blanks.
    if (!isPlainToken(name))
        return false;
    QString folder;
    file_settings_getmstfilename(&folder, QStringLiteral("F062"), QString(), component);
    if (folder.isEmpty())
        return false;
    // Nothing is put between the two, so the folder has to bring its own trailing separator.
    const QString base = folder + name;
    return fileExists(base + QStringLiteral(".dat")) && fileExists(base + QStringLiteral(".ia0"))
           && fileExists(base + QStringLiteral(".ia1"));
}

bool CFigureSearch::illustrationIndexPresent(bool keyed) const
{
    QString master, index;
    // No name: the data set has no illustration index, or its disc was
    // not put in when asked for (asking once is enough).
    file_settings_getmstfilename(&master, QStringLiteral("F061"), QString(), m_dataset);
    if (master.isEmpty())
        return false;
    // The engine opens the data file or its enciphered form.
    if (!fileExists(master) && !fileExists(master.left(master.size() - 3) + QStringLiteral("acd"))) {
        qWarning("CFigureSearch: the illustration index %s is missing", qPrintable(master));
        return false;
    }
    if (!keyed)
        return true;
    file_settings_getIDXfilename(&index, QStringLiteral("F061"), QString(), m_dataset);
    // The first index level is the index name with "1" added. An empty index name is passed over
    // and does not count as missing.
    if (!index.isEmpty() && !fileExists(index + QLatin1Char('1'))) {
        qWarning("CFigureSearch: the illustration index %s is missing", qPrintable(index + QLatin1Char('1')));
        return false;
    }
    return true;
}

bool CFigureSearch::archivePresent(const QString& base, const QStringList& extensions)
{
    for (const QString& extension : extensions) {
        if (!fileExists(base + extension)) {
            qWarning("CFigureSearch: the picture archive %s is missing", qPrintable(base + extension));
            return false;
        }
    }
    return true;
}

const char* CFigureSearch::diagramViewType(bool raster, bool viewOnly)
{
    if (raster)
        return viewOnly ? "IOCA_TYPE_BUNKAIZU_VIEW" : "IOCA_TYPE_BUNKAIZU";
    return viewOnly ? "SVG_TYPE_BUNKAIZU_VIEW" : "SVG_TYPE_BUNKAIZU";
}

CFigureSearch* CFigureSearch::create(bool raster)
{
    if (raster)
        return new CIOCASearch;
    // The caller owns the search and may delete it through the base class, whose destructor is
    // virtual.
    return new CSVGSearch;
}

// --- work files ---------------------------------------------------------------

QString CFigureSearch::workFolder()
{
    const QString temp = kaldor::resolvePath(QStringLiteral("../TEMP/"));
    WorkFolders& folders = workFolders();
    const auto known = folders.byTemp.constFind(temp);
    // The remembered folder is checked on each call, as it may have been deleted or replaced
    // since; then it is made again below.
    if (known != folders.byTemp.constEnd()) {
        const QFileInfo info(known.value());
        if (info.isDir() && !info.isSymLink())
            return known.value();
    }
    if (!QDir().mkpath(temp))
        return QString();
    // One folder per process: whatever an earlier process of the same id
    // left there is not ours.
    const QString folder = QDir(temp).filePath(QStringLiteral("fig%1").arg(QCoreApplication::applicationPid()));
    kaldor::removeTree(folder);
    const QByteArray encoded = QFile::encodeName(folder);
    // mkdir fails on a name that exists, so success means the folder is new; that is why leftovers
    // are removed just before. Mode 0700 keeps other users out.
    if (::mkdir(encoded.constData(), 0700) != 0)
        return QString();
    // lstat does not follow a link, so only a real directory owned by this user is accepted and
    // remembered.
    struct stat st;
    if (::lstat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return QString();
    folders.byTemp.insert(temp, folder);
    return folder;
}

bool CFigureSearch::isPlainToken(const QString& text)
{
    // "12 A" passes, " 12A" and "12/A" do not. With dots and slashes refused, a part cannot lead
    // out of the work folder.
    if (text.isEmpty() || text.size() > 64 || text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-'
                        || u == '_' || u == ' ';
        if (!ok)
            return false;
    }
    return true;
}

QString CFigureSearch::figureWorkFile(const QString& figure) const
{
    // Catalogue "ABC" and figure "1234" give "ABC_1234.fwk". Asking for the path also creates the
    // work folder if there is none yet.
    if (!isPlainToken(m_catalogue) || !isPlainToken(figure))
        return QString();
    const QString folder = workFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + m_catalogue + QLatin1Char('_') + figure + QStringLiteral(".fwk");
}

QString CFigureSearch::pictureWorkFile(const QString& figure, const QString& sheet, const QString& suffix) const
{
    if (!isPlainToken(m_catalogue) || !isPlainToken(figure) || !isPlainToken(sheet))
        return QString();
    const QString folder = workFolder();
    return folder.isEmpty() ? QString()
                            : folder + QLatin1Char('/') + m_catalogue + QLatin1Char('_') + figure + QLatin1Char('_')
                                  + sheet + suffix;
}

QByteArray CFigureSearch::workRecord(const QByteArray& info, char state)
{
    return fitted(info, InfoBytes) + state;
}

QString CFigureSearch::imageKeyOfWorkFile(const QString& figure) const
{
    const QString path = figureWorkFile(figure);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    // Only the first record counts. A file shorter than 37 bytes gives an empty key, while a
    // record made for a figure without pictures gives a blank one.
    const QByteArray first = f.read(InfoBytes);
    return first.size() == InfoBytes ? imageKeyOf(first) : QString();
}

bool CFigureSearch::hasFigure(const QString& id) const
{
    QString master;
    file_settings_getmstfilename(&master, id, m_catalogue, m_dataset);
    // Tests whether a file name is known for the id, not whether the file exists on disc.
    return !master.isEmpty();
}

// --- applicability --------------------------------------------------------------

bool CFigureSearch::dateApplies(const QByteArray& record) const
{
    const QByteArray from = record.mid(15, 6);
    const QByteArray to = record.mid(21, 6);
    // A vehicle without a date, or a record without a start, is not limited; the record's end date
    // is then not looked at either.
    if ((m_prodYear + m_prodMonth).isEmpty() || isBlank(from))
        return true;
    const bool toSet = !isBlank(to) && to != kOpenEnd.toLatin1();
    if (!m_prodMonth.isEmpty()) {
        // Months as yyyy * 100 + MM: the order of their first days.
        const int vehicle = m_prodYear.toInt() * 100 + m_prodMonth.toInt();
        const int fromMonth = from.left(4).toInt() * 100 + from.right(2).toInt();
        if (vehicle < fromMonth)
            return false;
        if (toSet) {
            const int toMonth = to.left(4).toInt() * 100 + to.right(2).toInt();
            if (toMonth < vehicle)
                return false;
        }
        return true;
    }
    // Without a month only the years count, so a record valid from 199812 applies to a 1998
    // vehicle. Four-digit years compare as text in the same order as numbers.
    const QString year = m_prodYear.left(4);
    const QString fromYear = kaldor::decode8(from.left(4));
    if (fromYear > year)
        return false;
    return !(toSet && year > kaldor::decode8(to.left(4)));
}

bool CFigureSearch::modelApplies(const QByteArray& record)
{
    // No model numbers means no restriction, but model numbers without any codes mean that no
    // record applies.
    if (m_models.isEmpty())
        return true;
    if (m_modelCodes.isEmpty())
        return false;
    const QString code = kaldor::decode8(record.mid(27, 6));
    for (const QStringList& codes : std::as_const(m_modelCodes)) {
        // The binary search relies on each list having been sorted by makeFigureWorkFile. Both
        // sides are six bytes decoded alike, with blanks kept, so they compare directly.
        int low = 0, high = int(codes.size()) - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            const int c = code.compare(codes.at(mid));
            if (c == 0)
                return true;
            if (c < 0)
                high = mid - 1;
            else
                low = mid + 1;
        }
    }
    return false;
}

QString CFigureSearch::recordState(const QByteArray& record)
{
    // The model test needs m_modelCodes, which makeFigureWorkFile fills. Called earlier with model
    // numbers set, this answers "1" for a record whose date applies.
    if (!dateApplies(record))
        return QStringLiteral("1");
    return modelApplies(record) ? QStringLiteral("3") : QStringLiteral("1");
}

// --- figure work files ------------------------------------------------------------

int CFigureSearch::makeFigureWorkFile(const QString& figure)
{
    // Cleared before anything can fail, so an early return does not leave the previous figure's
    // results behind.
    m_states.clear();
    m_firstImageKey.clear();
    const QString path = figureWorkFile(figure);
    if (path.isEmpty()) {
        qWarning("CFigureSearch: no work file for the figure [%s] of [%s]", qPrintable(figure),
                 qPrintable(m_catalogue));
        // Names that make a work file, but no folder to hold it.
        return isPlainToken(m_catalogue) && isPlainToken(figure) ? WorkFileNotWritten : -1;
    }
    // The old file goes first, so a failure further down leaves no outdated records to be read.
    if (QFileInfo::exists(path) && !kaldor::removeTree(path))
        return -1;
    if (!hasFigure(QStringLiteral("F033")))
        return -1;
    // The file is written whole once its records are made: one cut short by
    // a full work folder would read as a figure without pictures.
    const auto written = [&path](const QByteArray& bytes) {
        if (kaldor::writeFileReplacing(path, bytes))
            return true;
        qWarning("CFigureSearch: the work file %s cannot be written", qPrintable(path));
        return false;
    };

    QList<QEM_BunkaizuInfoRec> records;
    QEM_GetBunkaizuInfo(m_catalogue, m_dataset, figure, records);
    // A figure without records still gets a file, holding one blank record that does not apply.
    // Its first image key stays empty.
    if (records.isEmpty()) {
        if (!written(workRecord(blankRecord(figure), '1')))
            return WorkFileNotWritten;
        m_states << QStringLiteral("1");
        return 1;
    }

    // Must run before the states are worked out. Once codes have been found they are kept for the
    // following figures.
    if (!m_models.isEmpty() && m_modelCodes.isEmpty()) {
        QEM_KatashikiNoGroupList groups;
        QEM_GetKatashikiNoAll2(m_catalogue, m_models, m_dataset, groups);
        for (const QEM_KatashikiNoGroup& g : std::as_const(groups)) {
            QStringList codes;
            for (const QEM_KptRec& r : g.records)
                codes << kaldor::decode8(QByteArray(r.data, 6));
            std::sort(codes.begin(), codes.end());
            // Empty groups are dropped, so an entirely fruitless look-up leaves the list empty and
            // modelApplies refuses the records.
            if (!codes.isEmpty())
                m_modelCodes << codes;
        }
    }

    QStringList states;
    for (const QEM_BunkaizuInfoRec& r : std::as_const(records))
        states << recordState(fitted(r.raw, InfoBytes));
    // Taken before the runs are reduced; the record chosen from the first run has the same key, so
    // this also fits the file's first record.
    m_firstImageKey = imageKeyOf(records.first().raw);

    // Of consecutive records for the same picture only one is written: the
    // first that applies, or the first of them when none does.
    QByteArray file;
    QStringList writtenStates;
    // Keys A A B with states 1 3 1 write the second A with "3" and B with "1". Keys A B A write
    // three records, as only neighbours are merged.
    for (int i = 0; i < records.size();) {
        const QByteArray key = records.at(i).raw.mid(8, 7);
        int end = i + 1;
        while (end < records.size() && records.at(end).raw.mid(8, 7) == key)
            ++end;
        int chosen = i;
        for (int k = i; k < end; ++k) {
            if (states.at(k) == QLatin1String("3")) {
                chosen = k;
                break;
            }
        }
        file += workRecord(records.at(chosen).raw, states.at(chosen).at(0).toLatin1());
        writtenStates << states.at(chosen);
        // Continues behind the run, so its other records are not looked at again.
        i = end;
    }
    if (!written(file))
        return WorkFileNotWritten;
    // Set only once the file is on disc, so the states match its records one for one.
    m_states = writtenStates;
    return 1;
}

void CFigureSearch::writeWorkFile(QStringList figures, QStringList* imageKeys)
{
    // The first figure's key comes from the last makeFigureWorkFile call, which therefore has to
    // precede this one.
    if (imageKeys)
        imageKeys->append(m_firstImageKey);
    for (int i = 1; i < figures.size(); ++i) {
        const QString& figure = figures.at(i);
        const QString path = figureWorkFile(figure);
        QString first;
        // An existing file is left alone, so states already evaluated are not replaced by "0";
        // only its image key is read.
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            first = imageKeyOfWorkFile(figure);
        } else if (!path.isEmpty()) {
            QList<QEM_BunkaizuInfoRec> records;
            QEM_GetBunkaizuInfo(m_catalogue, m_dataset, figure, records);
            QList<QByteArray> seen;
            QByteArray file;
            for (const QEM_BunkaizuInfoRec& r : std::as_const(records)) {
                const QByteArray key = r.raw.mid(8, 7);
                // Drops a repeated key wherever it occurs, not just next to its like: A B A writes
                // A and B.
                if (seen.contains(key))
                    continue;
                seen << key;
                // The vehicle is not considered here; "0" stands until makeFigureWorkFile writes
                // the figure anew.
                file += workRecord(r.raw, '0');
            }
            if (records.isEmpty())
                file = workRecord(blankRecord(figure), '1');
            else
                first = imageKeyOf(records.first().raw);
            // Whole or none: the figure's own turn writes it anew.
            kaldor::writeFileReplacing(path, file);
        }
        // One entry is added for each figure, even one whose name makes no file, so the list stays
        // parallel to the figures as collectParts expects.
        if (imageKeys)
            imageKeys->append(first.isEmpty() ? QStringLiteral("0000000") : first);
    }
}

// --- figure lists -------------------------------------------------------------------

QString CFigureSearch::figureName(const QString& figure) const
{
    QString name;
    QEM_FigName(figure, name);
    return name.trimmed();
}

void CFigureSearch::readWorkFile(QStringList* figures, QList<StringQuad>* entries, bool keyed)
{
    if (!figures || !entries)
        return;
    // Keyed, "12340000567" gives figure "1234", shown as "12-34", and image key "0000567". Entries
    // are added behind those already in the list.
    for (const QString& text : std::as_const(*figures)) {
        const QString figure = keyed ? text.left(4) : text;
        StringQuad q;
        q.first = keyed ? text.right(7) : imageKeyOfWorkFile(figure);
        q.second = figure.left(2) + QLatin1Char('-') + figure.mid(2);
        q.third = figureName(figure);
        entries->append(q);
    }
}

void CFigureSearch::collectParts(QStringList* figures, QStringList* imageKeys, QStringList* names,
                                 QList<StringQuad>* entries, bool keyed)
{
    if (!figures || !entries)
        return;
    // A name list that is not empty is used for all the figures; where it is too short the name
    // stays empty and is not looked up.
    const bool withNames = names && !names->isEmpty();
    for (int i = 0; i < figures->size(); ++i) {
        const QString& text = figures->at(i);
        const QString figure = keyed ? text.left(4) : text;
        StringQuad q;
        q.first = keyed ? text.right(7) : (imageKeys ? imageKeys->value(i) : QString());
        // A figure handed without its picture key (the result list, the
        // keyword route) takes the key of its work file's first record.
        if (!keyed && q.first.trimmed().isEmpty())
            q.first = imageKeyOfWorkFile(figure);
        q.second = figure.left(2) + QLatin1Char('-') + figure.mid(2);
        q.third = withNames ? names->value(i) : figureName(figure);
        entries->append(q);
    }
}

// --- pictures -------------------------------------------------------------------------

void CFigureSearch::captionTitles(const QByteArray& record, QString* title1, QString* title2, QString* title3) const
{
    QList<QEM_BunkaizuImgRec> captions;
    // The caption key is the little-endian number in bytes 33 to 36 of the record.
    QEM_GetBunkaizuImg(int(le32(record, 33)), m_catalogue, m_dataset, captions);
    QByteArray joined;
    // Each text is brought to exactly 100 bytes, so the offsets below hold even when one is
    // shorter.
    for (const QEM_BunkaizuImgRec& c : std::as_const(captions))
        joined += fitted(c.raw.mid(5, 100), 100);
    // At least 200 bytes, so missing captions give blank titles of the usual length. The first
    // title spans two texts: 48 bytes of the first and 26 of the second.
    joined = fitted(joined, std::max<int>(200, int(joined.size())));
    if (title1)
        *title1 = kaldor::decode8(joined.mid(52, 74));
    if (title2)
        *title2 = kaldor::decode8(joined.mid(126, 74));
    if (title3)
        *title3 = kaldor::decode8(joined.left(52));
}

QString CFigureSearch::dashedPartNumber(const QString& key)
{
    QString text = key;
    if (text.size() > 10) {
        // The later dash goes in first, since the earlier one would shift its place:
        // "ABCDE12345XY" becomes "ABCDE-12345-XY". Exactly ten characters get one dash, five or
        // fewer none.
        text.insert(10, QLatin1Char('-'));
        text.insert(5, QLatin1Char('-'));
    } else if (text.size() > 5) {
        text.insert(5, QLatin1Char('-'));
    }
    return text;
}

QString CFigureSearch::figureReferenceText(const QString& head, const QString& rest)
{
    // Head "1234" with rest "567" gives "12-34" and, on the next line, "567". addElement compares
    // later rests with these lines, so the line break must stay the separator.
    QString text = head.left(2) + QLatin1Char('-') + head.mid(2);
    if (!rest.isEmpty())
        text += QLatin1Char('\n') + rest;
    return text;
}
