#pragma once
// What the parts grid's cell dialogs change, without their windows: a rotation rule or a sheet material
// given to the current part, and with it to every selected part of the job when the current part is
// selected; the current part's width and length as typed; and the lists the dialogs choose from.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

class Session;

// The texts of the cell dialogs and of their undo steps.
namespace part_cells_text {
inline constexpr char kRotationCaption[] = "Rotation";
inline constexpr char kMaterialCaption[] = "Material";
inline constexpr char kSizeCaption[] = "Size";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kWidth[] = "Width";
inline constexpr char kLength[] = "Length";
inline constexpr char kFind[] = "Find:";
inline constexpr char kThickness[] = "Thickness";
inline constexpr char kGrain[] = "Grain";
inline constexpr char kRotationHint[] = "Double-click a rule to give it to the part";
inline constexpr char kMaterialHint[] = "Double-click a sheet to cut the part from it";
inline constexpr char kFindHint[] = "Shows only the sheets whose name holds this text";
inline constexpr char kMillimetres[] = "mm";
inline constexpr char kInches[] = "inches";
inline constexpr char kSizeHint[] = "Typed in the display unit; an expression such as 600-2*18 is worked out";
inline constexpr char kReachOne[] = "Changes this part.";
inline constexpr char kReachMany[] = "Changes the %1 selected parts.";
inline constexpr char kChangeRotationOne[] = "Change rotation of 1 part";
inline constexpr char kChangeRotationMany[] = "Change rotation of %1 parts";
inline constexpr char kChangeMaterialOne[] = "Change material of 1 part";
inline constexpr char kChangeMaterialMany[] = "Change material of %1 parts";
inline constexpr char kNoSuchRotation[] = "There is no such rotation rule.";
inline constexpr char kNoSuchMaterial[] = "The chosen sheet no longer exists.";
inline constexpr char kNoCurrentPart[] = "There is no part to change.";
inline constexpr char kChangeFailed[] = "The parts could not be changed.";
} // namespace part_cells_text

// A row of the Rotation table.
struct RotationChoice {
    int id = 0;
    QString name;
};

// A sheet material a part can be cut from.
struct SheetChoice {
    int materialId = 0;
    QString name;
    double thickness = 0, width = 0, length = 0; // mm
    bool grain = false;
};

class PartBulkChanges {
public:
    explicit PartBulkChanges(Session& session) : m_session(session) {}

    // The Rotation table by ID; the sheets by name and thickness. Empty when they cannot be read
    // (errorString() says why).
    std::vector<RotationChoice> rotations();
    std::vector<SheetChoice> sheetMaterials();

    // How many parts a change of the current part reaches: the current part alone, or every selected part
    // of the job (filtered out or not) when the current part is selected; 0 without a current part.
    int reach();

    // Gives the rule to the current part (and to the selected ones, see reach()) in one step that can be
    // undone. A pending edit of the current part is saved first; the current part stays current.
    bool applyRotation(int rotationId);
    // The same for a sheet: the parts take its key, its name as SavedMaterial and its thickness as a part
    // save writes it (Thickness text and TH), and the materials list gets a line for it as after a save.
    bool applyMaterial(int materialId);

    // The current part's width and length as the size dialog shows them: in the display unit, as typed
    // (not less their edging).
    QStringList sizeTexts() const;
    // Takes typed width and length texts into the current part and saves it. A text equal to the one
    // shown leaves its size as it is (the display may round it). A refused text or save leaves the part
    // as it was before, a pending edit of other columns included; the model has said why.
    bool applySizes(const QString& width, const QString& length);

    // False, the user told why, while the session is busy or when there is no current part.
    bool mayChange();

    QString errorString() const { return m_error; }

private:
    // Runs one UPDATE of `set` over the parts reached, as one undo step named after how many there are.
    bool apply(const char* one, const char* many, const QStringList& columns, const QString& set,
               const QVariantList& setValues);
    // Tells the user and keeps the text.
    bool fail(const QString& why);
    QString translated(const char* english) const;

    Session& m_session;
    QString m_error;
};
