#pragma once
// A drawer system in memory: its DrawerRules columns, note, editor bits and layer names, and its slide
// models.

#include "core/units.h"
#include "rules/drawer_tables.h"
#include "rules/layer_names.h"
#include "rules/packed_record.h"

#include <QList>
#include <QString>

class TExprEval;

// Views of the columns that share a layout: drawers.holeSet("FrontHoles1").number("depth").
using tHoleSet = SubRecordView<rule_tables::drawer::HoleSetLayout>;
using tPilotSet = SubRecordView<rule_tables::drawer::PilotSetLayout>;
using tDrawerDado = SubRecordView<rule_tables::drawer::DrawerDadoLayout>;
using tGroove = SubRecordView<rule_tables::drawer::GrooveLayout>;

// Items of the columns with layouts of their own, and those of the shared layouts, are also reached by their
// controls: drawers.number("EditDrConstructDepth"), drawers.number("EditFrontDepth1").
class tDrawers : public PackedRecord<DrawerRulesTable> {
public:
    template <const std::string_view& Record> struct Column : LayoutColumnRef<DrawerRulesTable> {
        consteval Column(const char* name) : LayoutColumnRef(name, Record) {}
    };

    tHoleSet holeSet(Column<HoleSetRecord> c) const { return tHoleSet(columnValues(c.column)); }
    tPilotSet pilotSet(Column<PilotSetRecord> c) const { return tPilotSet(columnValues(c.column)); }
    tDrawerDado drawerDado(Column<DrawerDadoRecord> c) const { return tDrawerDado(columnValues(c.column)); }
    tGroove groove(Column<GrooveRecord> c) const { return tGroove(columnValues(c.column)); }

    QString note;
    int moreLess = 0; // MoreLessBits
    LayerNames layerNames;

    friend bool operator==(const tDrawers&, const tDrawers&) = default;
};

// One stored slide model (a SlidesDetail row).
struct SlideDetail {
    int record = 0;
    QString name;
    bool include = false;
    double length = 0;   // millimetres
    QString holes;       // cabinet-side spacing list, comma form
    QString drawerHoles; // drawer-side spacing list, comma form
    friend bool operator==(const SlideDetail&, const SlideDetail&) = default;
};

// One of the twelve rows of the "Slide Details" page, as typed.
struct SlideEditorRow {
    bool include = false;
    QString model;
    QString length;
    QString sideHoles;
    QString drawerHoles;
    friend bool operator==(const SlideEditorRow&, const SlideEditorRow&) = default;
};

// The rows to store: each editor row whose length text is not empty, numbered by its row, the length read in
// the display unit and both lists normalised.
QList<SlideDetail> slideDetailsToStore(const QList<SlideEditorRow>& rows, TExprEval& eval, LengthUnit unit);
// The editor rows of stored slides, in the order given, at most twelve.
QList<SlideEditorRow> slideEditorRows(const QList<SlideDetail>& stored, LengthUnit unit);
