/*
 * Shows one selectable chip per PrintondemandItemType case in a hand-placed grid, plus a
 * custom-type text row that is present only while the custom type is chosen. Each chip click goes
 * through setSelected, which updates every chip, shows or hides the row, and lays everything out
 * again. Positions come from columnsFor, gridHeight and heightForWidth, and are applied by
 * layoutChips on each resize and each time the row is shown or hidden. The row's error look is an
 * AnimatedValue running from 0 to 1; each value it emits repaints the pencil, the mark and the
 * row's colours through applyErrorLook.
 */
#include "printondemand/ItemTypePickerSection.h"

#include "printondemand/ItemTypeChip.h"
#include "printondemand/PodStyle.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Palette.h"
#include "ui/Presence.h"
#include "ui/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::printondemand {

namespace {

// The custom-type row: a faint fill inside a rounded 1-point outline.
class OutlinedRow final : public QWidget {
public:
    explicit OutlinedRow(QWidget* parent = nullptr) : QWidget(parent) {}
    // Takes effect at once because update() schedules a repaint.
    void setColors(const QColor& fill, const QColor& stroke) {
        m_fill = fill;
        m_stroke = stroke;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Insetting by half a pixel puts the 1-pixel stroke on pixel centres, so the outline stays
        // crisp and inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillRect(rect(), m_fill);
        p.setPen(QPen(m_stroke, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ui::roundedRectPath(r, 10));
    }

private:
    QColor m_fill;
    QColor m_stroke;
};

}  // namespace

namespace {
// columnsFor and layoutChips both read these, so a change here changes both the column count and
// the chip placement.
constexpr int kChipMinWidth = 90;
constexpr int kChipSpacing = 8;
constexpr int kGridInset = 16;
}  // namespace

ItemTypePickerSection::ItemTypePickerSection(double symbolSize, QWidget* parent) : QWidget(parent) {
    const QColor green = themeColor(Color::fromHex(u"#34D399"));
    m_grid = new QWidget(this);
    for (PrintondemandItemType type : allCases<PrintondemandItemType>()) {
        auto* chip = new ItemTypeChip(type, green, symbolSize, m_grid);
        // m_selected starts as canvas, so that chip starts selected without animation.
        chip->setSelected(type == m_selected);
        // A click always selects with animation, unlike a programmatic setSelected, which defaults
        // to no animation.
        connect(chip, &QAbstractButton::clicked, this, [this, type] { setSelected(type, true); });
        m_chips.append(chip);
    }

    auto* rowHost = new OutlinedRow(this);
    m_customRow = rowHost;
    auto* row = new QHBoxLayout(rowHost);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    m_pencil = new ui::SymbolLabel(u"pencil", 13, green, rowHost);
    m_pencil->setFixedWidth(20);
    row->addWidget(m_pencil);
    m_customField = new QLineEdit(rowHost);
    styleField(m_customField, QStringLiteral("Enter item type…"));
    row->addWidget(m_customField, 1);
    m_customErrorMark = new ui::SymbolLabel(u"exclamationmark.circle.fill", 12, themeColor(Theme::red()), rowHost);
    m_customErrorMark->hide();
    row->addWidget(m_customErrorMark);
    connect(m_customField, &QLineEdit::textChanged, this, &ItemTypePickerSection::customTextChanged);
    // Starts hidden because the initial selection is not custom.
    rowHost->hide();
    m_customPresence = new ui::Presence(rowHost, {true, 1.0, 0.2, ui::easeInOut()});
    // The section keeps the row's room until the row has left.
    rowHost->installEventFilter(this);
    // applyErrorLook is called directly once so the colours are set before the AnimatedValue ever
    // emits valueChanged.
    m_errorLook = new ui::AnimatedValue(0.0, this);
    connect(m_errorLook, &ui::AnimatedValue::valueChanged, this, &ItemTypePickerSection::applyErrorLook);
    applyErrorLook(0.0);
    updateCustomRow();
    // The height is fixed for a given width; hasHeightForWidth lets a layout ask heightForWidth
    // for it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// n columns need n·90 + (n−1)·8 points, which is the same as n·98 ≤ room + 8. For a width of 420:
// room = 388, and (388 + 8) / 98 = 4 columns. A width of 0 still gives 1 column.
int ItemTypePickerSection::columnsFor(int width) {
    const int room = std::max(0, width - 2 * kGridInset);
    return std::max(1, (room + kChipSpacing) / (kChipMinWidth + kChipSpacing));
}

// Rows are found by rounding up. With 10 chips in 4 columns, (10 + 3) / 4 = 3 rows, so the height
// is 8 + 3·h + 2·8. With no chips the result is 8 + 0 − 8 = 0.
int ItemTypePickerSection::gridHeight(int width) const {
    const int columns = columnsFor(width);
    const int rows = int((m_chips.size() + columns - 1) / columns);
    const int chipHeight = m_chips.isEmpty() ? 0 : m_chips.first()->sizeHint().height();
    return 8 + rows * chipHeight + (rows - 1) * kChipSpacing;
}

// Uses isHidden rather than isVisible, so the answer is right even while the section itself is not
// on screen.
int ItemTypePickerSection::heightForWidth(int width) const {
    int h = gridHeight(width) + 8;
    if (!m_customRow->isHidden())
        h += 8 + m_customRow->sizeHint().height();
    return h;
}

QSize ItemTypePickerSection::sizeHint() const { return {420, heightForWidth(420)}; }

void ItemTypePickerSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChips();
}

void ItemTypePickerSection::layoutChips() {
    const int w = width();
    const int columns = columnsFor(w);
    const int room = w - 2 * kGridInset;
    // A chip's width may be fractional. Each edge below is rounded on its own, so cells tile
    // without rounding errors adding up. For a width of 420: 4 columns, chip width 91; column 1
    // spans 115 to 206.
    const double chipWidth = (room - (columns - 1) * kChipSpacing) / double(columns);
    const int chipHeight = m_chips.isEmpty() ? 0 : m_chips.first()->sizeHint().height();
    const int gh = gridHeight(w);
    m_grid->setGeometry(0, 0, w, gh);
    for (int i = 0; i < m_chips.size(); ++i) {
        const int col = i % columns;
        const int rowIndex = i / columns;
        const int x = kGridInset + int(std::lround(col * (chipWidth + kChipSpacing)));
        const int x2 = kGridInset + int(std::lround(col * (chipWidth + kChipSpacing) + chipWidth));
        // The chip's widget reaches beyond its cell for its hover growth.
        const QRect cell(x, 8 + rowIndex * (chipHeight + kChipSpacing), x2 - x, chipHeight);
        const int room = ItemTypeChip::kRoom;
        // Each chip is grown by ItemTypeChip::kRoom on every side, so its hover growth has room to
        // paint.
        m_chips[i]->setGeometry(cell.adjusted(-room, -room, room, room));
    }
    // The row sits 8 points below the grid and is inset 16 points on each side.
    if (!m_customRow->isHidden())
        m_customRow->setGeometry(16, gh + 8, w - 32, m_customRow->sizeHint().height());
}

void ItemTypePickerSection::setSelected(PrintondemandItemType type, bool animated) {
    // This is worked out before the assignment, so selectionChanged fires only when the type
    // really changes.
    const bool changed = type != m_selected;
    m_selected = type;
    for (ItemTypeChip* chip : m_chips)
        chip->setSelected(chip->type() == type, animated);
    const bool custom = type == PrintondemandItemType::custom;
    if (animated) {
        m_customPresence->setShown(custom);
    } else if (custom != !m_customRow->isHidden()) {
        // At once: the row shows or goes without its transition.
        m_customRow->setVisible(custom);
        // The old Presence is deleted later through the event loop, and a new one is built for the
        // row in its new state.
        m_customPresence->deleteLater();
        m_customPresence = new ui::Presence(m_customRow, {true, 1.0, 0.2, ui::easeInOut()});
    }
    updateCustomRow();
    updateGeometry();
    // geometry and layout are updated here rather than left to the event filter, because an
    // animated transition changes neither.
    layoutChips();
    if (changed)
        Q_EMIT selectionChanged(type);
}

QString ItemTypePickerSection::customText() const { return m_customField->text(); }

void ItemTypePickerSection::setCustomText(const QString& text) {
    // Leaves the field untouched when the text already matches.
    if (m_customField->text() != text)
        m_customField->setText(text);
}

void ItemTypePickerSection::setShowCustomError(bool show) {
    if (m_customError == show)
        return;
    m_customError = show;
    updateCustomRow();
}

double ItemTypePickerSection::customErrorAmount() const { return std::clamp(m_errorLook->value(), 0.0, 1.0); }

void ItemTypePickerSection::updateCustomRow() {
    // The error look eases over 0.2 s; a row that is not shown takes it at once.
    const double target = m_customError ? 1.0 : 0.0;
    // Only a change of target is acted on, so calling this again does not restart a running ease.
    if (m_errorLook->target() != target) {
        if (m_customRow->isVisible())
            m_errorLook->animateTo(target, 0.2);
        else
            m_errorLook->setValue(target);
    }
}

// e moves from the theme green (e = 0) to red (e = 1). At e = 0.5 the pencil is halfway between
// the two and the mark is half opaque.
void ItemTypePickerSection::applyErrorLook(double amount) {
    const double e = std::clamp(amount, 0.0, 1.0);
    const QColor green = themeColor(Color::fromHex(u"#34D399"));
    const QColor red = themeColor(Theme::red());
    m_pencil->setColor(ui::mixColor(green, red, e));
    m_customErrorMark->setOpacity(e);
    // At exactly 0 the mark is hidden, so it takes no room in the row's layout.
    m_customErrorMark->setVisible(e > 0.0);
    // The constructor assigns an OutlinedRow to m_customRow. Its fill is the mixed colour at 5 %
    // opacity; its stroke mixes green at 25 % with red at 40 %.
    static_cast<OutlinedRow*>(m_customRow)
        ->setColors(ui::withOpacity(ui::mixColor(green, red, e), 0.05),
                    ui::mixColor(ui::withOpacity(green, 0.25), ui::withOpacity(red, 0.4), e));
}

bool ItemTypePickerSection::eventFilter(QObject* watched, QEvent* event) {
    // Show and hide reach this filter however they happen, including when Presence finishes a
    // transition, so the section's height follows the row.
    if (watched == m_customRow && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        updateGeometry();
        layoutChips();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillmoor::printondemand

#include "moc_ItemTypePickerSection.cpp"
