// The changes of the parts grid's cell dialogs, checked in the database: a material or a rotation rule
// given to the current part, or to every selected part when the current one is selected, each in one
// transaction; and the current part's sizes typed in the display unit.
#include "test_parts_fixture.h"

#include "data/part_model.h"
#include "session/part_bulk_changes.h"
#include "session/session.h"

namespace {

using P = PartModel;

// What a part row holds of its material and rotation.
struct Stored {
    // Each field mirrors one column of the part row as read from the database, so a comparison
    // checks the stored values rather than the model's cache.
    int materialId;
    QString savedMaterial;
    QString thickness;
    double th;
    int rotate;
    // The defaulted equality lets a whole row be compared with one EXPECT_EQ, and PrintTo below
    // gives googletest a readable form when that comparison fails.
    bool operator==(const Stored&) const = default;
};

// googletest finds PrintTo by argument-dependent lookup, so it must sit in the same namespace as
// Stored.
void PrintTo(const Stored& s, std::ostream* out) {
    *out << "{" << s.materialId << ", " << s.savedMaterial.toStdString() << ", \""
         << s.thickness.toStdString() << "\", " << s.th << ", rotate " << s.rotate << "}";
}

class PartBulkChangesTest : public RecordsTest {
protected:
    // Both materials exist before any part is added; pinePart points new parts at pine, and birch
    // is the sheet the changes move parts to.
    void SetUp() override {
        RecordsTest::SetUp();
        pine = addMaterial("Pine", "12.7");
        birch = addMaterial("Birch", "18.0");
    }
    // The session is built on the fixture's data(), so it is released before the base teardown.
    void TearDown() override {
        session.reset();
        RecordsTest::TearDown();
    }
    // After opening, the job's date is set to a fixed old value and the materials flag and
    // prompter log are cleared, so later checks see only what the change under test did.
    void openSession() {
        session = std::make_unique<Session>(data());
        ASSERT_TRUE(session->open());
        ASSERT_EQ(session->RebuildMaterialsList(), Session::PartsRead::Done);
        Exec(db(), "UPDATE [Project] SET [Modified_Date] = '2000-01-01T00:00:00.000'");
        data().materialsChanged = false;
        prompter.asked.clear();
    }
    // Option 1 marks the part selected; entries in more replace the defaults or add columns, e.g.
    // {{"Rotate", 2}} or another ProjectID.
    int pinePart(const QString& partId, bool selected, const QVariantMap& more = {}) {
        QVariantMap v{{"MaterialID", pine},
                      {"SavedMaterial", "Pine"},
                      {"Thickness", "12.7"},
                      {"TH", 12.7},
                      {"Option", selected ? 1 : 0}};
        v.insert(more);
        return addPart(partId, v);
    }
    // Reads straight from the database through partValue, so a write still pending in the model
    // does not show here.
    Stored storedOf(int id) const {
        return {partValue(id, "MaterialID").toInt(), partValue(id, "SavedMaterial").toString(),
                partValue(id, "Thickness").toString(), partValue(id, "TH").toDouble(),
                partValue(id, "Rotate").toInt()};
    }
    // Project 1 is the job the parts belong to unless a part is given another ProjectID.
    QString modified() const { return stored("Project", "Modified_Date", "ProjectID", 1).toString(); }
    QStringList informed() const { return prompter.textsOf(ScriptedPrompter::Kind::Inform); }

    int pine = 0, birch = 0;
    std::unique_ptr<Session> session;
};

TEST_F(PartBulkChangesTest, AMaterialGivenToASelectedPartReachesEverySelectedPartOfTheJobAsASaveWritesIt) {
    const int current = pinePart("001", true);
    const int selected = pinePart("002", true);
    const int filteredOut = pinePart("003", true, {{"Flag", 1}});
    const int plain = pinePart("004", false, {{"Rotate", 2}});
    const int otherJobs = pinePart("005", true, {{"ProjectID", addJob("Other")}});
    openSession();
    const Stored plainBefore = storedOf(plain), otherBefore = storedOf(otherJobs);
    ASSERT_TRUE(session->parts().locateKey(current));
    ASSERT_EQ(session->materialsList().count(), 1);

    PartBulkChanges changes(*session);
    // 001, 002 and 003 are the selected parts of this job; 003 still counts although its Flag is
    // set, and 005 belongs to another job.
    EXPECT_EQ(changes.reach(), 3);
    ASSERT_TRUE(changes.applyMaterial(birch)) << changes.errorString().toStdString();
    // A change that succeeds informs the user of nothing.
    EXPECT_TRUE(informed().isEmpty()) << informed().join('\n').toStdString();

    // The text a save of the part writes for this sheet: another part given the sheet through the grid.
    PartModel& parts = session->parts();
    // A fresh part given birch through an ordinary grid save is the reference: the bulk change
    // must leave rows exactly as that save would, for example Thickness "18" rather than "18.0".
    const int saved = pinePart("006", false);
    ASSERT_TRUE(parts.refresh() && parts.locateKey(saved));
    ASSERT_TRUE(parts.setValue(P::MaterialID, birch) && parts.save());
    const Stored asSaved = storedOf(saved);
    EXPECT_EQ(asSaved.thickness, "18");
    EXPECT_EQ(asSaved.savedMaterial, "Birch");
    for (const int id : {current, selected, filteredOut})
        EXPECT_EQ(storedOf(id), asSaved) << id;
    // The unselected part keeps its Rotate 2 and its pine, and the other job's part is untouched.
    EXPECT_EQ(storedOf(plain), plainBefore);
    EXPECT_EQ(storedOf(otherJobs), otherBefore);

    // What a part save marks: the materials to be read again, the job modified, a line for the sheet.
    EXPECT_TRUE(data().materialsChanged);
    EXPECT_NE(modified(), "2000-01-01T00:00:00.000");
    // Before the change only pine was listed (count 1); birch now in use adds its line.
    EXPECT_EQ(session->materialsList().displayTexts(Millimetres), QStringList({"12.7 - Pine", "18 - Birch"}));
    ASSERT_TRUE(parts.locateKey(current));
    EXPECT_EQ(parts.currentValue(P::Material).toString(), "Birch");
}

// With the current part unselected the rule goes to it alone, and its pending Note edit is written
// in the same save instead of being dropped.
TEST_F(PartBulkChangesTest, ARotationGivenToAnUnselectedPartReachesItAloneAndSavesItsPendingEdit) {
    const int current = pinePart("001", false);
    const int selected = pinePart("002", true), other = pinePart("003", true);
    openSession();
    PartModel& parts = session->parts();
    ASSERT_TRUE(parts.locateKey(current));
    ASSERT_TRUE(parts.setValue(P::Note, QStringLiteral("typed before")));

    PartBulkChanges changes(*session);
    EXPECT_EQ(changes.reach(), 1);
    ASSERT_TRUE(changes.applyRotation(3));
    EXPECT_EQ(partValue(current, "Rotate").toInt(), 3);
    EXPECT_EQ(partValue(current, "Note").toString(), "typed before");
    for (const int id : {selected, other})
        EXPECT_EQ(partValue(id, "Rotate").toInt(), 0) << id;
    // The model ends with no edit pending and is still on the same row.
    EXPECT_FALSE(parts.isEditing());
    EXPECT_EQ(parts.currentKey(), current);
    // Rule 3 displays as "Must Rotate", matching the list checked in TheListsToChooseFrom.
    EXPECT_EQ(parts.currentValue(P::Rotation).toString(), "Must Rotate");
    EXPECT_TRUE(data().materialsChanged);
    EXPECT_NE(modified(), "2000-01-01T00:00:00.000");
}

// The current part c is selected, so a and c get the rule and the unselected b keeps 0.
TEST_F(PartBulkChangesTest, ARotationGivenToASelectedPartReachesTheSelectedOnes) {
    const int a = pinePart("001", true), b = pinePart("002", false), c = pinePart("003", true);
    openSession();
    ASSERT_TRUE(session->parts().locateKey(c));
    PartBulkChanges changes(*session);
    ASSERT_TRUE(changes.applyRotation(1));
    EXPECT_EQ(partValue(a, "Rotate").toInt(), 1);
    EXPECT_EQ(partValue(b, "Rotate").toInt(), 0);
    EXPECT_EQ(partValue(c, "Rotate").toInt(), 1);
    EXPECT_EQ(session->parts().currentKey(), c);
}

// The trigger aborts any update of Project. That update comes after the part rows, so unchanged
// rows show that the part writes were rolled back with it.
TEST_F(PartBulkChangesTest, AChangeThatFailsPartWayKeepsNothing) {
    const int a = pinePart("001", true), b = pinePart("002", true);
    openSession();
    // Marking the job modified fails after every part was written.
    Exec(db(),
         "CREATE TRIGGER [NoTouch] BEFORE UPDATE ON [Project] BEGIN SELECT RAISE(ABORT, 'locked'); END");
    ASSERT_TRUE(session->parts().locateKey(a));
    const Stored before = storedOf(a);
    PartBulkChanges changes(*session);
    EXPECT_FALSE(changes.applyMaterial(birch));
    EXPECT_TRUE(changes.errorString().contains("locked")) << changes.errorString().toStdString();
    // One message carries the database error text.
    EXPECT_EQ(informed().size(), 1);
    EXPECT_EQ(storedOf(a), before);
    EXPECT_EQ(storedOf(b), before);
    // Nothing is marked either: the materials list keeps its single entry and the grid still shows
    // pine.
    EXPECT_FALSE(data().materialsChanged);
    EXPECT_EQ(session->materialsList().count(), 1);
    EXPECT_EQ(session->parts().currentValue(P::Material).toString(), "Pine");
}

// Rotation ids are checked against 0 to 3, and material ids against the sheets; each refusal shows
// exactly one message.
TEST_F(PartBulkChangesTest, RefusedChangesWriteNothingAndSayWhy) {
    const int a = pinePart("001", true), b = pinePart("002", true);
    openSession();
    const Stored before = storedOf(a);
    PartBulkChanges changes(*session);
    struct Case {
        const char* what;
        std::function<bool()> run;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"unknown rule", [&] { return changes.applyRotation(4); }, part_cells_text::kNoSuchRotation},
        {"negative rule", [&] { return changes.applyRotation(-1); }, part_cells_text::kNoSuchRotation},
        {"no sheet", [&] { return changes.applyMaterial(9999); }, part_cells_text::kNoSuchMaterial},
        {"no sheet chosen", [&] { return changes.applyMaterial(-1); }, part_cells_text::kNoSuchMaterial},
    };
    ASSERT_TRUE(session->parts().locateKey(a));
    for (const Case& c : cases) {
        prompter.asked.clear();
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_EQ(informed(), QStringList{c.message}) << c.what;
        EXPECT_EQ(storedOf(a), before) << c.what;
        EXPECT_EQ(storedOf(b), before) << c.what;
    }
    {
        // While the session is busy any change is refused with the busy message, even a valid
        // rule.
        const SessionBusy busy(*session);
        prompter.asked.clear();
        EXPECT_FALSE(changes.applyRotation(2));
        EXPECT_EQ(informed(), QStringList{kSessionBusyMessage});
    }
    // With no parts left there is no current part, so reach is 0 and a change fails.
    Exec(db(), "DELETE FROM [Parts]");
    ASSERT_TRUE(session->parts().refresh());
    EXPECT_EQ(changes.reach(), 0);
    EXPECT_FALSE(changes.applyRotation(2));
    // No refused case marks the materials to be read again.
    EXPECT_FALSE(data().materialsChanged);
}

TEST_F(PartBulkChangesTest, TheListsToChooseFromAreTheRotationRulesAndTheSheets) {
    openSession();
    PartBulkChanges changes(*session);
    QStringList rules;
    for (const RotationChoice& r : changes.rotations())
        rules << QStringLiteral("%1 %2").arg(r.id).arg(r.name);
    // The rule id is the value written to Rotate.
    EXPECT_EQ(rules, QStringList({"0 Follow Grain", "1 Never Rotate", "2 Can Rotate", "3 Must Rotate"}));
    // Added after the session opened, this sheet still appears, so the list is read when asked
    // for.
    const int thin = addMaterial("Birch", "6.0", {{"HasGrain", 1}});
    const std::vector<SheetChoice> sheets = changes.sheetMaterials();
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].materialId, thin);
    EXPECT_EQ(sheets[0].thickness, 6.0);
    EXPECT_TRUE(sheets[0].grain);
    EXPECT_EQ(sheets[1].materialId, birch);
    EXPECT_EQ(sheets[2].name, "Pine");
    // Width and length come from the sheet record, in millimetres.
    EXPECT_EQ(sheets[2].width, 1220.0);
    EXPECT_EQ(sheets[2].length, 2440.0);
}

TEST_F(PartBulkChangesTest, SizesAreTypedInTheDisplayUnitAndATextLeftAsShownKeepsItsSize) {
    const int part =
        pinePart("001", false, {{"Width", "300.0"}, {"WD", 300.0}, {"Length", "600.0"}, {"HT", 600.0}});
    setUnit(FractionalInches);
    openSession();
    PartModel& parts = session->parts();
    ASSERT_TRUE(parts.locateKey(part));
    PartBulkChanges changes(*session);
    const QStringList shown = changes.sizeTexts();
    ASSERT_EQ(shown.size(), 2);
    // 600 mm shows rounded to 64ths; taking that text back would move the length.
    EXPECT_EQ(shown[1], FormatLength(FractionalInches, 600));
    ASSERT_TRUE(changes.applySizes(QStringLiteral("12.5"), shown[1])) << informed().join('\n').toStdString();
    EXPECT_EQ(partValue(part, "Width").toString(), "317.5");
    EXPECT_DOUBLE_EQ(partValue(part, "WD").toDouble(), 317.5);
    // The length's text column is left as it was, "600.0", not rewritten.
    EXPECT_EQ(partValue(part, "Length").toString(), "600.0");
    EXPECT_DOUBLE_EQ(partValue(part, "HT").toDouble(), 600.0);
    EXPECT_FALSE(parts.isEditing());
}

// A size that fails to parse or is negative is refused before anything is written, and the model
// is put back to the state it had before the call.
TEST_F(PartBulkChangesTest, ARefusedSizeLeavesThePartAsItWasWithItsPendingEdit) {
    const int part = pinePart("001", false);
    openSession();
    PartModel& parts = session->parts();
    ASSERT_TRUE(parts.locateKey(part));
    PartBulkChanges changes(*session);
    // Not pending before: nothing stays pending.
    EXPECT_FALSE(changes.applySizes(QStringLiteral("400"), QStringLiteral("-5")));
    EXPECT_FALSE(parts.isEditing());
    // 300.0 is the width a part row gets when pinePart gives none.
    EXPECT_EQ(parts.currentValue(P::Width).toString(), "300.0");
    EXPECT_EQ(informed().size(), 1);
    // Pending before: its other columns stay pending, the sizes as they were.
    ASSERT_TRUE(parts.setValue(P::Note, QStringLiteral("typed")));
    EXPECT_FALSE(changes.applySizes(QStringLiteral("400"), QStringLiteral("2*")));
    // The typed Note stays pending in the model, but neither it nor the sizes reach the database.
    EXPECT_TRUE(parts.isEditing());
    EXPECT_EQ(parts.currentValue(P::Note).toString(), "typed");
    EXPECT_EQ(parts.currentValue(P::Width).toString(), "300.0");
    EXPECT_EQ(parts.currentValue(P::Length).toString(), "600.0");
    EXPECT_EQ(partValue(part, "Width").toString(), "300.0");
    EXPECT_EQ(partValue(part, "Note").toString(), "");
}

} // namespace
