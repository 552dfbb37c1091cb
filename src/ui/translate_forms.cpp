// Translating windows. A window's texts are keyed by its object name:
//   "<window>.Caption"                     the window's title;
//   "<window>.<component>.Caption"         the text of a button, label, group box, menu, action (a menu
//                                          item), progress bar (its format) or tab page (the tab's text,
//                                          also in a tab widget without a name);
//   "<window>.<component>.Hint"            the status tip and the tool tip;
//   "<window>.<component>:<index>.Caption" an item of a combo box, or a column title of a table or tree.
// Components are the objects below the window with an object name (Qt's own, "qt_...", aside), menus
// included and other windows (dialogs) not; an object whose "tag" property is -1 keeps its own texts. A
// text takes part only when it is longer than one character and not the component's name, and a value
// replaces it only when not empty and different.
//
// An object remembers the English of each text it shows translated (and what it showed), so a later walk
// with another language, or with none, starts from the English again: a language without an entry for the
// text brings the English back, and collecting records the English. A text the program has changed since
// (it no longer shows what the walk set) counts as English itself.
#include "ui/translate_forms.h"

#include "ui/filter_combo.h"

#include "core/translation_dict.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

namespace {

const TranslationDict* g_programDictionary = nullptr;

// Key -> {English, shown}, on the object that holds the texts.
constexpr char kEnglishProperty[] = "voranta_english";

bool KeepsItsTexts(const QObject* object) {
    const QVariant tag = object->property("tag");
    return tag.isValid() && tag.toInt() == -1;
}

class WindowWalk {
public:
    WindowWalk(const TranslationDict& dictionary, QWidget* window)
        : m_dictionary(dictionary), m_window(window), m_name(window->objectName()) {}

    void run() {
        if (!KeepsItsTexts(m_window)) {
            if (const std::optional<QString> title =
                    lookup(m_window, m_name, m_name + QStringLiteral(".Caption"), m_window->windowTitle()))
                m_window->setWindowTitle(*title);
        }
        visitChildren(m_window);
    }

private:
    // The text to show instead of current, which holder shows under key; none when it stays.
    std::optional<QString> lookup(QObject* holder, const QString& component, const QString& key,
                                  const QString& current) const {
        QVariantMap memory = holder->property(kEnglishProperty).toMap();
        const QStringList remembered = memory.value(key).toStringList();
        const QString english = remembered.size() == 2 && remembered[1] == current ? remembered[0] : current;
        if (!TranslationDict::IsTranslatable(english, component)) return std::nullopt;
        const std::optional<QString> value = m_dictionary.replacement(key, english);
        if (m_dictionary.collecting()) return std::nullopt;
        const QString shown = value.value_or(english);
        if (shown == current) return std::nullopt;
        if (shown == english)
            memory.remove(key);
        else
            memory.insert(key, QStringList{english, shown});
        holder->setProperty(kEnglishProperty, memory.isEmpty() ? QVariant() : QVariant(memory));
        return shown;
    }
    std::optional<QString> text(QObject* holder, const QString& component, const char* property,
                                const QString& current) const {
        return lookup(holder, component, m_name + u'.' + component + u'.' + QLatin1String(property), current);
    }
    std::optional<QString> item(QObject* holder, const QString& component, int index,
                                const QString& current) const {
        return lookup(holder, component, QStringLiteral("%1.%2:%3.Caption").arg(m_name, component).arg(index),
                      current);
    }

    void visitChildren(QObject* parent) {
        for (QObject* child : parent->children()) {
            // Another window (a dialog) is translated as a window of its own; menus belong to this one.
            if (auto* widget = qobject_cast<QWidget*>(child);
                widget && widget->isWindow() && !qobject_cast<QMenu*>(widget))
                continue;
            const QString name = child->objectName();
            const bool named = !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
            if (named && !KeepsItsTexts(child)) visit(child, name);
            // The tabs are keyed by their pages' names, so a tab widget needs none of its own.
            if (auto* tabs = qobject_cast<QTabWidget*>(child); tabs && !named && !KeepsItsTexts(tabs))
                tabTexts(tabs);
            visitChildren(child);
        }
    }

    template <class T> void hint(T* object, const QString& name) {
        const QString current = object->statusTip().isEmpty() ? object->toolTip() : object->statusTip();
        const std::optional<QString> value = text(object, name, "Hint", current);
        if (!value) return;
        if (object->statusTip() == current) object->setStatusTip(*value);
        if (object->toolTip() == current) object->setToolTip(*value);
    }

    void visit(QObject* object, const QString& name) {
        if (auto* action = qobject_cast<QAction*>(object)) {
            if (const auto v = text(action, name, "Caption", action->text())) action->setText(*v);
            // An action's tool tip is its text unless one was set; only a status tip is its hint.
            if (const auto v = text(action, name, "Hint", action->statusTip())) {
                if (action->toolTip() == action->statusTip()) action->setToolTip(*v);
                action->setStatusTip(*v);
            }
            return;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget) return;
        // A tool button that shows an action takes the action's texts, except a caption of its own (the
        // action's icon text when it is not the action's text): that one is the button's.
        if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->defaultAction()) {
            QAction* action = tool->defaultAction();
            QString plain = action->text();
            plain.remove(QLatin1Char('&'));
            if (action->iconText() != plain)
                if (const auto v = text(tool, name, "Caption", action->iconText())) action->setIconText(*v);
            return;
        }
        hint(widget, name);

        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (const auto v = text(button, name, "Caption", button->text())) button->setText(*v);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (const auto v = text(label, name, "Caption", label->text())) label->setText(*v);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            if (const auto v = text(group, name, "Caption", group->title())) group->setTitle(*v);
        } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
            if (const auto v = text(menu, name, "Caption", menu->title())) menu->setTitle(*v);
        } else if (auto* progress = qobject_cast<QProgressBar*>(widget)) {
            if (const auto v = text(progress, name, "Caption", progress->format())) progress->setFormat(*v);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            tabTexts(tabs);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            comboItems(combo, name);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            // A list shows no titles.
            if (!qobject_cast<QListView*>(view)) columnTitles(view, name);
        }
    }

    // A tab's text is its page's caption.
    void tabTexts(QTabWidget* tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QWidget* page = tabs->widget(i);
            if (!page || page->objectName().isEmpty() || KeepsItsTexts(page)) continue;
            if (const auto v = text(tabs, page->objectName(), "Caption", tabs->tabText(i)))
                tabs->setTabText(i, *v);
        }
    }

    void comboItems(QComboBox* combo, const QString& name) {
        auto* filtering = qobject_cast<FilterCombo*>(combo);
        if (filtering && !filtering->fullList().isEmpty()) {
            // The items shown may be a narrowed part of the full list; the full list is what is translated,
            // and the item chosen stays chosen.
            QStringList items = filtering->fullList();
            bool changed = false;
            for (int i = 0; i < items.size(); ++i) {
                if (const auto v = item(filtering, name, i, items[i])) {
                    items[i] = *v;
                    changed = true;
                }
            }
            if (!changed) return;
            // Other texts for the same items: nothing was chosen.
            const QSignalBlocker quiet(filtering);
            const QVariant chosen = filtering->currentData();
            filtering->setFullList(items);
            if (chosen.isValid()) filtering->setCurrentIndex(filtering->findData(chosen));
            return;
        }
        for (int i = 0; i < combo->count(); ++i)
            if (const auto v = item(combo, name, i, combo->itemText(i))) combo->setItemText(i, *v);
    }

    void columnTitles(QAbstractItemView* view, const QString& name) {
        QAbstractItemModel* model = view->model();
        if (!model) return;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            if (const auto v = item(model, name, column, title))
                model->setHeaderData(column, Qt::Horizontal, *v, Qt::DisplayRole);
        }
    }

    const TranslationDict& m_dictionary;
    QWidget* m_window;
    QString m_name;
};

} // namespace

void TranslateWindow(QWidget* window, const TranslationDict& dictionary) {
    if (!window || window->objectName().isEmpty()) return;
    WindowWalk(dictionary, window).run();
}

void TranslateForms(const TranslationDict& dictionary) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(window)) continue;
        TranslateWindow(window, dictionary);
    }
}

const TranslationDict* ProgramDictionary() {
    return g_programDictionary;
}

void SetProgramDictionary(const TranslationDict* dictionary) {
    g_programDictionary = dictionary;
}

void TranslateWindow(QWidget* window) {
    if (g_programDictionary) TranslateWindow(window, *g_programDictionary);
}

QString UiText(const QString& english) {
    return g_programDictionary ? g_programDictionary->Translate(english) : english;
}

QString UiText(const char* english) {
    return UiText(QString::fromUtf8(english));
}
