/*
 * Builds the modal "New Item" sheet in one scroll area. It holds two image pickers (display image
 * and download file), an upload plan, the name, price and discount fields, a price preview, a
 * validation banner, a failure banner, and Save and Close buttons. Each slot keeps the picked
 * bytes plus a decoded picture. Any change of a field, a pick or the view model's loading state
 * goes through refresh, which builds an ItemForm snapshot that decides what is shown, marked and
 * valid. Save runs a coroutine that either marks the form, or awaits the view model's createItem
 * and then closes or shows the failure. The helper widgets are painted by hand and show only what
 * refresh sets on them.
 */
#include "catalogue/ItemAddView.h"

#include "catalogue/BannerRow.h"
#include "catalogue/CatalogueStyle.h"
#include "catalogue/ImagePicking.h"
#include "catalogue/ItemAddField.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Cursor.h"
#include "ui/FrameClock.h"
#include "ui/Hairline.h"
#include "ui/PaintedButton.h"
#include "ui/Palette.h"
#include "ui/Presence.h"
#include "ui/Reveal.h"
#include "ui/SectionCard.h"
#include "ui/Symbols.h"
#include "ui/SheetFit.h"
#include "viewmodels/ItemViewModel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::catalogue {

using namespace ui::palette;
using ui::Hairline;
using ui::PaintedButton;

// A box whose height the owner sets (its size hint, so the layouts above follow).
class HeightBox final : public QWidget {
public:
    using QWidget::QWidget;
    void setBoxHeight(int height) {
        // An equal height returns early, so the layouts are not asked to recompute for nothing.
        if (height == m_height)
            return;
        m_height = height;
        // updateGeometry makes the enclosing layouts read the new size hints.
        updateGeometry();
    }
    // The width is only a hint; the picker sets its tile to expand horizontally.
    QSize sizeHint() const override { return {100, m_height}; }
    QSize minimumSizeHint() const override { return {40, m_height}; }

private:
    int m_height = 100;
};

// The picker of one file: the dashed empty tile or the picture with its remove button, and the
// pick button. Files dropped on it are taken like picked ones.
class PickerBlock final : public QWidget {
    Q_OBJECT
    // The room the remove button keeps around its symbol for its focus ring.
    static constexpr int kRemoveRoom = 4;

public:
    PickerBlock(QColor accent, const QString& caption, QWidget* parent)
        : QWidget(parent), m_accent(std::move(accent)), m_caption(caption), m_presence(new ui::AnimatedValue(0.0, this)) {
        setAttribute(Qt::WA_TranslucentBackground);
        // 0: the empty tile, 1: the picture tile; the tile's height follows.
        connect(m_presence, &ui::AnimatedValue::valueChanged, this, [this](double t) {
            // Tile height runs from 100 when empty to 150 with a picture: at t = 0.5 it is 125.
            m_tile->setBoxHeight(int(std::lround(100.0 + 50.0 * std::clamp(t, 0.0, 1.0))));
            m_tile->update();
        });
        // Owned by this block as its parent; a dropped local file becomes fileDropped, which the
        // sheet treats like a pick.
        new FileDropFilter([this](const QString& path) { Q_EMIT fileDropped(path); }, this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        m_tile = new HeightBox(this);
        m_tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The block paints the tile and places the remove button from its own event filter.
        m_tile->installEventFilter(this);
        column->addWidget(m_tile);
        m_pick = new PaintedButton(PaintedButton::tinted(m_accent, QString(), 13, QString(), 13, 8), this);
        column->addWidget(m_pick);
        PaintedButton::Look removeLook;
        removeLook.symbol = QStringLiteral("xmark.circle.fill");
        removeLook.symbolSize = 22;
        // Room around the symbol for its focus ring, clear of the circle; given back where it is placed.
        removeLook.padding = QMargins(kRemoveRoom, kRemoveRoom, kRemoveRoom, kRemoveRoom);
        // 22 / 2 + 4 = 15, a circle around the padded symbol.
        removeLook.radius = removeLook.symbolSize / 2 + kRemoveRoom;
        // A child of the tile, placed by hand in placeRemove over the picture's top trailing
        // corner.
        m_remove = new PaintedButton(removeLook, m_tile);
        m_remove->setAccessibleName(QStringLiteral("Remove"));
        connect(m_pick, &QAbstractButton::clicked, this, &PickerBlock::pickRequested);
        connect(m_remove, &QAbstractButton::clicked, this, &PickerBlock::removeRequested);
        // Called last because it uses m_tile, m_remove and m_pick; it gives the pick button its
        // empty-state symbol and text.
        setPicture(QImage());
    }

    void setPicture(const QImage& image) {
        m_image = image;
        const bool has = !image.isNull();
        if (has)
            m_shownImage = image;  // kept while the picture tile fades out
        // The tile height and both faces follow this 0.25 s animation.
        m_presence->animateTo(has ? 1.0 : 0.0, 0.25, ui::easeInOut());
        // The remove button goes at once on removal, while the picture is still fading out.
        m_remove->setVisible(has);
        m_pick->setSymbolAndText(has ? QStringLiteral("arrow.triangle.2.circlepath") : QStringLiteral("photo.on.rectangle.angled"),
                                 has ? QStringLiteral("Replace") : QStringLiteral("Choose File"));
        placeRemove();
        m_tile->update();
    }
    PaintedButton* pickButton() const { return m_pick; }

Q_SIGNALS:
    void pickRequested();
    void removeRequested();
    void fileDropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The tile is painted here and the event is consumed, so the tile's own paint never runs.
        if (watched == m_tile && event->type() == QEvent::Paint) {
            paintTile();
            return true;
        }
        if (watched == m_tile && event->type() == QEvent::Resize)
            placeRemove();
        return QWidget::eventFilter(watched, event);
    }

private:
    void placeRemove() {
        const QSize s = m_remove->sizeHint();
        // x = width − 8 + 4 − button width and y = 4: with the 4 of padding given back, the
        // symbol's edge sits 8 from the tile's top and trailing edges.
        m_remove->setGeometry(m_tile->width() - 8 + kRemoveRoom - s.width(), 8 - kRemoveRoom, s.width(), s.height());
    }
    void paintTile() {
        QPainter p(m_tile);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r(m_tile->rect());
        // The empty tile fades; the picture tile fades while scaling from 0.96 about its centre.
        const double t = std::clamp(m_presence->value(), 0.0, 1.0);
        // Uses m_shownImage, not m_image, so a removed picture still fades out.
        if (t > 0.0 && !m_shownImage.isNull()) {
            p.save();
            p.setOpacity(t);
            // Scale is 0.96 at t = 0 and grows to 1 at t = 1, about the tile centre.
            const double grow = 0.96 + 0.04 * t;
            p.translate(r.center());
            p.scale(grow, grow);
            p.translate(-r.center());
            p.setClipPath(ui::roundedRectPath(r, 10.0));
            // Cover fit: the larger ratio fills the tile and the rest is clipped. A 400 × 100
            // image in a 300 × 150 tile uses max(0.75, 1.5) = 1.5, so it is drawn 600 × 150,
            // centred, with 150 cut at each side.
            const double scale = std::max(r.width() / m_shownImage.width(), r.height() / m_shownImage.height());
            const QSizeF drawn = QSizeF(m_shownImage.size()) * scale;
            p.drawImage(QRectF(r.center().x() - drawn.width() / 2, r.center().y() - drawn.height() / 2, drawn.width(),
                               drawn.height()),
                        m_shownImage);
            p.restore();
            // Only while a picture is set; during a fade-out after removal the button is hidden
            // and gets no shadow.
            if (!m_image.isNull()) {
                // The remove button's shadow.
                const QRectF button(m_remove->geometry());
                p.setOpacity(t);
                // An inset of 7 takes away the 4 of focus room and 3 more, so the shadow sits
                // under the visible circle.
                const double inset = 3 + kRemoveRoom;
                ui::paintShadow(p, button.adjusted(inset, inset, -inset, -inset), button.width() / 2 - kRemoveRoom, {ui::black(0.5), 4.0, QPointF(0, 2)},
                                ui::Silhouette::Ellipse);
            }
        }
        // Once the picture is fully shown the empty tile would have zero opacity, so it is
        // skipped.
        if (t >= 1.0)
            return;
        p.setOpacity(1.0 - t);
        QLinearGradient gradient(r.topLeft(), r.bottomRight());
        gradient.setColorAt(0, ui::withOpacity(m_accent, 0.5));
        gradient.setColorAt(1, themeColor(Theme::purple(), 0.3));
        QPen pen(QBrush(gradient), 1.5);
        // Qt measures dash patterns in pen widths; dividing by 1.5 gives 6 px dashes and 4 px
        // gaps.
        pen.setDashPattern({6.0 / 1.5, 4.0 / 1.5});
        p.setPen(pen);
        // Inset by half the pen, so the whole stroke stays inside the tile.
        p.drawPath(ui::roundedRectPath(r.adjusted(0.75, 0.75, -0.75, -0.75), 10.0));
        const double symbol = ui::Symbols::glyphPixelSize(24);
        const QFont captionFont = typeface(11);
        const double captionH = QFontMetricsF(captionFont).height();
        // The symbol, an 8 px gap and one caption line are centred as a group; the caption rect
        // allows two lines for wrapping.
        const double top = r.center().y() - (symbol + 8 + captionH) / 2;
        ui::Symbols::paint(p, QRectF(0, top, r.width(), symbol), u"photo.badge.plus", ui::withOpacity(m_accent, 0.7), 24);
        p.setFont(captionFont);
        p.setPen(textTertiary());
        p.drawText(QRectF(16, top + symbol + 8, r.width() - 32, captionH * 2), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   m_caption);
    }

    QColor m_accent;
    QString m_caption;
    QImage m_image;
    QImage m_shownImage;
    ui::AnimatedValue* m_presence;
    HeightBox* m_tile;
    PaintedButton* m_pick;
    PaintedButton* m_remove;
};

// One row of the upload plan: the label chip, title over detail, and the status symbol.
class PlanRow final : public QWidget {
    Q_OBJECT
public:
    PlanRow(const QString& label, QColor accent, QWidget* parent) : QWidget(parent), m_label(label), m_accent(std::move(accent)) {
        setAttribute(Qt::WA_TranslucentBackground);
        // The fixed height is 8 + title line + 1 + detail line + 8, matching the vertical centring
        // in paintEvent.
        setFixedHeight(int(std::ceil(8 + QFontMetricsF(typeface(12, QFont::DemiBold)).height() + 1 +
                                     QFontMetricsF(typeface(10)).height() + 8)));
    }
    void set(const QString& title, const QString& detail, bool present, bool problem) {
        m_title = title;
        m_detail = detail;
        m_present = present;
        m_problem = problem;
        update();
    }
    QStringList texts() const { return {m_label, m_title, m_detail}; }
    bool isPresent() const { return m_present; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        fillRounded(p, r, 16.0, surface(), ui::withOpacity(m_accent, 0.2));
        const QFont chipFont = typeface(10, QFont::Bold);
        const QFontMetricsF cm(chipFont);
        // The chip is the label's advance + 14 wide and the line + 6 tall, centred vertically at
        // 16 from the leading edge.
        const QRectF chip(16, r.center().y() - (cm.height() + 6) / 2, cm.horizontalAdvance(m_label) + 14, cm.height() + 6);
        fillRounded(p, chip, 6.0, ui::withOpacity(m_accent, 0.12));
        p.setFont(chipFont);
        p.setPen(m_accent);
        p.drawText(chip, Qt::AlignCenter, m_label);
        const double left = chip.right() + 8;
        const double statusSide = ui::Symbols::glyphPixelSize(14);
        // The text column runs from 8 past the chip to 8 before the status symbol, which keeps 16
        // from the trailing edge.
        const double width = r.width() - 16 - statusSide - 8 - left;
        const QFont titleFont = typeface(12, QFont::DemiBold);
        const QFont detailFont = typeface(10);
        const double th = QFontMetricsF(titleFont).height();
        const double dh = QFontMetricsF(detailFont).height();
        const double top = r.center().y() - (th + 1 + dh) / 2;
        paintLine(p, QRectF(left, top, width, th), m_title, titleFont, textPrimary());
        paintLine(p, QRectF(left, top + th + 1, width, dh), m_detail, detailFont, m_problem ? red() : textTertiary());
        const QRectF status(r.right() - 16 - statusSide, 0, statusSide, r.height());
        // A problem outranks presence: a red exclamation, else the accent check when present, else
        // an empty circle.
        if (m_problem)
            ui::Symbols::paint(p, status, u"exclamationmark.circle.fill", red(), 14);
        else if (m_present)
            ui::Symbols::paint(p, status, u"checkmark.circle.fill", m_accent, 14);
        else
            ui::Symbols::paint(p, status, u"circle", textTertiary(), 14);
    }

private:
    QString m_label;
    QColor m_accent;
    QString m_title;
    QString m_detail;
    bool m_present = false;
    bool m_problem = false;
};

// "Customer pays" with the struck list price while a discount applies.
class PricePreview final : public QWidget {
    Q_OBJECT
public:
    explicit PricePreview(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(int(std::ceil(10 + QFontMetricsF(typeface(14, QFont::Bold)).height() + 10)));
    }
    void set(const ItemForm::Preview& preview) {
        m_customer = money::aud(preview.customerPrice);
        // An absent struck price becomes an empty string, which texts() and paintEvent both read
        // as no discount.
        m_struck = preview.struckPrice ? money::aud(*preview.struckPrice) : QString();
        update();
    }
    QStringList texts() const {
        // Order: label, then the struck price when present, then the customer price.
        QStringList out{QStringLiteral("Customer pays")};
        if (!m_struck.isEmpty())
            out.append(m_struck);
        out.append(m_customer);
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        fillRounded(p, r, 16.0, surface(), mint(0.25));
        ui::Symbols::paint(p, QRectF(16, 0, 20, r.height()), u"tag.fill", mint(), 13);
        paintLine(p, QRectF(52, 0, 120, r.height()), QStringLiteral("Customer pays"), typeface(12), textTertiary());
        const QFont customerFont = typeface(14, QFont::Bold);
        double right = r.right() - 16;
        // Prices are laid out from the trailing edge, each with one extra pixel of width: the
        // customer price first, then the struck price 16 to its left.
        const double cw = textWidth(customerFont, m_customer) + 1;
        paintLine(p, QRectF(right - cw, 0, cw, r.height()), m_customer, customerFont, mint());
        right -= cw + 16;
        if (!m_struck.isEmpty()) {
            QFont struck = typeface(12);
            struck.setStrikeOut(true);
            const double sw = textWidth(struck, m_struck) + 1;
            paintLine(p, QRectF(right - sw, 0, sw, r.height()), m_struck, struck, textTertiary());
        }
    }

private:
    QString m_customer;
    QString m_struck;
};

namespace {

// Reparents the child into a transparent box with the given margins and returns the box; the
// reveal and presence animations act on that box.
QWidget* inset(QWidget* child, int left, int top, int right, int bottom, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, right, bottom);
    child->setParent(box);
    layout->addWidget(child);
    return box;
}

}  // namespace

ItemAddView::ItemAddView(ItemViewModel& vm, QWidget* parent)
    : QDialog(parent), m_vm(vm), m_reveal(new ui::Reveal(this)) {
    // Deleted on close, which is why the pick callbacks and saveItem hold QPointers to this
    // dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("New Item"));
    setMinimumSize(420, 620);
    ui::fitToScreen(this, QSize(460, 760));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(16, 12, 16, 0);
    PaintedButton* toolbarClose = sheetCloseButton(this);
    toolbar->addWidget(toolbarClose);
    toolbar->addStretch(1);
    outer->addLayout(toolbar);
    connect(toolbarClose, &QAbstractButton::clicked, this, &QDialog::reject);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 48);
    column->setSpacing(16);
    m_scroll = sheetScrollArea(content, this, 0.1, 300.0);
    outer->addWidget(m_scroll, 1);

    auto* header = makeLabel(QStringLiteral("New Item"), typeface(18, QFont::Bold), textPrimary(), nullptr);
    QWidget* headerBox = inset(header, 16, 0, 16, 0, content);
    column->addWidget(headerBox);

    // Display image card.
    auto* displayCard = new ui::SectionCard(QStringLiteral("Display Image  (Img_Url)"), QStringLiteral("photo"), violet(),
                                            ui::SectionCardLook::sheet(), nullptr, content);
    auto* displayBody = new QVBoxLayout(displayCard->body());
    displayBody->setContentsMargins(0, 0, 0, 0);
    m_displayBlock = new PickerBlock(violet(), QStringLiteral("Shown in the app — compressed to PNG by server"),
                                     displayCard->body());
    displayBody->addWidget(m_displayBlock);
    // 16 minus the card's hover room, so the card's visible edge lines up with the header's 16
    // margin.
    QWidget* displayBox = inset(displayCard, 16 - ui::SectionCard::kHoverRoom, 0, 16 - ui::SectionCard::kHoverRoom, 0, content);
    column->addWidget(displayBox);

    // Download file card.
    auto* downloadCard = new ui::SectionCard(QStringLiteral("Download File  (Url)"), QStringLiteral("arrow.down.circle"),
                                             mint(), ui::SectionCardLook::sheet(), nullptr, content);
    auto* downloadBody = new QVBoxLayout(downloadCard->body());
    downloadBody->setContentsMargins(0, 0, 0, 0);
    downloadBody->setSpacing(0);
    auto* note = new QHBoxLayout;
    note->setContentsMargins(16, 10, 16, 0);
    note->setSpacing(8);
    note->addWidget(new ui::SymbolLabel(u"info.circle.fill", 11, mint(0.7), downloadCard->body()));
    auto* noteText = makeLabel(QStringLiteral("Optional — if not chosen, the display image is reused."), typeface(11),
                               textTertiary(), downloadCard->body());
    noteText->setWordWrap(true);
    note->addWidget(noteText, 1);
    downloadBody->addLayout(note);
    m_downloadBlock = new PickerBlock(mint(), QStringLiteral("Stored as-is — the original downloadable asset"),
                                      downloadCard->body());
    downloadBody->addWidget(m_downloadBlock);
    QWidget* downloadBox = inset(downloadCard, 16 - ui::SectionCard::kHoverRoom, 0, 16 - ui::SectionCard::kHoverRoom, 0, content);
    column->addWidget(downloadBox);

    // Upload plan.
    m_plan = new QWidget(content);
    m_plan->setAttribute(Qt::WA_TranslucentBackground);
    auto* plan = new QVBoxLayout(m_plan);
    plan->setContentsMargins(16, 0, 16, 0);
    plan->setSpacing(6);
    m_planDisplay = new PlanRow(QStringLiteral("Part 0"), violet(), m_plan);
    m_planDownload = new PlanRow(QStringLiteral("Part 1"), mint(), m_plan);
    plan->addWidget(m_planDisplay);
    plan->addWidget(m_planDownload);
    column->addWidget(m_plan);

    // Item details card.
    auto* detailsCard = new ui::SectionCard(QStringLiteral("Item Details"), QStringLiteral("bag"), mint(),
                                            ui::SectionCardLook::sheet(), nullptr, content);
    auto* details = new QVBoxLayout(detailsCard->body());
    details->setContentsMargins(0, 4, 0, 4);
    details->setSpacing(0);
    m_name = new ItemAddField(QStringLiteral("tag"), mint(), QStringLiteral("Item Name"), true,
                              PlatformKeyboardType::defaultType, detailsCard->body());
    m_price = new ItemAddField(QStringLiteral("dollarsign"), mint(), QStringLiteral("Price (e.g. 29.99)"), true,
                               PlatformKeyboardType::decimalPad, detailsCard->body());
    m_discount = new ItemAddField(QStringLiteral("percent"), pink(), QStringLiteral("Discount % (optional, e.g. 10)"), false,
                                  PlatformKeyboardType::decimalPad, detailsCard->body());
    details->addWidget(m_name);
    details->addWidget(new Hairline(detailsCard->body()));
    details->addWidget(m_price);
    details->addWidget(new Hairline(detailsCard->body()));
    details->addWidget(m_discount);
    QWidget* detailsBox = inset(detailsCard, 16 - ui::SectionCard::kHoverRoom, 0, 16 - ui::SectionCard::kHoverRoom, 0, content);
    column->addWidget(detailsBox);

    m_preview = new PricePreview(content);
    QWidget* previewBox = inset(m_preview, 16, 0, 16, 0, content);
    column->addWidget(previewBox);

    m_validation = new BannerRow(red(), QStringLiteral("exclamationmark.circle.fill"), content);
    m_validation->setText(kValidationMessage);
    // The validation banner cannot be dismissed; it leaves only when refresh finds nothing to
    // report.
    m_validation->closeButton()->hide();
    column->addWidget(inset(m_validation, 16, 0, 16, 0, content));

    m_failure = new BannerRow(red(), QStringLiteral("exclamationmark.circle.fill"), content);
    column->addWidget(inset(m_failure, 16, 0, 16, 0, content));
    // Dismissing the failure clears both the error and success messages in the view model, then
    // hides the banner.
    connect(m_failure, &BannerRow::dismissed, this, [this] {
        m_vm.setErrorMessage(std::nullopt);
        m_vm.setSuccessMessage(std::nullopt);
        setFailure(std::nullopt);
    });

    PaintedButton::Look saveLook;
    saveLook.symbol = QStringLiteral("checkmark.circle.fill");
    saveLook.symbolSize = 15;
    saveLook.text = QStringLiteral("Save Item");
    saveLook.font = typeface(15, QFont::Bold);
    saveLook.spacing = 8;
    saveLook.radius = 16;
    saveLook.padding = QMargins(16, 13, 16, 13);
    saveLook.fullWidth = true;
    m_save = new PaintedButton(saveLook, content);
    QWidget* saveBox = inset(m_save, 16, 0, 16, 0, content);
    column->addWidget(saveBox);

    PaintedButton::Look closeLook;
    closeLook.symbol = QStringLiteral("xmark.circle.fill");
    closeLook.symbolSize = 14;
    closeLook.text = QStringLiteral("Close");
    closeLook.font = typeface(14, QFont::DemiBold);
    closeLook.foreground = textSecondary();
    closeLook.fill = surface();
    closeLook.stroke = hairline();
    closeLook.spacing = 8;
    closeLook.radius = 16;
    closeLook.padding = QMargins(16, 12, 16, 12);
    closeLook.fullWidth = true;
    m_close = new PaintedButton(closeLook, content);
    QWidget* closeBox = inset(m_close, 16, 0, 16, 0, content);
    column->addWidget(closeBox);
    column->addStretch(1);

    connect(m_displayBlock, &PickerBlock::pickRequested, this, [this] { choose(Slot::display); });
    connect(m_downloadBlock, &PickerBlock::pickRequested, this, [this] { choose(Slot::download); });
    connect(m_displayBlock, &PickerBlock::removeRequested, this, [this] { removePick(Slot::display); });
    connect(m_downloadBlock, &PickerBlock::removeRequested, this, [this] { removePick(Slot::download); });
    connect(m_displayBlock, &PickerBlock::fileDropped, this, [this](const QString& path) { acceptFile(Slot::display, path); });
    connect(m_downloadBlock, &PickerBlock::fileDropped, this,
            [this](const QString& path) { acceptFile(Slot::download, path); });
    // Every keystroke in any field reruns refresh.
    for (ItemAddField* field : {m_name, m_price, m_discount})
        connect(field, &ItemAddField::textChanged, this, &ItemAddView::refresh);
    connect(m_save, &QAbstractButton::clicked, this, [this] { saveItem(); });
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    // A loading change reruns refresh, so Save shows or drops its busy state.
    connect(&m_vm, &ItemViewModel::isLoadingChanged, this, &ItemAddView::refresh);

    m_reveal->add(headerBox, {0.01, 10.0, 1.0});
    m_reveal->add(displayBox, {0.04, 14.0, 1.0});
    m_reveal->add(downloadBox, {0.07, 14.0, 1.0});
    m_reveal->add(detailsBox, {0.1, 14.0, 1.0});
    m_reveal->add(saveBox, {0.05, 0.0, 1.0});
    m_reveal->add(closeBox, {0.05, 0.0, 1.0});

    // The plan and the preview fade while scaling from 0.97; the banners come in from the top edge.
    auto presence = [](QWidget* widget, ui::PresenceLook look) {
        // Hidden before wrapping, so each part starts out of view until refresh shows it.
        widget->hide();
        return new ui::Presence(widget, std::move(look));
    };
    m_planPresence = presence(m_plan, {false, 0.97, 0.25, ui::easeInOut()});
    m_previewPresence = presence(previewBox, {false, 0.97, 0.2, ui::easeInOut()});
    // These presences act on the inset boxes that are the banners' parents; the query methods
    // below read those same boxes.
    m_validationPresence = presence(m_validation->parentWidget(), {true, 1.0, 0.2, ui::easeInOut()});
    m_failurePresence = presence(m_failure->parentWidget(), {true, 1.0, 0.2, ui::easeInOut()});
    setFailure(std::nullopt);
    // Made before refresh, which reads its target; paintSaveButton(0) gives Save its invalid look
    // before the first frame.
    m_validity = new ui::AnimatedValue(0.0, this);
    connect(m_validity, &ui::AnimatedValue::valueChanged, this, &ItemAddView::paintSaveButton);
    paintSaveButton(0.0);
    refresh();
    // The sheet opens ready for typing, in its first field.
    m_name->input()->setFocus(Qt::OtherFocusReason);
}

ItemAddView::~ItemAddView() = default;

ItemForm ItemAddView::form() const {
    ItemForm form;
    form.name = m_name->text();
    form.price = m_price->text();
    form.discount = m_discount->text();
    form.showValidationError = m_showValidationError;
    // A slot counts as picked by its bytes, not by its decoded picture.
    form.hasDisplayImage = m_display.data.has_value();
    form.hasDownloadFile = m_download.data.has_value();
    return form;
}

bool ItemAddView::hasPick(Slot slot) const { return (slot == Slot::display ? m_display : m_download).data.has_value(); }

QAbstractButton* ItemAddView::pickButton(Slot slot) const {
    return (slot == Slot::display ? m_displayBlock : m_downloadBlock)->pickButton();
}

void ItemAddView::setPick(Slot slot, PickedImage picked) {
    Pick& pick = slot == Slot::display ? m_display : m_download;
    // Bytes and picture are stored together; refresh then hands the picture to the slot's picker.
    pick.data = std::move(picked.bytes);
    pick.image = std::move(picked.image);
    refresh();
}

void ItemAddView::choose(Slot slot) {
    // The chooser answers later; the QPointer drops a pick that arrives after the sheet has been
    // deleted.
    QPointer<ItemAddView> self(this);
    openImagePanel(this, [self, slot](PickedImage picked) {
        if (self)
            self->setPick(slot, std::move(picked));
    });
}

bool ItemAddView::acceptFile(Slot slot, const QString& path) {
    QPointer<ItemAddView> self(this);
    // False at once for a file refused before loading; true only means loading has started.
    return loadImageFile(path, this, [self, slot](PickedImage picked) {
        if (self)
            self->setPick(slot, std::move(picked));
    });
}

void ItemAddView::removePick(Slot slot) {
    Pick& pick = slot == Slot::display ? m_display : m_download;
    // Clearing both fields makes hasPick false and sends the picker back to its empty tile.
    pick.image = QImage();
    pick.data.reset();
    refresh();
}

void ItemAddView::refresh() {
    const ItemForm f = form();
    // Each refresh sets both pictures again, even when neither slot changed.
    m_displayBlock->setPicture(m_display.image);
    m_downloadBlock->setPicture(m_download.image);

    m_planPresence->setShown(f.planShown());
    // When the download needs a display image, the display row shows that message in red with the
    // problem symbol.
    m_planDisplay->set(QStringLiteral("Display image"),
                       f.downloadNeedsDisplay() ? kNeedsDisplayMessage : QStringLiteral("→ compressimageToPNG → Img_Url"),
                       f.hasDisplayImage, f.downloadNeedsDisplay());
    m_planDownload->set(f.downloadPlanTitle(), QStringLiteral("→ stored as-is → Url"), f.hasDownloadFile, false);

    m_name->setShowError(f.nameMarked());
    m_price->setShowError(f.priceMarked());
    m_discount->setShowError(f.discountMarked());

    const auto preview = f.preview();
    if (preview)
        m_preview->set(*preview);
    m_previewPresence->setShown(preview.has_value());
    // The banner names what is wrong; while it leaves it keeps the text it had.
    if (f.bannerShown())
        m_validation->setText(f.validationMessage());
    m_validationPresence->setShown(f.bannerShown());

    // A change of validity eases the Save button's gradient and glow over 0.2 s.
    const double valid = f.isValid() ? 1.0 : 0.0;
    // Comparing with the target, not the current value, keeps each keystroke from restarting an
    // animation already heading to the same end.
    if (m_validity->target() != valid)
        m_validity->animateTo(valid, 0.2, ui::easeInOut());
    // Save is busy exactly while the view model is loading.
    m_save->setBusy(m_vm.isLoading(), QStringLiteral("Saving..."));
}

void ItemAddView::paintSaveButton(double validity) {
    const double v = std::clamp(validity, 0.0, 1.0);
    PaintedButton::Look look = m_save->look();
    // A validity of 0.5 gives fills halfway between grey and mint, and a shadow at 0.15 mint
    // opacity.
    look.fill = mixColor(textTertiary(0.35), mint(), v);
    look.fillEnd = mixColor(textTertiary(0.25), mint(0.7), v);
    m_save->setLook(look);
    m_save->setShadow(mint(0.3 * v), 10, QPointF(0, 4));
}

double ItemAddView::saveValidity() const { return m_validity->value(); }

void ItemAddView::setFailure(const std::optional<QString>& message) {
    if (message)
        m_failure->setText(*message);
    m_failurePresence->setShown(message.has_value());
}

QCoro::Task<> ItemAddView::saveItem() {
    // An invalid form is never sent: the first refused Save turns on marking, so the fields and
    // the banner show what is wrong from then on.
    if (!form().isValid()) {
        m_showValidationError = true;
        refresh();
        co_return;
    }
    // The dialog may be closed and deleted while createItem runs, so self is checked after the
    // await.
    QPointer<ItemAddView> self(this);
    ItemViewModel& vm = m_vm;
    const ItemForm::Values values = form().values();
    // Any earlier failure is cleared before each attempt.
    setFailure(std::nullopt);
    QCoro::Task<bool> creating = vm.createItem(values.name, values.price, values.discount, m_display.data, m_download.data);
    const bool created = co_await creating;
    if (!self)
        co_return;
    if (created) {
        // accept closes the sheet, which with delete-on-close also deletes it.
        accept();
        co_return;
    }
    // On failure the view model's error message fills the failure banner; an empty optional hides
    // the banner.
    setFailure(vm.errorMessage());
}

bool ItemAddView::isPlanShown() const { return !m_plan->isHidden(); }

QStringList ItemAddView::planTexts() const {
    QStringList texts = m_planDisplay->texts();
    texts.append(m_planDownload->texts());
    return texts;
}

// The shown state lives on the inset box the presence moves, hence parentWidget.
bool ItemAddView::isPreviewShown() const { return !m_preview->parentWidget()->isHidden(); }
QStringList ItemAddView::previewTexts() const { return m_preview->texts(); }
bool ItemAddView::isValidationBannerShown() const { return !m_validation->parentWidget()->isHidden(); }
QString ItemAddView::validationText() const { return m_validation->text(); }

std::optional<QString> ItemAddView::failureText() const {
    // A hidden banner reports no failure, whatever text it still holds.
    if (m_failure->parentWidget()->isHidden())
        return std::nullopt;
    return m_failure->text();
}

void ItemAddView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The reveal runs once, on the first show that is not spontaneous; showing the sheet again
    // does not replay it.
    if (m_appeared || event->spontaneous())
        return;
    m_appeared = true;
    // The reveal starts 50 ms after that first show.
    ui::FrameClock::shared().after(50, this, [this] { m_reveal->start({0.55, 0.8}); });
}

void ItemAddView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScreenBackground(p, rect(), 0.1, 300.0);
}

void ItemAddView::keyPressEvent(QKeyEvent* event) {
    // The sheet has no keyboard shortcut: Escape does not throw away what was typed.
    if (event->key() == Qt::Key_Escape) {
        // Accepting Escape here stops QDialog's default handling, which would reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillmoor::catalogue

#include "ItemAddView.moc"

#include "moc_ItemAddView.cpp"
