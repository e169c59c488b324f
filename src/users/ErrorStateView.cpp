#include "users/ErrorStateView.h"

#include "records/WireText.h"
#include "ui/Labels.h"
#include "ui/Symbols.h"
#include "users/CapsuleTextButton.h"
#include "users/UserStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quillmoor::users {

using ui::makeLabel;

ErrorStateView::ErrorStateView(QWidget* parent)
    : QWidget(parent),
      m_message(makeLabel(QString(), typeface(13), textSecondary(), this)),
      m_retry(new CapsuleTextButton(QStringLiteral("Retry"), purple(), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* symbol = new ui::SymbolLabel(u"exclamationmark.triangle", 40, red(0.7), this);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setFixedWidth(260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 60, 16, 60);
    layout->setSpacing(16);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(m_message, 0, Qt::AlignHCenter);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_retry, &QAbstractButton::clicked, this, &ErrorStateView::retry);
}

void ErrorStateView::setMessage(const QString& message) {
    m_message->setText(wire::isolated(message));
    m_message->setFixedHeight(m_message->heightForWidth(m_message->width()));
}
QString ErrorStateView::message() const { return m_message->text(); }

}  // namespace quillmoor::users
