#pragma once
// The database chooser of the start-up: the databases of the data folder in a combo and "Set Database".

#include <QDialog>

class FilterCombo;
class QPushButton;

class ChangeDatabaseDialog : public QDialog {
    Q_OBJECT
public:
    // The names without ".db", current preselected.
    ChangeDatabaseDialog(const QStringList& names, int current, QWidget* parent = nullptr);

    // The name chosen: its index among the names; -1 for none.
    int chosen() const;
    FilterCombo* combo() const { return m_combo; }
    QPushButton* setButton() const { return m_set; }

private:
    FilterCombo* m_combo = nullptr;
    QPushButton* m_set = nullptr;
};
