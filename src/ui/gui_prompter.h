#pragma once
// The questions of domain code as dialogs: message boxes, input dialogs and the file dialog.

#include "core/prompter.h"

class QWidget;

class GuiPrompter : public Prompter {
public:
    // The dialogs belong to the active window, else to parent.
    explicit GuiPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void inform(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& defaultText) override;
    int choose(const QString& prompt, const QStringList& candidates, int current = 0) override;
    // The "Change Database" window.
    int chooseDatabase(const QStringList& names, int current) override;
    std::optional<QString> askOpenFile(const QString& prompt, const QString& folder,
                                       const QString& filter) override;
    std::optional<int> askInteger(const QString& prompt, int value, int minimum, int maximum) override;
    std::optional<quint32> askColour(const QString& prompt, quint32 initial) override;

private:
    QWidget* owner() const;
    QString title() const;
    QWidget* m_parent;
};

// The questions of a run that no person watches (a screenshot run): messages go to standard error, and
// every question is answered as a user who cancels, which changes nothing.
class UnattendedPrompter : public Prompter {
public:
    void inform(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& defaultText) override;
    int choose(const QString& prompt, const QStringList& candidates, int current = 0) override;
};
