// The worker thread that takes the dealer's set-up files from a second
// medium: the group files (copied in the current format, or converted from
// the former domestic or overseas one) into "groupfil", then the files of
// [SETUP]. Posts 12420 when done, 31000 (with the missing path) or 31010.
#pragma once

#include <QString>
#include <QThread>

class CCopySetupFile : public QThread {
public:
    enum Event { Done = 12420, SourceMissing = 31000, CopyFailed = 31010 };
    // The most groups the former domestic format can number ("001" ... "999").
    static constexpr int kMaxGroups = 999;

    // sourceDrive: the drive of the set-up medium ("A:"); kind: the set-up
    // kind of detectGroupSetupKind. progressBar and fileLabel as for
    // CCopySystemFile.
    CCopySetupFile(QObject* wizard, const QString& sourceDrive, int kind, QObject* progressBar = nullptr,
                   QObject* fileLabel = nullptr);

    // The set-up kind of a medium: 1 current, 2 former domestic, 3 former
    // overseas group files, 4 only [SETUP] files, 0 nothing, -1 an empty
    // floppy drive.
    static int detectGroupSetupKind(const QString& sourceDrive);

    // The conversions into GCODE.D and GHINMEI.D of the destination folder.
    // Both are written completely or left as they were; false when a source
    // cannot be read, is cut short, or a destination cannot be written.
    // groupsLeftOut (may be null) receives the number of groups beyond 999.
    bool convertDomesticGroupFiles(const QString& sourceDrive, int* groupsLeftOut = nullptr);
    bool convertOverseasGroupFiles(const QString& sourceDrive);

    static QString destinationFolder();

protected:
    void run() override;

private:
    QObject* m_wizard;
    QString m_drive;
    int m_kind;
    QObject* m_bar;
    QObject* m_label;
};
