/*
 * Builds the item detail sheet. It has two media cards (display image and download file), three
 * inline-editable rows for name, price and discount, a read-only pricing summary, ID chips and a
 * Delete button with a confirmation box. A picked or dropped image stays a pending pick, held by
 * the sheet, until its card's Upload is tapped. The view model's item, loading and uploading
 * signals all lead to refresh(), which rebuilds every row from the live item plus the sheet's own
 * pick and edit state; message signals lead to refreshBanners(). Uploads, field saves and deletion
 * are coroutines that check a QPointer after awaiting, because the sheet deletes itself on close,
 * and each pick carries a generation so a finished upload clears only the pick it sent.
 */
#include "catalogue/ItemDetailView.h"
#include "ui/KeyboardFocus.h"

#include "catalogue/BannerRow.h"
#include "catalogue/CatalogueStyle.h"
#include "catalogue/EditableRow.h"
#include "catalogue/ImagePicking.h"
#include "catalogue/ItemImageBody.h"
#include "records/WireText.h"
#include "ui/Card.h"
#include "ui/DialogButtons.h"
#include "ui/Hairline.h"
#include "ui/Links.h"
#include "ui/MetaChip.h"
#include "ui/PaintedButton.h"
#include "ui/Palette.h"
#include "ui/Presence.h"
#include "ui/Reveal.h"
#include "ui/SectionCard.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"
#include "ui/SheetFit.h"
#include "viewmodels/ItemViewModel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QShowEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quillmoor::catalogue {

using namespace ui::palette;
using ui::Hairline;
using ui::PaintedButton;

namespace {
// Side padding of the content column in points; cards sit SectionCard::kHoverRoom further out, and
// rows added through addAligned take that room back in, so every edge lines up at this distance.
constexpr int kOuterPadding = 20;
}

// A picked image shown scaled to fit the width (and at most `maxHeight` high), with a 1.5-point
// outline in the card's accent.
class PendingImage final : public QWidget {
public:
    // A maxHeight of 0 means no cap, since heightForWidth only clamps when it is positive; the
    // display card passes 0 and the download card 120.
    PendingImage(QColor outline, int maxHeight, QWidget* parent)
        : QWidget(parent), m_outline(std::move(outline)), m_maxHeight(maxHeight) {
        setAttribute(Qt::WA_TranslucentBackground);
        // Height-for-width lets the layout give the picture a height that follows its aspect ratio
        // instead of a fixed one.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setImage(const QImage& image) {
        m_image = image;
        // A new image can have a different aspect ratio, so the layout must ask heightForWidth
        // again, not only repaint.
        updateGeometry();
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    // Height keeps the image's aspect ratio, capped by m_maxHeight. For example, an 800×600 image
    // at width 300 gives 225, or 120 with the download card's cap; a null image gives 0, so the
    // empty box takes no room.
    int heightForWidth(int width) const override {
        if (m_image.isNull() || m_image.width() <= 0)
            return 0;
        const int natural = int(std::lround(double(width) * m_image.height() / m_image.width()));
        return m_maxHeight > 0 ? std::min(natural, m_maxHeight) : natural;
    }
    // The hint is a width of 300 with the matching height, the same rule heightForWidth uses.
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fit the image inside both sides and centre it. For example, a 300×120 widget and an
        // 800×600 image give scale min(0.375, 0.2) = 0.2, so the image is drawn 160×120 with 70
        // points free on each side.
        const double scale = std::min(double(width()) / m_image.width(), double(height()) / m_image.height());
        const QSizeF drawn = QSizeF(m_image.size()) * scale;
        const QRectF r((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height());
        // The clip to the rounded rectangle (radius 10) is saved and restored so that it rounds
        // only the picture and does not cut the outline drawn afterwards.
        p.save();
        p.setClipPath(ui::roundedRectPath(r, 10.0));
        p.drawImage(r, m_image);
        p.restore();
        p.setPen(QPen(m_outline, 1.5));
        // The path is inset by half the 1.5-point pen width, so the whole stroke falls on the
        // picture's edge inside its rounded rectangle.
        p.drawPath(ui::roundedRectPath(r.adjusted(0.75, 0.75, -0.75, -0.75), 10.0));
    }

private:
    QColor m_outline;
    int m_maxHeight;
    QImage m_image;
};

// One media card's body: the current media, the pending pick with its note, and the button row.
class MediaCard final : public QWidget {
    Q_OBJECT
public:
    // The drop filter turns a file dropped anywhere on the card into fileDropped(path); the view
    // decides which slot it belongs to. The accent, outline and layout order all depend on whether
    // this is the display slot.
    MediaCard(ItemDetailView::Slot slot, QWidget* parent) : QWidget(parent), m_slot(slot) {
        setAttribute(Qt::WA_TranslucentBackground);
        new FileDropFilter([this](const QString& path) { Q_EMIT fileDropped(path); }, this);
        const bool display = slot == ItemDetailView::Slot::display;
        const QColor accent = display ? violet() : mint();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        m_current = new QWidget(this);
        auto* current = new QVBoxLayout(m_current);
        current->setContentsMargins(16, 16, 16, 0);
        current->setSpacing(8);
        m_body = new ItemImageBody(m_current);
        current->addWidget(m_body);
        // Only the download card builds the Open in Browser button, the "No download file set" row
        // and m_secondGap. On the display card these stay null, and setState touches them only for
        // the download slot.
        if (!display) {
            m_open = new PaintedButton(
                PaintedButton::tinted(mint(), QStringLiteral("safari"), 12, QStringLiteral("Open in Browser"), 13, 6), m_current);
            current->addWidget(m_open);
            connect(m_open, &QAbstractButton::clicked, this, &MediaCard::openRequested);
            m_noFile = new QWidget(this);
            auto* noFile = new QHBoxLayout(m_noFile);
            noFile->setContentsMargins(16, 12, 16, 12);
            noFile->setSpacing(16);
            auto* doc = new ui::SymbolLabel(u"doc.fill", 13, textTertiary(), m_noFile);
            doc->setFixedWidth(20);
            noFile->addWidget(doc);
            m_noFileText = makeLabel(QStringLiteral("No download file set"), typeface(12), textTertiary(), m_noFile);
            noFile->addWidget(m_noFileText, 1);
        }

        // The display pick is outlined in violet at 0.5 opacity with no height cap. The download
        // pick uses mint at 0.4 and is capped at 120 points, so a tall image cannot stretch the
        // card.
        m_pending = new PendingImage(display ? violet(0.5) : mint(0.4), display ? 0 : 120, this);
        m_pendingBox = new QWidget(this);
        auto* pendingBox = new QVBoxLayout(m_pendingBox);
        pendingBox->setContentsMargins(16, 16, 16, 0);
        pendingBox->addWidget(m_pending);

        m_note = new QWidget(this);
        auto* note = new QHBoxLayout(m_note);
        // "Discard" keeps room around its word for its focus ring; the row gives it back above and
        // at the trailing edge, so the word stays where it stood.
        const QMargins discardRoom = PaintedButton::ringRoom();
        note->setContentsMargins(16, 8 - discardRoom.top(), 16 - discardRoom.right(), 0);
        note->setSpacing(8);
        note->addWidget(new ui::SymbolLabel(u"info.circle.fill", 11, ui::withOpacity(accent, 0.8), m_note));
        m_noteText = makeLabel(display ? QStringLiteral("New display image selected — tap Upload to save")
                                       : QStringLiteral("New download file selected — tap Upload to save"),
                               typeface(11), textTertiary(), m_note);
        m_noteText->setWordWrap(true);
        note->addWidget(m_noteText, 1);
        m_discard = new PaintedButton(PaintedButton::plainText(QStringLiteral("Discard"), typeface(11, QFont::DemiBold), red()),
                                      m_note);
        note->addWidget(m_discard);
        connect(m_discard, &QAbstractButton::clicked, this, &MediaCard::discardRequested);
        // A pick comes and goes: its picture fades while scaling from 0.97, its note moves in from the top edge.
        m_pendingBox->hide();
        m_note->hide();
        m_pendingPresence = new ui::Presence(m_pendingBox, {false, 0.97, 0.25, ui::easeInOut()});
        m_notePresence = new ui::Presence(m_note, {true, 1.0, 0.25, ui::easeInOut()});

        // On the display card the pending picture sits above the current one, and setState hides
        // the current picture while a pick is pending, so the pick takes its place. The download
        // card keeps its current file and shows the pick below a hairline, followed by its own
        // gap.
        if (display) {
            column->addWidget(m_pendingBox);
            column->addWidget(m_current);
            column->addWidget(m_note);
            column->addSpacing(8);
            column->addWidget(new Hairline(this));
        } else {
            column->addWidget(m_current);
            column->addWidget(m_noFile);
            column->addSpacing(8);
            column->addWidget(new Hairline(this));
            column->addWidget(m_pendingBox);
            column->addWidget(m_note);
            m_secondGap = new QWidget(this);
            m_secondGap->setFixedHeight(8);
            column->addWidget(m_secondGap);
            column->addWidget(new Hairline(this));
        }

        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(16, 16, 16, 16);
        buttons->setSpacing(8);
        // This title is kept so setState can restore it once no pick is pending; while a pick is
        // pending the button reads "Change".
        m_pickTitle = display ? QStringLiteral("Choose Image") : QStringLiteral("Replace File");
        m_pick = new PaintedButton(PaintedButton::tinted(accent, QStringLiteral("photo.badge.plus"), 12, m_pickTitle, 13, 5),
                                   this);
        buttons->addWidget(m_pick, 1);
        // The Upload look is built field by field, with mint as its fill; setState later swaps
        // only the fill, to a grey, whenever uploading is not possible.
        PaintedButton::Look uploadLook;
        uploadLook.symbol = QStringLiteral("arrow.up.circle.fill");
        uploadLook.symbolSize = 13;
        uploadLook.text = QStringLiteral("Upload");
        uploadLook.font = typeface(13, QFont::DemiBold);
        uploadLook.fill = mint();
        uploadLook.spacing = 5;
        uploadLook.padding = QMargins(16, 10, 16, 10);
        m_upload = new PaintedButton(uploadLook, this);
        buttons->addWidget(m_upload);
        column->addLayout(buttons);
        connect(m_pick, &QAbstractButton::clicked, this, &MediaCard::pickRequested);
        connect(m_upload, &QAbstractButton::clicked, this, &MediaCard::uploadRequested);
    }

    // `address`: the live item's address of this card's media.
    void setState(const std::optional<QString>& address, const QImage& pending, bool hasData, bool uploading) {
        if (m_slot == ItemDetailView::Slot::download) {
            const bool hasFile = address && !address->isEmpty() && QUrl(*address).isValid();
            m_current->setVisible(hasFile);
            m_noFile->setVisible(!hasFile);
            m_open->setVisible(hasFile && webAddress(address).has_value());
            m_secondGap->setVisible(!pending.isNull());
        }
        // The current media body follows the live address, whether or not a pick is pending.
        m_body->setAddress(address);
        const bool pendingShown = !pending.isNull();
        // A discarded pick keeps its picture while it fades out.
        if (pendingShown)
            m_pending->setImage(pending);
        m_pendingPresence->setShown(pendingShown);
        m_notePresence->setShown(pendingShown);
        // On the display card the pending picture replaces the current one rather than stacking
        // under it.
        if (m_slot == ItemDetailView::Slot::display)
            m_current->setVisible(!pendingShown);
        m_pick->setSymbolAndText(pendingShown ? QStringLiteral("arrow.triangle.2.circlepath") : QStringLiteral("photo.badge.plus"),
                                 pendingShown ? QStringLiteral("Change") : m_pickTitle);
        // canUpload decides from the pick's bytes and the shared uploading flag. The fill colour
        // and the enabled state both follow it, and the busy label shows while any upload runs.
        const bool can = canUpload(hasData, uploading);
        PaintedButton::Look look = m_upload->look();
        look.fill = can ? mint() : textTertiary(0.3);
        m_upload->setLook(look);
        m_upload->setBusy(uploading, QStringLiteral("Uploading..."));
        m_upload->setEnabled(can);
    }

    PaintedButton* pickButton() const { return m_pick; }
    PaintedButton* uploadButton() const { return m_upload; }
    PaintedButton* discardButton() const { return m_discard; }
    PaintedButton* openButton() const { return m_open; }
    // Gives an empty string while the note is hidden, so callers see the note only when a pick is
    // pending.
    QString noteText() const { return m_note->isHidden() ? QString() : m_noteText->text(); }
    // m_noFile is null on the display card, so that card always gives an empty string here.
    QString noFileText() const { return m_noFile && !m_noFile->isHidden() ? m_noFileText->text() : QString(); }

Q_SIGNALS:
    void pickRequested();
    void uploadRequested();
    void discardRequested();
    void openRequested();
    void fileDropped(const QString& path);

private:
    ItemDetailView::Slot m_slot;
    QString m_pickTitle;
    QWidget* m_current = nullptr;
    ItemImageBody* m_body = nullptr;
    PaintedButton* m_open = nullptr;
    QWidget* m_noFile = nullptr;
    QLabel* m_noFileText = nullptr;
    PendingImage* m_pending = nullptr;
    QWidget* m_pendingBox = nullptr;
    QWidget* m_note = nullptr;
    ui::Presence* m_pendingPresence = nullptr;
    ui::Presence* m_notePresence = nullptr;
    QLabel* m_noteText = nullptr;
    PaintedButton* m_discard = nullptr;
    QWidget* m_secondGap = nullptr;
    PaintedButton* m_pick = nullptr;
    PaintedButton* m_upload = nullptr;
};

// One read-only row of the pricing summary; the value stays on one line, shortened at its end when
// the row is too narrow for it.
class PricingRow final : public QWidget {
public:
    // The label keeps its natural width and the value takes the stretch after it, right-aligned,
    // so long amounts are shortened rather than pushing the label.
    PricingRow(const QString& icon, const QColor& iconColor, const QString& label, QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(16);
        auto* symbol = new ui::SymbolLabel(icon, 13, iconColor, this);
        symbol->setFixedWidth(20);
        row->addWidget(symbol);
        m_label = makeLabel(label, typeface(12), textTertiary(), this);
        row->addWidget(m_label);
        row->addStretch(1);
        m_value = new ui::WrappedText(QString(), typeface(13, QFont::Medium), textPrimary(), 1,
                                      Qt::AlignRight | Qt::AlignVCenter, this);
        row->addWidget(m_value, 1);
    }
    // Font and colour are set on each call: the Customer Pays row is drawn larger, bold and in
    // mint, and the discount colour depends on whether a discount applies.
    void setValue(const QString& text, const QFont& font, const QColor& color) {
        m_value->setText(text);
        m_value->setTextFont(font);
        m_value->setTextColor(color);
    }
    QString label() const { return m_label->text(); }
    QString value() const { return m_value->text(); }

private:
    QLabel* m_label;
    ui::WrappedText* m_value;
};

// The sheet deletes itself when closed (WA_DeleteOnClose), which is why every callback and
// coroutine below reaches it through a QPointer. It is window-modal, never smaller than 600×720,
// and sized toward 640×780 within the screen.
ItemDetailView::ItemDetailView(QuillmoorItem item, ItemViewModel& vm, QWidget* parent)
    : QDialog(parent),
      m_item(std::move(item)),
      m_vm(vm),
      m_openUrl([this](const QUrl& url) { ui::openLink(this, url); }),
      m_reveal(new ui::Reveal(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setMinimumSize(600, 720);
    ui::fitToScreen(this, QSize(640, 780));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(16, 12, 16, 4);
    m_close = sheetCloseButton(this);
    toolbar->addWidget(m_close);
    toolbar->addStretch(1);
    outer->addLayout(toolbar);
    // Escape closes the sheet (QDialog's own key handling rejects it).
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    // Opens with no control focused (the sheet itself holds the focus): Space and Return press nothing
    // unseen, and Tab starts at the close button, with its ring.
    setFocus(Qt::OtherFocusReason);

    // The scrolled page holds a content widget capped at 760 points wide. The 0.11 and 400.0 given
    // to the scroll area are the same values paintEvent passes to paintScreenBackground.
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(page);
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setMaximumWidth(760);
    centring->addWidget(content, 1);
    m_scroll = sheetScrollArea(page, this, 0.11, 400.0);
    outer->addWidget(m_scroll, 1);

    auto* column = new QVBoxLayout(content);
    // The cards keep a little room around themselves for their hover growth: the column leaves that
    // room out at the sides and everything else takes it back, so all line up.
    column->setContentsMargins(kOuterPadding - ui::SectionCard::kHoverRoom, 8, kOuterPadding - ui::SectionCard::kHoverRoom, 48);
    column->setSpacing(16);
    // Wraps a widget that is not a card in a row with kHoverRoom margins on both sides, so
    // banners, chips and the Delete button line up with the cards' visible edges.
    auto addAligned = [column](QWidget* widget) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(ui::SectionCard::kHoverRoom, 0, ui::SectionCard::kHoverRoom, 0);
        row->addWidget(widget);
        column->addLayout(row);
    };

    // The first banner shown keeps 16 points above it (the success banner none below the error one).
    auto bannerBox = [&](BannerRow* banner) {
        auto* box = new QWidget(content);
        box->setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 16, 0, 0);
        banner->setParent(box);
        layout->addWidget(banner);
        addAligned(box);
        box->hide();
        return box;
    };
    // The error box is added before the success box, so whenever both are shown the failure is the
    // one on top.
    m_error = new BannerRow(red(), QStringLiteral("exclamationmark.circle.fill"));
    m_success = new BannerRow(mint(), QStringLiteral("checkmark.circle.fill"));
    QWidget* errorBox = bannerBox(m_error);
    m_successBox = bannerBox(m_success);
    // Both banners come in from the top edge while fading in, and leave the same way.
    m_errorPresence = new ui::Presence(errorBox, {true, 1.0, 0.2, ui::easeInOut()});
    m_successPresence = new ui::Presence(m_successBox, {true, 1.0, 0.2, ui::easeInOut()});
    // Dismissing either banner clears both messages in the view model; the resulting change
    // signals come back through refreshBanners, which hides the boxes.
    auto dismissBanners = [this] {
        m_vm.setErrorMessage(std::nullopt);
        m_vm.setSuccessMessage(std::nullopt);
    };
    connect(m_error, &BannerRow::dismissed, this, dismissBanners);
    connect(m_success, &BannerRow::dismissed, this, dismissBanners);

    // Moves a body into a new SectionCard, adds the card to the column and registers it with the
    // reveal. The delays (0.04, 0.06, 0.08, 0.12, then 0.2 for the chips and 0.22 for Delete) make
    // the sheet appear from top to bottom.
    auto addCard = [&](const QString& title, const QString& icon, const QColor& accent, QWidget* body, double delay) {
        auto* card = new ui::SectionCard(title, icon, accent, ui::SectionCardLook::sheet(), nullptr, content);
        auto* layout = new QVBoxLayout(card->body());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        body->setParent(card->body());
        layout->addWidget(body);
        column->addWidget(card);
        m_reveal->add(card, {delay, 14.0, 1.0});
        return card;
    };

    // The cards are created without a parent because addCard reparents them into their
    // SectionCard's body.
    m_displayCard = new MediaCard(Slot::display, nullptr);
    addCard(QStringLiteral("Display Image  (Img_Url)"), QStringLiteral("photo"), violet(), m_displayCard, 0.04);
    m_downloadCard = new MediaCard(Slot::download, nullptr);
    addCard(QStringLiteral("Download File  (Url)"), QStringLiteral("arrow.down.circle"), mint(), m_downloadCard, 0.06);

    auto* details = new QWidget;
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->setSpacing(0);
    m_nameRow = new EditableRow(QStringLiteral("tag"), mint(), QStringLiteral("Name"), QStringLiteral("Item name"),
                                PlatformKeyboardType::defaultType, false, details);
    // Amounts stay on one line, shortened when too wide (as in the list).
    m_priceRow = new EditableRow(QStringLiteral("dollarsign"), mint(), QStringLiteral("Price"), QStringLiteral("e.g. 29.99"),
                                 PlatformKeyboardType::decimalPad, true, details);
    m_discountRow = new EditableRow(QStringLiteral("percent"), pink(), QStringLiteral("Discount"),
                                    QStringLiteral("e.g. 10  (percent)"), PlatformKeyboardType::decimalPad, true, details);
    detailsLayout->addWidget(m_nameRow);
    detailsLayout->addWidget(new Hairline(details));
    detailsLayout->addWidget(m_priceRow);
    detailsLayout->addWidget(new Hairline(details));
    detailsLayout->addWidget(m_discountRow);
    addCard(QStringLiteral("Item Details"), QStringLiteral("bag"), mint(), details, 0.08);

    auto* pricing = new QWidget;
    auto* pricingLayout = new QVBoxLayout(pricing);
    pricingLayout->setContentsMargins(0, 0, 0, 0);
    pricingLayout->setSpacing(0);
    m_originalRow = new PricingRow(QStringLiteral("tag"), textTertiary(), QStringLiteral("Original Price"), pricing);
    m_discountSummary = new PricingRow(QStringLiteral("percent"), pink(), QStringLiteral("Discount"), pricing);
    m_customerRow = new PricingRow(QStringLiteral("checkmark.seal.fill"), mint(), QStringLiteral("Customer Pays"), pricing);
    pricingLayout->addWidget(m_originalRow);
    pricingLayout->addWidget(new Hairline(pricing));
    pricingLayout->addWidget(m_discountSummary);
    pricingLayout->addWidget(new Hairline(pricing));
    pricingLayout->addWidget(m_customerRow);
    addCard(QStringLiteral("Pricing Summary"), QStringLiteral("dollarsign.circle"), mint(), pricing, 0.12);

    // Item ID sits at the leading edge and Image ID at the trailing edge; refresh hides the Image
    // ID chip when the item has no itemImageID.
    auto* chips = new QWidget(content);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    m_idChip = new ui::MetaChip(QStringLiteral("number"), QStringLiteral("Item ID"), QString(), chips);
    m_imageChip = new ui::MetaChip(QStringLiteral("photo"), QStringLiteral("Image ID"), QString(), chips);
    chipRow->addWidget(m_idChip);
    chipRow->addStretch(1);
    chipRow->addWidget(m_imageChip);
    addAligned(chips);
    m_reveal->add(chips, {0.2, 0.0, 1.0});

    // Tapping Delete only opens the confirmation box; nothing is removed until the box's Delete
    // button is clicked.
    PaintedButton::Look deleteLook =
        PaintedButton::tinted(red(), QStringLiteral("trash"), 13, QStringLiteral("Delete Item"), 14, 8, 0.08, 0.3);
    deleteLook.radius = 16;
    deleteLook.padding = QMargins(16, 12, 16, 12);
    m_delete = new PaintedButton(deleteLook, content);
    addAligned(m_delete);
    m_reveal->add(m_delete, {0.22, 0.0, 1.0});
    column->addStretch(1);
    connect(m_delete, &QAbstractButton::clicked, this, &ItemDetailView::showDeleteConfirmation);

    // One set of handlers serves both cards: each lambda captures its slot, so the card's signals
    // reach choose, upload, clearPick or acceptFile for the right pick.
    for (Slot slot : {Slot::display, Slot::download}) {
        MediaCard* card = slot == Slot::display ? m_displayCard : m_downloadCard;
        connect(card, &MediaCard::pickRequested, this, [this, slot] { choose(slot); });
        connect(card, &MediaCard::uploadRequested, this, [this, slot] { upload(slot); });
        connect(card, &MediaCard::discardRequested, this, [this, slot] { clearPick(slot); });
        connect(card, &MediaCard::fileDropped, this, [this, slot](const QString& path) { acceptFile(slot, path); });
    }
    connect(m_downloadCard, &MediaCard::openRequested, this, &ItemDetailView::openDownloadFile);

    // Each row's edit, cancel and save buttons route to the matching Field handler. Draft edits
    // are stored in that field's Edit, so refresh can put them back into the row.
    for (Field field : {Field::name, Field::price, Field::discount}) {
        EditableRow* r = row(field);
        connect(r, &EditableRow::editClicked, this, [this, field] { beginEdit(field); });
        connect(r, &EditableRow::cancelClicked, this, [this, field] { cancelEdit(field); });
        connect(r, &EditableRow::saveClicked, this, [this, field] { saveEdit(field); });
        connect(r, &EditableRow::draftEdited, this, [this, field](const QString& text) {
            Edit& e = edit(field);
            e.draft = text;
            // A changed draft is judged again at its next save.
            if (!e.problem.isEmpty()) {
                e.problem.clear();
                row(field)->setProblem(QString());
            }
        });
    }

    // Item, loading and upload changes rebuild the whole sheet, while message changes touch only
    // the banners. Both are run once here to fill the sheet before it is shown.
    connect(&m_vm, &ItemViewModel::itemsChanged, this, &ItemDetailView::refresh);
    connect(&m_vm, &ItemViewModel::isLoadingChanged, this, &ItemDetailView::refresh);
    connect(&m_vm, &ItemViewModel::isUploadingImageChanged, this, &ItemDetailView::refresh);
    connect(&m_vm, &ItemViewModel::errorMessageChanged, this, &ItemDetailView::refreshBanners);
    connect(&m_vm, &ItemViewModel::successMessageChanged, this, &ItemDetailView::refreshBanners);
    refresh();
    refreshBanners();
}

ItemDetailView::~ItemDetailView() = default;

// Each refresh, save and upload reads the item through this, passing the view model's current list
// together with the item the sheet was opened with, rather than using that stored copy directly.
QuillmoorItem ItemDetailView::liveItem() const { return catalogue::liveItem(m_vm.items(), m_item); }

// Any field other than name or price maps to the discount state, so the three-way choice stays in
// one place for edit() and row().
ItemDetailView::Edit& ItemDetailView::edit(Field field) {
    return field == Field::name ? m_name : field == Field::price ? m_price : m_discount;
}
const ItemDetailView::Edit& ItemDetailView::edit(Field field) const {
    return field == Field::name ? m_name : field == Field::price ? m_price : m_discount;
}

EditableRow* ItemDetailView::row(Field field) const {
    return field == Field::name ? m_nameRow : field == Field::price ? m_priceRow : m_discountRow;
}

// Rebuilds the whole sheet from the live item and the local pick and edit state; it can run any
// number of times, which is why every change simply calls it again.
void ItemDetailView::refresh() {
    const QuillmoorItem item = liveItem();
    setWindowTitle(wire::isolated(item.name));
    const bool uploading = m_vm.isUploadingImage();
    // Both cards receive the same uploading flag, so while either upload is in progress neither
    // card's Upload can be tapped.
    m_displayCard->setState(item.imgURL, m_displayPick.image, m_displayPick.data.has_value(), uploading);
    m_downloadCard->setState(item.fileURL, m_downloadPick.image, m_downloadPick.data.has_value(), uploading);

    m_nameRow->setDisplayValue(item.name);
    m_priceRow->setDisplayValue(money::aud(item.price));
    m_discountRow->setDisplayValue(pricing::detailDiscountText(item.discount));
    // A field's problem is shown only while that field is editing, so cancelling hides its
    // message; every row also receives the view model's loading state.
    for (Field field : {Field::name, Field::price, Field::discount}) {
        EditableRow* r = row(field);
        r->setDraft(edit(field).draft);
        r->setEditing(edit(field).editing);
        r->setProblem(edit(field).editing ? edit(field).problem : QString());
        r->setLoading(m_vm.isLoading());
    }

    m_originalRow->setValue(money::aud(item.price), typeface(13, QFont::Medium), textPrimary());
    // The discount summary is pink only when pricing::isDiscounted holds, and tertiary otherwise;
    // the customer price comes from pricing::customerPrice applied to the price and discount.
    const bool discounted = pricing::isDiscounted(item.discount);
    m_discountSummary->setValue(pricing::summaryDiscountText(item.discount), typeface(13, QFont::Medium),
                                discounted ? pink() : textTertiary());
    m_customerRow->setValue(money::aud(pricing::customerPrice(item.price, item.discount)), typeface(15, QFont::Bold), mint());

    m_idChip->setValue(QString::number(item.id));
    if (item.itemImageID)
        m_imageChip->setValue(QString::number(*item.itemImageID));
    m_imageChip->setVisible(item.itemImageID.has_value());
}

// newError is true only when there is an error and the banner is either hidden or showing a
// different text. The same message set again (for example, the same failure twice) gives false
// here, which is why outcomeArrived schedules its own scroll.
void ItemDetailView::refreshBanners() {
    const bool newError = m_vm.errorMessage() && (!m_errorPresence->isShown() || m_error->text() != *m_vm.errorMessage());
    if (m_vm.errorMessage())
        m_error->setText(*m_vm.errorMessage());
    m_errorPresence->setShown(m_vm.errorMessage().has_value());
    // Checking isVisible stops a scroll from being scheduled before the sheet has appeared.
    if (newError && isVisible()) {
        // The banner sits at the top of the sheet, often far above the field that failed: bring it into
        // view so the failure is seen.
        QTimer::singleShot(0, this, &ItemDetailView::showOutcome);
    }
    if (m_vm.successMessage())
        m_success->setText(*m_vm.successMessage());
    m_successBox->layout()->setContentsMargins(0, m_vm.errorMessage() ? 0 : 16, 0, 0);
    m_successPresence->setShown(m_vm.successMessage().has_value());
}

void ItemDetailView::showOutcome() {
    // The banner of what the user just did, failure first, wherever the sheet was scrolled (the
    // banners sit at its top, the edit may lie far below); kept in view while the column settles
    // around it, until the user moves the focus.
    QWidget* box = m_vm.errorMessage() ? m_error->parentWidget() : m_vm.successMessage() ? m_successBox : nullptr;
    // A box that is still hidden has no place to scroll to, so nothing happens then.
    if (box && !box->isHidden())
        ui::showUntilFocusMoves(m_scroll, box, 8);
}

void ItemDetailView::outcomeArrived() {
    // Also when the view model's message did not change (the same failure again): it sends nothing then.
    QTimer::singleShot(0, this, &ItemDetailView::showOutcome);
}

// Media ------------------------------------------------------------------------------------------------

bool ItemDetailView::hasPick(Slot slot) const { return pick(slot).data.has_value(); }

// Bumping the generation makes any upload started before this pick see that its own pick is gone,
// so it will not clear the new one when it finishes.
void ItemDetailView::setPick(Slot slot, PickedImage picked) {
    Pick& p = pick(slot);
    p.data = std::move(picked.bytes);
    p.image = std::move(picked.image);
    p.generation.changed();
    refresh();
}

// The panel's callback can arrive after the sheet has closed and deleted itself; the QPointer then
// drops the pick.
void ItemDetailView::choose(Slot slot) {
    QPointer<ItemDetailView> self(this);
    openImagePanel(this, [self, slot](PickedImage picked) {
        if (self)
            self->setPick(slot, std::move(picked));
    });
}

// The return value is loadImageFile's own answer for this path; the pick itself arrives later
// through the callback, with the same QPointer guard as choose.
bool ItemDetailView::acceptFile(Slot slot, const QString& path) {
    QPointer<ItemDetailView> self(this);
    return loadImageFile(path, this, [self, slot](PickedImage picked) {
        if (self)
            self->setPick(slot, std::move(picked));
    });
}

// Clearing also bumps the generation, so an upload still running for the discarded pick will not
// clear a later one.
void ItemDetailView::clearPick(Slot slot) {
    Pick& p = pick(slot);
    p.data.reset();
    p.image = QImage();
    p.generation.changed();
    refresh();
}

// Does nothing when the slot has no bytes. For example, if the user uploads pick A at generation 3
// and picks B (generation 4) during the upload, a successful finish finds 3 is not current and
// keeps B pending.
QCoro::Task<> ItemDetailView::upload(Slot slot) {
    const Pick& p = pick(slot);
    if (!p.data)
        co_return;
    // The bytes and the pick's generation as they are at the tap; the end of the upload clears only
    // that pick.
    const QByteArray bytes = *p.data;
    const std::uint64_t generation = p.generation.current();
    QPointer<ItemDetailView> self(this);
    ItemViewModel& vm = m_vm;
    QCoro::Task<bool> uploading =
        slot == Slot::display ? vm.updateImgURL(liveItem(), bytes) : vm.updateFileURL(liveItem(), bytes);
    // The display slot stores its bytes through updateImgURL and the download slot through
    // updateFileURL, both for the live item at the moment of the tap.
    const bool stored = co_await uploading;
    // The sheet may have been closed and deleted while the upload ran; nothing after this line may
    // touch it then.
    if (!self)
        co_return;
    // A failed upload leaves the pick in place, so Upload can be tapped again with the same bytes.
    if (stored && pick(slot).generation.isCurrent(generation))
        clearPick(slot);
    // Success or failure, the resulting banner is brought into view.
    outcomeArrived();
}

// Uses the live item's file address; when webAddress gives no value, nothing is opened.
void ItemDetailView::openDownloadFile() {
    if (const auto url = webAddress(liveItem().fileURL))
        m_openUrl(*url);
}

// Inline edits -----------------------------------------------------------------------------------------

void ItemDetailView::beginEdit(Field field) {
    const QuillmoorItem item = liveItem();
    Edit& e = edit(field);
    e.draft = field == Field::name ? item.name : draftText(field == Field::price ? item.price : item.discount);
    e.problem.clear();
    e.editing = true;
    refresh();
}

// The draft text is left as it was, but beginEdit overwrites it from the live item the next time
// editing starts.
void ItemDetailView::cancelEdit(Field field) {
    edit(field).editing = false;
    edit(field).problem.clear();
    refresh();
}

bool ItemDetailView::isEditing(Field field) const { return edit(field).editing; }
QString ItemDetailView::draft(Field field) const { return edit(field).draft; }

// Updates the stored draft and its row directly, without a full refresh, and clears any problem
// shown for it.
void ItemDetailView::setDraft(Field field, const QString& text) {
    edit(field).draft = text;
    edit(field).problem.clear();
    row(field)->setDraft(text);
    row(field)->setProblem(QString());
}

// The name is sent as typed. Price and discount must parse through draftNumber, with kMaxAmount as
// the limit for price and kMaxPercentage for discount; a draft that does not parse never reaches
// the view model.
QCoro::Task<> ItemDetailView::saveEdit(Field field) {
    std::optional<double> number;
    if (field != Field::name) {
        number = draftNumber(edit(field).draft, field == Field::discount ? wire::kMaxPercentage : wire::kMaxAmount);
        if (!number) {
            // Nothing is sent; the row stays open and says why.
            edit(field).problem = field == Field::price ? kPriceDraftMessage : kDiscountDraftMessage;
            refresh();
            co_return;
        }
    }
    edit(field).problem.clear();
    row(field)->setProblem(QString());
    QPointer<ItemDetailView> self(this);
    ItemViewModel& vm = m_vm;
    // The item is read once, before the await, so the save is based on the values shown when Save
    // was tapped.
    const QuillmoorItem item = liveItem();
    QCoro::Task<void> saving = field == Field::name    ? vm.updateName(item, edit(field).draft)
                               : field == Field::price ? vm.updatePrice(item, *number)
                                                       : vm.updateDiscount(item, *number);
    co_await saving;
    if (!self)
        co_return;
    // The row closes after the call returns, whatever the outcome; a failure is reported by the
    // error banner that outcomeArrived brings into view.
    edit(field).editing = false;
    refresh();
    outcomeArrived();
}

// Delete -----------------------------------------------------------------------------------------------

void ItemDetailView::showDeleteConfirmation() {
    // While m_deleteBox holds a box, another tap on Delete opens nothing.
    if (m_deleteBox)
        return;
    const auto titled = [](const QString& name) -> QString {
        return QStringLiteral("Delete \"") + wire::isolated(name) + QStringLiteral("\"?");
    };
    // titled is applied twice: once with an empty name, which is passed with the item's name to
    // ui::quotedInTitle, and once around what that returns.
    const QString title = titled(ui::quotedInTitle(liveItem().name, titled(QString())));
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(QStringLiteral("This will permanently remove the item and its image record."));
    // Plain text, so an item name containing markup is shown as typed.
    box->setTextFormat(Qt::PlainText);
    QPushButton* remove = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    ui::styleDestructiveButton(remove);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Cancel is both the default and the Escape button, so Return or Escape never deletes the
    // item.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    ui::fitMessageBoxToTexts(box);
    m_deleteBox = box;
    // finished fires however the box closes; only a click on the Delete button starts the
    // deletion.
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        if (box->clickedButton() == remove)
            confirmDelete();
    });
    box->open();
}

// After the deletion call returns, the sheet closes through accept(), unless it was already
// deleted while the call was awaited.
QCoro::Task<> ItemDetailView::confirmDelete() {
    QPointer<ItemDetailView> self(this);
    QCoro::Task<void> deleting = m_vm.deleteItem(liveItem());
    co_await deleting;
    if (!self)
        co_return;
    accept();
}

// Parts ------------------------------------------------------------------------------------------------

QAbstractButton* ItemDetailView::pickButton(Slot slot) const {
    // Each accessor picks the card for the slot and returns that card's own button.
    return (slot == Slot::display ? m_displayCard : m_downloadCard)->pickButton();
}
PaintedButton* ItemDetailView::uploadButton(Slot slot) const {
    return (slot == Slot::display ? m_displayCard : m_downloadCard)->uploadButton();
}
QAbstractButton* ItemDetailView::discardButton(Slot slot) const {
    return (slot == Slot::display ? m_displayCard : m_downloadCard)->discardButton();
}
QAbstractButton* ItemDetailView::openInBrowserButton() const { return m_downloadCard->openButton(); }
QString ItemDetailView::pendingNote(Slot slot) const {
    return (slot == Slot::display ? m_displayCard : m_downloadCard)->noteText();
}
QString ItemDetailView::downloadCardText() const { return m_downloadCard->noFileText(); }
QAbstractButton* ItemDetailView::deleteButton() const { return m_delete; }
QAbstractButton* ItemDetailView::closeButton() const { return m_close; }

// Label and value pairs in screen order: original price, discount, then what the customer pays.
QStringList ItemDetailView::pricingTexts() const {
    return {m_originalRow->label(),     m_originalRow->value(), m_discountSummary->label(),
            m_discountSummary->value(), m_customerRow->label(), m_customerRow->value()};
}

// The Image ID pair is left out while its chip is hidden, that is, when the item has no image ID.
QStringList ItemDetailView::chipTexts() const {
    QStringList texts{m_idChip->label(), m_idChip->value()};
    if (!m_imageChip->isHidden())
        texts << m_imageChip->label() << m_imageChip->value();
    return texts;
}

// The reveal runs once, on the first show the program itself causes (not one from the window
// system). It is deferred with a zero-delay timer, so it starts after the show event has been
// handled.
void ItemDetailView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_appeared || event->spontaneous())
        return;
    m_appeared = true;
    QTimer::singleShot(0, this, [this] { m_reveal->start({0.6, 0.8}); });
}

// Uses the same 0.11 and 400.0 as the scroll area, so the sheet's background matches its scrolled
// page.
void ItemDetailView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScreenBackground(p, rect(), 0.11, 400.0);
}

void ItemDetailView::keyPressEvent(QKeyEvent* event) {
    // Escape closes the sheet, but not over an open edit or a picked file not yet uploaded: closing
    // would throw them away.
    if (event->key() == Qt::Key_Escape) {
        bool unsaved = m_displayPick.data.has_value() || m_downloadPick.data.has_value();
        for (Field field : {Field::name, Field::price, Field::discount})
            unsaved = unsaved || edit(field).editing;
        if (unsaved) {
            event->accept();
            return;
        }
    }
    // All other keys, and an Escape with nothing unsaved, go to QDialog, whose handling rejects
    // the sheet on Escape.
    QDialog::keyPressEvent(event);
}

}  // namespace quillmoor::catalogue

#include "ItemDetailView.moc"

#include "moc_ItemDetailView.cpp"
