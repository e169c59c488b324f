#pragma once
// What the screens are built with in tests: the sample service with its sample data and the services
// and view models read from it (`Services`), and shell services that do nothing (`QuietServices`).

#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "api/BackgroundSessionManager.h"
#include "api/ItemAPIService.h"
#include "api/PrintondemandAPIService.h"
#include "api/UploadNotificationManager.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "shell/ShellServices.h"
#include "ui/RemoteImage.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <memory>

namespace quillmoor::test {

struct ScreenServices {
    SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager uploads;
    ui::RemoteImageLoader images;
    ItemAPIService items{fx.config(), &notices, &uploads};
    ItemViewModel itemVm{&items};
    PrintondemandAPIService pod{fx.config(), &notices, &uploads};
    PrintondemandViewModel podVm{&pod};
    std::unique_ptr<OrderViewModel> orderVm{orderViewModel(fx.config(), &uploads, &notices)};
};

class QuietServices final : public ShellServices {
public:
    void setNotificationDelegate() override {}
    void requestNotificationPermission() override {}
    void clearBadge() override {}
    void registerForRemoteNotifications() override {}
    void unregisterDeviceToken() override {}
    void registerDeviceToken(const QByteArray&) override {}
    void handleRegistrationError(const QString&) override {}
    void handleRemoteNotification(const QVariantMap&) override {}
    void startPoller(Poller) override {}
    void stopPoller(Poller) override {}
    void clearPollerSnapshots(Poller) override {}
};

}  // namespace quillmoor::test
