#include "SampleImage.h"
#include "SampleService.h"

namespace quillmoor::sample {

namespace {
constexpr int kDefaultSide = 300;
constexpr int kLargestSide = 4096;
}  // namespace

// Test aid: "/uploads/testing/picture/<name>.png?side=N" answers a PNG of N × N pixels (300 by default,
// at most 4096) made when asked, its colours taken from its path: as many different pictures as there
// are names, e.g. an avatar of its own for each of 10,000 users, none of them held by the service.
// Registered ahead of the stored files.
void registerPictureTestingRoutes(SampleService& service) {
    service.route("GET", QStringLiteral("/uploads/testing/picture/{}"), [](const Request& request, const QStringList&, Data&) {
        bool ok = false;
        int side = request.query.queryItemValue(QStringLiteral("side")).toInt(&ok);
        if (!ok)
            side = kDefaultSide;
        if (side < 1 || side > kLargestSide)
            return Response::error(400, QStringLiteral("Invalid side"));
        return Response::raw(200, makeSamplePng(request.path, side, side), "image/png");
    });
}

}  // namespace quillmoor::sample
