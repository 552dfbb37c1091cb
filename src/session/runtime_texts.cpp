// The runtime texts, gathered from the text tables of every library.
#include "session/runtime_texts.h"

#include "core/prompter.h"
#include "core/units.h"
#include "data/edging_window_state.h"
#include "data/filter_selections.h"
#include "data/job_store.h"
#include "data/jobs_window_state.h"
#include "data/part_filter.h"
#include "dxf/dxf_writer.h"
#include "dxf/export_paths.h"
#include "import/import_dialog_state.h"
#include "optimizer/pack_rules.h"
#include "optimizer/statistics.h"
#include "rules/dxf_data.h"
#include "session/dxf_export.h"
#include "session/layout_page.h"
#include "session/main_commands.h"
#include "session/session.h"

#include <iterator>

namespace {

// Appends every entry of a fixed-size array of text pointers. N is deduced from the array type, so
// the whole table goes in, and a plain pointer will not match this overload.
template <std::size_t N> void Add(std::vector<const char*>& texts, const char* const (&list)[N]) {
    texts.insert(texts.end(), std::begin(list), std::end(list));
}

// Collects the texts as pointers into the text tables themselves, not copies. Entries keep the
// order written, and duplicates are not removed: several namespaces each contribute their own
// kCancel, kOk or kConfirmDelete. Anything that walks the list sees every one, in this order, so
// its consumers can treat it as a flat sequence of texts to translate, grouped by window for the
// reader's sake only.
std::vector<const char*> Gather() {
    // Single texts come first, grouped by window or library. Adding a new runtime text means
    // adding its constant here, or it is left out of RuntimeTexts.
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
        // The edging window.
        edging_text::kCaption,
        edging_text::kAdd,
        edging_text::kDelete,
        edging_text::kEdit,
        edging_text::kSave,
        edging_text::kCancel,
        edging_text::kSelect,
        edging_text::kClose,
        edging_text::kCount,
        edging_text::kColourPrompt,
        edging_text::kAddHint,
        edging_text::kDeleteHint,
        edging_text::kEditHint,
        edging_text::kSaveHint,
        edging_text::kCancelHint,
        edging_text::kSelectHint,
        edging_text::kCloseHint,
        edging_text::kGridHint,
        edging_text::kCountHint,
        edging_text::kEdgePartCaption,
        edging_text::kOk,
        edging_text::kEdge,
        edging_text::kEdgeHint,
        edging_text::kNoEdgingHint,
        // The jobs window.
        jobs_window_text::kCaption,
        jobs_window_text::kAdd,
        jobs_window_text::kAddHint,
        jobs_window_text::kDelete,
        jobs_window_text::kDeleteHint,
        jobs_window_text::kEdit,
        jobs_window_text::kSave,
        jobs_window_text::kCancel,
        jobs_window_text::kPrint,
        jobs_window_text::kPrintHint,
        jobs_window_text::kSelect,
        jobs_window_text::kSelectHint,
        jobs_window_text::kClose,
        jobs_window_text::kCloseHint,
        jobs_window_text::kSetDefault,
        jobs_window_text::kUpdateAll,
        jobs_window_text::kRename,
        jobs_window_text::kRenameHint,
        jobs_window_text::kMerge,
        jobs_window_text::kAddCaption,
        jobs_window_text::kRenameCaption,
        jobs_window_text::kMergeCaption,
        jobs_window_text::kPrintMessage,
        jobs_window_text::kDefaultJob,
        jobs_window_text::kDefaultId,
        jobs_window_text::kDefaultName,
        jobs_window_text::kEditHint,
        jobs_window_text::kSaveHint,
        jobs_window_text::kCancelHint,
        jobs_window_text::kSetDefaultHint,
        jobs_window_text::kUpdateAllHint,
        jobs_window_text::kMergeHint,
        jobs_window_text::kChooseAfterDelete,
        // The Importing dialog's controls.
        import_window_text::kAdd,
        import_window_text::kDelete,
        import_window_text::kUndo,
        import_window_text::kSave,
        import_window_text::kMatch,
        import_window_text::kImport,
        import_window_text::kCancel,
        import_window_text::kAddHint,
        import_window_text::kDeleteHint,
        import_window_text::kUndoHint,
        import_window_text::kSaveHint,
        import_window_text::kMatchHint,
        import_window_text::kImportHint,
        import_window_text::kCancelHint,
        import_window_text::kConfiguration,
        import_window_text::kHeader,
        import_window_text::kUnits,
        import_window_text::kDelimiter,
        import_window_text::kFileStart,
        import_window_text::kFieldHeading,
        import_window_text::kColumnHeading,
        import_window_text::kDefaultHeading,
        import_window_text::kExampleHeading,
        // The layout page.
        layout_text::kLayout,
        layout_text::kLayoutHint,
        layout_text::kFit,
        layout_text::kFitHint,
        layout_text::kNest,
        layout_text::kNestHint,
        layout_text::kShowCuts,
        layout_text::kShowCutsHint,
        layout_text::kViewHint,
        // The nest view.
        nest_text::kCaption,
        nest_text::kViewBy,
        nest_text::kCabinet,
        nest_text::kSheet,
        nest_text::kCabinetList,
        nest_text::kSheetList,
        // The part list of the layout page.
        sheet_parts_text::kYes,
        // The main window (continued).
        main_text::kEdgingItem,
        main_text::kEdgingHint,
        main_text::kEditMenu,
        main_text::kJobsButton,
        main_text::kJobsMenuItem,
        main_text::kJobsHint,
        main_text::kClearFilterQuestion,
        main_text::kNoPartsFile,
        // The database chooser.
        prompt_text::kChangeDatabase,
        prompt_text::kSetDatabase,
        // The labels of the shown sheet.
        sheet_label_text::kSheet,
        sheet_label_text::kPlan,
        sheet_label_text::kCurrentPlan,
        sheet_label_text::kSheets,
        // Part filters.
        filter_text::kTooManyNumbers,
        filter_text::kEmptyList,
        filter_text::kNoTypes,
        filter_selection_text::kAddCaption,
        filter_selection_text::kAddPrompt,
        filter_selection_text::kNameUsed,
        filter_selection_text::kNameUsedEnd,
        filter_selection_text::kNameTooShort,
        // Machining data.
        RulesDataMissingMessage,
        DrawerLayersMissingMessage,
        // DXF files.
        dxf_file_text::kCannotWrite,
        dxf_export_text::kRootOutsideJobs,
        dxf_export_report_text::kNoFiles,
        dxf_export_report_text::kSavedAskCam,
        dxf_export_report_text::kExportFailed,
        dxf_export_report_text::kCamMissing,
        dxf_export_report_text::kCamNotStarted,
    };
    // Whole tables are appended after the single texts, each in its own array order; a table with
    // N entries adds exactly N pointers.
    Add(texts, import_text::kUnits);
    // The part list's column titles follow the import units.
    Add(texts, sheet_parts_text::kTitles);

    // The strategy label's word for the material shown.
    Add(texts, kStrategyLabels);
    // Returned by value; the single caller below keeps it in a static.
    return texts;
}

} // namespace

// Builds the list once, on the first call. Initialising a function-local static is thread-safe in
// C++11 and later, and every later call returns that same vector without gathering again. The
// reference stays valid for the rest of the program, so callers may keep it; the vector is const
// and cannot be changed through it.
const std::vector<const char*>& RuntimeTexts() {
    // Gather runs at most once per process, so texts added to the tables at run time would not
    // appear here.
    static const std::vector<const char*> texts = Gather();
    return texts;
}
