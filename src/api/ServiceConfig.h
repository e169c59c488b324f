#pragma once
// Where the web service lives and how to reach it. Read once at start from the environment
// (QUILLMOOR_SITE_ROOT, QUILLMOOR_PROXY_KEY), then the settings file ("service/siteRoot",
// "service/proxyKey"), then the built-in defaults.

#include <QString>
#include <QUrl>

#include <optional>

namespace quillmoor {

class SettingsStore;

struct ServiceConfig {
    QUrl siteRoot;     // e.g. https://admin.quillmoor.example (no trailing slash)
    QString proxyKey;  // sent as "X-Proxy-Key" on every service request

    static constexpr int requestTimeoutMs = 60000;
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
    // unusable (not http/https, or plain http to a host that is not loopback).
    static ServiceConfig load(const SettingsStore& settings, QString* error = nullptr);
    // nullopt when usable, else a message for the user.
    static std::optional<QString> validateSiteRoot(const QUrl& url);

    // The process-wide configuration; starts as the built-in defaults until setShared() is called.
    static const ServiceConfig& shared();
    static void setShared(const ServiceConfig& config);
};

// True for http and https addresses, and for http only when the host is a loopback host.
bool isFetchableUrl(const QUrl& url);
bool isLoopbackHost(const QString& host);

}  // namespace quillmoor
