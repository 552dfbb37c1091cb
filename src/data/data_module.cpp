// The data module's shared state.
#include "data/data_module.h"

#include "core/units.h"

DataModule::DataModule(JobDatabase& database, Prompter& prompter, QObject* parent)
    : QObject(parent), m_database(database), m_prompter(prompter) {}

LengthUnit DataModule::lengthUnit() const {
    return LengthUnitFromStored(m_database.settings().get<"DisplayUnits">());
}

void DataModule::setCurrentJob(int projectId, const QString& name, int bits, int bits2) {
    m_jobId = projectId;
    m_jobName = name;
    m_jobBits = bits;
    m_jobBits2 = bits2;
    emit currentJobChanged(projectId);
}

bool DataModule::confirmDelete(const QString& question) {
    if (quiet || ctrlDown) return true;
    return m_prompter.confirm(question);
}
