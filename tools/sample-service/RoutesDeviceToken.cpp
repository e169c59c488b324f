// Push device tokens of the signed-in administrators.
//
//   POST   /api/admin/device-token  {"token": text, "platform": text} → 200 {"message"}; the token is
//                                   kept once in `data.deviceTokens` (a repeated token is not added twice)
//   DELETE /api/admin/device-token  {"token": text}                   → 200 {"message"}, or 404 when the
//                                   token is not registered
// A body without a non-empty "token" text is refused with 400.
#include "SampleService.h"

namespace quillmoor::sample {

namespace {

std::optional<QString> tokenOf(const Request& request) {
    const QJsonValue value = request.jsonBody().value(QStringLiteral("token"));
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

}  // namespace

void registerDeviceTokenRoutes(SampleService& service) {
    service.route("POST", QStringLiteral("/api/admin/device-token"), [](const Request& request, const QStringList&, Data& data) {
        const auto token = tokenOf(request);
        if (!token)
            return Response::error(400, QStringLiteral("token is required"));
        if (!data.deviceTokens.contains(*token))
            data.deviceTokens.append(*token);
        return Response::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Device token registered")}});
    });
    service.route("DELETE", QStringLiteral("/api/admin/device-token"), [](const Request& request, const QStringList&, Data& data) {
        const auto token = tokenOf(request);
        if (!token)
            return Response::error(400, QStringLiteral("token is required"));
        if (data.deviceTokens.removeAll(*token) == 0)
            return Response::error(404, QStringLiteral("Device token not found"));
        return Response::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Device token removed")}});
    });
}

}  // namespace quillmoor::sample
