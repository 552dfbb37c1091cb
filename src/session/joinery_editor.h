#pragma once
// The joinery dialog without widgets: a part row's cabinet data and machining description columns shown in
// their boxes, and saved back into the row as one undo step.

#include "rules/joinery.h"

#include <QString>
#include <QStringList>

#include <array>
#include <iterator>

class Session;

namespace joinery_text {
inline constexpr char kCaption[] = "Joinery";
inline constexpr char kStepName[] = "Joinery of part %1";
inline constexpr char kNoPart[] = "There is no part to show.";
inline constexpr char kNotACabinet[] = "\"%1\" is not a cabinet number.";
} // namespace joinery_text

inline constexpr int kJoineryColumnCount = int(std::size(JoineryColumns));

class JoineryEditor {
public:
    explicit JoineryEditor(Session& session);

    // Shows the current part of the parts grid (a pending edit of it is saved first).
    bool load();
    QString errorString() const { return m_error; }
    int partKey() const { return m_key; }

    // The header.
    int partType = 0;
    int cabType = 0;
    int frameType = 0;
    QString partId;
    QString cabinet;
    QString base; // "1" or "0"
    QString length, width, thickness;
    QString rule;
    int version = 1;

    // The boxes of each description column, in JoineryColumns order.
    std::array<QStringList, kJoineryColumnCount> boxes;

    JoineryContext context() const;
    // The fourth Gaps item as its bit boxes.
    std::array<bool, GapBitCount> gapBits() const;
    void setGapBit(int bit, bool on);

    // Writes the header and every column into the part row as one step of the job's undo, CabNum from the
    // cabinet number; the grid shows the row as stored afterwards.
    bool save();

private:
    bool fail(const QString& message);

    Session& m_session;
    int m_key = -1;
    QString m_error;
};
