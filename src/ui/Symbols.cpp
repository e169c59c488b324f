/*
 * Maps design symbol names to single glyphs of an icon font and draws them. A fixed table is
 * turned into a hash on first use. Lookups by name feed text(), which feeds paint(), which both
 * pixmap() and SymbolLabel call; an unknown name yields no glyph and paints nothing. The font
 * family is resolved once, registering a font file from a fixed path if the family is not
 * installed. Every drawing sizes the glyph in pixels from the design point size.
 */
#include "ui/Symbols.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace Symbols {

namespace {

// One table row: the name as a UTF-16 literal and its glyph as a single UTF-16 code unit, so only
// glyphs in the Basic Multilingual Plane can be listed.
struct Entry {
    const char16_t* name;
    char16_t glyph;
};

// Design symbol name → Material Icons codepoint (the Material name in the comment).
constexpr Entry kTable[] = {
    {u"arrow.clockwise", 0xe5d5},  // refresh
    {u"arrow.clockwise.circle", 0xe2e7},  // change_circle
    {u"arrow.down.circle", 0xf181},  // arrow_circle_down
    {u"arrow.down.circle.fill", 0xf181},  // arrow_circle_down
    {u"arrow.down.right", 0xf1e4},  // south_east
    {u"arrow.right", 0xe5c8},  // arrow_forward
    {u"arrow.right.circle", 0xeaaa},  // arrow_circle_right
    {u"arrow.right.circle.fill", 0xeaaa},  // arrow_circle_right
    {u"arrow.triangle.2.circlepath", 0xe627},  // sync
    {u"arrow.up.circle.fill", 0xf182},  // arrow_circle_up
    {u"arrow.up.left.and.arrow.down.right", 0xf1ce},  // open_in_full
    {u"arrow.up.right", 0xf1e1},  // north_east
    {u"bag", 0xf1cc},  // shopping_bag
    {u"bag.fill", 0xf1cc},  // shopping_bag
    {u"barcode.viewfinder", 0xf206},  // qr_code_scanner
    {u"bell", 0xe7f4},  // notifications
    {u"bell.fill", 0xe7f4},  // notifications
    {u"book.closed", 0xe865},  // book
    {u"bolt.fill", 0xea0b},  // bolt
    {u"building.2", 0xea40},  // apartment
    {u"c.circle", 0xe90c},  // copyright
    {u"calendar", 0xe935},  // calendar_today
    {u"calendar.badge.clock", 0xe878},  // event
    {u"chart.bar", 0xe26b},  // bar_chart
    {u"chart.bar.fill", 0xe26b},  // bar_chart
    {u"chart.line.uptrend.xyaxis", 0xe8e5},  // trending_up
    {u"checkmark", 0xe5ca},  // check
    {u"checkmark.circle", 0xe92d},  // check_circle_outline
    {u"checkmark.circle.fill", 0xe86c},  // check_circle
    {u"checkmark.seal.fill", 0xef76},  // verified
    {u"chevron.down", 0xe5cf},  // expand_more
    {u"chevron.left", 0xe5cb},  // chevron_left
    {u"chevron.right", 0xe5cc},  // chevron_right
    {u"chevron.up", 0xe5ce},  // expand_less
    {u"circle", 0xe836},  // radio_button_unchecked
    {u"circle.fill", 0xef4a},  // circle
    {u"clock", 0xe8b5},  // schedule
    {u"clock.arrow.circlepath", 0xe889},  // history
    {u"cup.and.saucer", 0xe541},  // local_cafe
    {u"doc.fill", 0xe873},  // description
    {u"doc.on.clipboard", 0xe14f},  // content_paste
    {u"doc.on.doc", 0xe14d},  // content_copy
    {u"dollarsign", 0xe227},  // attach_money
    {u"dollarsign.circle", 0xe263},  // monetization_on
    {u"envelope", 0xe0e1},  // mail_outline
    {u"envelope.fill", 0xe158},  // mail
    {u"exclamationmark.circle", 0xe001},  // error_outline
    {u"exclamationmark.circle.fill", 0xe000},  // error
    {u"exclamationmark.triangle", 0xf083},  // warning_amber
    {u"exclamationmark.triangle.fill", 0xe002},  // warning
    {u"eye", 0xe8f4},  // visibility
    {u"eye.fill", 0xe8f4},  // visibility
    {u"eye.slash.fill", 0xe8f5},  // visibility_off
    {u"flag.fill", 0xe153},  // flag
    {u"flame.fill", 0xef55},  // local_fire_department
    {u"gift", 0xe8f6},  // card_giftcard
    {u"hourglass", 0xe88b},  // hourglass_empty
    {u"info.circle", 0xe88f},  // info_outline
    {u"info.circle.fill", 0xe88e},  // info
    {u"iphone", 0xe32c},  // smartphone
    {u"line.3.horizontal.decrease", 0xe152},  // filter_list
    {u"list.bullet", 0xe241},  // format_list_bulleted
    {u"list.bullet.clipboard", 0xe85d},  // assignment
    {u"lock.fill", 0xe897},  // lock
    {u"magnifyingglass", 0xe8b6},  // search
    {u"mappin", 0xe55f},  // place
    {u"nosign", 0xe14b},  // block
    {u"note.text", 0xe26c},  // notes
    {u"number", 0xe9ef},  // tag
    {u"number.square", 0xe400},  // looks_one
    {u"paintbrush", 0xe3ae},  // brush
    {u"paintbrush.fill", 0xe3ae},  // brush
    {u"paintbrush.pointed", 0xe3ae},  // brush
    {u"paintpalette", 0xe40a},  // palette
    {u"pawprint", 0xe91d},  // pets
    {u"pawprint.fill", 0xe91d},  // pets
    {u"pencil", 0xe3c9},  // edit
    {u"pencil.and.list.clipboard", 0xe745},  // edit_note
    {u"percent", 0xeb58},  // percent
    {u"person", 0xe7ff},  // person_outline
    {u"person.2", 0xe7fc},  // people_outline
    {u"person.2.fill", 0xe7fb},  // people
    {u"person.3", 0xf233},  // groups
    {u"person.badge.plus", 0xe7fe},  // person_add
    {u"person.crop.circle.badge.questionmark", 0xe8fd},  // help_outline
    {u"person.fill", 0xe7fd},  // person
    {u"person.text.rectangle", 0xea67},  // badge
    {u"phone", 0xe0cd},  // phone
    {u"photo", 0xe3f4},  // image
    {u"photo.artframe", 0xe3de},  // filter_frames
    {u"photo.badge.exclamationmark", 0xe3ad},  // broken_image
    {u"photo.badge.plus", 0xe43e},  // add_photo_alternate
    {u"photo.on.rectangle", 0xe3b6},  // collections
    {u"photo.on.rectangle.angled", 0xe413},  // photo_library
    {u"photo.stack", 0xe3b6},  // collections
    {u"pin.fill", 0xf10d},  // push_pin
    {u"plus", 0xe145},  // add
    {u"plus.circle.fill", 0xe147},  // add_circle
    {u"printer.fill", 0xe8ad},  // print
    {u"questionmark", 0xe887},  // help
    {u"rectangle.grid.1x2", 0xe8e9},  // view_agenda
    {u"rectangle.portrait", 0xe3c5},  // crop_portrait
    {u"rectangle.portrait.and.arrow.right", 0xe9ba},  // logout
    {u"safari", 0xe87a},  // explore
    {u"shield.fill", 0xe9e0},  // shield
    {u"shield.lefthalf.filled", 0xe32a},  // security
    {u"shippingbox", 0xe1a1},  // inventory_2
    {u"shippingbox.circle", 0xe179},  // inventory
    {u"shippingbox.fill", 0xe1a1},  // inventory_2
    {u"sidebar.left", 0xe949},  // vertical_split
    {u"sparkles", 0xe65f},  // auto_awesome
    {u"square.fill", 0xe047},  // stop
    {u"square.stack", 0xe53b},  // layers
    {u"square.stack.3d.up", 0xe53b},  // layers
    {u"star.fill", 0xe838},  // star
    {u"sterlingsign.circle", 0xeaf1},  // currency_pound
    {u"sun.horizon", 0xe1c6},  // wb_twilight
    {u"tag", 0xe54e},  // local_offer
    {u"tag.fill", 0xf05b},  // sell
    {u"text.alignleft", 0xe236},  // format_align_left
    {u"text.bubble", 0xe0cb},  // chat_bubble_outline
    {u"text.quote", 0xe244},  // format_quote
    {u"trash", 0xe872},  // delete
    {u"tray", 0xe156},  // inbox
    {u"truck.box", 0xe558},  // local_shipping
    {u"truck.box.fill", 0xe558},  // local_shipping
    {u"tshirt", 0xf19e},  // checkroom
    {u"tshirt.fill", 0xea58},  // dry_cleaning: a garment of its own, not the T-shirt's hanger
    {u"wifi.slash", 0xe648},  // wifi_off
    {u"wrench.and.screwdriver", 0xe869},  // build
    {u"xmark", 0xe5cd},  // close
    {u"xmark.circle", 0xe888},  // highlight_off
    {u"xmark.circle.fill", 0xe5c9},  // cancel
};

const QHash<QString, char16_t>& table() {
    // Built once, on the first call, in a function-local static. If a name appeared twice,
    // QHash::insert would let the later row replace the earlier one.
    static const QHash<QString, char16_t> map = [] {
        QHash<QString, char16_t> m;
        for (const Entry& e : kTable)
            m.insert(QString::fromUtf16(e.name), e.glyph);
        return m;
    }();
    return map;
}

// Consulted only when the family is not already known to the font database.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

}  // namespace

QString loadFont() {
    // Resolved once per process, so a family installed after the first call is not picked up.
    static const QString family = [] {
        const QString wanted = QStringLiteral("Material Icons");
        // An installed family wins, and no file is loaded.
        if (QFontDatabase::families().contains(wanted))
            return wanted;
        // A negative id means the file could not be registered.
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
        // When both routes fail, the wanted name is still returned, so callers get a QFont by that
        // name that Qt resolves by substitution. fontAvailable tells the two cases apart.
        return wanted;
    }();
    return family;
}

// Queries the font database afresh on each call, against the cached family.
bool fontAvailable() { return QFontDatabase::families().contains(loadFont()); }

std::optional<char16_t> codepoint(QStringView name) {
    const auto& map = table();
    // The view is copied into a QString because the hash is keyed by QString.
    const auto it = map.constFind(name.toString());
    if (it == map.constEnd())
        return std::nullopt;
    return it.value();
}

bool contains(QStringView name) { return codepoint(name).has_value(); }

// Sorted, because hash key order is arbitrary.
QStringList names() {
    QStringList list = table().keys();
    list.sort();
    return list;
}

// Scales the design point size by 1.2 and rounds, never going below 1 pixel: 13 gives 15.6, so 16;
// 11 gives 13.2, so 13; 0 or a negative size gives 1.
int glyphPixelSize(double pointSize) { return std::max(1, int(std::lround(pointSize * 1.2))); }

QFont font(double pointSize) {
    QFont f(loadFont());
    // Setting pixels rather than points ties the glyph box to glyphPixelSize exactly, so it
    // matches SymbolLabel's size hint and the side of pixmap().
    f.setPixelSize(glyphPixelSize(pointSize));
    f.setStyleStrategy(QFont::PreferAntialias);
    // With hinting off, the glyph outline is not snapped to the pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString text(QStringView name) {
    const auto glyph = codepoint(name);
    // An unknown name gives an empty string, which paint treats as nothing to draw.
    return glyph ? QString(QChar(*glyph)) : QString();
}

void paint(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color, double pointSize,
           Qt::Alignment alignment) {
    const QString glyph = text(name);
    if (glyph.isEmpty())
        return;
    // Saving and restoring keep the caller's font and pen. The painter's transform and opacity,
    // which callers set for rotation, scale and fading, still apply to the glyph.
    painter.save();
    painter.setFont(font(pointSize));
    painter.setPen(color);
    painter.drawText(rect, int(alignment), glyph);
    painter.restore();
}

QPixmap pixmap(QStringView name, double pointSize, const QColor& color, qreal devicePixelRatio) {
    const int side = glyphPixelSize(pointSize);
    // The buffer is allocated in device pixels and tagged with the ratio, so the painting below
    // works in logical units: a 16-pixel glyph at ratio 2 gets a 32 by 32 buffer drawn as 16 by
    // 16.
    QPixmap pm(QSize(side, side) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    // A fresh pixmap's contents are undefined, so it is cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint(p, QRectF(0, 0, side, side), name, color, pointSize);
    return pm;
}

}  // namespace Symbols

SymbolLabel::SymbolLabel(QStringView name, double pointSize, QColor color, QWidget* parent)
    : QWidget(parent), m_name(name.toString()), m_pointSize(pointSize), m_color(std::move(color)) {
    // Transparent, so only the glyph covers what lies behind.
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// An equal name returns early without a repaint; setColor below does the same for an equal colour.
void SymbolLabel::setName(QStringView name) {
    if (m_name == name)
        return;
    m_name = name.toString();
    update();
}

void SymbolLabel::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void SymbolLabel::setPointSize(double pointSize) {
    m_pointSize = pointSize;
    // The size hint depends on the point size, so layouts must be told to ask again. Scale and
    // opacity only repaint and leave the geometry alone.
    updateGeometry();
    update();
}

void SymbolLabel::setScale(double scale) {
    m_scale = scale;
    update();
}

void SymbolLabel::setOpacity(double opacity) {
    m_opacity = opacity;
    update();
}

QSize SymbolLabel::sizeHint() const {
    const int side = Symbols::glyphPixelSize(m_pointSize);
    return {side, side};
}

void SymbolLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(m_opacity);
    // Scaling about the widget's centre makes a scale of 1.1 grow the glyph evenly outward rather
    // than toward the bottom right.
    const QPointF c = QRectF(rect()).center();
    p.translate(c);
    p.scale(m_scale, m_scale);
    p.translate(-c);
    // Draws into the full rect; with the default alignment the glyph is centred.
    Symbols::paint(p, rect(), m_name, m_color, m_pointSize);
}

}  // namespace quillmoor::ui

#include "moc_Symbols.cpp"
