#pragma once
// Opening an address outside the program (the default browser). Tests replace the opener.

#include <QUrl>

#include <functional>

namespace quillmoor::orders {

void openExternalUrl(const QUrl& url);
void setExternalUrlOpener(std::function<void(const QUrl&)> opener);

}  // namespace quillmoor::orders
