#pragma once
// Type-to-filter for a combo box without the widget: the text typed so far narrows the list to the items
// that contain it, without regard to letter case. FilterCombo is the widget over it.

#include <QList>
#include <QString>
#include <QStringList>

// The indexes (into items, in order) of the items that contain typed, compared in capitals; every item
// when typed is empty.
QList<int> FilterComboItems(const QStringList& items, const QString& typed);

// The keys the filter tells apart.
enum class ComboKey {
    Enter,
    Up,
    Down,
    Delete,
    Backspace,
    Escape,
    Character, // a letter, a digit or a blank: it is typed
    Other,
};

class ComboFilter {
public:
    // The complete list; the typed text is forgotten and every item shows.
    void setFullList(const QStringList& items);
    const QStringList& fullList() const { return m_full; }

    // A key pressed while filtering, with the text the combo shows. Letters are typed as capitals, Delete
    // and Backspace take the last character back, Esc keeps the shown text and empties the typed text;
    // Enter, the arrows and other keys change nothing. Returns true when the shown items were rebuilt
    // (the owner then selects the first), false when the typed text is the one last filtered by.
    bool keyPressed(ComboKey key, QChar character, const QString& shownText);
    // Esc let go: the full list shows again. Returns the index of the text shown when Esc was pressed, -1
    // when the list does not hold it.
    int escapeReleased();

    // The items shown, as indexes into the full list.
    const QList<int>& shown() const { return m_shown; }
    QStringList shownTexts() const;
    QString typedText() const { return m_typed; }

private:
    QStringList m_full;
    QList<int> m_shown;
    QString m_typed;   // in capitals
    QString m_applied; // the typed text the shown items were built for
    QString m_saved;   // the shown text when Esc was pressed
};
