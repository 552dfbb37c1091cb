#pragma once
// What domain code asks the user: dialogs in the GUI, scripted answers in tests and on the command line.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

// The texts of the dialogs a prompter shows (the buttons pass through the translation) and of the database
// chooser.
namespace prompt_text {
inline constexpr char kYes[] = "&Yes";
inline constexpr char kNo[] = "&No";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kChangeDatabase[] = "Change Database";
inline constexpr char kSetDatabase[] = "Set Database";
} // namespace prompt_text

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
    // The database to open at start-up among names (each without ".db"), current preselected: the index
    // chosen, or -1 when the user cancels. A prompter without a chooser of its own asks with choose().
    virtual int chooseDatabase(const QStringList& names, int current) {
        return choose(QString::fromLatin1(prompt_text::kChangeDatabase), names, current);
    }
    // An existing file to read, browsing from folder; filter as "CSV files (*.csv)". No value when the user
    // cancels. A prompter that cannot show files answers as a user who cancels.
    virtual std::optional<QString> askOpenFile(const QString& /*prompt*/, const QString& /*folder*/,
                                               const QString& /*filter*/) {
        return std::nullopt;
    }
    // A whole number from minimum to maximum, value preselected; no value when the user cancels. A prompter
    // that cannot ask answers as a user who cancels.
    virtual std::optional<int> askInteger(const QString& /*prompt*/, int /*value*/, int /*minimum*/,
                                          int /*maximum*/) {
        return std::nullopt;
    }
    // A colour as 0xRRGGBB, initial preselected; no value when the user cancels. A prompter that cannot
    // show colours answers as a user who cancels.
    virtual std::optional<quint32> askColour(const QString& /*prompt*/, quint32 /*initial*/) {
        return std::nullopt;
    }

    // The title of the windows the questions appear in; empty for the program's name. A command names its
    // own for as long as a PromptCaption lives.
    QString caption() const { return m_caption; }

private:
    friend class PromptCaption;
    QString m_caption;
};

// Gives the questions asked while it lives a caption of their own; the one before returns afterwards.
class PromptCaption {
public:
    PromptCaption(Prompter& prompter, const QString& caption)
        : m_prompter(prompter), m_previous(std::exchange(prompter.m_caption, caption)) {}
    ~PromptCaption() { m_prompter.m_caption = m_previous; }
    PromptCaption(const PromptCaption&) = delete;
    PromptCaption& operator=(const PromptCaption&) = delete;

private:
    Prompter& m_prompter;
    QString m_previous;
};

// Answers from queues filled beforehand, and a record of everything asked. An empty queue answers
// as a user who cancels: no, no text, no choice.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Inform, Confirm, AskText, Choose, OpenFile, Integer, Colour };
    struct Question {
        Kind kind;
        QString text;
        QStringList
            candidates;  // Choose; AskText its default; OpenFile its folder and filter; Integer its range
        int current = 0; // Choose; Integer and Colour their preselected value
        QString caption; // the caption in force when it was asked
    };

    std::deque<bool> confirmations;
    std::deque<std::optional<QString>> texts;
    std::deque<int> choices;
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<int>> integers;
    std::deque<std::optional<quint32>> colours;
    std::vector<Question> asked;

    void inform(const QString& text) override { record(Kind::Inform, text); }
    bool confirm(const QString& text) override {
        record(Kind::Confirm, text);
        return take(confirmations, false);
    }
    std::optional<QString> askText(const QString& prompt, const QString& defaultText) override {
        record(Kind::AskText, prompt, {defaultText});
        return take(texts, std::optional<QString>());
    }
    int choose(const QString& prompt, const QStringList& candidates, int current = 0) override {
        record(Kind::Choose, prompt, candidates, current);
        return take(choices, -1);
    }
    std::optional<QString> askOpenFile(const QString& prompt, const QString& folder,
                                       const QString& filter) override {
        record(Kind::OpenFile, prompt, {folder, filter});
        return take(files, std::optional<QString>());
    }

    std::optional<int> askInteger(const QString& prompt, int value, int minimum, int maximum) override {
        record(Kind::Integer, prompt, {QString::number(minimum), QString::number(maximum)}, value);
        return take(integers, std::optional<int>());
    }
    std::optional<quint32> askColour(const QString& prompt, quint32 initial) override {
        record(Kind::Colour, prompt, {}, int(initial));
        return take(colours, std::optional<quint32>());
    }

    // The texts of the questions of one kind, in the order asked.
    QStringList textsOf(Kind kind) const {
        QStringList out;
        for (const Question& q : asked)
            if (q.kind == kind) out << q.text;
        return out;
    }

private:
    void record(Kind kind, const QString& text, const QStringList& candidates = {}, int current = 0) {
        asked.push_back({kind, text, candidates, current, caption()});
    }
    template <class T> static T take(std::deque<T>& queue, T whenEmpty) {
        // Assigned into the answer that exists already: g++ warns of a moved optional<QString> otherwise.
        if (!queue.empty()) {
            whenEmpty = std::move(queue.front());
            queue.pop_front();
        }
        return whenEmpty;
    }
};
