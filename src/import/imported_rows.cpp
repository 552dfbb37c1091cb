// Packing converted lines into blocks and reading them back.
#include "import/imported_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// Blocks are reserved at this size; a larger line gets a block of its own.
constexpr qsizetype kBlockBytes = 256 * 1024;

// Seven bits per byte, lowest first, with the high bit set on every byte but the last. For
// example, 300 becomes 0xAC 0x02.
void PutCount(QByteArray& out, quint64 n) {
    while (n >= 0x80) {
        out += char(0x80 | (n & 0x7F));
        n >>= 7;
    }
    out += char(n);
}

// The byte length, then the UTF-8 bytes, with no terminator.
void PutText(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    PutCount(out, quint64(utf8.size()));
    out += utf8;
}

// Zigzag encoding keeps small negative numbers short: 0 becomes 0, -1 becomes 1, 1 becomes 2 and
// -2 becomes 3, and each result then goes through PutCount.
void PutInteger(QByteArray& out, qint64 n) {
    PutCount(out, (quint64(n) << 1) ^ quint64(n >> 63));
}

// Walks a row from its start with no length checks. It relies on read taking the fields in exactly
// the order and kinds that append wrote them.
class Cursor {
public:
    explicit Cursor(const char* at) : m_at(at) {}
    quint64 count() {
        quint64 n = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = static_cast<unsigned char>(*m_at++);
            n |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80)) return n;
        }
    }
    // Undoes the zigzag encoding: 3 decodes to 1 ^ -1, which is -2.
    qint64 integer() {
        const quint64 n = count();
        return qint64(n >> 1) ^ -qint64(n & 1);
    }
    // memcpy, because a double may sit at any offset in the block; its bytes are in the native
    // order that append copied.
    double real() {
        double x;
        std::memcpy(&x, m_at, sizeof x);
        m_at += sizeof x;
        return x;
    }
    // A view into the block, not a copy; it stays valid because blocks never reallocate.
    QByteArrayView text() {
        const auto n = qsizetype(count());
        const QByteArrayView view(m_at, n);
        m_at += n;
        return view;
    }

private:
    const char* m_at;
};

} // namespace

// The row is built in m_scratch, laid out as the line, each slot by its kind, then shortCode,
// door, pullout, rotate and cabNum. read and operator[] depend on this order. YesNo takes one byte
// (0 or 1), and Length takes the raw eight bytes of a double.
void ImportedRows::append(const ImportedPart& part) {
    QByteArray& row = m_scratch;
    row.clear();
    PutInteger(row, part.line);
    for (std::size_t slot = 0; slot < kImportSlots.size(); ++slot) {
        const QVariant& value = part.values[slot];
        switch (kImportSlots[slot].kind) {
        case SlotKind::Integer:
            PutInteger(row, value.toInt());
            break;
        case SlotKind::YesNo:
            row += char(value.toBool() ? 1 : 0);
            break;
        case SlotKind::Length: {
            const double mm = value.toDouble();
            row.append(reinterpret_cast<const char*>(&mm), sizeof mm);
            break;
        }
        default:
            PutText(row, value.toString());
            break;
        }
    }
    PutText(row, part.shortCode);
    PutText(row, part.door);
    PutText(row, part.pullout);
    PutInteger(row, part.rotate);
    PutInteger(row, part.cabNum);

    // A row is never appended past a block's capacity, so a block's data is never moved and
    // earlier views stay valid. A row larger than kBlockBytes gets a block reserved to its own
    // size.
    if (m_blocks.empty() || m_blocks.back().size() + row.size() > m_blocks.back().capacity()) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlockBytes, row.size()));
    }
    QByteArray& block = m_blocks.back();
    m_rows.push_back({quint32(m_blocks.size() - 1), quint32(block.size())});
    block.append(row);
}

// shrink_to_fit releases the index's memory as well as its contents.
void ImportedRows::clear() {
    m_blocks.clear();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_scratch.clear();
}

// Each slot is reset first, so only the field that matches its kind holds a value. The other field
// is 0 or an empty view.
void ImportedRows::read(qsizetype i, PackedPart& out) const {
    const Where where = m_rows[std::size_t(i)];
    Cursor in(m_blocks[where.block].constData() + where.offset);
    out.line = int(in.integer());
    for (std::size_t slot = 0; slot < kImportSlots.size(); ++slot) {
        out.numbers[slot] = 0;
        out.texts[slot] = {};
        switch (kImportSlots[slot].kind) {
        case SlotKind::Integer:
            out.numbers[slot] = double(in.integer());
            break;
        case SlotKind::YesNo:
            // The single byte 0 or 1 is below 0x80, so count() reads it as one whole value.
            out.numbers[slot] = double(in.count());
            break;
        case SlotKind::Length:
            out.numbers[slot] = in.real();
            break;
        default:
            out.texts[slot] = in.text();
            break;
        }
    }
    out.shortCode = in.text();
    out.door = in.text();
    out.pullout = in.text();
    out.rotate = int(in.integer());
    out.cabNum = int(in.integer());
}

// Rebuilds the value types that ConvertImportLine stores (int, bool, double or QString). The texts
// are copied out of the store.
ImportedPart ImportedRows::operator[](qsizetype i) const {
    PackedPart packed;
    read(i, packed);
    ImportedPart part;
    part.line = packed.line;
    for (std::size_t slot = 0; slot < kImportSlots.size(); ++slot) {
        QVariant& value = part.values[slot];
        switch (kImportSlots[slot].kind) {
        case SlotKind::Integer:
            value = int(packed.numbers[slot]);
            break;
        case SlotKind::YesNo:
            value = packed.numbers[slot] != 0;
            break;
        case SlotKind::Length:
            value = packed.numbers[slot];
            break;
        default:
            value = QString::fromUtf8(packed.texts[slot]);
            break;
        }
    }
    part.shortCode = QString::fromUtf8(packed.shortCode);
    part.door = QString::fromUtf8(packed.door);
    part.pullout = QString::fromUtf8(packed.pullout);
    part.rotate = packed.rotate;
    part.cabNum = packed.cabNum;
    return part;
}
