// Narrowing a combo box's list to the items that contain the typed text.
#include "ui/combo_filter.h"

// Both sides are upper-cased before comparing. For {"Oak", "Board", "Pine"} with "oa" typed,
// indexes 0 and 1 are kept.
QList<int> FilterComboItems(const QStringList& items, const QString& typed) {
    QList<int> kept;
    const QString wanted = typed.toUpper();
    for (int i = 0; i < items.size(); ++i)
        if (wanted.isEmpty() || items[i].toUpper().contains(wanted)) kept << i;
    return kept;
}

// Both the typed text and the applied text are emptied, so the first key that changes the typed
// text rebuilds the list.
void ComboFilter::setFullList(const QStringList& items) {
    m_full = items;
    m_typed.clear();
    m_applied.clear();
    m_shown = FilterComboItems(m_full, {});
}

// Enter and the arrows return before any comparison. Punctuation is ignored. Backspace on empty
// typed text changes nothing, so it returns false.
bool ComboFilter::keyPressed(ComboKey key, QChar character, const QString& shownText) {
    switch (key) {
    case ComboKey::Enter:
    case ComboKey::Up:
    case ComboKey::Down:
        return false;
    case ComboKey::Delete:
    case ComboKey::Backspace:
        m_typed.chop(1);
        break;
    case ComboKey::Escape:
        m_saved = shownText;
        m_typed.clear();
        break;
    case ComboKey::Character:
        if (character.isLetterOrNumber() || character == QLatin1Char(' ')) m_typed += character.toUpper();
        break;
    case ComboKey::Other:
        break;
    }
    // Example: typed "OA" is applied; Backspace leaves "O", which differs, so the list is rebuilt
    // for "O".
    if (m_typed == m_applied) return false;
    m_shown = FilterComboItems(m_full, m_typed);
    m_applied = m_typed;
    return true;
}

// The saved text is looked up in the full list, not the filtered one; indexOf gives -1 when it is
// absent.
int ComboFilter::escapeReleased() {
    m_typed.clear();
    m_shown = FilterComboItems(m_full, {});
    return int(m_full.indexOf(m_saved));
}

QStringList ComboFilter::shownTexts() const {
    QStringList texts;
    for (const int i : m_shown)
        texts << m_full[i];
    return texts;
}
