// The language files of the translation.
#include "session/language_files.h"

#include "data/data_folder.h"

#include <QDir>
#include <QFileInfo>

#ifndef VORANTA_INSTALLED_TRANSLATIONS
// A build may define this otherwise; it is resolved against the program's folder and cleaned.
#define VORANTA_INSTALLED_TRANSLATIONS "../share/voranta/translations"
#endif

QString LanguageName(const QString& setting) {
    // Only letters, digits, '-', '_' and spaces pass: "de-CH" is a name, while "../de" fails on
    // its dots and slash and gives empty.
    const QString name = setting.trimmed();
    if (name.isEmpty()) return QStringLiteral("en");
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u' ')) return {};
    return name;
}

QStringList LanguageFileCandidates(const QString& dataFolder, const QString& language,
                                   const QString& programFolder) {
    const QString name = LanguageName(language);
    if (name.isEmpty()) return {};
    const QString file = name + QStringLiteral(".lang");
    const QDir program(programFolder);
    // The installed path is cleaned, so <prefix>/bin/../share/... becomes <prefix>/share/....
    return {QDir(dataFolder).filePath(QStringLiteral("translations/") + file),
            QDir::cleanPath(program.filePath(QLatin1String(VORANTA_INSTALLED_TRANSLATIONS) + u'/' + file)),
            program.filePath(QStringLiteral("translations/") + file)};
}

QString LoadLanguage(TranslationDict& dictionary, const DataFolder& folder, const QString& language,
                     const QString& programFolder, QString* error) {
    // Cleared first, so a bad name, a missing file or a failed load all leave it empty.
    dictionary.clear();
    if (LanguageName(language).isEmpty()) {
        if (error) *error = QStringLiteral("\"%1\" is no language name").arg(language);
        return {};
    }
    for (const QString& candidate : LanguageFileCandidates(folder.path(), language, programFolder)) {
        // The first existing file decides: if it fails to load, the later places are not tried.
        if (!QFileInfo(candidate).isFile()) continue;
        if (dictionary.load(candidate, error)) return candidate;
        return {};
    }
    return {};
}
