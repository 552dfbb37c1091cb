/*
 * Engraves a cabinet number on a part and places edge symbols around it. WriteLabel takes the
 * digits from the cabinet text and sizes and positions a box from the label choice, the part's
 * extents and the offsets. It then places the four edge symbols at the middles of the box edges,
 * adds a green frame to the preview when one is attached, and writes each digit one pitch apart.
 * tLabels holds the box geometry: SetText and SetTurned must run before Place, and PlaceSymbols
 * reads what Place computed.
 */
#include "dxf/stroke_labels.h"

#include "dxf/block_names.h"
#include "rules/cnc_switches.h"

#include <algorithm>

void TSym::Assign(int partType, const std::array<int, 4>& edgeSymbols, bool rightHand, bool turned) {
    // Edge 1 goes to slot 0, edge 2 to slot 1, edge 0 to slot 2 and edge 3 to slot 3; the slots
    // follow the order of the points PlaceSymbols returns.
    symbols = {edgeSymbols[1], edgeSymbols[2], edgeSymbols[0], edgeSymbols[3]};
    // The symbols are mirrored when the hand differs from what part types 31 and 37 imply: a
    // right-hand part of type 5 swaps slots 1 and 3, while a right-hand part of type 31 does not.
    const bool flip = rightHand != (partType == 31 || partType == 37);
    if (flip) std::swap(symbols[1], symbols[3]);
    // The rotation moves each symbol down one slot: slot 0 takes slot 1's symbol and slot 3 takes
    // slot 0's.
    if (turned) std::rotate(symbols.begin(), symbols.begin() + 1, symbols.end());
    // Each slot keeps its angle whatever symbol lands in it.
    angles = {0, 90, 180, 270};
}

LabelSettings LabelSettingsOf(const CncSwitches& switches) {
    LabelSettings settings;
    settings.scale = switches.number("EditScalingLabels");
    settings.spacing = switches.number("EditSpacingLabels");
    settings.offset = switches.number("EditOffsetLabels");
    settings.symbolScale = switches.number("EditSymbolScaling");
    return settings;
}

tLabels::tLabels(int choice, const LabelSettings& settings)
    : choice(choice), scale(settings.scale), spacing(settings.spacing), offset(settings.offset),
      symbolScale(settings.symbolScale) {
    // Pitch is one glyph width plus the spacing: scale 2 with spacing 1 gives pitch 8 and glyphs
    // 13 high and 7 wide.
    pitch = spacing + 3.5 * scale;
    glyphHeight = 6.5 * scale;
    glyphWidth = 3.5 * scale;
    halfHeight = (glyphHeight + margin) / 2 + spacing;
    firstOffset = margin + spacing + glyphWidth / 2;
}

void tLabels::SetText(const QString& text) {
    digits.clear();
    // Only ASCII digits are kept; every other character is dropped.
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') digits.push_back(c.unicode() - u'0');
}

void tLabels::Place(double xOffset, double yOffset, double W, double L) {
    const auto count = static_cast<double>(digits.size());
    // The digits run along the box's width: three digits at pitch 8 with spacing 1 give 25 plus
    // twice the margin.
    boxWidth = count * pitch + spacing + 2 * margin;
    boxHeight = 2 * halfHeight + margin;
    const auto in = [&](std::initializer_list<int> choices) {
        return std::find(choices.begin(), choices.end(), choice) != choices.end();
    };
    // The choices form a grid. Choices 1, 4 and 8 sit at low x, 2, 5 and 9 at high x, and the rest
    // are centred. Choices 4, 5 and 6 sit at low y, 1, 2 and 3 at high y, and the rest are
    // centred.
    if (!turned) {
        if (in({1, 4, 8}))
            boxX = offset + yOffset;
        else if (in({2, 5, 9}))
            boxX = L - offset - boxWidth - yOffset;
        else
            boxX = (L - boxWidth) / 2;
        if (in({4, 5, 6}))
            boxY = offset + xOffset;
        else if (in({1, 2, 3}))
            boxY = W - offset - boxHeight - xOffset;
        else
            boxY = (W - boxHeight) / 2;
    } else {
        // When turned, the box's width lies along y and its height along x, so W and L swap roles
        // and choices 1, 4 and 8 move to the high-y end.
        if (in({4, 5, 6}))
            boxX = offset + xOffset;
        else if (in({1, 2, 3}))
            boxX = W - boxHeight - offset - xOffset;
        else
            boxX = (W - boxHeight) / 2;
        if (in({1, 4, 8}))
            boxY = L - boxWidth - offset - yOffset;
        else if (in({2, 5, 9}))
            boxY = offset + yOffset;
        else
            boxY = (L - boxWidth) / 2;
    }
    PlaceFirstDigit();
}

void tLabels::PlaceFirstDigit() {
    if (!turned) {
        firstX = boxX + firstOffset;
        firstY = boxY + boxHeight / 2;
    } else {
        firstX = boxX + boxHeight / 2;
        // Turned digits step downward in y, so the first sits highest: with three digits it is two
        // pitches above the last one.
        firstY = boxY + firstOffset + (static_cast<double>(digits.size()) - 1) * pitch;
    }
}

std::array<DxfPoint, 4> tLabels::PlaceSymbols() const {
    // d is the box's extent along x and f its extent along y; each point sits half a margin inside
    // one edge, at that edge's middle.
    const double d = turned ? boxHeight : boxWidth;
    const double f = turned ? boxWidth : boxHeight;
    return {DxfPoint{boxX + d / 2, boxY + f - margin / 2}, DxfPoint{boxX + margin / 2, boxY + f / 2},
            DxfPoint{boxX + d / 2, boxY + margin / 2}, DxfPoint{boxX + d - margin / 2, boxY + f / 2}};
}

QString LabelText(const QString& cabinet) {
    bool ok = false;
    // A cabinet that is not a whole number gives "0", so the label then reads 0 rather than being
    // left out.
    const int number = cabinet.trimmed().toInt(&ok);
    return QString::number(ok ? number : 0);
}

std::pair<double, double> LabelOffsets(int choice, double xOffset, double yOffset) {
    // Negative offsets count as zero. Choices 3, 6 and 7 drop the x offset and 7, 8 and 9 drop the
    // y offset, so choice 7 uses neither.
    double x = std::max(xOffset, 0.0);
    double y = std::max(yOffset, 0.0);
    if (choice == 3 || choice == 6 || choice == 7) x = 0;
    if (choice == 7 || choice == 8 || choice == 9) y = 0;
    return {x, y};
}

bool RightHandPart(int partType, int cabinetKind) {
    // Part types 7, 21, 34, 35 and 37 are right-handed; type 9 is right-handed only in cabinet
    // kind 5.
    switch (partType) {
    case 7:
    case 21:
    case 34:
    case 35:
    case 37:
        return true;
    case 9:
        return cabinetKind == 5;
    default:
        return false;
    }
}

double LabelDepth(double scoringDepth, bool twoD, bool flatten2D) {
    // A 2D file with flattening turned on engraves at depth 0; every other case uses the scoring
    // depth.
    return twoD && flatten2D ? 0 : scoringDepth;
}

tLabels WriteLabel(TDxf& dxf, const LabelRequest& request, const LabelSettings& settings) {
    tLabels labels(request.choice, settings);
    // A choice of 0 or below means no label, and the object comes back without a box being placed.
    if (request.choice <= 0) return labels;
    labels.SetText(LabelText(request.cabinet));
    if (labels.digits.empty()) return labels;
    // Turned must be set before Place, because Place reads it to choose the layout and the first
    // digit's position.
    labels.SetTurned(request.turned);
    const auto [xOffset, yOffset] = LabelOffsets(request.choice, request.xOffset, request.yOffset);
    labels.Place(xOffset, yOffset, request.width, request.length);
    labels.symbols.Assign(request.partType, request.edgeSymbols, request.rightHand, request.turned);

    // With no prefix, each symbol and digit call gets an empty block name instead of one built
    // from the prefix.
    const bool blocks = !request.blockPrefix.isEmpty();
    const std::array<DxfPoint, 4> points = labels.PlaceSymbols();
    for (std::size_t i = 0; i < 4; ++i) {
        const int symbol = labels.symbols.symbols[i];
        // A symbol of 0 means that edge has no symbol, so nothing is placed there.
        if (symbol == 0) continue;
        dxf.PlaceSymbol(request.layer, symbol, labels.symbols.angles[i],
                        blocks ? SymbolBlockName(request.blockPrefix, symbol) : QString(), points[i].x,
                        points[i].y);
    }

    // The frame uses the preview's coordinates: the box corners are shifted by the file's origin
    // and each y goes through PreviewY. Because it is marked closed, it is drawn in the first
    // pass.
    if (TPreview* preview = dxf.preview()) {
        const double alongX = labels.turned ? labels.boxHeight : labels.boxWidth;
        const double alongY = labels.turned ? labels.boxWidth : labels.boxHeight;
        const double x0 = labels.boxX + dxf.originX();
        const double y0 = labels.boxY + dxf.originY();
        auto frame = std::make_unique<TPolyGon>();
        frame->colour = preview_colour::Green;
        frame->closed = true;
        frame->name = dxf.previewName;
        frame->AddPoint(x0, dxf.PreviewY(y0));
        frame->AddPoint(x0 + alongX, dxf.PreviewY(y0));
        frame->AddPoint(x0 + alongX, dxf.PreviewY(y0 + alongY));
        frame->AddPoint(x0, dxf.PreviewY(y0 + alongY));
        preview->shapes.push_back(std::move(frame));
    }

    double x = labels.firstX;
    double y = labels.firstY;
    // Turned digits are rotated by −90 degrees and step down in y; unturned digits step right in
    // x, each by one pitch.
    const double angle = labels.turned ? -90 : 0;
    for (const int digit : labels.digits) {
        dxf.PlaceDigit(request.layer, digit, angle,
                       blocks ? DigitBlockName(request.blockPrefix, digit) : QString(), x, y);
        if (labels.turned)
            y -= labels.pitch;
        else
            x += labels.pitch;
    }
    // The placed labels are returned so the caller can read the box and digit positions.
    return labels;
}
