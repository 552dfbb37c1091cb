#pragma once
// The saved part-type selections of the filter window: a name and the part types it checks. Each command
// runs in one transaction with bound values; names are asked and refused through the Prompter.

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class Prompter;

namespace filter_selection_text {
inline constexpr char kAddCaption[] = "Parts Filter";
inline constexpr char kAddPrompt[] = "Name";
inline constexpr char kNameUsed[] = "Filter name already used.";
inline constexpr char kNameUsedEnd[] = "has already been used. Please try again and pick a different name";
inline constexpr char kNameTooShort[] = "The Filter name must be at least 4 characters in length.";
} // namespace filter_selection_text

struct FilterSelection {
    int id = 0;
    QString name;
    bool operator==(const FilterSelection&) const = default;
};

class FilterSelections {
public:
    FilterSelections(const QSqlDatabase& db, Prompter& prompter) : m_db(db), m_prompter(prompter) {}

    // The saved selections in the order of their IDs; none when they cannot be read (errorString()).
    std::optional<QList<FilterSelection>> list();
    // The part types a selection checks, ascending.
    std::optional<QList<int>> types(int id);
    // Asks for a name and saves the types under it: the new selection, or none when the user cancelled or
    // the name was refused (told) or the database failed (errorString()).
    std::optional<FilterSelection> add(const QList<int>& types);
    // The selection with its types goes.
    bool remove(int id);
    // The selection checks these types from now on.
    bool update(int id, const QList<int>& types);

    QString errorString() const { return m_error; }

private:
    bool writeTypes(int id, const QList<int>& types);
    bool fail(const QString& error);

    QSqlDatabase m_db;
    Prompter& m_prompter;
    QString m_error;
};
