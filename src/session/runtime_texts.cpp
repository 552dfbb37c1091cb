// The runtime texts, gathered from the text tables of every library.
#include "session/runtime_texts.h"

#include "core/prompter.h"
#include "core/units.h"
#include "data/job_store.h"
#include "import/import_dialog_state.h"
#include "optimizer/pack_rules.h"
#include "optimizer/statistics.h"
#include "rules/dxf_data.h"
#include "session/main_commands.h"
#include "session/session.h"

#include <iterator>

namespace {

template <std::size_t N> void Add(std::vector<const char*>& texts, const char* const (&list)[N]) {
    texts.insert(texts.end(), std::begin(list), std::end(list));
}

std::vector<const char*> Gather() {
    std::vector<const char*> texts = {
        // Dialog buttons.
        prompt_text::kYes,
        prompt_text::kNo,
        prompt_text::kOk,
        prompt_text::kCancel,
        // Unit words.
        units_text::kSquareFeet,
        units_text::kSquareMetres,
        units_text::kFeet,
        units_text::kMetres,
        // Statistics.
        statistics_text::kWaste,
        statistics_text::kSheets,
        statistics_text::kParts,
        statistics_text::kSeconds,
        // The main window and its commands.
        main_text::kProductName,
        main_text::kImportCaption,
        main_text::kImportPrompt,
        main_text::kImportFilter,
        main_text::kChooseConfiguration,
        main_text::kNoConfiguration,
        main_text::kBatchSummary,
        main_text::kImportedHint,
        main_text::kJobShownHint,
        main_text::kCancelledHint,
        main_text::kHelpFileMissing,
        main_text::kHelpFileFailed,
        main_text::kAboutTitle,
        main_text::kAboutText,
        // The session.
        kSessionBusyMessage,
        session_text::kJob,
        session_text::kJobExistsContinue,
        session_text::kMaterial,
        session_text::kDoesNotExist,
        session_text::kWillBeAdded,
        session_text::kPleaseAdd,
        // Jobs.
        job_text::kNewJobPrompt,
        job_text::kNewNamePrompt,
        job_text::kMergeIdPrompt,
        job_text::kNameTooShort,
        job_text::kJobExists,
        job_text::kNameTaken,
        job_text::kNotAnInteger,
        job_text::kMergeIntoItself,
        job_text::kNoSuchId,
        job_text::kDeleteDefault,
        job_text::kConfirmDelete,
        job_text::kNeedDefault,
        job_text::kNameEmpty,
        job_text::kNameTooLong,
        // The Importing dialog.
        import_text::kCaption,
        import_text::kIgnore,
        import_text::kColumnChoice,
        import_text::kAddTitle,
        import_text::kAddPrompt,
        import_text::kNameEmpty,
        import_text::kNameUsed,
        import_text::kConfirmDelete,
        // Machining data.
        RulesDataMissingMessage,
        DrawerLayersMissingMessage,
    };
    Add(texts, import_text::kUnits);
    // The strategy label's word for the material shown.
    Add(texts, kStrategyLabels);
    return texts;
}

} // namespace

const std::vector<const char*>& RuntimeTexts() {
    static const std::vector<const char*> texts = Gather();
    return texts;
}
