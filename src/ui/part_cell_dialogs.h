#pragma once
// The small dialogs the parts grid opens from a cell's edit button: the rotation rule, the sheet material
// and the sizes of the current part. Each is a shell over PartBulkChanges; RunPartCellDialog opens the one
// of a column and applies what was chosen.

#include "session/part_bulk_changes.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class Session;

// A list of the rotation rules; OK or a double-click gives the rule's ID, Cancel -1.
class RotationDialog : public QDialog {
    Q_OBJECT
public:
    explicit RotationDialog(Session& session, QWidget* parent = nullptr);

    // Lists the rules with `currentId` selected and says how many parts a choice reaches.
    void load(int currentId);
    // The selected rule's ID; -1 when none is selected.
    int chosenId() const;
    // Shows the dialog: the ID chosen, or -1 on Cancel.
    int run();

    QListWidget* list() const { return m_list; }

private:
    PartBulkChanges m_changes;
    QListWidget* m_list = nullptr;
    QLabel* m_reach = nullptr;
};

// The sheet materials with their thickness and size; OK or a double-click gives the sheet's key, Cancel -1.
// Typing in the find box narrows the list to the names holding the text.
class MaterialDialog : public QDialog {
    Q_OBJECT
public:
    explicit MaterialDialog(Session& session, QWidget* parent = nullptr);

    void load(int currentMaterialId);
    // The selected sheet's key; -1 when none is selected (or the selected one is narrowed away).
    int chosenKey() const;
    int run();

    QTreeWidget* list() const { return m_list; }
    QLineEdit* findBox() const { return m_find; }

protected:
    // Up, Down and the page keys in the find box move through the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void narrow(const QString& text);

    Session& m_session;
    PartBulkChanges m_changes;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_reach = nullptr;
};

// The current part's width and length as typed, in the display unit. OK saves the part (the dialog stays
// open when a size or the save is refused); Cancel leaves the part as it was.
class SizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit SizeDialog(Session& session, QWidget* parent = nullptr);

    // Shows the current part's sizes; false when there is no current part.
    bool load();

    QLineEdit* widthBox() const { return m_width; }
    QLineEdit* lengthBox() const { return m_length; }

public slots:
    void accept() override;

private:
    Session& m_session;
    PartBulkChanges m_changes;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_length = nullptr;
    QLabel* m_part = nullptr;
    QStringList m_shown;
};

// Opens the dialog of a PartModel column for the current part (Rotation, Material, Width_ or Length_, and
// the edge editor for Edging) and applies what was chosen. True when the part (or the selected parts) was
// changed; false on Cancel, for any other column, without a current part and when the change was refused.
bool RunPartCellDialog(QWidget* parent, Session& session, int column);
