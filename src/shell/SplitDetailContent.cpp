/*
 * Describes what the detail side of a split view holds: one user or one admin tool. It also
 * decides whether moving to new content may keep the screen already shown.
 */
#include "shell/SplitDetailContent.h"

namespace quillmoor {

SplitDetailContent SplitDetailContent::forUser(const User& user) {
    SplitDetailContent content;
    content.m_kind = Kind::user;
    content.m_user = user;
    return content;
}

SplitDetailContent SplitDetailContent::forTool(AdminTool tool) {
    SplitDetailContent content;
    switch (tool) {
    case AdminTool::orders: content.m_kind = Kind::orders; break;
    case AdminTool::printOnDemand: content.m_kind = Kind::printOnDemand; break;
    case AdminTool::sales: content.m_kind = Kind::sales; break;
    case AdminTool::items: content.m_kind = Kind::items; break;
    }
    return content;
}

bool SplitDetailContent::keepsScreen(const SplitDetailContent& next) const {
    if (m_kind != next.m_kind)
        return false;
    // Both sides must hold a user with the same id; a missing user on either side means a new
    // screen.
    if (m_kind == Kind::user)
        return m_user && next.m_user && m_user->id == next.m_user->id;
    // Tools of the same kind keep their screen.
    return true;
}

}  // namespace quillmoor
