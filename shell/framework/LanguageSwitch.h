// The screen language of the whole program.
//
// One CLanguageSwitch per program, made at start right after the
// environment settings. set() selects a language by its two-digit code
// ("01" ... "05"): it first rebuilds the compiled translation from its ini
// sources when they are newer (LanguageFileConverter.h), sets the 8-bit
// file codec of the language, loads Qt's own and the program's translation
// ("translations/qt_NN.qm", "translations/pelkora_NN.qm"), builds the
// screen definitions anew so that every function-key caption, title and
// menu is translated again, and loads the language's message texts
// (CMsgTranslator). The message table of the screen definitions asks the
// switch for every message text while it exists.
#pragma once

#include <QString>

class CMsgTranslator;
class QApplication;
class QTranslator;

class CLanguageSwitch {
public:
    // How the constructor looks for the compiled translations: the
    // reception and restore programs look in "translations" only.
    enum CheckPlaces { TwoPlaces, TranslationsFolderOnly };

    // Checks that the compiled translation of "01" to "05" exists (in
    // "translations" or in "C:/KALDOR/DOVO/TRANSLATIONS/"); when one is
    // missing it shows "File ... not found. Aborting . " and ends the
    // process with status 1. With TranslationsFolderOnly only
    // "translations" is looked in and the text is "File
    // translations/... not found. Aborting.". Selects no language itself.
    CLanguageSwitch(QApplication* application, const QString& baseName, CheckPlaces places = TwoPlaces);
    virtual ~CLanguageSwitch();
    CLanguageSwitch(const CLanguageSwitch&) = delete;
    CLanguageSwitch& operator=(const CLanguageSwitch&) = delete;

    // A code whose compiled translation cannot be loaded
    // selects the package's own language instead ("02" domestic, "01"
    // overseas), with a line in "../log/language.log".
    void set(const QString& code);
    // The compiled translation of the code loads.
    bool loadable(const QString& code) const;
    // Base name, "_" and the code: "pelkora_02".
    QString fileName(const QString& code) const;
    // The message text of the current language; "" when it has none.
    QString translate(const QString& msgId) const;
    // The code last selected ("" before the first set()).
    QString language() const { return m_language; }

    // "Shift-JIS" for "02"; "" for every other code (the codecs stay).
    // This is the codec of catalogue data, ini, print-job and link files.
    static QString codecName(const QString& code);
    // The codec of the clerk's own free text (the memos, the vehicle files):
    // the package alone decides it, whatever the screen language. Shift-JIS
    // on the domestic package, Latin-1 (the Western set of an overseas
    // installation) on the overseas one. The application's settings choose
    // it whenever they are set (ShellEnv::setSettings).
    static QString clerkTextCodecName(bool domesticPackage);

    // The conversion of the language's ini files (when they are newer than
    // its .qm file); always false.
    bool convertIniLanguageFile(const QString& code);
    // The source, the translation and the .qm file all exist and one of
    // the ini files was modified later than the .qm file.
    bool iniLanguageFileChanged(const QString& code) const;
    // The first code of "01" to "05" without a compiled translation, as the
    // text of the missing file: with TwoPlaces the last place looked in,
    // without ".qm"; with TranslationsFolderOnly the whole file name;
    // "" when every one exists.
    QString missingTranslation() const;

    // The program's switch; null when none exists.
    static CLanguageSwitch* instance();

private:
    void checkTranslationFiles();

    QApplication* m_application;
    QString m_baseName;
    QTranslator* m_qtTranslator;
    QTranslator* m_appTranslator;
    CMsgTranslator* m_messages;
    QString m_language;
    CheckPlaces m_places;
};
