#pragma once
// The Sales page on a window of its own, against the sample service and its sample data with the
// clock held at `now`: its view model made as the main window makes it, with a print-on-demand
// service of its own.

#include "AnimationTime.h"
#include "SampleServiceFixture.h"
#include "api/PrintondemandAPIService.h"
#include "dashboard/SalesDashboardView.h"
#include "platform/Clock.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QDateTime>
#include <QTest>

#include <memory>

namespace quillmoor::test {

struct SalesPage {
    explicit SalesPage(const QDateTime& now) : fx(options(now)), clock(std::make_shared<FixedClock>(now)) {}

    static sample::SampleService::Options options(const QDateTime& now) {
        sample::SampleService::Options o;
        o.now = now;
        return o;
    }

    // Both loads have answered and the loading overlay has gone. The loads hop between the service's
    // thread, the main thread and the worker (which runs behind the others): on a machine loaded far
    // past its cores each hop waits for a core, and the page took 11 s of the wall clock for 0.1 s of
    // processor time at load 60. So the wait is counted in processor time.
    bool loaded() {
        return waitForWork([&] { return !view->viewModel().isLoading() && !view->viewModel().podIsLoading(); }, 15000) &&
               stepUntil([&] { return !view->loadingOverlay(); }, 5000);
    }

    SampleServiceFixture fx;
    std::shared_ptr<FixedClock> clock;
    std::unique_ptr<PrintondemandAPIService> pod = std::make_unique<PrintondemandAPIService>(fx.config());
    std::unique_ptr<dashboard::SalesDashboardView> view =
        std::make_unique<dashboard::SalesDashboardView>(new SalesDashboardViewModel(fx.config(), pod.get(), clock), clock);
};

}  // namespace quillmoor::test
