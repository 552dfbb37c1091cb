/*
 * Holds the English texts as Latin-1 constants, and RulesText turns them into QStrings, translated
 * when a translator is given. Texts with %1 or %2 are meant to be translated first and then filled
 * with QString::arg, so translations must keep the same placeholders.
 */
#pragma once
// The messages and questions of the rule-set and drawer-system commands (clone, delete, export, import),
// in English; the caller's Translator gives them in the user's language.

#include "core/units.h"

#include <QString>

namespace rules_text {
inline constexpr char kRuleNameLabel[] = "Rule Name:";
inline constexpr char kDrawerNameLabel[] = "Drawer Name:";
inline constexpr char kNameTaken[] = "has already been used. Please try again and pick a different name";
inline constexpr char kCannotDeleteDefaultRule[] = "You cannot delete the default set";
inline constexpr char kDeleteRule[] = "Do you wish to delete the current Rule?";
inline constexpr char kCannotDeleteDefaultDrawer[] = "You cannot delete the 'default' Drawer Rule.";
inline constexpr char kDeleteDrawer[] = "Do you wish to delete the current Drawer Rule?";
inline constexpr char kCannotExportRules[] = "Cannot Export Rules named - 'default'";
inline constexpr char kCannotExportDrawer[] = "Cannot Export Drawer System named - 'default'";
inline constexpr char kFolderMismatch[] = "The Import folder and the Drawer System name must match.";
// %1 takes the system's name and %2 the folder it was written to.
inline constexpr char kDrawerExported[] = "Drawer System - %1 Exported\nfolder\n%2";
// The count uses Qt's %1 placeholder, not printf's %d.
inline constexpr char kExportedRuleSets[] = "Exported %1 Rules Sets";
inline constexpr char kExportedDrawerSystems[] = "Exported %1 Drawer Systems";
inline constexpr char kOverWriteCaption[] = "Over Write";
inline constexpr char kRuleExists[] = "Rule - %1 - exists. Do you want to over write it?";
inline constexpr char kDrawerExists[] = "Drawer - %1 - exists. Do you want to over write it?";
inline constexpr char kDrawerImported[] = "Drawer System - %1 - Imported\nfolder\n%2";
inline constexpr char kCannotRead[] = "Cannot read %1";
// %1 and %3 take the two set names and %2 the folder they would share.
inline constexpr char kSharedFolder[] =
    "Cannot export \"%1\": its folder %2 would also be the folder of \"%3\". Rename one of them.";
} // namespace rules_text

// The text in the translator's language; the English without a translator.
inline QString RulesText(const Translator& translate, const char* english) {
    // fromLatin1 limits these constants to Latin-1 characters, and the English text is what the
    // translator receives.
    const QString text = QString::fromLatin1(english);
    // A translator that tests false, such as a default-constructed one, leaves the English
    // unchanged.
    return translate ? translate(text) : text;
}
