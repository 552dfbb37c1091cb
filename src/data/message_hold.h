#pragma once
// Messages held back while a write transaction is open and shown once it has ended, so that no dialog
// waits on the user while the database is locked for writing.

#include "core/prompter.h"

#include <QStringList>

// Passes everything on to the prompter that shows it, under the caption named on either (this one's
// first), except that while a hold is on, messages are kept and shown in order once the last hold has
// ended. Questions are never held (their answer is needed at
// once): they belong before the transaction opens.
class HoldingPrompter final : public Prompter {
public:
    explicit HoldingPrompter(Prompter& shown) : m_shown(shown) {}
    HoldingPrompter(const HoldingPrompter&) = delete;
    HoldingPrompter& operator=(const HoldingPrompter&) = delete;

    void inform(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> askText(const QString& prompt, const QString& defaultText) override;
    int choose(const QString& prompt, const QStringList& candidates, int current = 0) override;

    bool holding() const { return m_holds > 0; }
    // The prompter that shows what passes.
    Prompter& shown() { return m_shown; }

private:
    friend class MessageHold;
    void hold() { ++m_holds; }
    void release();
    void questionWhileHolding(const QString& text) const;

    Prompter& m_shown;
    QStringList m_held;
    int m_holds = 0;
};

// Holds a HoldingPrompter's messages for as long as it lives. Declared just before the transaction it
// covers, it ends after that transaction's commit or rollback; holds nest.
class MessageHold {
public:
    explicit MessageHold(HoldingPrompter& prompter) : m_prompter(prompter) { m_prompter.hold(); }
    ~MessageHold() { m_prompter.release(); }
    MessageHold(const MessageHold&) = delete;
    MessageHold& operator=(const MessageHold&) = delete;

private:
    HoldingPrompter& m_prompter;
};
