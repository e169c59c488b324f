#pragma once
// Where the web service lives and how to reach it. Read once at start from the environment
// (QUILLMOOR_SITE_ROOT, QUILLMOOR_PROXY_KEY), then the settings file ("service/siteRoot",
// "service/proxyKey"), then the built-in defaults. The bounds of every call and picture come from the
// settings file alone ("service/callDeadlineSeconds", "service/maxImageMegabytes",
// "service/maxReplyMegabytes"), else their defaults.

#include <QString>
#include <QUrl>

#include <optional>

namespace quillmoor {

class SettingsStore;

struct ServiceConfig {
    QUrl siteRoot;     // e.g. https://admin.quillmoor.example (no trailing slash)
    QString proxyKey;  // sent as "X-Proxy-Key" on every service request
    int requestTimeoutMs = defaultRequestTimeoutMs;  // transfer time-out of every service request (silence)
    // The longest a call may take in all, however steadily its bytes trickle in.
    int callDeadlineMs = defaultCallDeadlineMs;
    // The largest picture this program fetches by address, and the largest file it uploads.
    qint64 maxImageBytes = defaultMaxImageBytes;
    // The largest reply body of a service call (as sent, before decompressing): a longer one is
    // refused at its head, or when it grows past it.
    qint64 maxReplyBytes = defaultMaxReplyBytes;

    static constexpr int defaultRequestTimeoutMs = 60000;
    static constexpr int defaultCallDeadlineMs = 5 * 60 * 1000;
    static constexpr qint64 defaultMaxImageBytes = 25 * 1024 * 1024;
    // Well above the longest list the service sends (50,000 orders are 54 MB).
    static constexpr qint64 defaultMaxReplyBytes = qint64(512) * 1024 * 1024;
    static constexpr const char* backgroundSessionIdentifier = "com.quillmoor.admin.background";

    static QUrl defaultSiteRoot();
    static QString defaultProxyKey();

    // Site root + "/api".
    QUrl apiBase() const;
    // The host name of the site root.
    QString serviceDomain() const;
    // Site root as text without a trailing slash, for building addresses by concatenation.
    QString siteRootText() const;
    QString apiBaseText() const;

    // Reads environment, then settings, then defaults. Returns the error text when the site root is
    // unusable (see isFetchableUrl).
    static ServiceConfig load(const SettingsStore& settings, QString* error = nullptr);
    // nullopt when usable, else a message for the user.
    static std::optional<QString> validateSiteRoot(const QUrl& url);

    // The process-wide configuration; starts as the built-in defaults until setShared() is called.
    static const ServiceConfig& shared();
    static void setShared(const ServiceConfig& config);
};

// The one address rule of every request the program sends: a valid absolute address with a host and
// no user info ("user:pass@host"), either https, or plain http to a loopback host.
bool isFetchableUrl(const QUrl& url);
// `address` parsed strictly; nullopt when it is no address that isFetchableUrl accepts.
std::optional<QUrl> fetchableUrl(const QString& address);
bool isLoopbackHost(const QString& host);

}  // namespace quillmoor
