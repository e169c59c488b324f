#pragma once
// The rules of the catalogue screens, free of widgets: money texts, the discount rule, the list's
// search, count and content state, the new item form (validation, markers, preview, upload plan,
// the values a save sends), the live item of a detail sheet, the upload button rule, the drafts of
// the inline edits and the generation of a pending pick.
//
// Numbers typed by the user follow the whole-text rule (wire::parseNumber): the C locale's strtod
// over the whole text with nothing before or after it, and a finite result. A discount counts only
// when it is greater than 0 and a whole-number percentage can be formed from it (finite, below
// 2^63); any other value shows as no discount and leaves the price unchanged.

#include "records/QuillmoorItem.h"
#include "records/WireText.h"
#include "ui/ListContent.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace quillmoor::catalogue {

// The kind of input a text field expects; carried by the catalogue's inputs and read nowhere.
enum class PlatformKeyboardType { defaultType, decimalPad, numberPad, emailAddress, url };

namespace money {
// `amount` in Australian dollars in ICU's default locale, read at each call (so a change of the
// locale shows at the next paint): "A$20.00" in en_US, "$20.00" in en_AU. A non-finite amount
// reads "—".
QString aud(double amount);
}  // namespace money

namespace pricing {
// The whole-number percentage of a discount that counts (> 0, finite, below 2^63), truncated toward
// zero: 12.9 -> 12, 0.5 -> 0; nullopt for a discount that shows as no discount.
std::optional<qint64> badgePercent(double discount);
inline bool isDiscounted(double discount) { return badgePercent(discount).has_value(); }
// price × (1 − discount ÷ 100) while the discount counts, else the price. Not clamped.
double customerPrice(double price, double discount);
// The row badge: "-15%"; nullopt without a discount.
std::optional<QString> badgeText(double discount);
// The details card: "12%" or "No discount".
QString detailDiscountText(double discount);
// The pricing summary: "-12%" or "—".
QString summaryDiscountText(double discount);
}  // namespace pricing

// An address that may be fetched or opened: http or https with a host; nullopt for anything else
// (absent, empty, unparsable, another scheme).
std::optional<QUrl> webAddress(const std::optional<QString>& text);

// The search of the items list: names are folded once per load (full Unicode case folding in the
// rules of ICU's default locale), the search text once per keystroke; a name matches when its folded
// form contains the folded search text. The search text is not trimmed; an empty one matches all.
class ItemSearch {
public:
    void setItems(const QList<QuillmoorItem>& items);
    // Indexes into the items, in their order.
    QList<int> filter(const QString& searchText) const;
    static QString fold(const QString& text);

private:
    QStringList m_folded;
};

namespace list {
// "0 products", "1 product", "25 products".
QString countText(qsizetype count);

using ContentState = ui::ListContent;
// Precedence: loading with no items, no items, no match, the list.
inline ContentState contentState(bool isLoading, qsizetype itemCount, qsizetype filteredCount) {
    return ui::listContent(isLoading, itemCount > 0, filteredCount > 0);
}
// The "Refreshing…" strip: loading while items are shown.
inline bool showsRefreshingStrip(bool isLoading, qsizetype itemCount) { return isLoading && itemCount > 0; }
// "No items match "…"".
QString noMatchText(const QString& searchText);
}  // namespace list

// The new item form.
struct ItemForm {
    QString name;
    QString price;
    QString discount;
    bool showValidationError = false;
    bool hasDisplayImage = false;
    bool hasDownloadFile = false;

    // Name trimmed not empty, price trimmed an amount, discount trimmed empty or a percentage (both
    // numbers of a bounded size: wire::parseAmount).
    bool isValid() const;
    // The discount as the form reads it, for the preview and for what Save sends alike: trimmed of
    // blanks, 0 when nothing is left, else a percentage within ±wire::kMaxPercentage; nullopt for a
    // text that is no such number (the form is then invalid and the field marked).
    std::optional<double> discountNumber() const;
    bool nameMarked() const;
    // The price as typed is not empty and not a number (so "29.99 " is marked while valid).
    bool priceMarked() const;
    // A discount that is typed but is no number once trimmed.
    bool discountMarked() const;
    bool bannerShown() const { return showValidationError && !isValid(); }
    // What the banner says: the name and price text when either is wrong, the discount's own text
    // when only the discount is wrong, both when both are.
    QString validationMessage() const;

    // The customer price preview: shown for a price (as typed) above 0; the discount (discountNumber,
    // 0 when it is no number) taken off, or added when negative.
    struct Preview {
        double customerPrice;
        std::optional<double> struckPrice;  // the undiscounted price while a discount counts
    };
    std::optional<Preview> preview() const;

    // The upload plan.
    bool planShown() const { return hasDisplayImage || hasDownloadFile; }
    QString downloadPlanTitle() const;
    // A download file without a display image cannot be uploaded: the plan says so before Save.
    bool downloadNeedsDisplay() const { return hasDownloadFile && !hasDisplayImage; }

    // What a save sends (valid forms only): name and price trimmed, the discount as discountNumber.
    struct Values {
        QString name;
        double price;
        double discount;
    };
    Values values() const;
};

inline const QString kValidationMessage = QStringLiteral("Item name and a valid price are required.");
// The bounds below are wire::kMaxPercentage and wire::kMaxAmount.
inline const QString kDiscountMessage = QStringLiteral("Discount must be a number from -1,000 to 1,000.");
// Why an inline edit's draft is refused (its text is taken as typed, spaces and all).
inline const QString kPriceDraftMessage =
    QStringLiteral("Price must be a number from -10,000,000 to 10,000,000, without spaces.");
inline const QString kDiscountDraftMessage =
    QStringLiteral("Discount must be a number from -1,000 to 1,000, without spaces.");
inline const QString kNeedsDisplayMessage = QStringLiteral("Choose a display image to upload a download file.");

// The current version of the item a sheet was opened with: the first entry of `items` with its id,
// else the copy itself.
QuillmoorItem liveItem(const QList<QuillmoorItem>& items, const QuillmoorItem& item);

// A media card's Upload: a pick is pending and no upload runs.
inline bool canUpload(bool hasPendingData, bool isUploadingImage) { return hasPendingData && !isUploadingImage; }

// The text an inline price or discount edit opens with: 30 -> "30.0", 29.99 -> "29.99".
QString draftText(double value);
// The number an inline price or discount draft saves; nullopt leaves the row open and sends nothing.
// Prices are bounded by wire::kMaxAmount, discounts by wire::kMaxPercentage (either way).
std::optional<double> draftNumber(const QString& draft, double limit = wire::kMaxAmount);

// One pending pick of a media card: every pick and every clear starts a new generation. An upload
// remembers the generation of the bytes it took; its end clears the pick only when the card still
// holds that generation (a pick made meanwhile stays).
class PickGeneration {
public:
    std::uint64_t current() const { return m_generation; }
    std::uint64_t changed() { return ++m_generation; }
    bool isCurrent(std::uint64_t generation) const { return generation == m_generation; }

private:
    std::uint64_t m_generation = 0;
};

}  // namespace quillmoor::catalogue
