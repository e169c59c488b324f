/*
 * Polls the user list and announces account changes. fetch awaits the body from UserAPIService on
 * the run context. ChangePoller's finishWithBody then decodes it, keys each user by numeric id and
 * by stateText, and diffs the result against the stored snapshot. announceChanges turns added ids
 * into one grouped notice and changed ids into one notice each, parsing the old state text back
 * with UserPollingState::fromText, and then posts the update notification after those notices.
 * UserPollingChangeType::between picks the single change to report when several fields moved.
 */
#include "polling/UserPollingService.h"

#include "api/APIError.h"
#include "api/TransportError.h"
#include "records/UserType.h"
#include "records/WireText.h"

#include <QCoreApplication>

#include <exception>

namespace quillmoor {

// Parses the text that stateText makes, "<restricted>-<active>-<type>"; for example,
// "true-false-<type>" gives a restricted, inactive state. Only the first two dashes split it, so
// the type part may itself contain dashes. A flag other than exactly "true" or "false", fewer than
// two dashes, or an unknown type gives no state.
std::optional<UserPollingState> UserPollingState::fromText(QStringView text) {
    const auto flag = [](QStringView part) -> std::optional<bool> {
        if (part == u"true")
            return true;
        if (part == u"false")
            return false;
        return std::nullopt;
    };
    const qsizetype first = text.indexOf(u'-');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'-', first + 1);
    if (second < 0)
        return std::nullopt;
    const std::optional<bool> restricted = flag(text.left(first));
    const std::optional<bool> active = flag(text.mid(first + 1, second - first - 1));
    const std::optional<UserType> type = fromRaw<UserType>(text.mid(second + 1));
    if (!restricted || !active || !type)
        return std::nullopt;
    return UserPollingState{*restricted, *active, *type};
}

// Reports one change in fixed priority: restriction, then activity, then role. For example, a user
// restricted and deactivated in the same poll yields only restricted. With both flags unchanged it
// reports a role change.
UserPollingChangeType UserPollingChangeType::between(const UserPollingState& previous, const UserPollingState& current) {
    using K = Kind;
    if (!previous.isRestricted && current.isRestricted)
        return {K::restricted};
    if (previous.isRestricted && !current.isRestricted)
        return {K::unrestricted};
    if (previous.isActive && !current.isActive)
        return {K::deactivated};
    if (!previous.isActive && current.isActive)
        return {K::activated};
    return {K::roleChanged, previous.type, current.type};
}

// The user client shares the poller's config and network manager.
UserPollingService::UserPollingService(PollerServices services, QObject* parent)
    : ChangePoller(QStringLiteral("[User Polling]"), QStringLiteral(" users."), defaultInterval, FirstPoll::Deferred,
                   std::move(services), parent),
      m_userAPIService(ChangePoller::services().config, &network()) {}

UserPollingService::~UserPollingService() = default;

UserPollingService& UserPollingService::shared() {
    static UserPollingService* poller = [] {
        auto* p = new UserPollingService();
        if (auto* app = QCoreApplication::instance(); app && p->thread() != app->thread())
            p->moveToThread(app->thread());
        return p;
    }();
    return *poller;
}

// Example: a restricted, active user gives "true-true-" followed by the raw type.
QString UserPollingService::stateText(const User& user) {
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return flag(user.isRestricted) + u'-' + flag(user.isActive) + u'-' + rawValue(user.type);
}

void UserPollingService::poll(Ticket ticket) {
    fetch(ticket);
}

QCoro::Task<> UserPollingService::fetch(Ticket ticket) {
    QPointer<UserPollingService> self(this);
    QByteArray body;
    std::exception_ptr failure;
    // The failure is captured rather than handled in the catch, so reporting it runs after the
    // poller's survival is checked.
    try {
        QCoro::Task<QByteArray> fetching = m_userAPIService.fetchUsersBody(runContext());
        body = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    // If the poller was destroyed during the wait, the result is dropped.
    if (!self)
        co_return;
    if (failure) {
        // Both the API's own errors and transport errors are described for the failure
        // notification.
        const FetchFailure described = FetchFailure::from<APIError, TransportError>(failure);
        self->finishWithFailure(ticket, described.description, didFailNotification, described.error);
        co_return;
    }
    // Decoded on the worker as fetchUsers decodes it (the same records and failures), one account at
    // a time straight from the body: only the identifiers and states outlive the worker's step unless
    // there is something to announce.
    self->finishWithBody<User, APIError, TransportError>(
        ticket, std::move(body),
        [](const QByteArray& data, const std::function<void(User)>& each) { UserAPIService::visitUsers(data, each); },
        didFailNotification, [](const User& user) { return QString::number(user.id); }, &stateText,
        [self](const QList<User>& fetched, const SnapshotDiff& diff, const PollSnapshot&) {
            self->announceChanges(fetched, diff);
        });
}

void UserPollingService::announceChanges(const QList<User>& users, const SnapshotDiff& diff) {
    // The accounts of this poll by identifier (a later one with the same identifier wins).
    QHash<QString, qsizetype> place;
    place.reserve(users.size());
    for (qsizetype i = 0; i < users.size(); ++i)
        place.insert(QString::number(users[i].id), i);
    if (!diff.added.isEmpty()) {
        QList<User> added;
        for (const QString& id : diff.added)
            added.append(users.value(place.value(id, -1)));
        notifyNewUsers(added);
    }
    for (const QString& id : diff.changed) {
        // The stored state text for this id is parsed back; a missing or unparsable text, or an id
        // absent from this poll, sends no notice for it.
        const std::optional<UserPollingState> previous = UserPollingState::fromText(snapshot().states.value(id));
        const qsizetype now = place.value(id, -1);
        if (previous && now >= 0)
            notifyUserChange(users[now], UserPollingChangeType::between(*previous, UserPollingState::of(users[now])));
    }
    // Posted after the notices, carrying the whole fetched list and the diff's three id lists.
    postNotification(QString::fromLatin1(didUpdateNotification),
                     {{QStringLiteral("users"), QVariant::fromValue(users)},
                      {QStringLiteral("newUserIDs"), diff.added},
                      {QStringLiteral("removedUserIDs"), diff.removed},
                      {QStringLiteral("changedUserIDs"), diff.changed}});
}

void UserPollingService::notifyNewUsers(const QList<User>& users) {
    // One identifier for the whole batch, built from the current seconds.
    const QString identifier = QStringLiteral("users-new-") + nowSeconds();
    // Called only with a non-empty list, from announceChanges.
    if (users.size() == 1) {
        const User& user = users.first();
        postNotice(QStringLiteral("New user registered 👤"),
                   wire::isolated(user.name) + QStringLiteral(" joined as ") + rawValue(user.type) + u'.', true, identifier);
        return;
    }
    QStringList names;
    // Example: five users give "A, B, C and 2 more." under the title "5 new users registered 👤";
    // two users give "A, B.".
    for (qsizetype i = 0; i < users.size() && i < 3; ++i)
        names.append(wire::isolated(users[i].name));
    QString body = names.join(QStringLiteral(", "));
    if (users.size() > 3)
        body += QStringLiteral(" and ") + QString::number(users.size() - 3) + QStringLiteral(" more.");
    else
        body += u'.';
    postNotice(QString::number(users.size()) + QStringLiteral(" new users registered 👤"), body, true, identifier);
}

void UserPollingService::notifyUserChange(const User& user, const UserPollingChangeType& change) {
    using K = UserPollingChangeType::Kind;
    QString title;
    QString body;
    // Restriction and deactivation are posted as unsuccessful notices; the other three kinds as
    // successful.
    bool success = true;
    switch (change.kind) {
    case K::restricted:
        title = QStringLiteral("User restricted 🚫");
        body = wire::isolated(user.name) + QStringLiteral(" has been restricted.");
        success = false;
        break;
    case K::unrestricted:
        title = QStringLiteral("User unrestricted ✅");
        body = wire::isolated(user.name) + QStringLiteral("'s restriction has been lifted.");
        break;
    case K::deactivated:
        title = QStringLiteral("User deactivated");
        body = wire::isolated(user.name) + QStringLiteral("'s account is now inactive.");
        success = false;
        break;
    case K::activated:
        title = QStringLiteral("User activated ✅");
        body = wire::isolated(user.name) + QStringLiteral("'s account is now active.");
        break;
    case K::roleChanged:
        title = QStringLiteral("Role changed");
        body = wire::isolated(user.name) + QStringLiteral(": ") + rawValue(change.from) + QStringLiteral(" → ") + rawValue(change.to);
        break;
    }
    // The identifier combines the user id and the current seconds, so changes to different users
    // in one poll get distinct notices.
    postNotice(title, body, success,
               QStringLiteral("user-change-") + QString::number(user.id) + u'-' + nowSeconds());
}

}  // namespace quillmoor

#include "moc_UserPollingService.cpp"
