// The database chooser.
#include "ui/change_database_dialog.h"
#include "ui/translate_forms.h"

#include "ui/filter_combo.h"

#include "core/prompter.h"

#include <QHBoxLayout>
#include <QPushButton>

// The preselection is clamped to the list. With three names, current 7 becomes 2 and current -1
// becomes 0; an empty list selects nothing (-1).
ChangeDatabaseDialog::ChangeDatabaseDialog(const QStringList& names, int current, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ChangeDB"));
    setWindowTitle(QString::fromUtf8(prompt_text::kChangeDatabase));
    m_combo = new FilterCombo(this);
    m_combo->setObjectName(QStringLiteral("cbDatabase"));
    // File names: never translated.
    m_combo->setProperty("tag", -1);
    m_combo->setFullList(names);
    m_combo->setCurrentIndex(names.isEmpty() ? -1 : qBound(0, current, int(names.size()) - 1));
    m_combo->setMinimumContentsLength(24);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Enter takes the name shown; Esc closes without one.
    m_set = new QPushButton(QString::fromUtf8(prompt_text::kSetDatabase), this);
    m_set->setObjectName(QStringLiteral("SetBtn"));
    // As the default button, Set takes the Enter key and accepts the dialog.
    m_set->setDefault(true);
    connect(m_set, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_combo, 1);
    row->addWidget(m_set);
    // Shown in the program's language.
    TranslateWindow(this);
}

// The result is the current item's data converted to int, not its row. It is -1 when the combo has
// no current item.
int ChangeDatabaseDialog::chosen() const {
    return m_combo->currentIndex() >= 0 ? m_combo->currentData().toInt() : -1;
}
