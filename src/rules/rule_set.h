#pragma once
// A machining rule set in memory: the typed values of its DxfGroup columns.

#include "rules/packed_record.h"
#include "rules/rule_set_tables.h"

// Reading a column first gives every item its default; machining reads items by their control names,
// ruleSet.number("EditShelfDepth").
class RuleSet : public PackedRecord<RuleSetTable> {};
