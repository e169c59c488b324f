#include "polling/UserPollingService.h"

#include "api/APIError.h"
#include "api/TransportError.h"

#include <QCoreApplication>

#include <exception>

namespace quillmoor {

UserPollingChangeType UserPollingChangeType::between(const User& previous, const User& current) {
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

UserPollingService::UserPollingService(PollerServices services, QObject* parent)
    : ChangePoller(QStringLiteral("[User Polling]"), QStringLiteral(" users."), defaultInterval, FirstPoll::Deferred,
                   std::move(services), parent),
      m_userAPIService(ChangePoller::services().config, &network()) {}

UserPollingService::~UserPollingService() {
    background::disposeLater(std::move(m_users));
}

UserPollingService& UserPollingService::shared() {
    static UserPollingService* poller = [] {
        auto* p = new UserPollingService();
        if (auto* app = QCoreApplication::instance(); app && p->thread() != app->thread())
            p->moveToThread(app->thread());
        return p;
    }();
    return *poller;
}

QString UserPollingService::stateText(const User& user) {
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return flag(user.isRestricted) + u'-' + flag(user.isActive) + u'-' + rawValue(user.type);
}

void UserPollingService::poll(Ticket ticket) {
    fetch(ticket);
}

QCoro::Task<> UserPollingService::fetch(Ticket ticket) {
    QPointer<UserPollingService> self(this);
    std::optional<QList<User>> users;
    FetchFailure failure;
    try {
        QCoro::Task<QList<User>> fetching = m_userAPIService.fetchUsers(runContext());
        users = co_await fetching;
    } catch (...) {
        failure = FetchFailure::from<APIError, TransportError>(std::current_exception());
    }
    if (self)
        self->finishFetch(ticket, std::move(users), failure, didFailNotification, &self->m_users,
                          [](const User& user) { return QString::number(user.id); }, &stateText,
                          [self](const QList<User>& fetched, const SnapshotDiff& diff, const PollSnapshot&,
                                 const QHash<QString, User>& records) { self->announceChanges(fetched, diff, records); });
}

void UserPollingService::forgetSnapshots() {
    background::disposeLater(std::exchange(m_users, emptyTable<User>()));
}

void UserPollingService::announceChanges(const QList<User>& users, const SnapshotDiff& diff,
                                         const QHash<QString, User>& records) {
    if (!diff.added.isEmpty()) {
        QList<User> added;
        for (const QString& id : diff.added)
            added.append(records.value(id));
        notifyNewUsers(added);
    }
    for (const QString& id : diff.changed) {
        const auto previous = m_users->constFind(id);
        const auto now = records.constFind(id);
        if (previous != m_users->constEnd() && now != records.constEnd())
            notifyUserChange(*now, UserPollingChangeType::between(*previous, *now));
    }
    postNotification(QString::fromLatin1(didUpdateNotification),
                     {{QStringLiteral("users"), QVariant::fromValue(users)},
                      {QStringLiteral("newUserIDs"), diff.added},
                      {QStringLiteral("removedUserIDs"), diff.removed},
                      {QStringLiteral("changedUserIDs"), diff.changed}});
}

void UserPollingService::notifyNewUsers(const QList<User>& users) {
    const QString identifier = QStringLiteral("users-new-") + nowSeconds();
    if (users.size() == 1) {
        const User& user = users.first();
        postNotice(QStringLiteral("New user registered 👤"),
                   user.name + QStringLiteral(" joined as ") + rawValue(user.type) + u'.', true, identifier);
        return;
    }
    QStringList names;
    for (qsizetype i = 0; i < users.size() && i < 3; ++i)
        names.append(users[i].name);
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
    bool success = true;
    switch (change.kind) {
    case K::restricted:
        title = QStringLiteral("User restricted 🚫");
        body = user.name + QStringLiteral(" has been restricted.");
        success = false;
        break;
    case K::unrestricted:
        title = QStringLiteral("User unrestricted ✅");
        body = user.name + QStringLiteral("'s restriction has been lifted.");
        break;
    case K::deactivated:
        title = QStringLiteral("User deactivated");
        body = user.name + QStringLiteral("'s account is now inactive.");
        success = false;
        break;
    case K::activated:
        title = QStringLiteral("User activated ✅");
        body = user.name + QStringLiteral("'s account is now active.");
        break;
    case K::roleChanged:
        title = QStringLiteral("Role changed");
        body = user.name + QStringLiteral(": ") + rawValue(change.from) + QStringLiteral(" → ") + rawValue(change.to);
        break;
    }
    postNotice(title, body, success,
               QStringLiteral("user-change-") + QString::number(user.id) + u'-' + nowSeconds());
}

}  // namespace quillmoor
