#pragma once
// The main window: a shell over the session. Its menus, tool bar and pages show what MainCommands and
// OptimizeCommands hold and forward every command to them; it decides only what is enabled and shown.

#include <QHash>
#include <QMainWindow>

class CsvExportPage;
class DxfCommands;
class FilterWindowState;
class LayoutPanel;
class MainCommands;
class MaterialsView;
class OptimizeCommands;
class PartsPage;
class PrintCommands;
struct PartSetNames;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolBar;
class StatisticsPanel;
class StrategyPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainCommands& commands, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The placement saved at the last close, kept on a visible screen and never below the minimum size.
    void restorePlacement();
    // Writes the placement to config.ini; false (the user told) when it cannot be written.
    bool savePlacement();
    // A run that must leave config.ini as it was (a screenshot) does not save the placement on closing.
    void setSavePlacementOnClose(bool save) { m_savePlacementOnClose = save; }

    // The pages by name, as --page names them; "layout-dxf" is the layout page with View dxf on for this
    // run (the setting is left as it is).
    static QStringList pageNames();
    QWidget* page(const QString& name);

    // The commands by id: jobs, import, save, deletePlan, exit, undo, redo, units0..units2,
    // strategy0..strategy3, optimize, batch, offcuts, edging, filter, restorePlans, clearSelected, clearAll,
    // cancel, helpFile, about, viewDxf, dxf, openPartDxf, openSheetDxf; print, summary, labels, onePlan,
    // reports, assembly, cabinets.
    QAction* action(const QString& id) const { return m_actions.value(id); }
    MainCommands& commands() const { return m_commands; }
    QToolBar* mainToolBar() const { return m_toolBar; }
    QToolBar* printToolBar() const { return m_printBar; }
    StrategyPanel* strategyPanel() const { return m_strategy; }
    StatisticsPanel* statistics() const { return m_statistics; }
    MaterialsView* materialsView() const { return m_materials; }
    LayoutPanel* layoutPanel() const { return m_layoutPanel; }
    PartsPage* partsPage() const { return m_partsPage; }
    CsvExportPage* csvPage() const { return m_csvPage; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* trialProgress() const { return m_trialBar; }
    QProgressBar* batchProgress() const { return m_batchBar; }
    QLabel* hintLabel() const { return m_hint; }
    QLabel* jobNameLabel() const { return m_jobName; }
    // The DXF commands; none when the program runs without its machining data.
    DxfCommands* dxfCommands() const { return m_dxf; }

    // Makes the texts the window writes itself (statistics, headings) again, in the language now loaded.
    void refreshTexts();

    // The ShowCaptions setting: tool buttons with their captions, or small buttons with the image only.
    void applyShowCaptions(bool show);

public slots:
    // The filter window over the job and the material shown (Edit > Filter); its boxes and lists stay for
    // the next opening.
    void showFilterWindow();
    // The Clear dialog (the Parts page's Clear button): the filter and/or the selection of the job's parts
    // cleared as chosen. True when something was cleared.
    bool showClearDialog();
    // The Parts page with the focus in one of its grids.
    void showPartsGrid(QWidget* grid);

signals:
    // A filter was applied or cleared, or the selection cleared: the Filter button is enabled and the
    // parts counts are shown anew.
    void partsFilterChanged();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* makeAction(const QString& id, const QString& text, const QKeySequence& shortcut,
                        const QString& hint);
    void createActions();
    void createMenus();
    // The Edit menu's Undo and Redo, made again when the language changes (their texts lead with the word).
    void createUndoActions();
    void createToolBar();
    // The printing commands (main_window_print.cpp).
    void createPrintActions();
    void addPrintCommands(QMenu* menu, QToolBar* toolBar);
    void createPrintToolBar();
    void updatePrintCommands(bool idle, bool hasLines, bool hasJob);
    PrintCommands& printCommands();
    QWidget* createLayoutPage();
    void createStatusBar();
    void connectSession();

    void updateCommands();
    void updateChecks();
    void updateCaption();
    void runningChanged(bool running);
    void manageJobs();
    void openHelpFile();
    void showAbout();
    void showEdging();
    // View dxf: the layout page draws the sheet from its DXF preview; store keeps it in the View setting.
    void setViewDxf(bool on, bool store);
    void exportDxf();
    void openPartDxf();
    void openSheetDxf();
    // The Rules window of the settings and machining rules.
    void showOptions();
    // The Rules window showing the rule set and drawer system of a part (its row's ID).
    void showOptionsForPart(int partId);
    void openOptions(const PartSetNames* part);

    MainCommands& m_commands;
    OptimizeCommands& m_optimizer;
    QHash<QString, QAction*> m_actions;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_printBar = nullptr; // the printing commands, on a second row
    QMenu* m_editMenu = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_layoutPage = nullptr;
    PartsPage* m_partsPage = nullptr;
    CsvExportPage* m_csvPage = nullptr;
    MaterialsView* m_materials = nullptr;
    LayoutPanel* m_layoutPanel = nullptr;
    StrategyPanel* m_strategy = nullptr;
    StatisticsPanel* m_statistics = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_jobName = nullptr;
    QProgressBar* m_trialBar = nullptr;
    QProgressBar* m_batchBar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_savePlacementOnClose = true;
    FilterWindowState* m_filterState = nullptr;
    DxfCommands* m_dxf = nullptr;
    // The Clear dialog's boxes as the user left them.
    bool m_clearFilter = true;
    bool m_clearSelection = true;
    PrintCommands* m_print = nullptr;
};
