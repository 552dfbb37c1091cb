// Dialogs for the questions of domain code, and the unattended answers.
#include "ui/gui_prompter.h"

#include "ui/change_database_dialog.h"

#include "session/main_commands.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdio>

QWidget* GuiPrompter::owner() const {
    QWidget* active = QApplication::activeWindow();
    return active ? active : m_parent;
}

QString GuiPrompter::title() const {
    return caption().isEmpty() ? QString::fromLatin1(main_text::kProductName) : caption();
}

void GuiPrompter::inform(const QString& text) {
    QMessageBox::information(owner(), title(), text);
}

bool GuiPrompter::confirm(const QString& text) {
    return QMessageBox::question(owner(), title(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> GuiPrompter::askText(const QString& prompt, const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title(), prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

int GuiPrompter::choose(const QString& prompt, const QStringList& candidates, int current) {
    if (candidates.isEmpty()) return -1;
    bool ok = false;
    const QString chosen = QInputDialog::getItem(
        owner(), title(), prompt, candidates, std::clamp(current, 0, int(candidates.size()) - 1), false, &ok);
    return ok ? int(candidates.indexOf(chosen)) : -1;
}

int GuiPrompter::chooseDatabase(const QStringList& names, int current) {
    if (names.isEmpty()) return -1;
    ChangeDatabaseDialog dialog(names, current, owner());
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
}

std::optional<QString> GuiPrompter::askOpenFile(const QString& prompt, const QString& folder,
                                                const QString& filter) {
    const QString file = QFileDialog::getOpenFileName(owner(), prompt, folder, filter);
    if (file.isEmpty()) return std::nullopt;
    return file;
}

std::optional<int> GuiPrompter::askInteger(const QString& prompt, int value, int minimum, int maximum) {
    bool ok = false;
    const int chosen = QInputDialog::getInt(owner(), title(), prompt, value, minimum, maximum, 1, &ok);
    if (!ok) return std::nullopt;
    return chosen;
}

std::optional<quint32> GuiPrompter::askColour(const QString& prompt, quint32 initial) {
    const QColor colour = QColorDialog::getColor(QColor::fromRgb(initial & 0xFFFFFFu), owner(),
                                                 prompt.isEmpty() ? title() : prompt);
    if (!colour.isValid()) return std::nullopt;
    return quint32(colour.rgb() & 0xFFFFFFu);
}

void UnattendedPrompter::inform(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

bool UnattendedPrompter::confirm(const QString& text) {
    std::fprintf(stderr, "%s (answered no: nobody is asked in this run)\n", qPrintable(text));
    return false;
}

std::optional<QString> UnattendedPrompter::askText(const QString& prompt, const QString&) {
    std::fprintf(stderr, "%s (not asked in this run)\n", qPrintable(prompt));
    return std::nullopt;
}

int UnattendedPrompter::choose(const QString& prompt, const QStringList& candidates, int) {
    std::fprintf(stderr, "%s: %s (not asked in this run)\n", qPrintable(prompt),
                 qPrintable(candidates.join(QLatin1String(", "))));
    return -1;
}
