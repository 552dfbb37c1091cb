// The commands and enabled states of the edging window.
#include "data/edging_window_state.h"

#include "core/prompter.h"
#include "data/edging_model.h"
#include "data/palette.h"

#include <cstdlib>

EdgingWindowState::EdgingWindowState(DataModule& data, EdgingModel& model, Mode mode, QObject* parent)
    : QObject(parent), m_model(model), m_prompter(data.prompter()), m_mode(mode) {
    // Every change of the rows' count, state or current row is announced by the data module.
    connect(&data, &DataModule::datasetChanged, this, [this](int, DatasetState, Dataset dataset) {
        // Only changes to the Edgings dataset concern this window.
        if (dataset == Dataset::Edgings) emit changed();
    });
    connect(&model, &RecordModel::currentRowChanged, this, &EdgingWindowState::changed);
    connect(&model, &QAbstractItemModel::modelReset, this, &EdgingWindowState::changed);
}

bool EdgingWindowState::open(const QString& code) {
    const bool read = m_model.refresh();
    // The code is looked for only when choosing and after a successful read; when it is not found
    // the row refresh left current stays. changed is emitted even when the read failed.
    if (read && m_mode == Mode::Choose && !code.isEmpty()) m_model.LocateEdging(code);
    emit changed();
    return read;
}

RecordButtonStates EdgingWindowState::buttons() const {
    return RecordButtons(m_model.rowCount(), m_model.state());
}

bool EdgingWindowState::canSelect() const {
    return m_mode == Mode::Choose && m_model.isActive() && m_model.currentRow() >= 0;
}

int EdgingWindowState::count() const {
    return m_model.rowCount();
}

// Positive tag for an ascending title sort, negative for descending, 0 when the model's sort
// fields match no title.
int EdgingWindowState::sortColumn() const {
    const QString fields = m_model.sortFields();
    for (const TitleSort& sort : EdgingModel::titleSorts()) {
        if (TitleSortFields(EdgingModel::titleSorts(), sort.tag, false) == fields) return sort.tag;
        if (TitleSortFields(EdgingModel::titleSorts(), sort.tag, true) == fields) return -sort.tag;
    }
    return 0;
}

bool EdgingWindowState::sortByTitle(int tag) {
    if (tag <= 0) return false;
    const int next = NextSortColumn(sortColumn(), tag);
    // The sign of next picks the direction and its magnitude the title.
    const QString fields = TitleSortFields(EdgingModel::titleSorts(), std::abs(next), next < 0);
    if (fields.isEmpty() || !m_model.sortBy(fields)) return false;
    emit changed();
    return true;
}

bool EdgingWindowState::changeColour(int row) {
    // The row is made current first so the colour read and the colour written are that row's.
    if (row < 0 || row >= m_model.rowCount() || !m_model.setCurrentRow(row)) return false;
    const PromptCaption caption(m_prompter, QString::fromLatin1(edging_text::kCaption));
    const quint32 initial = RgbOfStoredColour(ReadInteger(m_model.currentValue(EdgingModel::Color)));
    const std::optional<quint32> chosen =
        m_prompter.askColour(QString::fromLatin1(edging_text::kColourPrompt), initial);
    if (!chosen) return false;
    // The question may have taken long enough for nothing to have changed; the row is still current.
    return m_model.setValue(EdgingModel::Color, StoredColourOfRgb(*chosen));
}

std::optional<QString> EdgingWindowState::select() {
    if (!canSelect()) return std::nullopt;
    // A pending edit is saved first; a refused save selects nothing.
    if (m_model.isEditing() && !m_model.save()) return std::nullopt;
    // Checked again after the save, since the save may leave no current row.
    if (m_model.currentRow() < 0) return std::nullopt;
    return m_model.currentValue(EdgingModel::Code).toString();
}

bool EdgingWindowState::finish() {
    // False leaves the edit pending.
    return !m_model.isEditing() || m_model.save();
}

bool EdgingWindowState::escape() {
    // The return tells whether there was an edit to cancel.
    if (!m_model.isEditing()) return false;
    m_model.cancel();
    return true;
}
