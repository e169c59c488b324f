#include "orders/RemotePicture.h"

#include "ui/RemoteImage.h"

namespace quillmoor::orders {

namespace {

ui::RemoteImageLoader& loaderOr(ui::RemoteImageLoader* loader) {
    return loader ? *loader : ui::RemoteImageLoader::shared();
}

}  // namespace

RemotePicture::RemotePicture(ui::RemoteImageLoader* loader, QObject* parent) : QObject(parent), m_loader(loader) {}

void RemotePicture::setUrl(const std::optional<QUrl>& url) {
    if (url == m_url && m_phase != Phase::none)
        return;
    m_url = url;
    m_image = QImage();
    const int generation = ++m_generation;
    if (!url) {
        m_phase = Phase::none;
        Q_EMIT changed();
        return;
    }
    m_phase = Phase::loading;
    Q_EMIT changed();
    loaderOr(m_loader).load(*url, this, [this, generation](const QImage& image) {
        if (generation != m_generation)
            return;
        m_image = image;
        m_phase = image.isNull() ? Phase::failed : Phase::loaded;
        Q_EMIT changed();
    });
}

}  // namespace quillmoor::orders
