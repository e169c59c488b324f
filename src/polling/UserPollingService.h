#pragma once
// Watches the user accounts every 120 s. The state of an account is "<isRestricted>-<isActive>-<role>"
// (e.g. "false-true-artist"), so a change of name, e-mail or anything else is not reported. All
// users new in one poll share one notice; a changed account gets one notice of its kind; removed
// accounts are counted and listed but not announced. "polling.users.didUpdate" is posted after the
// notices. See ChangePoller for the shared scheme.
//
// Notices:
//   one new user      "New user registered 👤"       "<name> joined as <role>."                     true
//   n ≥ 2 new users   "<n> new users registered 👤"  "A, B, C." / "A, B, C and <n-3> more."          true
//                     both with id "users-new-<seconds since 1970>"
//   restricted        "User restricted 🚫"           "<name> has been restricted."                   false
//   unrestricted      "User unrestricted ✅"         "<name>'s restriction has been lifted."         true
//   deactivated       "User deactivated"             "<name>'s account is now inactive."             false
//   activated         "User activated ✅"            "<name>'s account is now active."               true
//   role changed      "Role changed"                 "<name>: <old role> → <new role>"               true
//                     each with id "user-change-<id>-<seconds since 1970>"
// Notifications:
//   "polling.users.didUpdate" "users" (QList<User>, as fetched), "newUserIDs", "removedUserIDs",
//                             "changedUserIDs" (QStringList)
//   "polling.users.didError"  "error" (APIError or TransportError)

#include "api/UserAPIService.h"
#include "polling/ChangePoller.h"
#include "records/User.h"

#include <QHash>
#include <QList>
#include <QStringView>

#include <optional>

#include <qcoro/qcorotask.h>

namespace quillmoor {

// What the state text of an account holds.
struct UserPollingState {
    bool isRestricted = false;
    bool isActive = false;
    UserType type = UserType::unknown;

    static UserPollingState of(const User& user) { return {user.isRestricted, user.isActive, user.type}; }
    // Read back from a state text; nullopt for a text that is no state text.
    static std::optional<UserPollingState> fromText(QStringView text);
};

// What happened to one account between two polls.
struct UserPollingChangeType {
    enum class Kind { restricted, unrestricted, deactivated, activated, roleChanged };
    Kind kind = Kind::roleChanged;
    UserType from = UserType::unknown;  // roleChanged only
    UserType to = UserType::unknown;    // roleChanged only

    // The first that holds: restriction gained, lifted, activity lost, gained; else the role.
    static UserPollingChangeType between(const UserPollingState& previous, const UserPollingState& current);

    friend bool operator==(const UserPollingChangeType&, const UserPollingChangeType&) = default;
};

class UserPollingService final : public ChangePoller {
    Q_OBJECT
public:
    static constexpr const char* didUpdateNotification = "polling.users.didUpdate";
    static constexpr const char* didFailNotification = "polling.users.didError";
    static constexpr std::chrono::seconds defaultInterval{120};

    explicit UserPollingService(PollerServices services = {}, QObject* parent = nullptr);
    ~UserPollingService() override;

    static UserPollingService& shared();

    // The state text of one account.
    static QString stateText(const User& user);

protected:
    void poll(Ticket ticket) override;

private:
    QCoro::Task<> fetch(Ticket ticket);
    // Posts the notices and the update notification of a non-empty diff; snapshot() still holds the
    // previous states, which are all a change notice needs of the previous poll (no records of it
    // are kept).
    void announceChanges(const QList<User>& users, const SnapshotDiff& diff);
    void notifyNewUsers(const QList<User>& users);
    void notifyUserChange(const User& user, const UserPollingChangeType& change);

    UserAPIService m_userAPIService;  // its own client, base URL the site root
};

}  // namespace quillmoor
