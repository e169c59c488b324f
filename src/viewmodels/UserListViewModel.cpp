#include "viewmodels/UserListViewModel.h"

#include "api/APIError.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/TransportError.h"
#include "platform/Log.h"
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
      m_refreshTrigger(QUuid::createUuid()),
      m_userService(std::move(userService)),
      m_session(&session),
      m_settings(&settings) {
    QTimer::singleShot(0, this, [this] { fetchUsers(); });
}

UserListViewModel::~UserListViewModel() = default;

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
    m_users = std::move(users);
    m_searchKeys.clear();
    m_searchKeys.reserve(m_users.size());
    for (const User& user : std::as_const(m_users))
        m_searchKeys.append({user.name.toCaseFolded(), user.email.toCaseFolded()});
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
    if (m_isLoading)
        co_return;
    QPointer<UserListViewModel> self(this);
    setIsLoading(true);
    setErrorMessage(std::nullopt);

    std::optional<QList<User>> users;
    std::optional<QString> failure;
    QString failureCase;
    try {
        users = co_await m_userService.fetchUsers(this);
    } catch (const APIError& e) {
        failure = e.description();
        failureCase = e.caseText();
    } catch (const TransportError& e) {
        failure = e.description();
        failureCase = e.caseText();
    }
    if (!self)
        co_return;
    if (users) {
        self->setUsers(std::move(*users));
        self->setRefreshTrigger(QUuid::createUuid());
        log::line(QStringLiteral("✅ Fetched %1 users.").arg(self->m_users.size()));
    } else {
        self->setErrorMessage(failure);
        log::line(QStringLiteral("❌ Failed to fetch users: ") + failureCase);
    }
    self->setIsLoading(false);
}

QList<User> UserListViewModel::filteredUsers() const {
    const QString needle = m_searchText.toCaseFolded();
    QList<User> result;
    for (qsizetype i = 0; i < m_users.size(); ++i) {
        const User& user = m_users[i];
        if (!needle.isEmpty() && !m_searchKeys[i].first.contains(needle) && !m_searchKeys[i].second.contains(needle))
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
