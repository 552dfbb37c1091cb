#pragma once
// The right side of the layout page: the layout list of the current material's sheets, the sheet drawn to
// scale with its labels and tools (layout choice, fit, nest view), and the part list of the sheet. It shows
// a LayoutPage and forwards clicks to it.

#include "plan/plan_painter.h"
#include "session/layout_page.h"

#include <QWidget>

class DxfCommands;
class LayoutList;
class LayoutView;
class MainCommands;
class QLabel;
class QTableView;
class QToolButton;
class SheetPartsModel;

class LayoutPanel : public QWidget {
    Q_OBJECT
public:
    LayoutPanel(MainCommands& commands, QWidget* parent = nullptr);

    LayoutPage& page() { return m_page; }
    LayoutView* view() const { return m_view; }
    LayoutList* layoutList() const { return m_list; }
    QTableView* partList() const { return m_partList; }
    SheetPartsModel* partsModel() const { return m_partsModel; }
    QLabel* sheetLabel(const QString& name) const;
    QToolButton* showCutsButton() const { return m_cutsButton; }
    // The layout choice of the material shown ("LayoutBtn").
    QToolButton* layoutButton() const { return m_layoutButton; }

    // The DXF view ("View dxf"): the sheet drawn from its nested preview, made by the commands given.
    void setDxfCommands(DxfCommands* commands) { m_dxf = commands; }
    void setDxfView(bool on);
    bool dxfView() const { return m_dxfView; }

public slots:
    // The current material or its result changed: everything is read again.
    void reload();
    // Esc: the selected part is cleared.
    void clearSelection() { m_page.clearSelection(); }
    void showNestView();

signals:
    // A message for the user (a failed write).
    void failed(const QString& text);
    // Shift and a click on a part: the options editor for the rule set and drawer system of the part (its
    // row's ID).
    void optionsForPartRequested(int partId);

private:
    void showPage();
    void updateLabels();
    void updateCuts();
    void updatePreview();
    PlanStyle styleFromSettings() const;

    MainCommands& m_commands;
    LayoutPage m_page;
    LayoutList* m_list = nullptr;
    LayoutView* m_view = nullptr;
    QTableView* m_partList = nullptr;
    SheetPartsModel* m_partsModel = nullptr;
    QToolButton* m_layoutButton = nullptr;
    QToolButton* m_cutsButton = nullptr;
    QHash<QString, QLabel*> m_labels;
    int m_shownRow = -2;
    DxfCommands* m_dxf = nullptr;
    bool m_dxfView = false;
};
