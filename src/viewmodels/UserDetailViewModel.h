#pragma once
// One account on the user detail screen and the two changes an administrator makes there: block or
// unblock, restrict or unrestrict (artists only). Each change shows at once and is sent to the
// service; a refusal or a failure rolls the one flag back. Outcomes reach the screen as
// `successMessage` or `errorMessage`. One instance per shown user; releasing it aborts a pending
// call. Main thread only; every property notifies on every assignment, also when unchanged.

#include "api/RequestSingle.h"
#include "api/ServiceConfig.h"
#include "records/User.h"

#include <QObject>
#include <QString>

#include <optional>

class QNetworkAccessManager;

namespace quillmoor {

class UserDetailViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(quillmoor::User user READ user NOTIFY userChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(std::optional<QString> successMessage READ successMessage NOTIFY successMessageChanged)

public:
    // Calls the service of the shared configuration.
    explicit UserDetailViewModel(User user, QObject* parent = nullptr);
    UserDetailViewModel(User user, const ServiceConfig& config, QNetworkAccessManager* manager = nullptr,
                        QObject* parent = nullptr);
    ~UserDetailViewModel() override;

    // The view model's own copy: later fetches of the list do not change it.
    const User& user() const { return m_user; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<QString>& successMessage() const { return m_successMessage; }

    // true unblocks, false blocks ("blocked_by" "Admin", "reason" "Admin action"). Ignored while a
    // call is pending.
    void setUserActive(bool active);
    // true restricts, false lifts the restriction. Only for artists; ignored while a call is pending.
    void setUserRestricted(bool restricted);

    // The service's copy of this account, from a later fetch of the users list. Normally ignored (the
    // view model keeps its own copy); after a change that failed without an answer from the service
    // (its outcome may be unknown), the next copy is taken as the truth, so the screen does not offer
    // to undo a change the service may have carried out.
    void takeServiceCopy(const User& fromService);

Q_SIGNALS:
    void userChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void successMessageChanged();

private:
    void setUser(const User& user);
    // The roll-back of an optimistic change: puts one flag of the user back to its earlier value.
    void restoreFlag(bool User::*flag, bool previous);
    void setIsLoading(bool value);
    void setErrorMessage(std::optional<QString> value);
    void setSuccessMessage(std::optional<QString> value);

    User m_user;
    bool m_isLoading = false;
    bool m_awaitingServiceCopy = false;  // a change failed without an answer
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    const ServiceConfig m_config;
    QNetworkAccessManager* const m_manager;
    DisposeBag m_disposeBag;  // last: disposed of (aborting a pending call) before the rest goes
};

}  // namespace quillmoor
