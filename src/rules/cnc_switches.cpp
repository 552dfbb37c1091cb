/*
 * Turns switches into bit sets and back: dxfWriterFlags ORs the value of each DxfWriterFlagBits
 * entry whose switch is on, dxfSwitchMask sets bit i when entry i of DxfSwitchMaskBits is on, and
 * applyDxfSwitchMask writes every bit back except DxfSwitchMaskKeptBit.
 */
#include "rules/cnc_switches.h"

#include <cstddef>

DxfWriterFlags dxfWriterFlags(const CncSwitches& switches) {
    DxfWriterFlags flags = 0;
    for (const DxfWriterFlagBit& bit : DxfWriterFlagBits)
        if (std::get<bool>(switches.value(bit.item.place))) flags |= bit.value;
    return flags;
}

void applyDxfSwitchMask(CncSwitches& switches, DxfSwitchMask mask) {
    for (int bit = 0; bit < int(std::size(DxfSwitchMaskBits)); ++bit) {
        if (bit == DxfSwitchMaskKeptBit) continue;
        switches.setValue(DxfSwitchMaskBits[bit].place, ((mask >> bit) & 1) != 0);
    }
}

DxfSwitchMask dxfSwitchMask(const CncSwitches& switches) {
    DxfSwitchMask mask = 0;
    for (int bit = 0; bit < int(std::size(DxfSwitchMaskBits)); ++bit)
        if (std::get<bool>(switches.value(DxfSwitchMaskBits[bit].place))) mask |= DxfSwitchMask(1u << bit);
    return mask;
}
