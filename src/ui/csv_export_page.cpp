// The "Csv Export" page of the main window.
#include "ui/csv_export_page.h"

#include "session/csv_export_state.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Converts the UTF-8 bytes of one of the page's literals into a QString and applies no
// translation.
QString text(const char* english) {
    return QString::fromUtf8(english);
}

} // namespace

// Builds the toolbar, field list and grid, wires them to the state, and only then loads the state
// and shows it. The state has to exist before the grid takes it as its model and before any
// connection to it is made.
CsvExportPage::CsvExportPage(Session& session, Prompter& prompter, const DataFolder& folder, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CsvExportPage"));
    // The state is a child of the page, so Qt deletes it with the page. It also serves as the
    // grid's model below.
    m_state = new CsvExportState(session, prompter, folder, this);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("CsvToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* caption = new QLabel(text(csv_page_text::kLayout), m_toolBar);
    caption->setObjectName(QStringLiteral("CsvFilesLabel"));
    caption->setContentsMargins(2, 0, 6, 0);
    m_toolBar->addWidget(caption);
    m_layouts = new QComboBox(m_toolBar);
    m_layouts->setObjectName(QStringLiteral("cbCsvFiles"));
    // The names are the user's own.
    m_layouts->setProperty("tag", -1);
    m_layouts->setMinimumWidth(200);
    // Starts at 200 pixels at least and grows to fit the longest layout name.
    m_layouts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_toolBar->addWidget(m_layouts);
    m_toolBar->addSeparator();
    QToolButton* add = addButton("AddCsvBtn", csv_page_text::kAdd, csv_page_text::kAddHint);
    QToolButton* remove = addButton("DeleteCsvBtn", csv_page_text::kDelete, csv_page_text::kDeleteHint);
    QToolButton* update = addButton("UpdateCsvBtn", csv_page_text::kUpdate, csv_page_text::kUpdateHint);
    QToolButton* clear = addButton("ClearCsvBtn", csv_page_text::kClear, csv_page_text::kClearHint);
    QToolButton* exportButton = addButton("ExportCsvBtn", csv_page_text::kExport, csv_page_text::kExportHint);

    auto* fieldsCaption = new QLabel(text(csv_page_text::kFields), this);
    fieldsCaption->setObjectName(QStringLiteral("FieldListLabel"));
    m_fields = new QListWidget(this);
    m_fields->setObjectName(QStringLiteral("FieldList"));
    // The catalogue's titles are the file's column headers; they stay as stored.
    m_fields->setProperty("tag", -1);
    m_fields->setFixedWidth(190);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("CsvGrid"));
    // The preview's rows and columns come straight from CsvExportState as a QAbstractItemModel.
    m_grid->setModel(m_state);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each row is the font's line height plus 6 pixels, e.g. 16 + 6 = 22.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    // Columns can be dragged; the sectionMoved handler below turns each drag into a move in the
    // state.
    m_grid->horizontalHeader()->setSectionsMovable(true);
    // With no stretched last section, every column keeps the width set from the layout.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* left = new QVBoxLayout;
    left->addWidget(fieldsCaption);
    left->addWidget(m_fields, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_grid, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(m_toolBar);
    page->addLayout(body, 1);

    // layoutsChanged refills the combo, and checksChanged sets the check boxes again from the
    // state.
    connect(m_state, &CsvExportState::layoutsChanged, this, &CsvExportPage::showLayouts);
    connect(m_state, &CsvExportState::checksChanged, this, &CsvExportPage::showChecks);
    // While the grid's columns are made anew, the sizes the header gives them are not the layout's.
    connect(m_state, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_applying = true; });
    // After the reset, applyWidths gives the new columns their stored widths and clears
    // m_applying, which ends the guard raised just before the reset.
    connect(m_state, &QAbstractItemModel::modelReset, this, &CsvExportPage::applyWidths);
    // activated comes only from a user's choice, so refilling the combo in showLayouts does not
    // call chooseLayout.
    connect(m_layouts, &QComboBox::activated, this, [this](int index) {
        m_state->chooseLayout(index);
        updateButtons();
    });
    // itemChanged also fires for checks set by code. m_applying filters out those made by
    // showChecks and by the first fill, so they are not written back to the state.
    connect(m_fields, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_applying) return;
        m_state->setChecked(m_fields->row(item), item->checkState() == Qt::Checked);
        updateButtons();
    });
    QHeaderView* header = m_grid->horizontalHeader();
    // Only widths the user drags are stored. Widths set by applyWidths or during a reset arrive
    // while m_applying is true and are dropped.
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int width) {
        if (!m_applying) m_state->setColumnWidth(logical, width);
    });
    // A column dragged to another place: the state moves it, and the grid shows the columns in its order.
    connect(header, &QHeaderView::sectionMoved, this, [this, header](int, int from, int to) {
        // The reverse moveSection below emits sectionMoved again, and this guard makes that nested
        // call return at once.
        if (m_applying) return;
        m_applying = true;
        // Undoing the header's own move keeps visual order equal to logical order, so from and to
        // are model column positions that the state can use directly.
        header->moveSection(to, from);
        m_applying = false;
        m_state->moveColumn(from, to);
    });
    connect(add, &QToolButton::clicked, this, [this] {
        m_state->addLayout();
        updateButtons();
    });
    connect(remove, &QToolButton::clicked, this, [this] {
        m_state->deleteLayout();
        updateButtons();
    });
    // Update and Export leave the buttons' enabled states as they are.
    connect(update, &QToolButton::clicked, this, [this] { m_state->updateLayout(); });
    connect(clear, &QToolButton::clicked, this, [this] {
        m_state->clear();
        // After clearing, the first field becomes current again, as it does after loading.
        if (m_fields->count() > 0) m_fields->setCurrentRow(0);
        updateButtons();
    });
    connect(exportButton, &QToolButton::clicked, this, [this] { m_state->exportFile(); });

    // The state is loaded before the list and combo are filled, because both read its catalogue,
    // checks and layouts.
    m_state->load();
    // The field list is filled once: the catalogue does not change while the program runs.
    m_applying = true;
    // Row i of the list is catalogue entry i; setChecked and showChecks rely on this matching.
    for (int i = 0; i < m_state->catalogueCount(); ++i) {
        auto* item = new QListWidgetItem(m_state->catalogueEntry(i).title, m_fields);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_state->isChecked(i) ? Qt::Checked : Qt::Unchecked);
    }
    m_applying = false;
    // With an empty catalogue no row is made current.
    if (m_fields->count() > 0) m_fields->setCurrentRow(0);
    showLayouts();
    applyWidths();
    // The window that holds the page translates it with its own texts.
}

// Makes one text-only button named so that button(name) can find it, uses the hint as both tooltip
// and status tip, and appends it after the toolbar's earlier widgets.
QToolButton* CsvExportPage::addButton(const char* name, const char* caption, const char* hint) {
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QLatin1String(name));
    button->setText(text(caption));
    button->setToolTip(text(hint));
    button->setStatusTip(text(hint));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(52);
    m_toolBar->addWidget(button);
    return button;
}

QToolButton* CsvExportPage::button(const QString& name) const {
    // findChild searches the toolbar's children by object name and returns null when none matches.
    return m_toolBar->findChild<QToolButton*>(name);
}

void CsvExportPage::showLayouts() {
    // The blocker keeps the combo's signals quiet while it is cleared and refilled.
    const QSignalBlocker block(m_layouts);
    m_layouts->clear();
    m_layouts->addItems(m_state->layoutNames());
    // A currentLayout() of -1 leaves the combo with no current item.
    m_layouts->setCurrentIndex(m_state->currentLayout());
    updateButtons();
}

void CsvExportPage::showChecks() {
    m_applying = true;
    // Checking both counts keeps the loop inside the list and the catalogue when their sizes
    // differ.
    for (int i = 0; i < m_fields->count() && i < m_state->catalogueCount(); ++i)
        m_fields->item(i)->setCheckState(m_state->isChecked(i) ? Qt::Checked : Qt::Unchecked);
    m_applying = false;
    updateButtons();
}

// Grid column i takes the size of the state's column i. m_applying stays true throughout so
// sectionResized does not store these widths back.
void CsvExportPage::applyWidths() {
    m_applying = true;
    const auto& columns = m_state->columns();
    for (int i = 0; i < int(columns.size()); ++i)
        m_grid->setColumnWidth(i, columns[std::size_t(i)].size);
    m_applying = false;
}

void CsvExportPage::updateButtons() {
    const bool layout = m_state->currentLayout() >= 0;
    bool anyChecked = false;
    // With no field checked, Export stays disabled even when a layout is chosen.
    for (int i = 0; i < m_state->catalogueCount(); ++i)
        anyChecked = anyChecked || m_state->isChecked(i);
    // Add and Clear are never disabled here.
    button(QStringLiteral("DeleteCsvBtn"))->setEnabled(layout);
    button(QStringLiteral("UpdateCsvBtn"))->setEnabled(layout);
    button(QStringLiteral("ExportCsvBtn"))->setEnabled(layout && anyChecked);
}

void CsvExportPage::keyPressEvent(QKeyEvent* event) {
    // Only a plain Esc is taken; Shift+Esc and every other key go on to QWidget's handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit leaveRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
