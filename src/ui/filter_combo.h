#pragma once
// A combo box that can narrow its list to the items containing the typed text (ComboFilter), with a
// dropped list of a width of its own.

#include "ui/combo_filter.h"

#include <QComboBox>

class FilterCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(bool filtered READ isFiltered WRITE setFiltered)
    Q_PROPERTY(QStringList fullList READ fullList WRITE setFullList)
    Q_PROPERTY(int dropDownWidth READ dropDownWidth WRITE setDropDownWidth)
public:
    explicit FilterCombo(QWidget* parent = nullptr);

    // Type-to-filter; off, the combo behaves as a plain one.
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool filtered) { m_filtered = filtered; }
    // The complete list: copied into the items shown, the typed text forgotten. Each item's data is its
    // index in the full list.
    QStringList fullList() const { return m_filter.fullList(); }
    void setFullList(const QStringList& items);
    // The width of the dropped list in pixels when above 0.
    int dropDownWidth() const { return m_dropDownWidth; }
    void setDropDownWidth(int width) { m_dropDownWidth = width; }
    QString typedText() const { return m_filter.typedText(); }

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a key through the filter; true when it was the filter's alone.
    bool filterKey(QKeyEvent* event);
    void showFilteredItems(int current);
    void reopenWhenGrown();

    ComboFilter m_filter;
    bool m_filtered = false;
    int m_dropDownWidth = 0;
    bool m_dropped = false;
    int m_droppedCount = 0;
};
