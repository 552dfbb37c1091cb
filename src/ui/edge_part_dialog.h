#pragma once
// The edge editor of the current part: the part drawn with its four edges, each with its edging code (a
// button that opens the edging window to choose another), colour and thickness. A shell over
// EdgePartState.

#include "data/edge_part_state.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class Session;

class EdgePartDialog : public QDialog {
    Q_OBJECT
public:
    // Picks an edging for an edge, starting on the code it has: the code chosen, or no value on Cancel.
    using Chooser = std::function<std::optional<QString>(const QString& code)>;

    // Without a chooser the edging window is opened to choose.
    EdgePartDialog(Session& session, QWidget* parent = nullptr, Chooser chooser = {});

    // Shows the edges of the parts grid's current part; false when there is none.
    bool load();

    EdgePartState& state() { return m_state; }
    QPushButton* edgeButton(int edge) const { return m_edges[std::size_t(edge - 1)].button; }

public slots:
    // OK: the part's edging is written and saved; the dialog stays open when the save is refused.
    void accept() override;

private:
    struct EdgeWidgets {
        QPushButton* button = nullptr;
        QToolButton* clear = nullptr;
        QFrame* shape = nullptr;
        QLabel* thickness = nullptr;
    };

    QString text(const char* english) const;
    QWidget* makeEdge(int edge, Qt::Orientation along);
    void chooseEdge(int edge);
    void refresh();

    Session& m_session;
    EdgePartState m_state;
    Chooser m_chooser;
    std::array<EdgeWidgets, kEdgeCount> m_edges;
    QLabel* m_part = nullptr;
};
