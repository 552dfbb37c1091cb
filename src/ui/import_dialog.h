#pragma once
// The Importing dialog: shows an ImportDialogState (the configuration box, header, units, delimiter, the
// start of the file and one row per import slot) and forwards every change of its controls to it.

#include "import/import_slots.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <optional>

class ImportDialogState;
class MainCommands;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog over a state opened for its file.
    explicit ImportDialog(ImportDialogState& state, QWidget* parent = nullptr);

    // After "Import": the configuration to import with; empty otherwise.
    QString chosenConfig() const { return m_chosen; }

    // The commands by their names: AddBtn, SaveBtn, DeleteBtn, UndoBtn, MatchBtn, ImportBtn, CancelBtn.
    QAction* command(const QString& name) const;
    QComboBox* columnBox(int slot) const { return m_rows[std::size_t(slot)].column; }
    QLineEdit* defaultBox(int slot) const { return m_rows[std::size_t(slot)].defaults; }
    // The whole example of a slot (its label may show it shortened).
    QString exampleText(int slot) const;
    QScrollArea* slotArea() const { return m_slotArea; }

public slots:
    // Cancel, Esc and closing the window: the configuration used at opening is the one used again.
    void reject() override;

protected:
    // Enter moves to the next control rather than ending the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct SlotRow {
        QComboBox* column = nullptr;
        QLineEdit* defaults = nullptr;
        QLabel* example = nullptr;
    };

    QWidget* createCommands();
    QWidget* createSettings();
    QWidget* createSlotRows();
    void placeOnScreen();
    void showState();

    ImportDialogState& m_state;
    QString m_chosen;
    QList<QAction*> m_commands;
    QComboBox* m_configs = nullptr;
    QCheckBox* m_header = nullptr;
    QButtonGroup* m_units = nullptr;
    QLineEdit* m_delimiter = nullptr;
    QPlainTextEdit* m_fileStart = nullptr;
    QScrollArea* m_slotArea = nullptr;
    std::array<SlotRow, kImportSlotCount> m_rows;
    QStringList m_columnItems;
};

// Shows the dialog over the state until the user imports or cancels: the configuration to import with, or
// none when cancelled.
std::optional<QString> ShowImportDialog(ImportDialogState& state, QWidget* parent);

// The dialog over a parts file for a screenshot, owning its state; the caller shows and deletes it.
ImportDialog* CreateImportDialog(MainCommands& commands, const QString& file, QWidget* parent);
