/*
 * Carries out the two optimistic account changes. Each setter first checks that no call is
 * pending, then writes the new flag into its own copy of the user, marks loading, clears both
 * messages and sends one block or restrict request. The reply handlers run through a guarded
 * pointer, so a reply that arrives after the view model is gone does nothing. A refusal or a
 * failure puts back only the changed flag, through restoreFlag. A transport failure also arms
 * takeServiceCopy, which lets the next copy from the users list replace the local one.
 */
#include "viewmodels/UserDetailViewModel.h"

#include "api/BlockAPIService.h"
#include "api/RestrictAPIService.h"
#include "api/TransportError.h"

#include <QPointer>

namespace quillmoor {

// Delegates with ServiceConfig::shared() and no network access manager of its own.
UserDetailViewModel::UserDetailViewModel(User user, QObject* parent)
    : UserDetailViewModel(std::move(user), ServiceConfig::shared(), nullptr, parent) {}

UserDetailViewModel::UserDetailViewModel(User user, const ServiceConfig& config, QNetworkAccessManager* manager,
                                         QObject* parent)
    : QObject(parent), m_user(std::move(user)), m_config(config), m_manager(manager) {}

UserDetailViewModel::~UserDetailViewModel() = default;

void UserDetailViewModel::setUser(const User& user) {
    m_user = user;
    Q_EMIT userChanged();
}

void UserDetailViewModel::setIsLoading(bool value) {
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void UserDetailViewModel::setErrorMessage(std::optional<QString> value) {
    m_errorMessage = std::move(value);
    Q_EMIT errorMessageChanged();
}

void UserDetailViewModel::setSuccessMessage(std::optional<QString> value) {
    m_successMessage = std::move(value);
    Q_EMIT successMessageChanged();
}

void UserDetailViewModel::setUserActive(bool active) {
    // One change at a time: a second call made before the reply would overwrite `previous`, and
    // its roll-back would restore the first call's optimistic value instead of the real one.
    if (m_isLoading)
        return;
    // Kept for the roll-back. For example, blocking an active user shows isActive false at once,
    // and a refusal turns it back to true.
    const bool previous = m_user.isActive;
    User changed = m_user;
    changed.isActive = active;
    setUser(changed);
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);

    const BlockAPIService service(m_config, m_manager);
    // The id is sent as its decimal text, and both block calls name "Admin" as the one acting.
    const QString userId = QString::number(m_user.id);
    const auto reply = active ? service.unblock(userId, QStringLiteral("Admin"))
                              : service.block(userId, QStringLiteral("Admin"), QStringLiteral("Admin action"));
    // The handlers hold a QPointer, not `this`, so they return without touching anything if the
    // view model was destroyed first.
    QPointer<UserDetailViewModel> self(this);
    reply
        .subscribe(
            [self, previous](BlockResponse response) {
                if (!self)
                    return;
                self->setIsLoading(false);
                if (response.success) {
                    self->setSuccessMessage(response.message.value_or(QStringLiteral("Operation successful")));
                } else {
                    // Only the changed flag is put back; the rest of the user, as it stands at
                    // reply time, is kept.
                    self->restoreFlag(&User::isActive, previous);
                    self->setErrorMessage(response.message.value_or(QStringLiteral("Operation failed")));
                }
            },
            [self, previous](AccountCallFailure failure) {
                if (!self)
                    return;
                self->setIsLoading(false);
                self->restoreFlag(&User::isActive, previous);
                // Only a TransportError leaves the outcome unknown. Any other failure resets the
                // flag to false, so takeServiceCopy stays shut.
                self->m_awaitingServiceCopy = std::holds_alternative<TransportError>(failure);
                self->setErrorMessage(describe(failure));
            })
        .disposed(m_disposeBag);
}

void UserDetailViewModel::takeServiceCopy(const User& fromService) {
    // A copy is accepted only after a transport failure, with no call pending, and for the same
    // id. Taking it clears the flag, so later copies are ignored again.
    if (!m_awaitingServiceCopy || m_isLoading || fromService.id != m_user.id)
        return;
    m_awaitingServiceCopy = false;
    setUser(fromService);
}

void UserDetailViewModel::restoreFlag(bool User::*flag, bool previous) {
    User rolledBack = m_user;
    rolledBack.*flag = previous;
    setUser(rolledBack);
}

void UserDetailViewModel::setUserRestricted(bool restricted) {
    if (m_isLoading)
        return;
    if (m_user.type != UserType::artist)
        return;
    const bool previous = m_user.isRestricted;
    User changed = m_user;
    changed.isRestricted = restricted;
    setUser(changed);
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);

    const RestrictAPIService service(m_config, m_manager);
    const QString userId = QString::number(m_user.id);
    const auto reply = restricted ? service.restrict(userId) : service.unrestrict(userId);
    // The success text depends on the direction. It is captured by value because the handler runs
    // after this call has returned.
    const QString fallback = restricted ? QStringLiteral("User restricted successfully")
                                        : QStringLiteral("User unrestricted successfully");
    QPointer<UserDetailViewModel> self(this);
    reply
        .subscribe(
            [self, previous, fallback](RestrictResponse response) {
                if (!self)
                    return;
                self->setIsLoading(false);
                if (response.success) {
                    self->setSuccessMessage(response.message.value_or(fallback));
                } else {
                    self->restoreFlag(&User::isRestricted, previous);
                    self->setErrorMessage(response.message.value_or(QStringLiteral("Operation failed")));
                }
            },
            [self, previous](AccountCallFailure failure) {
                if (!self)
                    return;
                self->setIsLoading(false);
                self->restoreFlag(&User::isRestricted, previous);
                self->m_awaitingServiceCopy = std::holds_alternative<TransportError>(failure);
                self->setErrorMessage(describe(failure));
            })
        .disposed(m_disposeBag);
}

}  // namespace quillmoor

#include "moc_UserDetailViewModel.cpp"
