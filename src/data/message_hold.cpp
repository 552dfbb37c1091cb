// Holding messages back until the last hold ends.
#include "data/message_hold.h"

#include <QDebug>

#include <utility>

namespace {

// The caption a command named on the holding prompter goes with what it passes on.
QString passedCaption(const Prompter& holding, const Prompter& shown) {
    return holding.caption().isEmpty() ? shown.caption() : holding.caption();
}

} // namespace

void HoldingPrompter::inform(const QString& text) {
    if (holding()) {
        m_held << text;
        return;
    }
    const PromptCaption named(m_shown, passedCaption(*this, m_shown));
    m_shown.inform(text);
}

void HoldingPrompter::release() {
    if (--m_holds > 0) return;
    // A message shown may lead to further ones; each goes out as it comes.
    const QStringList held = std::exchange(m_held, {});
    for (const QString& text : held)
        inform(text);
}

void HoldingPrompter::questionWhileHolding(const QString& text) const {
    if (holding())
        qWarning("A question was asked while messages were held back for a write transaction: %s",
                 qPrintable(text));
}

bool HoldingPrompter::confirm(const QString& text) {
    questionWhileHolding(text);
    const PromptCaption named(m_shown, passedCaption(*this, m_shown));
    return m_shown.confirm(text);
}

std::optional<QString> HoldingPrompter::askText(const QString& prompt, const QString& defaultText) {
    questionWhileHolding(prompt);
    const PromptCaption named(m_shown, passedCaption(*this, m_shown));
    return m_shown.askText(prompt, defaultText);
}

int HoldingPrompter::choose(const QString& prompt, const QStringList& candidates, int current) {
    questionWhileHolding(prompt);
    const PromptCaption named(m_shown, passedCaption(*this, m_shown));
    return m_shown.choose(prompt, candidates, current);
}
