// Type-to-filter: the filter function, the typed text over a series of keys, and the combo box over it.
#include "ui/filter_combo.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

const QStringList kWoods = {"Board", "Oak Veneer", "board 2", "Pine", "HDF Back", "Cloak Room", "Birch 15"};

TEST(FilterComboItems, KeepsTheItemsThatContainTheTypedTextInCapitalsInTheirOrder) {
    struct Case {
        const char* typed;
        QList<int> kept;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6}}, // nothing typed: every item
        {"OA", {0, 1, 2, 5}},        // "Board", "Oak Veneer", "board 2", "Cloak Room"
        {"oa", {0, 1, 2, 5}},        // the typed text is compared in capitals too
        {"BOARD ", {2}},             // a blank is part of the text
        {"15", {6}},
        {"K R", {5}},
        {"ZZ", {}},
        {"PINE", {3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterComboItems(kWoods, QString::fromLatin1(c.typed)), c.kept) << c.typed;
}

TEST(ComboFilter, TypedKeysNarrowBackspaceWidensAndEscapeRestoresTheFullListWithTheShownText) {
    ComboFilter filter;
    filter.setFullList(kWoods);
    EXPECT_EQ(filter.shown().size(), kWoods.size());

    EXPECT_TRUE(filter.keyPressed(ComboKey::Character, 'o', "Board"));
    EXPECT_TRUE(filter.keyPressed(ComboKey::Character, 'a', "Board"));
    EXPECT_EQ(filter.typedText(), "OA");
    EXPECT_EQ(filter.shownTexts(), (QStringList{"Board", "Oak Veneer", "board 2", "Cloak Room"}));

    // Keys that do not change the typed text keep the list as it is.
    for (const ComboKey key : {ComboKey::Enter, ComboKey::Up, ComboKey::Down, ComboKey::Other})
        EXPECT_FALSE(filter.keyPressed(key, {}, "Board"));
    EXPECT_FALSE(filter.keyPressed(ComboKey::Character, '-', "Board")) << "not a letter, digit or blank";
    EXPECT_EQ(filter.shown().size(), 4);

    EXPECT_TRUE(filter.keyPressed(ComboKey::Character, 'k', "Board"));
    EXPECT_EQ(filter.shownTexts(), (QStringList{"Oak Veneer", "Cloak Room"}));
    EXPECT_TRUE(filter.keyPressed(ComboKey::Backspace, {}, "Cloak Room"));
    EXPECT_EQ(filter.shown().size(), 4);
    EXPECT_TRUE(filter.keyPressed(ComboKey::Delete, {}, "Cloak Room"));
    EXPECT_EQ(filter.typedText(), "O");
    EXPECT_EQ(filter.shownTexts(), (QStringList{"Board", "Oak Veneer", "board 2", "Cloak Room"}));

    // Esc keeps the shown text; letting go of it shows the full list with that text's index.
    EXPECT_TRUE(filter.keyPressed(ComboKey::Escape, {}, "Oak Veneer"));
    EXPECT_EQ(filter.escapeReleased(), 1);
    EXPECT_EQ(filter.shown().size(), kWoods.size());
    EXPECT_EQ(filter.typedText(), "");
    // Backspace with nothing typed changes nothing.
    EXPECT_FALSE(filter.keyPressed(ComboKey::Backspace, {}, "Oak Veneer"));

    // A text the list does not hold selects nothing.
    filter.keyPressed(ComboKey::Escape, {}, "Walnut");
    EXPECT_EQ(filter.escapeReleased(), -1);
}

TEST(FilterCombo, TypingNarrowsTheItemsAndSelectsTheFirstEscapeBringsBackTheFullList) {
    FilterCombo combo;
    combo.setFiltered(true);
    combo.setFullList(kWoods);
    ASSERT_EQ(combo.count(), kWoods.size());
    combo.setCurrentIndex(3); // Pine
    combo.show();

    QTest::keyClicks(&combo, "oak");
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), "Oak Veneer") << "the first item left is selected";
    EXPECT_EQ(combo.itemData(1).toInt(), 5) << "each item knows its index in the full list";
    QTest::keyClick(&combo, Qt::Key_Backspace);
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(2), "board 2");

    combo.setCurrentIndex(3); // Cloak Room
    QTest::keyClick(&combo, Qt::Key_Escape);
    EXPECT_EQ(combo.count(), kWoods.size());
    EXPECT_EQ(combo.currentText(), "Cloak Room");
    EXPECT_EQ(combo.typedText(), "");

    // Not filtering, typed letters leave the items alone.
    combo.setFiltered(false);
    QTest::keyClicks(&combo, "zz");
    EXPECT_EQ(combo.count(), kWoods.size());
}

} // namespace
