/*
 * Builds a dark QPalette from the Theme colours and installs it application-wide, together with
 * the Fusion style, the application fonts and the body font as the default.
 */
#include "ui/DarkTheme.h"

#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Resources.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace quillmoor::ui {

QPalette darkPalette() {
    const QColor background = toQColor(Theme::background());
    const QColor surface = toQColor(Theme::surface());
    const QColor text = toQColor(Theme::textPrimary());
    const QColor secondary = toQColor(Theme::textSecondary());
    const QColor tertiary = toQColor(Theme::textTertiary());
    const QColor accent = toQColor(Theme::purple());

    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, surface);
    // Alternate rows take a background about 15% lighter, so they stand apart from the window only
    // a little.
    p.setColor(QPalette::AlternateBase, background.lighter(115));
    p.setColor(QPalette::ToolTipBase, surface);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, tertiary);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, surface);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, toQColor(Theme::red()));
    // The bevel shades step out from the surface: Light is 40% brighter and Midlight 20% brighter,
    // Mid is 20% darker, and Dark is taken from the background.
    p.setColor(QPalette::Light, surface.lighter(140));
    p.setColor(QPalette::Midlight, surface.lighter(120));
    p.setColor(QPalette::Mid, surface.darker(120));
    p.setColor(QPalette::Dark, background.darker(130));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, QColor(0x18, 0x18, 0x1B));
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, toQColor(Theme::pink()));
    // The three text roles share the tertiary colour while disabled, so disabled text of every
    // kind reads dimmer than the same text when active.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, tertiary);
    p.setColor(QPalette::Disabled, QPalette::Highlight, secondary);
    return p;
}

void applyDarkTheme(QApplication& app) {
    // Resources and fonts are loaded first, because the default font asked for below comes from
    // Fonts.
    initResources();
    Fonts::load();
    // If Fusion cannot be created, the current style stays and the palette below still applies.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // The palette is set after the style, so the style's own standard palette does not replace it.
    QApplication::setPalette(darkPalette());
    app.setFont(Fonts::font(TextStyle::Body));
}

}  // namespace quillmoor::ui
