/*
 * Resolves the site root, the proxy key and the call bounds, taking the environment first, then
 * the settings, then the built-in defaults. It also applies the single address rule of
 * isFetchableUrl to the site root. load() builds a fresh configuration. setShared() registers its
 * key as a secret and then replaces the process-wide copy that shared() returns; that copy starts
 * as the defaults.
 */
#include "api/ServiceConfig.h"

#include "platform/KnownSecrets.h"
#include "platform/SettingsStore.h"

#include <QHostAddress>

namespace quillmoor {

namespace {
// shared() returns a reference to this object, so a later setShared changes what earlier holders
// of that reference read.
ServiceConfig g_shared{ServiceConfig::defaultSiteRoot(), ServiceConfig::defaultProxyKey()};

QString withoutTrailingSlash(QString text) {
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}
}  // namespace

QUrl ServiceConfig::defaultSiteRoot() { return QUrl(QStringLiteral("https://admin.quillmoor.example")); }

QString ServiceConfig::defaultProxyKey() { return QStringLiteral("qm7Hc2Vx9Lp4Rt8Nw3Kd6Ys1"); }

QString ServiceConfig::siteRootText() const { return withoutTrailingSlash(siteRoot.toString()); }

QString ServiceConfig::apiBaseText() const { return siteRootText() + QStringLiteral("/api"); }

QUrl ServiceConfig::apiBase() const { return QUrl(apiBaseText()); }

QString ServiceConfig::serviceDomain() const { return siteRoot.host(); }

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isFetchableUrl(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return true;
    return scheme == QStringLiteral("http") && isLoopbackHost(url.host());
}

std::optional<QUrl> fetchableUrl(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!isFetchableUrl(url))
        return std::nullopt;
    return url;
}

// The checks repeat those of isFetchableUrl to pick a reason. The last message is reached only by
// a valid plain http address with a host, no user info and a non-loopback host.
std::optional<QString> ServiceConfig::validateSiteRoot(const QUrl& url) {
    if (isFetchableUrl(url))
        return std::nullopt;
    // The address as shown never carries its user info.
    const QString shown = url.toString(QUrl::RemoveUserInfo);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")))
        return QStringLiteral("The service address \"%1\" is not an http or https address.").arg(shown);
    if (!url.userInfo().isEmpty())
        return QStringLiteral("The service address \"%1\" carries a user name or password; give it without them.")
            .arg(shown);
    return QStringLiteral("The service address \"%1\" uses plain http; only https is allowed except on this computer (loopback).")
        .arg(shown);
}

ServiceConfig ServiceConfig::load(const SettingsStore& settings, QString* error) {
    ServiceConfig config{defaultSiteRoot(), defaultProxyKey()};
    const QString envRoot = qEnvironmentVariable("QUILLMOOR_SITE_ROOT");
    const QString envKey = qEnvironmentVariable("QUILLMOOR_PROXY_KEY");
    // An empty environment variable counts as unset. The site root is not checked here; a bad one
    // is still stored and reported only through `error`.
    if (!envRoot.isEmpty())
        config.siteRoot = QUrl(withoutTrailingSlash(envRoot));
    else if (const QString s = settings.value(QStringLiteral("service/siteRoot")).toString(); !s.isEmpty())
        config.siteRoot = QUrl(withoutTrailingSlash(s));
    if (!envKey.isEmpty())
        config.proxyKey = envKey;
    else if (const QString s = settings.value(QStringLiteral("service/proxyKey")).toString(); !s.isEmpty())
        config.proxyKey = s;
    // Registers the key whatever source supplied it.
    platform::rememberSecret(config.proxyKey);  // never to be logged, whatever line it reaches
    // Bounds: whole numbers within sane limits, else the default.
    bool ok = false;
    // toLongLong fails on a missing or non-numeric value, which keeps the default. For example, 90
    // becomes 90000 ms, while 0 or 86401 is ignored.
    const qint64 deadlineSeconds = settings.value(QStringLiteral("service/callDeadlineSeconds")).toLongLong(&ok);
    if (ok && deadlineSeconds >= 1 && deadlineSeconds <= 24 * 60 * 60)
        config.callDeadlineMs = int(deadlineSeconds * 1000);
    const qint64 megabytes = settings.value(QStringLiteral("service/maxImageMegabytes")).toLongLong(&ok);
    // The product is computed as qint64; for example, 25 gives 26214400 bytes.
    if (ok && megabytes >= 1 && megabytes <= 1024)
        config.maxImageBytes = megabytes * 1024 * 1024;
    const qint64 replyMegabytes = settings.value(QStringLiteral("service/maxReplyMegabytes")).toLongLong(&ok);
    if (ok && replyMegabytes >= 1 && replyMegabytes <= 4096)
        config.maxReplyBytes = replyMegabytes * 1024 * 1024;
    // The text is cleared when the root is usable, so a reused string keeps no message from an
    // earlier call.
    if (error) {
        if (auto problem = validateSiteRoot(config.siteRoot))
            *error = *problem;
        else
            error->clear();
    }
    return config;
}

const ServiceConfig& ServiceConfig::shared() { return g_shared; }

void ServiceConfig::setShared(const ServiceConfig& config) {
    // The key is registered before the shared copy is replaced.
    platform::rememberSecret(config.proxyKey);
    g_shared = config;
}

}  // namespace quillmoor
