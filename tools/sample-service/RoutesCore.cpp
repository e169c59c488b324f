#include "SampleService.h"

namespace quillmoor::sample {

void registerPictureTestingRoutes(SampleService& service);  // RoutesPictures.cpp

// Uploaded and sample images, served without the proxy key as the site would.
void registerCoreRoutes(SampleService& service) {
    registerPictureTestingRoutes(service);
    // Test aid: "/uploads/testing/redirect?to=<address>" answers 302 to that address.
    service.route("GET", QStringLiteral("/uploads/testing/redirect"), [](const Request& request, const QStringList&, Data&) {
        Response response = Response::empty(302);
        response.headers.append({"Location", QUrl(request.query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded)).toEncoded()});
        return response;
    });
    service.route("GET", QStringLiteral("/uploads/{*}"), [](const Request& request, const QStringList&, Data& data) {
        const auto it = data.files.constFind(request.path);
        if (it == data.files.constEnd())
            return Response::error(404, QStringLiteral("File not found"));
        return Response::raw(200, *it, data.fileTypes.value(request.path, "application/octet-stream"));
    });
}

}  // namespace quillmoor::sample
