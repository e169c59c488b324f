/*
 * Builds the user detail screen once from the view model's user: a scrolling column with a header
 * (avatar, name, role badge, status pill, stat strip) and up to three cards (contact, artist
 * profile, account controls), with a close button floating on top. Which sections exist is decided
 * by the user's type at build time; after that, refresh() updates only the status pill, the
 * switches, the "Updating…" row and the two banners whenever the view model signals a change. A
 * switch click calls the view model, then awaitOutcome() and refetchAfterReply() either act at
 * once or set a pending flag while the view model is loading. changeSettled(), run on each loading
 * change, clears those flags, scrolls the outcome banner into view and calls the host's onUpdate.
 * The view takes ownership of the view model by reparenting it.
 */
#include "users/UserDetailView.h"

#include "records/WireText.h"
#include "ui/Blur.h"
#include "ui/DropShadow.h"
#include "ui/FeedbackBanner.h"
#include "ui/KeyboardFocus.h"
#include "ui/Labels.h"
#include "ui/ProCard.h"
#include "ui/RemoteImage.h"
#include "ui/Reveal.h"
#include "ui/RowDivider.h"
#include "ui/Spinner.h"
#include "ui/StatPill.h"
#include "ui/Switch.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"
#include "users/ProInfoRow.h"
#include "users/ProToggleRow.h"
#include "users/RoleBadge.h"
#include "users/UserRowPainter.h"
#include "users/UserStyle.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListLogic.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScrollArea>
#include <QTimer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor {

using namespace users;

// What the screen shows ---------------------------------------------------------------------------

namespace userdetail {

// The placeholder shown wherever an optional value is absent, in info rows and stat pills alike.
QString missingText() { return QStringLiteral("\u2014"); }

// An absent value becomes the placeholder; a present but empty string is shown as it is.
QString orMissing(const std::optional<QString>& text) { return text ? *text : missingText(); }

// Only an absent list gives the placeholder; an empty list joins to an empty string. Two skills,
// say "Ink" and "Oil", become "Ink · Oil", each wrapped by wire::isolated before joining.
QString skillsText(const std::optional<QStringList>& skills) {
    if (!skills)
        return missingText();
    // Each skill isolated: one skill's direction never reorders its neighbours.
    QStringList shown;
    shown.reserve(skills->size());
    for (const QString& skill : *skills)
        shown.append(wire::isolated(skill));
    return shown.join(QStringLiteral(" \u00B7 "));
}

// These two tests decide which sections build() creates: artists get the bio, artist card and
// restrict switch, and admins get no status pill and no controls card.
bool isArtist(const User& user) { return user.type == UserType::artist; }
bool isAdmin(const User& user) { return user.type == UserType::admin; }

// Every type other than artist, admin included, shows "User" with the person icon.
QString roleStatValue(const User& user) { return isArtist(user) ? QStringLiteral("Artist") : QStringLiteral("User"); }
QString roleStatIcon(const User& user) { return isArtist(user) ? QStringLiteral("paintbrush") : QStringLiteral("person"); }
QString statusText(const User& user) { return user.isActive ? QStringLiteral("Active") : QStringLiteral("Blocked"); }

// Both descriptions follow the stored flags, so after a change they update only when refresh()
// runs with the new user.
QString blockDescription(const User& user) {
    return user.isActive ? QStringLiteral("User can access the platform") : QStringLiteral("User is currently blocked");
}

QString restrictDescription(const User& user) {
    return user.isRestricted ? QStringLiteral("Content is currently restricted")
                             : QStringLiteral("Content is publicly visible");
}

}  // namespace userdetail

namespace {

// The name's full point size; kPictureSide gives the avatar shadow's radius (half of it, 52), and
// the name may shrink to 75 % of full size.
constexpr double kNameSize = 26.0;
constexpr double kPictureSide = 104.0;
constexpr double kNameMinimumScale = 0.75;
// One spring is shared by the header and card reveals in showEvent().
const ui::Spring kRevealSpring{0.55, 0.8};

using ui::makeLabel;

// The "Active"/"Blocked" capsule of the header.
class StatusPill final : public QWidget {
public:
    // Fixed size policy, so the pill always takes exactly its sizeHint in the badge row.
    explicit StatusPill(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setActive(bool active) {
        m_active = active;
        updateGeometry();
        update();
    }
    QString text() const { return m_active ? QStringLiteral("Active") : QStringLiteral("Blocked"); }
    // Width is 10 leading padding, 6 for the dot, a 5 gap, the text and 10 trailing; a 40-point
    // "Active" gives 71. Height is the font's line height plus 8.
    QSize sizeHint() const override {
        const QFont f = typeface(11, QFont::DemiBold);
        return {int(std::ceil(10 + 6 + 5 + textWidth(f, text()) + 10)), int(std::ceil(QFontMetricsF(f).height() + 8))};
    }

protected:
    // The offsets here must match sizeHint: the dot sits at x 10 and is 6 wide, so the text starts
    // at 21 = 10 + 6 + 5.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = m_active ? green() : red();
        const QRectF r = rect();
        fillRounded(p, r, capsuleRadius(r), ui::withOpacity(color, 0.12));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(10, r.center().y() - 3, 6, 6));
        paintLine(p, QRectF(21, 0, r.width() - 21, r.height()), text(), typeface(11, QFont::DemiBold), color);
    }

private:
    // Starts as "Active" until the constructor's first refresh() sets the real state.
    bool m_active = true;
};

// The rounded strip behind the stat pills.
class StatStrip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A 16-point rounded surface with a hairline edge, behind the three stat pills.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        fillRounded(p, rect(), 16.0, surface(), hairline());
    }
};

class StatDivider final : public QWidget {
public:
    // Fixed at 1 by 28, so it never takes part of the stretch shared by the pills.
    explicit StatDivider(QWidget* parent) : QWidget(parent) { setFixedSize(1, 28); }

protected:
    // The hairline colour first, then a faint white over it, lightening the line on the strip.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), hairline());
        p.fillRect(rect(), ui::white(0.06));
    }
};

// A box of the screen's scrolling content (transparent, over the painted background). A plain QWidget,
// so the kit takes it for the empty box it is (the avatar's shadow lives in the content above it).
QWidget* transparentBox(QWidget* parent = nullptr) {
    // Translucent, so the gradient painted by UserDetailView::paintEvent shows through every box.
    auto* box = new QWidget(parent);
    box->setAttribute(Qt::WA_TranslucentBackground);
    return box;
}

}  // namespace

// UserAvatarView ----------------------------------------------------------------------------------

namespace users {

namespace {
// The ring's side; the picture is 104, leaving a 4-point gap on each side between the picture and
// the 2-point ring.
constexpr double kRing = 112.0;
constexpr double kPicture = 104.0;
}  // namespace

// A null loader falls back to the shared one.
UserAvatarView::UserAvatarView(ui::RemoteImageLoader* images, QWidget* parent)
    : QWidget(parent), m_images(images ? images : &ui::RemoteImageLoader::shared()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Fixed at the ring's side, 112 by 112, whatever the picture.
QSize UserAvatarView::sizeHint() const {
    const int side = int(kRing);
    return {side, side};
}

// A repeated URL is ignored only while it is loading or has a picture, so a URL whose load gave no
// image is fetched again on the next call. Every other call clears the picture and bumps
// m_generation so any earlier reply is dropped; an absent address leaves the placeholder and
// starts no load.
void UserAvatarView::setImageURL(const std::optional<QString>& imageURL) {
    const std::optional<QUrl> url = UserListLogic::avatarAddress(imageURL);
    if (url == m_url && (m_loading || !m_picture.isNull()))
        return;
    m_url = url;
    m_picture = QPixmap();
    const int generation = ++m_generation;
    m_loading = url.has_value();
    update();
    if (!url)
        return;
    QPointer<UserAvatarView> self(this);
    // The reply is taken only if the view still exists and no newer call has changed the
    // generation. A null image clears loading and keeps the placeholder; pictureChanged is emitted
    // either way.
    m_images->load(*url, this, [self, generation](const QImage& image) {
        if (!self || generation != self->m_generation)
            return;
        self->m_loading = false;
        self->m_picture = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
        self->update();
        Q_EMIT self->pictureChanged();
    });
}

// The ring's stroke runs purple to pink to transparent purple along the diagonal, so its lower
// right fades out. It is inset by 1 so the 2-point pen stays inside the widget.
void UserAvatarView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const QRectF ring(c.x() - kRing / 2, c.y() - kRing / 2, kRing, kRing);
    const QRectF picture(c.x() - kPicture / 2, c.y() - kPicture / 2, kPicture, kPicture);
    QLinearGradient stroke(ring.topLeft(), ring.bottomRight());
    stroke.setColorAt(0.0, purple());
    stroke.setColorAt(0.5, pink());
    stroke.setColorAt(1.0, purple(0.0));
    p.setPen(QPen(QBrush(stroke), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring.adjusted(1, 1, -1, -1));
    if (!m_picture.isNull()) {
        paintAvatar(p, picture, m_picture, 0);
        return;
    }
    // The placeholder: a brighter gradient and a large "person.fill".
    p.save();
    QPainterPath circle;
    circle.addEllipse(picture);
    p.setClipPath(circle);
    QLinearGradient fill(picture.topLeft(), picture.bottomRight());
    fill.setColorAt(0.0, purple(0.5));
    fill.setColorAt(1.0, pink(0.5));
    p.fillRect(picture, fill);
    // 24 in from each side leaves a 56-pixel square, which is also the symbol's pixel size.
    const QRectF glyph = picture.adjusted(24, 24, -24, -24);
    QFont f = ui::Symbols::font(10);
    f.setPixelSize(int(glyph.height()));
    p.setFont(f);
    p.setPen(ui::white(0.7));
    p.drawText(glyph, Qt::AlignCenter, ui::Symbols::text(u"person.fill"));
    p.restore();
}

}  // namespace users

// UserDetailView ----------------------------------------------------------------------------------

UserDetailView::UserDetailView(UserDetailViewModel* viewModel, std::function<void()> onUpdate,
                               ui::RemoteImageLoader* images, QWidget* parent)
    : QWidget(parent), m_vm(viewModel), m_onUpdate(std::move(onUpdate)), m_images(images) {
    // The view now owns the view model and deletes it with itself.
    m_vm->setParent(this);
    // The cards scroll up and down within the screen; across, the screen asks for the least width its
    // cards can be laid out in (minimumSizeHint), so that a window narrower than the sidebar and that
    // width scrolls sideways to the rest, as it does below its own minimum, instead of cutting the cards
    // and their switches off at its edge.
    build();
    // All four changes redraw the dynamic parts. isLoadingChanged is connected to refresh first,
    // so on a loading change refresh() runs before changeSettled().
    for (auto signal : {&UserDetailViewModel::userChanged, &UserDetailViewModel::isLoadingChanged,
                        &UserDetailViewModel::errorMessageChanged, &UserDetailViewModel::successMessageChanged})
        connect(m_vm, signal, this, &UserDetailView::refresh);
    connect(m_vm, &UserDetailViewModel::isLoadingChanged, this, &UserDetailView::changeSettled);
    // Fills the status pill, switches and banners, which build() creates without state.
    refresh();
}

UserDetailView::~UserDetailView() = default;

// The user is read once here; name, badge, avatar, stat pills and info rows are not updated by
// refresh() afterwards.
void UserDetailView::build() {
    using namespace userdetail;
    const User& user = m_vm->user();

    // Resizable, so the content takes the viewport's width and grows in height only as far as its
    // own layout asks.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Scrolls by wheel, touchpad and keyboard focus; no scroll bar is shown.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    // Without scroll bars, this keeps a keyboard-focused switch in view.
    ui::scrollToFocus(m_scroll);
    auto* content = transparentBox();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: avatar, identity, stat pills.
    m_headerStack = transparentBox(content);
    auto* header = new QVBoxLayout(m_headerStack);
    header->setContentsMargins(0, 32, 0, 0);
    header->setSpacing(16);
    m_avatar = new UserAvatarView(m_images, m_headerStack);
    m_avatar->setImageURL(user.imageURL);
    header->addWidget(m_avatar, 0, Qt::AlignHCenter);
    // The picture's purple shadow, painted by the header behind the avatar.
    ui::DropShadow::attach(m_avatar, ui::ShadowSpec{purple(0.3), 16.0, QPointF(0, 8)}, kPictureSide / 2,
                           ui::Silhouette::Ellipse);

    auto* identity = new QVBoxLayout;
    identity->setSpacing(4);
    // One line, elided. Ignored horizontal policy keeps a long name from widening the screen; the
    // fixed height comes from the full-size font, so the shrinking in resizeEvent() never changes
    // the header's height.
    m_name = new ui::WrappedText(user.name, roundedFont(kNameSize, QFont::Bold), textPrimary(), 1, Qt::AlignCenter, m_headerStack);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_name->setFixedHeight(int(std::ceil(QFontMetricsF(roundedFont(kNameSize, QFont::Bold)).height())));
    identity->addWidget(m_name);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    badges->addStretch(1);
    m_roleBadge = new RoleBadge(user.type, m_headerStack);
    badges->addWidget(m_roleBadge, 0, Qt::AlignVCenter);
    // Only non-admins get a pill; m_statusPill is tested before each use in refresh() and
    // statusPillText().
    if (!isAdmin(user)) {
        auto* pill = new StatusPill(m_headerStack);
        m_statusPill = pill;
        badges->addWidget(pill, 0, Qt::AlignVCenter);
    }
    badges->addStretch(1);
    identity->addLayout(badges);
    auto* identityBox = new QHBoxLayout;
    identityBox->setContentsMargins(16, 0, 16, 0);
    identityBox->addLayout(identity);
    header->addLayout(identityBox);

    auto* stripOuter = new QHBoxLayout;
    stripOuter->setContentsMargins(16, 0, 16, 24);
    auto* strip = new StatStrip(m_headerStack);
    auto* stats = new QHBoxLayout(strip);
    stats->setContentsMargins(0, 8, 0, 8);
    stats->setSpacing(1);
    // The three pills each take stretch 1 and the dividers none, so the pills share the strip's
    // width equally.
    m_statPills.append(new ui::StatPill(orMissing(user.location), QStringLiteral("Location"), QStringLiteral("mappin"), strip));
    m_statPills.append(new ui::StatPill(roleStatValue(user), QStringLiteral("Role"), roleStatIcon(user), strip));
    m_statPills.append(new ui::StatPill(orMissing(user.dateOfBirth), QStringLiteral("Birthday"), QStringLiteral("gift"), strip));
    stats->addWidget(m_statPills[0], 1);
    stats->addWidget(new StatDivider(strip), 0, Qt::AlignVCenter);
    stats->addWidget(m_statPills[1], 1);
    stats->addWidget(new StatDivider(strip), 0, Qt::AlignVCenter);
    stats->addWidget(m_statPills[2], 1);
    stripOuter->addWidget(strip);
    header->addLayout(stripOuter);
    column->addWidget(m_headerStack);

    // Cards.
    m_cardStack = transparentBox(content);
    auto* cards = new QVBoxLayout(m_cardStack);
    cards->setContentsMargins(16, 0, 16, 48);
    cards->setSpacing(16);

    auto* contact = transparentBox();
    auto* contactRows = new QVBoxLayout(contact);
    contactRows->setContentsMargins(0, 0, 0, 0);
    contactRows->setSpacing(0);
    // Puts a divider before every row except the first of its card, and records each row in
    // m_infoRows so infoRow() can find it by its label.
    auto addRow = [this](QVBoxLayout* rows, QWidget* owner, const QString& icon, const QString& label,
                         const QString& value, const QColor& color, bool divider) {
        if (divider)
            rows->addWidget(new ui::RowDivider(owner));
        auto* row = new ProInfoRow(icon, label, value, color, owner);
        m_infoRows.append(row);
        rows->addWidget(row);
    };
    addRow(contactRows, contact, QStringLiteral("envelope"), QStringLiteral("Email"), user.email, purple(), false);
    addRow(contactRows, contact, QStringLiteral("phone"), QStringLiteral("Phone"), user.phone, pink(), true);
    addRow(contactRows, contact, QStringLiteral("mappin"), QStringLiteral("Location"), orMissing(user.location), amber(), true);
    addRow(contactRows, contact, QStringLiteral("gift"), QStringLiteral("Birthday"), orMissing(user.dateOfBirth), green(), true);
    // The bio block appears only for an artist whose bio is present; its text is set here and
    // never refreshed.
    if (isArtist(user) && user.bio) {
        contactRows->addWidget(new ui::RowDivider(contact));
        auto* bioBlock = transparentBox(contact);
        auto* bio = new QVBoxLayout(bioBlock);
        bio->setContentsMargins(0, 16, 0, 16);
        bio->setSpacing(8);
        auto* title = new QHBoxLayout;
        title->setSpacing(6);
        title->addWidget(new ui::SymbolLabel(u"text.quote", 12, textTertiary(), bioBlock));
        QFont titleFont = typeface(12, QFont::DemiBold);
        titleFont.setCapitalization(QFont::AllUppercase);
        title->addWidget(makeLabel(QStringLiteral("Bio"), titleFont, textTertiary(), bioBlock));
        title->addStretch(1);
        bio->addLayout(title);
        // Four points of extra spacing between the bio's wrapped lines.
        m_bio = new ui::WrappedText(*user.bio, typeface(14), textSecondary(), 0, Qt::AlignLeft | Qt::AlignTop, bioBlock);
        m_bio->setLineSpacing(4);
        bio->addWidget(m_bio);
        contactRows->addWidget(bioBlock);
    }
    m_cards.append(new ui::ProCard(QStringLiteral("Contact Info"), QStringLiteral("person.text.rectangle"), contact, m_cardStack));

    if (isArtist(user)) {
        auto* artist = transparentBox();
        auto* artistRows = new QVBoxLayout(artist);
        artistRows->setContentsMargins(0, 0, 0, 0);
        artistRows->setSpacing(0);
        addRow(artistRows, artist, QStringLiteral("paintpalette"), QStringLiteral("Art Style"), orMissing(user.artStyle),
               purple(), false);
        addRow(artistRows, artist, QStringLiteral("wrench.and.screwdriver"), QStringLiteral("Skills"),
               skillsText(user.skills), pink(), true);
        m_cards.append(new ui::ProCard(QStringLiteral("Artist Profile"), QStringLiteral("paintbrush.pointed"), artist, m_cardStack));
    }

    // Admins have no account controls; for others, the restrict switch is added only for artists.
    if (!isAdmin(user)) {
        auto* controls = transparentBox();
        auto* rows = new QVBoxLayout(controls);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        m_blockRow = new ProToggleRow(QStringLiteral("nosign"), QStringLiteral("Block User"), red(), controls);
        // The switch hands over the wanted "blocked" value, so it is inverted for setUserActive
        // and inverted again in the read-back. awaitOutcome() and refetchAfterReply() both test
        // isLoading right after the call, so they see whether the change is still waiting for its
        // reply.
        m_blockRow->setOnChange([this](bool blocked) {
            m_vm->setUserActive(!blocked);
            awaitOutcome();
            refetchAfterReply();
        });
        m_blockRow->setReadBack([this] { return !m_vm->user().isActive; });
        rows->addWidget(m_blockRow);
        if (isArtist(user)) {
            auto* divider = new ui::RowDivider(controls);
            auto* dividerBox = new QVBoxLayout;
            dividerBox->setContentsMargins(0, 4, 0, 4);
            dividerBox->addWidget(divider);
            rows->addLayout(dividerBox);
            m_restrictRow = new ProToggleRow(QStringLiteral("exclamationmark.triangle"), QStringLiteral("Restrict Artist"),
                                             warningAmber(), controls);
            // Same sequence as the block switch, without inversion: "restricted" maps straight to
            // the flag.
            m_restrictRow->setOnChange([this](bool restricted) {
                m_vm->setUserRestricted(restricted);
                awaitOutcome();
                refetchAfterReply();
            });
            m_restrictRow->setReadBack([this] { return m_vm->user().isRestricted; });
            rows->addWidget(m_restrictRow);
        }
        // Hidden or shown by refresh() to follow the view model's loading state.
        m_updating = transparentBox(controls);
        auto* updating = new QHBoxLayout(m_updating);
        updating->setContentsMargins(0, 4, 0, 0);
        updating->setSpacing(8);
        updating->addWidget(new ui::Spinner(m_updating, 14, purple()));
        updating->addWidget(makeLabel(QStringLiteral("Updating\u2026"), typeface(12), textTertiary(), m_updating));
        updating->addStretch(1);
        rows->addWidget(m_updating);
        // Both banners start with no message; refresh() sets text and visibility from the view
        // model.
        m_errorBanner = new ui::FeedbackBanner(true, controls);
        m_successBanner = new ui::FeedbackBanner(false, controls);
        rows->addWidget(m_errorBanner);
        rows->addWidget(m_successBanner);
        m_cards.append(new ui::ProCard(QStringLiteral("Account Controls"), QStringLiteral("shield.lefthalf.filled"), controls,
                                   m_cardStack));
    }
    // Cards stack in creation order: contact, then artist profile, then controls. The trailing
    // stretch keeps them at the top when the screen is taller.
    for (ui::ProCard* card : std::as_const(m_cards))
        cards->addWidget(card);
    cards->addStretch(1);
    column->addWidget(m_cardStack, 1);
    m_scroll->setWidget(content);
    // The scroll area fills what it shows by default; the screen paints its own background.
    content->setAutoFillBackground(false);
    // Lets eventFilter() see the content's layout requests.
    content->installEventFilter(this);

    // Created after the scroll area so it lies above it; resizeEvent() also raises it each time it
    // places it.
    auto* close = new ui::SymbolButton(QStringLiteral("xmark"), 11, textSecondary(), QSize(28, 28), this);
    close->setBackground(surface(), 14.0);
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &QAbstractButton::clicked, this, &UserDetailView::dismissRequested);
    m_close = close;
    // Reading order: the close button above the cards comes first (it is made last, to lie on top).
    ui::chainTabOrder({m_close, m_blockRow ? m_blockRow->toggle() : nullptr,
                       m_restrictRow ? m_restrictRow->toggle() : nullptr});
}

// m_statusPill only ever holds the StatusPill made in build(), hence the static_cast.
void UserDetailView::refresh() {
    using namespace userdetail;
    const User& user = m_vm->user();
    if (auto* pill = static_cast<StatusPill*>(m_statusPill))
        pill->setActive(user.isActive);
    const bool loading = m_vm->isLoading();
    if (m_blockRow)
        m_blockRow->setState(!user.isActive, blockDescription(user), loading);
    if (m_restrictRow)
        m_restrictRow->setState(user.isRestricted, restrictDescription(user), loading);
    if (m_updating)
        m_updating->setVisible(loading);
    // A banner leaving keeps its last text while it slides out.
    if (m_errorBanner) {
        // The message is set only when present, so a banner being hidden keeps the text it slides
        // out with.
        if (m_vm->errorMessage())
            m_errorBanner->setMessage(*m_vm->errorMessage());
        m_errorBanner->setShown(m_vm->errorMessage().has_value());
    }
    if (m_successBanner) {
        if (m_vm->successMessage())
            m_successBanner->setMessage(*m_vm->successMessage());
        m_successBanner->setShown(m_vm->successMessage().has_value());
    }
}

// Called right after the view model was asked for the change: if it is loading, changeSettled()
// sends the refetch when loading ends; otherwise the host is told at once.
void UserDetailView::refetchAfterReply() {
    // The host's refetch goes out once the change has its reply (success or failure), so the list shows the
    // state the service now holds; a change refused at once refetches at once.
    if (m_vm->isLoading())
        m_refetchPending = true;
    else if (m_onUpdate)
        m_onUpdate();
}

// Deferred by a zero timer so the refresh() triggered by the change has run before showOutcome()
// checks the banners.
void UserDetailView::awaitOutcome() {
    if (m_vm->isLoading())
        m_outcomePending = true;
    else
        QTimer::singleShot(0, this, &UserDetailView::showOutcome);
}

// The error banner wins when both messages exist; nothing happens when neither is set or the
// chosen banner is not shown.
void UserDetailView::showOutcome() {
    // The banner that reports the change the user just made (it lies under the switches, often below
    // the fold), every time, also when it repeats the last message.
    ui::FeedbackBanner* banner = m_vm->errorMessage() ? m_errorBanner : m_vm->successMessage() ? m_successBanner : nullptr;
    if (banner && banner->isShown())
        ui::showUntilFocusMoves(m_scroll, banner, 8);
}

// The outcome is scrolled to only once loading has ended, and again on a zero timer.
void UserDetailView::changeSettled() {
    if (m_outcomePending && !m_vm->isLoading()) {
        m_outcomePending = false;
        QTimer::singleShot(0, this, &UserDetailView::showOutcome);
    }
    // A refetch stays pending while another load is still running and goes out on the next change
    // that ends loading.
    if (!m_refetchPending || m_vm->isLoading())
        return;
    m_refetchPending = false;
    if (m_onUpdate)
        m_onUpdate();
}

// Tells the host unconditionally, whether or not any change was made.
void UserDetailView::disappeared() {
    if (m_onUpdate)
        m_onUpdate();
}

// The flat background, then a purple glow of radius 320 centred at the top middle, fading out.
void UserDetailView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background());
    QRadialGradient glow(QPointF(width() / 2.0, 0.0), 320.0);
    glow.setColorAt(0.0, purple(0.18));
    glow.setColorAt(1.0, purple(0.0));
    p.fillRect(rect(), glow);
}

// Width is the larger of the content's minimum hint and its set minimum width; height 0, because
// the content scrolls vertically at any height.
QSize UserDetailView::minimumSizeHint() const {
    const QWidget* content = m_scroll->widget();
    return {std::max(content->minimumSizeHint().width(), content->minimumWidth()), 0};
}

// A banner appearing or text rewrapping changes the content's minimum width, so the screen's own
// minimumSizeHint() is refreshed.
bool UserDetailView::eventFilter(QObject* watched, QEvent* event) {
    // What the cards ask for changed (a banner, a text that wraps differently): the window hears of it.
    if (watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

// The scroll area covers the whole view, and the close button is placed and raised over it at 16,
// 12.
void UserDetailView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    m_close->move(16, 12);
    m_close->raise();
    // A long name shrinks to 75 % of its size before it is cut.
    const double available = std::max(10, width() - 32);
    const double natural = textWidth(roundedFont(kNameSize, QFont::Bold), m_vm->user().name);
    const double scale = natural > available ? std::max(kNameMinimumScale, available / natural) : 1.0;
    m_name->setTextFont(roundedFont(kNameSize * scale, QFont::Bold));
}

// Runs once, on the first show the application asked for; a show from the window system
// (spontaneous) never starts it.
void UserDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_revealed || event->spontaneous())
        return;
    m_revealed = true;
    // Header and cards each get their own Reveal, started with the same spring but different
    // parameters.
    auto* header = new ui::Reveal(this);
    header->add(m_headerStack, {0.05, -16.0, 1.0});
    header->start(kRevealSpring);
    auto* content = new ui::Reveal(this);
    content->add(m_cardStack, {0.2, 20.0, 1.0});
    content->start(kRevealSpring);
    m_headerVisible = true;
    m_contentVisible = true;
}

QString UserDetailView::nameText() const { return m_name->text(); }

QString UserDetailView::statusPillText() const {
    return m_statusPill ? static_cast<StatusPill*>(m_statusPill)->text() : QString();
}

QList<ui::ProCard*> UserDetailView::cards() const { return m_cards; }

// The first row with that exact label, or null; labels are unique in build() except that
// "Location" and "Birthday" also exist as stat pills, which are not in this list.
ProInfoRow* UserDetailView::infoRow(const QString& label) const {
    for (ProInfoRow* row : m_infoRows) {
        if (row->label() == label)
            return row;
    }
    return nullptr;
}

// Empty when no bio block was built.
QString UserDetailView::bioText() const { return m_bio ? m_bio->text() : QString(); }

// Uses isHidden, so the answer follows refresh() even while the view itself is not on screen.
bool UserDetailView::isUpdatingShown() const { return m_updating && !m_updating->isHidden(); }

// Absent when there is no controls card or the banner is not shown; a banner sliding out already
// reports absent.
std::optional<QString> UserDetailView::errorBannerText() const {
    if (!m_errorBanner || !m_errorBanner->isShown())
        return std::nullopt;
    return m_errorBanner->message();
}

std::optional<QString> UserDetailView::successBannerText() const {
    if (!m_successBanner || !m_successBanner->isShown())
        return std::nullopt;
    return m_successBanner->message();
}

}  // namespace quillmoor

#include "moc_UserDetailView.cpp"
