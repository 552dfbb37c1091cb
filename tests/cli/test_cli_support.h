#pragma once
// Running voranta-cli on a data folder of a test.

#include "data/data_folder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

struct CliResult {
    int code;
    QString out, err;
};

// Runs voranta-cli with the data folder passed to it as VORANTA_DATA_DIR.
inline CliResult RunCli(const DataFolder& folder, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORANTA_DATA_DIR", folder.path());
    p.setProcessEnvironment(env);
    p.start(VORANTA_CLI, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
