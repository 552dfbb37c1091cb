// The desktop program: arguments, start-up, the main window, the event loop and the screenshot run.
#include "ui/voranta_app.h"

#include "ui/gui_prompter.h"
#include "ui/import_dialog.h"
#include "ui/main_window.h"
#include "ui/named_windows.h"
#include "ui/wheel_redirect.h"

#include "session/app_startup.h"
#include "session/main_commands.h"
#include "session/optimize_commands.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImageWriter>
#include <QPalette>
#include <QPixmap>
#include <QTabWidget>
#include <QToolTip>

#include <cstdio>

LaunchOptions ParseLaunchArguments(const QStringList& arguments) {
    LaunchOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            options.help = true;
        } else if (a == QLatin1String("--screenshot") || a == QLatin1String("--page")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                options.error = QStringLiteral("%1 expects a value").arg(a);
                return options;
            }
            (a == QLatin1String("--screenshot") ? options.screenshot : options.page) = arguments[++i];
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
    return QStringLiteral("usage: voranta [FILE.csv] [--screenshot FILE.png [--page NAME]]\n"
                          "  FILE.csv           import the parts file into the job named after it\n"
                          "  --screenshot FILE  open as usual, write the window as a PNG picture and end\n"
                          "  --page NAME        the page to write instead of the whole window (%1)\n"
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

VorantaApp::VorantaApp(LaunchOptions options, Prompter* prompter) : m_options(std::move(options)) {
    if (!prompter) {
        if (m_options.screenshot.isEmpty())
            m_ownPrompter = std::make_unique<GuiPrompter>();
        else
            m_ownPrompter = std::make_unique<UnattendedPrompter>();
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;
    m_startup = std::make_unique<AppStartup>(*m_prompter);
}

VorantaApp::~VorantaApp() {
    // The window and the commands go before the session they show.
    m_window.reset();
    m_commands.reset();
    m_optimizer.reset();
}

std::optional<int> VorantaApp::start() {
    StartupOptions startup;
    startup.missing = MissingDatabase::Create;
    startup.singleInstance = true;
    startup.machiningData = true;
    if (!m_startup->open(startup)) {
        m_prompter->inform(m_startup->errorString());
        return m_startup->failure() == StartupFailure::AlreadyRunning ? kExitAlreadyRunning : kExitFailed;
    }
    m_optimizer = std::make_unique<OptimizeCommands>(m_startup->session());
    m_commands = std::make_unique<MainCommands>(*m_startup, *m_optimizer);
    m_window = std::make_unique<MainWindow>(*m_commands);
    qApp->installEventFilter(new WheelToFocusedGrid(m_window.get()));
    if (auto* dialogs = dynamic_cast<GuiPrompter*>(m_prompter)) dialogs->setParent(m_window.get());
    m_window->restorePlacement();
    const bool screenshot = !m_options.screenshot.isEmpty();
    // A screenshot run waits for nobody, so its imports never show the dialog.
    if (!screenshot)
        m_commands->setImportDialog(
            [window = m_window.get()](ImportDialogState& state) { return ShowImportDialog(state, window); });
    if (screenshot) {
        // Laid out and painted as shown, but never on a screen, and config.ini keeps its placement.
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
        m_window->setSavePlacementOnClose(false);
    }
    m_window->show();
    m_commands->Start(m_options.partsFile);
    if (screenshot) return writeScreenshot();
    return std::nullopt;
}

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
                if (!shown) return kExitFailed;
                shown->setAttribute(Qt::WA_DontShowOnScreen);
                shown->show();
                break;
            }
        }
        QCoreApplication::processEvents();
    }
    const QPixmap picture = shown->grab();
    QImageWriter writer(m_options.screenshot, "png");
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
    if (options.help || !options.error.isEmpty()) {
        if (!options.error.isEmpty()) std::fprintf(stderr, "voranta: %s\n", qPrintable(options.error));
        std::fputs(qPrintable(LaunchUsage()), stderr);
        return options.help && options.error.isEmpty() ? kExitOk : kExitFailed;
    }
    ApplyAppearance();
    VorantaApp app(options);
    if (const std::optional<int> code = app.start()) return *code;
    return app.exec();
}
