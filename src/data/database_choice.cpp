#include "data/database_choice.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/setup_config.h"

#include <QDir>

namespace {

const QString kDbSuffix = QStringLiteral(".db");

QStringList databaseFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("voranta*.db")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The name as a file of the folder: a name configured or listed in lower case finds its file whatever
// the letter case of the file system entry.
QString actualFileName(const QString& folder, const QString& name) {
    if (QFileInfo::exists(QDir(folder).filePath(name))) return name;
    for (const QString& file : databaseFiles(folder))
        if (file.compare(name, Qt::CaseInsensitive) == 0) return file;
    return name;
}

// config.ini is outside input: only a plain file name may pick a file of the data folder.
QString plainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(u':'))
        return {};
    for (QChar c : name)
        if (c.category() == QChar::Other_Control) return {};
    return name;
}

QString withoutExtension(const QString& name) {
    return name.endsWith(kDbSuffix) ? name.chopped(kDbSuffix.size()) : QFileInfo(name).completeBaseName();
}

} // namespace

QStringList ListDatabases(const QString& folder) {
    QStringList names;
    for (const QString& file : databaseFiles(folder)) {
        const QString lower = file.toLower();
        if (!lower.contains(QLatin1String("_bak"))) names << lower.chopped(kDbSuffix.size());
    }
    names.sort();
    names.removeDuplicates();
    return names;
}

DatabaseChoice ChooseDatabase(const DataFolder& folder, const SetupConfig& config, Prompter& prompter) {
    DatabaseChoice choice;
    choice.candidates = ListDatabases(folder.path());
    const QString configured = plainFileName(config.databaseName);
    if (!choice.candidates.isEmpty())
        choice.preselected = qMax(0, int(choice.candidates.indexOf(withoutExtension(configured))));

    // Without a configured name the folder itself would be opened as the database; take the default.
    const QString configuredOrDefault =
        configured.isEmpty() ? QString::fromLatin1(kDefaultDatabaseName) : configured;
    QString name;
    if (!config.listDbNames) {
        name =
            choice.candidates.size() == 1 ? QString::fromLatin1(kDefaultDatabaseName) : configuredOrDefault;
    } else if (choice.candidates.size() > 1) {
        const int picked = prompter.chooseDatabase(choice.candidates, choice.preselected);
        if (picked >= 0 && picked < choice.candidates.size()) {
            choice.chosenName = choice.candidates[picked] + kDbSuffix;
            name = choice.chosenName;
        } else {
            name = configuredOrDefault;
        }
    } else {
        name = QString::fromLatin1(kDefaultDatabaseName);
    }
    choice.path = folder.filePath(actualFileName(folder.path(), name));
    return choice;
}
