/*
 * Builds a dialog that shows, for one layout page, which cabinets each sheet holds or which sheets
 * each cabinet's parts lie on, and colours the rows whose list contains the number typed. The
 * constructor gathers the cabinet number of every part on each sheet row and passes those lists to
 * BuildNestReference, which gives the two row lists byCabinet and bySheet. The combo box chooses
 * which list is shown, and the spin box holds the number that is matched. Each change to either
 * control rebuilds the whole table through fill(), which asks rowHighlighted() about each row.
 */
#include "ui/nest_view.h"
#include "ui/translate_forms.h"

#include "optimizer/packing_model.h"
#include "session/layout_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

NestView::NestView(const LayoutPage& page, const QColor& highlight, QWidget* parent)
    : QDialog(parent), m_highlight(highlight) {
    setObjectName(QStringLiteral("NestForm"));
    setWindowTitle(QString::fromLatin1(nest_text::kCaption));
    // Each sheet row gets one inner list with the cabinet number of each part on it, in the order
    // the page gives its parts; repeated numbers are passed on unchanged.
    std::vector<std::vector<int>> cabinets;
    for (int row = 0; row < page.sheetCount(); ++row) {
        std::vector<int>& of = cabinets.emplace_back();
        for (const TPart* part : page.partsOfRow(row))
            of.push_back(part->cabinetNumber);
    }
    m_reference = BuildNestReference(cabinets);

    auto* label = new QLabel(QString::fromLatin1(nest_text::kViewBy), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_viewBy = new QComboBox(this);
    m_viewBy->setObjectName(QStringLiteral("cbViewBy"));
    m_viewBy->addItems({QString::fromLatin1(nest_text::kCabinet), QString::fromLatin1(nest_text::kSheet)});
    m_number = new QSpinBox(this);
    m_number->setObjectName(QStringLiteral("EditNumber"));
    // The number to match can be anything from 0 to 999999. A number that no list holds colours no
    // row.
    m_number->setRange(0, 999999);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("lvNest"));
    m_table->setColumnCount(2);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_viewBy);
    top->addWidget(m_number);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table);
    resize(420, 480);

    // Both signals rebuild the table, so a change of view or number re-colours the rows at once.
    // setViewBy and setNumber reach fill() through these signals when the value actually changes.
    connect(m_viewBy, &QComboBox::currentIndexChanged, this, [this] { fill(); });
    connect(m_number, &QSpinBox::valueChanged, this, [this] { fill(); });
    fill();
    // Shown in the program's language.
    TranslateWindow(this);
}

void NestView::setViewBy(int by) {
    m_viewBy->setCurrentIndex(by);
}

void NestView::setNumber(int number) {
    m_number->setValue(number);
}

// Reads the same list fill() shows, chosen by the combo's index. A row outside that list is never
// highlighted.
bool NestView::rowHighlighted(int row) const {
    const std::vector<NestRow>& rows =
        m_viewBy->currentIndex() == 0 ? m_reference.byCabinet : m_reference.bySheet;
    if (row < 0 || row >= int(rows.size())) return false;
    const std::vector<int>& others = rows[std::size_t(row)].others;
    return std::find(others.begin(), others.end(), m_number->value()) != others.end();
}

void NestView::fill() {
    const bool byCabinet = m_viewBy->currentIndex() == 0;
    const std::vector<NestRow>& rows = byCabinet ? m_reference.byCabinet : m_reference.bySheet;
    m_table->setHorizontalHeaderLabels({UiText(byCabinet ? nest_text::kCabinet : nest_text::kSheet),
                                        UiText(byCabinet ? nest_text::kSheetList : nest_text::kCabinetList)});
    // setRowCount drops the rows past the new count, and setItem replaces the cells of the
    // previous fill, so no stale row survives a switch between the two views.
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        auto* number = new QTableWidgetItem(QString::number(rows[std::size_t(r)].number));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* list = new QTableWidgetItem(NestListText(rows[std::size_t(r)].others));
        if (rowHighlighted(r)) {
            number->setBackground(m_highlight);
            list->setBackground(m_highlight);
        }
        m_table->setItem(r, 0, number);
        m_table->setItem(r, 1, list);
    }
}
