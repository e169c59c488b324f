/*
 * Builds the screen tests' main window and order view model from the same pieces the program uses.
 * mainWindow makes the users list view model over a user service for `config` and gives the root
 * view a factory for detail view models. orderViewModel fills the order view model's services from
 * `config`, the shared network manager and the given uploads and notices.
 */
#include "MainWindow.h"

#include "api/Http.h"
#include "api/OrderStatusAPI.h"
#include "api/UserAPIService.h"
#include "shell/UserListRootView.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListViewModel.h"

namespace quillmoor::test {

std::unique_ptr<UserListRootView> mainWindow(SessionManager& session, const ServiceConfig& config,
                                             SettingsStore& settings, ui::RemoteImageLoader* images) {
    auto* users = new UserListViewModel(UserAPIService(config), session, settings);
    return std::make_unique<UserListRootView>(
        session, users,
        [config](const User& user, QObject* parent) { return new UserDetailViewModel(user, config, nullptr, parent); },
        images);
}

OrderViewModel* orderViewModel(const ServiceConfig& config, BackgroundSessionManager* uploads,
                               UploadNotificationManager* notices) {
    OrderViewModel::Services services;
    services.config = config;
    services.network = &Http::manager();
    services.statusAPI = OrderStatusAPI(config, uploads, notices);
    return new OrderViewModel(std::move(services));
}

}  // namespace quillmoor::test
