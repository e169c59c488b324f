#include "ui/SearchField.h"

#include "ui/FocusRing.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TintedBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quillmoor::ui {

namespace {

constexpr double kBoxRadius = 16.0;

// The field's box. All of it is the field to the pointer: a press on the magnifier or on the room
// around the text puts the caret in the field (at the nearest end of the text), and a drag from there
// selects as it would in the field. The field's focus ring runs around the whole box.
class SearchBox final : public TintedBox {
public:
    explicit SearchBox(QWidget* parent) : TintedBox(surface(), hairline(), kBoxRadius, parent) {
        setCursor(Qt::IBeamCursor);
    }
    void setField(QLineEdit* field) {
        m_field = field;
        m_ring = new FocusRing(field);
        // In view, for the keyboard, with the whole box its ring runs around.
        setRingAround(field, this);
        field->installEventFilter(this);
    }
    FocusRing* ring() const { return m_ring; }

protected:
    void paintEvent(QPaintEvent* event) override {
        TintedBox::paintEvent(event);
        QPainter p(this);
        m_ring->paint(p, QRectF(rect()), kBoxRadius);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_field->setFocus(Qt::MouseFocusReason);
        forward(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { forward(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { forward(event); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The ring is painted here: the box follows the field's focus.
        if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            update();
        return TintedBox::eventFilter(watched, event);
    }

private:
    // Hands a mouse event to the field at the nearest point inside it, at the height of its text.
    void forward(QMouseEvent* event) {
        const QPoint inBox = event->position().toPoint();
        const QRect field = m_field->geometry();
        const QPoint at(std::clamp(inBox.x(), field.left(), field.right()), field.center().y());
        const QPointF local = m_field->mapFrom(this, at);
        QMouseEvent forwarded(event->type(), local, m_field->mapToGlobal(local), event->button(), event->buttons(),
                              event->modifiers(), event->pointingDevice());
        QApplication::sendEvent(m_field, &forwarded);
        event->accept();
    }

    QLineEdit* m_field = nullptr;
    FocusRing* m_ring = nullptr;
};

}  // namespace

SearchField::SearchField(const Look& look, QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 8);
    auto* box = new SearchBox(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    row->addWidget(new SymbolLabel(u"magnifyingglass", look.textSize, textTertiary(), box));
    m_field = new QLineEdit(box);
    m_field->setFrame(false);
    m_field->setPlaceholderText(look.placeholder);
    m_field->setFont(typeface(look.textSize));
    if (!look.accessibleName.isEmpty())
        m_field->setAccessibleName(look.accessibleName);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = m_field->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, textPrimary());
    pal.setColor(QPalette::PlaceholderText, textTertiary());
    pal.setColor(QPalette::Highlight, withOpacity(look.accent, 0.45));
    pal.setColor(QPalette::HighlightedText, textPrimary());
    m_field->setPalette(pal);
    if (look.flat)
        m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    row->addWidget(m_field, 1);
    // The box hands its presses to the field itself: a focus proxy would move the field in the
    // window's Tab chain.
    box->setField(m_field);
    m_clear = new SymbolButton(QStringLiteral("xmark.circle.fill"), look.textSize, textTertiary(), QSize(18, 18), box);
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->hide();
    row->addWidget(m_clear);
    outer->addWidget(box);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    connect(m_field, &QLineEdit::textEdited, this, &SearchField::textEdited);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        // The user goes on in the field: the focus goes there first (the button goes with the text,
        // and Qt would hand the focus of a hidden button on to the next control, where the next
        // typing would be lost). From the keyboard with the ring around the box.
        if (lastInputFromKeyboard())
            FocusRing::giveKeyboardFocus(m_field);
        else
            m_field->setFocus(Qt::MouseFocusReason);
        m_field->clear();
        Q_EMIT textEdited(QString());
    });
}

QString SearchField::text() const { return m_field->text(); }

void SearchField::setText(const QString& text) {
    if (m_field->text() != text)
        m_field->setText(text);
}

}  // namespace quillmoor::ui

#include "moc_SearchField.cpp"
