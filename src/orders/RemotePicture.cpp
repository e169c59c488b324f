/*
 * Follows one remote picture's load for its owner and reports through changed and opacityChanged.
 * setUrl raises a generation counter before each request, and the load callback drops any result
 * whose generation is stale, so only the latest address can set the image. A null image ends in
 * the failed phase.
 */
#include "orders/RemotePicture.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/RemoteImage.h"

#include <algorithm>

namespace quillmoor::orders {

namespace {

ui::RemoteImageLoader& loaderOr(ui::RemoteImageLoader* loader) {
    return loader ? *loader : ui::RemoteImageLoader::shared();
}

}  // namespace

RemotePicture::RemotePicture(ui::RemoteImageLoader* loader, double fadeSeconds, QObject* parent)
    : QObject(parent), m_loader(loader), m_fadeSeconds(fadeSeconds), m_fade(new ui::AnimatedValue(1.0, this)) {
    connect(m_fade, &ui::AnimatedValue::valueChanged, this, &RemotePicture::opacityChanged);
}

double RemotePicture::opacity() const { return std::clamp(m_fade->value(), 0.0, 1.0); }

void RemotePicture::setUrl(const std::optional<QUrl>& url) {
    // The same address returns early unless the phase is none. Setting no address again while in
    // none therefore still emits changed.
    if (url == m_url && m_phase != Phase::none)
        return;
    m_url = url;
    m_image = QImage();
    m_fade->setValue(1.0);
    // A result that arrives for an older request sees a different generation and is ignored.
    const int generation = ++m_generation;
    if (!url) {
        m_phase = Phase::none;
        Q_EMIT changed();
        return;
    }
    m_phase = Phase::loading;
    Q_EMIT changed();
    // m_loading is true only while load() runs. This tells a callback made from inside load apart
    // from one that arrives later.
    m_loading = true;
    loaderOr(m_loader).load(*url, this, [this, generation](const QImage& image) {
        if (generation != m_generation)
            return;
        m_image = image;
        m_phase = image.isNull() ? Phase::failed : Phase::loaded;
        // A picture that had to be fetched fades in; one at hand at once just shows (unless every
        // picture fades).
        if (m_phase == Phase::loaded && (!m_loading || m_fadesEveryPicture)) {
            m_fade->setValue(0.0);
            m_fade->animateTo(1.0, m_fadeSeconds, ui::easeIn());
        }
        Q_EMIT changed();
    });
    m_loading = false;
}

}  // namespace quillmoor::orders

#include "moc_RemotePicture.cpp"
