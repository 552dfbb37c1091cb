#pragma once
// Fixtures of the rule-store tests: started databases in fresh data folders with their machining data.

#include "rules_test_support.h"
#include "sql_file_helpers.h"
#include "template_database.h"

#include "core/prompter.h"
#include "data/job_database.h"
#include "rules/dxf_data.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// One database of its own: a data folder below the test's temporary folder, opened as start-up opens it.
class RulesDatabase {
public:
    explicit RulesDatabase(const QString& path) : m_database(DataFolder(path)) {}

    // A copy of a started database, opened.
    bool open() {
        QString error;
        if (!CopyTemplateDataFolder(TemplateKind::Started, m_database.folder().path(), &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        if (!m_database.open(prompter)) return false;
        return restart();
    }
    // A fresh data module over the same connection, as the next start of the program would have.
    bool restart() {
        m_data = std::make_unique<TDxfData>(m_database.db(), prompter);
        return m_data->start();
    }

    TDxfData& data() { return *m_data; }
    QSqlDatabase db() const { return m_database.db(); }
    QString folder() const { return m_database.folder().path(); }
    QString error() const { return m_data ? m_data->errorString() : m_database.errorString(); }

    ScriptedPrompter prompter;

private:
    JobDatabase m_database;
    std::unique_ptr<TDxfData> m_data;
};

// A data folder of its own (named by VORANTA_DATA_DIR while the test runs) with a started database.
class RulesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_path = m_temp.filePath("Tessaly32");
        qputenv("VORANTA_DATA_DIR", m_path.toUtf8());
        m_main = std::make_unique<RulesDatabase>(folder().path());
        ASSERT_TRUE(m_main->open()) << m_main->error().toStdString();
    }
    void TearDown() override {
        m_other.reset();
        m_main.reset();
        qunsetenv("VORANTA_DATA_DIR");
    }

    DataFolder folder() const { return DataFolder(m_path); }
    QString tempPath() const { return m_temp.path(); }

    RulesDatabase& main() { return *m_main; }
    TDxfData& data() { return m_main->data(); }
    QSqlDatabase db() const { return m_main->db(); }
    ScriptedPrompter& prompter() { return m_main->prompter; }
    QStringList informed() const { return m_main->prompter.textsOf(ScriptedPrompter::Kind::Inform); }

    // A second installation in a data folder of its own.
    RulesDatabase& other() {
        if (!m_other) {
            m_other = std::make_unique<RulesDatabase>(QDir(tempPath()).filePath("Other"));
            EXPECT_TRUE(m_other->open()) << m_other->error().toStdString();
        }
        return *m_other;
    }

    int count(const QString& sql) const { return QueryValue(db(), sql).toInt(); }

private:
    QTemporaryDir m_temp;
    QString m_path;
    std::unique_ptr<RulesDatabase> m_main;
    std::unique_ptr<RulesDatabase> m_other;
};

// Every value of two records, item by item, so that a failure names the item.
template <class Record> void ExpectSameItems(const Record& expected, const Record& actual) {
    for (std::size_t c = 0; c < Record::table().columns.size(); ++c) {
        const ColumnValues& e = expected.columnValues(int(c));
        const ColumnValues& a = actual.columnValues(int(c));
        for (std::size_t p = 0; p < e.size(); ++p)
            EXPECT_EQ(a[p], e[p]) << Record::table().columns[c].name << " item " << p;
    }
}
