// The filtering combo box.
#include "ui/filter_combo.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {

// Sets character to a null QChar first, so it holds a character only when the result is Character;
// every named key returns before the text is looked at.
ComboKey KeyOf(const QKeyEvent* event, QChar& character) {
    character = QChar();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ComboKey::Enter;
    case Qt::Key_Up:
        return ComboKey::Up;
    case Qt::Key_Down:
        return ComboKey::Down;
    case Qt::Key_Delete:
        return ComboKey::Delete;
    case Qt::Key_Backspace:
        return ComboKey::Backspace;
    case Qt::Key_Escape:
        return ComboKey::Escape;
    default:
        break;
    }
    // Only one typed letter, digit or space counts as a filter character, and not while Ctrl or
    // Alt is held, so a shortcut such as Ctrl+A falls through as Other.
    const QString text = event->text();
    if (text.size() == 1 && (text[0].isLetterOrNumber() || text[0] == QLatin1Char(' ')) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        character = text[0];
        return ComboKey::Character;
    }
    return ComboKey::Other;
}

} // namespace

FilterCombo::FilterCombo(QWidget* parent) : QComboBox(parent) {
    // While the list is open the keys go to it; the filter hears them there too.
    view()->installEventFilter(this);
}

void FilterCombo::setFullList(const QStringList& items) {
    m_filter.setFullList(items);
    showFilteredItems(0);
}

// Rebuilds the items from the filter's shown indices, each item keeping its full-list index as
// data. Signals stay blocked through clear and addItem, so listeners see only the final
// setCurrentIndex; a current outside the new count, such as 0 when nothing is shown, becomes -1.
void FilterCombo::showFilteredItems(int current) {
    QSignalBlocker blocker(this);
    clear();
    for (const int i : m_filter.shown())
        addItem(m_filter.fullList()[i], i);
    blocker.unblock();
    setCurrentIndex(current >= 0 && current < count() ? current : -1);
}

void FilterCombo::showPopup() {
    QComboBox::showPopup();
    m_dropped = true;
    // The item count at opening is what reopenWhenGrown compares against.
    m_droppedCount = count();
    if (m_dropDownWidth > 0) {
        // The view's window is the popup frame; only its width changes, its height stays as the
        // base class sized it.
        QWidget* popup = view()->window();
        popup->resize(m_dropDownWidth, popup->height());
    }
}

void FilterCombo::hidePopup() {
    QComboBox::hidePopup();
    m_dropped = false;
}

bool FilterCombo::filterKey(QKeyEvent* event) {
    QChar character;
    const ComboKey key = KeyOf(event, character);
    // Enter and the arrows are never the filter's, so choosing and moving through items works as
    // in a plain combo.
    if (key == ComboKey::Enter || key == ComboKey::Up || key == ComboKey::Down) return false;
    if (m_filter.keyPressed(key, character, currentText())) showFilteredItems(0);
    // An editable combo still takes the character into its text.
    return !isEditable() || key == ComboKey::Escape;
}

void FilterCombo::keyPressEvent(QKeyEvent* event) {
    if (m_filtered && filterKey(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// Closing and reopening lets the popup take the new height; it is done only when the list opened
// shorter than maxVisibleItems, since a list already at full height cannot show more rows.
void FilterCombo::reopenWhenGrown() {
    if (m_dropped && count() > m_droppedCount && m_droppedCount < maxVisibleItems()) {
        hidePopup();
        showPopup();
    }
}

void FilterCombo::keyReleaseEvent(QKeyEvent* event) {
    reopenWhenGrown();
    if (m_filtered && event->key() == Qt::Key_Escape) {
        const bool wasDropped = m_dropped;
        // The filter returns the index to make current; when the list was open it is reopened so
        // its size fits the restored items.
        showFilteredItems(m_filter.escapeReleased());
        if (wasDropped) {
            hidePopup();
            showPopup();
        }
    }
    QComboBox::keyReleaseEvent(event);
}

bool FilterCombo::eventFilter(QObject* watched, QEvent* event) {
    if (m_filtered && watched == view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc closes the open list as usual; the other keys narrow it.
        if (key->key() != Qt::Key_Escape && filterKey(key)) {
            reopenWhenGrown();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
