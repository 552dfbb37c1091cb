// The materials list and the drawing of its lines.
#include "ui/materials_view.h"

#include "optimizer/plan_store.h"
#include "session/materials_list.h"

#include <QKeyEvent>
#include <QPainter>

// The mark's outer colour for a stored plan and its inner bar for a plan whose settings changed
// since.
const QColor MaterialLineDelegate::kStoredMark{255, 191, 191};
const QColor MaterialLineDelegate::kChangedMark{255, 0, 255};

namespace {
// Mark at x+1..x+6, box at x+9..x+20, text from x+24, so 4 pixels separate the box from the text.
constexpr int kMarkWidth = 5;
constexpr int kBoxSize = 11;
constexpr int kTextLeft = 24;
} // namespace

// Widened by kTextLeft for the mark and box drawn before the text; the height is at least 11 + 6 =
// 17, leaving 3 pixels above and below the box.
QSize MaterialLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += kTextLeft;
    size.setHeight(std::max(size.height(), kBoxSize + 6));
    return size;
}

void MaterialLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    painter->save();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // SkippedRole is read as a count; any value above zero marks the line.
    const bool skipped = index.data(MaterialsList::SkippedRole).toLongLong() > 0;
    const QPalette& pal = option.palette;
    QColor back = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
    QColor ink = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    // A skipped line has red text, or white text on red when selected.
    if (skipped) {
        if (selected) back = Qt::red;
        ink = selected ? QColor(Qt::white) : QColor(Qt::red);
    }
    painter->fillRect(r, back);

    const auto mark = static_cast<PlanMark>(index.data(MaterialsList::PlanMarkRole).toInt());
    if (mark != PlanMark::None) {
        // Inset 1 pixel top and bottom; for Changed the inner bar loses 1 pixel at each side and 2
        // at top and bottom, so a 20-pixel row gives a 5x18 light red mark around a 3x14 fuchsia
        // bar.
        const QRect markRect(r.left() + 1, r.top() + 1, kMarkWidth, r.height() - 2);
        painter->fillRect(markRect, kStoredMark);
        if (mark == PlanMark::Changed) painter->fillRect(markRect.adjusted(1, 2, -1, -2), kChangedMark);
    }

    // Centred vertically: a 20-pixel row puts the box top at (20 - 11) / 2 = 4.
    const QRect box(r.left() + kMarkWidth + 4, r.top() + (r.height() - kBoxSize) / 2, kBoxSize, kBoxSize);
    painter->fillRect(box, Qt::white);
    painter->setPen(Qt::black);
    // Shrunk by one pixel because a one-pixel outline of a rect reaches one pixel past its right
    // and bottom edges; this keeps it inside the 11x11 box.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (index.data(MaterialsList::CheckedRole).toBool()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::black, 1.6));
        const QPointF a(box.left() + 2.5, box.top() + 5.5), b(box.left() + 4.5, box.top() + 8),
            c(box.left() + 8.5, box.top() + 2.5);
        painter->drawPolyline(QList<QPointF>{a, b, c});
        painter->setRenderHint(QPainter::Antialiasing, false);
    }

    painter->setPen(ink);
    painter->setFont(option.font);
    // The text is elided on the right to fit between kTextLeft and 2 pixels short of the row's
    // right edge.
    const QRect text = r.adjusted(kTextLeft, 0, -2, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    // The focus frame starts 2 pixels left of the text, leaving the mark and the box outside it.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(ink, 1, Qt::DotLine));
        painter->drawRect(r.adjusted(kTextLeft - 2, 0, -1, -1));
    }
    painter->restore();
}

MaterialsView::MaterialsView(MaterialsList& list, QWidget* parent) : QListView(parent), m_list(list) {
    setModel(&list);
    setItemDelegate(new MaterialLineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // A click reports its row; the list's selectedChanged moves the current index, and after a
    // model reset the list's selected line is shown again, or the selection cleared when it is
    // negative.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit lineChosen(index.row());
    });
    connect(&list, &MaterialsList::selectedChanged, this, &MaterialsView::followSelection);
    connect(&list, &QAbstractItemModel::modelReset, this, [this] { followSelection(m_list.selected()); });
}

void MaterialsView::followSelection(int line) {
    if (line < 0) {
        clearSelection();
        return;
    }
    setCurrentIndex(m_list.index(line));
}

// Return or Enter on a valid current line reports it and is accepted, so QListView never sees it;
// every other key goes on to QListView.
void MaterialsView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit lineChosen(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
