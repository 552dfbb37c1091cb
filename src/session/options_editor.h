#pragma once
// The "Rules" window without widgets: every control of its pages, made from the tables of the settings, the
// CNC switches, the rule sets, the drawer systems and the per-part-type tables, with the values the boxes
// hold and the pages' save, select, clone, delete and reset commands.

#include "core/units.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class DataModule;
class QSqlDatabase;
class JobStore;
class TDxfData;

namespace options_text {
inline constexpr char kCaption[] = "Rules";
inline constexpr char kCloneRuleCaption[] = "Clone Rule";
inline constexpr char kCloneRulePrompt[] = "New Rule Name";
inline constexpr char kCloneDrawerCaption[] = "Clone Drawer Rules";
inline constexpr char kCloneDrawerPrompt[] = "New Drawer Rule Name";
inline constexpr char kCloneFlagCaption[] = "Clone Flag Set";
inline constexpr char kCloneFlagPrompt[] = "New Flag Set";
inline constexpr char kFlagSetLabel[] = "Flag Set:";
inline constexpr char kNameTaken[] = "has already been used. Please try again and pick a different name";
inline constexpr char kLastFlagSet[] = "You cannot delete the last Flag Set. There must be at least one.";
inline constexpr char kDeleteFlagSet[] = "Do you wish to delete the current Flag Set?";
inline constexpr char kResetCaption[] = "Reset";
inline constexpr char kResetDrawer[] = "Do you want to reset the current drawer system?";
inline constexpr char kSaveChangedSet[] = "The values of \"%1\" were changed. Save them first?";
inline constexpr char kNotWholeNumber[] = "\"%1\" is not a whole number.";
inline constexpr char kNotInList[] = "\"%1\" is not one of the choices of %2.";
inline constexpr char kRuleNotFound[] = "Rule '%1' not found\nswitching to rule 'default'";
inline constexpr char kDrawerNotFound[] = "Drawer System '%1' not found\nswitching to DrawerSystem 'default'";
inline constexpr char kImportRulesCaption[] = "ImportRulesFrm";
inline constexpr char kImportDrawersCaption[] = "Import Drawers";
inline constexpr char kNothingToImport[] = "There is no folder to import in\n%1";
inline constexpr char kPartNotFound[] = "The part is no longer in the job.";
} // namespace options_text

// The window's own words.
namespace options_window_text {
inline constexpr char kSaveOptions[] = "Save Options";
inline constexpr char kSaveGlobals[] = "Save Globals";
inline constexpr char kSaveRules[] = "Save Rules";
inline constexpr char kSaveDetails[] = "Save Details";
inline constexpr char kSaveRotation[] = "Save Rotation";
inline constexpr char kCloneSet[] = "Clone Set";
inline constexpr char kDeleteSet[] = "Delete Set";
inline constexpr char kClose[] = "Close";
inline constexpr char kResetDrawer[] = "Reset";
inline constexpr char kRuleSet[] = "Rule Set";
inline constexpr char kDetailSet[] = "Detail Set";
inline constexpr char kRotationSet[] = "Rotation Set";
inline constexpr char kHelp[] = "Help";
inline constexpr char kClickToChange[] = "Click to Change";
inline constexpr char kShowFirstDxfGroup[] = "Show 1st DXF Group";
inline constexpr char kShowSecondDxfGroup[] = "Show 2nd DXF Group";
inline constexpr char kDxfGroup[] = "DXF Group";
inline constexpr char kActive[] = "Active";
inline constexpr char kMenuItem[] = "&Options";
inline constexpr char kMenuHint[] = "The settings and the machining rules";
inline constexpr char kShowMore[] = "Show More";
inline constexpr char kExportRules[] = "Export Rules to Export_Rules Folder";
inline constexpr char kImportRules[] = "Import Rules from Import_Rules Folder";
inline constexpr char kExportDrawers[] = "Export Drawer System to Export Folder";
inline constexpr char kImportDrawers[] = "Import Drawer System from Import Folder";
inline constexpr char kExportAllHint[] = "Hold Ctrl while clicking to export every set";
} // namespace options_window_text

enum class EditorPage { MainOptions, CncGlobals, CncRules, DrawerSystems, PartRotation };
inline constexpr int kEditorPageCount = 5;

// What a control holds and how its text is read.
enum class ControlKind {
    Length,      // millimetres, shown and typed in the editor's unit
    Number,      // a plain number (factors, square millimetres, label offsets)
    Integer,     // a whole number
    Flag,        // a check box: "1" or "0"
    List,        // a spacing list, stored in millimetres with codes such as "c1" kept
    Text,        // free text
    Choice,      // a drop-down: the item index
    TextChoice,  // a drop-down whose text is stored (the import configuration)
    Colour,      // a colour panel: the stored 0x00BBGGRR value
    Orientation, // a nest-orientation picture: 0 to 3, a click adds one
};

// Where a control's value lives.
enum class ControlSource {
    Setting,       // a Defaults column; index = its column
    SetupConfig,   // a config.ini key; index = SetupKey
    Switch,        // an item of the CNC switches; index = position
    RuleSet,       // an item of the rule set; index = column, position = item
    Drawer,        // an item of the drawer system
    DrawerPartBit, // a bit of a DrawerBottom column's parts item; index = column, position = bit
    MoreLess,      // a bit of the drawer system's MoreLess; position = bit
    GlobalLayer,   // index = slot
    DrawerLayer,   // index = slot
    LabelPosition, // index = part type
    LabelX,
    LabelY,
    LabelCode,
    PaletteColour, // index = palette entry (0-based)
    Rotation,      // index = part type
    SlideInclude,  // index = row
    SlideModel,
    SlideLength,
    SlideSideHoles,
    SlideDrawerHoles,
    RuleNote,
    DrawerNote,
    RotationNote,
};

enum class SetupKey { ListDbNames, CamProgram, DxfTwice, DxfCount };

struct EditorControl {
    QString name;
    QString caption; // the label beside the box, or a check box's own text
    QString label;   // a main option's label beside its check box; empty when none
    ControlKind kind = ControlKind::Text;
    EditorPage page = EditorPage::MainOptions;
    QString subPage;     // empty on pages without sub-pages
    int group = -1;      // index into groups()
    QStringList choices; // drop-down entries
    ControlSource source = ControlSource::Setting;
    int index = -1;
    int position = -1;
    int tag = 0;          // the part type, slot or switch-mask bit the control carries
    bool negated = false; // an overrun box: shows and takes the stored value with its sign changed
    bool activeBox = false;
};

struct EditorGroup {
    EditorPage page = EditorPage::MainOptions;
    QString subPage;
    QString caption;
    QString name;           // the group box's object name
    int activeControl = -1; // the "is active" box that enables the group's other controls; -1 when none
    int moreControl = -1;   // the page's "Show More" box that shows the group; -1 when always shown
    QList<int> controls;
};

// The rule by which a group enables the controls of one tag besides its "is active" box: while any of the
// boxes is ticked (AnyTicked), or while every one of them holds a value other than 0 (AllNonZero).
struct EditorTagRule {
    enum Condition { AnyTicked, AllNonZero };
    int group = -1;
    int tag = 0;
    bool dropDowns = false; // the group's drop-downs follow the rule as well
    Condition condition = AnyTicked;
    QList<int> boxes;
};

// The rule set and drawer system a part names: its Rule, and its Door text (its Pullout text when Door is
// empty).
struct PartSetNames {
    QString ruleSet;
    QString drawerSystem;
};
// Reads them from the part's row; nothing, with the reason, when the row cannot be read or is gone.
std::optional<PartSetNames> ReadPartSetNames(const QSqlDatabase& db, int partId, QString* error = nullptr);

class OptionsEditor : public QObject {
    Q_OBJECT
public:
    // jobs may be null (no job's DXF bits are written then).
    OptionsEditor(DataModule& data, TDxfData& machining, JobStore* jobs = nullptr, QObject* parent = nullptr);

    static QString pageName(EditorPage page);
    static QStringList subPages(EditorPage page);

    const QList<EditorControl>& controls() const { return m_controls; }
    const QList<EditorGroup>& groups() const { return m_groups; }
    // The control of that name, without regard to letter case; -1 when there is none.
    int indexOf(const QString& name) const;

    // The unit lengths are shown and typed in: millimetres while "Use Metric For Options" is on.
    LengthUnit unit() const { return m_unit; }

    // Fills every page from the settings, config.ini and the machining data.
    bool prepare();

    // The text a box shows.
    QString text(int control) const;
    // The value as it is stored (lengths in millimetres, flags "1"/"0", drop-downs their index).
    QString storedValue(int control) const { return m_values[control]; }
    // Takes a typed text as leaving the box does. A length, number or list that does not evaluate, a whole
    // number that is none and a drop-down text that is no entry are refused: the prompter says why and the
    // box keeps its value.
    bool setText(int control, const QString& typed);
    // A check box or drop-down by value.
    void setFlag(int control, bool on);
    // A click on a check box. With Ctrl held on a group's "is active" box or on one of the flip boxes, the
    // whole rule set or drawer system is saved at once, as its save button does; true when it was.
    bool clickFlag(int control, bool on, bool ctrlHeld);
    // Whether a Ctrl-click on the box saves its page.
    bool savesOnCtrlClick(int control) const;
    // A click on a nest-orientation picture: one more, 4 becomes 0; saved at once.
    bool turnOrientation(int control);
    // A colour panel or palette entry: asks the prompter for the colour.
    bool chooseColour(int control);

    // Whether a control takes input: a group's controls follow its "is active" box.
    bool isEnabled(int control) const;
    // Whether a control is shown in the colour of palette entry 17 ("Layers"): the drop-downs of a group
    // whose "is active" box is ticked, and the box of the "Drawer Layers" page of the same slot.
    bool isTinted(int control) const;
    // That colour as "#RRGGBB".
    QString tintColour() const;
    // Whether a group is shown: a group of a "Show More" box only while the box is ticked.
    bool isGroupShown(int group) const;
    const QList<EditorTagRule>& tagRules() const { return m_tagRules; }
    // The help picture of a control or label by its object name: the name without its kind's prefix and
    // ".png"; the corner-brace drop-down shows the picture of its entry.
    QString helpPicture(const QString& objectName) const;
    bool isDirty(EditorPage page) const { return m_dirty[int(page)]; }

    // The DXF switch boxes edit the job's 1st or 2nd group.
    bool showsSecondDxfGroup() const { return m_secondDxfGroup; }
    void showDxfGroup(bool second);
    int jobBits() const { return m_bits; }
    int jobBits2() const { return m_bits2; }

    // The set lists of the header drop-downs and the current entries.
    QStringList ruleSetNames() const;
    QStringList drawerSystemNames() const;
    QStringList rotationSetNames() const;
    int currentRuleSet() const;
    int currentDrawerSystem() const;
    int currentRotationSet() const;

    // Selecting a set by its row in the list. With unsaved edits of the set shown the prompter asks whether
    // to save them first; false when that save failed.
    bool selectRuleSet(int row);
    bool selectDrawerSystem(int row);
    bool selectRotationSet(int row);
    // Shows the named sets (the layout view's part); a name not in a list says so and shows "default".
    QStringList showSetsNamed(const QString& ruleSet, const QString& drawerSystem);

    // The save buttons.
    bool saveOptions();
    bool saveGlobals();
    bool saveRules();
    bool saveDrawerSystem();
    bool saveRotation();
    bool savePage(EditorPage page);

    // Clone Set: asks for the name (the proposal as the editor's table says) and clones the set shown.
    bool cloneRuleSet();
    bool cloneDrawerSystem();
    bool cloneRotationSet();
    // Delete Set: the refusals and confirmation of each page, then the set that took its place is shown.
    bool deleteRuleSet();
    bool deleteDrawerSystem();
    bool deleteRotationSet();
    // Reset of the drawer system (asks first): boxes empty, check boxes clear, layer boxes numbered.
    bool resetDrawerSystem();

    // The export buttons: the set shown, or with exportAll every set of the list. Unsaved edits of the set
    // shown are offered for saving first, since the export writes what is stored.
    bool exportRules(bool exportAll);
    bool exportDrawerSystems(bool exportAll);
    // The import buttons: the folder is chosen through the prompter among the import folder's subfolders;
    // the imported set is shown.
    bool importRules();
    bool importDrawerSystem();
    // Where the rules folders lie; empty (the buttons refuse) until set.
    void setDataFolder(const QString& folder) { m_dataFolder = folder; }

    // Translates the editor's messages and questions.
    void setTranslator(Translator translate) { m_translate = std::move(translate); }

    // The batch-number box: a text that is no whole number above 0 becomes "1".
    static QString batchNumberText(const QString& text);

signals:
    // The value of a control changed (its text is to be shown anew).
    void valueChanged(int control);
    // Whole pages were filled anew, the set lists among them.
    void pagesReloaded();

private:
    void buildControls();
    void buildTagRules();
    bool ruleHolds(const EditorTagRule& rule) const;
    bool groupActive(int group) const;
    int addGroup(EditorPage page, const QString& subPage, const QString& caption, const QString& name);
    int addControl(EditorControl control);
    void setValue(int control, const QString& stored, bool markDirty);
    bool refuse(const QString& message);
    bool failed(const QString& error);

    void fillMainOptions();
    void fillGlobals();
    void fillRuleSet();
    void fillDrawerSystem();
    void fillRotationSet();
    void fillDxfSwitchBoxes();
    bool readSlides();

    void copyRuleSet();
    void copyDrawerSystem();

    bool askToSave(EditorPage page, const QString& setName);
    std::optional<QString> pickImportFolder(const QStringList& folders, const QString& folderPath,
                                            const char* caption);
    bool clonedOrRefused(int outcome);
    double lengthValue(int control) const;
    QString translated(const char* english) const;

    DataModule& m_data;
    TDxfData& m_machining;
    JobStore* m_jobs;
    LengthUnit m_unit = Millimetres;
    QList<EditorControl> m_controls;
    QList<EditorGroup> m_groups;
    QStringList m_values;
    bool m_dirty[kEditorPageCount] = {};
    bool m_secondDxfGroup = false;
    int m_bits = 0;
    int m_bits2 = 0;
    QStringList m_rotationNames;
    Translator m_translate;
    QList<EditorTagRule> m_tagRules;
    QString m_dataFolder;
};
