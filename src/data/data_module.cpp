// The data module's shared state.
#include "data/data_module.h"

#include "core/units.h"

DataModule::DataModule(JobDatabase& database, Prompter& prompter, QObject* parent)
    : QObject(parent), m_database(database), m_prompter(prompter) {}

LengthUnit DataModule::lengthUnit() const {
    return LengthUnitFromStored(m_database.settings().get<"DisplayUnits">());
}

void DataModule::setSettings(const Settings& settings) {
    // Equal settings return early, so applying the same values twice announces nothing.
    if (settings == m_database.settings()) return;
    m_database.settings() = settings;
    emit settingsChanged();
}

void DataModule::setCurrentJob(int projectId, const QString& name, int bits, int bits2) {
    m_jobId = projectId;
    m_jobName = name;
    m_jobBits = bits;
    m_jobBits2 = bits2;
    // currentJobChanged comes before jobReset, so its listeners see the new id before everything
    // of the job is read again.
    emit currentJobChanged(projectId);
    emit jobReset(projectId);
}

bool DataModule::confirmDelete(const QString& question, Confirm confirm) {
    // With Confirm::Skip the prompter is not asked at all.
    return confirm == Confirm::Skip || m_prompter.confirm(question);
}
