#pragma once
// The filter window ("FilterFrm") and the Clear dialog ("ClearFrm"): shells over FilterWindowState and
// ClearPartFlags. The filter window shows the cabinet, part-number and part-type filters of the open job
// with the saved selections of part types; the Clear dialog asks which marks of the job's parts to clear.

#include <QDialog>

#include <vector>

class FilterWindowState;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FilterWindow : public QDialog {
    Q_OBJECT
public:
    // The state outlives the window, so the boxes and lists typed stay for the next opening.
    explicit FilterWindow(FilterWindowState& state, QWidget* parent = nullptr);

    // Takes the job and the material shown (FilterWindowState::open) and shows the state. False when the
    // saved selections could not be read (the user was told); the window works without them.
    bool load();

    FilterWindowState& state() { return m_state; }
    QLineEdit* cabinetEdit() const { return m_cabinets; }
    QLineEdit* partsEdit() const { return m_parts; }
    QCheckBox* typeBox(int type) const { return m_typeBoxes[std::size_t(type)]; }
    QComboBox* selectionsBox() const { return m_selections; }
    QLabel* listLabel() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* button(const char* name, const char* caption, const char* hint);
    // Shows the state in the controls.
    void refresh();
    void showList();
    // Runs a command of the state; closes the window when asked and it succeeded.
    void run(bool (FilterWindowState::*command)(), bool closeAfter = false);

    FilterWindowState& m_state;
    QLineEdit* m_cabinets = nullptr;
    QCheckBox* m_currentMaterial = nullptr;
    QCheckBox* m_includeTypes = nullptr;
    QLineEdit* m_parts = nullptr;
    std::vector<QCheckBox*> m_typeBoxes;
    QComboBox* m_selections = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_update = nullptr;
    QLabel* m_list = nullptr;
    bool m_refreshing = false;
};

class ClearDialog : public QDialog {
    Q_OBJECT
public:
    // The boxes as the user left them the last time.
    ClearDialog(bool clearFilter, bool clearSelection, QWidget* parent = nullptr);

    bool clearFilter() const;
    bool clearSelection() const;
    QCheckBox* filterBox() const { return m_filter; }
    QCheckBox* selectionBox() const { return m_selection; }
    QPushButton* clearButton() const { return m_clear; }

private:
    QCheckBox* m_filter = nullptr;
    QCheckBox* m_selection = nullptr;
    QPushButton* m_clear = nullptr;
};
