// The joinery dialog over JoineryEditor.
#include "ui/joinery_dialog.h"

#include "ui/translate_forms.h"

#include "core/prompter.h"
#include "data/data_module.h"
#include "data/part_types.h"
#include "session/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The string is built from a pointer and a length, so the string_view does not need a terminating
// null.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The items are added in order, so a combo's index is the value that showEditor and takeBoxes
// exchange with the editor.
QComboBox* Combo(const QString& name, const QStringList& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setProperty("tag", -1);
    combo->addItems(items);
    return combo;
}

QLineEdit* Edit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setProperty("tag", -1);
    return edit;
}

} // namespace

// The editor is built over the session but holds nothing yet; load must be called before the
// dialog is shown. The window is laid out top to bottom: the header, the tabs, then the buttons.
JoineryDialog::JoineryDialog(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_editor(session) {
    setObjectName(QStringLiteral("JoineryFrm"));
    setWindowTitle(UiText(joinery_text::kCaption));
    setModal(true);
    resize(980, 600);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    QStringList partTypes, cabTypes, frameTypes;
    // Part types are listed from 0 upward, so the combo's index equals the type number.
    for (int type = 0; type < kPartTypeCount; ++type)
        partTypes.append(PartTypeName(type));
    for (std::string_view type : CabinetTypes)
        cabTypes.append(latin1(type));
    for (std::string_view type : FrameTypes)
        frameTypes.append(latin1(type));
    m_partType = Combo(QStringLiteral("cbPartType"), partTypes, this);
    m_cabType = Combo(QStringLiteral("cbCabType"), cabTypes, this);
    m_frameType = Combo(QStringLiteral("cbFrameType"), frameTypes, this);
    m_partId = Edit(QStringLiteral("EditPartID"), this);
    // The part number is display-only, and takeBoxes never copies it back to the editor.
    m_partId->setReadOnly(true);
    m_cabinet = Edit(QStringLiteral("EditCabinet"), this);
    m_base = Edit(QStringLiteral("EditBase"), this);
    m_size = Edit(QStringLiteral("EditSize"), this);
    m_size->setReadOnly(true);
    m_rule = Edit(QStringLiteral("EditRule"), this);
    const std::pair<const char*, QWidget*> cells[] = {
        {"Part Type", m_partType},
        {"Cabinet Type", m_cabType},
        {"Frame Type", m_frameType},
        {"Part #", m_partId},
        {"Cabinet", m_cabinet},
        {"Base", m_base},
        {"Size", m_size},
        {"Rule", m_rule},
    };
    // The header places four label and box pairs per row: i/4 gives the row and (i%4)*2 the
    // column. For example, "Cabinet" at i=4 lands in row 1, columns 0 and 1. A label's name drops
    // the first two characters of its box's name, so cbPartType gives LabelPartType.
    int i = 0;
    for (const auto& [caption, widget] : cells) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setObjectName(QStringLiteral("Label") + widget->objectName().mid(2));
        header->addWidget(label, i / 4, (i % 4) * 2);
        header->addWidget(widget, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    layout->addLayout(header);

    // One tab per page; the boxes of each column in rows of their page.
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("JoineryPages"));
    std::vector<std::pair<QString, QGridLayout*>> pages;
    // The lambda finds a page by name or creates it, so tabs appear in the order their pages first
    // occur among the columns.
    const auto pageGrid = [&](const QString& name) {
        for (auto& [page, grid] : pages)
            if (page == name) return grid;
        auto* area = new QScrollArea(tabs);
        area->setWidgetResizable(true);
        auto* content = new QWidget(area);
        auto* grid = new QGridLayout(content);
        grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        area->setWidget(content);
        tabs->addTab(area, name);
        pages.emplace_back(name, grid);
        return grid;
    };
    for (int c = 0; c < kJoineryColumnCount; ++c) {
        const JoineryColumnDesc& column = JoineryColumns[c];
        QGridLayout* grid = pageGrid(latin1(column.page));
        // The title goes in grid column 0 of the page's next row, and the boxes wrap after perRow,
        // which is 9 unless the column gives its own width. For example, with 12 boxes and 9 per
        // row, box index 9 lands one row lower in grid column 1.
        const int perRow = column.rowWidth > 0 ? column.rowWidth : 9;
        int row = grid->rowCount();
        auto* title = new QLabel(latin1(column.name), grid->parentWidget());
        title->setObjectName(QStringLiteral("Label") + latin1(column.name));
        grid->addWidget(title, row, 0);
        for (int box = 0; box < column.boxes; ++box) {
            QLineEdit* edit =
                Edit(QStringLiteral("Edit%1_%2").arg(latin1(column.name)).arg(box + 1), grid->parentWidget());
            edit->setMaximumWidth(80);
            grid->addWidget(edit, row + box / perRow, 1 + box % perRow);
            m_boxes[std::size_t(c)].push_back(edit);
        }
        // The gap check boxes start one row under the title, five per row, each spanning two grid
        // columns. Each is named after its bit value, so bit 3 gives cbGap8.
        if (column.column == JoineryColumn::Gaps) {
            const int bitsRow = row + 1;
            for (int bit = 0; bit < GapBitCount; ++bit) {
                auto* check = new QCheckBox(latin1(GapBitCaptions[bit]), grid->parentWidget());
                check->setObjectName(QStringLiteral("cbGap%1").arg(1 << bit));
                grid->addWidget(check, bitsRow + bit / 5, 1 + (bit % 5) * 2, 1, 2);
                m_gapBits[std::size_t(bit)] = check;
                connect(check, &QCheckBox::clicked, this, [this, bit](bool on) {
                    // The typed boxes are taken into the editor first so they are not lost, and
                    // showEditor then shows the editor's values after the bit is set.
                    takeBoxes();
                    m_editor.setGapBit(bit, on);
                    showEditor();
                });
            }
        }
    }
    layout->addWidget(tabs, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* saveButton = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("SaveBtn"));
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Save is wired to save() and not to the box's accepted signal, so the dialog only closes
    // after a successful save.
    connect(saveButton, &QPushButton::clicked, this, &JoineryDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    TranslateWindow(this);
}

// If loading fails, the user is told the editor's error and false is returned; the boxes are
// filled only on success.
bool JoineryDialog::load() {
    if (!m_editor.load()) {
        m_session.data().prompter().inform(m_editor.errorString());
        return false;
    }
    showEditor();
    return true;
}

void JoineryDialog::showEditor() {
    m_partType->setCurrentIndex(m_editor.partType);
    m_cabType->setCurrentIndex(m_editor.cabType);
    m_frameType->setCurrentIndex(m_editor.frameType);
    m_partId->setText(m_editor.partId);
    m_cabinet->setText(m_editor.cabinet);
    m_base->setText(m_editor.base);
    // Size is shown as "length x width x thickness" and is never read back.
    m_size->setText(QStringLiteral("%1 x %2 x %3").arg(m_editor.length, m_editor.width, m_editor.thickness));
    m_rule->setText(m_editor.rule);
    for (int c = 0; c < kJoineryColumnCount; ++c)
        for (std::size_t box = 0; box < m_boxes[std::size_t(c)].size(); ++box)
            m_boxes[std::size_t(c)][box]->setText(m_editor.boxes[std::size_t(c)].value(qsizetype(box)));
    const std::array<bool, GapBitCount> bits = m_editor.gapBits();
    for (int bit = 0; bit < GapBitCount; ++bit) {
        // Signals from the check box are blocked while it is set, so filling in the display
        // triggers no handler.
        const QSignalBlocker block(m_gapBits[std::size_t(bit)]);
        m_gapBits[std::size_t(bit)]->setChecked(bits[std::size_t(bit)]);
    }
}

// Everything editable is copied back, but the part number and size are not. Each column's list is
// replaced whole, with one entry per edit box in order.
void JoineryDialog::takeBoxes() {
    m_editor.partType = m_partType->currentIndex();
    m_editor.cabType = m_cabType->currentIndex();
    m_editor.frameType = m_frameType->currentIndex();
    m_editor.cabinet = m_cabinet->text();
    m_editor.base = m_base->text();
    m_editor.rule = m_rule->text();
    for (int c = 0; c < kJoineryColumnCount; ++c) {
        QStringList texts;
        for (QLineEdit* edit : m_boxes[std::size_t(c)])
            texts.append(edit->text());
        m_editor.boxes[std::size_t(c)] = texts;
    }
}

void JoineryDialog::save() {
    takeBoxes();
    // On failure the error is shown and the dialog stays open with the user's input kept.
    if (!m_editor.save()) {
        m_session.data().prompter().inform(m_editor.errorString());
        return;
    }
    accept();
}
