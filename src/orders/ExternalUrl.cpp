/*
 * Routes URL opening through a replaceable function kept in a function-local static; while none is
 * set, QDesktopServices opens it.
 */
#include "orders/ExternalUrl.h"

#include <QDesktopServices>

namespace quillmoor::orders {

namespace {

std::function<void(const QUrl&)>& urlOpener() {
    static std::function<void(const QUrl&)> opener;
    return opener;
}

}  // namespace

void openExternalUrl(const QUrl& url) {
    if (urlOpener())
        urlOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

// Passing an empty function restores the desktop default.
void setExternalUrlOpener(std::function<void(const QUrl&)> opener) { urlOpener() = std::move(opener); }

}  // namespace quillmoor::orders
