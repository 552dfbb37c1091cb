#pragma once
// The desktop program from its arguments to its end: the start-up in order, the main window, the event
// loop, and the screenshot run that renders the window to a picture and ends without waiting for anyone.

#include "core/translation_dict.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppStartup;
class MainCommands;
class MainWindow;
class OptimizeCommands;
class Prompter;

// voranta [FILE.csv] [--screenshot FILE.png [--page NAME] | --collect-texts FILE.lang]
struct LaunchOptions {
    QString partsFile;    // imported into the job named after it at start-up
    QString screenshot;   // the picture to write; empty for an ordinary run
    QString page;         // the page to render instead of the whole window
    QString collectTexts; // the template language file to write; empty for an ordinary run
    bool help = false;
    QString error; // the arguments could not be read
};

LaunchOptions ParseLaunchArguments(const QStringList& arguments);
QString LaunchUsage();

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitAlreadyRunning = 1;
inline constexpr int kExitFailed = 2;

class VorantaApp {
public:
    // Questions go to prompter when given (tests); else to dialogs, or to standard error in a screenshot run.
    explicit VorantaApp(LaunchOptions options, Prompter* prompter = nullptr);
    ~VorantaApp();
    VorantaApp(const VorantaApp&) = delete;
    VorantaApp& operator=(const VorantaApp&) = delete;

    // The start-up: the single-instance lock, the database and data modules, the main window at its saved
    // placement, its language (the Language setting), the parts file of the command line and the job of
    // the last run. Returns the exit code when the program ends here (another instance runs, start-up
    // failed, the screenshot or the template is written); no value when the event loop is to run.
    std::optional<int> start();
    // Runs the event loop until the main window closes.
    int exec();

    AppStartup& startup() { return *m_startup; }
    MainWindow* window() { return m_window.get(); }
    MainCommands* commands() { return m_commands.get(); }
    OptimizeCommands* optimizer() { return m_optimizer.get(); }
    const TranslationDict& dictionary() const { return m_dictionary; }
    // The language whose file is loaded ("en" without one).
    QString language() const { return m_language; }

    // Loads the file of the Language setting's language and translates every open window. Runs at start-up
    // and again whenever the setting changes.
    void applyLanguage();

private:
    // Whether the run only writes something and ends (screenshot, template): nobody is asked anything.
    bool unattended() const { return !m_options.screenshot.isEmpty() || !m_options.collectTexts.isEmpty(); }
    int writeScreenshot();
    int writeTextTemplate();

    LaunchOptions m_options;
    // Before the start-up and the windows, which translate through it until they are gone.
    TranslationDict m_dictionary;
    QString m_language;
    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter* m_prompter;
    std::unique_ptr<AppStartup> m_startup;
    std::unique_ptr<OptimizeCommands> m_optimizer;
    std::unique_ptr<MainCommands> m_commands;
    std::unique_ptr<MainWindow> m_window;
};

// The fonts the program's texts name ("Arial", "MS Sans Serif") found among the installed ones, the
// window font, and the hint colour. Once per process, after the QApplication exists.
void ApplyAppearance();

// The whole program in an existing QApplication; returns the exit code.
int RunVoranta(const QStringList& arguments);
