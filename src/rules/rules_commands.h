#pragma once
// What the options editor's "Clone Set" and "Delete Set" buttons do for rule sets and drawer systems: the
// checks, questions and messages, through the Prompter, so the editor, voranta-cli and the tests share them.

#include "core/units.h"

#include <QString>

class Prompter;
class TDxfData;

enum class SetCommandOutcome {
    Done,
    Refused,  // a check refused, with its message shown
    Declined, // the confirmation was answered no
    Failed,   // a database error, shown
};

// Clones the current set under the typed name (blanks around it removed); the clone becomes current.
// The messages and questions go through translate when one is given.
SetCommandOutcome cloneRuleSetCommand(TDxfData& data, Prompter& prompter, const QString& typedName,
                                      const Translator& translate = {});
SetCommandOutcome cloneDrawerSystemCommand(TDxfData& data, Prompter& prompter, const QString& typedName,
                                           const Translator& translate = {});
// Deletes the current set after the confirmation; the set that takes its place in the list (the previous one
// when it was the last) becomes current.
SetCommandOutcome deleteRuleSetCommand(TDxfData& data, Prompter& prompter, const Translator& translate = {});
SetCommandOutcome deleteDrawerSystemCommand(TDxfData& data, Prompter& prompter,
                                            const Translator& translate = {});
