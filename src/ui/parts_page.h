#pragma once
// The Parts page of the main window: the parts grid, the sheet grid and the off-cuts grid of the selected
// sheet, each with its tool bar of record commands and its counts. A shell over PartsPageCommands.

#include "session/parts_page_commands.h"

#include <QWidget>

#include <span>

class GridView;
class MainCommands;
class QLabel;
class QTimer;
class QToolBar;
class QToolButton;

class PartsPage : public QWidget {
    Q_OBJECT
public:
    explicit PartsPage(MainCommands& commands, QWidget* parent = nullptr);

    PartsPageCommands& commands() { return m_commands; }
    GridView* partsGrid() const { return m_partsGrid; }
    GridView* sheetGrid() const { return m_sheetGrid; }
    GridView* offcutGrid() const { return m_offcutGrid; }
    // A tool button by its name ("PartsCloneBtn"); none when there is no such button.
    QToolButton* button(const QString& name) const;

    // Entering the page: the parts grid takes the focus.
    void focusPartsGrid();

public slots:
    // The enabled buttons and the counts, as the grids now stand.
    void refresh();

signals:
    // The dialog of a parts cell is asked for (its edit button, F2 or a double-click): Edging, Rotation,
    // Material, Width_ or Length_, as PartModel numbers the columns. The page itself opens the edge
    // editor for Edging.
    void cellDialogRequested(int column);
    // The parts tool bar's Clear: the dialog that clears selections or filter marks.
    void clearRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolBar* makeToolBar(const char* name, const char* heading);
    QToolButton* addButton(QToolBar* bar, const char* name, const char* caption, const char* hint);
    void addRecordButtons(QToolBar* bar, PageGrid grid, const char* prefix, const char* const (&hints)[5]);
    GridView* makeGrid(PageGrid grid, const char* name, const char* hint, std::span<const int> shown);
    void runAction(PageGrid grid, RecordAction action);
    void openCellDialog(int column);
    // The parts grid's widths of the columns shown, kept for the next run.
    void saveWidths();

    MainCommands& m_main;
    PartsPageCommands m_commands;
    GridView* m_partsGrid = nullptr;
    GridView* m_sheetGrid = nullptr;
    GridView* m_offcutGrid = nullptr;
    QLabel* m_partsCount = nullptr;
    QLabel* m_skipped = nullptr;
    QLabel* m_filtered = nullptr;
    QLabel* m_selected = nullptr;
    QLabel* m_sheetsCount = nullptr;
    QLabel* m_offcutsCount = nullptr;
    QTimer* m_saveWidths = nullptr;
    bool m_widthsApplied = false;
    bool m_resizingTitles = false; // a mouse button is down on the parts grid's titles
};
