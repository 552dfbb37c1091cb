#pragma once
// The jobs window: the job list on the grid, its tool bar, the default job's panel, Select and Close. A
// shell over JobsWindowState, which holds what the buttons do and when they may be pressed.

#include <QDialog>

class GridView;
class JobsWindowState;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;

class JobsDialog : public QDialog {
    Q_OBJECT
public:
    // The window over its state, which outlives it. It opens on the current job's row.
    explicit JobsDialog(JobsWindowState& state, QWidget* parent = nullptr);

    JobsWindowState& state() { return m_state; }
    GridView* grid() const { return m_grid; }
    QToolBar* toolBar() const { return m_toolBar; }
    // A tool bar button by its name ("JobsAddBtn", "ChangeBtn", ...).
    QToolButton* toolButton(const QString& name) const;
    QPushButton* selectButton() const { return m_select; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* defaultIdLabel() const { return m_defaultId; }
    QLabel* defaultNameLabel() const { return m_defaultName; }
    QLabel* hintLabel() const { return m_hint; }

public slots:
    // Close, Esc and the window's close box: refused while a job must be chosen.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(const char* name, const char* caption, const char* hint, int icon);
    void setUpGrid();
    void updateButtons();
    void showRow(int row);
    // Ends the grid's open cell editor, keeping what was typed or not.
    void closeEditor(bool keep);
    void selectJob();
    void mergeJob();
    void deleteJob();
    void editJob();

    JobsWindowState& m_state;
    QToolBar* m_toolBar = nullptr;
    GridView* m_grid = nullptr;
    QLabel* m_defaultId = nullptr;
    QLabel* m_defaultName = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_select = nullptr;
    QPushButton* m_close = nullptr;
};
