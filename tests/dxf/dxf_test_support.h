#pragma once
// Helpers of the DXF tests: reading a writer's lines as groups, and the fixture that sends every DXF file
// a test writes through tools/check_dxf.py (ezdxf), failing the test on any fault the check finds.

#include "dxf/dxf_writer.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace dxf_test {

// A group as written: its code (without the leading space) and its value.
struct Group {
    int code = 0;
    QString value;
    bool operator==(const Group&) const = default;
};

inline std::vector<Group> Groups(const QStringList& lines) {
    std::vector<Group> groups;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        groups.push_back({lines[i].trimmed().toInt(), lines[i + 1]});
    return groups;
}

// The values of every group with the code, in order.
inline QStringList Values(const QStringList& lines, int code) {
    QStringList values;
    for (const Group& g : Groups(lines))
        if (g.code == code) values.append(g.value);
    return values;
}

// The groups of the first entity of the type (from its 0 group to the next 0 group) in ENTITIES, or of
// the n-th one.
inline std::vector<Group> Entity(const QStringList& lines, const QString& type, int n = 0) {
    const std::vector<Group> groups = Groups(lines);
    bool inEntities = false;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code == 2 && groups[i].value == QLatin1String("ENTITIES")) inEntities = true;
        if (!inEntities || groups[i].code != 0 || groups[i].value != type) continue;
        if (n-- > 0) continue;
        std::vector<Group> entity{groups[i]};
        for (std::size_t j = i + 1; j < groups.size() && groups[j].code != 0; ++j)
            entity.push_back(groups[j]);
        return entity;
    }
    return {};
}

// The value of the first group with the code in an entity; empty when it has none.
inline QString ValueOf(const std::vector<Group>& entity, int code) {
    for (const Group& g : entity)
        if (g.code == code) return g.value;
    return {};
}

inline bool HasCode(const std::vector<Group>& entity, int code) {
    for (const Group& g : entity)
        if (g.code == code) return true;
    return false;
}

// The lines as one text, a line break between them, for golden comparisons.
inline QString Text(const QStringList& lines) {
    return lines.join(u'\n');
}

struct CheckResult {
    bool available = false; // ezdxf is installed
    bool passed = false;
    QString output;
};

inline CheckResult RunDxfCheck(const QStringList& paths) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(VORANTA_CHECK_DXF)} + paths);
    CheckResult result;
    if (!process.waitForFinished(120000)) {
        result.available = true;
        result.output = QStringLiteral("check_dxf did not run: ") + process.errorString();
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    result.available = process.exitStatus() == QProcess::NormalExit && process.exitCode() != 3;
    result.passed = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

// Every .dxf file below the folder.
inline QStringList DxfFilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// A test that writes DXF files into dir(); each one is checked with ezdxf when the test ends.
class DxfFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        dxf.fileDate = QDate(2024, 3, 5);
    }
    void TearDown() override {
        const QStringList files = DxfFilesBelow(m_dir.path());
        if (files.isEmpty()) return;
        const CheckResult check = RunDxfCheck(files);
        if (!check.available) return; // DxfChecker.EzdxfIsInstalled says so
        EXPECT_TRUE(check.passed) << check.output.toStdString();
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Ends the file and fails the test when it cannot be saved.
    void end() {
        QString error;
        ASSERT_TRUE(dxf.EndFile(&error)) << error.toStdString();
    }
    // Begins a sheet file (part type -1) of 2440 x 1220 in the folder.
    void beginSheet(const QString& name = QStringLiteral("sheet.dxf")) {
        dxf.BeginFile(path(name), 0, {}, 0, false, false, false, kSheetFilePartType, 2440, 1220);
    }

    TDxf dxf;

private:
    QTemporaryDir m_dir;
};

} // namespace dxf_test
