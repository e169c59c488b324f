#pragma once
// State of the users list in the main window's sidebar: the accounts as last fetched, the search
// text and the three filters, the busy flags, and the local sign-out. Lives as long as the main
// window. Main thread only; every property notifies on every assignment, also when unchanged.

#include "api/UserAPIService.h"
#include "records/User.h"
#include "viewmodels/UserIndex.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quillmoor {

class SessionManager;
class SettingsStore;

class UserListViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(quillmoor::UserType selectedUserType READ selectedUserType WRITE setSelectedUserType
                   NOTIFY selectedUserTypeChanged)
    Q_PROPERTY(bool showOnlyActive READ showOnlyActive WRITE setShowOnlyActive NOTIFY showOnlyActiveChanged)
    Q_PROPERTY(bool showOnlyRestricted READ showOnlyRestricted WRITE setShowOnlyRestricted
                   NOTIFY showOnlyRestrictedChanged)
    Q_PROPERTY(QList<quillmoor::User> users READ users NOTIFY usersChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoggingOut READ isLoggingOut NOTIFY isLoggingOutChanged)
    Q_PROPERTY(QUuid refreshTrigger READ refreshTrigger NOTIFY refreshTriggerChanged)

public:
    // With the shared configuration, session and settings.
    explicit UserListViewModel(QObject* parent = nullptr);
    // Starts the first fetch on the next pass of the event loop (construction does not wait).
    UserListViewModel(UserAPIService userService, SessionManager& session, SettingsStore& settings,
                      QObject* parent = nullptr);
    ~UserListViewModel() override;

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    UserType selectedUserType() const { return m_selectedUserType; }
    void setSelectedUserType(UserType type);
    bool showOnlyActive() const { return m_showOnlyActive; }
    void setShowOnlyActive(bool value);
    bool showOnlyRestricted() const { return m_showOnlyRestricted; }
    void setShowOnlyRestricted(bool value);

    // The whole list as last fetched, in the service's order.
    const QList<User>& users() const { return m_index->users(); }
    // The same list prepared for the search and the sidebar (never null); a new object for every
    // new list.
    const std::shared_ptr<const UserIndex>& userIndex() const { return m_index; }
    // Replaces the list whole (public for the demo and tests; the fetch prepares its list on the
    // background worker and hands it over through setUserIndex).
    void setUsers(QList<User> users);
    void setUserIndex(std::shared_ptr<const UserIndex> index);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool isLoading() const { return m_isLoading; }
    bool isLoggingOut() const { return m_isLoggingOut; }
    // Replaced by a new random value after every successful fetch: the list scrolls to its top.
    const QUuid& refreshTrigger() const { return m_refreshTrigger; }

    // Fetches the list. While a fetch runs, a further call returns at once and sends nothing (the
    // running read answers it). Never throws: a failure keeps the old list and sets `errorMessage`.
    QCoro::Task<> fetchUsers();
    // Fetches the list after an account was changed: at once, or, while a fetch runs (its read may
    // have been answered before the change), once more as soon as that read ends, within the same
    // loading period (`isLoading` stays true; the running read's failure is logged, not shown). However
    // many are asked for meanwhile, one read follows. None once signed out or gone with the view model.
    void refetchUsers();

    // `users` after four passes, each keeping order: search (name or e-mail contains the text as
    // typed, ignoring case), role (unless `all`), active only, restricted only.
    QList<User> filteredUsers() const;

    // Local sign-out: clears the session's token, then signs it out, and forgets "authToken" in the
    // settings. A second call before the next pass of the event loop does nothing.
    void logout();

Q_SIGNALS:
    void searchTextChanged();
    void selectedUserTypeChanged();
    void showOnlyActiveChanged();
    void showOnlyRestrictedChanged();
    void usersChanged();
    void errorMessageChanged();
    void isLoadingChanged();
    void isLoggingOutChanged();
    void refreshTriggerChanged();

private:
    void setErrorMessage(std::optional<QString> message);
    void setIsLoading(bool value);
    void setIsLoggingOut(bool value);
    void setRefreshTrigger(const QUuid& value);

    QString m_searchText;
    UserType m_selectedUserType = UserType::all;
    bool m_showOnlyActive = false;
    bool m_showOnlyRestricted = false;
    std::shared_ptr<const UserIndex> m_index;  // the list replaced is freed on the worker
    std::optional<QString> m_errorMessage;
    bool m_isLoading = false;
    bool m_isLoggingOut = false;
    QUuid m_refreshTrigger;
    bool m_refetchWaits = false;  // a refetch asked for while a read ran

    const UserAPIService m_userService;
    SessionManager* const m_session;
    SettingsStore* const m_settings;
};

}  // namespace quillmoor
