// The installer's one settings object: install.ini of the medium, the
// package kind from the medium's DOZIRO.INI, the state of an existing
// installation and the choices the wizard collects. Relative paths resolve
// against the working folder, the root of the installation medium.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace inst {
// Constants of the installer.
inline constexpr const char* kDomesticDrive = "C:";
inline constexpr const char* kDomesticFolder = "kaldor";
inline constexpr const char* kOverseasFolder = "vedazuv3";
inline constexpr const char* kServerProgramFolder = "QEMDATA/DOVO";
inline constexpr const char* kMediumSystemFolder = "qemsys";
inline constexpr const char* kKeySeparator = "*";
} // namespace inst

class CInstInf : public QObject {
public:
    static CInstInf* instance();
    // Deletes the one object (the end of main; tests between cases).
    static void destroy();
    ~CInstInf() override;

    QString getValue(const QString& key, const QString& section) const;

    int dirCount() const { return m_dir.size(); }
    QString dirEntry(int i) const { return m_dir.value(i); }
    int copyFileCount() const { return m_copyFile.size(); }
    QString copyFileEntry(int i) const { return m_copyFile.value(i); }
    int hanbaiCount() const { return m_hanbai.size(); }
    QString hanbaiEntry(int i) const { return m_hanbai.value(i); }
    int kyohanCount() const { return m_kyohan.size(); }
    QString kyohanEntry(int i) const { return m_kyohan.value(i); }
    int buhinCount() const { return m_buhin.size(); }
    QString buhinEntry(int i) const { return m_buhin.value(i); }
    int setupCount() const { return m_setup.size(); }
    QString setupEntry(int i) const { return m_setup.value(i); }

    // The medium's PkgKBN is not "1" (also when the file has no such line);
    // no file on the medium makes the package overseas.
    bool isDomestic();
    QString installDrive();         // "C:" when domestic, else the chosen drive
    QString installFolder();        // "kaldor" or "vedazuv3"
    QString serverProgramFolder();  // drive/folder/QEMDATA/DOVO/
    // SystemKBN (domestic packages only) and SystemENV of the installation
    // that is already on the target drive.
    void readExistingEnv();
    // The family of the running system (see osKind in the .cpp), cached.
    int osKind();

    void setInstallDrive(const QString& drive) { m_installDrive = drive; }
    void setInstallKind(int kind) { m_installKind = kind; }
    int installKind() const { return m_installKind; }
    void setSystemKbn(int kind) { m_systemKbn = kind; }
    int systemKbn() const { return m_systemKbn; }
    void setSystemEnv(int env) { m_systemEnv = env; }
    int systemEnv() const { return m_systemEnv; }
    void setServerDrive(const QString& drive) { m_serverDrive = drive; }
    QString serverDrive() const { return m_serverDrive; }

private:
    CInstInf();
    void readInstallIni();
    QStringList* listOf(const QString& section);

    QHash<QString, QString> m_settings;
    QStringList m_dir, m_copyFile, m_hanbai, m_kyohan, m_buhin, m_setup;
    QString m_packageKind;
    QString m_installDrive;
    int m_osKind = 0;
    int m_installKind = 0;
    int m_systemKbn = 0;
    int m_systemEnv = 0;
    QString m_serverDrive;
};
