/*
 * Builds the detail sheet for one demo order: a header card with a status medallion, IDs and three
 * stat pills; an item selector when there are two or more items; a cross-fading box with the
 * selected item's card; and a summary card. m_selectedItem names the shown item. setSelectedItem
 * checks it with demoItemAt before calling showItem, which moves the selector highlight and swaps
 * the item card. Both motions use kSelectionSpring. The order's status badge becomes the sheet's
 * trailing item.
 */
#include "demo/DemoOrderDetailView.h"

#include "demo/DemoBadge.h"
#include "demo/DemoHorizontalBand.h"
#include "demo/DemoInfoRow.h"
#include "demo/DemoStatPill.h"
#include "demo/DemoStyle.h"
#include "platform/DateStyle.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/CrossFadeBox.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Hairline.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "viewmodels/DemoLogic.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::demo {

namespace {

// The motion of a change of item: the selector's highlight and the item card's exchange.
constexpr ui::Spring kSelectionSpring{0.3, 0.75};

// The item status chip: a check for "Completed", a dot symbol otherwise, in the item-status colour.
DemoBadge* itemStatusChip(const DemoOrderItem& item, QWidget* parent) {
    // The same chip appears under each selector button and in the item card's status row, so the
    // two match.
    BadgeStyle style;
    style.symbol = item.status == u"Completed" ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle.fill");
    style.symbolSize = 9;
    style.textSize = 10;
    style.weight = QFont::Bold;
    style.spacing = 4;
    style.hInset = 8;
    style.vInset = 3;
    style.fillOpacity = 0.12;
    style.outlineOpacity = 0.30;
    return new DemoBadge(item.status, qcolor(demoOrderStatusColor(item.status)), style, parent);
}

// The status medallion: a tinted circle with a ring and the status symbol.
class Medallion final : public QWidget {
public:
    Medallion(QString icon, QColor color, QWidget* parent) : QWidget(parent), m_icon(std::move(icon)), m_color(std::move(color)) {
        // The 52-point square fixes the circle's diameter regardless of layout.
        setFixedSize(52, 52);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::withOpacity(m_color, 0.3), 1.5));
        p.setBrush(ui::withOpacity(m_color, 0.12));
        // The rect is inset by half of the 1.5 pen width, so the ring's stroke stays inside the
        // widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        ui::Symbols::paint(p, QRectF(rect()), m_icon, m_color, 20);
    }

private:
    QString m_icon;
    QColor m_color;
};

// One button of the item selector: the pet's name over the item status chip.
class ItemChoice final : public QAbstractButton {
public:
    // The name starts with an invalid colour and gets its real one from applyNameColor at the end
    // of the constructor.
    ItemChoice(const DemoOrderItem& item, QWidget* parent)
        : QAbstractButton(parent), m_name(makeLabel(item.petName, demoFont(13, QFont::DemiBold), QColor(), this)),
          m_selection(new ui::AnimatedValue(0.0, this)), m_focusRing(new ui::FocusRing(this)) {
        setText(item.petName);
        setAccessibleName(item.petName);
        setFocusPolicy(Qt::TabFocus);
        ui::setPointingHandCursor(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 10, 14, 10);
        column->setSpacing(4);
        column->addWidget(m_name, 0, Qt::AlignHCenter);
        column->addWidget(itemStatusChip(item, this), 0, Qt::AlignHCenter);
        // The label and chip ignore the mouse, so a click anywhere on the choice reaches the
        // button and emits clicked.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_selection, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
        applyNameColor();
    }
    // The name colour switches at once, while the background springs with the card exchange.
    void setSelected(bool selected) {
        if (selected == m_selected)
            return;
        m_selected = selected;
        applyNameColor();
        m_selection->springTo(selected ? 1.0 : 0.0, kSelectionSpring);
    }
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = std::clamp(m_selection->value(), 0.0, 1.0);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Two layers blend by t: the surface fill and hairline fade out as the purple tint and
        // outline fade in. For example, at t = 0.5 the surface alpha is 0.5, the purple fill 0.04
        // and the outline 0.225.
        ui::fillRounded(p, r, 12.0, qcolor(Theme::surface(), 1.0 - t), qcolor(Theme::hairline(), 1.0 - t));
        ui::fillRounded(p, r, 12.0, qcolor(Theme::purple(), 0.08 * t), qcolor(Theme::purple(), 0.45 * t));
        m_focusRing->paint(p, QRectF(rect()), 12.0);
    }

private:
    // Selected names use the primary text colour; the others use secondary.
    void applyNameColor() {
        QPalette pal = m_name->palette();
        pal.setColor(QPalette::WindowText, qcolor(m_selected ? Theme::textPrimary() : Theme::textSecondary()));
        m_name->setPalette(pal);
    }

    QLabel* m_name;
    ui::AnimatedValue* m_selection;
    ui::FocusRing* m_focusRing;
    bool m_selected = false;
};

}  // namespace

DemoOrderDetailView::DemoOrderDetailView(const DemoOrder& order, QWidget* parent)
    : DemoDetailSheet(order.orderID, qcolor(demoOrderStatusColor(order), 0.10), 340.0, parent), m_order(order) {
    const QColor status = qcolor(demoOrderStatusColor(order));
    BadgeStyle badge;
    badge.textSize = 10;
    badge.weight = QFont::Bold;
    badge.hInset = 8;
    badge.vInset = 3;
    auto* statusBadge = new DemoBadge(order.status, status, badge);
    statusBadge->setObjectName(QStringLiteral("statusBadge"));
    setTrailingItem(statusBadge);

    column()->setContentsMargins(0, 14, 0, 0);
    column()->setSpacing(14);
    column()->addWidget(padded(makeHeaderCard(), 16, 0, 16, 0));
    // With a single item, no selector is built, so m_itemButtons stays empty and showItem's
    // highlight loop does nothing.
    if (m_order.items.size() >= 2)
        column()->addWidget(makeSelector());
    m_itemBox = new ui::CrossFadeBox;
    m_itemBox->setPageMargins(QMargins(16, 0, 16, 0));
    column()->addWidget(m_itemBox);
    column()->addWidget(padded(makeSummaryCard(), 16, 0, 16, 0));
    column()->addSpacing(40);
    column()->addStretch(1);
    // This builds the first item card for the initial m_selectedItem.
    showItem();
}

QWidget* DemoOrderDetailView::makeHeaderCard() {
    const QColor status = qcolor(demoOrderStatusColor(m_order));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 4, 0, 4);
    top->setSpacing(14);
    top->addWidget(new Medallion(demoOrderStatusIcon(m_order.status), status, content));
    auto* ids = new QVBoxLayout;
    ids->setSpacing(4);
    ids->addWidget(makeLabel(m_order.orderID, demoMonoFont(20, QFont::Bold), qcolor(Theme::textPrimary()), content));
    ids->addWidget(makeLabel(m_order.customer, demoFont(13), qcolor(Theme::textSecondary()), content));
    ids->addWidget(makeLabel(m_order.email, demoFont(11), qcolor(Theme::textTertiary()), content));
    top->addLayout(ids);
    top->addStretch(1);
    column->addLayout(top);
    column->addWidget(new ui::Hairline(content));
    auto* pills = new QHBoxLayout;
    pills->setContentsMargins(0, 6, 0, 6);
    pills->setSpacing(0);
    pills->addWidget(new DemoStatPill(QStringLiteral("doc.on.doc"), QStringLiteral("Items"),
                                      QString::number(m_order.items.size()), content), 1);
    pills->addWidget(new ui::Hairline(content, Qt::Vertical, 28), 0, Qt::AlignVCenter);
    pills->addWidget(new DemoStatPill(QStringLiteral("dollarsign.circle"), QStringLiteral("Total"),
                                      demoDollars(m_order.total), content), 1);
    pills->addWidget(new ui::Hairline(content, Qt::Vertical, 28), 0, Qt::AlignVCenter);
    pills->addWidget(new DemoStatPill(QStringLiteral("calendar"), QStringLiteral("Created"),
                                      DateStyle::abbreviatedDate(m_order.date), content), 1);
    column->addLayout(pills);
    // The card has no title, only its symbol.
    return new DemoDetailCard(QString(), QStringLiteral("shippingbox"), content);
}

QWidget* DemoOrderDetailView::makeSelector() {
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(8);
    // Each button's position in m_itemButtons equals its item's index, which showItem uses to
    // match the highlight.
    for (qsizetype i = 0; i < m_order.items.size(); ++i) {
        auto* choice = new ItemChoice(m_order.items[i], strip);
        const int position = int(i);
        connect(choice, &QAbstractButton::clicked, this, [this, position] { setSelectedItem(position); });
        m_itemButtons.append(choice);
        row->addWidget(choice);
    }
    row->addStretch(1);
    return new DemoHorizontalBand(strip, false);
}

QWidget* DemoOrderDetailView::makeSummaryCard() {
    return new DemoDetailCard(
        QStringLiteral("Order Summary"), QStringLiteral("list.bullet.clipboard"),
        rowsWithDividers({
            new DemoInfoRow(QStringLiteral("number"), QStringLiteral("Order ID"), m_order.orderID, qcolor(Theme::purple())),
            new DemoInfoRow(QStringLiteral("person"), QStringLiteral("Customer"), m_order.customer, qcolor(Theme::purple())),
            new DemoInfoRow(QStringLiteral("doc.on.doc"), QStringLiteral("Items"), QString::number(m_order.items.size()),
                            qcolor(Theme::pink())),
            new DemoInfoRow(QStringLiteral("dollarsign.circle"), QStringLiteral("Total"), demoDollars(m_order.total),
                            qcolor(Theme::green())),
            new DemoInfoRow(QStringLiteral("clock"), QStringLiteral("Created"), DateStyle::abbreviatedDateTime(m_order.date),
                            qcolor(Theme::textTertiary())),
        }));
}

void DemoOrderDetailView::setSelectedItem(int index) {
    // Re-choosing the shown item, or an index for which demoItemAt gives no item, leaves
    // everything as is.
    if (index == m_selectedItem || !demoItemAt(m_order, index))
        return;
    m_selectedItem = index;
    showItem();
}

void DemoOrderDetailView::showItem() {
    // The selector's highlight and the exchange of the item card move with one spring.
    for (qsizetype i = 0; i < m_itemButtons.size(); ++i)
        static_cast<ItemChoice*>(m_itemButtons[i])->setSelected(i == m_selectedItem);
    // The old card is kept until the new page is current, so the box can cross-fade between them.
    DemoDetailCard* old = m_itemCard;
    m_itemCard = nullptr;
    const DemoOrderItem* item = demoItemAt(m_order, m_selectedItem);
    // With no item at that index, the box is hidden and the old card is deleted without a
    // replacement.
    m_itemBox->setVisible(item != nullptr);
    if (!item) {
        delete old;
        return;
    }
    const QColor lilac = qcolor(demoLilac());
    QList<QWidget*> rows{
        new DemoInfoRow(QStringLiteral("pawprint"), QStringLiteral("Pet Name"), item->petName, qcolor(Theme::pink())),
        new DemoInfoRow(QStringLiteral("number.square"), QStringLiteral("No. of Pets"), QString::number(item->numberOfPets),
                        qcolor(Theme::pink())),
        new DemoInfoRow(QStringLiteral("paintbrush"), QStringLiteral("Art Style"), item->artStyle, lilac),
        new DemoInfoRow(QStringLiteral("photo.on.rectangle"), QStringLiteral("Background"), item->background, lilac),
    };
    // The notes row appears only when there are notes, so the card has 8 rows with notes and 7
    // without.
    if (!item->notes.isEmpty())
        rows.append(new DemoInfoRow(QStringLiteral("note.text"), QStringLiteral("Notes"), item->notes,
                                    qcolor(Theme::textTertiary())));
    rows.append(new DemoInfoRow(QStringLiteral("dollarsign.circle"), QStringLiteral("Price"), demoDollars(item->price),
                                qcolor(Theme::green())));
    rows.append(new DemoInfoRow(QStringLiteral("c.circle"), QStringLiteral("Copyright"), demoDollars(item->copyright),
                                qcolor(Theme::green())));
    // The status row is laid out by hand so the item status chip can sit at the right end after
    // the stretch.
    auto* statusRow = new QWidget;
    statusRow->setObjectName(QStringLiteral("statusRow"));
    auto* line = new QHBoxLayout(statusRow);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    auto* flag = new ui::SymbolLabel(u"flag.fill", 13, qcolor(demoOrderStatusColor(item->status)), statusRow);
    flag->setFixedWidth(20);
    line->addWidget(flag);
    auto* caption = makeLabel(QStringLiteral("Status"), demoFont(12), qcolor(Theme::textTertiary()), statusRow);
    caption->setFixedWidth(100);
    line->addWidget(caption);
    line->addStretch(1);
    line->addWidget(itemStatusChip(*item, statusRow));
    rows.append(statusRow);
    m_itemCard = new DemoDetailCard(item->itemID, QStringLiteral("pawprint.fill"), rowsWithDividers(rows));
    m_itemBox->addPage(m_itemCard);
    // The new card becomes current with ui::CrossFade; only after that is the old card deleted.
    m_itemBox->setCurrentPage(m_itemCard, ui::CrossFade{0.0, ui::easeInOut(), kSelectionSpring});
    delete old;
}

}  // namespace quillmoor::demo

#include "moc_DemoOrderDetailView.cpp"
