#pragma once
// Databases at the current schema for tests: built once per test program into a template folder of the
// build tree, then copied into each test's data folder, so a test pays for a few file copies instead of
// the whole schema chain. Tests of creation, start-up and upgrades build their databases themselves.

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/job_database.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

enum class TemplateKind {
    Created, // what CreateDatabase leaves: the upgrade scripts and voranta.db at the current version
    Started, // a data folder after a first start and close: settings, palette and label names stored
};

namespace template_database_detail {

inline bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// Copies every file and folder below from into to (created when missing). Plain copies: QFile::copy
// would sync each file to disk, which is what the templates are there to spare.
inline bool CopyTree(const QString& from, const QString& to, QString* error) {
    std::error_code failure;
    std::filesystem::create_directories(QFile::encodeName(to).toStdString(), failure);
    if (!failure)
        std::filesystem::copy(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                              std::filesystem::copy_options::recursive, failure);
    if (failure)
        return Fail(error, QStringLiteral("Cannot copy %1 to %2: %3")
                               .arg(from, to, QString::fromLocal8Bit(failure.message().c_str())));
    return true;
}

inline QString TemplatePath(TemplateKind kind) {
    return QDir(QStringLiteral(VORANTA_TEST_TEMPLATES))
        .filePath(kind == TemplateKind::Created ? QStringLiteral("created") : QStringLiteral("started"));
}

inline bool Build(TemplateKind kind, const QString& folder, QString* error);

// The template folder of the kind, built when this program has none yet. The build (which the test
// target's link step clears) is made under a temporary name beside its final place and renamed into it,
// so a template that exists is complete; when another test process of the program got there first, its
// folder serves as well.
inline bool Ensure(TemplateKind kind, QString* error) {
    const QString target = TemplatePath(kind);
    if (QFileInfo(target).isDir()) return true;
    if (!QDir().mkpath(QStringLiteral(VORANTA_TEST_TEMPLATES)))
        return Fail(error, QStringLiteral("Cannot create %1").arg(VORANTA_TEST_TEMPLATES));
    QTemporaryDir building(target + QStringLiteral(".build-XXXXXX"));
    if (!building.isValid())
        return Fail(error, QStringLiteral("Cannot create a folder beside %1").arg(target));
    if (!Build(kind, building.path(), error)) return false;
    if (std::rename(QFile::encodeName(building.path()).constData(), QFile::encodeName(target).constData()) ==
        0) {
        building.setAutoRemove(false);
        return true;
    }
    if (QFileInfo(target).isDir()) return true; // another process renamed its build first
    return Fail(error, QStringLiteral("Cannot move the template to %1 (errno %2)").arg(target).arg(errno));
}

inline bool Build(TemplateKind kind, const QString& folderPath, QString* error) {
    const DataFolder folder(folderPath);
    if (kind == TemplateKind::Created)
        return InstallUpgradeScripts(folder, error) &&
               CreateDatabase(folder.filePath(QStringLiteral("voranta.db")), folder, error);
    if (!Ensure(TemplateKind::Created, error) ||
        !CopyTree(TemplatePath(TemplateKind::Created), folderPath, error))
        return false;
    ScriptedPrompter prompter;
    JobDatabase database(folder);
    if (!database.open(prompter)) return Fail(error, database.errorString());
    if (!prompter.asked.empty())
        return Fail(error, QStringLiteral("The first start asked: %1").arg(prompter.asked.front().text));
    if (!database.close()) return Fail(error, database.errorString());
    return true;
}

} // namespace template_database_detail

// Fills the data folder (created when missing) with a copy of the template of the kind: voranta.db,
// the upgrade scripts and whatever else that state of a data folder holds.
inline bool CopyTemplateDataFolder(TemplateKind kind, const QString& folder, QString* error) {
    using namespace template_database_detail;
    return Ensure(kind, error) && CopyTree(TemplatePath(kind), folder, error);
}
