#include "catalogue/ItemAddField.h"

#include "catalogue/CatalogueStyle.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace quillmoor::catalogue {

using namespace ui::palette;

ItemAddField::ItemAddField(const QString& icon, QColor accent, const QString& placeholder, bool isRequired,
                           PlatformKeyboardType keyboardType, QWidget* parent)
    : QWidget(parent), m_accent(std::move(accent)), m_required(isRequired), m_keyboardType(keyboardType) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    m_icon = new ui::SymbolLabel(icon, 13, textTertiary(), this);
    m_icon->setFixedWidth(20);
    row->addWidget(m_icon);
    m_input = new QLineEdit(this);
    styleLineEdit(m_input, typeface(13), themeColor(Theme::purple()));
    m_input->setPlaceholderText(placeholder);
    m_input->installEventFilter(this);
    row->addWidget(m_input, 1);
    if (m_required) {
        m_marker = makeLabel(QStringLiteral("*"), typeface(11, QFont::Bold), textTertiary(0.4), this);
        row->addWidget(m_marker);
    }
    connect(m_input, &QLineEdit::textChanged, this, &ItemAddField::textChanged);
    restyle();
}

QString ItemAddField::text() const { return m_input->text(); }
QString ItemAddField::markerText() const { return m_marker ? m_marker->text() : QString(); }

void ItemAddField::setShowError(bool showError) {
    if (showError == m_showError)
        return;
    m_showError = showError;
    restyle();
}

void ItemAddField::restyle() {
    m_icon->setColor(m_showError ? red() : m_focused ? m_accent : textTertiary());
    if (m_marker) {
        QPalette pal = m_marker->palette();
        pal.setColor(QPalette::WindowText, m_showError ? red() : textTertiary(0.4));
        m_marker->setPalette(pal);
    }
    update();
}

bool ItemAddField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        restyle();
    }
    return QWidget::eventFilter(watched, event);
}

void ItemAddField::paintEvent(QPaintEvent*) {
    if (!m_focused)
        return;
    QPainter p(this);
    p.fillRect(rect(), ui::withOpacity(m_accent, 0.04));
}

}  // namespace quillmoor::catalogue
