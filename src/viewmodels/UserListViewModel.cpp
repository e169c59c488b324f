/*
 * Holds the users sidebar state and runs its fetch and sign-out. Each setter stores its value and
 * emits unconditionally. fetchUsers is a coroutine: it reads the list from the service, builds a
 * UserIndex on the background worker and swaps it in through setUserIndex, which passes the
 * replaced index to background::disposeLater. refetchUsers either starts a fetch or sets
 * m_refetchWaits so that the running loop reads again. filteredUsers combines the index's search
 * flags with the role and status filters. A QPointer guards every step that follows a suspension.
 */
#include "viewmodels/UserListViewModel.h"

#include "api/APIError.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/TransportError.h"
#include "platform/BackgroundWorker.h"
#include "platform/Log.h"
#include "platform/WorkerTask.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace quillmoor {

UserListViewModel::UserListViewModel(QObject* parent)
    : UserListViewModel(UserAPIService(ServiceConfig::shared()), SessionManager::shared(), SettingsStore::shared(),
                        parent) {}

UserListViewModel::UserListViewModel(UserAPIService userService, SessionManager& session, SettingsStore& settings,
                                     QObject* parent)
    : QObject(parent),
      m_index(std::make_shared<const UserIndex>()),
      m_refreshTrigger(QUuid::createUuid()),
      m_userService(std::move(userService)),
      m_session(&session),
      m_settings(&settings) {
    // The first fetch is queued, so the constructor returns before any request is sent. The single
    // shot is bound to `this`, so it is dropped if the view model is destroyed first.
    QTimer::singleShot(0, this, [this] { fetchUsers(); });
}

UserListViewModel::~UserListViewModel() {
    background::disposeLater(std::move(m_index));
}

void UserListViewModel::setSearchText(const QString& text) {
    m_searchText = text;
    Q_EMIT searchTextChanged();
}

void UserListViewModel::setSelectedUserType(UserType type) {
    m_selectedUserType = type;
    Q_EMIT selectedUserTypeChanged();
}

void UserListViewModel::setShowOnlyActive(bool value) {
    m_showOnlyActive = value;
    Q_EMIT showOnlyActiveChanged();
}

void UserListViewModel::setShowOnlyRestricted(bool value) {
    m_showOnlyRestricted = value;
    Q_EMIT showOnlyRestrictedChanged();
}

void UserListViewModel::setUsers(QList<User> users) {
    setUserIndex(std::make_shared<const UserIndex>(std::move(users)));
}

void UserListViewModel::setUserIndex(std::shared_ptr<const UserIndex> index) {
    // exchange installs the new index before the old one is handed off, so users() never reads a
    // released list. usersChanged fires even when the same pointer is passed.
    background::disposeLater(std::exchange(m_index, std::move(index)));
    Q_EMIT usersChanged();
}

void UserListViewModel::setErrorMessage(std::optional<QString> message) {
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void UserListViewModel::setIsLoading(bool value) {
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void UserListViewModel::setIsLoggingOut(bool value) {
    m_isLoggingOut = value;
    Q_EMIT isLoggingOutChanged();
}

void UserListViewModel::setRefreshTrigger(const QUuid& value) {
    m_refreshTrigger = value;
    Q_EMIT refreshTriggerChanged();
}

QCoro::Task<> UserListViewModel::fetchUsers() {
    // A second call while loading does nothing; refetchUsers depends on this and sets
    // m_refetchWaits instead.
    if (m_isLoading)
        co_return;
    QPointer<UserListViewModel> self(this);
    setIsLoading(true);
    setErrorMessage(std::nullopt);

    bool again = true;
    while (again) {
        // Cleared at the start of each pass, so only requests made during this read cause another
        // one.
        self->m_refetchWaits = false;
        std::optional<QList<User>> users;
        std::optional<QString> failure;
        QString failureCase;
        try {
            users = co_await self->m_userService.fetchUsers(self, background::Urgency::userWaits);
        } catch (const APIError& e) {
            failure = e.description();
            failureCase = e.caseText();
        } catch (const TransportError& e) {
            failure = e.description();
            failureCase = e.caseText();
        }
        // The view model may have been destroyed while the read was suspended; members are touched
        // only after this check.
        if (!self)
            co_return;
        if (users) {
            // Folded, sorted and grouped on the worker.
            auto indexing = background::onWorker(
                background::Urgency::userWaits,
                [users = std::move(*users)]() mutable { return std::make_shared<const UserIndex>(std::move(users)); });
            std::shared_ptr<const UserIndex> index = co_await indexing;
            if (!self)
                co_return;
            self->setUserIndex(std::move(index));
            self->setRefreshTrigger(QUuid::createUuid());
            log::line(QStringLiteral("✅ Fetched %1 users.").arg(self->users().size()));
        } else {
            log::line(QStringLiteral("❌ Failed to fetch users: ") + failureCase);
        }
        // A refetch asked for while this read ran reads again now: the read may have been answered
        // before the change it was asked for.
        again = self->m_refetchWaits && self->m_session->isLoggedIn();
        if (!users && !again)
            self->setErrorMessage(failure);
    }
    self->m_refetchWaits = false;
    self->setIsLoading(false);
}

void UserListViewModel::refetchUsers() {
    if (m_isLoading) {
        m_refetchWaits = true;
        return;
    }
    fetchUsers();
}

QList<User> UserListViewModel::filteredUsers() const {
    const QList<User>& users = m_index->users();
    // One flag per user, in list order, indexed by the same position as users.
    const std::vector<char> found = m_index->matching(m_searchText);
    QList<User> result;
    for (qsizetype i = 0; i < users.size(); ++i) {
        const User& user = users[i];
        if (!found[size_t(i)])
            continue;
        if (m_selectedUserType != UserType::all && user.type != m_selectedUserType)
            continue;
        if (m_showOnlyActive && !user.isActive)
            continue;
        if (m_showOnlyRestricted && !user.isRestricted)
            continue;
        result.append(user);
    }
    return result;
}

void UserListViewModel::logout() {
    if (m_isLoggingOut)
        return;
    setIsLoggingOut(true);
    QPointer<UserListViewModel> self(this);
    SessionManager* session = m_session;
    SettingsStore* settings = m_settings;
    // Whoever watches `isLoggedIn` may tear down the window that owns this view model.
    session->setToken(std::nullopt);
    session->setIsLoggedIn(false);
    settings->remove(QStringLiteral("authToken"));
    // Queued on the application object rather than on this one, so the log line still runs if the
    // view model is gone. isLoggingOut stays true until that event runs, which is what turns a
    // second logout into a no-op.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
            if (self)
                self->setIsLoggingOut(false);
            log::line(QStringLiteral("✅ Logout success."));
        },
        Qt::QueuedConnection);
}

}  // namespace quillmoor

#include "moc_UserListViewModel.cpp"
