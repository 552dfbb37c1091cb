#pragma once
// The main window's "Csv Export" page: the field list, the layout combo with its commands and the preview
// grid, a shell over CsvExportState.

#include <QWidget>

class CsvExportState;
class DataFolder;
class Prompter;
class QComboBox;
class QListWidget;
class QTableView;
class QToolBar;
class QToolButton;
class Session;

class CsvExportPage : public QWidget {
    Q_OBJECT
public:
    CsvExportPage(Session& session, Prompter& prompter, const DataFolder& folder, QWidget* parent = nullptr);

    CsvExportState& state() { return *m_state; }
    QListWidget* fieldList() const { return m_fields; }
    QTableView* grid() const { return m_grid; }
    QComboBox* layouts() const { return m_layouts; }
    // A tool button by its name ("AddCsvBtn"); none when there is no such button.
    QToolButton* button(const QString& name) const;

signals:
    // Esc: the window goes back to its layout page.
    void leaveRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* addButton(const char* name, const char* caption, const char* hint);
    void showLayouts();
    void showChecks();
    // The grid's columns as wide as the layout says.
    void applyWidths();
    void updateButtons();

    CsvExportState* m_state = nullptr;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_layouts = nullptr;
    QListWidget* m_fields = nullptr;
    QTableView* m_grid = nullptr;
    bool m_applying = false; // the page itself sets the grid's widths or checks
};
