// The jobs window's commands.
#include "data/job_commands.h"

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/job_store.h"

#include <optional>

// The store reports a refusal by failing with an empty errorString. Any message for it was already
// shown, so only a non-empty error is shown here as a database failure.
JobCommandResult JobCommands::outcome(bool ok) {
    if (ok) return JobCommandResult::Done;
    if (m_store.errorString().isEmpty()) return JobCommandResult::Refused;
    m_store.data().prompter().inform(m_store.errorString());
    return JobCommandResult::Failed;
}

JobCommandResult JobCommands::add() {
    Prompter& prompter = m_store.data().prompter();
    const std::optional<QString> answer = prompter.askText(QString::fromUtf8(job_text::kNewJobPrompt), {});
    if (!answer) return JobCommandResult::Cancelled;
    const QString name = answer->trimmed();
    // After trimming, "abc" is refused and "abcd" passes; the upper limit is kMaxJobNameLength.
    if (name.size() <= 3) {
        prompter.inform(QString::fromUtf8(job_text::kNameTooShort));
        return JobCommandResult::Refused;
    }
    if (name.size() > kMaxJobNameLength) {
        prompter.inform(QString::fromUtf8(job_text::kNameTooLong));
        return JobCommandResult::Refused;
    }
    if (m_store.jobExists(name)) {
        prompter.inform(QString::fromUtf8(job_text::kJobExists));
        return JobCommandResult::Refused;
    }
    // jobExists answers false both for a free name and for a failed lookup; the error text
    // separates the two, so a failed lookup is shown instead of adding.
    if (!m_store.errorString().isEmpty()) return outcome(false);
    return outcome(m_store.addJob(name));
}

JobCommandResult JobCommands::rename(int projectId) {
    QString current;
    // False with no error means the ID matched no job: the user is told, and outcome then gives
    // Refused. With an error, outcome shows it and gives Failed.
    if (!m_store.jobName(projectId, current)) {
        if (m_store.errorString().isEmpty())
            m_store.data().prompter().inform(QStringLiteral("There is no job with ID %1.").arg(projectId));
        return outcome(false);
    }
    const std::optional<QString> answer =
        m_store.data().prompter().askText(QString::fromUtf8(job_text::kNewNamePrompt), current);
    if (!answer) return JobCommandResult::Cancelled;
    // The answer is passed untrimmed; the store judges it.
    return outcome(m_store.renameJob(projectId, *answer));
}

JobCommandResult JobCommands::remove(int projectId, Confirm confirm) {
    DataModule& data = m_store.data();
    // A projectId of 0 means no default job, so it never protects anything. The check comes before
    // the question, so the user is not asked about a delete that would be refused.
    if (data.database().config().dxfTwice) {
        JobRef defaultJob;
        if (!m_store.getDefaultJob(defaultJob)) return outcome(false);
        if (defaultJob.projectId != 0 && defaultJob.projectId == projectId) {
            data.prompter().inform(QString::fromUtf8(job_text::kDeleteDefault));
            return JobCommandResult::Refused;
        }
    }
    if (!data.confirmDelete(QString::fromUtf8(job_text::kConfirmDelete), confirm))
        return JobCommandResult::Cancelled;
    return outcome(m_store.deleteJob(projectId));
}

JobCommandResult JobCommands::merge(int receivingId) {
    const std::optional<QString> answer =
        m_store.data().prompter().askText(QString::fromUtf8(job_text::kMergeIdPrompt), {});
    if (!answer) return JobCommandResult::Cancelled;
    // Only trimmed here; reading the text as a job ID is left to the store.
    return outcome(m_store.mergeJob(receivingId, answer->trimmed()));
}

JobCommandResult JobCommands::select(const QString& name) {
    if (m_store.selectJob(name)) return JobCommandResult::Done;
    // Same split as rename: an unmatched name is told and ends Refused, and a database error ends
    // Failed.
    if (m_store.errorString().isEmpty())
        m_store.data().prompter().inform(QStringLiteral("There is no job named \"%1\".").arg(name));
    return outcome(false);
}

JobCommandResult JobCommands::setDefault(int projectId) {
    return outcome(m_store.setDefaultJob(projectId));
}

JobCommandResult JobCommands::updateAll() {
    JobRef defaultJob;
    if (!m_store.getDefaultJob(defaultJob)) return outcome(false);
    // 0 means no default job is set, so there are no bits to copy.
    if (defaultJob.projectId == 0) {
        m_store.data().prompter().inform(QString::fromUtf8(job_text::kNeedDefault));
        return JobCommandResult::Refused;
    }
    return outcome(m_store.copyBitsToAllJobs(defaultJob.projectId));
}
