#pragma once
// What domain code asks the user: dialogs in the GUI, scripted answers in tests and on the command line.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message the user acknowledges.
    virtual void inform(const QString& text) = 0;
    // A Yes/No or OK/Cancel question; true for Yes/OK.
    virtual bool confirm(const QString& text) = 0;
    // A line of text; no value when the user cancels.
    virtual std::optional<QString> askText(const QString& prompt, const QString& defaultText) = 0;
    // One of the candidates, with current preselected; the index chosen or -1 when the user cancels.
    virtual int choose(const QString& prompt, const QStringList& candidates, int current = 0) = 0;
};

// Answers from queues filled beforehand, and a record of everything asked. An empty queue answers
// as a user who cancels: no, no text, no choice.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Inform, Confirm, AskText, Choose };
    struct Question {
        Kind kind;
        QString text;
        QStringList candidates; // Choose only
        int current = 0;        // Choose only
    };

    std::deque<bool> confirmations;
    std::deque<std::optional<QString>> texts;
    std::deque<int> choices;
    std::vector<Question> asked;

    void inform(const QString& text) override { asked.push_back({Kind::Inform, text, {}, 0}); }
    bool confirm(const QString& text) override {
        asked.push_back({Kind::Confirm, text, {}, 0});
        return take(confirmations, false);
    }
    std::optional<QString> askText(const QString& prompt, const QString& defaultText) override {
        asked.push_back({Kind::AskText, prompt, {defaultText}, 0});
        return take(texts, std::optional<QString>());
    }
    int choose(const QString& prompt, const QStringList& candidates, int current = 0) override {
        asked.push_back({Kind::Choose, prompt, candidates, current});
        return take(choices, -1);
    }

    // The texts of the questions of one kind, in the order asked.
    QStringList textsOf(Kind kind) const {
        QStringList out;
        for (const Question& q : asked)
            if (q.kind == kind) out << q.text;
        return out;
    }

private:
    template <class T> static T take(std::deque<T>& queue, T whenEmpty) {
        if (queue.empty()) return whenEmpty;
        T value(std::move(queue.front()));
        queue.pop_front();
        return value;
    }
};
