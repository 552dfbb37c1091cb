#pragma once
// Fixtures of the job and cabinet-list tests: a started database in a fresh data folder, its data module
// and job store, and rows of a job's tables.

#include "data_test_support.h"

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "data/job_store.h"

#include <QSqlRecord>

#include <memory>

class JobsTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        QString error;
        ASSERT_TRUE(CopyTemplateDataFolder(TemplateKind::Started, folder().path(), &error))
            << error.toStdString();
        m_database = std::make_unique<JobDatabase>(folder());
        ASSERT_TRUE(m_database->open(prompter)) << m_database->errorString().toStdString();
        m_data = std::make_unique<DataModule>(*m_database, prompter);
        m_store = std::make_unique<JobStore>(*m_data);
    }
    void TearDown() override {
        m_store.reset();
        m_data.reset();
        m_database.reset();
        DataFolderTest::TearDown();
    }

    QSqlDatabase db() const { return m_database->db(); }
    JobDatabase& database() { return *m_database; }
    DataModule& data() { return *m_data; }
    JobStore& store() { return *m_store; }

    // A job row written directly, with the ID given.
    void insertJob(int id, const QString& name, int bits = 0, int bits2 = 0) {
        QSqlQuery q(db());
        q.prepare(
            "INSERT INTO [Project] ([ProjectID], [Name], [Note], [Create_Date], [Modified_Date], [Bits], "
            "[Bits2]) VALUES (?, ?, '', '2020-01-01T00:00:00.000', '2020-01-01T00:00:00.000', ?, ?)");
        q.addBindValue(id);
        q.addBindValue(name);
        q.addBindValue(bits);
        q.addBindValue(bits2);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Rows of a job in each table it owns; parts get a part number, and flagged ones Flag 1.
    void insertParts(int projectId, int count, int flagged = 0) {
        for (int i = 0; i < count; ++i)
            Exec(db(),
                 QStringLiteral("INSERT INTO [Parts] ([ProjectID], [PartID], [Flag]) VALUES (%1, '%2', %3)")
                     .arg(projectId)
                     .arg(i + 1)
                     .arg(i < flagged ? 1 : 0));
    }
    void insertJobData(int projectId, int materialId = 1) {
        insertParts(projectId, 2);
        Exec(db(), QStringLiteral("INSERT INTO [Plan] ([ProjectID], [MaterialID]) VALUES (%1, %2)")
                       .arg(projectId)
                       .arg(materialId));
        for (const char* table : {"Cabinets", "Doors", "DrawerBox", "Hardware"})
            Exec(db(),
                 QStringLiteral("INSERT INTO [%1] ([ProjectID]) VALUES (%2)").arg(table).arg(projectId));
    }
    // How many rows of the job each table holds, in the order Parts, Plan, Cabinets, Doors, DrawerBox,
    // Hardware.
    QList<int> dataCounts(int projectId) const {
        QList<int> counts;
        for (const char* table : {"Parts", "Plan", "Cabinets", "Doors", "DrawerBox", "Hardware"})
            counts << QueryValue(db(), QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [ProjectID] = %2")
                                           .arg(table)
                                           .arg(projectId))
                          .toInt();
        return counts;
    }
    QVariant jobValue(int projectId, const char* column) const {
        return QueryValue(
            db(),
            QStringLiteral("SELECT [%1] FROM [Project] WHERE [ProjectID] = %2").arg(column).arg(projectId));
    }
    QStringList jobNames() const {
        return QueryColumn(db(), "SELECT [Name] FROM [Project] ORDER BY [ProjectID]");
    }
    QString storedProjectName() const {
        return QueryValue(db(), "SELECT [ProjectName] FROM [Defaults]").toString();
    }
    // Makes a statement on a table fail, so that what runs before it in the same operation must be undone.
    void breakTable(const char* table, const char* event) {
        Exec(db(), QStringLiteral("CREATE TRIGGER [broken] BEFORE %1 ON [%2] BEGIN SELECT RAISE(ABORT, 'disk "
                                  "trouble'); END")
                       .arg(event, table));
    }

    ScriptedPrompter prompter;

private:
    std::unique_ptr<JobDatabase> m_database;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<JobStore> m_store;
};
