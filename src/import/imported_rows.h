#pragma once
// The converted lines of a parts file held compactly until they are written: each line's values packed
// one after another into large blocks (texts as UTF-8), a few bytes beyond the texts themselves.

#include "import/import_line.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <deque>
#include <vector>

// A stored line read back without copying its texts; the views stay valid while the store lives.
struct PackedPart {
    int line = 0;
    // Per slot: the number of an Integer, Length or YesNo slot (1 for yes), the UTF-8 text of any other.
    std::array<double, kImportSlotCount> numbers{};
    std::array<QByteArrayView, kImportSlotCount> texts{};
    QByteArrayView shortCode, door, pullout;
    int rotate = 0;
    int cabNum = 0;
};

class ImportedRows {
public:
    void append(const ImportedPart& part);
    void clear();
    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // The i-th line as it was converted.
    ImportedPart operator[](qsizetype i) const;
    ImportedPart first() const { return (*this)[0]; }
    // The i-th line's values as views into the store.
    void read(qsizetype i, PackedPart& out) const;

private:
    struct Where {
        quint32 block;
        quint32 offset;
    };
    std::deque<QByteArray> m_blocks; // each filled up to its reserved size, so its data never moves
    std::vector<Where> m_rows;
    QByteArray m_scratch;
};
