#pragma once
// Fixtures of the data tests: a fresh data folder per test, file helpers and one-value queries.

#include "data/connection.h"
#include "data/data_folder.h"
#include "data/schema.h"
#include "sql_file_helpers.h"
#include "template_database.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <unistd.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// A data folder of its own, named by VORANTA_DATA_DIR while the test runs.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_path = m_temp.filePath("Tessaly32");
        qputenv("VORANTA_DATA_DIR", m_path.toUtf8());
    }
    void TearDown() override { qunsetenv("VORANTA_DATA_DIR"); }

    DataFolder folder() const { return DataFolder(m_path); }
    QString path(const QString& name) const { return QDir(m_path).filePath(name); }
    void makeFolder() const { ASSERT_TRUE(QDir().mkpath(m_path)); }
    QString tempPath() const { return m_temp.path(); }

private:
    QTemporaryDir m_temp;
    QString m_path;
};

// A database at the current schema as a fresh installation builds it (a copy of the program's template),
// in the test's own folder.
class FreshDatabaseTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        QString error;
        ASSERT_TRUE(CopyTemplateDataFolder(TemplateKind::Created, folder().path(), &error))
            << error.toStdString();
        ASSERT_TRUE(m_connection.open(path("voranta.db"), false, &error)) << error.toStdString();
    }
    QSqlDatabase db() const { return m_connection.db(); }

private:
    Connection m_connection;
};

// Runs as an ordinary user while alive, so that permission checks apply even when the tests run as root.
class Unprivileged {
public:
    Unprivileged() {
        if (geteuid() != 0) return;
        m_active = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~Unprivileged() {
        if (!m_active) return;
        [[maybe_unused]] const int u = seteuid(0);
        [[maybe_unused]] const int g = setegid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool m_active = false;
};

// Lets an unprivileged user reach a folder below a root-owned temporary folder.
inline void OpenToOthers(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}
