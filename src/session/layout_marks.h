#pragma once
// The marks set from the cut plan: a part row's "Selected" mark ([Option]), the marks of every part of a
// sheet, and the Check command over the job's parts that are not filtered out. Each command is one
// transaction with bound values, so a failure leaves every mark as it was.

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

class LayoutMarks {
public:
    explicit LayoutMarks(const QSqlDatabase& db) : m_db(db) {}

    // Turns the part row's mark over and gives the new mark; none when the row does not exist or the write
    // failed (errorString() says which).
    std::optional<bool> togglePart(int partKey);
    // Gives every listed part row the mark, in one statement.
    bool markParts(const std::vector<int>& partKeys, bool marked);
    // The Check command on the job's current part row. sameMaterial: the rows of the current row's material
    // are marked and every other row cleared; otherwise every row takes the opposite of the current row's
    // mark, so one click marks all and the next clears all. Rows filtered out keep their marks.
    bool check(int jobId, int currentPartKey, bool sameMaterial);

    QString errorString() const { return m_error; }

private:
    bool fail(const QString& error);

    QSqlDatabase m_db;
    QString m_error;
};
