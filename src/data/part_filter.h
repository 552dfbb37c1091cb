#pragma once
// Filtering a job's parts: the part rows whose [Flag] is set are filtered out (left out of optimizing and
// of the CSV export, counted in the jobs grid). Cabinets, part numbers or part types to keep, the parts the
// user selected, or none. Each command clears the old filter and sets the new one in one transaction, so a
// failure never leaves the job half filtered.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace filter_text {
inline constexpr char kTooManyNumbers[] =
    "The list names more than %1 numbers; name fewer or use shorter ranges.";
inline constexpr char kEmptyList[] = "The list names nothing to keep, so every part of the job would be "
                                     "filtered out. Name the cabinets or parts "
                                     "to keep, or use Clear Filter.";
inline constexpr char kNoTypes[] =
    "No part type is checked, so every part of the job would be filtered out. Check the types to keep.";
} // namespace filter_text

// Numbers a list may name at most: a range such as 1-2000000000 is refused rather than listed.
inline constexpr int kMaxListedNumbers = 100000;

// The numbers of a list such as "4-7,12,14" as the texts cabinets and part numbers are stored with: "004",
// "005", "006", "007", "012", "014". Items are split at ',' and trimmed; an item with '-' is a range from its
// first to its last non-empty piece (a missing end counts as 0, the ends in either order); any other item is
// one number (not a number counts as 0); empty items are skipped. None, with the reason, when the list names
// more than kMaxListedNumbers numbers.
std::optional<QStringList> ParseNumberList(const QString& text, QString* error = nullptr);

// The part types to keep, as a list label shows them: "1,3,14".
QString TypeListText(const QList<int>& types);

class PartFilter {
public:
    PartFilter(const QSqlDatabase& db, int jobId) : m_db(db), m_jobId(jobId) {}

    // Keeps the parts of these cabinets; with a material only that material's; with types only those types.
    bool filterCabinets(const QString& list, std::optional<int> materialId = std::nullopt,
                        const QList<int>& types = {});
    // Keeps the parts with these part numbers.
    bool filterParts(const QString& list);
    // Keeps the parts of these types.
    bool filterTypes(const QList<int>& types);
    // Keeps the parts the user selected; with none selected every part is filtered out, as asked.
    bool keepSelected();
    // No part filtered out.
    bool clear();
    // No part selected.
    bool unselectAll();

    // The list the last filter applied, as the window's list label shows it.
    QString appliedList() const { return m_applied; }
    // How many of the job's part rows are filtered out; -1 when it cannot be read.
    int filteredCount() const;
    // Each changed row's key with its [Flag] (or [Option] for unselectAll) before the last command, so the
    // command can be undone.
    const std::vector<std::pair<int, bool>>& previous() const { return m_previous; }
    QString errorString() const { return m_error; }

private:
    // Clears the filter and runs `filter` (which sets [Flag] = 1 on the rows to leave out) in one
    // transaction; `column` is the mark the command changes.
    bool run(const QString& filter, const QVariantList& values, const char* column = "Flag");
    bool fail(const QString& error);

    QSqlDatabase m_db;
    int m_jobId;
    QString m_applied;
    QString m_error;
    std::vector<std::pair<int, bool>> m_previous;
};
