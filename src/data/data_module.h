#pragma once
// The data module of a running program: the open database, the current job, the marks the optimizer and
// the grids read, and the notifications the main window listens to.

#include "core/expr_eval.h"
#include "core/prompter.h"
#include "core/units.h"
#include "data/job_database.h"
#include "data/message_hold.h"
#include "data/record_actions.h"

#include <QObject>
#include <QSqlDatabase>

// The datasets, numbered as the grids and their tool buttons number them.
enum class Dataset : int { Parts = 0, Materials = 1, OffCuts = 2, Edgings = 3, Jobs = 4 };

// The state a grid enables its buttons from.
enum class DatasetState : int { Inactive = 0, Browsing = 7, Editing = 24 };

class DataModule : public QObject {
    Q_OBJECT
public:
    DataModule(JobDatabase& database, Prompter& prompter, QObject* parent = nullptr);

    JobDatabase& database() { return m_database; }
    QSqlDatabase db() const { return m_database.db(); }
    // Messages and questions for the user. Its messages wait while a hold is on (holdMessages()).
    Prompter& prompter() { return m_prompter; }
    // Keeps the prompter's messages back until it ends; declare it just before a write transaction that
    // may lead to a message, so that the message is shown after the commit or rollback.
    [[nodiscard]] MessageHold holdMessages() { return MessageHold(m_prompter); }

    // The settings. Changes made here directly are not announced; the options editor and the menus change
    // them through setSettings and setSetting.
    Settings& settings() { return m_database.settings(); }
    const Settings& settings() const { return m_database.settings(); }
    // Replaces the settings, announcing settingsChanged when anything differs.
    void setSettings(const Settings& settings);
    template <ColumnName name> void setSetting(SettingOf<name> value) {
        if (settings().get<name>() == value) return;
        settings().set<name>(std::move(value));
        emit settingsChanged();
    }

    // The shared evaluator behind every typed length.
    TExprEval& evaluator() { return m_evaluator; }
    // The display unit; a stored code that is no unit reads as millimetres.
    LengthUnit lengthUnit() const;

    // The current job; 0 and the empty name when none is selected.
    int currentJobId() const { return m_jobId; }
    QString currentJobName() const { return m_jobName; }
    int jobBits() const { return m_jobBits; }
    int jobBits2() const { return m_jobBits2; }
    // Opens a job (or none, with 0): announces currentJobChanged, then jobReset.
    void setCurrentJob(int projectId, const QString& name, int bits, int bits2);
    // The current job was renamed; nothing of it is to be read again.
    void setCurrentJobName(const QString& name) { m_jobName = name; }
    // The current job's parts, plans or cabinet data were replaced or deleted while it stayed current.
    void resetCurrentJob() { emit jobReset(m_jobId); }
    // The current option bits, as the options editor changes them; the job stays current.
    void setJobBits(int bits, int bits2) {
        m_jobBits = bits;
        m_jobBits2 = bits2;
    }

    // Set by every change of parts, sheets, off cuts or edgings; the optimizer reads and clears them.
    bool materialsChanged = false;
    bool offcutsChanged = false;

    // Asks the user to confirm a deletion unless told to skip the question; true to go on.
    bool confirmDelete(const QString& question, Confirm confirm);

signals:
    void datasetChanged(int recordCount, DatasetState state, Dataset dataset);
    void rowInserted(Dataset dataset);
    void currentJobChanged(int projectId);
    // The current job was opened anew (selected, created, replaced, deleted) or its data was replaced:
    // everything shown of it is to be read again.
    void jobReset(int projectId);
    // A setting changed through setSettings or setSetting: values are to be shown anew (the display unit
    // among them).
    void settingsChanged();

private:
    JobDatabase& m_database;
    HoldingPrompter m_prompter;
    TExprEval m_evaluator;
    int m_jobId = 0;
    QString m_jobName;
    int m_jobBits = 0;
    int m_jobBits2 = 0;
};
