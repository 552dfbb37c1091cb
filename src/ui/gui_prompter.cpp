// Dialogs for the questions of domain code, and the unattended answers.
#include "ui/gui_prompter.h"

#include "ui/change_database_dialog.h"
#include "ui/translate_forms.h"

#include "session/main_commands.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

// The buttons of an input dialog in the program's language.
void NameButtons(QInputDialog& dialog) {
    dialog.setOkButtonText(UiText(prompt_text::kOk));
    dialog.setCancelButtonText(UiText(prompt_text::kCancel));
}

} // namespace

// Prefers the active window so a dialog opened from inside another dialog stacks over it; with no
// active window it falls back to m_parent, which is null unless one was given.
QWidget* GuiPrompter::owner() const {
    QWidget* active = QApplication::activeWindow();
    return active ? active : m_parent;
}

// An empty caption falls back to the product name; any other caption goes through UiText.
QString GuiPrompter::title() const {
    return caption().isEmpty() ? UiText(main_text::kProductName) : UiText(caption());
}

void GuiPrompter::inform(const QString& text) {
    QMessageBox box(QMessageBox::Information, title(), UiText(text), QMessageBox::Ok, owner());
    box.button(QMessageBox::Ok)->setText(UiText(prompt_text::kOk));
    box.exec();
}

bool GuiPrompter::confirm(const QString& text) {
    QMessageBox box(QMessageBox::Question, title(), UiText(text), QMessageBox::Yes | QMessageBox::No,
                    owner());
    // Yes is the default button, so Enter confirms.
    box.setDefaultButton(QMessageBox::Yes);
    box.button(QMessageBox::Yes)->setText(UiText(prompt_text::kYes));
    box.button(QMessageBox::No)->setText(UiText(prompt_text::kNo));
    // Only a press of Yes returns true; No, Escape or closing the box all return false.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> GuiPrompter::askText(const QString& prompt, const QString& defaultText) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title());
    dialog.setLabelText(UiText(prompt));
    dialog.setTextValue(defaultText);
    NameButtons(dialog);
    // A cancelled dialog gives nullopt, which callers can tell apart from accepted empty text.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

int GuiPrompter::choose(const QString& prompt, const QStringList& candidates, int current) {
    // An empty list returns -1 without showing a dialog, the same answer as a cancel.
    if (candidates.isEmpty()) return -1;
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title());
    dialog.setLabelText(UiText(prompt));
    dialog.setComboBoxItems(candidates);
    dialog.setComboBoxEditable(false);
    // The preselected item is clamped into range: with three candidates, a current of 7 selects
    // index 2 and a current of -1 selects index 0.
    dialog.setTextValue(candidates.at(std::clamp(current, 0, int(candidates.size()) - 1)));
    NameButtons(dialog);
    if (dialog.exec() != QDialog::Accepted) return -1;
    // indexOf returns the first match, so among duplicate candidates the first one's index is
    // returned.
    return int(candidates.indexOf(dialog.textValue()));
}

int GuiPrompter::chooseDatabase(const QStringList& names, int current) {
    // No names means nothing to choose, so -1 is returned without opening the window.
    if (names.isEmpty()) return -1;
    ChangeDatabaseDialog dialog(names, current, owner());
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
}

std::optional<QString> GuiPrompter::askOpenFile(const QString& prompt, const QString& folder,
                                                const QString& filter) {
    // The file dialog returns an empty string when cancelled, which becomes nullopt.
    const QString file = QFileDialog::getOpenFileName(owner(), UiText(prompt), folder, UiText(filter));
    if (file.isEmpty()) return std::nullopt;
    return file;
}

std::optional<int> GuiPrompter::askInteger(const QString& prompt, int value, int minimum, int maximum) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title());
    dialog.setLabelText(UiText(prompt));
    dialog.setInputMode(QInputDialog::IntInput);
    // The range is set before the value so the spin box clamps the starting value into it; for
    // example, a value of 50 with a range of 1 to 10 starts at 10.
    dialog.setIntRange(minimum, maximum);
    dialog.setIntValue(value);
    NameButtons(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.intValue();
}

std::optional<quint32> GuiPrompter::askColour(const QString& prompt, quint32 initial) {
    // Only the low 24 bits are used as RGB, so 0xFF112233 opens on 0x112233. An empty prompt uses
    // the window title instead.
    const QColor colour = QColorDialog::getColor(QColor::fromRgb(initial & 0xFFFFFFu), owner(),
                                                 prompt.isEmpty() ? title() : UiText(prompt));
    if (!colour.isValid()) return std::nullopt;
    // The alpha is dropped from the result, which keeps it a plain 24-bit RGB value. A cancelled
    // dialog returns an invalid colour, which becomes nullopt.
    return quint32(colour.rgb() & 0xFFFFFFu);
}

void UnattendedPrompter::inform(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

bool UnattendedPrompter::confirm(const QString& text) {
    std::fprintf(stderr, "%s (answered no: nobody is asked in this run)\n", qPrintable(text));
    // Answering no keeps an unwatched run from going ahead with anything that asks for
    // confirmation.
    return false;
}

std::optional<QString> UnattendedPrompter::askText(const QString& prompt, const QString&) {
    std::fprintf(stderr, "%s (not asked in this run)\n", qPrintable(prompt));
    return std::nullopt;
}

int UnattendedPrompter::choose(const QString& prompt, const QStringList& candidates, int) {
    std::fprintf(stderr, "%s: %s (not asked in this run)\n", qPrintable(prompt),
                 qPrintable(candidates.join(QLatin1String(", "))));
    // -1 is the same answer a cancelled choice gives in the dialog version.
    return -1;
}
