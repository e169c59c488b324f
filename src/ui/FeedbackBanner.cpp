#include "ui/FeedbackBanner.h"

#include "ui/Animations.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Presence.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quillmoor::ui {

FeedbackBanner::FeedbackBanner(bool isError, QWidget* parent)
    : QWidget(parent),
      m_isError(isError),
      m_message(makeLabel(QString(), typeface(12), isError ? red() : green(), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
    m_presence = new Presence(this, PresenceLook{true, 1.0, 0.35, easeInOut()});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    auto* symbol = new SymbolLabel(isError ? u"exclamationmark.circle" : u"checkmark.circle", 13,
                                       isError ? red() : green(), this);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1);
}

void FeedbackBanner::setMessage(const QString& message) { m_message->setText(message); }
QString FeedbackBanner::message() const { return m_message->text(); }
void FeedbackBanner::setShown(bool shown) { m_presence->setShown(shown); }
bool FeedbackBanner::isShown() const { return m_presence->isShown(); }

void FeedbackBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor accent = m_isError ? red() : green();
    fillRounded(p, rect(), 10.0, withOpacity(accent, 0.1), withOpacity(accent, 0.25));
}

}  // namespace quillmoor::ui
