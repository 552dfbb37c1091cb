// The desktop program: arguments, start-up, the main window, the event loop and the screenshot run.
#include "ui/voranta_app.h"

#include "ui/gui_prompter.h"
#include "ui/import_dialog.h"
#include "ui/main_window.h"
#include "ui/named_windows.h"
#include "ui/translate_forms.h"
#include "ui/wheel_redirect.h"

#include "session/app_startup.h"
#include "session/language_files.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"
#include "session/runtime_texts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImageWriter>
#include <QPalette>
#include <QPixmap>
#include <QTabWidget>
#include <QToolTip>

#include <cstdio>

// Arguments are read left to right, and the first problem ends the reading: the returned options
// carry that error, and later arguments are never looked at. An argument that does not begin with
// "--" and is not "-h" is taken as the parts file, so a second one is an error. For example,
// "--help --bogus" sets help, then stops at "unknown option".
LaunchOptions ParseLaunchArguments(const QStringList& arguments) {
    LaunchOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            options.help = true;
        } else if (a == QLatin1String("--screenshot") || a == QLatin1String("--page") ||
                   a == QLatin1String("--collect-texts")) {
            // The value is always the next argument, even if it looks like an option. So
            // "--screenshot --page" writes to a file named "--page". A missing or empty value
            // gives, for instance, "--page expects a value".
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                options.error = QStringLiteral("%1 expects a value").arg(a);
                return options;
            }
            // A repeated option overwrites the value it gave before.
            QString& value = a == QLatin1String("--screenshot") ? options.screenshot
                             : a == QLatin1String("--page")     ? options.page
                                                                : options.collectTexts;
            // The pre-increment consumes the value, so the loop does not read it again as a parts
            // file.
            value = arguments[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            options.error = QStringLiteral("unknown option \"%1\"").arg(a);
            return options;
        } else if (options.partsFile.isEmpty()) {
            options.partsFile = a;
        } else {
            options.error = QStringLiteral("only one parts file can be imported at start-up");
            return options;
        }
    }
    // These checks run after the whole list is read, so the order of the options does not matter.
    if (!options.collectTexts.isEmpty() && !options.screenshot.isEmpty()) {
        options.error = QStringLiteral("--collect-texts and --screenshot are separate runs");
        return options;
    }
    // The page name is matched against ScreenshotPageNames without regard to case. "--page"
    // together with only "--collect-texts" still fails here, because no screenshot was asked for.
    if (!options.page.isEmpty()) {
        if (options.screenshot.isEmpty())
            options.error = QStringLiteral("--page needs --screenshot");
        else if (!ScreenshotPageNames().contains(options.page, Qt::CaseInsensitive))
            options.error = QStringLiteral("there is no page \"%1\"; the pages are: %2")
                                .arg(options.page, ScreenshotPageNames().join(QLatin1String(", ")));
    }
    return options;
}

QString LaunchUsage() {
    return QStringLiteral(
               "usage: voranta [FILE.csv] [--screenshot FILE.png [--page NAME] | --collect-texts FILE.lang]\n"
               "  FILE.csv              import the parts file into the job named after it\n"
               "  --screenshot FILE     open as usual, write the window as a PNG picture and end\n"
               "  --page NAME           the page to write instead of the whole window (%1)\n"
               "  --collect-texts FILE  open every window and write each of its texts and every message\n"
               "                        as the template of a language file, in English, and end\n"
               "The data folder is $VORANTA_DATA_DIR, else Documents/Tessaly32.\n")
        .arg(ScreenshotPageNames().join(QLatin1String(", ")));
}

void ApplyAppearance() {
    // The texts of the window were laid out for these two; Liberation Sans has Arial's metrics.
    const QStringList standIns = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                  QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial"), standIns);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), standIns);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(9);
    QApplication::setFont(font);
    // Hints show on aqua.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor(0, 255, 255));
    hints.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(hints);
}

// unattended() reads m_options, which the initializer list has already filled. The prompter made
// here is owned by m_ownPrompter; one passed in by the caller is only borrowed. AppStartup gets
// the prompter but does not open anything until start().
VorantaApp::VorantaApp(LaunchOptions options, Prompter* prompter) : m_options(std::move(options)) {
    if (!prompter) {
        if (unattended())
            m_ownPrompter = std::make_unique<UnattendedPrompter>();
        else
            m_ownPrompter = std::make_unique<GuiPrompter>();
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;
    m_startup = std::make_unique<AppStartup>(*m_prompter);
}

// This body runs before any member is destroyed. The resets remove the window, the commands and
// the optimizer before the session's translator is cleared. The program dictionary is reset only
// if it still points at this object's dictionary.
VorantaApp::~VorantaApp() {
    // The window and the commands go before the session they show.
    m_window.reset();
    m_commands.reset();
    m_optimizer.reset();
    if (m_startup->isOpen()) m_startup->session().setTranslator({});
    if (ProgramDictionary() == &m_dictionary) SetProgramDictionary(nullptr);
}

std::optional<int> VorantaApp::start() {
    StartupOptions startup;
    startup.missing = MissingDatabase::Create;
    startup.singleInstance = true;
    startup.machiningData = true;
    // When start-up fails, the prompter reports why. Another instance running returns exit code 1;
    // any other failure returns 2.
    if (!m_startup->open(startup)) {
        m_prompter->inform(m_startup->errorString());
        return m_startup->failure() == StartupFailure::AlreadyRunning ? kExitAlreadyRunning : kExitFailed;
    }
    // The construction order follows the dependencies: the optimizer works on the session, the
    // commands use the start-up and the optimizer, and the window uses the commands.
    m_optimizer = std::make_unique<OptimizeCommands>(m_startup->session());
    m_commands = std::make_unique<MainCommands>(*m_startup, *m_optimizer);
    m_window = std::make_unique<MainWindow>(*m_commands);
    // The filter's parent is the main window, so it is deleted together with the window.
    qApp->installEventFilter(new WheelToFocusedGrid(m_window.get()));
    // Only a GuiPrompter is attached to the window. A prompter from a test, or the unattended one,
    // is left as it is.
    if (auto* dialogs = dynamic_cast<GuiPrompter*>(m_prompter)) dialogs->setParent(m_window.get());
    m_window->restorePlacement();
    // A run that waits for nobody never shows the Importing dialog.
    if (!unattended())
        m_commands->setImportDialog(
            [window = m_window.get()](ImportDialogState& state) { return ShowImportDialog(state, window); });
    if (unattended()) {
        // Laid out and painted as shown, but never on a screen, and config.ini keeps its placement.
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
        m_window->setSavePlacementOnClose(false);
    }
    m_window->show();
    // The window in its language before the job's texts fill it; the messages of the session and of the
    // dialogs follow the same dictionary. Collecting records the window's English texts instead.
    SetProgramDictionary(&m_dictionary);
    m_startup->session().setTranslator(m_dictionary.translator());
    if (!m_options.collectTexts.isEmpty()) {
        m_dictionary.setCollecting(true);
        TranslateForms(m_dictionary);
    } else {
        applyLanguage();
        // The connection's context is the window, so it ends when the window is destroyed. Only a
        // change of the language name reloads the file; other setting changes do not.
        QObject::connect(&m_startup->data(), &DataModule::settingsChanged, m_window.get(), [this] {
            if (LanguageName(m_startup->data().settings().get<"Language">()) != m_language) applyLanguage();
        });
    }
    // The job starts only after the window has its language, so texts filled in from the job are
    // already translated.
    m_commands->Start(m_options.partsFile);
    // The screenshot is checked first, but parsing has already made sure the two runs cannot both
    // be asked for.
    if (!m_options.screenshot.isEmpty()) return writeScreenshot();
    if (!m_options.collectTexts.isEmpty()) return writeTextTemplate();
    return std::nullopt;
}

void VorantaApp::applyLanguage() {
    // m_language is stored before loading, so the settingsChanged handler compares against the
    // language that was last requested.
    m_language = LanguageName(m_startup->data().settings().get<"Language">());
    QString error;
    const QString file = LoadLanguage(m_dictionary, m_startup->folder(), m_language,
                                      QCoreApplication::applicationDirPath(), &error);
    // A missing file means English; one that is there and cannot be read is worth a word.
    if (file.isEmpty() && !error.isEmpty() && !m_language.isEmpty()) m_prompter->inform(error);
    TranslateForms(m_dictionary);
    // The texts made with the translation (statistics, headings) are made again.
    m_window->refreshTexts();
}

// With the dictionary collecting, TranslateWindow records each window's texts instead of changing
// them. Each window is deleted when its loop pass ends.
int VorantaApp::writeTextTemplate() {
    // Every other window as a screenshot run would show it, walked as a window of its own.
    for (const NamedWindow& named : NamedWindows()) {
        std::unique_ptr<QWidget> window(named.create(*m_window));
        if (!window) continue;
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        // Events are processed so the window is laid out before its texts are read.
        QCoreApplication::processEvents();
        TranslateWindow(window.get(), m_dictionary);
    }
    // Messages that no window shows are passed through Translate just so they are recorded; the
    // result is not used.
    for (const char* text : RuntimeTexts())
        m_dictionary.Translate(QString::fromUtf8(text));
    QString error;
    if (!m_dictionary.writeTemplate(m_options.collectTexts, &error)) {
        std::fprintf(stderr, "voranta: %s\n", qPrintable(error));
        return kExitFailed;
    }
    return kExitOk;
}

// Lookup order: a page of the main window first, then a named window with the same name, ignoring
// case.
int VorantaApp::writeScreenshot() {
    // The picture shows the job as opened: a batch started on opening ends first.
    if (m_optimizer->running()) m_optimizer->waitForFinished();
    QCoreApplication::processEvents();
    QWidget* shown = m_window.get();
    std::unique_ptr<QWidget> ownWindow;
    if (!m_options.page.isEmpty()) {
        shown = m_window->page(m_options.page);
        if (shown) {
            // Its page is made current, so the picture shows it as the window would.
            if (auto* pages = qobject_cast<QTabWidget*>(m_window->centralWidget()))
                pages->setCurrentWidget(shown);
        } else {
            for (const NamedWindow& window : NamedWindows()) {
                if (window.name.compare(m_options.page, Qt::CaseInsensitive) != 0) continue;
                ownWindow.reset(window.create(*m_window));
                shown = ownWindow.get();
                // A named window that fails to be created ends the run with exit code 2.
                if (!shown) return kExitFailed;
                shown->setAttribute(Qt::WA_DontShowOnScreen);
                shown->show();
                break;
            }
        }
        // Events are processed so the tab change or the new window is painted before grab renders
        // it.
        QCoreApplication::processEvents();
    }
    const QPixmap picture = shown->grab();
    QImageWriter writer(m_options.screenshot, "png");
    // Write failures go to standard error, with the path in native form, along with QImageWriter's
    // reason.
    if (!writer.write(picture.toImage())) {
        std::fprintf(stderr, "voranta: cannot write %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(m_options.screenshot)),
                     qPrintable(writer.errorString()));
        return kExitFailed;
    }
    return kExitOk;
}

int VorantaApp::exec() {
    return QApplication::exec();
}

int RunVoranta(const QStringList& arguments) {
    const LaunchOptions options = ParseLaunchArguments(arguments);
    // The usage text always goes to standard error. The exit code is 0 only for help with no
    // error; "--help --bogus" exits with 2.
    if (options.help || !options.error.isEmpty()) {
        if (!options.error.isEmpty()) std::fprintf(stderr, "voranta: %s\n", qPrintable(options.error));
        std::fputs(qPrintable(LaunchUsage()), stderr);
        return options.help && options.error.isEmpty() ? kExitOk : kExitFailed;
    }
    // Appearance is applied before any window exists, so every window is built with the font.
    ApplyAppearance();
    VorantaApp app(options);
    // When start() returns a value, the run ends there without entering the event loop.
    if (const std::optional<int> code = app.start()) return *code;
    return app.exec();
}
