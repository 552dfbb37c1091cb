/*
 * Gives the parts, sheet, off-cut and edging tests a shared base. SetUp copies the started
 * template folder, opens a JobDatabase on it, builds a DataModule over that database with job 1
 * current, and starts recording the module's notifications. Notifications and ModelReports keep
 * each signal they hear in arrival order, so a test can compare whole sequences. The insert
 * helpers write rows with bound values without going through the models, and the stored helpers
 * read one column of one row back for checks.
 */
#pragma once
// Fixture of the parts, sheets, off-cuts and edging tests: a fresh database opened as start-up opens it,
// its data module with a scripted prompter, and rows written straight into the tables.

#include "data_test_support.h"

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/job_database.h"
#include "data/record_model.h"

#include <QSqlQuery>
#include <QVariantMap>

#include <memory>
#include <vector>

// The notifications of a data module, in order.
struct Notifications {
    // One datasetChanged emission: the row count and state it announced for its dataset.
    struct Change {
        int count;
        DatasetState state;
        Dataset dataset;
    };
    std::vector<Change> changes;
    std::vector<Dataset> inserted;

    // The lambdas capture this with no context object, so they stay connected while the module
    // lives; the fixture resets the module in TearDown, before this member is destroyed.
    void listen(DataModule& data) {
        QObject::connect(&data, &DataModule::datasetChanged,
                         [this](int count, DatasetState state, Dataset d) {
                             changes.push_back({count, state, d});
                         });
        QObject::connect(&data, &DataModule::rowInserted, [this](Dataset d) { inserted.push_back(d); });
    }
    // Walks the changes from newest to oldest, so the result is the latest change for d; nullptr
    // when none has been recorded for d, as before a model's first refresh.
    const Change* last(Dataset d) const {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            if (it->dataset == d) return &*it;
        return nullptr;
    }
};

// What record models reported through their signals, in order.
struct ModelReports {
    enum class Kind { Edit, Action, Database };
    struct Report {
        Kind kind;
        // -1 marks a field the signal does not carry; an Action report keeps its RecordAction,
        // cast to int, in column.
        int row = -1;
        int column = -1;
        QString message;
        // The defaulted comparison covers all four fields, so EXPECT_EQ can compare whole report
        // vectors.
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;

    void listen(RecordModel& model) {
        QObject::connect(&model, &RecordModel::editRefused, [this](int row, int column, const QString& m) {
            reports.push_back({Kind::Edit, row, column, m});
        });
        QObject::connect(&model, &RecordModel::actionRefused, [this](RecordAction action, const QString& m) {
            reports.push_back({Kind::Action, -1, int(action), m});
        });
        QObject::connect(&model, &RecordModel::databaseFailed, [this](const QString& m) {
            reports.push_back({Kind::Database, -1, -1, m});
        });
    }
    // Only the texts, in order, for checks that do not care which signal sent them.
    QStringList messages() const {
        QStringList out;
        for (const Report& r : reports)
            out << r.message;
        return out;
    }
};

// Found by argument-dependent lookup, it lets googletest print a Report, with its kind as a
// number, when a comparison of reports fails.
inline void PrintTo(const ModelReports::Report& r, std::ostream* out) {
    *out << "{kind " << int(r.kind) << ", row " << r.row << ", column " << r.column << ", \""
         << r.message.toStdString() << "\"}";
}

class RecordsTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        QString error;
        // The template must be in the folder before the database opens it; a failed ASSERT here
        // ends SetUp, and googletest then skips the test body.
        ASSERT_TRUE(CopyTemplateDataFolder(TemplateKind::Started, folder().path(), &error))
            << error.toStdString();
        m_database = std::make_unique<JobDatabase>(folder());
        ASSERT_TRUE(m_database->open(prompter)) << m_database->errorString().toStdString();
        m_data = std::make_unique<DataModule>(*m_database, prompter);
        // Job 1 is current, the job addPart gives its rows by default.
        m_data->setCurrentJob(1, QStringLiteral("Default"), 0, 0);
        notifications.listen(*m_data);
        // Prompts asked while opening are forgotten, so each test sees only its own.
        prompter.asked.clear();
    }
    void TearDown() override {
        // The module was built on a reference to the database, so it is destroyed first.
        m_data.reset();
        m_database.reset();
        DataFolderTest::TearDown();
    }

    DataModule& data() { return *m_data; }
    QSqlDatabase db() const { return m_database->db(); }
    // Stores the unit's code in the DisplayUnits setting; formatted columns read after this follow
    // it.
    void setUnit(LengthUnit unit) { m_data->settings().set<"DisplayUnits">(StoredCode(unit)); }

    // Inserts a row with bound values; its key.
    int insertRow(const QString& table, const QVariantMap& values) {
        // Both loops walk the map in key order, so the bracketed column names and the positional
        // values line up. The key comes from lastInsertId; a failed insert is recorded by the
        // EXPECT and its invalid id reads as 0.
        QStringList names, marks;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << QLatin1Char('[') + it.key() + QLatin1Char(']');
            marks << QStringLiteral("?");
        }
        QSqlQuery query(db());
        EXPECT_TRUE(query.prepare(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                      .arg(table, names.join(u','), marks.join(u','))));
        for (const QVariant& v : values)
            query.addBindValue(v);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query.lastInsertId().toInt();
    }
    int addJob(const QString& name) {
        return insertRow(QStringLiteral("Project"),
                         {{"Name", name}, {"Modified_Date", "2000-01-01T00:00:00.000"}});
    }
    // Each size is written twice, as text and as a number, with TH read from the thickness text.
    // QMap::insert replaces existing keys, so more overrides any default: addMaterial("Oak",
    // "25.4", {{"Cost", 123456}}) stores Cost 123456 instead of 0.
    int addMaterial(const QString& name, const QString& thickness, const QVariantMap& more = {}) {
        QVariantMap v{{"Material", name},  {"Thickness", thickness}, {"TH", ReadStorage(thickness)},
                      {"Width", "1220.0"}, {"Length", "2440.0"},     {"WD", 1220.0},
                      {"HT", 2440.0},      {"Kerf", "3.175"},        {"KF", 3.175},
                      {"Cost", 0},         {"HasGrain", 0}};
        v.insert(more);
        return insertRow(QStringLiteral("Material"), v);
    }
    // A part of job 1 unless more says otherwise.
    int addPart(const QString& partId, const QVariantMap& more = {}) {
        // The defaults make an 18 by 300 by 600 part with MaterialID 0, no flags and batch 0.
        QVariantMap v{{"ProjectID", 1}, {"PartID", partId}, {"Quantity", 1}, {"Thickness", "18.0"},
                      {"TH", 18.0},     {"Width", "300.0"}, {"WD", 300.0},   {"Length", "600.0"},
                      {"HT", 600.0},    {"MaterialID", 0},  {"Option", 0},   {"Flag", 0},
                      {"Base", 0},      {"Batch", 0},       {"PartType", 0}, {"CabType", 0}};
        v.insert(more);
        return insertRow(QStringLiteral("Parts"), v);
    }
    int addEdging(const QString& code, double thickness, const QVariantMap& more = {}) {
        // The thickness text comes from QString::number, so 1 is written as "1" while TH holds
        // 1.0.
        QVariantMap v{{"Code", code},    {"FullName", code + QStringLiteral(" band")},
                      {"TH", thickness}, {"Thickness", QString::number(thickness)},
                      {"LEN", 0.0},      {"Extra", ".0"},
                      {"Cost", 0},       {"Color", 0x0000FF},
                      {"SymbolID", 0}};
        v.insert(more);
        return insertRow(QStringLiteral("Edging"), v);
    }
    // Returns an invalid QVariant when the query fails or no row has that key; tests check isValid
    // to see that a row was deleted.
    QVariant stored(const QString& table, const QString& column, const QString& keyColumn, int key) const {
        QSqlQuery query(db());
        query.prepare(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(column, table, keyColumn));
        query.addBindValue(key);
        if (!query.exec() || !query.next()) return {};
        return query.value(0);
    }
    QVariant partValue(int id, const QString& column) const { return stored("Parts", column, "ID", id); }
    QVariant materialValue(int id, const QString& column) const {
        return stored("Material", column, "MaterialID", id);
    }

    static double ReadStorage(const QString& text) { return text.toDouble(); }

    // Declared before the private pointers, these outlive the database and the module, which were
    // handed the prompter.
    ScriptedPrompter prompter;
    Notifications notifications;
    ModelReports reports;

private:
    std::unique_ptr<JobDatabase> m_database;
    std::unique_ptr<DataModule> m_data;
};
