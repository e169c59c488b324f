#pragma once
// What the main window's detail column shows: a user's details, one of the four tools, or the
// placeholder. Two values are equal when they are the same case and, for users, the users are equal
// field by field. The screen is kept across a change when the case stays and, for users, the id
// stays; anything else builds a new screen (with new state and, for users, a new view model).

#include "records/User.h"
#include "users/AdminTool.h"

#include <optional>

namespace quillmoor {

class SplitDetailContent {
public:
    enum class Kind { user, none, orders, printOnDemand, sales, items };

    SplitDetailContent() = default;
    static SplitDetailContent forUser(const User& user);
    static SplitDetailContent forTool(AdminTool tool);

    Kind kind() const { return m_kind; }
    // The user while the case is `user`; nullopt for every other case (the sidebar's selection).
    const std::optional<User>& user() const { return m_user; }

    // True when going from this to `next` keeps the detail screen that is shown.
    bool keepsScreen(const SplitDetailContent& next) const;

    friend bool operator==(const SplitDetailContent&, const SplitDetailContent&) = default;

private:
    Kind m_kind = Kind::none;
    std::optional<User> m_user;
};

}  // namespace quillmoor
