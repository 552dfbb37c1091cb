// The data module's prompter passes every question on, with the caption in force, while it holds messages
// back for a write transaction.
#include "core/prompter.h"
#include "data/message_hold.h"

#include <gtest/gtest.h>

namespace {

// Answers are queued on the shown prompter, and the holding prompter passes each question on to
// it. Every question asked inside the PromptCaption scope carries "Edging", and the message after
// that scope carries none.
TEST(HoldingPrompter, PassesEveryKindOfQuestionOnWithItsCaption) {
    ScriptedPrompter shown;
    HoldingPrompter holding(shown);
    shown.files = {QStringLiteral("/tmp/parts.csv")};
    shown.integers = {7};
    shown.colours = {0x123456u};
    shown.confirmations = {true};
    {
        const PromptCaption caption(holding, QStringLiteral("Edging"));
        EXPECT_EQ(holding.askOpenFile("File", "/tmp", "*.csv"), std::optional<QString>("/tmp/parts.csv"));
        EXPECT_EQ(holding.askInteger("Job ID", 1, 0, 10), std::optional<int>(7));
        EXPECT_EQ(holding.askColour("Colour", 0xFF0000u), std::optional<quint32>(0x123456u));
        EXPECT_TRUE(holding.confirm("Sure?"));
        holding.inform("Done");
    }
    holding.inform("After");
    const std::vector<ScriptedPrompter::Kind> kinds = {
        ScriptedPrompter::Kind::OpenFile, ScriptedPrompter::Kind::Integer, ScriptedPrompter::Kind::Colour,
        ScriptedPrompter::Kind::Confirm,  ScriptedPrompter::Kind::Inform,  ScriptedPrompter::Kind::Inform};
    ASSERT_EQ(shown.asked.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(shown.asked[i].kind, kinds[i]) << i;
        EXPECT_EQ(shown.asked[i].caption, i + 1 < kinds.size() ? "Edging" : "") << i;
    }
    // current records the colour offered to the colour box, which here is 0xFF0000.
    EXPECT_EQ(shown.asked[2].current, 0xFF0000);
    EXPECT_EQ(shown.caption(), "") << "the shown prompter's own caption returns";
}

// hold is declared after caption, so it is destroyed first. The held message is therefore shown
// while "Jobs" is still the caption.
TEST(HoldingPrompter, AHeldMessageIsShownAfterTheHoldWithTheCaptionOfThatMoment) {
    ScriptedPrompter shown;
    HoldingPrompter holding(shown);
    {
        const PromptCaption caption(holding, QStringLiteral("Jobs"));
        const MessageHold hold(holding);
        holding.inform("Kept");
        EXPECT_TRUE(shown.asked.empty());
    }
    ASSERT_EQ(shown.textsOf(ScriptedPrompter::Kind::Inform), QStringList{"Kept"});
    EXPECT_EQ(shown.asked[0].caption, "Jobs");
}

} // namespace
