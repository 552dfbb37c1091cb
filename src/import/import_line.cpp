// Converting one line of a parts file into the values of a part row.
#include "import/import_line.h"

#include "core/limits.h"
#include "core/units.h"
#include "data/import_fields.h"
#include "import/import_part_rules.h"
#include "import/list_rewriting.h"

#include <cmath>

namespace {

// Drawer box parts and pull-out fronts carry their drawer's short code in the Doors list.
bool IsDrawerPart(int partType) {
    // Part types 20 to 24 and 36.
    return (partType >= 20 && partType <= 24) || partType == 36;
}

// Three digits with leading zeros, such as 7 as "007"; an unreadable text gives "000".
QString Number3(const QString& text) {
    const std::optional<int> n = ReadImportInteger(text);
    return n ? QString::asprintf("%03d", *n) : QStringLiteral("000");
}

// Digits with an optional plus sign: a count, however large.
bool IsPositiveWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype first = t.startsWith(u'+') ? 1 : 0;
    if (first == t.size()) return false;
    for (qsizetype i = first; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return false;
    return true;
}

QString Caption(int slot) {
    return QString::fromLatin1(kImportSlots[std::size_t(slot)].caption.data(),
                               qsizetype(kImportSlots[std::size_t(slot)].caption.size()));
}

} // namespace

// Fields beyond kImportMaxFields are dropped.
QStringList SplitImportLine(const QString& line, QChar delimiter) {
    QStringList fields = SplitDelimitedLine(line, delimiter);
    if (fields.size() > kImportMaxFields) fields.resize(kImportMaxFields);
    return fields;
}

// Choice 0 takes the slot's default and choice k takes field k-1. QStringList::value gives an
// empty text for -1 or for a column the line lacks. Every text is trimmed.
std::array<QString, kImportSlotCount> SlotTexts(const QStringList& fields, const ImportConfig& config) {
    std::array<QString, kImportSlotCount> texts;
    for (std::size_t slot = 0; slot < texts.size(); ++slot) {
        const int choice = config.maps[slot];
        texts[slot] = (choice == 0 ? config.defaults[slot] : fields.value(choice - 1)).trimmed();
    }
    return texts;
}

// Only an oversized quantity or length rejects the line, with error set. Every other unreadable
// value is stored as 0 or empty, with a warning.
bool ConvertImportLine(const std::array<QString, kImportSlotCount>& texts, const ImportConfig& config,
                       TExprEval& eval, ImportPartRules& rules, ImportedPart& part, QString& error,
                       QStringList& warnings) {
    // The part type chooses the Corners pattern, so whole numbers come first.
    bool thicknessUnread = false;
    for (int slot = 0; slot < kImportSlotCount; ++slot) {
        const QString& text = texts[std::size_t(slot)];
        QVariant& value = part.values[std::size_t(slot)];
        switch (kImportSlots[std::size_t(slot)].kind) {
        case SlotKind::Integer: {
            const std::optional<int> n = ReadImportInteger(text);
            // A quantity is too large when it reads above kMaxRowQuantity, or when it is all
            // digits yet unreadable as a number.
            if (slot == SlotQuantity && (n ? *n > kMaxRowQuantity : IsPositiveWholeNumber(text))) {
                error = QStringLiteral("%1 \"%2\" is more than the %3 pieces a line may ask for")
                            .arg(Caption(slot), text)
                            .arg(kMaxRowQuantity);
                return false;
            }
            // Unreadable whole numbers, apart from the quantity case above, are stored as 0.
            value = n.value_or(0);
            break;
        }
        case SlotKind::Length: {
            const std::optional<double> mm = ReadImportLength(eval, text, config.inches());
            if (!mm) {
                value = 0.0;
                if (slot == SlotThickness) {
                    thicknessUnread = true;
                    warnings << QStringLiteral("%1 \"%2\" is not a length; stored as 0, the part without a "
                                               "material")
                                    .arg(Caption(slot), text);
                } else {
                    warnings
                        << QStringLiteral("%1 \"%2\" is not a length; stored as 0").arg(Caption(slot), text);
                }
                break;
            }
            // An infinite, NaN or oversized length rejects the whole line rather than being
            // stored.
            if (!std::isfinite(*mm) || std::abs(*mm) > kMaxLengthMm) {
                error =
                    QStringLiteral("%1 \"%2\" is more than %3 mm").arg(Caption(slot), text).arg(kMaxLengthMm);
                return false;
            }
            value = RoundHalfAway(*mm, 3);
            break;
        }
        case SlotKind::YesNo:
            // Only "y" or "Y" counts as yes; "yes" does not.
            value = text.toLower() == QLatin1String("y");
            break;
        case SlotKind::Number3:
            value = Number3(text);
            break;
        case SlotKind::ModelText:
            value = QString(text).replace(u'|', u';');
            break;
        default:
            value = text;
            break;
        }
    }
    // A part with an unread thickness loses its material. The "no material" warning below is then
    // skipped, so the user sees one warning, not two.
    if (thicknessUnread) part.values[SlotMaterial] = QString();
    const int partType = part.values[SlotPartType].toInt();

    QStringList badLengths;
    // The list rewriters append unreadable items through this pointer. The list is read and
    // cleared after each slot, so every warning names its own slot.
    const ListReading reading{eval, config.inches(), &badLengths};
    for (int slot = 0; slot < kImportSlotCount; ++slot) {
        const ImportSlotInfo& info = kImportSlots[std::size_t(slot)];
        const QString& text = texts[std::size_t(slot)];
        QString rewritten;
        switch (info.kind) {
        case SlotKind::FlatList:
            rewritten = RewriteFlatList(text, info.pattern, reading);
            break;
        case SlotKind::CornersList:
            rewritten = RewriteFlatList(text, CornersPattern(partType), reading);
            break;
        case SlotKind::GroupedList:
            rewritten = RewriteGroupedList(text, info.pattern, reading);
            break;
        case SlotKind::ClosetsList:
            rewritten = RewriteClosets(text, reading);
            break;
        default:
            // Non-list kinds keep the values from the first pass.
            continue;
        }
        part.values[std::size_t(slot)] = rewritten;
        for (const QString& item : std::as_const(badLengths))
            warnings
                << QStringLiteral("%1 item \"%2\" is not a length; stored as 0").arg(Caption(slot), item);
        badLengths.clear();
    }

    part.cabNum = ReadImportInteger(texts[SlotCabinet]).value_or(0);
    part.shortCode = rules.shortCode(partType);
    part.door.clear();
    part.pullout.clear();
    // The Doors list needs at least five items. When the third is "0", the fifth is the door; when
    // it is "1", the fifth is the pull-out and the short code starts with 'P'. Any other value
    // sets neither; for example, "a,b,1,c,D12" gives pull-out "D12".
    if (IsDrawerPart(partType)) {
        const QStringList doors = part.values[SlotDoors].toString().split(u',');
        if (doors.size() >= 5) {
            const QString hinged = doors[2];
            if (hinged == QLatin1String("0")) part.door = doors[4];
            if (hinged == QLatin1String("1")) {
                part.pullout = doors[4];
                if (!part.shortCode.isEmpty()) part.shortCode[0] = u'P';
            }
        }
    }
    part.rotate = rules.rotation(partType, part.values[SlotUserFlag].toString());
    if (!thicknessUnread && part.material().isEmpty())
        warnings << QStringLiteral("no material; the part was stored without one");
    return true;
}
