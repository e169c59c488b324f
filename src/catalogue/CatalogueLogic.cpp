/*
 * Implements the widget-free catalogue rules: currency text through ICU's C number-format API with
 * a formatter cached per thread, the discount rule built on badgePercent, the folded-name search,
 * and the new item form's checks, preview and save values. Form fields and inline drafts both read
 * numbers through wire::trimBlanks and wire::parseAmount, so they share one number rule.
 * ItemSearch needs setItems before filter, because filter returns indexes into the list last given
 * to setItems.
 */
#include "catalogue/CatalogueLogic.h"

#include "platform/SearchFolding.h"
#include "records/WireText.h"
#include "viewmodels/UserListLogic.h"

#include <unicode/locid.h>
#include <unicode/unum.h>

#include <cmath>
#include <iterator>
#include <memory>

namespace quillmoor::catalogue {

namespace money {

namespace {

// Deleter for the unique_ptr below, so a formatter is closed with unum_close when it is replaced
// or when its thread ends.
struct FormatterClose {
    void operator()(UNumberFormat* f) const { unum_close(f); }
};

// One currency formatter per thread, made again when ICU's default locale changes.
UNumberFormat* formatter() {
    // Both statics are thread_local: each thread keeps its own formatter and the locale name that
    // formatter was opened for.
    thread_local std::unique_ptr<UNumberFormat, FormatterClose> format;
    thread_local std::string localeName;
    const char* name = icu::Locale::getDefault().getName();
    // A failed open leaves `format` null, so the next call tries to open it again rather than
    // keeping the failure.
    if (!format || localeName != name) {
        UErrorCode status = U_ZERO_ERROR;
        format.reset(unum_open(UNUM_CURRENCY, nullptr, 0, name, nullptr, &status));
        if (U_FAILURE(status))
            format.reset();
        localeName = name;
    }
    return format.get();
}

}  // namespace

// Formats through ICU into a 128-unit stack buffer and falls back to "A$" plus two fixed decimals
// when there is no formatter or ICU fails: 20 gives "A$20.00" on the fallback path.
QString aud(double amount) {
    if (!std::isfinite(amount))
        return QStringLiteral("—");
    // A NUL-terminated UTF-16 currency code; the const_cast is there only because the C API takes
    // a non-const pointer.
    static const UChar kCode[] = {u'A', u'U', u'D', 0};
    if (UNumberFormat* f = formatter()) {
        UChar buffer[128];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = unum_formatDoubleCurrency(f, amount, const_cast<UChar*>(kCode), buffer,
                                                         int32_t(std::size(buffer)), nullptr, &status);
        // When the buffer is too small, ICU returns the length it would need and sets an error
        // status, so the length check also rules out a truncated text.
        if (U_SUCCESS(status) && length > 0 && length < int32_t(std::size(buffer)))
            return QString(reinterpret_cast<const QChar*>(buffer), length);
    }
    return QStringLiteral("A$") + wire::fixed(amount, 2);
}

}  // namespace money

namespace pricing {

std::optional<qint64> badgePercent(double discount) {
    // 2^63: the first value with no signed 64-bit whole-number part.
    constexpr double kLimit = 9223372036854775808.0;
    // `!(discount > 0)` also rejects NaN, because every comparison with NaN is false; the 2^63
    // bound keeps the qint64 conversion below defined.
    if (!(discount > 0) || !std::isfinite(discount) || discount >= kLimit)
        return std::nullopt;
    return qint64(discount);
}

// The discount is taken off only while it counts: price 20 with discount 15 gives 20 × 0.85 = 17,
// and a discount of 150 gives −10.
double customerPrice(double price, double discount) {
    if (!isDiscounted(discount))
        return price;
    return price * (discount / -100.0 + 1.0);
}

// The percent is truncated, not rounded: 15.7 gives "-15%", and 0.5 gives "-0%" because it still
// counts as a discount.
std::optional<QString> badgeText(double discount) {
    const auto percent = badgePercent(discount);
    if (!percent)
        return std::nullopt;
    return QStringLiteral("-") + QString::number(*percent) + QStringLiteral("%");
}

QString detailDiscountText(double discount) {
    const auto percent = badgePercent(discount);
    return percent ? QString::number(*percent) + QStringLiteral("%") : QStringLiteral("No discount");
}

QString summaryDiscountText(double discount) {
    const auto percent = badgePercent(discount);
    return percent ? QStringLiteral("-") + QString::number(*percent) + QStringLiteral("%") : QStringLiteral("—");
}

}  // namespace pricing

std::optional<QUrl> webAddress(const std::optional<QString>& text) { return UserListLogic::avatarAddress(text); }

QString ItemSearch::fold(const QString& text) { return foldForSearch(text); }

// Rebuilds the folded names from scratch. It must run again whenever the items change, or the
// indexes from filter point into the old list.
void ItemSearch::setItems(const QList<QuillmoorItem>& items) {
    m_folded.clear();
    m_folded.reserve(items.size());
    for (const QuillmoorItem& item : items)
        m_folded.append(fold(item.name));
}

// An empty search returns every index without folding anything; otherwise the search text is
// folded once and each stored name is checked. For example, names "Tea" and "Steam" with the
// search "TEA" give [0, 1].
QList<int> ItemSearch::filter(const QString& searchText) const {
    QList<int> result;
    result.reserve(m_folded.size());
    if (searchText.isEmpty()) {
        for (int i = 0; i < m_folded.size(); ++i)
            result.append(i);
        return result;
    }
    const QString needle = fold(searchText);
    for (int i = 0; i < m_folded.size(); ++i) {
        if (m_folded.at(i).contains(needle))
            result.append(i);
    }
    return result;
}

namespace list {

// Only a count of exactly 1 takes the singular, so 0 reads "0 products".
QString countText(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" product") : QStringLiteral(" products"));
}

QString noMatchText(const QString& searchText) {
    return QStringLiteral("No items match \"") + searchText + QStringLiteral("\"");
}

}  // namespace list

bool ItemForm::isValid() const {
    if (wire::trimBlanks(name).isEmpty())
        return false;
    if (!wire::parseAmount(wire::trimBlanks(price)))
        return false;
    return discountNumber().has_value();
}

// A blank discount reads as 0, so leaving the field empty keeps the form valid; any other text
// must parse within the percentage limit.
std::optional<double> ItemForm::discountNumber() const {
    const QString d = wire::trimBlanks(discount);
    if (d.isEmpty())
        return 0.0;
    return wire::parseAmount(d, wire::kMaxPercentage);
}

bool ItemForm::nameMarked() const { return showValidationError && wire::trimBlanks(name).isEmpty(); }

// An empty price is not marked, although it makes the form invalid; in that case only the banner
// reports it.
bool ItemForm::priceMarked() const {
    return showValidationError && !price.isEmpty() && !wire::parseAmount(price);
}

bool ItemForm::discountMarked() const { return showValidationError && !discountNumber(); }

// For example, an empty name together with the discount "abc" gives both messages joined by a
// space, while a wrong discount alone gives just kDiscountMessage.
QString ItemForm::validationMessage() const {
    const bool namePrice = wire::trimBlanks(name).isEmpty() || !wire::parseAmount(wire::trimBlanks(price));
    const bool discountWrong = !discountNumber();
    if (namePrice && discountWrong)
        return kValidationMessage + QLatin1Char(' ') + kDiscountMessage;
    return discountWrong ? kDiscountMessage : kValidationMessage;
}

// Reads the price untrimmed, and treats an unreadable discount as 0. For example, price "40" with
// discount "25" gives 30 with a struck price of 40; discount "-10" gives 44 and no struck price.
std::optional<ItemForm::Preview> ItemForm::preview() const {
    const auto p = wire::parseAmount(price);
    if (!p || !(*p > 0))
        return std::nullopt;
    const double d = discountNumber().value_or(0.0);
    // The preview takes any typed discount as it is: a negative one raises the price.
    Preview preview{*p * (d / -100.0 + 1.0), std::nullopt};
    if (d > 0)
        preview.struckPrice = *p;
    return preview;
}

QString ItemForm::downloadPlanTitle() const {
    return hasDownloadFile ? QStringLiteral("Custom download file") : QStringLiteral("Reusing display image");
}

// The 0.0 fallbacks are only reached on invalid forms; a valid form always parses both numbers.
ItemForm::Values ItemForm::values() const {
    return {wire::trimBlanks(name), wire::parseAmount(wire::trimBlanks(price)).value_or(0.0),
            discountNumber().value_or(0.0)};
}

// A linear scan that returns the first entry with a matching id, so a duplicate id later in the
// list is never seen.
QuillmoorItem liveItem(const QList<QuillmoorItem>& items, const QuillmoorItem& item) {
    for (const QuillmoorItem& entry : items) {
        if (entry.id == item.id)
            return entry;
    }
    return item;
}

QString draftText(double value) { return wire::shortestDecimal(value); }

std::optional<double> draftNumber(const QString& draft, double limit) { return wire::parseAmount(draft, limit); }

}  // namespace quillmoor::catalogue
