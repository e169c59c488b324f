/*
 * Builds a window-modal dialog that asks for an artist number and hands everything to the
 * OrderDetailView. Each edit of the field is written into the screen's state. Confirm and Cancel
 * call the screen's assignArtist and cancelAssign with the sheet's item mode. refresh reads the
 * prompt, the field text and the button's enabled state back out of that state, so the constructor
 * calls it once before giving the field the focus. The parts sit in a page from pageWhereShort, so
 * that a short sheet scrolls instead of squeezing them.
 */
#include "orders/AssignArtistSheet.h"

#include "orders/OrderDetailView.h"
#include "orders/OrderStyle.h"
#include "records/OrderItem.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/TextButton.h"
#include "ui/TintedBox.h"
#include "ui/SheetFit.h"
#include "ui/WrappedText.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace quillmoor::orders {

namespace {

// "Assign & Set Active": white on purple, dimmed while there is no number (a plain button: no press
// highlight).
class ConfirmButton final : public QAbstractButton {
public:
    // The button expands sideways with a fixed height, so it fills the row between the row's
    // 16-point margins, whatever the 240 width hint says.
    explicit ConfirmButton(QWidget* parent) : QAbstractButton(parent), m_focusRing(new ui::FocusRing(this)) {
        setText(QStringLiteral("Assign & Set Active"));
        setAccessibleName(text());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::setPointingHandCursor(this);
    }
    // The height is the bold 15 line plus 12 above and 12 below, rounded up: a 19.5 line gives
    // ceil(43.5) = 44.
    QSize sizeHint() const override { return {240, int(std::ceil(lineHeight(typeface(15, QFont::Bold)) + 24))}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The disabled look is the same purple at 0.4 rather than the palette's grey; refresh
        // switches the enabled state as the typed text changes.
        fillRounded(p, rect(), 16, isEnabled() ? purple() : purple(0.4));
        paintLine(p, rect(), text(), typeface(15, QFont::Bold), Qt::white, Qt::AlignCenter);
        // The ring is painted last, so it lies over the fill and the label.
        m_focusRing->paint(p, rect(), 16);
    }

private:
    ui::FocusRing* m_focusRing;
};

}  // namespace

AssignArtistSheet::AssignArtistSheet(OrderDetailView& screen, bool itemMode, QWidget* parent)
    : QDialog(parent), m_screen(screen), m_itemMode(itemMode) {
    setWindowTitle(QStringLiteral("Assign Artist"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(360, 260);
    ui::fitToScreen(this, QSize(460, 320));

    // The bar, the prompt, the field and the button lie in a page that scrolls where the sheet is lower
    // than they are (a short screen, a long item number wrapping onto more lines): nothing is squeezed.
    auto* sheetColumn = new QVBoxLayout(this);
    sheetColumn->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* bar = new QWidget(content);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 12, 16, 0);
    m_cancel = new ui::TextButton(QStringLiteral("Cancel"), typeface(13), purple(), true, bar);
    barRow->addWidget(m_cancel);
    barRow->addStretch(1);
    barRow->addWidget(makeLabel(QStringLiteral("Assign Artist"), typeface(13, QFont::Bold), textPrimary(), bar));
    barRow->addStretch(1);
    // A spacing as wide as Cancel balances the row, so the title between the two stretches is
    // centred on the sheet and not in the room right of Cancel.
    barRow->addSpacing(m_cancel->sizeHint().width());
    column->addWidget(bar);

    // The prompt names the item by its number, which comes from the service: it breaks inside a word
    // rather than widen the sheet.
    m_prompt = new ui::WrappedText(QString(), typeface(13), textSecondary(), 0, Qt::AlignHCenter | Qt::AlignVCenter, content);
    m_prompt->setContentsMargins(16, 16, 16, 0);
    column->addWidget(m_prompt);

    auto* fieldBox = new ui::TintedBox(surface(), hairline(), 16, content);
    auto* fieldRow = new QHBoxLayout(fieldBox);
    fieldRow->setContentsMargins(8, 8, 8, 8);
    m_field = new QLineEdit(fieldBox);
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("Artist ID (e.g. 3)"));
    m_field->setFont(typeface(13));
    m_field->setAccessibleName(QStringLiteral("Artist ID"));
    QPalette fp = m_field->palette();
    // Transparent base, together with the style sheet below, lets the TintedBox's surface and
    // hairline show as the field's background and border.
    fp.setColor(QPalette::Base, Qt::transparent);
    fp.setColor(QPalette::Text, textPrimary());
    fp.setColor(QPalette::PlaceholderText, textTertiary());
    fp.setColor(QPalette::Highlight, purple(0.45));
    m_field->setPalette(fp);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    fieldRow->addWidget(m_field);
    auto* fieldOuter = new QWidget(content);
    auto* fieldOuterRow = new QHBoxLayout(fieldOuter);
    fieldOuterRow->setContentsMargins(16, 0, 16, 0);
    fieldOuterRow->addWidget(fieldBox);
    column->addWidget(fieldOuter);

    m_confirm = new ConfirmButton(content);
    auto* confirmOuter = new QWidget(content);
    auto* confirmRow = new QHBoxLayout(confirmOuter);
    confirmRow->setContentsMargins(16, 0, 16, 0);
    confirmRow->addWidget(m_confirm);
    column->addWidget(confirmOuter);
    column->addStretch(1);
    // Only the scrolling page goes into the dialog's own zero-margin layout; everything else is a
    // child of content.
    sheetColumn->addWidget(ui::pageWhereShort(content, this));

    // Every edit goes straight into the screen's state; refresh compares the field against that
    // stored text.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) { m_screen.setArtistIDInput(text); });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { m_screen.assignArtist(m_itemMode); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_screen.cancelAssign(m_itemMode); });
    // Running refresh before focusing means any text already in the screen's state is in the
    // field, and Confirm is dimmed correctly from the first frame.
    refresh();
    // The sheet opens ready for the number: typed digits go straight into the field.
    setTabOrder(m_field, m_confirm);
    setTabOrder(m_confirm, m_cancel);
    m_field->setFocus(Qt::OtherFocusReason);
}

QString AssignArtistSheet::promptText() const { return m_prompt->text(); }

void AssignArtistSheet::refresh() {
    const OrderItemPtr& item = m_screen.state().actioningItem;
    m_prompt->setText(orderdetail::assignPrompt(m_itemMode, item ? std::optional<QString>(item->itemID()) : std::nullopt));
    // The field is only written when it differs, which keeps the cursor where the user is typing.
    // The blocker stops setText's textChanged from echoing the same text back through
    // setArtistIDInput.
    if (m_field->text() != m_screen.state().artistIDInput) {
        const QSignalBlocker block(m_field);
        m_field->setText(m_screen.state().artistIDInput);
    }
    // Confirm is enabled only when parseArtistID returns a value for the stored text; empty or
    // unparsable text leaves it dimmed.
    m_confirm->setEnabled(orderdetail::parseArtistID(m_screen.state().artistIDInput).has_value());
    m_confirm->update();
}

void AssignArtistSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole dialog is filled with the screen's background colour; the child widgets paint over
    // it.
    p.fillRect(rect(), background());
}

}  // namespace quillmoor::orders

#include "moc_AssignArtistSheet.cpp"
