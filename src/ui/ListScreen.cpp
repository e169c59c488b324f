#include "ui/ListScreen.h"

#include "ui/KeyboardFocus.h"
#include "ui/Labels.h"
#include "ui/PaintCache.h"
#include "ui/PaintedList.h"
#include "ui/Palette.h"
#include "ui/Presence.h"
#include "ui/RefreshSpin.h"
#include "ui/Reveal.h"
#include "ui/Spinner.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TintedBox.h"
#include "ui/WrappedText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace {

const Spring kEntrance{0.5, 0.8};
// The strip and the banner come in from the top edge while fading in, and leave the same way.
const PresenceLook kFromTop{true, 1.0, 0.2, easeInOut()};

QVBoxLayout* slot() {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

ListScreen::ListScreen(const Look& look, QWidget* parent)
    : QWidget(parent), m_look(look), m_reveal(new Reveal(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    QWidget* header = buildHeader();
    m_column->addWidget(header);
    m_searchSlot = slot();
    m_column->addLayout(m_searchSlot);
    m_chipsSlot = slot();
    m_column->addLayout(m_chipsSlot);

    // The "Refreshing…" strip over rows being reloaded.
    m_strip = new QWidget(this);
    auto* stripRoom = new QVBoxLayout(m_strip);
    stripRoom->setContentsMargins(0, 0, 0, m_look.stripGap);
    stripRoom->addWidget(makeRefreshingStrip(withOpacity(m_look.accent, 0.06), m_look.accent, m_look.stripSpinner, m_strip));
    m_strip->hide();
    // The error banner: a plain red one until the screen gives its own.
    m_bannerHost = new QWidget(this);
    auto* bannerRoom = new QVBoxLayout(m_bannerHost);
    bannerRoom->setContentsMargins(m_look.bannerMargins);
    auto* banner = new TintedBox(red(0.1), red(0.3), 10, m_bannerHost);
    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(16, 8, 16, 8);
    bannerRow->setSpacing(8);
    bannerRow->addWidget(new SymbolLabel(u"exclamationmark.circle.fill", 13, red(), banner), 0, Qt::AlignTop);
    // Its message may quote the service: it wraps inside a word rather than widen the screen.
    auto* bannerText = new WrappedText(QString(), typeface(12), red(), 0, Qt::AlignLeft | Qt::AlignVCenter, banner);
    bannerRow->addWidget(bannerText, 1);
    bannerRoom->addWidget(banner);
    m_banner = banner;
    m_setBannerText = [bannerText](const QString& text) { bannerText->setText(text); };
    m_bannerHost->hide();
    if (m_look.bannerAboveStrip) {
        m_column->addWidget(m_bannerHost);
        m_column->addWidget(m_strip);
    } else {
        m_column->addWidget(m_strip);
        m_column->addWidget(m_bannerHost);
    }
    m_stripPresence = new Presence(m_strip, kFromTop);
    m_bannerPresence = new Presence(m_bannerHost, kFromTop);

    m_pages = new QStackedWidget(this);
    m_firstLoad = makeStatePage(0, {new Spinner(nullptr, 24, m_look.accent)});
    m_pages->addWidget(m_firstLoad);
    m_column->addWidget(m_pages, 1);

    m_reveal->add(header, {0.02, -8.0, 1.0});
}

ListScreen::~ListScreen() = default;

QWidget* ListScreen::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(makeLabel(m_look.title, typeface(22, QFont::Bold), textPrimary(), header));
    m_count = makeLabel(QString(), typeface(12), textTertiary(), header);
    titles->addWidget(m_count);
    row->addLayout(titles);
    row->addStretch(1);
    m_refresh = new SymbolButton(QStringLiteral("arrow.clockwise"), 13, textSecondary(), QSize(34, 34), header);
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    m_spin = new RefreshSpin(m_refresh, {m_look.accent, true, false});
    row->addWidget(m_refresh, 0, m_look.headerButtons);
    connect(m_refresh, &QAbstractButton::clicked, this, &ListScreen::refreshClicked);
    m_headerRow = row;
    return header;
}

void ListScreen::addToolbarButton(QWidget* button) {
    if (!m_toolbar) {
        auto* bar = new QWidget(this);
        m_toolbar = new QHBoxLayout(bar);
        m_toolbar->setContentsMargins(16, 12, 16, 0);
        m_toolbar->setSpacing(8);
        m_toolbar->addStretch(1);
        m_column->insertWidget(0, bar);
    }
    button->setParent(m_toolbar->parentWidget());
    m_toolbar->insertWidget(m_toolbar->count() - 1, button);
    // The toolbar stands above the header: its buttons come before the header's in the Tab chain (made
    // after them, they would otherwise come last). Qt orders only widgets that take the focus: the
    // button goes after the last such widget before the refresh button.
    QWidget* before = m_refresh->previousInFocusChain();
    while (before && before != m_refresh && (before == button || before->focusPolicy() == Qt::NoFocus))
        before = before->previousInFocusChain();
    if (before && before != m_refresh)
        QWidget::setTabOrder(before, button);
}

void ListScreen::addHeaderButton(QWidget* button) {
    button->setParent(m_refresh->parentWidget());
    m_headerRow->addWidget(button, 0, m_look.headerButtons);
}

SearchField* ListScreen::addSearch(const SearchField::Look& look) {
    m_search = new SearchField(look, this);
    m_searchSlot->addWidget(m_search);
    m_reveal->add(m_search, {0.06, 0.0, 1.0});
    return m_search;
}

ChipsBand* ListScreen::addChips(const ChipsBand::Look& look) {
    auto* band = new ChipsBand(look, this);
    m_chipsSlot->addWidget(band);
    m_reveal->add(band, {0.09, 0.0, 1.0});
    return band;
}

void ListScreen::addUnderChips(QWidget* widget) {
    widget->setParent(this);
    m_chipsSlot->addWidget(widget);
}

void ListScreen::setErrorBanner(QWidget* banner, std::function<void(const QString&)> setText) {
    delete m_banner;
    m_banner = banner;
    banner->setParent(m_bannerHost);
    m_bannerHost->layout()->addWidget(banner);
    m_setBannerText = std::move(setText);
}

void ListScreen::setContentPages(QWidget* empty, QWidget* noMatch, PaintedList* list) {
    m_empty = empty;
    m_noMatch = noMatch;
    m_list = list;
    for (QWidget* page : {empty, noMatch, static_cast<QWidget*>(list)})
        if (m_pages->indexOf(page) < 0)
            m_pages->addWidget(page);
    // The rows are the screen's page: the keys that no control takes (the search field's Up, Down and
    // page keys) scroll them.
    setKeyPage(this, list);
    setContent(m_content);
}

QWidget* ListScreen::makeStatePage(int spacing, const QList<QWidget*>& parts) {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(spacing);
    for (QWidget* part : parts) {
        part->setParent(page);
        // A wrapping label takes the full width (and centres its lines); the rest sit centred.
        auto* label = qobject_cast<QLabel*>(part);
        if (label && label->wordWrap())
            inner->addWidget(part);
        else
            inner->addWidget(part, 0, Qt::AlignHCenter);
    }
    column->addLayout(inner);
    column->addStretch(1);
    return page;
}

QString ListScreen::countText() const { return m_count->text(); }

QAbstractButton* ListScreen::refreshButton() const { return m_refresh; }

QLineEdit* ListScreen::searchField() const { return m_search ? m_search->lineEdit() : nullptr; }

void ListScreen::setCountText(const QString& text) { m_count->setText(text); }

void ListScreen::setContent(ListContent content) {
    m_content = content;
    QWidget* page = nullptr;
    switch (content) {
    case ListContent::loading: page = m_firstLoad; break;
    case ListContent::empty: page = m_empty; break;
    case ListContent::noMatch: page = m_noMatch; break;
    case ListContent::list: page = m_list; break;
    }
    if (page)
        m_pages->setCurrentWidget(page);
}

void ListScreen::setLoading(bool loading, bool hasRows) {
    // Any load that ends stops the refresh spin.
    if (m_loading && !loading)
        setRefreshing(false);
    // The strip tells that rows on screen are being reloaded: a load that began with none (the first
    // one) never shows it, also once its rows have arrived and only the load's own end is yet to come,
    // which would show the strip for an instant and take its room away again under the rows.
    if (loading && !m_loading)
        m_loadBeganWithRows = hasRows;
    m_loading = loading;
    m_stripPresence->setShown(loading && hasRows && m_loadBeganWithRows);
    if (m_list)
        m_list->setDimmed(loading && m_loadBeganWithRows);
}

void ListScreen::showError(const std::optional<QString>& message) {
    if (message) {
        m_errorMessage = *message;
        if (m_setBannerText)
            m_setBannerText(*message);
    }
    m_bannerPresence->setShown(message.has_value());
}

void ListScreen::setRefreshing(bool refreshing) {
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    m_spin->setSpinning(refreshing);
}

bool ListScreen::beginRefresh() {
    if (m_refreshing)
        return false;
    setRefreshing(true);
    return true;
}

QCoro::Task<> ListScreen::runLoad(std::function<QCoro::Task<>()> load, bool guarded) {
    if (guarded && m_refreshing)
        co_return;
    QPointer<ListScreen> self(this);
    setRefreshing(true);
    // Awaited as a named task: g++ 12 destroys a temporary awaitable twice.
    QCoro::Task<> loading = load();
    co_await loading;
    if (self)
        setRefreshing(false);
}

void ListScreen::appearing(bool) {}

void ListScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    const bool first = !m_appeared;
    if (first) {
        m_appeared = true;
        QTimer::singleShot(0, this, [this] {
            m_reveal->start(kEntrance);
            if (m_list)
                m_list->startEntrance();
        });
    }
    appearing(first);
}

void ListScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_backdrop = QImage();
    m_backdropPixels = QSize();
}

void ListScreen::paintEvent(QPaintEvent* event) {
    // The backdrop is the same on every frame: painted once for the size, then copied where asked.
    // A see-through list repaints the part under it on every scrolled frame, and filling it again
    // (a gradient over most of the window) was a good part of each frame.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(std::max(1, int(std::lround(width() * ratio))), std::max(1, int(std::lround(height() * ratio))));
    const QRgb base = background().rgba();
    if (m_backdropPixels != pixels || !qFuzzyCompare(m_backdropRatio, ratio) || m_backdropBase != base) {
        m_backdropPixels = pixels;
        m_backdropRatio = ratio;
        m_backdrop = QImage(pixels, qAlpha(base) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        m_backdrop.setDevicePixelRatio(ratio);
        m_backdrop.fill(Qt::transparent);
        m_backdropBase = base;
        {
            QPainter picture(&m_backdrop);
            paintBackdrop(picture);
        }
        keepBackdropAboveItsPlainPart();
    }
    QPainter painter(this);
    if (!m_backdrop.isNull())
        blitExposed(painter, m_backdrop, QPointF(0, 0));
    if (!m_backdropRest)
        return;
    // The plain part one rectangle at a time: a fill under a rectangular clip stays a plain one.
    const QRect plain(0, m_backdrop.height(), width(), height() - m_backdrop.height());
    for (const QRect& r : event->region()) {
        if (const QRect below = r.intersected(plain); !below.isEmpty())
            painter.fillRect(below, QColor::fromRgba(*m_backdropRest));
    }
}

void ListScreen::keepBackdropAboveItsPlainPart() {
    // Below its glow a backdrop is one colour: the picture keeps only what lies above, and the rest
    // is filled (megabytes less for as long as the screen shows).
    m_backdropRest.reset();
    if (m_backdrop.isNull() || !qFuzzyCompare(m_backdrop.devicePixelRatio(), 1.0) || m_backdrop.format() != QImage::Format_RGB32)
        return;
    const int w = m_backdrop.width();
    const QRgb rest = reinterpret_cast<const QRgb*>(m_backdrop.constScanLine(m_backdrop.height() - 1))[0];
    int plainFrom = m_backdrop.height();
    while (plainFrom > 0) {
        const auto* line = reinterpret_cast<const QRgb*>(m_backdrop.constScanLine(plainFrom - 1));
        if (!std::all_of(line, line + w, [rest](QRgb c) { return c == rest; }))
            break;
        --plainFrom;
    }
    if (plainFrom == m_backdrop.height())
        return;
    m_backdropRest = rest;
    m_backdrop = plainFrom > 0 ? m_backdrop.copy(0, 0, w, plainFrom) : QImage();
}

void ListScreen::paintBackdrop(QPainter& painter) {
    painter.fillRect(rect(), background());
    QRadialGradient glow(QPointF(width() / 2.0, 0), m_look.glowRadius);
    glow.setColorAt(0, withOpacity(m_look.accent, m_look.glowOpacity));
    glow.setColorAt(1, withOpacity(m_look.accent, 0.0));
    painter.fillRect(rect(), glow);
}

}  // namespace quillmoor::ui

#include "moc_ListScreen.cpp"
