#pragma once
// The edging window: the grid of the edgings with their colour swatches, the record commands, and, when
// opened to pick an edging for an edge, the Select button. A shell over EdgingWindowState.

#include "data/edging_window_state.h"

#include "ui/grid_view.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class Session;

class EdgingWindow : public QDialog {
    Q_OBJECT
public:
    using Mode = EdgingWindowState::Mode;

    EdgingWindow(Session& session, Mode mode, QWidget* parent = nullptr);

    // Reads the edgings; when choosing, the row of that code becomes current. False when they cannot be
    // read (the user was told).
    bool load(const QString& code = {});
    // The code chosen with Select; no value before, or when the window was closed otherwise.
    std::optional<QString> chosenCode() const { return m_chosen; }

    // Opens the window to pick an edging, on the row of that code: the code chosen, or no value on Close.
    static std::optional<QString> chooseEdging(Session& session, const QString& code, QWidget* parent);

    EdgingWindowState& state() { return m_state; }
    GridView* grid() const { return m_grid; }

public slots:
    // Close and Esc: a pending edit is saved first, and the window stays when that is refused.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString text(const char* english) const;
    void buildGrid();
    void refresh();
    void runAction(RecordAction action);
    void selectEdging();

    Session& m_session;
    EdgingWindowState m_state;
    GridView* m_grid = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_cancel = nullptr;
    QPushButton* m_select = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_count = nullptr;
    std::optional<QString> m_chosen;
};

// The edging grid's cells: the colour column as a swatch of the edging's colour (changed by a
// double-click, never typed), the symbol column as a choice of the symbols' names; a cell left as it was
// changes nothing.
class EdgingDelegate : public GridDelegate {
    Q_OBJECT
public:
    explicit EdgingDelegate(GridView* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
