// Holding messages back until the last hold ends.
#include "data/message_hold.h"

#include <QDebug>

#include <utility>

PromptCaption HoldingPrompter::passCaption() {
    return PromptCaption(m_shown, caption().isEmpty() ? m_shown.caption() : caption());
}

void HoldingPrompter::inform(const QString& text) {
    if (holding()) {
        m_held << text;
    } else {
        const PromptCaption shownCaption = passCaption();
        m_shown.inform(text);
    }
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
    const PromptCaption shownCaption = passCaption();
    return m_shown.confirm(text);
}

std::optional<QString> HoldingPrompter::askText(const QString& prompt, const QString& defaultText) {
    questionWhileHolding(prompt);
    const PromptCaption shownCaption = passCaption();
    return m_shown.askText(prompt, defaultText);
}

int HoldingPrompter::choose(const QString& prompt, const QStringList& candidates, int current) {
    questionWhileHolding(prompt);
    const PromptCaption shownCaption = passCaption();
    return m_shown.choose(prompt, candidates, current);
}

std::optional<QString> HoldingPrompter::askOpenFile(const QString& prompt, const QString& folder,
                                                    const QString& filter) {
    questionWhileHolding(prompt);
    const PromptCaption shownCaption = passCaption();
    return m_shown.askOpenFile(prompt, folder, filter);
}

std::optional<int> HoldingPrompter::askInteger(const QString& prompt, int value, int minimum, int maximum) {
    questionWhileHolding(prompt);
    const PromptCaption shownCaption = passCaption();
    return m_shown.askInteger(prompt, value, minimum, maximum);
}

std::optional<quint32> HoldingPrompter::askColour(const QString& prompt, quint32 initial) {
    questionWhileHolding(prompt);
    const PromptCaption shownCaption = passCaption();
    return m_shown.askColour(prompt, initial);
}
