#include "printondemand/ItemTypePickerSection.h"

#include "printondemand/ItemTypeChip.h"
#include "printondemand/PodStyle.h"
#include "records/Theme.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Symbols.h"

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
    void setColors(const QColor& fill, const QColor& stroke) {
        m_fill = fill;
        m_stroke = stroke;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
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
constexpr int kChipMinWidth = 90;
constexpr int kChipSpacing = 8;
constexpr int kGridInset = 16;
}  // namespace

ItemTypePickerSection::ItemTypePickerSection(double symbolSize, QWidget* parent) : QWidget(parent) {
    const QColor green = themeColor(Color::fromHex(u"#34D399"));
    m_grid = new QWidget(this);
    for (PrintondemandItemType type : allCases<PrintondemandItemType>()) {
        auto* chip = new ItemTypeChip(type, green, symbolSize, m_grid);
        chip->setSelected(type == m_selected);
        connect(chip, &QAbstractButton::clicked, this, [this, type] { setSelected(type); });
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
    updateCustomRow();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ItemTypePickerSection::columnsFor(int width) {
    const int room = std::max(0, width - 2 * kGridInset);
    return std::max(1, (room + kChipSpacing) / (kChipMinWidth + kChipSpacing));
}

int ItemTypePickerSection::gridHeight(int width) const {
    const int columns = columnsFor(width);
    const int rows = int((m_chips.size() + columns - 1) / columns);
    const int chipHeight = m_chips.isEmpty() ? 0 : m_chips.first()->sizeHint().height();
    return 8 + rows * chipHeight + (rows - 1) * kChipSpacing;
}

int ItemTypePickerSection::heightForWidth(int width) const {
    int h = gridHeight(width) + 8;
    if (m_selected == PrintondemandItemType::custom)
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
    const double chipWidth = (room - (columns - 1) * kChipSpacing) / double(columns);
    const int chipHeight = m_chips.isEmpty() ? 0 : m_chips.first()->sizeHint().height();
    const int gh = gridHeight(w);
    m_grid->setGeometry(0, 0, w, gh);
    for (int i = 0; i < m_chips.size(); ++i) {
        const int col = i % columns;
        const int rowIndex = i / columns;
        const int x = kGridInset + int(std::lround(col * (chipWidth + kChipSpacing)));
        const int x2 = kGridInset + int(std::lround(col * (chipWidth + kChipSpacing) + chipWidth));
        m_chips[i]->setGeometry(x, 8 + rowIndex * (chipHeight + kChipSpacing), x2 - x, chipHeight);
    }
    if (m_selected == PrintondemandItemType::custom)
        m_customRow->setGeometry(16, gh + 8, w - 32, m_customRow->sizeHint().height());
}

void ItemTypePickerSection::setSelected(PrintondemandItemType type) {
    const bool changed = type != m_selected;
    m_selected = type;
    for (ItemTypeChip* chip : m_chips)
        chip->setSelected(chip->type() == type);
    updateCustomRow();
    updateGeometry();
    layoutChips();
    if (changed)
        Q_EMIT selectionChanged(type);
}

QString ItemTypePickerSection::customText() const { return m_customField->text(); }

void ItemTypePickerSection::setCustomText(const QString& text) {
    if (m_customField->text() != text)
        m_customField->setText(text);
}

void ItemTypePickerSection::setShowCustomError(bool show) {
    if (m_customError == show)
        return;
    m_customError = show;
    updateCustomRow();
}

void ItemTypePickerSection::updateCustomRow() {
    const QColor green = themeColor(Color::fromHex(u"#34D399"));
    const QColor red = themeColor(Theme::red());
    m_customRow->setVisible(m_selected == PrintondemandItemType::custom);
    m_pencil->setColor(m_customError ? red : green);
    m_customErrorMark->setVisible(m_customError);
    static_cast<OutlinedRow*>(m_customRow)
        ->setColors(ui::withOpacity(m_customError ? red : green, 0.05),
                    m_customError ? ui::withOpacity(red, 0.4) : ui::withOpacity(green, 0.25));
}

}  // namespace quillmoor::printondemand
