/*
 * Sets up a MessageBanner as a green success strip or a red error strip. It hands showing and
 * hiding to a Presence animation.
 */
#include "ui/FeedbackBanner.h"

#include "ui/Animations.h"
#include "ui/Palette.h"
#include "ui/Presence.h"

namespace quillmoor::ui {

namespace {

MessageBannerLook feedbackLook(bool isError) {
    MessageBannerLook look;
    look.accent = isError ? red() : green();
    look.symbol = isError ? QStringLiteral("exclamationmark.circle") : QStringLiteral("checkmark.circle");
    look.ringOpacity = 0.25;
    look.closeFrame = QSize();
    return look;
}

}  // namespace

FeedbackBanner::FeedbackBanner(bool isError, QWidget* parent)
    : MessageBanner(feedbackLook(isError), parent), m_isError(isError) {
    // Starts hidden, so it appears only through setShown.
    hide();
    m_presence = new Presence(this, PresenceLook{true, 1.0, 0.35, easeInOut()});
}

// Both calls go through the Presence, which holds the shown state and runs the motion.
void FeedbackBanner::setShown(bool shown) { m_presence->setShown(shown); }
bool FeedbackBanner::isShown() const { return m_presence->isShown(); }

}  // namespace quillmoor::ui

#include "moc_FeedbackBanner.cpp"
