// The edge editor of a part.
#include "ui/edge_part_dialog.h"
#include "ui/translate_forms.h"

#include "ui/edging_window.h"

#include "data/palette.h"
#include "data/part_model.h"
#include "session/session.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How thick the edges of the drawn part are.
constexpr int kEdgeWidth = 8;

// Gives the widget the tag -1 that keeps its text from being translated, so codes, thicknesses and
// the part's name stay as stored.
void KeepUntranslated(QWidget* widget) {
    widget->setProperty("tag", -1);
}

} // namespace

// The state is built from the session's edging list and its length unit. Without a given chooser,
// a default one opens the edging window in Choose mode on the edge's code, with this dialog as its
// parent.
EdgePartDialog::EdgePartDialog(Session& session, QWidget* parent, Chooser chooser)
    : QDialog(parent), m_session(session), m_state(session.edgingList(), session.data().lengthUnit()),
      m_chooser(std::move(chooser)) {
    setObjectName(QStringLiteral("EdgePartFrm"));
    setWindowTitle(text(edging_text::kEdgePartCaption));
    if (!m_chooser)
        m_chooser = [this](const QString& code) { return EdgingWindow::chooseEdging(m_session, code, this); };

    auto* layout = new QVBoxLayout(this);
    auto* drawing = new QGridLayout;
    drawing->setSpacing(0);
    // The boxes are made first because makeEdge also stores each edge's strip in m_edges, and the
    // drawing places those strips next.
    QWidget* boxes[kEdgeCount];
    for (int edge = 1; edge <= kEdgeCount; ++edge)
        boxes[edge - 1] = makeEdge(edge, edge <= 2 ? Qt::Horizontal : Qt::Vertical);
    auto* part = new QFrame(this);
    part->setObjectName(QStringLiteral("PartShape"));
    part->setFrameShape(QFrame::NoFrame);
    part->setAutoFillBackground(true);
    part->setBackgroundRole(QPalette::Base);
    part->setMinimumSize(260, 140);
    auto* partLayout = new QVBoxLayout(part);
    m_part = new QLabel(part);
    m_part->setObjectName(QStringLiteral("PartLabel"));
    m_part->setAlignment(Qt::AlignCenter);
    m_part->setWordWrap(true);
    KeepUntranslated(m_part);
    partLayout->addWidget(m_part);
    // Edges 1 and 2 run along the part's length, drawn at the bottom and the top; 3 and 4 along its
    // width, at the left and the right.
    drawing->addWidget(boxes[1], 0, 2, Qt::AlignHCenter | Qt::AlignBottom);
    drawing->addWidget(m_edges[1].shape, 1, 2);
    drawing->addWidget(boxes[2], 2, 0, Qt::AlignVCenter | Qt::AlignRight);
    drawing->addWidget(m_edges[2].shape, 2, 1);
    drawing->addWidget(part, 2, 2);
    drawing->addWidget(m_edges[3].shape, 2, 3);
    drawing->addWidget(boxes[3], 2, 4, Qt::AlignVCenter | Qt::AlignLeft);
    drawing->addWidget(m_edges[0].shape, 3, 2);
    drawing->addWidget(boxes[0], 4, 2, Qt::AlignHCenter | Qt::AlignTop);
    // The part sits at row 2, column 2 of a 5×5 grid, with each strip beside it and its box one
    // cell further out. Only that row and column stretch, so the part grows while the strips stay
    // thin.
    drawing->setRowStretch(2, 1);
    drawing->setColumnStretch(2, 1);
    layout->addLayout(drawing, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(text(edging_text::kOk), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkBtn"));
    // The edge buttons are not auto-default, so a focused edge button does not take the default
    // role away from OK when Enter is pressed.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(text(edging_text::kCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &EdgePartDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EdgePartDialog::reject);
    layout->addWidget(buttons);
    // Shown in the program's language.
    TranslateWindow(this);
}

// The Latin-1 literal passes through the session's translator when one is set; with none, the
// English text is shown.
QString EdgePartDialog::text(const char* english) const {
    const QString shown = QString::fromLatin1(english);
    const Translator& translate = m_session.translator();
    return translate ? translate(shown) : shown;
}

// Builds edge N's box and its strip, stores the widgets in m_edges[N-1], and returns the box for
// the caller to place. The strip is a child of the dialog, not of the box, since it is placed on
// its own.
QWidget* EdgePartDialog::makeEdge(int edge, Qt::Orientation along) {
    EdgeWidgets& w = m_edges[std::size_t(edge - 1)];
    const QString number = QString::number(edge);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("Edge%1Box").arg(edge));
    auto* caption = new QLabel(text(edging_text::kEdge).arg(edge), box);
    caption->setObjectName(QStringLiteral("EdgeCaption%1").arg(edge));
    w.button = new QPushButton(box);
    // Object names carry the edge number, so edge 3 gets "b3", "NoEdge3", "th3" and "s3".
    w.button->setObjectName(QStringLiteral("b") + number);
    w.button->setToolTip(text(edging_text::kEdgeHint));
    w.button->setAutoDefault(false);
    w.button->setMinimumWidth(90);
    KeepUntranslated(w.button);
    w.clear = new QToolButton(box);
    w.clear->setObjectName(QStringLiteral("NoEdge") + number);
    w.clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    w.clear->setToolTip(text(edging_text::kNoEdgingHint));
    w.clear->setAutoRaise(true);
    QSizePolicy keepPlace = w.clear->sizePolicy();
    // The hidden clear button keeps its space, so the row does not shift when refresh hides it for
    // an edge without a code.
    keepPlace.setRetainSizeWhenHidden(true);
    w.clear->setSizePolicy(keepPlace);
    w.thickness = new QLabel(box);
    w.thickness->setObjectName(QStringLiteral("th") + number);
    // The label is wide enough for "0.000", so thickness texts up to that width do not resize it.
    w.thickness->setMinimumWidth(w.thickness->fontMetrics().horizontalAdvance(QStringLiteral("0.000")));
    KeepUntranslated(w.thickness);
    w.shape = new QFrame(this);
    w.shape->setObjectName(QStringLiteral("s") + number);
    w.shape->setFrameShape(QFrame::Box);
    w.shape->setAutoFillBackground(true);
    // The strip is 8 pixels thick across its run and stretches along it.
    if (along == Qt::Horizontal)
        w.shape->setFixedHeight(kEdgeWidth);
    else
        w.shape->setFixedWidth(kEdgeWidth);

    // Horizontal edges put everything in one row. Vertical ones stack the caption and button over
    // a row of clear button and thickness, keeping the box narrow beside the part.
    if (along == Qt::Horizontal) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 4, 0, 4);
        row->addWidget(caption);
        row->addWidget(w.button);
        row->addWidget(w.clear);
        row->addWidget(w.thickness);
    } else {
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(6, 0, 6, 0);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        column->addWidget(w.button);
        auto* row = new QHBoxLayout;
        row->addWidget(w.clear);
        row->addWidget(w.thickness);
        column->addLayout(row);
    }
    connect(w.button, &QPushButton::clicked, this, [this, edge] { chooseEdge(edge); });
    // Clearing stores an empty code for this edge and redraws every edge.
    connect(w.clear, &QToolButton::clicked, this, [this, edge] {
        m_state.setEdgeCode(edge, QString());
        refresh();
    });
    return box;
}

bool EdgePartDialog::load() {
    const PartModel& parts = m_session.parts();
    // With no current row there is no part: false is returned and nothing is opened or shown.
    if (parts.currentRow() < 0) return false;
    m_state.open(parts.currentValue(PartModel::Edging).toString());
    // Joining and trimming drops the space when one of the two is empty, e.g. "A7" and "" give
    // "A7" instead of "A7 ".
    const QString name = QStringList{parts.currentValue(PartModel::PartID).toString(),
                                     parts.currentValue(PartModel::Description).toString()}
                             .join(QLatin1Char(' '))
                             .trimmed();
    m_part->setText(QStringLiteral("%1\n%2 %3 %4")
                        .arg(name, parts.currentValue(PartModel::Length_).toString(), QChar(0xD7),
                             parts.currentValue(PartModel::Width_).toString()));
    refresh();
    return true;
}

void EdgePartDialog::chooseEdge(int edge) {
    // The chooser starts on the edge's present code; no value means Cancel, and the edge stays as
    // it was.
    const std::optional<QString> code = m_chooser(m_state.codes()[std::size_t(edge - 1)]);
    if (!code) return;
    m_state.setEdgeCode(edge, *code);
    refresh();
}

// Redraws every edge from the state: the code on the button, the clear button only for a non-empty
// code, the thickness text, and the strip's fill colour.
void EdgePartDialog::refresh() {
    for (int edge = 1; edge <= kEdgeCount; ++edge) {
        const EdgeShown shown = m_state.edge(edge);
        EdgeWidgets& w = m_edges[std::size_t(edge - 1)];
        w.button->setText(shown.code);
        w.clear->setVisible(!shown.code.isEmpty());
        w.thickness->setText(shown.thickness);
        // An edge without a known edging shows the window's own colour.
        QPalette p = w.shape->palette();
        // A colour of 0 or more is turned into RGB by RgbOfStoredColour; a negative one falls back
        // to the dialog's Window colour.
        p.setColor(QPalette::Window, shown.colour >= 0 ? QColor::fromRgb(RgbOfStoredColour(shown.colour))
                                                       : palette().color(QPalette::Window));
        w.shape->setPalette(p);
    }
}

void EdgePartDialog::accept() {
    // All edges are written as the state's single edging text, and only a true result from
    // WriteEdgePart ends the dialog as Accepted.
    if (!WriteEdgePart(m_session.parts(), m_state.edgingText())) return;
    QDialog::accept();
}
