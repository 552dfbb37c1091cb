#pragma once
// The "Rules" window: the options editor's pages, made from the controls of OptionsEditor, which holds every
// value and command; the window only shows them and forwards what the user does.

#include "session/options_editor.h"
#include "ui/named_windows.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;
class MainWindow;

class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    // helpFolder: where the help pictures are ("Graphics" of the data folder); the editor is prepared first.
    OptionsWindow(OptionsEditor& editor, const QString& helpFolder, QWidget* parent = nullptr);

    OptionsEditor& editor() { return m_editor; }
    // Shows a page, and one of its sub-pages when named.
    void showPage(EditorPage page, const QString& subPage = {});
    // The widget of a control, by its name.
    QWidget* controlWidget(const QString& name) const;
    QString shownPicture() const { return m_shownPicture; }
    // Opened for a part: shows its rule set and drawer system on the "CNC Rules" page; a name that is not in
    // its list is said, "default" shown and the missing name put on the clipboard.
    void showSetsOf(const PartSetNames& part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildPage(EditorPage page);
    QWidget* buildSubPage(EditorPage page, const QString& subPage, QWidget* extra = nullptr);
    QWidget* buildGroup(int group, QWidget* parent);
    QWidget* buildHeader(EditorPage page);
    QWidget* makeControl(int control, QWidget* parent);
    void showValue(int control);
    void showAll();
    void refreshEnabled();
    void refreshSetLists();
    void showHelpFor(const QString& objectName);
    void run(bool (OptionsEditor::*command)());
    void runWith(const std::function<bool()>& command);
    // Whether Ctrl was held at the click being handled (the mouse event's keys, else the keyboard's).
    bool takeCtrlClick();

    OptionsEditor& m_editor;
    QString m_helpFolder;
    QTabWidget* m_pages = nullptr;
    QHash<EditorPage, QTabWidget*> m_subPages;
    std::vector<QWidget*> m_widgets;    // by control
    std::vector<QWidget*> m_groupBoxes; // by group
    std::vector<bool> m_tinted;         // by control: shown in the "Layers" colour
    bool m_ctrlClick = false;
    QHash<QString, int> m_indexByName;
    QComboBox* m_ruleSets = nullptr;
    QComboBox* m_drawerSystems = nullptr;
    QComboBox* m_rotationSets = nullptr;
    QWidget* m_dxfGroupChooser = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_picture = nullptr;
    QString m_shownPicture;
};

// The window on the page a screenshot names: "options", or "options:" and a page or sub-page
// ("options:rules", "options:layers", ...).
QWidget* CreateOptionsWindowForPage(MainWindow& window, const QString& page);
// The page names after "options:".
QStringList OptionsScreenshotPages();
// The screenshot entry "options" (page empty) or "options:PAGE".
NamedWindow OptionsNamedWindow(const QString& page);
