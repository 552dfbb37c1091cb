#pragma once
// The joinery dialog ("Joinery"): a shell over JoineryEditor for the parts grid's current part.

#include "session/joinery_editor.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Session;

class JoineryDialog : public QDialog {
    Q_OBJECT
public:
    JoineryDialog(Session& session, QWidget* parent = nullptr);
    // Shows the current part; false, with the reason told, when there is none.
    bool load();
    JoineryEditor& editor() { return m_editor; }

private:
    void showEditor();
    void takeBoxes();
    void save();

    Session& m_session;
    JoineryEditor m_editor;
    QComboBox* m_partType = nullptr;
    QComboBox* m_cabType = nullptr;
    QComboBox* m_frameType = nullptr;
    QLineEdit* m_partId = nullptr;
    QLineEdit* m_cabinet = nullptr;
    QLineEdit* m_base = nullptr;
    QLineEdit* m_size = nullptr;
    QLineEdit* m_rule = nullptr;
    std::array<std::vector<QLineEdit*>, kJoineryColumnCount> m_boxes;
    std::array<QCheckBox*, GapBitCount> m_gapBits{};
};
