/*
 * Shows a warning symbol, the error message wrapped in a fixed 260 px column, and a "Retry" button
 * whose click is passed on as retry(). Each new message fixes the text's height to what its
 * wrapped lines need.
 */
#include "users/ErrorStateView.h"

#include "ui/Symbols.h"
#include "ui/WrappedText.h"
#include "users/CapsuleTextButton.h"
#include "users/UserStyle.h"

#include <QVBoxLayout>

namespace quillmoor::users {

ErrorStateView::ErrorStateView(QWidget* parent)
    : QWidget(parent),
      m_message(new ui::WrappedText(QString(), typeface(13), textSecondary(), 0, Qt::AlignHCenter | Qt::AlignTop, this)),
      m_retry(new CapsuleTextButton(QStringLiteral("Retry"), purple(), this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The symbol never changes, so no member holds it.
    auto* symbol = new ui::SymbolLabel(u"exclamationmark.triangle", 40, red(0.7), this);
    // The message may quote the service: it breaks inside a word that does not fit the column.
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
    m_message->setText(message);
    // With the width fixed, heightForWidth at that width gives the wrapped text's height; fixing
    // it makes the layout reserve exactly those lines.
    m_message->setFixedHeight(m_message->heightForWidth(m_message->width()));
}
QString ErrorStateView::message() const { return m_message->text(); }

}  // namespace quillmoor::users

#include "moc_ErrorStateView.cpp"
