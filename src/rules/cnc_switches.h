#pragma once
// The CNC switches of Global.Rules in memory, and the DXF writer flags and switch masks derived from them.

#include "rules/cnc_switch_tables.h"
#include "rules/packed_record.h"

#include <QString>
#include <QStringView>

// Switches that hold for every rule set: cncSwitches.flag("cbDxf2D").
class CncSwitches : public PackedRecord<CncSwitchTable> {
public:
    // Only "Labels DXF" is cleared first; the items a short string lacks keep their values.
    void read(QStringView stored) { readColumn(0, stored); }
    QString packed() const { return packedColumn(0); }
};

DxfWriterFlags dxfWriterFlags(const CncSwitches& switches);
// Sets the DXF switches from the bits of a job's DXF group; "Require Blocks in DXF" stays as it is.
void applyDxfSwitchMask(CncSwitches& switches, DxfSwitchMask mask);
// The DXF group that the switches as they are make.
DxfSwitchMask dxfSwitchMask(const CncSwitches& switches);
